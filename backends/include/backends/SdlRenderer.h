#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/FontLibrary.h"
#include "backends/LruCache.h"
#include "backends/SoftwareFill.h"
#include "engine/Renderer.h"

namespace Zorvik::Backends {

struct SurfaceDestroyer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct TextureDestroyer {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDestroyer>;

// The one drawing path of both backends: triangles through SDL_RenderGeometry, text through
// SDL_ttf (HarfBuzz shaping), clipping through the renderer's clip rectangle. On SDL's software
// renderer one-colour triangles are filled as rectangles covering the same pixels, triangles of
// blended colours are shaded span by span and painted gradients and glows copied by our own code, which
// is much faster there; a sprite on an upright rectangle is copied as a texture rather than drawn as
// triangles, on every renderer.
class SdlRenderer final : public Engine::IRenderer {
public:
    // Draws at the engine's screen size with renderer, which must outlive this object. With
    // offscreenTarget every frame goes to a texture first, which EndFrame scales into the window,
    // so that the finished frame can still be read back after it has been presented. surface, when
    // given, is the one a software renderer draws into; one-colour shapes and clears are then
    // written into it directly, which is several times faster than SDL's own fills.
    SdlRenderer(SDL_Renderer* renderer, Engine::Vec2 screenSize, const std::filesystem::path& fontDir,
                bool offscreenTarget, SDL_Surface* surface = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void BeginFrame(Engine::Color clear) override;
    bool ResumeLastFrame() override;
    void DrawTriangles(std::span<const Engine::Vertex> vertices, std::span<const int> indices,
                       const Engine::Sprite* sprite) override;
    void DrawText(std::string_view utf8, const Engine::TextStyle& style,
                  const Engine::Affine2D& transform) override;
    void PushClip(const Engine::Rect& screenRect) override;
    void PopClip() override;
    void EndFrame() override;
    bool KeepPicture() override;
    bool RestorePicture() override;
    bool SaveScreenshot(const std::string& path) override;

    float Width(std::string_view utf8, float size, bool bold) const override;
    float LineHeight(float size, bool bold) const override;

    // True once after each finished frame: a window need only show a new picture then.
    bool TakeFinishedFrame() { return std::exchange(frameFinished_, false); }
    // Puts the last finished frame into the window again, as after the window was uncovered.
    void ShowLastFrame();

    // Pixel bytes held by the cached sprite and text textures.
    std::size_t TextureBytes() const { return sprites_.Cost() + texts_.Cost(); }
    // Fonts held open; each keeps its own copy of the font file's tables.
    std::size_t OpenFonts() const { return fonts_->OpenFonts(); }

private:
    struct SpriteTexture {
        TexturePtr texture;
        std::string name;
        int width = 0;
        int height = 0;
        const std::uint8_t* pixels = nullptr;
        std::uint64_t checksum = 0;
        bool opaque = false;
        SoftwareFill::Art art = SoftwareFill::Art::Other;
        std::uint64_t drawnInFrame = 0;
    };
    struct TextTexture {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        std::uint64_t drawnInFrame = 0;
    };
    struct TextKey {
        std::string text;
        Script script;
        bool bold;
        int size;
        int outline;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const;
    };

    SpriteTexture* TextureFor(const Engine::Sprite& sprite);
    bool CopySprite(SpriteTexture& sprite, const Engine::Sprite& pixels,
                    std::span<const Engine::Vertex> vertices, std::span<const int> indices);
    const TextTexture* TextureFor(std::string_view run, Script script, bool bold, int size, int outline);
    LineLayout PlaceRuns(std::string_view utf8, bool bold, int size);
    void DrawTextLayer(const LineLayout& line, bool bold, int size, int outline, float scale,
                       Engine::Color color, const Engine::Affine2D& transform);
    void CopyTransformed(SDL_Texture* texture, const Engine::Rect& local, const Engine::Affine2D& transform,
                         Engine::Color color);
    void ApplyClip();
    bool FillShapes(std::span<const Engine::Vertex> vertices, std::span<const int> indices);
    // The triangles' vertices are all of the given colour.
    bool FillSolid(std::span<const Engine::Vertex> vertices, std::span<const int> indices,
                   Engine::Color color);
    // Triangles of blended colours, shaded straight into the surface; false when SDL must draw them.
    bool Shade(std::span<const Engine::Vertex> vertices, std::span<const int> indices);
    void ConvertVertices(std::span<const Engine::Vertex> vertices);
    void DrawGeometry(std::span<const Engine::Vertex> vertices, std::span<const int> indices,
                      SDL_Texture* texture);
    bool DirectSurface() const;
    // Drawing into the frame's picture, unscaled or not, without clips.
    void StartDrawing();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    Engine::Vec2 screenSize_;
    TexturePtr target_;
    // The kept picture: a texture beside target_, or a copy of surface_ when drawing goes into it.
    TexturePtr keptTexture_;
    std::unique_ptr<SDL_Surface, SurfaceDestroyer> keptSurface_;
    std::unique_ptr<FontLibrary> fonts_;
    // A screen draws well under a megabyte of pictures and texts; the bounds leave room for a screen
    // whose frames are drawn in parts, and past them the least recently drawn go.
    static constexpr std::size_t SpriteCacheBytes = 4u << 20;
    static constexpr std::size_t TextCacheBytes = 2u << 20;
    LruCache<const Engine::Sprite*, SpriteTexture> sprites_{512, SpriteCacheBytes};
    LruCache<TextKey, TextTexture, TextKeyHash> texts_{1024, TextCacheBytes};
    // Counts frames begun; a frame begun with BeginFrame and not put over a kept picture draws all
    // its screen, so at its end the textures it did not draw belong to no screen shown any more.
    std::uint64_t frame_ = 0;
    bool wholeFrame_ = false;
    std::vector<Engine::Rect> clips_;
    bool clipEmpty_ = false;
    bool frameFinished_ = false;
    // A frame was finished and its picture stays in target_ or surface_.
    bool hasPicture_ = false;
    bool software_ = false;
    bool fillRects_ = false;
    SDL_Rect viewport_{};
    SDL_Rect fillBounds_{};
    SoftwareFill fill_;
    std::vector<SDL_Vertex> vertices_;
    std::string scratch_;
};

}  // namespace Zorvik::Backends
