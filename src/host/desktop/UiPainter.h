#pragma once
// Draws the UI with Dear ImGui's draw lists: what the canvases show (UiSystem::CollectDrawList,
// in list order) and then the immediate-mode GUI pass (GUI::commands(), higher depth first so
// that lower depth ends on top). ImGui only paints here: widget state lives in our components and
// pointers are hit-tested by the UiSystem, so ImGui receives no input at all.
//
// Text: DejaVu Sans when the font file is installed (fonts-dejavu-core), else ImGui's built-in
// font, rasterised once and scaled to each label's size in pixels. Sprites load on first use from
// <contentDir>/sprites/<name>.png; a sprite without a file draws as a plain rectangle of its
// colour. Boxes with rounded corners or shading are ImGui's rounded rectangles, their colour
// graded from top to bottom. ImGui's draw data is drawn here with two small programs: plain
// rectangles without a texture lookup (most of the UI's pixels) and textured ones (glyphs,
// sprites). Needs a current GL context from Init to Shutdown.
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rb {
struct UiDrawItem;
struct GUICommand;
} // namespace rb

namespace rb::desktop {

class UiPainter {
public:
    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // "" or what went wrong.
    std::string Init(const std::string& contentDir);
    void Shutdown();

    // Paints over whatever is in the bound framebuffer, `width` x `height` pixels. `seconds` is
    // the application's running time (the text caret blinks with it). `overlay` goes over all of
    // it, the GUI pass included (the ads); a `notice` is drawn last, in a dark box a little below the centre.
    void Draw(const std::vector<UiDrawItem>& items, std::span<const GUICommand> gui, int width, int height,
              double seconds, std::string_view notice = {}, std::span<const UiDrawItem> overlay = {});

    // The font file in use, or "" for ImGui's built-in one.
    const std::string& fontFile() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace rb::desktop
