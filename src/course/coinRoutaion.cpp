/*
 * Spins a coin and plays its pickup once. Awake finds the parts on the coin's own object, Update
 * turns it, and the trigger uses those parts, skipping one that is absent.
 */
#include "course/coinRoutaion.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace rb {

void coinRoutaion::Awake() {
    hit_sound = GetComponent<AudioSource>();
    Coin = GetComponent<MeshRenderer>();
    if (Transform* t = transform().Find("Sparkle")) sparkle = &t->gameObject();
}

void coinRoutaion::Update() {
    // Ten degrees a frame about its own up axis; the same turn every frame, worked out once.
    static const Quaternion kTurn = Quaternion::Euler(0.0f, 10.0f, 0.0f);
    // A full turn takes 36 frames, so the spin speed follows the frame rate.
    transform().Rotate(kTurn, Space::Self);
}

void coinRoutaion::OnTriggerEnter(GameObject& other) {
    Debug::Log("We are here");
    // The trigger stays active after a pickup, so the flag keeps a second entry from replaying the
    // sound.
    if (!other.CompareTag("Player") || collision) return;
    collision = true;
    if (AudioSource* s = hit_sound.get()) s->Play();
    if (MeshRenderer* r = Coin.get()) {
        r->SetEnabled(false);
        Debug::Log("Coin " + r->name());
    }
    if (GameObject* glitter = sparkle.get()) glitter->SetActive(true);
}

} // namespace rb
