#pragma once
// The shine of a course coin: its glint (a star of its own beside the coin's rim, facing the way
// the rider comes, which the coin's spin would otherwise turn away and hide) flashes up for a
// moment every `period` seconds, each coin at its own moment of the cycle (from where it stands,
// so a line of coins sparkles in turn), and goes for good once the coin's coinRoutaion is picked
// up. The glint's renderer carries its look and starts switched off. Runs on scaled time: a paused
// game holds the glint.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class GameObject;
class MeshRenderer;
class coinRoutaion;

class CoinShine : public Component {
public:
    float period = 1.6f; // seconds between glints
    float flash = 0.28f; // seconds a glint lasts
    float size = 0.9f;   // metres across at its brightest

    Ref<coinRoutaion> coin; // found at creation
    Ref<GameObject> glint;  // the glint's object
    float clock = 0;        // seconds through the present cycle

    void Awake() override;
    void Update() override;

private:
    Ref<MeshRenderer> glintLook_;
    bool shown_ = true; // the glint may be on: the first frame looks
};

} // namespace rb
