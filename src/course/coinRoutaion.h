#pragma once
// A coin along a course. It spins in place, 10 degrees about its own y axis every frame (a step
// per frame, whatever the time scale, so it spins on in a pause). The first time the player's
// vehicle enters its trigger volume it plays its pickup sound, stops being drawn and switches on
// its "Sparkle" child (a burst of glitter) when it has one; its object, trigger and sound stay so
// that the sound plays to its end. Picking it up changes no stored
// value: the coins a level pays come from the level reward.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class AudioSource;
class GameObject;
class MeshRenderer;

class coinRoutaion : public Component {
public:
    Ref<AudioSource> hit_sound; // the coin's own source, found at creation
    Ref<MeshRenderer> Coin;     // the coin's own renderer, found at creation
    Ref<GameObject> sparkle;    // the "Sparkle" child, found at creation
    bool collision = false;     // picked up

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(GameObject& other) override;
};

} // namespace rb
