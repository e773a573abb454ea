#pragma once
// A panel that eases into view when it is switched on: it fades in and slides the last few
// canvas units into place over `duration` seconds of real time (it runs on while the game is
// paused); switched off, it fades out over the same time. Only the look changes: the panel and
// its buttons are active, placed and hit at once, and once off they are gone for pointers at
// once too (the fading picture is never hit), so scripts and pointers never wait for it. Panels
// switched on or off while their scene loads (and by the scene's start) do so at once.
#include <cstdint>

#include "platform/core/Component.h"

namespace rb {

class PanelTransition : public Component {
public:
    float duration = 0.2f; // seconds; 0 shows at once
    float slide = 24.0f;   // canvas units it rises through; 0 only fades

    struct Look {
        float alpha = 1; // multiplies the panel's colours
        float rise = 0;  // canvas units still to rise (drawn this far lower)
    };
    // How the panel looks `now` (Time::unscaledTime).
    Look LookAt(double now) const;
    // Switched off: how much of it still shows `now`, 1 .. 0 (0 when it is gone or on again).
    float FadingOut(double now) const;

    void OnEnable() override;
    void OnDisable() override;

    // The UI calls this when a scene has loaded: panels switched on up to the end of the next
    // frame (the scene's own start) do not ease in.
    static void SceneSettlesAt(uint64_t frame) { settleFrame_ = frame; }

private:
    double enabledAt_ = 0;
    uint64_t enabledFrame_ = 0;
    double disabledAt_ = 0;
    uint64_t disabledFrame_ = 0;
    bool on_ = false;
    static inline uint64_t settleFrame_ = 0;
};

} // namespace rb
