// The window, drawn through SDL's offscreen driver on Mesa's software renderer: what a player
// sees at two screen sizes, and presses that go through real SDL events to the UI and key map.
// A machine that cannot make an offscreen OpenGL 3.3 context skips these with the reason.
#include "host/desktop/DesktopHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

#include "app/App.h"
#include "host/desktop/ImageFile.h"
#include "level/LevelScene.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sky.h"
#include "platform/store/StoreTestSupport.h"
#include "platform/ui/UiTestSupport.h"

namespace rb::desktop {
namespace {

constexpr Color kButtonColor{0.9f, 0.1f, 0.6f, 1};
constexpr Color kBackground{0.1f, 0.2f, 0.3f, 1};

class DesktopHostTest : public test::UiTest {
protected:
    DesktopHostTest() {
        auto* sun = world.Create("Sun");
        sun->transform().SetEulerAngles({50, 30, 0});
        sun->AddComponent<Light>();
        // A red box straight ahead of the camera, on a floor that takes its shadow.
        auto* cam = world.Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 2, -6});
        cam->transform().LookAt({0, 0.5f, 0});
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = kBackground;
        box = world.Create("Box");
        box->transform().SetPosition({0, 0.5f, 0});
        box->transform().SetEulerAngles({0, 30, 0});
        box->AddComponent<MeshRenderer>()->material.color = Color::red();
        auto* floor = world.Create("Floor");
        floor->transform().SetLocalScale({20, 1, 20});
        auto* f = floor->AddComponent<MeshRenderer>();
        f->mesh = "plane";
        f->material.color = Color::gray();

        canvas = MakeCanvas();
        // A panel at the top left with a text, a button anchored to the bottom-right corner, and
        // two hold buttons at the bottom left.
        panelObject = MakeImage("Panel", canvas, {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 100}});
        panelObject->GetComponent<Image>()->color = {0, 0, 0, 0.5f};
        auto* text = MakeElement("Text", panelObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        auto* t = text->AddComponent<Text>();
        t->text = "Coins 12";
        t->fontSize = 32;
        t->color = Color::white();
        t->alignment = TextAnchor::MiddleCenter;
        button = MakeButton("Button", canvas, {{1, 0}, {1, 0}, {1, 0}, {-30, 30}, {240, 100}});
        button->GetComponent<Image>()->color = kButtonColor;
        holdA = MakeHoldButton("HoldA", canvas, {{0, 0}, {0, 0}, {0, 0}, {30, 30}, {150, 150}}, 1, 1.0f);
        holdB = MakeHoldButton("HoldB", canvas, {{0, 0}, {0, 0}, {0, 0}, {210, 30}, {150, 150}}, 10, 2.0f);
    }
    ~DesktopHostTest() override { host.Close(); }

    // Opens an offscreen window; false (with the test skipped) where no context can be made.
    bool Open(int w, int h, bool audio = false) {
        host.Close();
        DesktopOptions o;
        o.width = w;
        o.height = h;
        o.offscreen = true;
        o.audio = audio;
        o.vsync = false;
        const std::string e = host.Open(o);
        if (!e.empty()) {
            skipReason = "no offscreen OpenGL 3.3 context here: " + e;
            return false;
        }
        return true;
    }
    const ImageRgba& Draw() {
        host.RequestCapture();
        host.Step(test::World::kDt);
        return host.capture();
    }
    // Open water out to the horizon, its rest level a metre below the origin.
    void AddSea() {
        auto* water = world.Create("Sea");
        water->transform().SetPosition({0, -1, 0});
        auto* r = water->AddComponent<MeshRenderer>();
        r->mesh = "water";
        r->material.color = {0.05f, 0.3f, 0.4f, 1};
    }
    Rect ScreenBox(GameObject* o) { return PlaceOnScreen(*o)->screen; }
    static Vector2 Centre(const Rect& r) { return r.center(); }

    DesktopHost host{world.runtime(), ui};
    std::string skipReason;
    Camera* camera = nullptr;
    GameObject *box = nullptr, *canvas = nullptr, *panelObject = nullptr, *button = nullptr, *holdA = nullptr,
               *holdB = nullptr;
};

#define OPEN_OR_SKIP(w, h)                                                                                   \
    if (!Open(w, h)) GTEST_SKIP() << skipReason

void ExpectColor(const ImageRgba& img, Vector2 at, Color c, const char* what) {
    const uint8_t* p = img.At(static_cast<int>(at.x), static_cast<int>(at.y));
    SCOPED_TRACE(what);
    EXPECT_NEAR(p[0], c.r * 255, 3);
    EXPECT_NEAR(p[1], c.g * 255, 3);
    EXPECT_NEAR(p[2], c.b * 255, 3);
}

// Opening the sound device prints nothing to the terminal, whether or not the machine has a sound
// card (the sound library's own error lines once came eight at a time): what went wrong is one
// line of the game's log.
TEST_F(DesktopHostTest, OpeningTheSoundDevicePrintsNothingOfItsOwn) {
    testing::internal::CaptureStderr();
    const bool opened = Open(320, 180, true);
    const std::string printed = testing::internal::GetCapturedStderr();
    if (!opened) GTEST_SKIP() << skipReason;
    EXPECT_EQ(printed.find("ALSA"), std::string::npos) << printed;
}

// A notice from the host (an address that could not be opened) is a dark box with light text a
// little below the centre (clear of the ride display's read-outs at the top), over the scene, and
// it goes after its time.
TEST_F(DesktopHostTest, ANoticeShowsBelowTheCentreForItsTimeThenGoes) {
    OPEN_OR_SKIP(640, 360);
    const Vector2 boxTop{320, 360.0f * 0.6f + 2}; // in the box's padding, above its text
    const uint8_t* p = Draw().At(static_cast<int>(boxTop.x), static_cast<int>(boxTop.y));
    const Color before{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1}; // the scene there
    host.ShowNotice("Could not open https://example.com/privacy");
    const ImageRgba& img = Draw();
    ExpectColor(img, boxTop, {20 / 255.0f, 20 / 255.0f, 24 / 255.0f, 1}, "the notice's box");
    int light = 0; // text pixels in the band of the box's line
    for (int y = 224; y < 240; ++y)
        for (int x = 100; x < 540; ++x)
            light += img.At(x, y)[0] > 200 && img.At(x, y)[1] > 200 && img.At(x, y)[2] > 200;
    EXPECT_GT(light, 100);
    for (double t = 0; t < DesktopHost::kNoticeSeconds; t += test::World::kDt)
        host.Step(test::World::kDt);
    ExpectColor(Draw(), boxTop, before, "the scene once the notice has gone");
}

// The next press takes a notice away (Escape opening the quit dialog where the notice stood, a
// click on another button): a key, a mouse button or a finger, while the notice still has time.
TEST_F(DesktopHostTest, TheNextPressTakesANoticeAway) {
    OPEN_OR_SKIP(640, 360);
    const Vector2 boxTop{320, 360.0f * 0.6f + 2};
    const uint8_t* p = Draw().At(static_cast<int>(boxTop.x), static_cast<int>(boxTop.y));
    const Color before{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    const std::function<void()> presses[] = {
        [&] { host.PushKey(KeyCode::Escape, true); },
        [&] {
            host.PushMouse(PointerPhase::Down, {10, 10});
        },
        [&] {
            host.PushFinger(7, PointerPhase::Down, {10, 10});
        },
    };
    for (const auto& press : presses) {
        host.ShowNotice("Could not open https://example.com/privacy");
        ExpectColor(Draw(), boxTop, {20 / 255.0f, 20 / 255.0f, 24 / 255.0f, 1}, "the notice's box");
        press();
        host.Step(test::World::kDt);
        ExpectColor(Draw(), boxTop, before, "the scene once the press took the notice away");
        host.PushKey(KeyCode::Escape, false);
        host.PushMouse(PointerPhase::Up, {10, 10});
        host.PushFinger(7, PointerPhase::Up, {10, 10});
        host.Step(test::World::kDt);
    }
}

// Round images are drawn as shapes: a disc fills its circle and not its box's corners, a ring
// leaves its middle clear, and a part of a ring sweeps clockwise from the top.
TEST_F(DesktopHostTest, CirclesAndRingsAreDrawnAsShapes) {
    OPEN_OR_SKIP(640, 360); // canvas scale 0.5: each 100-unit box is 50 px, its circle 25 px round
    const Color c{0.2f, 0.9f, 0.3f, 1};
    auto shape = [&](const char* name, float x, ImageShape kind, float fill) {
        auto* image =
            MakeImage(name, canvas, {{1, 1}, {1, 1}, {1, 1}, {x, -20}, {100, 100}})->GetComponent<Image>();
        image->color = c;
        image->shape = kind;
        image->ringWidth = 0.3f;
        image->fillAmount = fill;
    };
    shape("Disc", -20, ImageShape::Circle, 1);
    shape("Ring", -140, ImageShape::Ring, 1);
    shape("Arc", -260, ImageShape::Ring, 0.25f);
    const ImageRgba& img = Draw();
    // Box x ranges in pixels: disc 580..630, ring 520..570, arc 460..510; y 10..60, centre 35.
    ExpectColor(img, {605, 35}, c, "the disc's centre");
    ExpectColor(img, {582, 12}, kBackground, "the disc's box corner");
    ExpectColor(img, {545, 35}, kBackground, "the ring's middle");
    ExpectColor(img, {545, 13}, c, "the ring's band at the top");
    ExpectColor(img, {545, 57}, c, "the ring's band at the bottom");
    ExpectColor(img, {500, 20}, c, "the arc's band up and to the right");
    ExpectColor(img, {485, 57}, kBackground, "no arc at the bottom");
    ExpectColor(img, {463, 35}, kBackground, "no arc on the left");
}

TEST_F(DesktopHostTest, TheFrameShowsTheLitBoxAndTheButtonAtItsAnchorAtTwoSizesAndClicksThere) {
    struct Size {
        int w, h;
    };
    int clicks = 0;
    for (const Size s : {Size{640, 360}, Size{1024, 768}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        OPEN_OR_SKIP(s.w, s.h);
        const ImageRgba& img = Draw();
        ASSERT_EQ(img.width, s.w);
        ASSERT_EQ(img.height, s.h);

        // Not blank: sky, floor, box faces, panel, text, buttons.
        std::set<uint32_t> colours;
        for (std::size_t i = 0; i < img.pixels.size(); i += 4 * 7)
            colours.insert(img.pixels[i] | (img.pixels[i + 1] << 8) | (img.pixels[i + 2] << 16));
        EXPECT_GT(colours.size(), 20u);
        // The sky keeps the camera's colour in the top middle.
        ExpectColor(img, {s.w * 0.5f, 140.0f * s.h / 720}, kBackground, "sky");

        // The box is at the middle of the view, red and lit: not the flat albedo, not black.
        const uint8_t* mid = img.At(s.w / 2, s.h / 2 + s.h / 20);
        EXPECT_GT(mid[0], 60) << "box in view";
        EXPECT_LT(mid[1], 40);
        EXPECT_LT(mid[0], 255);

        // The button keeps its colour in its place, inset from its edges (its label-free area).
        const Rect r = ScreenBox(button);
        EXPECT_NEAR(r.xMax(), s.w - 30 * PlaceOnScreen(*button)->canvasScale, 1);
        ExpectColor(img, {r.x + 6, r.y + r.height * 0.5f}, kButtonColor, "button left edge");
        ExpectColor(img, {r.xMax() - 6, r.yMax() - 6}, kButtonColor, "button corner");
        ExpectColor(img, Centre(r), kButtonColor, "button centre");

        // The text draws white glyphs somewhere inside the panel.
        const Rect panel = ScreenBox(panelObject);
        int white = 0;
        for (int y = static_cast<int>(panel.y); y < static_cast<int>(panel.yMax()); ++y)
            for (int x = static_cast<int>(panel.x); x < static_cast<int>(panel.xMax()); ++x)
                if (img.At(x, y)[0] > 240 && img.At(x, y)[1] > 240) ++white;
        EXPECT_GT(white, 50) << "text pixels";

        // A click there, as the mouse sends it, calls the bound operation.
        host.PushMouse(PointerPhase::Down, Centre(r));
        host.PushMouse(PointerPhase::Up, Centre(r));
        host.Step(test::World::kDt);
        host.Step(test::World::kDt);
        EXPECT_EQ(probe->count, ++clicks);
    }

    // What the screenshot command writes reads back as the same picture.
    test::TempDir dir;
    const std::string file = (dir / "shot.png").string();
    ASSERT_EQ(WritePng(file, host.capture()), "");
    ImageRgba back;
    ASSERT_EQ(ReadImage(file, back), "");
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.pixels, host.capture().pixels);
}

TEST_F(DesktopHostTest, AWallFarBehindTheCameraStillShadowsTheFloorInView) {
    OPEN_OR_SKIP(640, 360);
    // A low sun from behind the camera, down the view: an 8 m wall 10 m behind the camera, wholly
    // out of view itself, throws its shadow over the floor the camera sees.
    world.runtime().FindPath("/Sun")->transform().SetEulerAngles({20, 0, 0});
    const int x = 320, y = 300; // the floor just ahead of the camera
    const uint8_t lit = Draw().At(x, y)[0];
    auto* wall = world.Create("Wall");
    wall->transform().SetPosition({0, 4, -16});
    wall->transform().SetLocalScale({6, 8, 0.5f});
    wall->AddComponent<MeshRenderer>();
    const uint8_t shaded = Draw().At(x, y)[0];
    EXPECT_LT(shaded + 20, lit) << "the floor darkens under the wall's shadow";
}

// The renderer keeps what it worked out for each renderer from frame to frame: a renderer whose
// mesh, texture or opacity changes draws as it now is, and as before once it changes back; a
// renderer made in place of a removed one draws with its own mesh.
TEST_F(DesktopHostTest, ARendererThatChangesItsMeshTextureOrOpacityDrawsAsItNowIs) {
    OPEN_OR_SKIP(640, 360);
    auto* r = box->GetComponent<MeshRenderer>();
    // The red summed over a patch of the box's near face, and the blue there (the floor and the
    // background behind show through a see-through box).
    struct Look {
        int red = 0, blue = 0, triangles = 0;
    };
    auto look = [&] {
        const ImageRgba& img = Draw();
        Look l;
        for (int y = 190; y < 210; ++y)
            for (int x = 310; x < 330; ++x) {
                l.red += img.At(x, y)[0];
                l.blue += img.At(x, y)[2];
            }
        l.triangles = host.renderStats().triangles;
        return l;
    };
    const Look plain = look();
    ASSERT_GT(plain.red, 400 * 60) << "the red box fills the patch";

    r->mesh = "sphere";
    EXPECT_GT(look().triangles, plain.triangles + 100) << "a sphere's faces, not the box's";
    r->mesh = "box";
    EXPECT_EQ(look().triangles, plain.triangles);

    r->material.mainTexture = "no-such-texture"; // light stripes over the tint
    EXPECT_LT(look().red, plain.red * 0.97) << "the striped texture darkens some of the face";
    r->material.mainTexture.clear();
    EXPECT_EQ(look().red, plain.red);

    r->material.color.a = 0.3f;
    EXPECT_GT(look().blue, plain.blue + 400 * 20) << "blended over what lies behind";
    r->material.color.a = 1;
    EXPECT_EQ(look().blue, plain.blue);

    // Removed, then another renderer on a new object in its place, with another mesh.
    Destroy(box);
    host.Step(test::World::kDt);
    auto* again = world.Create("Again");
    again->transform().SetPosition({0, 0.5f, 0});
    auto* s = again->AddComponent<MeshRenderer>();
    s->mesh = "sphere";
    s->material.color = Color::red();
    EXPECT_GT(look().triangles, plain.triangles + 100);
}

// The sky fills what nothing covers, shading from its horizon up to its zenith; fog turns what is
// far into the horizon colour and leaves the near alone; water lies out to the horizon and moves.
TEST_F(DesktopHostTest, TheSkyFillsTheViewFogsTheFarAndTheWaterMoves) {
    OPEN_OR_SKIP(640, 360);
    world.runtime().FindPath("/Floor")->SetActive(false);
    auto* skyObject = world.Create("Sky");
    Sky* sky = skyObject->AddComponent<Sky>();
    sky->zenithColor = {0.1f, 0.3f, 0.9f, 1};
    sky->horizonColor = {0.9f, 0.9f, 0.6f, 1};
    sky->groundColor = sky->horizonColor;
    sky->fogStart = 20;
    sky->fogEnd = 60;
    auto* far = world.Create("Far");
    far->transform().SetPosition({0, 0.5f, 200});
    far->transform().SetLocalScale({400, 60, 1});
    far->AddComponent<MeshRenderer>()->material.color = Color::red();
    camera->transform().SetPosition({0, 1, -6});
    camera->transform().LookAt({0, 4, 10});
    const ImageRgba& img = Draw();
    const uint8_t* top = img.At(320, 2);
    EXPECT_GT(top[2], top[0] + 60) << "blue up high, not the camera's background";
    const uint8_t* near = img.At(310, 268);
    EXPECT_GT(near[0], near[1] + 100) << "the near box stays red";
    const uint8_t* fogged = img.At(320, 215);
    EXPECT_NEAR(fogged[0], 0.9f * 255, 12) << "the far wall wholly in the horizon colour";
    EXPECT_NEAR(fogged[2], 0.6f * 255, 12);

    // Water under the camera, seen at a slant: its waves change what a pixel shows.
    far->SetActive(false);
    box->SetActive(false);
    AddSea();
    camera->transform().LookAt({0, -2, 10});
    const std::vector<uint8_t> before = Draw().pixels;
    const uint8_t* low = host.capture().At(320, 340);
    EXPECT_LT(low[0], low[2]) << "sea, not sky: bluer than red";
    for (int i = 0; i < 30; ++i)
        world.Frame();
    EXPECT_NE(Draw().pixels, before) << "the waves moved";
}

// Looking toward the light, the sun's disc fills the middle of the picture in its own colour,
// and a few of its widths aside the sky shows again.
TEST_F(DesktopHostTest, TheSunsDiscShowsWhereTheLightComesFrom) {
    OPEN_OR_SKIP(640, 360);
    world.runtime().FindPath("/Floor")->SetActive(false);
    box->SetActive(false);
    Sky* sky = world.Create("Sky")->AddComponent<Sky>();
    sky->zenithColor = {0.1f, 0.3f, 0.9f, 1};
    sky->sunColor = {1, 0.9f, 0.5f, 1};
    sky->sunSize = 6;
    const Vector3 toSun = world.runtime().FindPath("/Sun")->transform().forward() * -10.0f;
    camera->transform().SetPosition({0, 1, 0});
    camera->transform().LookAt(Vector3{0, 1, 0} + toSun);
    const ImageRgba& img = Draw();
    const uint8_t* disc = img.At(320, 180);
    EXPECT_GE(disc[0], 250);
    EXPECT_GE(disc[1], 245);
    EXPECT_NEAR(disc[2], 0.5f * 1.4f * 255, 12) << "the disc in the sun's colour, brighter";
    const uint8_t* aside = img.At(320 + 70, 180);
    EXPECT_LT(aside[0], 210) << "the sky beside the disc";
    EXPECT_GT(aside[2], aside[0]);
}

// Foam rings a post where it stands in the sea, seen from above: white water just outside its
// outline, the open sea further out; a post raised clear of the water has none.
TEST_F(DesktopHostTest, FoamRingsAPostStandingInTheWaterAndNotOneAboveIt) {
    OPEN_OR_SKIP(640, 360);
    world.runtime().FindPath("/Floor")->SetActive(false);
    box->SetActive(false);
    AddSea();
    auto* post = world.Create("Post");
    post->transform().SetLocalScale({1, 4, 1});
    auto* r = post->AddComponent<MeshRenderer>();
    r->mesh = "cylinder";
    r->material.color = {0.1f, 0.1f, 0.1f, 1};
    camera->transform().SetPosition({0, 10, 2.99f});
    camera->transform().LookAt({0, -1, 3});
    // The post's middle is the picture's; a metre at the waterline is some 28 pixels across.
    const int beside = 320 + 20, open = 320 + 110;
    for (const float y : {-1.0f, 3.0f}) {
        SCOPED_TRACE(y < 0 ? "standing in the water" : "clear of it");
        post->transform().SetPosition({0, y, 3});
        const ImageRgba& img = Draw();
        const int nearRed = img.At(beside, 180)[0], farRed = img.At(open, 180)[0];
        if (y < 0)
            EXPECT_GT(nearRed, farRed + 40) << "white water beside the post";
        else
            EXPECT_NEAR(nearRed, farRed, 25) << "the open sea all round";
    }
}

// A panel that covers the whole window hides the scene: its first frame draws none of it, later
// ones draw it only into a corner (readying its shaders); once the panel goes the scene shows.
TEST_F(DesktopHostTest, AScreenCoveringPanelHidesTheSceneUntilItGoes) {
    OPEN_OR_SKIP(640, 360);
    GameObject* cover = MakeImage("Cover", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    cover->GetComponent<Image>()->color = {0.2f, 0.8f, 0.3f, 1};
    ExpectColor(Draw(), {320, 180}, {0.2f, 0.8f, 0.3f, 1}, "the panel, first frame");
    EXPECT_EQ(host.renderStats().objects, 0) << "no scene drawn under it at first";
    ExpectColor(Draw(), {320, 180}, {0.2f, 0.8f, 0.3f, 1}, "the panel, later");
    EXPECT_GT(host.renderStats().objects, 0) << "drawn small under it";
    cover->SetActive(false);
    const uint8_t* p = Draw().At(320, 180);
    EXPECT_GT(p[0], p[1] + 60) << "the red box shows again";
}

TEST_F(DesktopHostTest, HoldButtonsFollowTheirOwnFingerOrTheMouse) {
    OPEN_OR_SKIP(640, 360);
    auto* a = holdA->GetComponent<HoldButton>();
    auto* b = holdB->GetComponent<HoldButton>();
    const Vector2 atA = Centre(ScreenBox(holdA)), atB = Centre(ScreenBox(holdB));

    // Two fingers, two buttons: both held at once (throttle and steer together).
    host.PushFinger(77, PointerPhase::Down, atA);
    host.Step(test::World::kDt);
    host.PushFinger(78, PointerPhase::Down, atB);
    host.Step(test::World::kDt);
    host.Step(test::World::kDt);
    EXPECT_TRUE(a->isHeld());
    EXPECT_TRUE(b->isHeld());
    EXPECT_EQ(probe->count, 11);
    // The first finger lets go: only its button releases.
    host.PushFinger(77, PointerPhase::Up, atA);
    host.Step(test::World::kDt);
    host.Step(test::World::kDt);
    EXPECT_FALSE(a->isHeld());
    EXPECT_TRUE(b->isHeld());
    EXPECT_FLOAT_EQ(probe->speed, 1.0f);
    // Sliding off a hold button releases it.
    host.PushFinger(78, PointerPhase::Move, {atB.x, 5});
    host.Step(test::World::kDt);
    host.Step(test::World::kDt);
    EXPECT_FALSE(b->isHeld());
    EXPECT_FLOAT_EQ(probe->speed, 2.0f);
    host.PushFinger(78, PointerPhase::Up, {atB.x, 5});

    // The mouse holds and releases too.
    host.PushMouse(PointerPhase::Down, atA);
    host.Step(test::World::kDt);
    host.Step(test::World::kDt);
    EXPECT_TRUE(a->isHeld());
    EXPECT_EQ(probe->count, 12);
    probe->speed = 0;
    host.PushMouse(PointerPhase::Up, atA);
    host.Step(test::World::kDt);
    host.Step(test::World::kDt);
    EXPECT_FALSE(a->isHeld());
    EXPECT_FLOAT_EQ(probe->speed, 1.0f);
}

TEST_F(DesktopHostTest, KeysReachTheirBoundButtonsAndOperations) {
    OPEN_OR_SKIP(320, 200);
    ASSERT_EQ(host.keyMap()
                  .Parse(R"({"bindings": [
        {"key": "Space", "hold": "/Canvas/HoldA"},
        {"key": "Return", "click": "Button"},
        {"key": "G", "type": "Probe", "press": "Increment", "release": "Increment"}]})")
                  .message(),
              "");
    auto* a = holdA->GetComponent<HoldButton>();
    host.PushKey(KeyCode::Space, true);
    host.Step(test::World::kDt);
    EXPECT_TRUE(a->isHeld());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space)) << "the key is still a key";
    EXPECT_EQ(probe->count, 1);
    host.PushKey(KeyCode::Space, false);
    host.Step(test::World::kDt);
    EXPECT_FALSE(a->isHeld());
    EXPECT_FLOAT_EQ(probe->speed, 1.0f);

    host.PushKey(KeyCode::Return, true); // Button: Increment
    host.PushKey(KeyCode::G, true);      // Probe.Increment on press
    host.Step(test::World::kDt);
    EXPECT_EQ(probe->count, 3);
    host.PushKey(KeyCode::G, false); // and on release
    host.PushKey(KeyCode::Return, false);
    host.Step(test::World::kDt);
    EXPECT_EQ(probe->count, 4);
}

TEST_F(DesktopHostTest, TypingGoesToTheFocusedFieldAndNotToTheKeyMap) {
    OPEN_OR_SKIP(320, 200);
    ASSERT_EQ(host.keyMap()
                  .Parse(R"({"bindings": [{"key": "G", "type": "Probe", "press": "Increment"}]})")
                  .message(),
              "");
    auto* fieldObject =
        MakeImage("Field", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40}});
    auto* field = fieldObject->AddComponent<InputField>();
    field->ActivateInputField();
    host.PushKey(KeyCode::G, true);
    host.PushText("go");
    host.PushKey(KeyCode::G, false);
    host.PushKey(KeyCode::Backspace, true);
    host.PushText("!");
    host.PushKey(KeyCode::Return, true);
    host.Step(test::World::kDt);
    EXPECT_EQ(field->text(), "g!");
    EXPECT_FALSE(field->isFocused()) << "Return ends the edit";
    EXPECT_EQ(probe->count, 0);
}

TEST(KeyMap, DefaultsAndFilesMapKeysAndControllerInputs) {
    KeyMap defaults = KeyMap::Defaults();
    auto find = [&](KeyCode k) -> const KeyBinding* {
        for (const auto& b : defaults.bindings())
            if (b.key == k) return &b;
        return nullptr;
    };
    ASSERT_NE(find(KeyCode::UpArrow), nullptr);
    EXPECT_EQ(find(KeyCode::UpArrow)->press, "BikeAccelForward");
    EXPECT_EQ(find(KeyCode::W)->release, "BikeAccelFwdStop");
    EXPECT_EQ(find(KeyCode::N)->press, "BikeNosPress");
    EXPECT_EQ(find(KeyCode::P)->object, KeyMap::kPauseButton);
    EXPECT_EQ(find(KeyCode::Escape)->object, KeyMap::kResumeButton);
    EXPECT_EQ(defaults.GamepadKey("a"), KeyCode::Space);
    EXPECT_EQ(defaults.GamepadKey("leftx-"), KeyCode::LeftArrow);

    // The shipped file parses and keeps the defaults' meaning, binding for binding.
    KeyMap shipped;
    ASSERT_EQ(shipped.LoadFile(RIDGEBACK_TEST_DIR "/../content/settings/keymap.json").message(), "");
    ASSERT_EQ(shipped.bindings().size(), defaults.bindings().size());
    for (std::size_t i = 0; i < defaults.bindings().size(); ++i) {
        const KeyBinding &a = defaults.bindings()[i], &b = shipped.bindings()[i];
        SCOPED_TRACE("binding " + std::to_string(i) + " " + a.type + a.object);
        EXPECT_EQ(a.key, b.key);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.object, b.object);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.press, b.press);
        EXPECT_EQ(a.release, b.release);
    }
    EXPECT_EQ(shipped.GamepadKey("start"), KeyCode::P);
}

// P is the ride display's pause button in both level scenes: it pauses a ride, and does nothing
// where the button is not shown (the pause menu itself, a result panel: no pause menu drawn over
// "Level Failed"). Escape pauses a ride too, and on the pause menu resumes it.
TEST(KeyMap, PAndEscapePauseARideButNotAResult) {
    KeyMap shipped;
    ASSERT_EQ(shipped.LoadFile(RIDGEBACK_TEST_DIR "/../content/settings/keymap.json").message(), "");
    KeyMap defaults = KeyMap::Defaults();
    for (const KeyMap* map : {&defaults, &shipped})
        for (const char* scene : {"SkyLevel", "WaterLevel"}) {
            SCOPED_TRACE(std::string(map == &defaults ? "defaults, " : "shipped, ") + scene);
            AppOptions options;
            options.memoryStore = true;
            App app(options);
            PrefStore::SetInt("sound", 1);
            ASSERT_EQ(app.runtime().LoadNow(app.runtime().buildList().IndexOf(scene)), "");
            const auto run = [&](float seconds) {
                for (float t = 0; t < seconds; t += test::World::kDt)
                    app.runtime().Frame(test::World::kDt);
            };
            const auto active = [&](const char* path) {
                GameObject* o = app.runtime().FindPath(path);
                return o && o->activeInHierarchy();
            };
            const auto press = [&](KeyCode key) {
                map->Apply(key, true, app.runtime(), app.ui());
                map->Apply(key, false, app.runtime(), app.ui());
                run(0.1f);
            };
            auto& level = *app.runtime().FindPath("/GameManager")->GetComponent<LevelController>();
            run(1.0f);
            press(KeyCode::P);
            EXPECT_TRUE(active("/Canvas/PanelGamePaus"));
            EXPECT_EQ(Time::timeScale, 0.0f);
            press(KeyCode::P);
            EXPECT_TRUE(active("/Canvas/PanelGamePaus")) << "P again leaves the pause menu as it is";
            level.clickResume();
            run(0.1f);
            ASSERT_FALSE(active("/Canvas/PanelGamePaus"));

            press(KeyCode::Escape);
            EXPECT_TRUE(active("/Canvas/PanelGamePaus")) << "Escape pauses, and the menu it opens stays";
            EXPECT_FALSE(active("/Canvas/PanelGamePlay"));
            EXPECT_EQ(Time::timeScale, 0.0f);
            press(KeyCode::Escape);
            EXPECT_FALSE(active("/Canvas/PanelGamePaus")) << "Escape on the pause menu resumes";
            EXPECT_TRUE(active("/Canvas/PanelGamePlay"));
            EXPECT_EQ(Time::timeScale, 1.0f);

            level.Gamefail();
            run(3.0f);
            ASSERT_TRUE(active("/Canvas/PanelGamefail"));
            for (KeyCode key : {KeyCode::P, KeyCode::Escape}) {
                press(key);
                EXPECT_FALSE(active("/Canvas/PanelGamePaus"));
                EXPECT_TRUE(active("/Canvas/PanelGamefail"));
                EXPECT_EQ(Time::timeScale, 1.0f);
            }

            // Home from the pause menu puts the loading screen over it: Escape cannot reach the
            // covered Resume and ride on under it.
            level.ClickPause();
            run(0.1f);
            level.clickHome();
            run(0.1f);
            ASSERT_TRUE(active("/Canvas/LoadingPanel"));
            press(KeyCode::Escape);
            EXPECT_TRUE(active("/Canvas/PanelGamePaus"));
            EXPECT_FALSE(active("/Canvas/PanelGamePlay"));
        }
}

TEST(KeyMap, BadFilesAreErrorsNamingTheEntryAndChangeNothing) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"[]", "k: not a JSON object"},
        {R"({"bindings": {}})", "k: bindings must be a list"},
        {R"({"bindings": [{"hold": "X"}]})", "k: bindings[0] has no key"},
        {R"({"bindings": [{"key": "F13", "hold": "X"}]})", "k: bindings[0]: unknown key 'F13'"},
        {R"({"bindings": [{"key": "A"}]})", "k: bindings[0] needs exactly one of hold, click or type"},
        {R"({"bindings": [{"key": "A", "hold": "X", "click": "Y"}]})",
         "k: bindings[0] needs exactly one of hold, click or type"},
        {R"({"bindings": [{"key": "A", "type": "T"}]})", "k: bindings[0] needs press or release"},
        {R"({"bindings": [{"key": "A", "hold": "X", "press": "P"}]})",
         "k: bindings[0]: press and release belong to a type binding"},
        {R"({"bindings": [{"key": "A", "hold": 3}]})", "k: bindings[0].hold must be a string"},
        {R"({"bindings": [{"key": "A", "hold": "X", "colour": 1}]})",
         "k: bindings[0]: unknown entry 'colour'"},
        {R"({"gamepad": {"a": "Nope"}})", "k: gamepad.a: unknown key 'Nope'"},
        {R"({"gamepad": {"a": 1}})", "k: gamepad.a must be a key name"},
    };
    for (const auto& c : cases) {
        KeyMap m = KeyMap::Defaults();
        const std::size_t before = m.bindings().size();
        EXPECT_EQ(m.Parse(c.json, "k").message(), c.error) << c.json;
        EXPECT_EQ(m.bindings().size(), before);
    }
}

} // namespace
} // namespace rb::desktop
