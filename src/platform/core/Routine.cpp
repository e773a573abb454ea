/*
 * Frees coroutine frames and turns each wait into a due time and a choice of clock in the
 * coroutine's promise; suspending just records them, and Runtime::RunRoutines reads them later.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace rb {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("routine ended by an exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The frame held until now goes first, and o is left empty below so that two Routines
        // cannot destroy the same frame.
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    // A routine made but never started is simply dropped.
    if (handle_) handle_.destroy();
}

void Wait::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.unscaled = false;
    // At game time 10, Wait(1.5) is due at 11.5; a later change of time scale alters how fast the
    // clock gets there.
    p.resumeAt = Time::time + static_cast<double>(seconds);
    p.notBefore = Time::frameCount + 1;
}

void WaitRealtime::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.unscaled = true;
    p.resumeAt = Time::unscaledTime + static_cast<double>(seconds);
    p.notBefore = Time::frameCount + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.unscaled = false;
    p.resumeAt = 0;
    p.notBefore = Time::frameCount + 1;
}

} // namespace rb
