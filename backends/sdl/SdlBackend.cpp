/*
 * Opens an SDL window, feeds its events to the engine's input and puts finished frames on the
 * screen. CreateSdlBackend sets up SDL, the window and the drawing, then hands them to SdlBackend,
 * which owns them until its destructor takes them down in reverse dependency order. Drawing has
 * two paths, told apart by frame_: when it is null the window's own renderer scales and presents,
 * otherwise ShowFrame scales the frame into the window and pointer positions are mapped back by
 * hand. Events only set flags such as exposed_, focused_ and minimized_, which Present and
 * TakePauseChange read later, so PumpEvents should run before them.
 */
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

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
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDestroyer>;

// Where the screen sits in a window of the given pixel size: as large as fits, centred, with bars
// beside or above and below, worked out as SDL's renderer does for a logical size.
struct Letterbox {
    // The area is in the units of the size passed in, and scale is how many of those units one
    // screen unit covers.
    SDL_Rect area{};
    float scale = 1;
};

// Needs a non-zero height and screen size, as it divides by them. An 800x600 screen in a 1600x900
// window is limited by height: scale 900 / 600 = 1.5, width 1200, and bars of (1600 - 1200) / 2 =
// 200 left and right. In an 800x900 window the width limits it: scale 1, height 600, and bars of
// 150 above and below.
Letterbox LetterboxIn(int width, int height, Vec2 screen) {
    const float want = screen.x / screen.y;
    const float real = static_cast<float>(width) / static_cast<float>(height);
    // Nearly equal ratios fill the window, so float error cannot leave a thin bar.
    if (std::fabs(want - real) < 0.0001f)
        return {{0, 0, width, height}, static_cast<float>(width) / screen.x};
    if (want > real) {
        const float scale = static_cast<float>(width) / screen.x;
        const int h = static_cast<int>(std::floor(screen.y * scale));
        return {{0, (height - h) / 2, width, h}, scale};
    }
    const float scale = static_cast<float>(height) / screen.y;
    const int w = static_cast<int>(std::floor(screen.x * scale));
    return {{(width - w) / 2, 0, w, height}, scale};
}

// Holding a key down repeats the editing and cursor keys, but Back, Enter and Tab act once per
// press. Keys without a mapping give nullopt; typed characters arrive as SDL_TEXTINPUT instead.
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
    // Catches a back button whose key symbol is not SDLK_AC_BACK, since the scancode is
    // independent of the symbol.
    if (event.keysym.scancode == SDL_SCANCODE_AC_BACK && !repeat) return Key::Back;
    return std::nullopt;
}

// An accelerated renderer on the window, or else SDL's software renderer on a screen-sized surface of
// our own, which the window is given scaled: drawing into our surface takes every fast path of the
// software renderer.
struct WindowDrawing {
    // Not owned here: SdlBackend takes it over. Null means that no drawing could be set up, even
    // if frame is set.
    SDL_Renderer* renderer = nullptr;
    SurfacePtr frame;
};

// A window with SDL_Renderer drawing, sound mixed through SDL's audio device, and mouse, touch and keyboard
// input. On the window's renderer its logical size makes SDL report mouse and touch positions in screen
// units already; with a frame of our own they are mapped here the same way.
class SdlBackend final : public Backend {
public:
    // Takes ownership of the window and of everything in drawing.
    SdlBackend(const BackendOptions& options, SDL_Window* window, WindowDrawing drawing)
        : screenSize_(options.screenSize),
          window_(window),
          sdlRenderer_(drawing.renderer),
          frame_(std::move(drawing.frame)) {
        if (frame_) {
            renderer_ = std::make_unique<SdlRenderer>(drawing.renderer, screenSize_, options.fontDir, false,
                                                      frame_.get());
        } else {
            // From here on SDL letterboxes the picture and converts pointer positions itself,
            // which is why MousePosition and FingerPosition do so little without a frame.
            SDL_RenderSetLogicalSize(drawing.renderer, static_cast<int>(screenSize_.x),
                                     static_cast<int>(screenSize_.y));
            renderer_ = std::make_unique<SdlRenderer>(drawing.renderer, screenSize_, options.fontDir, true);
        }
        mixer_ = MixerAudio::Open(options.audioRecord);
        // Without an audio device the calls are still recorded, and Audio() has something to
        // return.
        if (!mixer_) silent_ = std::make_unique<RecordingAudio>(options.audioRecord);
        SDL_StartTextInput();
    }

    ~SdlBackend() override {
        SDL_StopTextInput();
        // The order matters: the SdlRenderer draws through sdlRenderer_, a software sdlRenderer_
        // draws into frame_, and an accelerated one belongs to window_. Each user goes before what
        // it uses, and all of them before the video subsystem quits.
        renderer_.reset();
        mixer_.reset();
        silent_.reset();
        sdlRenderer_.reset();
        frame_.reset();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // Subsystems are counted, so another user may still hold one; SDL is shut down entirely
        // only when none is left.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    // Drains the whole queue first, so input that arrived with a close request is still delivered.
    // Once closed_ is set, this keeps returning false.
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
        // Asked before the early return, so that a finished frame is taken whether or not the
        // window was also exposed.
        const bool finished = renderer_->TakeFinishedFrame();
        if (!finished && !exposed_) return;
        // Nothing new was drawn but the window lost its picture, so the last frame is brought back
        // before presenting.
        if (!finished) renderer_->ShowLastFrame();
        exposed_ = false;
        if (frame_) {
            ShowFrame();
            return;
        }
        SDL_RenderPresent(sdlRenderer_.get());
    }
    bool Headless() const override { return false; }

    // Reports a change once and then nullopt until the next one. Focus lost and regained between
    // two calls leaves paused equal to reportedPaused_, so the caller hears nothing of it.
    std::optional<bool> TakePauseChange() override {
        const bool paused = minimized_ || !focused_;
        if (paused == reportedPaused_) return std::nullopt;
        reportedPaused_ = paused;
        return paused;
    }

private:
    // The window's surface is made anew when the window is resized, so it is asked for each time.
    void ShowFrame() {
        SDL_Surface* window = SDL_GetWindowSurface(window_.get());
        if (!window) return;
        const Letterbox box = LetterboxIn(window->w, window->h, screenSize_);
        const SDL_Rect& a = box.area;
        // Above, below, left and right of the picture. With the picture at x 200, 1200 wide, in a
        // 1600x900 window, the first two have no height and the others cover 0 to 200 and 1400 to
        // 1600.
        const std::array<SDL_Rect, 4> bars{
            SDL_Rect{0, 0, window->w, a.y}, SDL_Rect{0, a.y + a.h, window->w, window->h - a.y - a.h},
            SDL_Rect{0, a.y, a.x, a.h}, SDL_Rect{a.x + a.w, a.y, window->w - a.x - a.w, a.h}};
        SDL_FillRects(window, bars.data(), static_cast<int>(bars.size()),
                      SDL_MapRGB(window->format, 0, 0, 0));
        // SDL_BlitScaled may write the clipped rectangle back, so it gets a copy.
        SDL_Rect area = a;
        // Linear scaling needs both in one format; a window without alpha has the same pixel layout.
        const Uint32 format = window->format->format;
        if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
            // The view shares the window's pixels rather than copying them, so stretching into it
            // draws straight into the window surface.
            const SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(
                window->pixels, window->w, window->h, 32, window->pitch, SDL_PIXELFORMAT_ARGB8888));
            if (view) SDL_SoftStretchLinear(frame_.get(), nullptr, view.get(), &area);
        } else {
            // Other formats go through the blit, which converts between formats but picks the
            // nearest pixel instead of blending neighbours.
            SDL_BlitScaled(frame_.get(), nullptr, window, &area);
        }
        SDL_UpdateWindowSurface(window_.get());
    }

    // A window position in points to screen units, as SDL maps a mouse position for a logical size.
    Vec2 MousePosition(int x, int y) const {
        if (!frame_) return Vec2{static_cast<float>(x), static_cast<float>(y)};
        // Mouse events come in points but the box is in pixels. With 1600x900 pixels shown as
        // 800x450 points and an 800x600 screen, dpi is 0.5, so a unit is 1.5 * 0.5 = 0.75 points
        // and the picture starts at 200 * 0.5 = 100. A click at x 250 becomes (250 - 100) / 0.75 =
        // 200. Clicks on the bars are not clamped: x 40 gives -80.
        const auto [box, dpi] = WindowLetterbox();
        const auto map = [scale = box.scale * dpi](int at, int start) {
            return static_cast<float>(static_cast<int>(static_cast<float>(at - start) / scale));
        };
        return Vec2{map(x, static_cast<int>(static_cast<float>(box.area.x) * dpi)),
                    map(y, static_cast<int>(static_cast<float>(box.area.y) * dpi))};
    }

    // A finger's fraction of the window to screen units, held to the screen as SDL holds it.
    Vec2 FingerPosition(float x, float y) const {
        if (!frame_) return Vec2{x * screenSize_.x, y * screenSize_.y};
        int width = 0;
        int height = 0;
        SDL_GetWindowSizeInPixels(window_.get(), &width, &height);
        const SDL_Rect area = WindowLetterbox().first.area;
        // For a picture from 200 to 1400 in a width of 1600, from is 0.125 and span 0.75, so a
        // finger at 0.5 maps to 0.375 / 0.75 = 0.5, the middle of the screen. One at 0.05 lies on
        // the bar and is held at 0.
        const auto map = [](float at, int start, int size, int whole) {
            // A window without size has no fractions to work out, so the middle stands in.
            if (whole == 0) return 0.5f;
            const float from = static_cast<float>(start) / static_cast<float>(whole);
            const float span = static_cast<float>(size) / static_cast<float>(whole);
            return std::clamp((at - from) / span, 0.0f, 1.0f);
        };
        return Vec2{map(x, area.x, area.w, width) * screenSize_.x,
                    map(y, area.y, area.h, height) * screenSize_.y};
    }

    // The letterbox in window pixels, and points per pixel.
    std::pair<Letterbox, float> WindowLetterbox() const {
        int width = 0;
        int height = 0;
        int points = 0;
        SDL_GetWindowSizeInPixels(window_.get(), &width, &height);
        SDL_GetWindowSize(window_.get(), &points, nullptr);
        // A window can report no size, and LetterboxIn would divide by it; a scale and ratio of 1
        // pass mouse positions through unchanged.
        if (width <= 0 || height <= 0) return {Letterbox{}, 1.0f};
        return {LetterboxIn(width, height, screenSize_),
                static_cast<float>(points) / static_cast<float>(width)};
    }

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
                // Mouse events that SDL makes up from touches are dropped, because the finger
                // events already drive the pointer and each tap would count twice.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                Pointer(input,
                        event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                        MousePosition(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                Pointer(input, PointerEvent::Type::Move, MousePosition(event.motion.x, event.motion.y));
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

    // Focus and minimizing are tracked apart, so a restored window stays paused until it has focus
    // as well. Whatever may have cost the window its picture or changed its size sets exposed_,
    // which makes the next Present draw even without a new frame.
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
        // Kept for Wheel, which queues its events at the last known pointer position.
        pointer_ = position;
        input.QueuePointer({type, position, {}});
    }

    void Wheel(Engine::Input& input, const SDL_MouseWheelEvent& wheel) {
        // SDL reports flipped scrolling with opposite signs; multiplying by -1 undoes that, so 1
        // arrives as -1.
        const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.QueuePointer(
            {PointerEvent::Type::Wheel, pointer_, Vec2{wheel.preciseX * flip, wheel.preciseY * flip}});
    }

    // One finger drives the pointer.
    void Finger(Engine::Input& input, const SDL_Event& event) {
        const SDL_TouchFingerEvent& finger = event.tfinger;
        const Vec2 position = FingerPosition(finger.x, finger.y);
        if (event.type == SDL_FINGERDOWN) {
            // Further fingers are ignored while one is tracked. They are not adopted when it lifts
            // either: the next finger to go down takes over.
            if (finger_) return;
            finger_ = finger.fingerId;
            Pointer(input, PointerEvent::Type::Down, position);
            return;
        }
        // An empty finger_ differs from every id, so motion and release without a tracked press
        // end here too.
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
    // The software renderer's picture, when drawing is not accelerated.
    SurfacePtr frame_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<MixerAudio> mixer_;
    // Set only when mixer_ is null, so exactly one of the two serves Audio().
    std::unique_ptr<RecordingAudio> silent_;
    Vec2 pointer_;
    std::optional<SDL_FingerID> finger_;
    bool closed_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool exposed_ = false;
    // The state the caller was last told, which starts as running.
    bool reportedPaused_ = false;
};

// Tries the accelerated renderer first and falls back to software. Failure shows as a null
// renderer, which the caller checks.
WindowDrawing CreateWindowDrawing(SDL_Window* window, Vec2 screenSize) {
    WindowDrawing drawing;
    drawing.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (drawing.renderer) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(drawing.renderer, &info);
        LogInfo(std::string("window renderer: ") + (info.name ? info.name : "?") + " (accelerated)");
        return drawing;
    }
    drawing.frame.reset(SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(screenSize.x), static_cast<int>(screenSize.y), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!drawing.frame) return drawing;
    // A surface with alpha blends by default; the frame has to replace the window's pixels instead
    // of mixing with them.
    SDL_SetSurfaceBlendMode(drawing.frame.get(), SDL_BLENDMODE_NONE);
    // The renderer keeps drawing into this surface, so the frame must outlive it.
    drawing.renderer = SDL_CreateSoftwareRenderer(drawing.frame.get());
    if (drawing.renderer) LogInfo("window renderer: software, into a frame of our own");
    return drawing;
}

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const BackendOptions& options) {
    // The hints come before the window and renderer are created, as SDL reads some of them only
    // then. Trapping Android's back button makes it arrive as a key, which KeyOf turns into
    // Key::Back, and with vsync off presenting does not wait for the display.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
    std::unique_ptr<SDL_Window, WindowDestroyer> window(
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(options.windowSize.x), static_cast<int>(options.windowSize.y),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    WindowDrawing drawing = window ? CreateWindowDrawing(window.get(), options.screenSize) : WindowDrawing{};
    if (!drawing.renderer) {
        LogWarning(std::string("no window: ") + SDL_GetError());
        // The window has to go before the video subsystem it belongs to.
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    return std::make_unique<SdlBackend>(options, window.release(), std::move(drawing));
}

}  // namespace Zorvik::Backends
