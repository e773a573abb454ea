#pragma once
// The main-loop watchdog behind the native class "ANRSupervisor": a thread that watches the frame
// loop's heartbeat and, when the loop has not turned for more than `limit` (5 s), writes one error
// line saying for how long and on which scene and frame it is stuck, and one more when the loop
// turns again. It only reports: it never stops or kills the game.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace rb {

// What the frame loop shows the watchdog: bumped once a frame, lock-free; the scene name changes
// only on a scene load.
class Heartbeat {
public:
    void Beat(std::int64_t frame) {
        frame_.store(frame, std::memory_order_relaxed);
        beats_.fetch_add(1, std::memory_order_release);
    }
    void SetScene(std::string name) {
        std::lock_guard lock(mutex_);
        scene_ = std::move(name);
    }
    std::uint64_t beats() const { return beats_.load(std::memory_order_acquire); }
    std::int64_t frame() const { return frame_.load(std::memory_order_relaxed); }
    std::string scene() const {
        std::lock_guard lock(mutex_);
        return scene_;
    }

private:
    std::atomic<std::uint64_t> beats_{0};
    std::atomic<std::int64_t> frame_{0};
    mutable std::mutex mutex_;
    std::string scene_;
};

class Watchdog {
public:
    using Report = std::function<void(const std::string& line)>;

    // `report` runs on the watchdog's thread; empty: the engine's log as an error line.
    explicit Watchdog(const Heartbeat& heartbeat, Report report = {},
                      std::chrono::milliseconds limit = std::chrono::seconds(5),
                      std::chrono::milliseconds poll = std::chrono::milliseconds(100));
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Starts the thread; a second call does nothing.
    void Start();
    bool running() const { return thread_.joinable(); }

private:
    void Run();

    const Heartbeat& heartbeat_;
    Report report_;
    std::chrono::milliseconds limit_, poll_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace rb
