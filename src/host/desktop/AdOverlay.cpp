#include "host/desktop/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "host/sdk/AdScreen.h"

namespace rb::desktop {

using ads::AdFormat;
using ads::AdPosition;

namespace {

// Pixels per point. A 16:9 window is 480 points tall; a narrower one (4:3, 5:4, upright) is as
// many points wide as a 16:9 window of its width (853), since the game's canvases follow the
// width: the ads then keep their size beside the game's buttons, as laid out at 16:9, instead of
// growing over them as the window gets narrower.
float PointSize(int width, int height) {
    return std::min(static_cast<float>(height) / 480.0f, static_cast<float>(width) * 9.0f / (16.0f * 480.0f));
}

UiDrawItem Box(const Rect& r, Color c, std::string_view sprite = {}) {
    UiDrawItem i;
    i.kind = UiDrawItem::Kind::Image;
    i.rect = r;
    i.pivot = r.center();
    i.color = c;
    i.sprite = sprite;
    return i;
}

UiDrawItem Label(const Rect& r, std::string_view text, float size, TextAnchor anchor, Color c) {
    UiDrawItem i;
    i.kind = UiDrawItem::Kind::Text;
    i.rect = r;
    i.pivot = r.center();
    i.text = text;
    i.fontSize = size;
    i.alignment = anchor;
    i.color = c;
    return i;
}

// The largest rect of the picture's shape inside `area`, centred. Without the picture's size at
// hand the card's picture area already has the house cards' 16:9 shape.
Rect Fit(const Rect& area, float aspect) {
    float w = area.width, h = w / aspect;
    if (h > area.height) {
        h = area.height;
        w = h * aspect;
    }
    return {area.x + (area.width - w) * 0.5f, area.y + (area.height - h) * 0.5f, w, h};
}

} // namespace

Rect AdOverlay::BannerRect(const ads::BannerState& banner, int width, int height) {
    const float p = PointSize(width, height);
    const float w = static_cast<float>(banner.size.width) * p, h = static_cast<float>(banner.size.height) * p;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    switch (banner.position) {
    case AdPosition::TopLeft:
        return {0, 0, w, h};
    case AdPosition::TopRight:
        return {W - w, 0, w, h};
    case AdPosition::Top:
        return {(W - w) * 0.5f, 0, w, h};
    case AdPosition::BottomLeft:
        return {0, H - h, w, h};
    case AdPosition::BottomRight:
        return {W - w, H - h, w, h};
    case AdPosition::Bottom:
        return {(W - w) * 0.5f, H - h, w, h};
    case AdPosition::Center:
        return {(W - w) * 0.5f, (H - h) * 0.5f, w, h};
    }
    return {0, 0, w, h};
}

AdOverlay::Layout AdOverlay::CardLayout(int width, int height) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    Layout l;
    l.card = {0, 0, W, H};
    l.picture = Fit({W * 0.1f, H * 0.12f, W * 0.8f, H * 0.66f}, 16.0f / 9.0f);
    const float s = std::max(36.0f, H * 0.075f);
    l.close = {W - s * 1.4f, s * 0.3f, s, s};
    l.caption = {W * 0.05f, l.picture.yMax() + H * 0.02f, W * 0.9f, H * 0.1f};
    return l;
}

const std::vector<UiDrawItem>& AdOverlay::Build(int width, int height) {
    items_.clear();
    texts_.clear();
    const auto& banners = screen_.banners();
    const ads::AdCard* card = screen_.card();
    // Texts first, so the views the items keep into them stay put.
    texts_.reserve(banners.size() + 4);
    std::vector<std::pair<Rect, std::size_t>> bannerTexts;
    for (const auto& b : banners) {
        std::lock_guard lock(b->mutex);
        if (!b->loaded || b->hidden || b->destroyed) continue;
        texts_.push_back(b->creative.imagePath);
        texts_.push_back(b->creative.title);
        bannerTexts.push_back({BannerRect(*b, width, height), texts_.size() - 2});
    }
    const float p = PointSize(width, height);
    for (const auto& [r, at] : bannerTexts) {
        items_.push_back(Box(r, {0.08f, 0.09f, 0.12f, 1}));
        if (!texts_[at].empty()) items_.push_back(Box(r, Color::white(), texts_[at]));
        // The caption on the picture's left part, on a shade of its own so that it reads on any
        // picture; a rectangle banner carries it along its bottom.
        const bool tall = r.height > r.width * 0.5f;
        const Rect caption =
            tall ? Rect{r.x, r.yMax() - 24 * p, r.width, 24 * p} : Rect{r.x, r.y, r.width * 0.68f, r.height};
        items_.push_back(Box(caption, {0, 0, 0, 0.45f}));
        items_.push_back(Label({caption.x + 4 * p, caption.y, caption.width - 8 * p, caption.height},
                               texts_[at + 1], (tall ? 10 : 9) * p, TextAnchor::MiddleLeft, Color::white()));
        items_.push_back(Label({r.xMax() - 14 * p, r.y, 14 * p, 8 * p}, "Ad", 6 * p, TextAnchor::MiddleCenter,
                               {1, 0.8f, 0.2f, 1}));
    }
    if (!card) return items_;

    const Layout l = CardLayout(width, height);
    const float H = static_cast<float>(height);
    const bool rewarded = card->format == AdFormat::Rewarded;
    const int secondsLeft = static_cast<int>(std::ceil(card->remaining - 1e-6));
    texts_.push_back(card->creative.imagePath);
    texts_.push_back(card->creative.title);
    texts_.push_back(rewarded ? (card->countdownEnded ? "Reward earned"
                                                      : "Reward in " + std::to_string(secondsLeft) + " s")
                              : (card->countdownEnded ? "Ad" : "Ad  " + std::to_string(secondsLeft)));
    const std::size_t at = texts_.size() - 3;
    items_.push_back(Box(l.card, {0.03f, 0.04f, 0.06f, 0.94f}));
    items_.push_back(Box(l.picture, {0.15f, 0.16f, 0.2f, 1}));
    if (!texts_[at].empty()) items_.push_back(Box(l.picture, Color::white(), texts_[at]));
    items_.push_back(Label(l.caption, texts_[at + 1], H * 0.05f, TextAnchor::MiddleCenter, Color::white()));
    items_.push_back(Label({H * 0.04f, H * 0.03f, H * 0.6f, H * 0.06f}, texts_[at + 2], H * 0.04f,
                           TextAnchor::MiddleLeft,
                           rewarded ? Color{1, 0.8f, 0.2f, 1} : Color{0.8f, 0.8f, 0.85f, 1}));
    // The close button: a disc-like square with a cross.
    items_.push_back(Box(l.close, {1, 1, 1, card->countdownEnded ? 0.95f : 0.55f}));
    items_.push_back(
        Label(l.close, "X", l.close.height * 0.7f, TextAnchor::MiddleCenter, {0.05f, 0.05f, 0.08f, 1}));
    // How much has played.
    const double total = std::max(1e-6, card->creative.durationSeconds);
    const float played = static_cast<float>(std::clamp(1.0 - card->remaining / total, 0.0, 1.0));
    const Rect bar{l.picture.x, l.picture.yMax() - H * 0.008f, l.picture.width, H * 0.008f};
    items_.push_back(Box(bar, {0, 0, 0, 0.5f}));
    items_.push_back(Box({bar.x, bar.y, bar.width * played, bar.height}, {1, 0.8f, 0.2f, 1}));
    return items_;
}

// A pointer belongs to whatever it went down on: one that went down on an ad is the ad's until it
// is released, and one the game had stays the game's (its holds are let go), even when a card
// opens or closes meanwhile.
bool AdOverlay::Pointer(const PointerEvent& e, int width, int height) {
    const auto owned = std::find(adPointers_.begin(), adPointers_.end(), e.id);
    if (e.phase != PointerPhase::Down) {
        if (owned == adPointers_.end()) return false;
        if (e.phase == PointerPhase::Up) {
            adPointers_.erase(owned);
            Release(e.position, width, height);
        }
        return true;
    }
    bool onAd = screen_.card() != nullptr;
    for (const auto& b : screen_.banners())
        onAd = onAd || (b->displayed() && BannerRect(*b, width, height).Contains(e.position));
    if (!onAd) return false;
    if (owned == adPointers_.end()) adPointers_.push_back(e.id);
    return true;
}

bool AdOverlay::Key(KeyCode key, bool down) {
    if (!down || !screen_.card()) return false;
    if (key == KeyCode::Escape) screen_.Close();
    return true;
}

void AdOverlay::Release(Vector2 at, int width, int height) {
    if (screen_.card()) {
        const Layout l = CardLayout(width, height);
        if (l.close.Contains(at))
            screen_.Close();
        else if (l.picture.Contains(at))
            screen_.Click();
        return;
    }
    for (const auto& b : screen_.banners())
        if (b->displayed() && BannerRect(*b, width, height).Contains(at) && b->onClick) {
            b->onClick();
            return;
        }
}

} // namespace rb::desktop
