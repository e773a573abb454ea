/*
 * Holds committed values in a MemoryPrefData that can be shared, so a second backend built on the
 * same data loads what the first wrote.
 */
#include "platform/store/MemoryPrefBackend.h"

namespace rb {

MemoryPrefBackend::MemoryPrefBackend(std::shared_ptr<MemoryPrefData> data)
    : data_(data ? std::move(data) : std::make_shared<MemoryPrefData>()) {}

std::map<std::string, int32_t> MemoryPrefBackend::LoadAll() {
    return data_->rows;
}

bool MemoryPrefBackend::WriteBatch(std::span<const PrefEntry> batch) {
    // A refusal returns before anything else changes, so no part of the batch is kept; with
    // failNextWrites at 2, two calls fail and the third stores.
    if (data_->failNextWrites > 0) {
        --data_->failNextWrites;
        return false;
    }
    data_->lastBatch.clear();
    for (const PrefEntry& e : batch) {
        data_->rows[std::string(e.key)] = e.value;
        data_->lastBatch.emplace_back(std::string(e.key), e.value);
    }
    ++data_->writes;
    return true;
}

std::string MemoryPrefBackend::LastError() const {
    return "write refused (simulated)";
}

} // namespace rb
