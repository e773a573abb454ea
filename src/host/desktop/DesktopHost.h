#pragma once
// The desktop host: an SDL2 window with an OpenGL 3.3 core context, the scene drawn by the
// SceneRenderer, the UI painted by the UiPainter, sound mixed by the AudioMixer into an SDL2
// audio device, and input from the mouse (pointer id 0), fingers (ids 1 and up, the lowest free
// id per new finger), the keyboard and game controllers.
//
//   DesktopHost host(app.runtime(), app.ui());
//   if (std::string e = host.Open(options); !e.empty()) ...   // no display, no GL 3.3
//   while (host.Step(dt)) {}
//
// With DesktopOptions::offscreen the window is SDL's "offscreen" one (EGL on Mesa's software
// renderer): no display is needed, which is how screenshots and the tests render.
//
// One host at a time (SDL has one video subsystem). The host joins the runtime as a system: it
// applies key bindings in BeginFrame, draws in Render (after the GUI pass) and hands the audio
// mixer the playing sources in EndFrame. The renderer's threads draw a frame while the next one
// runs; a frame waits for the one before it to be drawn, so at most one is ever queued. Open
// must come before the first frame; the host must be closed (or destroyed) before its runtime.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/desktop/KeyMap.h"
#include "host/desktop/SceneRenderer.h"
// DesktopOptions, ImageRgba and the forward declarations of Runtime, UiSystem and AdScreen.
#include "host/desktop/Window.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace rb::desktop {

class AudioMixer;

class DesktopHost final : public Window {
public:
    DesktopHost(Runtime& runtime, UiSystem& ui);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Opens the window and everything in it. "" when open; else why not ("no display: ..."), and
    // nothing is left open.
    std::string Open(const DesktopOptions& options) override;
    void Close();
    bool isOpen() const;

    // One frame: window events in, runtime.Frame(dt) (drawn unless drawing is off), present.
    // False once the window was closed or the application asked to quit.
    bool Step(float dt) override;
    // Plays, with measured frame times, until the window closes or `stop` (checked after every
    // frame) says so.
    void Run(const std::function<bool()>& stop = {}) override;
    // The ad networks' screen, drawn over the game and taking the pointers on its ads (null: none);
    // `appState` hears the window being minimised (false) and restored (true).
    void SetAds(ads::AdScreen* screen, std::function<void(bool foreground)> appState = {}) override;
    // Set by closing the window; Application::Quit requests are the services' business.
    bool closeRequested() const;

    // A short line for the player at the top of the window, over everything, for `seconds` of
    // unscaled time; a new one replaces it. For what the host itself must tell (an address that
    // could not be opened).
    void ShowNotice(std::string text, double seconds = kNoticeSeconds) override;

    // Frames can run undrawn (screenshots skip to the moment they show). Default: on.
    void SetDrawing(bool on) override;
    // The next drawn frame is read back into capture() before it is presented.
    void RequestCapture() override;
    const ImageRgba& capture() const override;

    KeyMap& keyMap();
    AudioMixer& mixer();
    const RenderStats& renderStats() const;
    // The drawable size in pixels (what Screen::width/height read while open).
    int width() const;
    int height() const;
    // SDL's video driver in use ("x11", "wayland", "offscreen"), or "" when closed.
    std::string videoDriver() const;

    // Real SDL events put on the window's queue, read by the next Step like any others: for tests
    // and benchmarks to press what a player would. Positions in drawable pixels.
    void PushMouse(PointerPhase phase, Vector2 position);
    void PushFinger(int64_t finger, PointerPhase phase, Vector2 position);
    void PushKey(KeyCode key, bool down);
    void PushText(const std::string& utf8);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace rb::desktop
