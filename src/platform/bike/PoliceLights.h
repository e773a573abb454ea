#pragma once
// A vehicle's flashing light bar and siren. activeLight on: the light objects flash in turn (even
// and odd entries alternate) and the siren source is enabled; off: all dark and silent.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class AudioSource;
class GameObject;

class PoliceLights : public Component {
public:
    bool activeLight = false;
    std::vector<Ref<GameObject>> lights;
    Ref<AudioSource> siren;
    float flashInterval = 0.25f; // seconds per phase

    void Start() override;
    void Update() override;

private:
    void Show(bool on, int phase);
    bool shown_ = false;
    bool started_ = false;
    int phase_ = 0;
    float timer_ = 0.0f;
};

} // namespace rb
