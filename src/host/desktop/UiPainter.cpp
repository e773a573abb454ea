#include "host/desktop/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "host/desktop/GlHeaders.h"
#include "host/desktop/ImageFile.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiSystem.h"

namespace rb::desktop {
namespace {

// Where Debian puts the font; the first one found is used.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
// Rasterised once at this size (pixels) and scaled: big enough that titles stay crisp, small
// enough that the atlas builds in a few milliseconds.
constexpr float kFontPixels = 48.0f;
// GUI labels that ask for the host's default size.
constexpr float kDefaultGuiFont = 14.0f;

ImU32 ToImColor(const Color& c) {
    auto ch = [](float v) { return static_cast<ImU32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return ch(c.r) | (ch(c.g) << 8) | (ch(c.b) << 16) | (ch(c.a) << 24);
}

// Turns the vertices added since `start` about `pivot`, counter-clockwise on screen (y down).
void RotateSince(ImDrawList* dl, int start, Vector2 pivot, float degrees) {
    if (degrees == 0) return;
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    for (int i = start; i < dl->VtxBuffer.Size; ++i) {
        ImVec2& p = dl->VtxBuffer[i].pos;
        const float dx = p.x - pivot.x, dy = p.y - pivot.y;
        p = ImVec2(pivot.x + dx * c + dy * s, pivot.y - dx * s + dy * c);
    }
}

} // namespace

struct UiPainter::Impl {
    std::string contentDir;
    std::string fontFile;
    ImGuiContext* context = nullptr;
    ImFont* font = nullptr;
    bool backend = false;
    std::unordered_map<std::string, GLuint> sprites; // 0: no file, drawn plain
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    std::vector<std::size_t> order;

    std::string Init() {
        IMGUI_CHECKVERSION();
        context = ImGui::CreateContext();
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        for (const char* f : kFontFiles) {
            if (!std::filesystem::exists(f)) continue;
            ImFontConfig cfg;
            cfg.OversampleH = 1;
            cfg.OversampleV = 1;
            font = io.Fonts->AddFontFromFileTTF(f, kFontPixels, &cfg);
            if (font) {
                fontFile = f;
                break;
            }
        }
        if (!font) font = io.Fonts->AddFontDefault();
        if (!ImGui_ImplOpenGL3_Init("#version 330 core")) return "the ImGui OpenGL backend did not start";
        backend = true;
        return {};
    }

    void Shutdown() {
        if (!context) return;
        ImGui::SetCurrentContext(context);
        for (auto& [name, t] : sprites)
            if (t) glDeleteTextures(1, &t);
        sprites.clear();
        if (backend) ImGui_ImplOpenGL3_Shutdown();
        backend = false;
        ImGui::DestroyContext(context);
        context = nullptr;
        font = nullptr;
    }

    GLuint Sprite(std::string_view name) {
        auto it = sprites.find(std::string(name));
        if (it != sprites.end()) return it->second;
        GLuint t = 0;
        const auto path = std::filesystem::path(contentDir) / "sprites" / (std::string(name) + ".png");
        ImageRgba image;
        if (std::filesystem::exists(path) && ReadImage(path.string(), image).empty()) {
            glGenTextures(1, &t);
            glBindTexture(GL_TEXTURE_2D, t);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image.pixels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        sprites.emplace(std::string(name), t);
        return t;
    }

    // Breaks text into lines at newlines and where a word would pass `wrapWidth`.
    void BreakLines(std::string_view text, float size, float wrapWidth) {
        lines.clear();
        const float scale = size / font->FontSize;
        const char* p = text.data();
        const char* end = text.data() + text.size();
        while (p <= end) {
            const char* nl = std::find(p, end, '\n');
            const char* s = p;
            do {
                const char* e = nl;
                if (wrapWidth > 0 && font->CalcTextSizeA(size, FLT_MAX, 0, s, nl).x > wrapWidth) {
                    e = font->CalcWordWrapPositionA(scale, s, nl, wrapWidth);
                    if (e <= s) e = s + 1; // one glyph wider than the box still makes progress
                }
                const char* trimmed = e;
                while (trimmed > s && trimmed[-1] == ' ')
                    --trimmed;
                lines.push_back({s, trimmed, font->CalcTextSizeA(size, FLT_MAX, 0, s, trimmed).x});
                s = e;
                while (s < nl && *s == ' ')
                    ++s;
            } while (s < nl);
            if (nl == end) break;
            p = nl + 1;
        }
    }

    // Draws text inside `rect` as the anchor says; returns where the last line ends (the caret).
    ImVec2 Text(ImDrawList* dl, const Rect& rect, std::string_view text, float size, TextAnchor anchor,
                ImU32 color, bool wrap) {
        if (size <= 0) size = kDefaultGuiFont;
        BreakLines(text, size, wrap ? rect.width : 0);
        const float total = static_cast<float>(lines.size()) * size;
        const int a = static_cast<int>(anchor);
        const int column = a % 3, row = a / 3;
        float y = rect.y;
        if (row == 1) y += (rect.height - total) * 0.5f;
        if (row == 2) y += rect.height - total;
        ImVec2 caret(rect.x, y);
        for (const Line& l : lines) {
            float x = rect.x;
            if (column == 1) x += (rect.width - l.width) * 0.5f;
            if (column == 2) x += rect.width - l.width;
            // Whole pixels keep glyph edges sharp at every scale.
            const ImVec2 at(std::round(x), std::round(y));
            if (l.end > l.begin) dl->AddText(font, size, at, color, l.begin, l.end);
            caret = ImVec2(at.x + l.width, at.y);
            y += size;
        }
        return caret;
    }

    void Draw(const std::vector<UiDrawItem>& items, std::span<const GUICommand> gui, int width, int height,
              double seconds) {
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize =
            ImVec2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
        io.DeltaTime = 1.0f / 60.0f;
        ImGui_ImplOpenGL3_NewFrame();
        // The backend has uploaded the atlas by now (on the first frame); its CPU copy, a
        // megabyte or so, is not needed again.
        if (io.Fonts->TexPixelsAlpha8 || io.Fonts->TexPixelsRGBA32) io.Fonts->ClearTexData();
        ImGui::NewFrame();
        ImDrawList* dl = ImGui::GetBackgroundDrawList();

        const InputField* focused = InputField::focused();
        const Graphic* focusedText = focused ? focused->textComponent.get() : nullptr;
        const bool caretOn = std::fmod(seconds, 1.0) < 0.5;

        for (const UiDrawItem& item : items) {
            const int start = dl->VtxBuffer.Size;
            const ImU32 color = ToImColor(item.color);
            if (item.kind == UiDrawItem::Kind::Image) {
                if ((color >> 24) == 0) continue;
                const Rect& r = item.rect;
                const float w = r.width * item.fillAmount;
                const ImVec2 a(r.x, r.y), b(r.x + w, r.y + r.height);
                const GLuint tex = item.sprite.empty() ? 0 : Sprite(item.sprite);
                if (tex)
                    dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex)), a, b,
                                 ImVec2(0, 0), ImVec2(item.fillAmount, 1), color);
                else
                    dl->AddRectFilled(a, b, color);
            } else {
                const ImVec2 end = Text(dl, item.rect, item.text, item.fontSize, item.alignment, color, true);
                if (item.source && item.source == focusedText && caretOn)
                    dl->AddRectFilled(
                        ImVec2(end.x + 1, end.y),
                        ImVec2(end.x + 1 + std::max(1.0f, item.fontSize / 14), end.y + item.fontSize), color);
            }
            RotateSince(dl, start, item.pivot, item.rotation);
        }

        // Higher depth first; equal depths keep call order.
        order.resize(gui.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t x, std::size_t y) { return gui[x].depth > gui[y].depth; });
        for (std::size_t i : order) {
            const GUICommand& c = gui[i];
            Text(dl, c.rect, c.text, static_cast<float>(c.fontSize), c.alignment, ToImColor(c.color), true);
        }

        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
};

UiPainter::UiPainter() : impl_(std::make_unique<Impl>()) {}
UiPainter::~UiPainter() {
    impl_->Shutdown();
}
std::string UiPainter::Init(const std::string& contentDir) {
    impl_->contentDir = contentDir;
    return impl_->Init();
}
void UiPainter::Shutdown() {
    impl_->Shutdown();
}
void UiPainter::Draw(const std::vector<UiDrawItem>& items, std::span<const GUICommand> gui, int width,
                     int height, double seconds) {
    impl_->Draw(items, gui, width, height, seconds);
}
const std::string& UiPainter::fontFile() const {
    return impl_->fontFile;
}

} // namespace rb::desktop
