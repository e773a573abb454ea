#include "platform/ui/ClickSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Selectable.h"

namespace rb {

void ClickSound::Awake() {
    if (!source) source = GetComponent<AudioSource>();
}

void ClickSound::Update() {
    // Pointers are dispatched at the start of the frame, before any Update.
    const Button* clicked = Button::pointerClickThisFrame();
    if (!clicked) return;
    for (const Transform* t = &clicked->transform(); t; t = t->parent())
        if (t == &transform()) {
            if (AudioSource* s = source.get()) s->Play();
            return;
        }
}

} // namespace rb
