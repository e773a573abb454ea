/*
 * Routes pointer events to widgets and lists what the canvases show. Both jobs rest on Gather,
 * which walks the canvases into one flat element list in draw order: hit tests read it backwards,
 * drawing reads it forwards. A press is remembered per pointer id, so later moves and the release
 * reach the widget that took it wherever the pointer is by then. The runner's entry points for
 * pointers feed HandlePointer like real input, while Click calls the widget directly. Handlers may
 * change the hierarchy or the pointer list, so both are looked up afresh around calls to them.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PanelTransition.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace rb {

using ui_detail::LayoutFrame;

namespace {
// Canvas units a pressed button is drawn lower.
constexpr float kPressDepth = 3.0f;
} // namespace

void UiSystem::BeginFrame() {
    // Each event is finished, handlers included, before the next is hit-tested, so a panel closed
    // by one event no longer takes the press that follows it in the same frame.
    for (const PointerEvent& e : Input::pointerEvents())
        HandlePointer(e);
}

void UiSystem::BeforeGUI() {
    GUI::BeginFrame();
}

void UiSystem::SceneLoaded(Scene&) {
    // The scene's Awake and OnEnable have run this frame; its Start runs in the next one.
    PanelTransition::SceneSettlesAt(Time::frameCount + 1);
}

// --- Walk ---------------------------------------------------------------------------------------

void UiSystem::Gather() {
    elements_.clear();
    widgets_.clear();
    canvases_.clear();
    // Root canvases only: nested ones are reached by walking their root, and listing them here too
    // would enter their elements twice.
    for (Canvas* c : Canvas::enabledCanvases())
        if (c->isRootCanvas()) canvases_.push_back(c);
    // Insertion sort: a handful of canvases, stable (enable order breaks ties), no buffer.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);

    // Depth first in hierarchy order, skipping inactive subtrees (but for panels still fading
    // out, walked as ghosts: drawn, never hit) and those of disabled nested canvases.
    struct Visit {
        std::vector<Element>& out;
        std::vector<Selectable*>& widgets;
        float scale;
        double now;
        void operator()(GameObject& o, const LayoutFrame& f, float alpha, float rise, bool ghost) const {
            // Returning here drops the whole subtree, not just this object.
            if (const auto* nested = o.GetComponent<Canvas>(); nested && !nested->enabled()) return;
            Element e;
            e.object = &o;
            e.screen = ui_detail::ToScreen(f.CanvasBox(), scale);
            e.pivot = ui_detail::ToScreen(f.offset + Vector2::Scale(f.scale, f.pivot), scale);
            e.rotation = f.rotation;
            e.canvasScale = scale;
            // The absolute value keeps the font size positive under a mirrored (negative) y scale.
            e.textScale = std::fabs(f.scale.y);
            e.ghost = ghost;
            // Elements from this index on belong to this object. Their alpha, rise and push are
            // filled in after the component loop, so it does not matter whether a PanelTransition
            // comes before or after the graphics.
            const std::size_t first = out.size();
            bool anyGraphic = false;
            Selectable* widget = nullptr;
            for (const auto& c : o.components()) {
                Component* p = c.get();
                if (auto* g = dynamic_cast<Graphic*>(p)) {
                    // Set even for a disabled graphic: a widget whose graphics are all switched
                    // off gets no box of its own below, and so cannot be hit there.
                    anyGraphic = true;
                    if (!g->enabled()) continue;
                    e.graphic = g;
                    out.push_back(e);
                } else if (auto* s = dynamic_cast<Selectable*>(p)) {
                    // The first Selectable on the object stands for it; others are not collected
                    // for tinting.
                    if (!widget) widget = s;
                } else if (auto* t = dynamic_cast<PanelTransition*>(p); t && t->enabled() && !ghost) {
                    const PanelTransition::Look look = t->LookAt(now);
                    alpha *= look.alpha;
                    rise += look.rise * scale;
                }
            }
            float push = 0;
            // Ghosts are left out of widgets_, so a panel fading out gets no state tint or pressed
            // offset.
            if (widget && !ghost) {
                widgets.push_back(widget);
                if (!anyGraphic) {
                    e.graphic = nullptr;
                    out.push_back(e);
                }
                // A held button sinks a little, its label and icon with it; its shadow stays.
                if (widget->IsInteractable() && widget->isPressed()) push = kPressDepth * scale;
            }
            // Added to rise, which the children inherit, so they sink along with the widget; push
            // itself is recorded only on this object's own elements.
            rise += push;
            for (std::size_t i = first; i < out.size(); ++i) {
                out[i].alpha = alpha;
                out[i].rise = rise;
                out[i].push = push;
            }
            for (Transform* child : o.transform().children()) {
                GameObject& g = child->gameObject();
                // Below a switched-off panel activeInHierarchy is false throughout, so a ghost
                // walk asks each child for its own switch instead.
                if (ghost ? g.activeSelf() : g.activeInHierarchy()) {
                    (*this)(g, f.Child(g), alpha, rise, ghost);
                } else if (!ghost) {
                    const auto* t = g.GetComponent<PanelTransition>();
                    // The remaining share multiplies the inherited alpha: a panel with 0.4 left
                    // inside one at 0.5 is drawn at 0.2.
                    if (const float left = t && t->enabled() ? t->FadingOut(now) : 0.0f; left > 0)
                        (*this)(g, f.Child(g), alpha * left, rise, true);
                }
            }
        }
    };
    for (Canvas* c : canvases_) {
        const Visit visit{elements_, widgets_, c->ScaleFactor(), Time::unscaledTime};
        visit(c->gameObject(), ui_detail::CanvasFrame(*c), 1.0f, 0.0f, false);
    }
}

GameObject* UiSystem::Raycast(Vector2 point) {
    Gather();
    // Backwards through draw order, so the first match is the topmost.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (it->ghost || (it->graphic && !it->graphic->raycastTarget)) continue;
        if (it->screen.Contains(point)) return it->object;
    }
    return nullptr;
}

Selectable* UiSystem::HandlerAt(Vector2 point) {
    // Walks again for each lookup, since handlers may have moved, hidden or created objects since
    // the last walk.
    Gather();
    return HandlerInLastWalk(point);
}

Selectable* UiSystem::HandlerInLastWalk(Vector2 point) const {
    GameObject* hit = nullptr;
    for (auto it = elements_.rbegin(); it != elements_.rend() && !hit; ++it)
        if (!it->ghost && (!it->graphic || it->graphic->raycastTarget) && it->screen.Contains(point))
            hit = it->object;
    // From the hit object up through its parents, so a press on a button's label reaches the
    // button.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* s = dynamic_cast<Selectable*>(c.get());
            if (s && s->enabled()) return s;
        }
    }
    return nullptr;
}

// --- Pointers -----------------------------------------------------------------------------------

UiSystem::Pointer* UiSystem::Find(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void UiSystem::Release(int id, Vector2 position) {
    Pointer* p = Find(id);
    if (!p) return;
    // Cleared before the handler runs: it may press pointers of its own, moving pointers_.
    Ref<Selectable> press = p->press;
    const bool delivered = p->delivered;
    p->press.reset();
    p->delivered = false;
    Selectable* s = press.get();
    // The hit test sees the layout as it is at release: a widget covered or moved away since the
    // press gets overSelf false.
    if (s && delivered) s->OnPointerUp(id, position, HandlerAt(position) == s);
}

void UiSystem::HandlePointer(const PointerEvent& e) {
    switch (e.phase) {
    case PointerPhase::Down: {
        // A down for a pointer already down means its up was lost: release the old press first.
        Release(e.id, e.position);
        Selectable* s = HandlerAt(e.position);
        // Pressing anything but the focused field ends its editing, and does so before the new
        // widget sees the press.
        if (InputField* f = InputField::focused(); f && f != s) f->DeactivateInputField();
        if (!Find(e.id)) pointers_.push_back({e.id, {}, false});
        // Looked up only after the push_back, which may move the vector's storage. The reference
        // is not used once OnPointerDown has run, as that handler may add pointers too.
        Pointer& p = *Find(e.id);
        p.press = s;
        // Decided once, at the press: a widget that was not interactable then gets no moves or
        // release from this pointer, even if it becomes interactable meanwhile.
        p.delivered = s && s->IsInteractable();
        if (p.delivered) s->OnPointerDown(e.id, e.position);
        break;
    }
    case PointerPhase::Move: {
        Pointer* p = Find(e.id);
        if (!p || !p->delivered) return;
        if (Selectable* s = p->press.get()) s->OnPointerMove(e.id, e.position);
        break;
    }
    case PointerPhase::Up: {
        Release(e.id, e.position);
        // Erased by id, because the handler run by Release may have changed the list and made any
        // saved position stale.
        std::erase_if(pointers_, [&](const Pointer& q) { return q.id == e.id; });
        break;
    }
    }
}

// --- Runner -------------------------------------------------------------------------------------

bool UiSystem::Click(GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    if (auto* b = object.GetComponent<Button>(); b && b->IsInteractable()) {
        b->InvokeClick();
        return true;
    }
    // A button already held is refused, so a scripted click cannot end a finger's hold.
    if (auto* h = object.GetComponent<HoldButton>(); h && h->IsInteractable() && !h->isHeld()) {
        h->Press();
        h->Release();
        return true;
    }
    return false;
}

bool UiSystem::PointerDown(GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    auto placed = PlaceOnScreen(object);
    if (!placed) return false;
    const int id = nextScriptPointer_++;
    const Vector2 at = placed->screen.center();
    HandlePointer({id, PointerPhase::Down, at});
    // Searched for after the event, as its handlers may have rearranged the pointer list.
    const Pointer* p = Find(id);
    // The widget must sit on the named object itself; a press that climbed to a parent's widget
    // counts as not taken.
    const bool took = p && p->delivered && p->press && &p->press->gameObject() == &object;
    // A press that went elsewhere (or nowhere) is lifted at once, so no pointer of the runner is
    // left down on something it never named.
    if (!took) HandlePointer({id, PointerPhase::Up, at});
    return took;
}

bool UiSystem::PointerUp(GameObject& object) {
    // The runner's own pointers first, then any pointer pressing the object.
    Pointer* found = nullptr;
    for (Pointer& p : pointers_) {
        if (!p.press || &p.press->gameObject() != &object) continue;
        // The first match stands unless it is a real pointer and a runner's one turns up later.
        if (!found || (p.id >= kScriptPointerBase && found->id < kScriptPointerBase)) found = &p;
    }
    if (!found) return false;
    // Copied out, because handling the Up erases the entry that found points to.
    const int id = found->id;
    // An object that cannot be placed any more is released off-screen: a hold lets go, a click
    // does not happen.
    auto placed = PlaceOnScreen(object);
    HandlePointer({id, PointerPhase::Up, placed ? placed->screen.center() : Vector2{-1, -1}});
    return true;
}

// --- Drawing ------------------------------------------------------------------------------------

void UiSystem::CollectDrawList(std::vector<UiDrawItem>& out) {
    out.clear();
    Gather();
    // State tints of widgets, for the graphics they name; the one a mouse rests on lights up.
    const Selectable* hovered = Input::hoverPosition ? HandlerInLastWalk(*Input::hoverPosition) : nullptr;
    tints_.clear();
    for (const Selectable* s : widgets_)
        if (s->enabled())
            if (const Graphic* g = s->TintedGraphic()) tints_.push_back({g, s->StateTint(s == hovered)});
    for (const Element& e : elements_) {
        // Elements without a graphic exist only for hit testing.
        if (!e.graphic) continue;
        UiDrawItem item;
        item.rect = e.screen;
        item.rect.y += e.rise;
        item.push = e.push;
        item.pivot = e.pivot;
        // The pivot moves with the rectangle; otherwise a rotated graphic would swing aside as it
        // sinks or slides.
        item.pivot.y += e.rise;
        item.rotation = e.rotation;
        item.source = e.graphic;
        item.color = e.graphic->color;
        // No early exit: a graphic named by several widgets is multiplied by each of their tints.
        for (const auto& [g, tint] : tints_)
            if (g == e.graphic) item.color = item.color * tint;
        item.color.a *= e.alpha;
        if (e.graphic->isText()) {
            const auto* t = static_cast<const Text*>(e.graphic);
            item.kind = UiDrawItem::Kind::Text;
            item.text = t->text;
            // For example, size 20 on a canvas scaled by 1.5, under a local scale of 0.5, is drawn
            // at 15 pixels.
            item.fontSize = static_cast<float>(t->fontSize) * e.canvasScale * e.textScale;
            item.alignment = t->alignment;
            item.singleLine = t->singleLine;
        } else {
            // Whatever is not text is cast to Image unchecked, so a further kind of graphic needs
            // a branch of its own.
            const auto* i = static_cast<const Image*>(e.graphic);
            item.kind = UiDrawItem::Kind::Image;
            item.sprite = i->sprite;
            item.fillAmount = Mathf::Clamp01(i->fillAmount);
            item.shape = i->shape;
            item.ringWidth = Mathf::Clamp01(i->ringWidth);
            // A negative radius counts as square corners; the rest is converted from canvas units
            // to pixels.
            item.cornerRadius = std::max(i->cornerRadius, 0.0f) * e.canvasScale;
            item.shading = Mathf::Clamp01(i->shading);
        }
        out.push_back(item);
    }
}

} // namespace rb
