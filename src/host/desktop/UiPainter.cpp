#include "host/desktop/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>

#include "host/desktop/GlHeaders.h"
#include "host/desktop/GlProgram.h"
#include "host/desktop/ImageFile.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiSystem.h"

namespace rb::desktop {
namespace {

// The game's typeface, bundled with its licence (content/fonts, from Debian's fonts-dejavu-core);
// else where Debian puts it. The first one found is used.
constexpr const char* kBundledFont = "fonts/DejaVuSans-Bold.ttf";
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
// Rasterised once at this size (pixels) and scaled: big enough that titles stay crisp, small
// enough that the atlas builds in a few milliseconds.
constexpr float kFontPixels = 48.0f;
// GUI labels that ask for the host's default size.
constexpr float kDefaultGuiFont = 14.0f;
constexpr const char* kEllipsis = "...";

// The draw lists' texture for plain rectangles: drawn without a texture lookup, which on the
// software renderer costs more than the rest of a blended pixel. Sprites and the font atlas have
// GL names, never 0.
const ImTextureID kPlain = nullptr;

// ImGui's vertices: position in pixels, texture coordinates, colour as four bytes.
constexpr const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScale;  // pixels to clip space: x * scale + offset
uniform vec2 uOffset;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos * uScale + uOffset, 0.0, 1.0);
}
)";
constexpr const char* kPlainFs = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";
// The font atlas is one channel, read as white with that coverage (the texture's swizzle).
constexpr const char* kTexturedFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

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
    // GL objects, made in Init. Vertex and index storage is kept between frames and grows.
    struct Program {
        GLuint name = 0;
        GLint scale = -1, offset = -1;
    };
    Program plain, textured;
    // Whether plain rectangles have their own program yet: the first frame paints them through
    // the textured one, sampling the atlas's white texel (ImGui puts every rectangle's corners
    // there), which comes out the same. The software renderer compiles a program's pixel code
    // the first time it draws with it, some 50 ms without a shader cache, and the first picture
    // need not wait for a second program.
    bool plainReady = false;
    GLuint fontTexture = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizeiptr vboBytes = 0, iboBytes = 0;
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
        const std::string bundled = (std::filesystem::path(contentDir) / kBundledFont).string();
        std::vector<const char*> files = {bundled.c_str()};
        files.insert(files.end(), std::begin(kFontFiles), std::end(kFontFiles));
        for (const char* f : files) {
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
        // Mouse cursors and baked lines are not drawn; large lists may pass 64K vertices.
        io.Fonts->Flags |= ImFontAtlasFlags_NoMouseCursors | ImFontAtlasFlags_NoBakedLines;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        io.BackendRendererName = "ridgeback";

        std::string error;
        for (auto [program, fs] : {std::pair{&plain, kPlainFs}, std::pair{&textured, kTexturedFs}}) {
            program->name = LinkProgram("#version 330 core\n", kUiVs, fs, error);
            if (!program->name) return "UI " + error;
            program->scale = glGetUniformLocation(program->name, "uScale");
            program->offset = glGetUniformLocation(program->name, "uOffset");
        }
        glUseProgram(textured.name);
        glUniform1i(glGetUniformLocation(textured.name, "uTexture"), 0);
        glUseProgram(0);

        // The atlas as one byte a texel: a quarter of the RGBA copy, and the CPU copy goes once
        // it is uploaded.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
        glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        // Clamped like the sprites: a glyph at the atlas's edge takes nothing from the far side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture)));
        io.Fonts->ClearTexData();

        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                              reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                              reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                              reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return {};
    }

    // Refills the buffer bound at `target` in place, growing it when `bytes` do not fit. The
    // software renderer reads vertices at the draw call, so nothing waits on the last list's.
    static void Fill(GLenum target, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes) {
        if (bytes > capacity) {
            capacity = std::max<GLsizeiptr>(bytes + bytes / 2, 16 * 1024);
            glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
        }
        if (bytes > 0) glBufferSubData(target, 0, bytes, data);
    }

    void Paint(const ImDrawData& data, int width, int height) {
        if (data.CmdListsCount == 0) return;
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const float sx = 2.0f / data.DisplaySize.x, sy = -2.0f / data.DisplaySize.y;
        const float ox = -1.0f - data.DisplayPos.x * sx, oy = 1.0f - data.DisplayPos.y * sy;
        for (const Program* p : {&plain, &textured}) {
            glUseProgram(p->name);
            glUniform2f(p->scale, sx, sy);
            glUniform2f(p->offset, ox, oy);
        }
        GLuint current = 0;
        bool scissor = false;
        for (int l = 0; l < data.CmdListsCount; ++l) {
            const ImDrawList& list = *data.CmdLists[l];
            Fill(GL_ARRAY_BUFFER, vboBytes, list.VtxBuffer.Data,
                 static_cast<GLsizeiptr>(list.VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)));
            Fill(GL_ELEMENT_ARRAY_BUFFER, iboBytes, list.IdxBuffer.Data,
                 static_cast<GLsizeiptr>(list.IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)));
            for (const ImDrawCmd& cmd : list.CmdBuffer) {
                if (cmd.UserCallback || cmd.ElemCount == 0) continue;
                // Clip rectangles in pixels, y down; GL's scissor counts y up. Only a clip inside
                // the screen needs the scissor test.
                const ImVec4& c = cmd.ClipRect;
                const float x0 = c.x - data.DisplayPos.x, y0 = c.y - data.DisplayPos.y,
                            x1 = c.z - data.DisplayPos.x, y1 = c.w - data.DisplayPos.y;
                if (x1 <= x0 || y1 <= y0) continue;
                const bool clips =
                    x0 > 0 || y0 > 0 || x1 < static_cast<float>(width) || y1 < static_cast<float>(height);
                if (clips != scissor) {
                    scissor = clips;
                    if (clips)
                        glEnable(GL_SCISSOR_TEST);
                    else
                        glDisable(GL_SCISSOR_TEST);
                }
                if (clips)
                    glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height) - y1),
                              static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
                auto texture = static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.TextureId));
                if (!texture && !plainReady) texture = fontTexture;
                const Program& p = texture ? textured : plain;
                if (current != p.name) {
                    current = p.name;
                    glUseProgram(current);
                }
                if (texture) glBindTexture(GL_TEXTURE_2D, texture);
                glDrawElementsBaseVertex(
                    GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                    sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                    reinterpret_cast<void*>(static_cast<std::size_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)),
                    static_cast<GLint>(cmd.VtxOffset));
            }
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        glUseProgram(0);
        plainReady = true;
    }

    void Shutdown() {
        if (!context) return;
        ImGui::SetCurrentContext(context);
        for (auto& [name, t] : sprites)
            if (t) glDeleteTextures(1, &t);
        sprites.clear();
        for (Program* p : {&plain, &textured}) {
            if (p->name) glDeleteProgram(p->name);
            *p = {};
        }
        if (fontTexture) glDeleteTextures(1, &fontTexture);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
        if (vao) glDeleteVertexArrays(1, &vao);
        fontTexture = vao = vbo = ibo = 0;
        vboBytes = iboBytes = 0;
        plainReady = false;
        ImGui::DestroyContext(context);
        context = nullptr;
        font = nullptr;
    }

    GLuint Sprite(std::string_view name) {
        auto it = sprites.find(std::string(name));
        if (it != sprites.end()) return it->second;
        GLuint t = 0;
        // A sprite named by an absolute path (an ad's picture) is that file; others are content's.
        const auto path = name.starts_with('/')
                              ? std::filesystem::path(name)
                              : std::filesystem::path(contentDir) / "sprites" / (std::string(name) + ".png");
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
                ImU32 color, bool wrap, bool singleLine = false) {
        if (size <= 0) size = kDefaultGuiFont;
        BreakLines(text, size, wrap && !singleLine ? rect.width : 0);
        float ellipsis = 0;
        if (singleLine && lines.size() == 1 && lines[0].width > rect.width && rect.width > 0) {
            size = std::max(size * rect.width / lines[0].width, size * rb::Text::kMinFitScale);
            BreakLines(text, size, 0);
            Line& l = lines[0];
            if (l.width > rect.width) {
                ellipsis = font->CalcTextSizeA(size, FLT_MAX, 0, kEllipsis).x;
                float w = l.width;
                while (l.end > l.begin && w + ellipsis > rect.width) {
                    --l.end;
                    while (l.end > l.begin && (static_cast<unsigned char>(*l.end) & 0xC0) == 0x80)
                        --l.end;
                    while (l.end > l.begin && l.end[-1] == ' ')
                        --l.end;
                    w = font->CalcTextSizeA(size, FLT_MAX, 0, l.begin, l.end).x;
                }
                l.width = w + ellipsis;
            }
        }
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
            if (ellipsis > 0)
                dl->AddText(font, size, ImVec2(at.x + l.width - ellipsis, at.y), color, kEllipsis);
            caret = ImVec2(at.x + l.width, at.y);
            y += size;
        }
        return caret;
    }

    void Items(ImDrawList* dl, std::span<const UiDrawItem> items, const Graphic* focusedText, bool caretOn) {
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
                else if (item.shape != ImageShape::Rectangle)
                    Round(dl, r, item.shape, item.ringWidth, item.fillAmount, color);
                else if (item.cornerRadius > 0 || item.shading > 0)
                    Raised(dl, a, b, item.color, item.cornerRadius, item.shading, item.push);
                else
                    Plain(dl, a, b, color);
            } else {
                const ImVec2 end = Text(dl, item.rect, item.text, item.fontSize, item.alignment, color, true,
                                        item.singleLine);
                if (item.source && item.source == focusedText && caretOn)
                    Plain(dl, ImVec2(end.x + 1, end.y),
                          ImVec2(end.x + 1 + std::max(1.0f, item.fontSize / 14), end.y + item.fontSize),
                          color);
            }
            RotateSince(dl, start, item.pivot, item.rotation);
        }
    }

    void Draw(const std::vector<UiDrawItem>& items, std::span<const GUICommand> gui, int width, int height,
              double seconds, std::string_view notice, std::span<const UiDrawItem> overlay) {
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize =
            ImVec2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImDrawList* dl = ImGui::GetBackgroundDrawList();

        const InputField* focused = InputField::focused();
        const Graphic* focusedText = focused ? focused->textComponent.get() : nullptr;
        const bool caretOn = std::fmod(seconds, 1.0) < 0.5;

        Items(dl, items, focusedText, caretOn);

        // Higher depth first; equal depths keep call order.
        order.resize(gui.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t x, std::size_t y) { return gui[x].depth > gui[y].depth; });
        for (std::size_t i : order) {
            const GUICommand& c = gui[i];
            Text(dl, c.rect, c.text, static_cast<float>(c.fontSize), c.alignment, ToImColor(c.color), true);
        }
        Items(dl, overlay, nullptr, false);
        if (!notice.empty()) Notice(dl, notice, static_cast<float>(width), static_cast<float>(height));

        ImGui::Render();
        Paint(*ImGui::GetDrawData(), width, height);
    }

    // One line in a dark box, scaled with the window, centred a little below the middle: clear of
    // the level's instruments and top buttons and of the panels' buttons above the middle.
    void Notice(ImDrawList* dl, std::string_view text, float width, float height) {
        const float size = std::max(14.0f, height / 30);
        const float pad = size * 0.6f;
        BreakLines(text, size, width - 4 * pad);
        float textWidth = 0;
        for (const Line& l : lines)
            textWidth = std::max(textWidth, l.width);
        const float boxW = textWidth + 2 * pad, boxH = static_cast<float>(lines.size()) * size + 2 * pad;
        const ImVec2 a(std::round((width - boxW) / 2), std::round(height * 0.6f)), b(a.x + boxW, a.y + boxH);
        Plain(dl, a, b, IM_COL32(20, 20, 24, 255));
        Text(dl, Rect{a.x + pad, a.y + pad, textWidth, boxH - 2 * pad}, text, size, TextAnchor::UpperCenter,
             IM_COL32(255, 255, 255, 255), true);
    }

    // A circle or ring in the largest circle of `r`, swept clockwise from the top over `fill` of
    // a turn. Edges of about 3 px, so that it is round at any size without more vertices than that needs.
    static void Round(ImDrawList* dl, const Rect& r, ImageShape shape, float ringWidth, float fill,
                      ImU32 color) {
        constexpr float kTurn = 6.28318531f;
        const ImVec2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        const float radius = std::min(r.width, r.height) * 0.5f;
        if (!(radius > 0) || !(fill > 0)) return;
        const bool whole = fill >= 1.0f;
        const float sweep = std::min(fill, 1.0f) * kTurn;
        const int segments = std::clamp(static_cast<int>(std::ceil(radius * sweep / 3.0f)), 12, 256);
        // ImGui's angles start at +x and grow clockwise on screen; the top is a quarter turn back.
        const float a0 = -kTurn / 4;
        dl->PushTextureID(kPlain);
        if (shape == ImageShape::Ring) {
            const float thickness = std::max(radius * ringWidth, 1.0f);
            const float mid = radius - thickness * 0.5f;
            if (whole) {
                dl->PathArcTo(c, mid, a0,
                              a0 + kTurn * static_cast<float>(segments - 1) / static_cast<float>(segments),
                              segments - 1);
                dl->PathStroke(color, ImDrawFlags_Closed, thickness);
            } else {
                dl->PathArcTo(c, mid, a0, a0 + sweep, segments);
                dl->PathStroke(color, 0, thickness);
            }
        } else if (whole) {
            dl->PathArcTo(c, radius, a0,
                          a0 + kTurn * static_cast<float>(segments - 1) / static_cast<float>(segments),
                          segments - 1);
            dl->PathFillConvex(color);
        } else {
            // A slice wider than a half turn is not convex: filled as quarter-turn pieces.
            const int pieces = static_cast<int>(std::ceil(sweep / (kTurn / 4)));
            for (int i = 0; i < pieces; ++i) {
                const float from = a0 + sweep * static_cast<float>(i) / static_cast<float>(pieces);
                const float to = a0 + sweep * static_cast<float>(i + 1) / static_cast<float>(pieces);
                dl->PathLineTo(c);
                dl->PathArcTo(c, radius, from, to, std::max(segments / pieces, 2));
                dl->PathFillConvex(color);
            }
        }
        dl->PopTextureID();
    }

    // A box with rounded corners and, by `shading`, a raised look: a soft shadow below, lighter
    // at the top than at the bottom, and a highlight along the top edge. A box pushed down by
    // `push` pixels leaves its shadow where it was, so it sinks into it.
    static void Raised(ImDrawList* dl, ImVec2 a, ImVec2 b, Color color, float radius, float shading,
                       float push) {
        const float w = b.x - a.x, h = b.y - a.y;
        if (!(w > 0) || !(h > 0)) return;
        radius = std::min(radius, std::min(w, h) * 0.5f);
        dl->PushTextureID(kPlain);
        if (shading > 0) {
            const float natural = std::max(2.0f, h * 0.06f);
            const float drop = natural - push;
            const float a0 = 0.3f * shading * color.a;
            for (int i = 0; i < 2; ++i) {
                // Two layers: a wider faint one and a tighter darker one make the edge soft.
                const float grow = i == 0 ? natural * 0.8f : 0.0f;
                dl->AddRectFilled(ImVec2(a.x - grow, a.y + drop), ImVec2(b.x + grow, b.y + drop + grow),
                                  ToImColor({0, 0, 0, i == 0 ? a0 * 0.5f : a0}), radius + grow);
            }
        }
        const int start = dl->VtxBuffer.Size;
        dl->AddRectFilled(a, b, ToImColor(color), radius);
        if (shading > 0) {
            auto mix = [](const Color& c, float toward, float k) {
                return Color{c.r + (toward - c.r) * k, c.g + (toward - c.g) * k, c.b + (toward - c.b) * k,
                             c.a};
            };
            ImGui::ShadeVertsLinearColorGradientKeepAlpha(dl, start, dl->VtxBuffer.Size, a, ImVec2(a.x, b.y),
                                                          ToImColor(mix(color, 1.0f, 0.28f * shading)),
                                                          ToImColor(mix(color, 0.0f, 0.3f * shading)));
            const float inset = std::max(radius * 0.7f, 2.0f);
            const float y = a.y + std::clamp(h * 0.04f, 1.0f, 4.0f);
            dl->AddLine(ImVec2(a.x + inset, y), ImVec2(b.x - inset, y),
                        ToImColor({1, 1, 1, 0.35f * shading * color.a}), std::clamp(h * 0.03f, 1.0f, 3.0f));
        }
        dl->PopTextureID();
    }

    static void Plain(ImDrawList* dl, ImVec2 a, ImVec2 b, ImU32 color) {
        dl->PushTextureID(kPlain);
        dl->AddRectFilled(a, b, color);
        dl->PopTextureID();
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
                     int height, double seconds, std::string_view notice,
                     std::span<const UiDrawItem> overlay) {
    impl_->Draw(items, gui, width, height, seconds, notice, overlay);
}
const std::string& UiPainter::fontFile() const {
    return impl_->fontFile;
}

} // namespace rb::desktop
