#pragma once
// A backend that keeps the "stored" values in memory. Tests share its data to look at what was
// committed and to make writes fail; PrefStore also falls back to it when no file store could be
// opened, so the game plays on without saving.
#include "platform/store/PrefBackend.h"

#include <memory>
#include <vector>

namespace rb {

// What a MemoryPrefBackend has committed. Shared so a test can keep it after handing the backend
// to PrefStore, and hand it to a second backend to simulate a restart.
struct MemoryPrefData {
    std::map<std::string, int32_t> rows;                    // the committed values
    int writes = 0;                                         // successful WriteBatch calls
    std::vector<std::pair<std::string, int32_t>> lastBatch; // the last successful batch, in order
    int failNextWrites = 0;                                 // refuse this many upcoming writes
};

class MemoryPrefBackend final : public PrefBackend {
public:
    explicit MemoryPrefBackend(std::shared_ptr<MemoryPrefData> data = nullptr);

    std::map<std::string, int32_t> LoadAll() override;
    bool WriteBatch(std::span<const PrefEntry> batch) override;
    std::string LastError() const override;
    std::string Describe() const override { return "memory"; }

    const std::shared_ptr<MemoryPrefData>& Data() const { return data_; }

private:
    std::shared_ptr<MemoryPrefData> data_;
};

} // namespace rb
