/*
 * Pushes synthetic SDL events at the SDL backend's window and checks what comes out in the engine,
 * then draws through the backend and checks the pixels. Events go from SDL's queue through
 * PumpEvents into an Engine::Input, whose BeginFrame makes them readable as one frame's pointer
 * events, keys and text. Pictures are read back either from the window surface, in window pixels
 * with the bars around the screen, or from a saved screenshot of 720x1280. The fixture makes a
 * backend and finds its window before a test body runs. The scrolling test feeds a whole engine
 * instead of the fixture's input, and the decoder test at the end needs no window.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/Backend.h"
#include "backends/ImageDecoder.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/ScrollRect.h"

namespace Zorvik::Backends {
namespace {

namespace fs = std::filesystem;
using Engine::Key;
using Engine::PointerEvent;

// SDL's dummy video driver gives a real window and renderer without a display.
class SdlWindow : public ::testing::Test {
protected:
    // SDL reads both variables when it starts its video and audio, so they have to be set before
    // the backend is created.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend_ = CreateSdlBackend({});
        // GTEST_SKIP returns from SetUp and the test body is then not run, so the tests use
        // backend_ without checking it for null.
        if (!backend_) GTEST_SKIP() << "SDL has no dummy video driver here";
        // The window is found by trying ids, since SDL_GetWindowFromID gives null for an id not in
        // use. The loop stops at the first hit.
        for (Uint32 id = 1; id < 64 && !window_; ++id) window_ = SDL_GetWindowFromID(id);
        ASSERT_NE(window_, nullptr);
    }

    // SDL_PushEvent copies the event and returns 1 once it is queued, 0 if a filter dropped it and
    // a negative number on failure. A failed ASSERT here leaves only Push, and the calling test
    // goes on.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    // SDL_Event is a union, so this fills the window member of a zeroed event; callers that use
    // the key, text or wheel member write that member's windowID as well.
    SDL_Event WindowEvent(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        event.window.windowID = SDL_GetWindowID(window_);
        return event;
    }
    // Takes window pixels, not screen units. Every type but motion becomes a single click of the
    // left button, pressed for SDL_MOUSEBUTTONDOWN and released otherwise.
    SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event event = WindowEvent(type);
        if (type == SDL_MOUSEMOTION) {
            // The values follow SDL's field order: type, time, window, mouse id, held buttons, x,
            // y and relative motion. Held buttons stay 0 even in a drag, so a drag is known only
            // by the button event before it.
            event.motion = {type, 0, SDL_GetWindowID(window_), 0, 0, x, y, 0, 0};
        } else {
            event.button = {type,
                            0,
                            SDL_GetWindowID(window_),
                            0,
                            SDL_BUTTON_LEFT,
                            static_cast<Uint8>(type == SDL_MOUSEBUTTONDOWN),
                            1,
                            0,
                            x,
                            y};
        }
        return event;
    }
    // Takes keycode and scancode separately, because the Android back key is tested with an
    // unknown keycode and can be told by its scancode alone.
    SDL_Event KeyDown(SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, bool repeat = false) {
        SDL_Event event = WindowEvent(SDL_KEYDOWN);
        event.key.windowID = SDL_GetWindowID(window_);
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        return event;
    }

    // BeginFrame has to follow the pump, as it turns what was queued into the lists the tests
    // read. Those lists hold one frame: a key from an earlier Pump is gone after the next one.
    Engine::Input& Pump() {
        EXPECT_TRUE(backend_->PumpEvents(input_));
        input_.BeginFrame();
        return input_;
    }

    std::unique_ptr<Backend> backend_;
    // Borrowed from the backend, so the fixture does not destroy it.
    SDL_Window* window_ = nullptr;
    Engine::Input input_;
};

// One window pixel is 1 / 0.5625, about 1.78 screen units, so a tolerance of 1.5 forgives rounding
// inside a pixel but not a whole pixel of offset.
void ExpectPointer(const PointerEvent& e, PointerEvent::Type type, float x, float y) {
    EXPECT_EQ(e.type, type);
    EXPECT_NEAR(e.position.x, x, 1.5f);
    EXPECT_NEAR(e.position.y, y, 1.5f);
}

// Seven events go in and six come out. The mouse positions are divided by 0.5625: window x 100
// becomes 177.8 and y 719 becomes 1278.2.
TEST_F(SdlWindow, MouseAndTouchArriveInScreenUnits) {
    EXPECT_FALSE(backend_->Headless());
    // The 405x720 window shows the 720x1280 screen at 0.5625.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    Push(Mouse(SDL_MOUSEMOTION, 202, 360));
    Push(Mouse(SDL_MOUSEBUTTONUP, 404, 719));
    SDL_Event touch = WindowEvent(SDL_FINGERDOWN);
    // SDL gives touch positions as fractions of the window, so 0.25 and 0.75 land at 0.25 * 720 =
    // 180 and 0.75 * 1280 = 960.
    touch.tfinger = {SDL_FINGERDOWN, 0, 1, 7, 0.25f, 0.75f, 0, 0, 1, SDL_GetWindowID(window_)};
    Push(touch);
    SDL_Event other = touch;
    // A second finger put down while finger 7 is still held must give no pointer event, which is
    // why the count below is one short of the pushes.
    other.tfinger.fingerId = 8;
    Push(other);
    touch.type = touch.tfinger.type = SDL_FINGERUP;
    Push(touch);
    SDL_Event wheel = WindowEvent(SDL_MOUSEWHEEL);
    wheel.wheel.windowID = SDL_GetWindowID(window_);
    // SDL carries the wheel both as whole notches and as a float; both are set alike, so the
    // result is 2 whichever is read.
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2;
    Push(wheel);

    const auto& events = Pump().FramePointerEvents();
    ASSERT_EQ(events.size(), 6u);
    ExpectPointer(events[0], PointerEvent::Type::Down, 177.8f, 355.6f);
    ExpectPointer(events[1], PointerEvent::Type::Move, 359.1f, 640);
    ExpectPointer(events[2], PointerEvent::Type::Up, 718.2f, 1278.2f);
    ExpectPointer(events[3], PointerEvent::Type::Down, 180, 960);
    ExpectPointer(events[4], PointerEvent::Type::Up, 180, 960);
    // The wheel event was given no position, so it is expected where the pointer last was, at the
    // lifted finger and not at the mouse's last place.
    ExpectPointer(events[5], PointerEvent::Type::Wheel, 180, 960);
    EXPECT_EQ(events[5].wheel.y, 2);
}

// The window's picture at a window pixel, as 0xRRGGBB.
Uint32 WindowPixel(SDL_Window* window, int x, int y) {
    // The surface is fetched anew on each call because a resize makes the former one invalid. It
    // belongs to the window and is not freed here.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    // The value returned on failure has bits set above the lowest 24, so it cannot equal any
    // 0xRRGGBB colour and the comparison in the test fails.
    if (!surface || x >= surface->w || y >= surface->h) return 0xdeadbeef;
    Uint32 pixel = 0;
    // Rows lie pitch bytes apart, which may be more than the width needs, and x * 4 holds for
    // surfaces of 32 bits a pixel.
    std::memcpy(&pixel, static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b;
}

// Paints the upper half, y 0 to 640, red and leaves the lower half in the green of the clear, so a
// single pixel tells which half of the screen landed there.
void DrawSplitScreen(Engine::IRenderer& renderer) {
    const Engine::Color red = Engine::Color::Rgb(0xff0000);
    const std::array<Engine::Vertex, 4> top{
        Engine::Vertex{{0, 0}, red, {}}, Engine::Vertex{{720, 0}, red, {}},
        Engine::Vertex{{720, 640}, red, {}}, Engine::Vertex{{0, 640}, red, {}}};
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    renderer.BeginFrame(Engine::Color::Rgb(0x00ff00));
    renderer.DrawTriangles(top, indices, nullptr);
    renderer.EndFrame();
}

TEST_F(SdlWindow, WiderWindowLetterboxesTheScreen) {
    // The height limits the scale: 720 / 1280 = 0.5625 is less than 810 / 720 = 1.125. The screen
    // is then 405 wide, and half of the remaining 405 is left on each side.
    SDL_SetWindowSize(window_, 810, 720);
    Pump();
    DrawSplitScreen(backend_->Renderer());
    backend_->Present();
    // Black bars left and right of the screen, which spans window x 202.5..607.5.
    for (const int x : {5, 200, 610, 805}) EXPECT_EQ(WindowPixel(window_, x, 100), 0x000000u) << x;
    // The points keep a few pixels away from the screen's edges. Window y 100 is screen y 178, in
    // the red half, and 620 is screen y 1102, in the green one.
    EXPECT_EQ(WindowPixel(window_, 210, 100), 0xff0000u);
    EXPECT_EQ(WindowPixel(window_, 600, 620), 0x00ff00u);
    // The screen now spans window x 202.5..607.5 at 0.5625.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 405, 360));
    SDL_Event touch = WindowEvent(SDL_FINGERDOWN);
    // The fraction counts the whole window, bars included: 0.375 * 810 = 303.75, less the bar of
    // 202.5 is 101.25, and divided by 0.5625 that is 180.
    touch.tfinger = {SDL_FINGERDOWN, 0, 1, 7, 0.375f, 0.5f, 0, 0, 1, SDL_GetWindowID(window_)};
    Push(touch);
    const auto& events = Pump().FramePointerEvents();
    ASSERT_EQ(events.size(), 2u);
    ExpectPointer(events[0], PointerEvent::Type::Down, 360, 640);
    ExpectPointer(events[1], PointerEvent::Type::Down, 180, 640);
}

// Here the width limits the scale, so the screen is 720 high in a window of 1000 and each bar
// takes 140. The picture is drawn and presented once at the old size, and only then is the window
// resized.
TEST_F(SdlWindow, TallerWindowAfterAResizeBarsAboveAndBelow) {
    DrawSplitScreen(backend_->Renderer());
    backend_->Present();
    SDL_SetWindowSize(window_, 405, 1000);
    Pump();
    // Nothing new is drawn: the resized window is given the last picture again.
    backend_->Present();
    // The screen spans window y 140..860 at 0.5625.
    for (const int y : {2, 138, 862, 997}) EXPECT_EQ(WindowPixel(window_, 200, y), 0x000000u) << y;
    EXPECT_EQ(WindowPixel(window_, 200, 145), 0xff0000u);
    EXPECT_EQ(WindowPixel(window_, 200, 855), 0x00ff00u);
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 101, 500));
    SDL_Event touch = WindowEvent(SDL_FINGERDOWN);
    // This touch falls in the upper bar: 0.05 * 1000 = 50 lies above the screen's start at 140 and
    // would be screen y -160. It is expected at 0, held to the screen's edge.
    touch.tfinger = {SDL_FINGERDOWN, 0, 1, 7, 0.5f, 0.05f, 0, 0, 1, SDL_GetWindowID(window_)};
    Push(touch);
    const auto& events = Pump().FramePointerEvents();
    ASSERT_EQ(events.size(), 2u);
    ExpectPointer(events[0], PointerEvent::Type::Down, 180, 640);
    ExpectPointer(events[1], PointerEvent::Type::Down, 360, 0);
}

// Sends the renderer's picture through a PNG file and back. The process id in the name keeps test
// processes running side by side from overwriting each other's file. Null means that saving or
// decoding failed.
Engine::SpritePtr Shot(Engine::IRenderer& renderer, const std::string& name) {
    const fs::path file =
        fs::temp_directory_path() / ("backend_tests_" + name + "_" + std::to_string(::getpid()) + ".png");
    if (!renderer.SaveScreenshot(file.string())) return nullptr;
    Engine::SpritePtr shot = DecodeImage(file);
    fs::remove(file);
    return shot;
}

// A four-band gradient over the screen, a glow stretched far past its size, and text, as the splash has.
void BuildGlowScene(Engine::Scene& scene) {
    Engine::GameObject* root = scene.CreateRoot("Root");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>();
    auto gradient = std::make_shared<Engine::Sprite>(Engine::Sprite{"Gradient", 2, 4, {}});
    // Two pixels of one colour for each of the four bands give 2 * 4 * 4 = 32 bytes, row by row
    // from the top, which has to match the sprite's stated size.
    for (const std::uint32_t rgb : {0x102040u, 0x4060a0u, 0xc06030u, 0xf0d060u})
        for (int x = 0; x < 2; ++x)
            gradient->rgba.insert(gradient->rgba.end(),
                                  {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                   static_cast<std::uint8_t>(rgb), 255});
    Engine::GameObject* back = Engine::GameObject::Create("Back", root);
    back->Rect().Stretch();
    back->AddComponent<Engine::Image>()->sprite = gradient;
    // An odd size puts the centre on a pixel, 27, with as many pixels on either side.
    constexpr int Size = 55;
    constexpr int Centre = Size / 2;
    auto glow = std::make_shared<Engine::Sprite>(Engine::Sprite{"Glow", Size, Size, {}});
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const float d = std::hypot(static_cast<float>(x - Centre), static_cast<float>(y - Centre));
            // Alpha falls in a straight line from the centre and is cut off at 0 in the corners:
            // there d is about 38.2 and 1 - 38.2 / 27.5 is negative. The centre itself gets 200,
            // so the glow is nowhere opaque.
            const float alpha = std::clamp(1.0f - d / (Size / 2.0f), 0.0f, 1.0f);
            glow->rgba.insert(glow->rgba.end(), {255, 230, 160, static_cast<std::uint8_t>(alpha * 200)});
        }
    }
    Engine::GameObject* shine = Engine::GameObject::Create("Glow", root);
    // At 1100 units the sprite is stretched 20 times and is wider than the 720 of the screen, so
    // drawing it also has to cut it at the sides.
    shine->Rect().Center({1100, 1100}, {0, -100});
    shine->AddComponent<Engine::Image>()->sprite = glow;
    Engine::GameObject* title = Engine::GameObject::Create("Title", root);
    title->Rect().Center({600, 80}, {0, 300});
    auto* label = title->AddComponent<Engine::Label>();
    label->SetText("Play खेलें ₹10");
    label->fontSize = 44;
    label->outlineWidth = 2;
}

TEST_F(SdlWindow, WindowDrawsTheSamePictureAsTheHeadlessBackend) {
    const std::unique_ptr<Backend> headless = CreateHeadlessBackend({});
    Engine::Engine engine;
    // Both renderers draw one scene measured with one set of text metrics, so a difference comes
    // from the drawing and not from the layout. The engine keeps a pointer into headless, which is
    // declared first and so outlives it.
    engine.SetTextMetrics(&headless->Renderer());
    engine.Scenes().RegisterScene("Glow", BuildGlowScene);
    engine.Scenes().LoadScene("Glow");
    engine.Frame(1.0 / 60);
    engine.Render(headless->Renderer());
    engine.Render(backend_->Renderer());
    backend_->Present();
    const Engine::SpritePtr expected = Shot(headless->Renderer(), "headless");
    const Engine::SpritePtr actual = Shot(backend_->Renderer(), "window");
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(actual, nullptr);
    // The window is 405x720, yet the shot has the screen's size, so the two pictures can be
    // compared byte by byte.
    ASSERT_EQ(actual->width, 720);
    ASSERT_EQ(actual->height, 1280);
    ASSERT_EQ(actual->rgba.size(), expected->rgba.size());
    int worst = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < actual->rgba.size(); ++i) {
        // The bytes are widened to int before the subtraction, so a negative difference does not
        // wrap.
        const int difference = std::abs(actual->rgba[i] - expected->rgba[i]);
        if (difference > worst) {
            worst = difference;
            // Four bytes make a pixel, so byte 2884 belongs to pixel 721, which the message below
            // prints as 1,1.
            at = i / 4;
        }
    }
    EXPECT_LE(worst, 1) << "at " << at % 720 << "," << at / 720;
    // The glow lightens the middle of the gradient, and the text is drawn over both.
    const auto pixel = [&](int x, int y) {
        return &actual->rgba[(static_cast<std::size_t>(y) * 720 + x) * 4];
    };
    EXPECT_GT(pixel(360, 540)[0], 0x40);
    // Compares red, green and blue of the top left and bottom left pixels. The gradient's first
    // and last bands differ, so two equally blank pictures would pass the comparison above but
    // fail here.
    EXPECT_NE(std::vector(pixel(0, 0), pixel(0, 0) + 3), std::vector(pixel(0, 1279), pixel(0, 1279) + 3));
}

TEST_F(SdlWindow, KeysAndTextReachTheInputQueue) {
    struct KeyCase {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        bool repeat;
        // No value means that the event must put no key in the queue.
        std::optional<Key> key;
    };
    // A held Escape must not go back again and again, while Backspace and Left do repeat. A letter
    // gives no key here; characters come as text events, tested below.
    const std::vector<KeyCase> cases{
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false, Key::Back},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true, std::nullopt},
        {SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK, false, Key::Back},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, false, Key::Enter},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, false, Key::Enter},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true, Key::Backspace},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, false, Key::Delete},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, true, Key::Left},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, false, Key::Right},
        {SDLK_HOME, SDL_SCANCODE_HOME, false, Key::Home},
        {SDLK_END, SDL_SCANCODE_END, false, Key::End},
        {SDLK_TAB, SDL_SCANCODE_TAB, false, Key::Tab},
        {SDLK_a, SDL_SCANCODE_A, false, std::nullopt},
    };
    for (const KeyCase& c : cases) {
        Push(KeyDown(c.sym, c.scancode, c.repeat));
        // Pumping after each push gives each case a frame of its own, so one key at most can be in
        // the list.
        const auto& keys = Pump().FrameKeys();
        if (c.key) {
            ASSERT_EQ(keys.size(), 1u) << c.sym;
            EXPECT_EQ(keys[0], *c.key) << c.sym;
        } else {
            EXPECT_TRUE(keys.empty()) << c.sym;
        }
    }
    SDL_Event text = WindowEvent(SDL_TEXTINPUT);
    text.text.windowID = SDL_GetWindowID(window_);
    std::strcpy(text.text.text, "खे");
    Push(text);
    std::strcpy(text.text.text, "l");
    Push(text);
    // Both text events fell into one frame and are joined in the order they came, with the
    // multi-byte characters kept whole.
    EXPECT_EQ(Pump().FrameText(), "खेl");
}

// Losing focus and being minimised both pause, and the pause ends when neither holds. A change is
// reported only when that combined state flips: the minimising adds nothing to a pause already on,
// and the regained focus does not end it before the restore.
TEST_F(SdlWindow, FocusAndMinimisingPauseOnceEach) {
    EXPECT_EQ(backend_->TakePauseChange(), std::nullopt);
    const auto window = [this](Uint8 what) {
        SDL_Event event = WindowEvent(SDL_WINDOWEVENT);
        event.window.event = what;
        Push(event);
        Pump();
        return backend_->TakePauseChange();
    };
    EXPECT_EQ(window(SDL_WINDOWEVENT_FOCUS_LOST), true);
    // Taking the change uses it up, so a second call has nothing to report.
    EXPECT_EQ(backend_->TakePauseChange(), std::nullopt);
    EXPECT_EQ(window(SDL_WINDOWEVENT_MINIMIZED), std::nullopt);
    EXPECT_EQ(window(SDL_WINDOWEVENT_FOCUS_GAINED), std::nullopt) << "still minimised";
    EXPECT_EQ(window(SDL_WINDOWEVENT_RESTORED), false);
}

TEST_F(SdlWindow, ClosingTheWindowEndsThePump) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // The fixture's Pump is not used here because it expects PumpEvents to return true.
    EXPECT_FALSE(backend_->PumpEvents(input_));
}

TEST_F(SdlWindow, PresentedFrameCanStillBeSaved) {
    auto& renderer = backend_->Renderer();
    // The triangle's long side runs from the top right to the bottom left corner, so 10,10 is
    // inside and red, while 710,1270 lies beyond that side and keeps the blue of the clear.
    const std::array<Engine::Vertex, 3> triangle{Engine::Vertex{{0, 0}, Engine::Color::Rgb(0xff0000), {}},
                                                 Engine::Vertex{{720, 0}, Engine::Color::Rgb(0xff0000), {}},
                                                 Engine::Vertex{{0, 1280}, Engine::Color::Rgb(0xff0000), {}}};
    const std::array<int, 3> indices{0, 1, 2};
    renderer.BeginFrame(Engine::Color::Rgb(0x0000ff));
    renderer.DrawTriangles(triangle, indices, nullptr);
    renderer.EndFrame();
    backend_->Present();
    const fs::path file =
        fs::temp_directory_path() / ("backend_tests_window_" + std::to_string(::getpid()) + ".png");
    // Saving comes after Present, so this fails if presenting loses the frame or leaves the
    // renderer with a picture of the window's size.
    ASSERT_TRUE(renderer.SaveScreenshot(file.string()));
    const Engine::SpritePtr shot = DecodeImage(file);
    fs::remove(file);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->width, 720);
    ASSERT_EQ(shot->height, 1280);
    const auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 720 + x) * 4;
        return std::vector<int>{shot->rgba[i], shot->rgba[i + 1], shot->rgba[i + 2], shot->rgba[i + 3]};
    };
    EXPECT_EQ(at(10, 10), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(710, 1270), (std::vector<int>{0, 0, 255, 255}));
}

// The lobby's shape: a backdrop, and over it a scroll view with no graphic whose cards let the pointer
// through; a card's button sits at screen y 590 to 740. Window units are screen units times 0.5625.
TEST_F(SdlWindow, MouseDragAndWheelScrollAViewWithoutClicking) {
    Engine::Engine engine;
    Engine::GameObject* root = engine.Scenes().PersistentScene().CreateRoot("Lobby");
    root->Rect().Stretch();
    Engine::GameObject* backdrop = Engine::GameObject::Create("Backdrop", root);
    backdrop->Rect().Stretch();
    backdrop->AddComponent<Engine::Image>();
    Engine::GameObject* list = Engine::GameObject::Create("List", root);
    // The view spans screen y 240 to 1040. Card 1 starts at 240 + 300 = 540 and its centred button
    // 50 lower, at 590.
    list->Rect().Center({720, 800});
    auto* scroll = list->AddComponent<Engine::ScrollRect>();
    // Without inertia the content stays where the drag leaves it, so its position can be worked
    // out from the pointer's path.
    scroll->inertia = false;
    Engine::GameObject* content = Engine::GameObject::Create("Content", list);
    // With 4000 of content in a view of 800 there are 3200 units to scroll, well beyond the 711
    // that the two drags need.
    content->Rect().Anchor({0, 0}, {720, 4000});
    scroll->content = content;
    int clicks = 0;
    for (int i = 0; i < 12; ++i) {
        Engine::GameObject* card = Engine::GameObject::Create("Card" + std::to_string(i), content);
        card->Rect().Anchor({0, 0}, {660, 250}, {30, 300.0f * static_cast<float>(i)});
        card->AddComponent<Engine::Image>()->raycastTarget = false;
        Engine::GameObject* join = Engine::GameObject::Create("JoinButton", card);
        join->Rect().Center({300, 150});
        join->AddComponent<Engine::Image>();
        join->AddComponent<Engine::Button>()->OnClick.Add([&clicks] { ++clicks; });
    }
    // Queues the events, hands them to the engine's own input and runs one frame, so events passed
    // together are seen in the same frame.
    const auto frame = [&](std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& event : events) Push(event);
        ASSERT_TRUE(backend_->PumpEvents(engine.GetInput()));
        engine.Frame(1.0 / 60);
    };
    // Moves up by 200 window pixels in four frames of 50 each and releases where the last step
    // ended, so the release itself adds no movement.
    const auto drag = [&](int x, int y) {
        frame({Mouse(SDL_MOUSEMOTION, x, y), Mouse(SDL_MOUSEBUTTONDOWN, x, y)});
        for (int step = 1; step <= 4; ++step) frame({Mouse(SDL_MOUSEMOTION, x, y - 50 * step)});
        frame({Mouse(SDL_MOUSEBUTTONUP, x, y - 200)});
    };
    const auto contentY = [&] { return content->Rect().anchoredPosition.y; };
    // Gives the button's centre at the present scroll position in whole window pixels, so it has
    // to be called again after the content has moved.
    const auto buttonInWindow = [&](const char* card) {
        const Engine::Vec2 centre = content->Find(std::string(card) + "/JoinButton")->ScreenRect().Center();
        return std::pair{static_cast<int>(centre.x * 0.5625f), static_cast<int>(centre.y * 0.5625f)};
    };
    frame({});

    drag(60, 170);  // on a card's click-through edge
    // A drag of 200 window pixels is 355.6 screen units. Its last step ends at window y -30, above
    // the window, and still counts in full.
    EXPECT_NEAR(contentY(), -200 / 0.5625f, 2);
    const auto [x, y] = buttonInWindow("Card2");
    // The card moves along with the pointer, so press and release hit the same button; it is the
    // distance dragged that has to keep this from being a click.
    drag(x, y);  // on a button, which a scroll must not click
    EXPECT_NEAR(contentY(), -400 / 0.5625f, 4);
    EXPECT_EQ(clicks, 0);

    SDL_Event wheel = WindowEvent(SDL_MOUSEWHEEL);
    wheel.wheel.windowID = SDL_GetWindowID(window_);
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2;
    // The motion comes first to put the pointer over the list, since the wheel acts where the
    // pointer is. A positive wheel value moves the content back towards its top.
    frame({Mouse(SDL_MOUSEMOTION, 30, 300), wheel});
    EXPECT_NEAR(contentY(), -400 / 0.5625f + 2 * scroll->scrollSensitivity, 4);

    const float before = contentY();
    const auto [tapX, tapY] = buttonInWindow("Card3");
    frame({Mouse(SDL_MOUSEMOTION, tapX, tapY), Mouse(SDL_MOUSEBUTTONDOWN, tapX, tapY)});
    // One pixel off in each direction is about 1.78 screen units, which must neither move the
    // content nor cost the click.
    frame({Mouse(SDL_MOUSEBUTTONUP, tapX + 1, tapY + 1)});
    EXPECT_EQ(contentY(), before);
    EXPECT_EQ(clicks, 1) << "a press that hardly moves is a tap";
}

TEST(ImageDecoder, ReadsPixelsInOrderWithAlpha) {
    const fs::path file =
        fs::temp_directory_path() / ("backend_tests_token_" + std::to_string(::getpid()) + ".png");
    // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, so the
    // vector below can be copied in as it is.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    // The third pixel is blue with alpha 0 and has to come back blue, so the decoder may not
    // multiply colours by alpha or drop those of clear pixels.
    const std::vector<std::uint8_t> pixels{255, 0,  0,  255, 0,  255, 0,  128, 0,  0,  255, 0,
                                           10,  20, 30, 255, 40, 50,  60, 255, 70, 80, 90,  255};
    // Copied row by row, as the surface's pitch may exceed the 12 bytes that three pixels take.
    for (int y = 0; y < 2; ++y)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, pixels.data() + y * 12,
                    12);
    ASSERT_EQ(IMG_SavePNG(surface, file.c_str()), 0);
    SDL_FreeSurface(surface);

    const Engine::SpritePtr sprite = DecodeImage(file);
    fs::remove(file);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, file.stem().string());
    EXPECT_EQ(sprite->width, 3);
    EXPECT_EQ(sprite->height, 2);
    EXPECT_EQ(sprite->rgba, pixels);
    // The file has been removed by now, so this checks that a path with nothing behind it gives
    // null.
    EXPECT_EQ(DecodeImage(file), nullptr);
}

}  // namespace
}  // namespace Zorvik::Backends
