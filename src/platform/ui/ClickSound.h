#pragma once
// The click of a canvas's buttons: plays `source` (by default the object's own audio source)
// whenever a pointer clicks a button at or below this object. One on a canvas sounds every button
// of it, whatever the buttons call. Obeys the sound switch like any source (AudioListener).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class AudioSource;

class ClickSound : public Component {
public:
    Ref<AudioSource> source;

    void Awake() override;
    void Update() override;
};

} // namespace rb
