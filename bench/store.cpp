// PrefStore costs per frame: the end-of-frame commit of a few keys on the SQLite file (the price
// of a frame that changed progress), an idle commit (every other frame), and a read hit.
//
// --smoke runs the same benchmarks with the smallest sizes, to prove they still run.
#include "platform/core/Debug.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SqlitePrefBackend.h"

#include <benchmark/benchmark.h>

#include "BenchMain.h"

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
    });
}
