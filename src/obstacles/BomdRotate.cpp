/*
 * Looks the orbit centre up once in Awake, then turns about it in Update by a step scaled to frame
 * time.
 */
#include "obstacles/BomdRotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rb {

void BomdRotate::Awake() {
    bomb = GameObject::FindWithTag("Bomb");
}

void BomdRotate::Update() {
    GameObject* centre = bomb.get();
    if (!centre) return;
    // A frame of 0.02 s turns it 4 degrees.
    transform().RotateAround(centre->transform().position(), Vector3::up(), 200.0f * Time::deltaTime);
}

} // namespace rb
