#pragma once
// The splash screen of the stage build: a privacy notice accepted once per installation, then a
// loading bar that fills at a set speed and loads build index 1 (the stage menu) when full.
//
// Lifetime: one per splash scene; the load it requests replaces it.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"

namespace rb {

class GameObject;

class Splash : public Component {
public:
    Ref<GameObject> loading; // the bar runs only while this panel is active
    Ref<GameObject> privacy;
    Ref<Slider> loadingSlider; // its value is the percentage shown, 0..100
    float loadtime = 5.0f;     // the bar gains 60 / loadtime units per game second
    Ref<Text> loadingPersent;
    bool loaded = false; // the scene load has been requested (once)

    static constexpr int kNextScene = 1;

    void Start() override;
    void Update() override;

    void accept();
    void readmore();
};

} // namespace rb
