// Pointer dispatch of the UiSystem: hit testing on scaled canvases, what blocks or ignores a
// press, hold buttons under several pointers, the runner's entry points and the draw list.
#include "platform/ui/UiSystem.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/ui/ClickSound.h"
#include "platform/ui/PanelTransition.h"
#include "platform/ui/PortraitLayout.h"

#include "platform/ui/UiTestSupport.h"

namespace rb::test {
namespace {

class UiSystemTest : public UiTest {};

// A corner-anchored button and a top-left one on a canvas that scales with the screen: the same
// points hit or miss as the layout moves with the screen size.
TEST_F(UiSystemTest, HitsFollowAnchorsAtEveryScreenSize) {
    auto* canvas = MakeCanvas();
    MakeButton("Corner", canvas, {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 100}});
    auto* topLeft = MakeButton("TopLeft", canvas, {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 100}});
    topLeft->GetComponent<Button>()->onClick[0] = [&] {
        Binding b = ProbeCall(probeObject, "Add");
        b.arg = Arg::Int(10);
        b.hasArg = true;
        return b;
    }();

    struct Case {
        const char* why;
        int width, height;
        Vector2 point;
        int expected; // corner adds 1, top-left adds 10
    };
    // At 800x600 the canvas scale is sqrt(0.625 * 0.8333) = 0.7217: the corner button spans
    // x 641..786, y 513..586 on screen, the top-left one x 14..159, y 14..87.
    const Case cases[] = {
        {"corner, inside at 1280x720", 1280, 720, {1160, 650}, 1},
        {"corner, right margin at 1280x720", 1280, 720, {1265, 650}, 0},
        {"corner, just above at 1280x720", 1280, 720, {1160, 595}, 0},
        {"top-left, inside at 1280x720", 1280, 720, {200, 100}, 10},
        {"corner, inside at 800x600", 800, 600, {713, 550}, 1},
        {"corner, right margin at 800x600", 800, 600, {790, 550}, 0},
        {"corner, just above at 800x600", 800, 600, {713, 510}, 0},
        {"top-left, inside at 800x600", 800, 600, {100, 50}, 10},
        {"top-left's 1280 point is outside at 800x600", 800, 600, {200, 100}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Screen::SetSize(c.width, c.height);
        probe->count = 0;
        Tap(c.point);
        EXPECT_EQ(probe->count, c.expected);
    }
}

// A press that does not both start and end on the button does not click it.
TEST_F(UiSystemTest, ClickNeedsDownAndUpOnTheSameButton) {
    auto* canvas = MakeCanvas();
    MakeButton("A", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {100, 100}}); // x 390..490
    MakeButton("B", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {100, 100}});  // x 790..890
    const Vector2 onA{440, 360}, onB{840, 360}, empty{640, 360};

    Pointer(0, PointerPhase::Down, onA);
    Pointer(0, PointerPhase::Move, empty);
    Pointer(0, PointerPhase::Up, empty);
    world.Frame();
    EXPECT_EQ(probe->count, 0) << "released off the button";

    Pointer(0, PointerPhase::Down, onA);
    Pointer(0, PointerPhase::Up, onB);
    world.Frame();
    EXPECT_EQ(probe->count, 0) << "released on another button";

    Pointer(0, PointerPhase::Down, empty);
    Pointer(0, PointerPhase::Up, onA);
    world.Frame();
    EXPECT_EQ(probe->count, 0) << "pressed elsewhere";

    Pointer(0, PointerPhase::Down, onA);
    world.Frame();
    Pointer(0, PointerPhase::Move, empty);
    world.Frame();
    Pointer(0, PointerPhase::Move, onA);
    Pointer(0, PointerPhase::Up, onA);
    world.Frame();
    EXPECT_EQ(probe->count, 1) << "held over frames, wandered off and came back";
    EXPECT_EQ(ui.pointersDown(), 0u);
}

// States in which a button must not react, to pointers and to the runner's Click.
TEST_F(UiSystemTest, NonInteractableInactiveOrDisabledButtonsIgnorePresses) {
    struct Case {
        const char* why;
        void (*spoil)(GameObject& button, GameObject& panel);
        bool clickAllowed; // UiSystem::Click does no hit test, so a hidden image does not stop it
    };
    const Case cases[] = {
        {"not interactable",
         [](GameObject& b, GameObject&) { b.GetComponent<Button>()->interactable = false; }, false},
        {"object inactive", [](GameObject& b, GameObject&) { b.SetActive(false); }, false},
        {"parent panel inactive", [](GameObject&, GameObject& p) { p.SetActive(false); }, false},
        {"button component disabled",
         [](GameObject& b, GameObject&) { b.GetComponent<Button>()->SetEnabled(false); }, false},
        {"its image disabled: nothing to hit",
         [](GameObject& b, GameObject&) { b.GetComponent<Image>()->SetEnabled(false); }, true},
        {"canvas disabled",
         [](GameObject&, GameObject& p) {
             p.transform().parent()->gameObject().GetComponent<Canvas>()->SetEnabled(false);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto* canvas = MakeCanvas();
        auto* panel = MakeElement("Panel", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        auto* button = MakeButton("Button", panel, {});
        Tap({640, 360});
        ASSERT_EQ(probe->count, 1) << "the button works before it is spoilt";
        c.spoil(*button, *panel);
        Tap({640, 360});
        EXPECT_EQ(probe->count, 1);
        EXPECT_EQ(ui.Click(*button), c.clickAllowed);
        EXPECT_EQ(probe->count, c.clickAllowed ? 2 : 1);
        Destroy(canvas);
        world.Frame();
        probe->count = 0;
    }
}

// What lies on top takes the press: an overlay blocks, a non-raycast overlay does not, a label
// inside the button passes the press up to it, and a canvas sorted higher wins over hierarchy.
TEST_F(UiSystemTest, TopmostGraphicTakesThePress) {
    const Vector2 centre{640, 360};
    struct Case {
        const char* why;
        bool raycastTarget;
        bool overlayInsideButton;
        bool overlayOnOwnCanvas;
        int overlaySorting;
        int expected;
    };
    const Case cases[] = {
        {"image drawn over the button blocks it", true, false, false, 0, 0},
        {"an image that is no raycast target lets it through", false, false, false, 0, 1},
        {"a child label of the button hands the press up", true, true, false, 0, 1},
        {"an overlay canvas sorted above blocks", true, false, true, 1, 0},
        {"an overlay canvas sorted below does not", true, false, true, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The overlay canvas comes first in the hierarchy, so only sortingOrder can put it on top.
        GameObject* overlayCanvas = c.overlayOnOwnCanvas ? MakeCanvas("Overlay", c.overlaySorting) : nullptr;
        auto* canvas = MakeCanvas();
        auto* button = MakeButton("Button", canvas, {});
        GameObject* parent = c.overlayInsideButton ? button : (overlayCanvas ? overlayCanvas : canvas);
        auto* overlay = MakeImage("Overlay image", parent, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        overlay->GetComponent<Image>()->raycastTarget = c.raycastTarget;
        probe->count = 0;
        Tap(centre);
        EXPECT_EQ(probe->count, c.expected);
        EXPECT_EQ(ui.PointerDown(*button), c.expected == 1) << "the runner's pointer takes the same path";
        ui.PointerUp(*button);
        Destroy(canvas);
        if (overlayCanvas) Destroy(overlayCanvas);
        world.Frame();
    }
}

// Two fingers hold two buttons at once; each release, slide-off or deactivation lets go of its
// own button exactly once.
TEST_F(UiSystemTest, HoldButtonsFollowTheirOwnPointers) {
    auto* canvas = MakeCanvas();
    auto* left = MakeHoldButton("Left", canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}}, 1,
                                1); // x 0..200, y 520..720
    auto* right =
        MakeHoldButton("Right", canvas, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {200, 200}}, 100, 2); // x 1080..1280
    auto* gas = left->GetComponent<HoldButton>();
    auto* brake = right->GetComponent<HoldButton>();

    Pointer(1, PointerPhase::Down, {100, 600});
    Pointer(2, PointerPhase::Down, {1180, 600});
    world.Frame();
    EXPECT_EQ(probe->count, 101) << "both pressed";
    EXPECT_TRUE(gas->isHeld());
    EXPECT_TRUE(brake->isHeld());

    Pointer(2, PointerPhase::Up, {1180, 600});
    world.Frame();
    EXPECT_FALSE(brake->isHeld());
    EXPECT_TRUE(gas->isHeld()) << "the other finger still holds";
    EXPECT_EQ(probe->speed, 2);

    Pointer(2, PointerPhase::Down, {1180, 600});
    Pointer(1, PointerPhase::Move, {150, 650});
    world.Frame();
    EXPECT_TRUE(gas->isHeld()) << "moving within the button keeps it";
    Pointer(1, PointerPhase::Move, {400, 650});
    world.Frame();
    EXPECT_FALSE(gas->isHeld()) << "sliding off lets go";
    EXPECT_EQ(probe->speed, 1);
    probe->speed = 0;
    Pointer(1, PointerPhase::Move, {100, 650});
    Pointer(1, PointerPhase::Up, {100, 650});
    world.Frame();
    EXPECT_EQ(probe->speed, 0) << "no second release after sliding off";
    EXPECT_EQ(probe->count, 201) << "coming back does not press again";

    right->SetActive(false);
    EXPECT_FALSE(brake->isHeld());
    EXPECT_EQ(probe->speed, 2) << "deactivated while held: released";
    probe->speed = 0;
    Pointer(2, PointerPhase::Up, {1180, 600});
    world.Frame();
    EXPECT_EQ(probe->speed, 0) << "the late pointer up releases nothing more";

    // Released anywhere: a pointer up far from the button still lets go.
    Pointer(3, PointerPhase::Down, {100, 600});
    world.Frame();
    EXPECT_TRUE(gas->isHeld());
    Pointer(3, PointerPhase::Up, {640, 100});
    world.Frame();
    EXPECT_FALSE(gas->isHeld());
}

// The runner's pointers go through hit testing and can hold several buttons at once.
TEST_F(UiSystemTest, RunnerPointersPressAndReleaseObjects) {
    auto* canvas = MakeCanvas();
    auto* a =
        MakeHoldButton("A", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {100, 100}}, 1, 1);
    auto* b =
        MakeHoldButton("B", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {100, 100}}, 10, 2);
    EXPECT_TRUE(ui.PointerDown(*a));
    EXPECT_TRUE(ui.PointerDown(*b));
    EXPECT_EQ(probe->count, 11);
    EXPECT_TRUE(ui.PointerUp(*a));
    EXPECT_FALSE(a->GetComponent<HoldButton>()->isHeld());
    EXPECT_TRUE(b->GetComponent<HoldButton>()->isHeld());
    EXPECT_TRUE(ui.PointerUp(*b));
    EXPECT_FALSE(ui.PointerUp(*b)) << "nothing left to release";
    EXPECT_EQ(ui.pointersDown(), 0u);

    EXPECT_TRUE(ui.Click(*a)) << "a click on a hold button presses and releases it";
    EXPECT_EQ(probe->count, 12);
    EXPECT_FALSE(a->GetComponent<HoldButton>()->isHeld());

    a->GetComponent<HoldButton>()->interactable = false;
    EXPECT_FALSE(ui.PointerDown(*a));
    EXPECT_FALSE(ui.Click(*a));
    EXPECT_EQ(probe->count, 12);
}

// The draw list gives every shown graphic in draw order, laid out in pixels, labels at their
// scaled size, a non-interactable button faded; hidden ones are left out.
TEST_F(UiSystemTest, DrawListFollowsHierarchyAndState) {
    Screen::SetSize(2560, 1440); // canvas scale 2
    auto* canvas = MakeCanvas();
    auto* bg = MakeImage("Background", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    bg->GetComponent<Image>()->sprite = "menu_bg";
    auto* button = MakeButton("Play", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}});
    button->GetComponent<Button>()->interactable = false;
    auto* label = world.Create("Label", button);
    label->AddComponent<RectTransform>()->sizeDelta = {200, 80};
    auto* text = label->AddComponent<Text>();
    text->text = "PLAY";
    text->fontSize = 30;
    text->alignment = TextAnchor::MiddleCenter;
    MakeImage("Hidden", canvas, {})->SetActive(false);
    MakeImage("Disabled", canvas, {})->GetComponent<Image>()->SetEnabled(false);

    std::vector<UiDrawItem> items;
    ui.CollectDrawList(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].sprite, "menu_bg");
    EXPECT_EQ(items[0].rect, (Rect{0, 0, 2560, 1440}));
    EXPECT_EQ(items[1].rect, (Rect{1080, 640, 400, 160}));
    EXPECT_FLOAT_EQ(items[1].color.a, 128.0f / 255.0f) << "non-interactable tint";
    EXPECT_EQ(items[2].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[2].text, "PLAY");
    EXPECT_FLOAT_EQ(items[2].fontSize, 60);
    EXPECT_EQ(items[2].alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(items[2].color, text->color) << "only the target graphic is tinted";
}

// An element with a portrait layout grows in a tall window, its text with it, and its position
// scales from its corner; a wide window gets its own layout back. Shapes reach the draw list.
TEST_F(UiSystemTest, PortraitLayoutScalesAGroupWithItsTextInATallWindow) {
    auto* canvas = MakeCanvas();
    canvas->GetComponent<Canvas>()->matchWidthOrHeight = 0; // follows the width, as a level's does
    auto* dial = MakeImage("Dial", canvas, {{0, 1}, {0, 1}, {0, 1}, {20, -10}, {200, 200}});
    dial->GetComponent<Image>()->shape = ImageShape::Ring;
    dial->GetComponent<Image>()->ringWidth = 0.2f;
    auto* label = world.Create("Label", dial);
    label->AddComponent<RectTransform>()->sizeDelta = {100, 40};
    label->AddComponent<Text>()->fontSize = 20;
    auto* layout = dial->AddComponent<PortraitLayout>();
    layout->scale = 2;
    layout->offset = {0, -50};

    const struct {
        int width, height;
        Rect dial;
        float font;
    } cases[] = {
        {1280, 720, {20, 10, 200, 200}, 20},            // wide: its own layout
        {720, 1280, {22.5f, 39.375f, 225, 225}, 22.5f}, // tall: canvas scale 0.5625, element 2x
        {1280, 720, {20, 10, 200, 200}, 20},            // and back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Screen::SetSize(c.width, c.height);
        world.Frame();
        std::vector<UiDrawItem> items;
        ui.CollectDrawList(items);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].shape, ImageShape::Ring);
        EXPECT_FLOAT_EQ(items[0].ringWidth, 0.2f);
        EXPECT_NEAR(items[0].rect.x, c.dial.x, 1e-3f);
        EXPECT_NEAR(items[0].rect.y, c.dial.y, 1e-3f);
        EXPECT_NEAR(items[0].rect.width, c.dial.width, 1e-3f);
        EXPECT_NEAR(items[1].fontSize, c.font, 1e-3f);
    }
}

// A button's look in the draw list: its rounding in pixels and its shading, and its tint as a
// mouse rests on it, presses it, leaves, and as it stops being interactable.
TEST_F(UiSystemTest, ButtonLookFollowsHoverPressAndShape) {
    Screen::SetSize(2560, 1440); // canvas scale 2
    auto* canvas = MakeCanvas();
    auto* button = MakeButton("Play", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}});
    auto* image = button->GetComponent<Image>();
    image->color = {0.5f, 0.4f, 0.2f, 1};
    image->cornerRadius = 12;
    image->shading = 0.6f;
    const Vector2 on{1280, 720}, off{100, 100};

    auto look = [&] {
        std::vector<UiDrawItem> items;
        ui.CollectDrawList(items);
        EXPECT_EQ(items.size(), 1u);
        return items.empty() ? UiDrawItem{} : items[0];
    };
    const UiDrawItem plain = look();
    EXPECT_FLOAT_EQ(plain.cornerRadius, 24) << "canvas units to pixels";
    EXPECT_FLOAT_EQ(plain.shading, 0.6f);
    EXPECT_EQ(plain.color, image->color) << "no mouse: untinted";

    const struct {
        const char* why;
        std::optional<Vector2> hover;
        bool pressed, interactable;
        float tint, alpha;
    } cases[] = {
        {"hovered", on, false, true, 1.15f, 1},
        {"mouse elsewhere", off, false, true, 1, 1},
        {"pressed under the mouse", on, true, true, 200.0f / 255, 1},
        {"hovered but not interactable", on, false, false, 200.0f / 255, 128.0f / 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        button->GetComponent<Button>()->interactable = c.interactable;
        Input::hoverPosition = c.hover;
        if (c.pressed) Pointer(0, PointerPhase::Down, on);
        world.Frame();
        const UiDrawItem item = look();
        EXPECT_NEAR(item.color.r, 0.5f * c.tint, 1e-5f);
        EXPECT_NEAR(item.color.b, 0.2f * c.tint, 1e-5f);
        EXPECT_NEAR(item.color.a, c.alpha, 1e-5f);
        // Pressed, it is drawn 3 units (6 px) lower and says so; pointers still find it in place.
        EXPECT_FLOAT_EQ(item.rect.y, plain.rect.y + (c.pressed ? 6 : 0));
        EXPECT_FLOAT_EQ(item.push, c.pressed ? 6 : 0);
        EXPECT_EQ(ui.Raycast(on), button);
        if (c.pressed) {
            Pointer(0, PointerPhase::Up, on);
            world.Frame();
        }
    }
}

// A panel switched on eases in over its duration (faded and lower at first), but its buttons
// take presses at their places from the first frame; switched off, it fades out and takes none.
// Panels switched on or off while a scene loads and starts do so at once.
TEST_F(UiSystemTest, PanelTransitionIsOnlyDrawn) {
    auto* canvas = MakeCanvas();
    auto* panel = MakeImage("Panel", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* transition = panel->AddComponent<PanelTransition>();
    transition->duration = 0.2f;
    transition->slide = 30;
    MakeButton("OK", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}}); // y 320..400
    panel->SetActive(false);
    world.Frames(3);

    auto items = [&] {
        std::vector<UiDrawItem> out;
        ui.CollectDrawList(out);
        return out;
    };
    panel->SetActive(true);
    auto first = items();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FLOAT_EQ(first[0].color.a, 0) << "the frame it comes on";
    EXPECT_FLOAT_EQ(first[1].rect.y, 350) << "30 units low";
    Tap({640, 330}); // the button's own place, not where it is drawn
    EXPECT_EQ(probe->count, 1) << "pressed at once";

    const double on = Time::unscaledTime - 1.0 / 60;
    float lastAlpha = 0;
    for (int i = 0; i < 20; ++i) {
        world.Frame();
        const auto now = items();
        const float t = static_cast<float>(Time::unscaledTime - on);
        SCOPED_TRACE(t);
        EXPECT_GE(now[1].color.a, lastAlpha) << "never fades back";
        lastAlpha = now[1].color.a;
        if (t >= 0.2f) {
            EXPECT_FLOAT_EQ(now[1].color.a, 1);
            EXPECT_FLOAT_EQ(now[1].rect.y, 320);
        } else {
            EXPECT_LT(now[1].color.a, 1);
            EXPECT_GT(now[1].rect.y, 320);
        }
    }

    // Switched off, it fades out where it stood; what is left of it is never hit.
    panel->SetActive(false);
    Tap({640, 330});
    EXPECT_EQ(probe->count, 1) << "a fading panel's button takes no press";
    lastAlpha = 1;
    for (int i = 0; i < 20; ++i) {
        const auto now = items();
        const float t = static_cast<float>(Time::unscaledTime - (on + 21.0 / 60));
        SCOPED_TRACE(t);
        if (t < 0.2f) {
            ASSERT_EQ(now.size(), 2u);
            EXPECT_LE(now[1].color.a, lastAlpha);
            EXPECT_GT(now[1].color.a, 0);
            EXPECT_FLOAT_EQ(now[1].rect.y, 320) << "fades where it stood";
            lastAlpha = now[1].color.a;
        } else {
            EXPECT_TRUE(now.empty()) << "gone";
        }
        world.Frame();
    }

    // A scene has just loaded: panels its load and its start switch on (or off) do not ease in
    // (or out); one switched on later does.
    const struct {
        int framesAfterLoad;
        bool eases;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.framesAfterLoad);
        panel->SetActive(false);
        ui.SceneLoaded(world.runtime().activeScene());
        world.Frames(c.framesAfterLoad);
        panel->SetActive(true);
        EXPECT_EQ(items()[0].color.a < 1, c.eases);
        world.Frames(20);
    }
    ui.SceneLoaded(world.runtime().activeScene());
    panel->SetActive(false);
    EXPECT_TRUE(items().empty()) << "switched off as a scene loads: gone at once";
}

// A canvas's click sound plays when a pointer clicks any of its buttons, nested or not; a press
// that does not click, a button of another canvas and a click by code stay quiet.
TEST_F(UiSystemTest, ClickSoundFollowsPointerClicksOnItsCanvas) {
    auto* canvas = MakeCanvas();
    auto* sound = canvas->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    sound->clip = "click";
    canvas->AddComponent<ClickSound>();
    auto* panel = MakeElement("Panel", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* nested =
        MakeButton("Nested", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 0}, {100, 100}});
    auto* other = MakeCanvas("Other");
    MakeButton("Elsewhere", other, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 0}, {100, 100}});
    world.Frame();
    AudioLog::Clear();
    const Vector2 onNested{340, 360}, onElsewhere{940, 360};

    Tap(onElsewhere);
    EXPECT_EQ(AudioLog::entries().size(), 0u) << "another canvas's button";
    Pointer(0, PointerPhase::Down, onNested);
    Pointer(0, PointerPhase::Up, onElsewhere);
    world.Frame();
    EXPECT_EQ(AudioLog::entries().size(), 0u) << "released off the button: no click";
    ui.Click(*nested);
    world.Frame();
    EXPECT_EQ(AudioLog::entries().size(), 0u) << "a click by code";
    EXPECT_EQ(probe->count, 2) << "the two clicks that did click";

    Tap(onNested);
    ASSERT_EQ(AudioLog::entries().size(), 1u);
    EXPECT_EQ(AudioLog::entries()[0].clip, "click");
    world.Frame();
    EXPECT_EQ(AudioLog::entries().size(), 1u) << "once per click";
}

} // namespace
} // namespace rb::test
