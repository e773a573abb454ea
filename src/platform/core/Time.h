#pragma once
// Frame time, written by the frame loop at the start of each frame. Seconds.
#include <cstdint>

namespace rb {

struct Time {
    // Global time scale: 1 normal, 0 paused, 0.3 slow motion. Scripts write it directly; the
    // frame loop refuses a value that is not finite or is negative (Runtime.h).
    static inline float timeScale = 1.0f;
    // The frame's unscaled duration (clamped to maxDeltaTime) times timeScale. Inside FixedUpdate
    // and physics callbacks it reads fixedDeltaTime instead.
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    // Scaled time since start; double so that long runs and waits compare exactly enough.
    static inline double time = 0.0;
    static inline double unscaledTime = 0.0;
    static inline double fixedTime = 0.0;
    static inline float fixedDeltaTime = 0.02f;
    // Caps the unscaled frame time, and the scaled time one frame's fixed steps may cover.
    static inline float maxDeltaTime = 1.0f / 3.0f;
    static inline uint64_t frameCount = 0;
    // True while FixedUpdate and the physics step run.
    static inline bool inFixedTimeStep = false;
    // True for a frame in which something outside the game covers the whole screen (a full-screen
    // ad): the game's clock stands still, as a phone pauses an app whose screen another takes.
    // deltaTime is 0 and no fixed step runs whatever timeScale says; unscaled time runs on. The
    // frame loop sets it from its systems (EngineSystem::HoldsGameTime).
    static inline bool held = false;

    static void Reset() {
        timeScale = 1.0f;
        deltaTime = unscaledDeltaTime = 0.0f;
        time = unscaledTime = fixedTime = 0.0;
        fixedDeltaTime = 0.02f;
        maxDeltaTime = 1.0f / 3.0f;
        frameCount = 0;
        inFixedTimeStep = false;
        held = false;
    }
};

} // namespace rb
