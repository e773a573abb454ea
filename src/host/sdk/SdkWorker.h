#pragma once
// One worker thread of an SDK: runs jobs in posting order, off the main thread. Each ad network's
// requests, beacons and callbacks run on one of its own, and the service platform's (push
// registration, remote configuration) on another, as a real SDK's do.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace rb {

class SdkWorker {
public:
    SdkWorker();
    // Runs what is queued, then joins.
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    // Any thread, the worker included.
    void Post(std::function<void()> job);
    // Blocks until every job posted so far (and the jobs they posted) has run. Not on the worker.
    void WaitIdle();
    bool onWorker() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    // Jobs posted and not yet run to the end: a frame's wait with nothing posted takes no lock.
    std::atomic<int> outstanding_{0};
    bool stop_ = false;
    std::thread thread_;
};

} // namespace rb
