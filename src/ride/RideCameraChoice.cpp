#include "ride/RideCameraChoice.h"

#include "platform/core/GameObject.h"
#include "platform/store/Settings.h"
#include "platform/ui/Graphic.h"
#include "ride/BikeCameraOriginal.h"

namespace rb {

void RideCameraChoice::Awake() {
    // An unknown value (a hand-edited file) rides the package camera, which every scene has.
    original = Settings::GetString(kSetting, kPackage) == kOriginal;
    Apply();
}

void RideCameraChoice::Toggle() {
    original = !original;
    Settings::SetString(kSetting, original ? kOriginal : kPackage);
    Apply();
}

void RideCameraChoice::Apply() {
    GameObject* on = original ? originalCamera.get() : packageCamera.get();
    GameObject* off = original ? packageCamera.get() : originalCamera.get();
    if (original && on)
        if (auto* cam = on->GetComponent<BikeCameraOriginal>(); cam && !cam->target) {
            GameObject* player = GameObject::FindWithTag("Player");
            cam->target = player;
        }
    // Off first: while both are active, "MainCamera" would find either.
    if (off) off->SetActive(false);
    if (on) {
        // Takes over where the other one stood, so the switch is a cut rather than a jump from
        // wherever this one was left.
        if (off)
            on->transform().SetPositionAndRotation(off->transform().position(), off->transform().rotation());
        on->SetActive(true);
    }
    if (Text* t = label.get()) t->text = original ? "Camera: Sport" : "Camera: Chase";
}

} // namespace rb
