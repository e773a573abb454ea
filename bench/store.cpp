// PrefStore costs per frame: the end-of-frame commit of a few keys on the SQLite file (the price
// of a frame that changed progress), an idle commit (every other frame), a read hit, and the
// worst commit of a long run (what a player feels as a hitch).
//
// --smoke runs the same benchmarks with the smallest sizes, to prove they still run.
#include "platform/core/Debug.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SqlitePrefBackend.h"

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A store file in a scratch directory, removed at the end.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern = (fs::temp_directory_path() / "ridgeback-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir_ = pattern;
        rb::PrefStore::Open(rb::SqlitePrefBackend::Open(dir_ / "prefs.db"));
    }
    ~ScratchStore() {
        rb::PrefStore::Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

private:
    fs::path dir_;
};

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back("key" + std::to_string(i));
    return keys;
}

// A frame that sets range(0) keys, then the frame loop's commit.
void BM_SetAndCommit(benchmark::State& state) {
    ScratchStore store;
    const auto keys = Keys(static_cast<int>(state.range(0)));
    int32_t value = 0;
    for (auto _ : state) {
        ++value;
        for (const auto& key : keys)
            rb::PrefStore::SetInt(key, value);
        rb::PrefStore::Commit();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The commit of a frame that set nothing: every frame pays it.
void BM_IdleCommit(benchmark::State& state) {
    ScratchStore store;
    rb::PrefStore::SetInt("coins", 100);
    rb::PrefStore::Commit();
    for (auto _ : state)
        rb::PrefStore::Commit();
}

// A read of a present key among range(0) keys (the game has about 30).
void BM_GetIntHit(benchmark::State& state) {
    ScratchStore store;
    const auto keys = Keys(static_cast<int>(state.range(0)));
    for (const auto& key : keys)
        rb::PrefStore::SetInt(key, 1);
    rb::PrefStore::Commit();
    const std::string_view probe = keys[keys.size() / 2];
    for (auto _ : state)
        benchmark::DoNotOptimize(rb::PrefStore::GetInt(probe));
}

// Frames that each set 16 keys and commit, as many as a few minutes of play that write every
// frame; one iteration is the whole run, and the counters are the spread of single commits on the
// frame thread (µs). The goal is beside the figure: no commit may cost a frame a millisecond.
void BM_WorstCommit(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    constexpr int kKeys = 16;
    constexpr double kGoalMaxUs = 1000;
    std::vector<double> us(static_cast<std::size_t>(frames));
    for (auto _ : state) {
        ScratchStore store;
        const auto keys = Keys(kKeys);
        for (int f = 0; f < frames; ++f) {
            for (const auto& key : keys)
                rb::PrefStore::SetInt(key, f);
            const auto t0 = std::chrono::steady_clock::now();
            rb::PrefStore::Commit();
            const auto t1 = std::chrono::steady_clock::now();
            us[static_cast<std::size_t>(f)] = std::chrono::duration<double, std::micro>(t1 - t0).count();
        }
    }
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * us.size()))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = us.back();
    state.counters["goal_max_us"] = kGoalMaxUs;
    state.counters["met"] = us.back() < kGoalMaxUs ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    return rb::bench::Main(argc, argv, [](bool smoke) {
        const std::vector<int64_t> frameKeys =
            smoke ? std::vector<int64_t>{1} : std::vector<int64_t>{1, 4, 16};
        const std::vector<int64_t> storeKeys =
            smoke ? std::vector<int64_t>{4} : std::vector<int64_t>{30, 300};
        auto* setAndCommit = benchmark::RegisterBenchmark("BM_SetAndCommit", BM_SetAndCommit);
        for (int64_t n : frameKeys)
            setAndCommit->Arg(n);
        benchmark::RegisterBenchmark("BM_IdleCommit", BM_IdleCommit);
        auto* getIntHit = benchmark::RegisterBenchmark("BM_GetIntHit", BM_GetIntHit);
        for (int64_t n : storeKeys)
            getIntHit->Arg(n);
        benchmark::RegisterBenchmark("BM_WorstCommit", BM_WorstCommit)
            ->Arg(smoke ? 200 : 20000)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    });
}
