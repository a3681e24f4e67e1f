#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "backends/Backend.h"
#include "backends/BackendLog.h"
#include "backends/MixerAudio.h"
#include "backends/RecordingAudio.h"
#include "backends/SdlRenderer.h"

namespace Zorvik::Backends {

namespace {

using Engine::Key;
using Engine::PointerEvent;
using Engine::Vec2;

struct WindowDestroyer {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDestroyer {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

std::optional<Key> KeyOf(const SDL_KeyboardEvent& event) {
    const bool repeat = event.repeat != 0;
    switch (event.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return repeat ? std::nullopt : std::optional(Key::Back);
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return repeat ? std::nullopt : std::optional(Key::Enter);
        case SDLK_TAB:
            return repeat ? std::nullopt : std::optional(Key::Tab);
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        default:
            break;
    }
    if (event.keysym.scancode == SDL_SCANCODE_AC_BACK && !repeat) return Key::Back;
    return std::nullopt;
}

// A window with SDL_Renderer drawing, sound mixed through SDL's audio device, and mouse, touch and keyboard
// input. The renderer's logical size makes SDL report mouse and touch positions in screen units already.
class SdlBackend final : public Backend {
public:
    SdlBackend(const BackendOptions& options, SDL_Window* window, SDL_Renderer* renderer)
        : screenSize_(options.screenSize), window_(window), sdlRenderer_(renderer) {
        SDL_RenderSetLogicalSize(renderer, static_cast<int>(screenSize_.x), static_cast<int>(screenSize_.y));
        renderer_ = std::make_unique<SdlRenderer>(renderer, screenSize_, options.fontDir, true);
        mixer_ = MixerAudio::Open(options.audioRecord);
        if (!mixer_) silent_ = std::make_unique<RecordingAudio>(options.audioRecord);
        SDL_StartTextInput();
    }

    ~SdlBackend() override {
        SDL_StopTextInput();
        renderer_.reset();
        mixer_.reset();
        silent_.reset();
        sdlRenderer_.reset();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    bool PumpEvents(Engine::Input& input) override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) Handle(event, input);
        return !closed_;
    }

    Engine::IRenderer& Renderer() override { return *renderer_; }
    Engine::IAudioDevice& Audio() override {
        if (mixer_) return *mixer_;
        return *silent_;
    }
    // The window keeps its picture while frames are not drawn; an uncovered window gets it again.
    void Present() override {
        const bool finished = renderer_->TakeFinishedFrame();
        if (!finished && !exposed_) return;
        if (!finished) renderer_->ShowLastFrame();
        exposed_ = false;
        SDL_RenderPresent(sdlRenderer_.get());
    }
    bool Headless() const override { return false; }

    std::optional<bool> TakePauseChange() override {
        const bool paused = minimized_ || !focused_;
        if (paused == reportedPaused_) return std::nullopt;
        reportedPaused_ = paused;
        return paused;
    }

private:
    void Handle(const SDL_Event& event, Engine::Input& input) {
        switch (event.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                HandleWindow(event.window);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                minimized_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                minimized_ = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                Pointer(input,
                        event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                        Vec2{static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                Pointer(input, PointerEvent::Type::Move,
                        Vec2{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
                break;
            case SDL_MOUSEWHEEL:
                Wheel(input, event.wheel);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                Finger(input, event);
                break;
            case SDL_KEYDOWN:
                if (const std::optional<Key> key = KeyOf(event.key)) input.QueueKey(*key);
                break;
            case SDL_TEXTINPUT:
                input.QueueText(event.text.text);
                break;
            default:
                break;
        }
    }

    void HandleWindow(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_CLOSE:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                minimized_ = false;
                exposed_ = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                exposed_ = true;
                break;
            default:
                break;
        }
    }

    void Pointer(Engine::Input& input, PointerEvent::Type type, Vec2 position) {
        pointer_ = position;
        input.QueuePointer({type, position, {}});
    }

    void Wheel(Engine::Input& input, const SDL_MouseWheelEvent& wheel) {
        const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.QueuePointer(
            {PointerEvent::Type::Wheel, pointer_, Vec2{wheel.preciseX * flip, wheel.preciseY * flip}});
    }

    // One finger drives the pointer; SDL gives its position as a fraction of the logical screen.
    void Finger(Engine::Input& input, const SDL_Event& event) {
        const SDL_TouchFingerEvent& finger = event.tfinger;
        const Vec2 position{finger.x * screenSize_.x, finger.y * screenSize_.y};
        if (event.type == SDL_FINGERDOWN) {
            if (finger_) return;
            finger_ = finger.fingerId;
            Pointer(input, PointerEvent::Type::Down, position);
            return;
        }
        if (finger_ != finger.fingerId) return;
        if (event.type == SDL_FINGERMOTION) {
            Pointer(input, PointerEvent::Type::Move, position);
            return;
        }
        finger_.reset();
        Pointer(input, PointerEvent::Type::Up, position);
    }

    Vec2 screenSize_;
    std::unique_ptr<SDL_Window, WindowDestroyer> window_;
    std::unique_ptr<SDL_Renderer, RendererDestroyer> sdlRenderer_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<MixerAudio> mixer_;
    std::unique_ptr<RecordingAudio> silent_;
    Vec2 pointer_;
    std::optional<SDL_FingerID> finger_;
    bool closed_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool exposed_ = false;
    bool reportedPaused_ = false;
};

SDL_Renderer* CreateWindowRenderer(SDL_Window* window) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (SDL_RendererInfo info; renderer && SDL_GetRendererInfo(renderer, &info) == 0)
        LogInfo(std::string("window renderer: ") + info.name +
                ((info.flags & SDL_RENDERER_ACCELERATED) ? " (accelerated)" : " (software)"));
    return renderer;
}

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const BackendOptions& options) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
    std::unique_ptr<SDL_Window, WindowDestroyer> window(
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(options.windowSize.x), static_cast<int>(options.windowSize.y),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    SDL_Renderer* renderer = window ? CreateWindowRenderer(window.get()) : nullptr;
    if (!renderer) {
        LogWarning(std::string("no window: ") + SDL_GetError());
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    return std::make_unique<SdlBackend>(options, window.release(), renderer);
}

}  // namespace Zorvik::Backends
