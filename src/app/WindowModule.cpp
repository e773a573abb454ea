// The executable's window: the desktop host lives in ridgeback_window.so beside the executable,
// loaded by the first command that opens a window, so that headless commands (autoplay, the
// runner's scripts without shots) start without SDL2, OpenGL and what they bring. The tests link
// the host in instead (host/desktop/Window.cpp).
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>

#include "host/desktop/Window.h"

namespace rb::desktop {
namespace {

using Make = Window* (*)(Runtime&, UiSystem&);

// The module beside this executable; loaded once and never unloaded (SDL keeps threads running).
Make LoadModule(std::string& why) {
    static Make make = nullptr;
    static std::string error;
    static std::once_flag once;
    std::call_once(once, [] {
        char self[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) {
            error = "cannot find the executable's folder";
            return;
        }
        std::string path(self, static_cast<std::size_t>(n));
        path = path.substr(0, path.rfind('/') + 1) + "ridgeback_window.so";
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            error = std::string("cannot load the window: ") + dlerror();
            return;
        }
        make = reinterpret_cast<Make>(dlsym(module, "ridgeback_make_window"));
        if (!make) error = "cannot load the window: " + path + " has no ridgeback_make_window";
    });
    why = error;
    return make;
}

} // namespace

std::unique_ptr<Window> MakeWindow(Runtime& runtime, UiSystem& ui, std::string& error) {
    const Make make = LoadModule(error);
    return make ? std::unique_ptr<Window>(make(runtime, ui)) : nullptr;
}

} // namespace rb::desktop
