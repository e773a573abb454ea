#include "host/sdk/SdkWorker.h"

namespace rb {

SdkWorker::SdkWorker() : thread_([this] { Run(); }) {}

SdkWorker::~SdkWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SdkWorker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        outstanding_.fetch_add(1, std::memory_order_relaxed);
    }
    wake_.notify_one();
}

void SdkWorker::WaitIdle() {
    // Released by the worker after a job's last effect, so what the jobs did is seen here.
    if (outstanding_.load(std::memory_order_acquire) == 0) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void SdkWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return; // stopping, and nothing left
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        job = nullptr; // captured state goes on this thread, before the worker reads as idle
        lock.lock();
        busy_ = false;
        outstanding_.fetch_sub(1, std::memory_order_release);
        if (jobs_.empty()) idle_.notify_all();
    }
}

} // namespace rb
