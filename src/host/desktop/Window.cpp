#include "host/desktop/Window.h"

#include "host/desktop/DesktopHost.h"

namespace rb::desktop {

std::unique_ptr<Window> MakeWindow(Runtime& runtime, UiSystem& ui, std::string&) {
    return std::make_unique<DesktopHost>(runtime, ui);
}

} // namespace rb::desktop

// ridgeback_window.so's entry, found by name (app/WindowModule.cpp): a new host the caller owns.
extern "C" rb::desktop::Window* ridgeback_make_window(rb::Runtime& runtime, rb::UiSystem& ui) {
    return new rb::desktop::DesktopHost(runtime, ui);
}
