#pragma once
// Routines: the game's delayed sequences, as C++20 coroutines.
//
//   Routine Gamemanager::GameCompleteDelay() {
//       panelGamePlay->SetActive(false);
//       co_await Wait(1.0f);            // seconds of scaled game time
//       ...
//   }
//   StartRoutine(GameCompleteDelay());
//
// A routine runs at once up to its first co_await, then resumes in the routine phase of a later
// frame (after Update). It belongs to the component that started it: destroying that component or
// deactivating its object ends the routine (its frame and locals are destroyed, nothing after the
// wait runs). Several run at once and resume in the order they were started.
#include <coroutine>
#include <cstdint>

namespace rb {

class Routine {
public:
    struct promise_type {
        double resumeAt = 0;    // scaled (or unscaled) time at which to resume
        uint64_t notBefore = 0; // frame count before which it must not resume
        bool unscaled = false;
        bool finished = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler (StartRoutine does this).
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_{};
};

// co_await Wait(s): resume once s seconds of scaled game time have passed (never in the same frame).
// At time scale 0 it stands still.
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await WaitRealtime(s): the same in unscaled time; it runs on while the game is paused.
struct WaitRealtime {
    explicit WaitRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace rb
