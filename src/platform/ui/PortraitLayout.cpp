/*
 * Stores the anchored position in Awake, then switches between it and a scaled, shifted one when
 * the window changes shape; a square window counts as wide.
 */
#include "platform/ui/PortraitLayout.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace rb {

void PortraitLayout::Awake() {
    if (const auto* rt = GetComponent<RectTransform>()) wide_ = rt->anchoredPosition;
    Update();
}

void PortraitLayout::Update() {
    const bool tall = Screen::height > Screen::width;
    // Without applied_, a window that starts wide would match tall_'s initial value and skip the
    // first write.
    if (applied_ && tall == tall_) return;
    applied_ = true;
    tall_ = tall;
    if (auto* rt = GetComponent<RectTransform>())
        rt->anchoredPosition = tall ? wide_ * scale + offset : wide_;
    transform().SetLocalScale(tall ? Vector3(scale, scale, 1.0f) : Vector3::one());
}

} // namespace rb
