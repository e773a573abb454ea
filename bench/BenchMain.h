#pragma once
// Shared main for the benchmark programs: strips our `--smoke` flag (CI runs every benchmark once,
// small, to prove it still runs; no timing is asserted) and hands the rest to Google Benchmark.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/Debug.h"

namespace rb::bench {

inline int Main(int argc, char** argv, const std::function<void(bool smoke)>& registerBenchmarks) {
    bool smoke = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            smoke = true;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    Debug::SetEcho(false);
    registerBenchmarks(smoke);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace rb::bench
