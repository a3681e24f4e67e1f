/*
 * Draws one crowded scene twice, with the headless backend's own renderer and with a renderer that
 * passes plain meshes straight to SDL_RenderGeometry, and compares the screenshots pixel by pixel.
 * The scene builder fills the screen with shapes, fills, sprites, a mask and labels, and the
 * engine is stepped once so that both pictures come from the same state. Both go through a PNG
 * file in a folder made for the test and come back as packed RGB bytes. The test fails if a pixel
 * differs by more than a small tolerance or if too little was drawn.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/Backend.h"
#include "backends/SdlRenderer.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/SpriteFactory.h"

namespace Zorvik::Backends {
namespace {

namespace fs = std::filesystem;
using Engine::Color;
using Engine::FillMethod;
using Engine::GameObject;
using Engine::Image;
using Engine::ImageShape;
using Engine::Vec2;

// The reference surface gets this size, and the test asserts that the backend's screenshot has it
// too. The two must agree, since pixels are compared by index.
constexpr Vec2 ScreenSize{720, 1280};

// Draws every mesh through SDL_RenderGeometry, as the headless backend did before it filled
// one-colour meshes itself; text and sprites go through an SdlRenderer on the same SDL renderer.
// Scenes drawn with it must not clip everything away, which it does not track.
class GeometryRenderer final : public Engine::IRenderer {
public:
    // Members are initialised in the order they are declared, and each one here needs the one
    // before it: the surface, the SDL renderer drawing into it, then the inner renderer on top.
    // Reordering the fields would break this.
    explicit GeometryRenderer(const fs::path& fontDir)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(ScreenSize.x),
                                                  static_cast<int>(ScreenSize.y), 32,
                                                  SDL_PIXELFORMAT_ARGB8888)),
          sdl_(SDL_CreateSoftwareRenderer(surface_)),
          inner_(std::make_unique<SdlRenderer>(sdl_, ScreenSize, fontDir, false)) {}
    ~GeometryRenderer() override {
        // Teardown runs in reverse: the inner renderer goes while its SDL renderer still exists,
        // and the surface goes last because the software renderer draws into it.
        inner_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    // The destructor frees two raw pointers, so a copy would free them twice.
    GeometryRenderer(const GeometryRenderer&) = delete;
    GeometryRenderer& operator=(const GeometryRenderer&) = delete;

    void BeginFrame(Color clear) override { inner_->BeginFrame(clear); }
    void DrawTriangles(std::span<const Engine::Vertex> vertices, std::span<const int> indices,
                       const Engine::Sprite* sprite) override {
        // Only meshes without a sprite take the SDL_RenderGeometry route below.
        if (sprite) return inner_->DrawTriangles(vertices, indices, sprite);
        std::vector<SDL_Vertex> converted;
        for (const Engine::Vertex& v : vertices) {
            // Scales a 0 to 1 channel to a byte, rounding to the nearest: 0.5 gives 127.5 and so
            // 128. Nothing is clamped, so colours must stay within 0 to 1.
            const auto channel = [](float c) { return static_cast<std::uint8_t>(std::lround(c * 255)); };
            converted.push_back(
                {{v.position.x, v.position.y},
                 {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)},
                 {v.uv.x, v.uv.y}});
        }
        // SDL refuses an index count that is not a multiple of three, so leftover indices are cut
        // off: 8 become 6, which is two triangles.
        SDL_RenderGeometry(sdl_, nullptr, converted.data(), static_cast<int>(converted.size()),
                           indices.data(), static_cast<int>(indices.size() - indices.size() % 3));
    }
    void DrawText(std::string_view utf8, const Engine::TextStyle& style,
                  const Engine::Affine2D& transform) override {
        inner_->DrawText(utf8, style, transform);
    }
    // The direct geometry calls learn of a clip only through what the inner renderer sets on the
    // SDL renderer they share.
    void PushClip(const Engine::Rect& screenRect) override { inner_->PushClip(screenRect); }
    void PopClip() override { inner_->PopClip(); }
    void EndFrame() override { inner_->EndFrame(); }
    bool SaveScreenshot(const std::string& path) override { return inner_->SaveScreenshot(path); }
    float Width(std::string_view utf8, float size, bool bold) const override {
        return inner_->Width(utf8, size, bold);
    }
    float LineHeight(float size, bool bold) const override { return inner_->LineHeight(size, bold); }

private:
    SDL_Surface* surface_;
    SDL_Renderer* sdl_;
    std::unique_ptr<SdlRenderer> inner_;
};

// Pixels are packed row by row without padding, three bytes each, so pixel p starts at p * 3. A
// picture that could not be loaded has zero size and no bytes.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    // Returns the largest difference among the three channels: (10, 20, 30) against (12, 20, 25)
    // gives 5. The bytes widen to int before the subtraction, so it may go negative. Both pictures
    // must contain the pixel, as nothing checks the index.
    int Difference(const Picture& other, std::size_t pixel) const {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(rgb[pixel * 3 + c] - other.rgb[pixel * 3 + c]));
        return worst;
    }
};

Picture LoadPng(const fs::path& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return picture;
    // Converting gives the bytes the order red, green, blue whatever format the PNG was decoded
    // to.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    picture.width = rgb->w;
    picture.height = rgb->h;
    // Rows are copied one by one because the pitch may exceed the visible bytes: a row of 3 pixels
    // holds 9 bytes, which SDL may pad to 12.
    for (int y = 0; y < rgb->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(rgb->pixels) + static_cast<std::size_t>(y) * rgb->pitch;
        picture.rgb.insert(picture.rgb.end(), row, row + rgb->w * 3);
    }
    SDL_FreeSurface(rgb);
    return picture;
}

// The offset counts from the parent's centre. The default rotation and scale leave the object
// upright and at its own size.
GameObject* Place(GameObject* parent, Vec2 size, Vec2 offset, float rotation = 0, Vec2 scale = {1, 1}) {
    GameObject* object = GameObject::Create("Part", parent);
    object->Rect().Center(size, offset);
    object->Rect().rotation = rotation;
    object->Rect().localScale = scale;
    return object;
}

// Returns the component, so that callers can add a radius, border, fill or sprite before the scene
// is first drawn.
Image* AddImage(GameObject* parent, Vec2 size, Vec2 offset, ImageShape shape, Color color, float rotation = 0,
                Vec2 scale = {1, 1}) {
    Image* image = Place(parent, size, offset, rotation, scale)->AddComponent<Image>();
    image->shape = shape;
    image->color = color;
    return image;
}

// Something of everything the widgets draw, at whole and fractional positions.
void BuildShowcase(Engine::Scene& scene) {
    GameObject* root = scene.CreateRoot("Root");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>();
    // The backdrop covers about 95 percent of the screen in a colour that is not black, which
    // satisfies the test's last check. Its fractional size and offset put its edges between
    // pixels.
    AddImage(root, {700.4f, 1250.6f}, {0.3f, 0.7f}, ImageShape::Rect, Color::Rgb(0x1d5c45));

    const Color gold = Color::Rgb(0xf2c230);
    const Color red = Color::Rgb(0xd0342c, 0.6f);
    // Five columns, centred at -280, -140, 0, 140 and 280. The buttons shift by a further quarter
    // pixel per column, while their radius grows from 0 to 24 and their border from 1.5 to 5.5.
    for (int i = 0; i < 5; ++i) {
        const float x = -280.0f + 140.0f * static_cast<float>(i);
        Image* button = AddImage(root, {120, 56.5f}, {x + 0.25f * static_cast<float>(i), -560},
                                 ImageShape::RoundedRect, Color::Rgb(0xffffff, 0.7f));
        button->cornerRadius = 6.0f * static_cast<float>(i);
        button->borderColor = gold;
        button->borderWidth = 1.5f + static_cast<float>(i);
        // The size grows from 30 by 30 to 110 by 60, so the row goes from a round circle to a flat
        // ellipse.
        AddImage(root, {30.0f + 20.0f * static_cast<float>(i), 30.0f + 7.5f * static_cast<float>(i)},
                 {x, -470.3f}, ImageShape::Circle, i % 2 ? gold : red);
        Image* ring = AddImage(root, {90, 90}, {x, -360}, ImageShape::Circle, Color::Rgb(0x2050a0, 0.5f));
        ring->borderColor = Color::White();
        ring->borderWidth = 4.5f;
    }

    // Turns of 90 and 180 keep the edges parallel to the screen; the other three make them slope.
    const float angles[] = {30, 90, -45, 180, 12.5f};
    for (int i = 0; i < 5; ++i) {
        const float x = -280.0f + 140.0f * static_cast<float>(i);
        const ImageShape shape = i % 2 ? ImageShape::RoundedRect : ImageShape::Rect;
        Image* turned = AddImage(root, {100, 60}, {x, -240}, shape, red, angles[i]);
        turned->cornerRadius = 12;
        // The middle circle has a negative vertical scale. Mirroring a mesh along one axis
        // reverses the winding of its triangles, so that case is drawn as well.
        AddImage(root, {60, 40}, {x, -150}, ImageShape::Circle, gold, 0,
                 {0.7f + 0.3f * static_cast<float>(i), i == 2 ? -1.2f : 1.1f});
    }

    // Three methods by five columns. The amounts are 0.15, 0.34, 0.53, 0.72 and 0.91, so no fill
    // is empty or full; the origins run 0, 1, 2, 3, 0, and columns 0 and 3 fill anticlockwise.
    const FillMethod methods[] = {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360};
    for (int m = 0; m < 3; ++m) {
        for (int i = 0; i < 5; ++i) {
            const float x = -280.0f + 140.0f * static_cast<float>(i);
            Image* fill = AddImage(root, {110, 80}, {x, -40.0f + 100.0f * static_cast<float>(m)},
                                   i % 2 ? ImageShape::Circle : ImageShape::RoundedRect, i % 2 ? gold : red);
            fill->cornerRadius = 16;
            fill->fillMethod = methods[m];
            fill->fillOrigin = i % 4;
            fill->fillClockwise = i % 3 != 0;
            fill->fillAmount = 0.15f + 0.19f * static_cast<float>(i);
        }
    }

    // One sprite serves all four images, at 0, 20, 40 and 60 degrees, with the aspect ratio kept
    // in every second one.
    const Engine::SpritePtr disc = Engine::SpriteFactory::Circle(48, Color::Rgb(0xe0e0ff));
    for (int i = 0; i < 4; ++i) {
        Image* sprite = AddImage(root, {96, 64}, {-240.0f + 160.0f * static_cast<float>(i), 280},
                                 ImageShape::Rect, Color::White(), 20.0f * static_cast<float>(i));
        sprite->sprite = disc;
        sprite->preserveAspect = i % 2 == 0;
    }

    GameObject* faded = Place(root, {600, 120}, {0, 400});
    faded->AddComponent<Engine::CanvasGroup>()->alpha = 0.5f;
    AddImage(faded, {600, 120}, {}, ImageShape::RoundedRect, Color::Rgb(0x000000))->cornerRadius = 30;
    // The circle's centre lies half a pixel outside the mask's left edge and the bar is wider than
    // the mask, so both are cut yet still partly visible. That keeps the clip from becoming empty,
    // which GeometryRenderer could not handle.
    GameObject* masked = Place(faded, {400, 60}, {0, 0});
    masked->AddComponent<Engine::RectMask>();
    AddImage(masked, {120, 120}, {-200.5f, 10.5f}, ImageShape::Circle, gold);
    AddImage(masked, {600, 20}, {0, 25}, ImageShape::Rect, red, 3);

    const char* texts[] = {"Ludo", "<b>₹500</b>", "खेलें", "Play खेलें ₹10"};
    for (int i = 0; i < 4; ++i) {
        auto* label =
            Place(root, {320, 60},
                  // NOLINTNEXTLINE(bugprone-integer-division): i / 2 is the row, a whole number by intent.
                  {-170.0f + 340.0f * static_cast<float>(i % 2), 520.0f + 70.0f * static_cast<float>(i / 2)},
                  i == 3 ? 8.0f : 0.0f)
                ->AddComponent<Engine::Label>();
        label->SetText(texts[i]);
        label->fontSize = 28 + 4.0f * static_cast<float>(i);
        label->outlineWidth = i == 1 ? 2 : 0;
    }
}

// The engine keeps the address of the backend's renderer for measuring text. Since engine_ is
// declared after backend_, it is destroyed first. The reference renderer takes its font folder
// from the same options_.
class FastPath : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's files.
        dir_ = fs::temp_directory_path() / ("fast_path_tests_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        backend_ = CreateHeadlessBackend(options_);
        engine_.SetTextMetrics(&backend_->Renderer());
    }
    void TearDown() override {
        // With an error code passed in, a failed removal does not throw out of the teardown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Draws the scene as it stands, without a time step. A failed save is recorded, but the call
    // goes on and returns an empty picture, so callers must check the size before reading pixels.
    Picture Shoot(Engine::IRenderer& renderer, const std::string& name) {
        engine_.Render(renderer);
        const fs::path file = dir_ / (name + ".png");
        EXPECT_TRUE(renderer.SaveScreenshot(file.string()));
        return LoadPng(file);
    }

    BackendOptions options_;
    std::unique_ptr<Backend> backend_;
    Engine::Engine engine_;
    fs::path dir_;
};

TEST_F(FastPath, ScreenshotMatchesDrawingEveryMeshAsTriangles) {
    engine_.Scenes().RegisterScene("Showcase", BuildShowcase);
    engine_.Scenes().LoadScene("Showcase");
    // This one step, taken without a renderer, comes before both pictures. Stepping between them
    // could let the scene change and the comparison would lose its meaning.
    engine_.Frame(1.0 / 60);
    GeometryRenderer reference(options_.fontDir);
    const Picture expected = Shoot(reference, "geometry");
    const Picture actual = Shoot(backend_->Renderer(), "fast");
    // These checks must stop the test before the loop, which indexes both pictures with the same p
    // and divides by the width.
    ASSERT_EQ(actual.width, static_cast<int>(ScreenSize.x));
    ASSERT_EQ(actual.height, static_cast<int>(ScreenSize.y));
    ASSERT_EQ(expected.rgb.size(), actual.rgb.size());

    // Blending may round a channel differently; a pixel filled or left wrongly differs far more.
    constexpr int Tolerance = 2;
    int wrong = 0;
    int drawn = 0;
    std::string first;
    const std::size_t pixels = actual.rgb.size() / 3;
    for (std::size_t p = 0; p < pixels; ++p) {
        drawn += actual.rgb[p * 3] != 0 || actual.rgb[p * 3 + 1] != 0 || actual.rgb[p * 3 + 2] != 0;
        if (expected.Difference(actual, p) <= Tolerance) continue;
        // Only the first bad pixel is noted, as column and row: p = 1450 at a width of 720 gives
        // "10,2".
        if (wrong++ == 0)
            first = std::to_string(p % static_cast<std::size_t>(actual.width)) + "," +
                    std::to_string(p / static_cast<std::size_t>(actual.width));
    }
    EXPECT_EQ(wrong, 0) << "first at " << first;
    // Two black pictures would match perfectly, so the comparison counts only if much was drawn.
    EXPECT_GT(drawn, static_cast<int>(pixels) / 2) << "the showcase must cover most of the screen";
}

}  // namespace
}  // namespace Zorvik::Backends
