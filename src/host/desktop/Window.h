#pragma once
// A desktop window as the command line drives it (play, screenshots, the runner's shots). Kept
// apart from DesktopHost so that `ridgeback` loads the window's libraries (SDL2, OpenGL, the UI
// backends, the model loaders: most of its start-up cost) only when a command opens a window: the
// executable finds the desktop host in ridgeback_window.so beside it (app/WindowModule.cpp), the
// tests and benchmarks link it in (host/desktop/Window.cpp).
#include <functional>
#include <memory>
#include <string>

#include "host/desktop/ImageFile.h"

namespace rb {
class Runtime;
class UiSystem;
namespace ads {
class AdScreen;
}
} // namespace rb

namespace rb::desktop {

struct DesktopOptions {
    int width = 1280; // pixels (window size; the drawable may be larger on high-density screens)
    int height = 720;
    bool fullscreen = false;
    // SDL's offscreen video driver: renders with no display. Used by screenshots and tests.
    bool offscreen = false;
    bool vsync = true;
    // Open a sound device. Without one the mixer still runs (and is silent).
    bool audio = true;
    std::string title = "Ridgeback";
    // textures/, sprites/ and settings/keymap.json are read from here.
    std::string contentDir;
};

// What these calls do is told at DesktopHost, the one implementation.
class Window {
public:
    virtual ~Window() = default;
    virtual std::string Open(const DesktopOptions& options) = 0;
    virtual bool Step(float dt) = 0;
    virtual void Run(const std::function<bool()>& stop = {}) = 0;
    virtual void SetAds(ads::AdScreen* screen, std::function<void(bool foreground)> appState = {}) = 0;
    static constexpr double kNoticeSeconds = 6;
    virtual void ShowNotice(std::string text, double seconds = kNoticeSeconds) = 0;
    virtual void SetDrawing(bool on) = 0;
    virtual void RequestCapture() = 0;
    virtual const ImageRgba& capture() const = 0;
};

// A desktop host for `runtime` (one at a time, destroyed before the runtime); null with `error`
// set when the window's libraries cannot be loaded.
std::unique_ptr<Window> MakeWindow(Runtime& runtime, UiSystem& ui, std::string& error);

} // namespace rb::desktop
