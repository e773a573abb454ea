#pragma once
// The UI's part of the frame: pointer dispatch to the widgets of the active canvases (BeginFrame),
// the start of the immediate-mode GUI pass (BeforeGUI), and the list of what the canvases show,
// for hosts that draw.
//
// Hit testing: the graphics of root canvases that are enabled on active objects, topmost first.
// Canvases with a higher sortingOrder are on top (equal ones: the later enabled); inside a canvas,
// later in hierarchy order is on top. Only enabled graphics with raycastTarget on active objects
// are hit; a widget object with no graphic at all is hit by its own box. The hit graphic hands the
// press to the nearest enabled Selectable at or above it; with none the press is swallowed.
//
// Performance: frames without pointer downs or ups do no hierarchy walk and allocate nothing; the
// element list keeps its storage between walks.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace rb {

class Canvas;
class GameObject;
class Graphic;
class Selectable;

// One thing a canvas shows, for the host to draw in list order (later on top).
struct UiDrawItem {
    enum class Kind : uint8_t { Image, Text };
    Kind kind = Kind::Image;
    Rect rect;                                // screen pixels, origin top-left, y down (before rotation)
    Vector2 pivot;                            // screen pixels; the centre of rotation
    float rotation = 0;                       // degrees, counter-clockwise
    Color color;                              // the graphic's colour times its widget's state tint
    std::string_view sprite;                  // Image: sprite name, empty for a plain rectangle
    float fillAmount = 1;                     // Image: share drawn (from the left, or clockwise from the top)
    ImageShape shape = ImageShape::Rectangle; // Image without a sprite
    float ringWidth = 0;                      // Image, Ring: share of the radius
    float cornerRadius = 0;                   // Image, Rectangle: pixels
    float shading = 0;                        // Image, Rectangle: raised look, 0..1
    float push =
        0; // pixels a pressed widget's own graphic is drawn lower (in rect already); its shadow stays
    std::string_view text; // Text
    float fontSize = 0;    // Text: pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool singleLine = false; // Text: fitted into one line (Text::singleLine)
    const Graphic* source = nullptr;
};
// The string views point into the components: valid until scripts run again.

class UiSystem : public EngineSystem {
public:
    // Dispatches Input::pointerEvents() of this frame.
    void BeginFrame() override;
    // Clears the GUI record; OnGUI callbacks run right after.
    void BeforeGUI() override;
    // Panels switched on while the scene settles show without easing in (PanelTransition).
    void SceneLoaded(Scene& scene) override;

    // One pointer event, now; the path every pointer takes.
    void HandlePointer(const PointerEvent& e);

    // Runner and tests. Click raises the button's onClick (a hold button: press, then release) if
    // the object is active and its widget interactable; no hit test. Returns whether it clicked.
    bool Click(GameObject& object);
    // A pointer of its own goes down (or up) at the centre of the object's box, through hit
    // testing like any pointer: a covering graphic blocks it. PointerDown returns whether a widget
    // of the object took the press (if not, the pointer is lifted again at once, acting as a tap on
    // whatever took it); PointerUp whether a press on the object was released.
    bool PointerDown(GameObject& object);
    bool PointerUp(GameObject& object);

    // The topmost hit object at a screen point (the graphic's object), or nullptr.
    GameObject* Raycast(Vector2 screenPoint);
    // Pointers down now (real and the runner's).
    std::size_t pointersDown() const { return pointers_.size(); }

    // What the canvases show, in draw order; `out` is cleared first.
    void CollectDrawList(std::vector<UiDrawItem>& out);

private:
    struct Element {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr; // null: a widget hit by its box
        Rect screen;
        Vector2 pivot;
        float rotation = 0;
        float canvasScale = 1;
        float textScale = 1; // the local scales above the element, which text follows too
        // Drawing only, from the PanelTransitions at or above it: pointers hit `screen` as it is.
        float alpha = 1;
        float rise = 0;     // pixels, down
        float push = 0;     // pixels: this element's widget is pressed (part of rise)
        bool ghost = false; // in a panel switched off and still fading out: drawn, never hit
    };
    struct Pointer {
        int id = 0;
        Ref<Selectable> press;
        bool delivered = false; // the widget saw the down, so it sees the moves and the up
    };

    void Gather();
    Pointer* Find(int id);
    Selectable* HandlerAt(Vector2 point);
    // The widget that takes a press at `point` in the last walk, without walking again.
    Selectable* HandlerInLastWalk(Vector2 point) const;
    void Release(int id, Vector2 position);

    // Ids of the runner's pointers, far from any real finger or mouse button id.
    static constexpr int kScriptPointerBase = 1 << 24;

    std::vector<Element> elements_;    // last walk, in draw order
    std::vector<Selectable*> widgets_; // last walk: widgets on active objects
    std::vector<Canvas*> canvases_;
    std::vector<std::pair<const Graphic*, Color>> tints_;
    std::vector<Pointer> pointers_;
    int nextScriptPointer_ = kScriptPointerBase;
};

} // namespace rb
