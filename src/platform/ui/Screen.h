#pragma once
// The size of the screen (window or headless frame) in pixels. Hosts set it when the window is
// made or resized; headless runs keep the default. UI layout and the GUI pass read it every frame.
namespace rb {

struct Screen {
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    static inline int width = kDefaultWidth;
    static inline int height = kDefaultHeight;

    static void SetSize(int w, int h) {
        width = w;
        height = h;
    }
    static void Reset() { SetSize(kDefaultWidth, kDefaultHeight); }
};

} // namespace rb
