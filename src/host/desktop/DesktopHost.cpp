#include "host/desktop/DesktopHost.h"

#include "host/desktop/AdOverlay.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string_view>
#include <utility>
#include <vector>

#include "host/desktop/AudioMixer.h"
#include "host/desktop/GlHeaders.h"
#include "host/desktop/UiPainter.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/ui/GUI.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace rb::desktop {
namespace {

struct ScanKey {
    SDL_Scancode scan;
    KeyCode key;
};
constexpr ScanKey kScanKeys[] = {
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
    {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
};

KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s == SDL_SCANCODE_0) return KeyCode::Alpha0;
    for (const ScanKey& k : kScanKeys)
        if (k.scan == s) return k.key;
    return KeyCode::None;
}

SDL_Scancode ToScancode(KeyCode k) {
    const int i = static_cast<int>(k);
    if (k >= KeyCode::A && k <= KeyCode::Z)
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (i - static_cast<int>(KeyCode::A)));
    if (k >= KeyCode::Alpha1 && k <= KeyCode::Alpha9)
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (i - static_cast<int>(KeyCode::Alpha1)));
    if (k == KeyCode::Alpha0) return SDL_SCANCODE_0;
    for (const ScanKey& s : kScanKeys)
        if (s.key == k) return s.scan;
    return SDL_SCANCODE_UNKNOWN;
}

// Keeps the GL driver's libraries loaded for the rest of the process once a context has been
// made. SDL unloads them when the video subsystem quits, and the driver leaves allocations behind
// that no one can free or name any more; pinned, they stay reachable and the next window (tests
// open several) skips loading the driver again.
void PinGraphicsDrivers() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            for (std::string_view part : {"dri", "mesa", "gallium", "LLVM", "libEGL", "libGL", "glapi"})
                if (name.find(part) != std::string_view::npos) {
                    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            return 0;
        },
        nullptr);
}

// The sound library SDL's ALSA driver loads prints its own error lines to the terminal (a machine
// without a sound card gets eight of them when the device is opened). Its error handler goes to a
// silent one before SDL loads the library; the same shared library is the one SDL then opens,
// kept loaded for the process so the handler stays in place. SDL's own message for a device that
// does not open still reaches the game's log. No ALSA library: nothing to quiet.
void SilentSoundError(const char*, int, const char*, int, const char*, ...) {}

void QuietSoundLibrary() {
    using Handler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NODELETE);
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&SilentSoundError);
}

// What the frame must do with input that arrived between frames, in arrival order.
struct Pending {
    enum class Kind { Key, Text, Backspace, Submit } kind;
    KeyCode key = KeyCode::None;
    bool down = false;
    std::string text;
};

} // namespace

struct DesktopHost::Impl final : EngineSystem {
    Runtime& runtime;
    UiSystem& ui;
    DesktopOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    SDL_AudioDeviceID audioDevice = 0;
    bool sdlUp = false;
    bool attached = false;
    bool drawing = true;
    bool captureNext = false;
    std::string notice;
    double noticeUntil = 0; // Time::unscaledTime
    bool closed = false;
    int w = 0, h = 0;
    SceneRenderer renderer;
    UiPainter painter;
    std::unique_ptr<AudioMixer> audio;
    KeyMap keys = KeyMap::Defaults();
    ImageRgba captured;
    std::vector<UiDrawItem> drawList;
    // The ads over the game, when the application has ad networks.
    std::unique_ptr<AdOverlay> ads;
    std::function<void(bool foreground)> appState;
    std::vector<Pending> pending;
    std::vector<std::pair<SDL_FingerID, int>> fingers;
    bool mouseDown = false;
    // The last drawn frame's fence, until the next frame is drawn (LimitFramesInFlight).
    GLsync frameInFlight = nullptr;
    static constexpr GLuint64 kFrameWaitNanoseconds = 5'000'000'000;
    std::vector<SDL_GameController*> pads;
    bool padsUp = false;   // the controller subsystem is initialised (OpenControllers)
    int framesStepped = 0; // since Open, until the controllers are up
    // Per controller axis direction: whether it counts as held (so a stick sends one down and
    // one up, not one per motion event).
    std::vector<std::pair<std::string, bool>> axisHeld;

    Impl(Runtime& r, UiSystem& u) : runtime(r), ui(u) {}

    // A Wayland compositor can only be found through a named display or the runtime directory.
    static bool WaylandReachable() {
        const char* display = std::getenv("WAYLAND_DISPLAY");
        if (display && display[0] == '/') return true;
        const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        return runtimeDir && runtimeDir[0] == '/' && std::filesystem::is_directory(runtimeDir, ec);
    }

    // --- Opening ---------------------------------------------------------------------------------

    std::string Open(const DesktopOptions& o) {
        options = o;
        // The mixer synthesises its clips (milliseconds of work) on another core while this one
        // loads the GL driver; a failed open waits for it as the future goes.
        std::future<std::unique_ptr<AudioMixer>> mixerMade =
            std::async(std::launch::async, [] { return std::make_unique<AudioMixer>(); });
        // Over any SDL_VIDEODRIVER in the environment: screenshots must not try a display.
        if (o.offscreen)
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        else if (!std::getenv("SDL_VIDEODRIVER") && !WaylandReachable())
            // SDL would try Wayland first, and the Wayland client library prints a line of its own
            // to the terminal when it has nowhere to look: go straight to X11 instead.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        else
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        // Touch and mouse stay apart: fingers arrive as fingers, the mouse as pointer 0.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return std::string("no display: ") + SDL_GetError();
        sdlUp = true;
        if (!o.offscreen) {
            // SDL falls back to its offscreen driver when no display answers: a window nobody
            // sees is no window to play in, unless SDL_VIDEODRIVER asked for it by name.
            const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
            const char* asked = std::getenv("SDL_VIDEODRIVER");
            if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
                return Fail("no display: SDL found only its " + driver + " video driver");
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(o.width, 1), std::max(o.height, 1), flags);
        if (!window) return Fail(std::string("no window: ") + SDL_GetError());
        gl = SDL_GL_CreateContext(window);
        if (!gl) return Fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_GL_MakeCurrent(window, gl);
        PinGraphicsDrivers();
        SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
        if (std::string e = renderer.Init(o.contentDir); !e.empty()) return Fail("renderer: " + e);
        if (std::string e = painter.Init(o.contentDir); !e.empty()) return Fail("UI: " + e);

        const auto keymap = std::filesystem::path(o.contentDir) / "settings" / "keymap.json";
        if (!o.contentDir.empty() && std::filesystem::exists(keymap))
            if (Status s = keys.LoadFile(keymap.string()); !s) Debug::LogError(s.message());

        audio = mixerMade.get();
        if (o.audio) OpenAudio();
        SDL_StartTextInput();
        UpdateSize();
        runtime.AddSystem(this);
        attached = true;
        closed = false;
        return {};
    }

    void OpenAudio() {
        QuietSoundLibrary();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Debug::Log(std::string("no sound: ") + SDL_GetError());
            return;
        }
        SDL_AudioSpec want{}, got{};
        want.freq = AudioMixer::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        // ~23 ms a buffer: short enough for a click to follow its press.
        want.samples = 1024;
        want.userdata = audio.get();
        want.callback = [](void* user, Uint8* stream, int bytes) {
            static_cast<AudioMixer*>(user)->Mix(reinterpret_cast<float*>(stream),
                                                bytes / static_cast<int>(2 * sizeof(float)));
        };
        audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
        if (!audioDevice) {
            Debug::Log(std::string("no sound: ") + SDL_GetError());
            return;
        }
        SDL_PauseAudioDevice(audioDevice, 0);
    }

    std::string Fail(std::string why) {
        Close();
        return why;
    }

    void Close() {
        if (attached) runtime.RemoveSystem(this);
        attached = false;
        if (audioDevice) SDL_CloseAudioDevice(audioDevice);
        audioDevice = 0;
        for (SDL_GameController* p : pads)
            SDL_GameControllerClose(p);
        pads.clear();
        if (gl) {
            SDL_GL_MakeCurrent(window, gl);
            if (frameInFlight) glDeleteSync(frameInFlight);
            frameInFlight = nullptr;
            painter.Shutdown();
            renderer.Shutdown();
            SDL_GL_DeleteContext(gl);
        }
        gl = nullptr;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        if (sdlUp)
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER);
        if (sdlUp) SDL_Quit();
        sdlUp = false;
        audio.reset();
        padsUp = false;
        framesStepped = 0;
        fingers.clear();
        mouseDown = false;
        pending.clear();
    }

    void UpdateSize() {
        SDL_GL_GetDrawableSize(window, &w, &h);
        Screen::SetSize(std::max(w, 1), std::max(h, 1));
    }

    // Window coordinates to drawable pixels (they differ on high-density screens).
    Vector2 ToPixels(float x, float y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const float sx = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(h) / static_cast<float>(wh) : 1.0f;
        return {x * sx, y * sy};
    }

    // --- Events ----------------------------------------------------------------------------------

    int FingerId(SDL_FingerID f, bool create) {
        for (const auto& [sdl, id] : fingers)
            if (sdl == f) return id;
        if (!create) return -1;
        int id = 1;
        while (std::any_of(fingers.begin(), fingers.end(), [&](const auto& p) { return p.second == id; }))
            ++id;
        fingers.emplace_back(f, id);
        return id;
    }

    void Key(KeyCode k, bool down) {
        if (k == KeyCode::None) return;
        if (down) DropNotice();
        if (ads && ads->Key(k, down)) return;
        Input::QueueKey(k, down);
        pending.push_back({Pending::Kind::Key, k, down, {}});
    }

    void PadAxis(const std::string& name, float value) {
        // Triggers run 0..1; sticks -1..1 and take a direction.
        const bool trigger = name == "lefttrigger" || name == "righttrigger";
        for (int sign : {-1, 1}) {
            if (trigger && sign < 0) continue;
            const std::string input = trigger ? name : name + (sign > 0 ? "+" : "-");
            const bool held = value * static_cast<float>(sign) > 0.5f;
            auto it = std::find_if(axisHeld.begin(), axisHeld.end(),
                                   [&](const auto& p) { return p.first == input; });
            if (it == axisHeld.end()) it = axisHeld.insert(axisHeld.end(), {input, false});
            if (it->second == held) continue;
            it->second = held;
            if (auto key = keys.GamepadKey(input)) Key(*key, held);
        }
    }

    // Pointers on an ad are the ad's; the rest go to the game.
    // A notice answers the press before it: the next press (which may open a dialog where the
    // notice stands) takes it away.
    void DropNotice() { notice.clear(); }

    void Pointer(const PointerEvent& p) {
        if (p.phase == PointerPhase::Down) DropNotice();
        if (ads && ads->Pointer(p, w, h)) return;
        Input::QueuePointer(p);
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
            // A minimised window is an app in the background.
            if (appState && e.window.event == SDL_WINDOWEVENT_MINIMIZED) appState(false);
            if (appState && e.window.event == SDL_WINDOWEVENT_RESTORED) appState(true);
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) Input::hoverPosition.reset();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            mouseDown = down;
            Pointer({0, down ? PointerPhase::Down : PointerPhase::Up,
                     ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::hoverPosition = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (!mouseDown) break;
            Pointer({0, PointerPhase::Move,
                     ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
            // Finger positions come as 0..1 of the window.
            Pointer({id, phase, {e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)}});
            if (phase == PointerPhase::Up)
                std::erase_if(fingers, [&](const auto& p) { return p.first == e.tfinger.fingerId; });
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) {
                if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE &&
                    InputField::focused())
                    pending.push_back({Pending::Kind::Backspace, KeyCode::None, true, {}});
                break;
            }
            const bool down = e.type == SDL_KEYDOWN;
            const KeyCode k = FromScancode(e.key.keysym.scancode);
            if (down && InputField::focused()) {
                if (k == KeyCode::Backspace) pending.push_back({Pending::Kind::Backspace, k, true, {}});
                if (k == KeyCode::Return) pending.push_back({Pending::Kind::Submit, k, true, {}});
            }
            Key(k, down);
            break;
        }
        case SDL_TEXTINPUT:
            pending.push_back({Pending::Kind::Text, KeyCode::None, true, e.text.text});
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) pads.push_back(p);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(pads, [&](SDL_GameController* p) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) != e.cdevice.which) return false;
                SDL_GameControllerClose(p);
                return true;
            });
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                if (auto key = keys.GamepadKey(name)) Key(*key, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const char* name =
                    SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis)))
                PadAxis(name, static_cast<float>(e.caxis.value) / 32767.0f);
            break;
        default:
            break;
        }
    }

    bool Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            Handle(e);
        return !closed;
    }

    // --- The frame's hooks -------------------------------------------------------------------------

    void BeginFrame() override {
        // Swapped out first: a bound operation may push input of its own.
        std::vector<Pending> now;
        now.swap(pending);
        for (const Pending& p : now) {
            InputField* f = InputField::focused();
            switch (p.kind) {
            case Pending::Kind::Key:
                keys.Apply(p.key, p.down, runtime, ui);
                break;
            case Pending::Kind::Text:
                if (f) f->AppendText(p.text);
                break;
            case Pending::Kind::Backspace:
                if (f) f->Backspace();
                break;
            case Pending::Kind::Submit:
                if (f) f->Submit();
                break;
            }
        }
        now.clear();
        if (pending.empty()) pending.swap(now); // keep the storage
    }

    void Render() override {
        if (!drawing || !gl) return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ui.CollectDrawList(drawList);
        // A loading screen or an opaque menu panel hides the scene: the first such frame draws
        // none of it (a cold start then compiles only the UI's shaders before its first picture),
        // later ones draw it into a corner under the panel so its shaders are ready when it shows.
        if (!CoversScreen(drawList, w, h))
            renderer.Draw(runtime, w, h);
        else if (hiddenFrames++ > 0)
            renderer.Draw(runtime, kWarmSize, kWarmSize);
        else
            renderer.DrawNothing();
        const bool noticeUp = !notice.empty() && Time::unscaledTime < noticeUntil;
        painter.Draw(drawList, GUI::commands(), w, h, Time::unscaledTime,
                     noticeUp ? notice : std::string_view{},
                     ads ? std::span<const UiDrawItem>(ads->Build(w, h)) : std::span<const UiDrawItem>{});
        if (captureNext) {
            captureNext = false;
            Capture();
        }
        LimitFramesInFlight();
    }

    // Whether one opaque plain rectangle of the UI (drawn over the scene) covers the whole window.
    static bool CoversScreen(const std::vector<UiDrawItem>& items, int width, int height) {
        for (const UiDrawItem& d : items)
            if (d.kind == UiDrawItem::Kind::Image && d.sprite.empty() && d.color.a >= 0.999f &&
                d.rotation == 0 && d.fillAmount >= 1 && d.rect.xMin() <= 0.5f && d.rect.yMin() <= 0.5f &&
                d.rect.xMax() >= static_cast<float>(width) - 0.5f &&
                d.rect.yMax() >= static_cast<float>(height) - 0.5f)
                return true;
        return false;
    }
    static constexpr int kWarmSize = 16; // pixels a side of a hidden scene's picture
    int hiddenFrames = 0;

    // The frame just drawn goes to the renderer's threads now and the CPU goes on with the next
    // one while they draw it, but not before the frame ahead of it is done: one frame queued at
    // most. A window's buffer swap would hold the CPU back too; the offscreen one does not, and
    // without this frames queue up as fast as the CPU makes them, each holding megabytes of the
    // driver's binned triangles.
    void LimitFramesInFlight() {
        GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        if (frameInFlight) {
            glClientWaitSync(frameInFlight, 0, kFrameWaitNanoseconds);
            glDeleteSync(frameInFlight);
        }
        frameInFlight = drawn;
    }

    void EndFrame() override {
        if (audio) audio->Sync();
    }

    void Capture() {
        captured.width = w;
        captured.height = h;
        captured.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, captured.pixels.data());
        // GL's rows run bottom-up; images run top-down.
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(
                captured.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
                captured.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
                captured.pixels.begin() +
                    static_cast<std::ptrdiff_t>(static_cast<std::size_t>(h - 1 - y) * row));
        // The window's alpha is whatever blending left; a screenshot is opaque.
        for (std::size_t i = 3; i < captured.pixels.size(); i += 4)
            captured.pixels[i] = 255;
    }

    // Game controllers come up after the first frame: looking for them takes milliseconds the
    // first picture need not wait for, and a controller already plugged in is reported as added
    // when they do.
    void OpenControllers() {
        padsUp = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Debug::Log(std::string("no game controllers: ") + SDL_GetError());
    }

    bool Step(float dt) {
        if (!gl) return false;
        if (!padsUp && framesStepped++ > 0) OpenControllers();
        if (!Pump()) return false;
        runtime.Frame(dt);
        if (drawing) SDL_GL_SwapWindow(window);
        return !closed;
    }

    void Push(SDL_Event& e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
};

DesktopHost::DesktopHost(Runtime& runtime, UiSystem& ui) : impl_(std::make_unique<Impl>(runtime, ui)) {}
DesktopHost::~DesktopHost() {
    impl_->Close();
}

std::string DesktopHost::Open(const DesktopOptions& options) {
    if (impl_->gl) return "already open";
    return impl_->Open(options);
}
void DesktopHost::Close() {
    impl_->Close();
}
bool DesktopHost::isOpen() const {
    return impl_->gl != nullptr;
}
bool DesktopHost::Step(float dt) {
    return impl_->Step(dt);
}

void DesktopHost::Run(const std::function<bool()>& stop) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (isOpen()) {
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // The first frame, and frames after a stall (a dragged window), count as one 60th of a
        // second; the runtime clamps long frames anyway.
        if (!Step(dt > 0 && dt < 0.5f ? dt : 1.0f / 60.0f)) break;
        if (stop && stop()) break;
    }
}

void DesktopHost::ShowNotice(std::string text, double seconds) {
    impl_->notice = std::move(text);
    impl_->noticeUntil = Time::unscaledTime + seconds;
}

void DesktopHost::SetAds(ads::AdScreen* screen, std::function<void(bool foreground)> appState) {
    impl_->ads = screen ? std::make_unique<AdOverlay>(*screen) : nullptr;
    impl_->appState = std::move(appState);
}

bool DesktopHost::closeRequested() const {
    return impl_->closed;
}
void DesktopHost::SetDrawing(bool on) {
    impl_->drawing = on;
}
void DesktopHost::RequestCapture() {
    impl_->captureNext = true;
}
const ImageRgba& DesktopHost::capture() const {
    return impl_->captured;
}
KeyMap& DesktopHost::keyMap() {
    return impl_->keys;
}
AudioMixer& DesktopHost::mixer() {
    if (!impl_->audio) impl_->audio = std::make_unique<AudioMixer>();
    return *impl_->audio;
}
const RenderStats& DesktopHost::renderStats() const {
    return impl_->renderer.stats();
}
int DesktopHost::width() const {
    return impl_->w;
}
int DesktopHost::height() const {
    return impl_->h;
}
std::string DesktopHost::videoDriver() const {
    if (!impl_->gl) return {};
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

void DesktopHost::PushMouse(PointerPhase phase, Vector2 position) {
    if (!impl_->window) return;
    // Events carry window coordinates; tests speak drawable pixels.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    const float sx = impl_->w > 0 ? static_cast<float>(ww) / static_cast<float>(impl_->w) : 1.0f;
    const float sy = impl_->h > 0 ? static_cast<float>(wh) / static_cast<float>(impl_->h) : 1.0f;
    SDL_Event e{};
    if (phase == PointerPhase::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(impl_->window);
        e.motion.x = static_cast<Sint32>(position.x * sx);
        e.motion.y = static_cast<Sint32>(position.y * sy);
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.type = phase == PointerPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(impl_->window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = phase == PointerPhase::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(position.x * sx);
        e.button.y = static_cast<Sint32>(position.y * sy);
    }
    impl_->Push(e);
}

void DesktopHost::PushFinger(int64_t finger, PointerPhase phase, Vector2 position) {
    if (!impl_->window) return;
    SDL_Event e{};
    e.type = phase == PointerPhase::Down ? SDL_FINGERDOWN
             : phase == PointerPhase::Up ? SDL_FINGERUP
                                         : SDL_FINGERMOTION;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = position.x / static_cast<float>(std::max(impl_->w, 1));
    e.tfinger.y = position.y / static_cast<float>(std::max(impl_->h, 1));
    e.tfinger.pressure = phase == PointerPhase::Up ? 0.0f : 1.0f;
    impl_->Push(e);
}

void DesktopHost::PushKey(KeyCode key, bool down) {
    if (!impl_->window) return;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(impl_->window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = ToScancode(key);
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    impl_->Push(e);
}

void DesktopHost::PushText(const std::string& utf8) {
    if (!impl_->window) return;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(impl_->window);
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8.c_str());
    impl_->Push(e);
}

} // namespace rb::desktop
