#pragma once
// The shine of a course coin: its "Glint" child (a star at its rim) flashes up for a moment every
// `period` seconds, each coin at its own moment of the cycle (from where it stands, so a line of
// coins sparkles in turn), and goes for good once the coin's coinRoutaion is picked up (which
// lets its glitter off instead). Runs on scaled time: a paused game holds the glint.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class GameObject;
class MeshRenderer;
class coinRoutaion;

class CoinShine : public Component {
public:
    float period = 1.6f;             // seconds between glints
    float flash = 0.28f;             // seconds a glint lasts
    float size = 1.0f;               // the glint's scale at its brightest, in the coin's own units
    Color glow{2.6f, 2.3f, 1.4f, 1}; // brighter than any sunlit surface

    Ref<coinRoutaion> coin; // found at creation
    Ref<GameObject> glint;  // child 0
    Ref<GameObject> sparks; // child 1
    float clock = 0;        // seconds through the present cycle
    bool burst = false;     // the sparks have been shown

    void Awake() override;
    void Update() override;

private:
    Ref<MeshRenderer> glintLook_;
    float depthRatio_ = 1; // the coin's width over its depth scale
};

} // namespace rb
