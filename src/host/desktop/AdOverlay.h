#pragma once
// The ads over the game in the window: the banners at their corners and sizes, and the full-screen
// card with its picture, caption, countdown and close button. While a card is up it takes every
// pointer; a banner takes the pointers that land on it. A click on a picture opens the ad's
// address, the close button closes the card (a rewarded video closed before its countdown ends
// grants nothing).
//
// Sizes are the ads' standard sizes in density-independent points; 1 point is height / 480
// pixels in a window of 16:9 or wider, so a 1280 x 720 window shows a 320 x 50 banner at 480 x 75
// pixels, and width / 853 pixels in a narrower one (4:3, upright), as the game's canvases follow
// the width.
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/ui/UiSystem.h"

namespace rb::ads {
class AdScreen;
struct BannerState;
} // namespace rb::ads

namespace rb::desktop {

class AdOverlay {
public:
    explicit AdOverlay(ads::AdScreen& screen) : screen_(screen) {}

    // What to paint over the frame, `width` x `height` pixels. The items' texts point into this
    // overlay: valid until the next Build.
    const std::vector<UiDrawItem>& Build(int width, int height);
    // A pointer event in window pixels; true when an ad took it (the game must not see it).
    bool Pointer(const PointerEvent& e, int width, int height);
    // A key going down or up; true when an ad took it. While a card is up it takes every key
    // press, as a phone's full-screen ad takes the Back key, and Escape (the Back key) closes it
    // as its close button does. Releases stay the game's, so nothing held is left down.
    bool Key(KeyCode key, bool down);

    // Where things are, for a window of that size (also what tests press).
    struct Layout {
        Rect card, picture, close, caption;
    };
    static Layout CardLayout(int width, int height);
    static Rect BannerRect(const ads::BannerState& banner, int width, int height);

private:
    ads::AdScreen& screen_;
    std::vector<UiDrawItem> items_;
    std::vector<std::string> texts_;
    void Release(Vector2 at, int width, int height);
    std::vector<int> adPointers_; // pointers that went down on an ad
};

} // namespace rb::desktop
