#pragma once
// The ears of the scene, usually on the camera. Its enable switch mutes everything when no
// listener is enabled; the class-wide volume scales every source (the game's sound setting).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"

namespace rb {

class AudioListener : public Component {
public:
    // Global volume, 0..1, for the whole application run.
    static inline float volume = 1.0f;

    // Listeners enabled on active objects now.
    static int enabledCount() { return static_cast<int>(enabled_.size()); }
    // What a source is heard at: its own volume times the global volume, 0 when no listener is
    // enabled.
    static float Audible(float sourceVolume);

    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

    // Application restart.
    static void Reset() { volume = 1.0f; }

private:
    static inline EnabledList<AudioListener> enabled_;
};

} // namespace rb
