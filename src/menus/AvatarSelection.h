#pragma once
// The first-run overlays of the main-menu scene: the privacy-policy panel and the avatar panel,
// each shown on the very first start of the scene per installation ("FFT" and "FT" record that
// they were), and the removal of the scene's loading panel 6 s of game time after every start.
// The buttons on those panels belong to the main menu (`ChooseAvatar`, `setName`, `yesprivacy`).
//
// Lifetime: one per main-menu scene; the scheduled `kiki` ends with it.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class GameObject;

class AvatarSelection : public Component {
public:
    Ref<GameObject> Avatar, Loading, PrivacyPolicy;

    // Set by `kiki` for the rest of the run; nothing reads it.
    static inline bool fte = false;
    static void ResetClassValues() { fte = false; }

    static constexpr float kLoadingShown = 6.0f; // game seconds

    void Start() override;
    void kiki();
};

} // namespace rb
