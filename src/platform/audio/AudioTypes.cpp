/*
 * Makes the two audio components known to the type registry, with the source's fields and
 * operations bound by name.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"

namespace rb {

void RegisterAudioTypes(TypeRegistry& r) {
    // AudioSource stands for both types: finding it skips the listener too.
    if (r.Find("AudioSource")) return;
    reflect::Component<AudioSource>(r, "AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("pitch", &AudioSource::pitch)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop);
    // No fields are bound, as volume is static and not held per listener.
    reflect::Component<AudioListener>(r, "AudioListener");
}

} // namespace rb
