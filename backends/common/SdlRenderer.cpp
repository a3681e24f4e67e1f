/*
 * Draws the engine's triangles, sprites and text through an SDL renderer. BeginFrame clears and
 * ResumeLastFrame continues on the kept picture; EndFrame closes either. On an unscaled software
 * renderer, shapes can be filled without SDL's geometry code, and when DirectSurface holds they
 * are written straight into the surface, after flushing SDL's queue so that the drawing order
 * holds. Sprite and text textures are cached and stamped with the frame they were last drawn in.
 * The top of the clip stack sets both SDL's clip and the bounds of the direct fills.
 */
#include "backends/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "backends/BackendLog.h"

namespace Zorvik::Backends {

namespace {

using Engine::Affine2D;
using Engine::Color;
using Engine::Rect;
using Engine::Sprite;
using Engine::Vec2;

std::uint8_t Channel(float value) {
    // Clamping comes first so that values out of range cannot wrap round: 1.2 gives 255, and 0.5
    // gives 127.5, rounded to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

bool ValidSprite(const Sprite& sprite) {
    // The sign checks come first, so a negative size is rejected before the casts to an unsigned
    // type.
    return sprite.width > 0 && sprite.height > 0 &&
           sprite.rgba.size() >=
               static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height) * 4;
}

}  // namespace

std::size_t SdlRenderer::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t seed = std::hash<std::string>{}(k.text);
    // Packs the small fields into one word, bold at bit 1, size from bit 2 and outline from bit
    // 20: bold at size 16 adds 2 and 64.
    const std::size_t style = static_cast<std::size_t>(k.script) | (static_cast<std::size_t>(k.bold) << 1) |
                              (static_cast<std::size_t>(k.size) << 2) |
                              (static_cast<std::size_t>(k.outline) << 20);
    return seed ^ (std::hash<std::size_t>{}(style) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Vec2 screenSize, const std::filesystem::path& fontDir,
                         bool offscreenTarget, SDL_Surface* surface)
    : renderer_(renderer),
      surface_(surface),
      screenSize_(screenSize),
      fonts_(std::make_unique<FontLibrary>(fontDir)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // If the renderer cannot be queried it counts as not software, which turns the direct fills
    // off.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (!offscreenTarget) return;
    target_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    static_cast<int>(screenSize.x), static_cast<int>(screenSize.y)));
    if (!target_) {
        LogWarning(std::string("drawing straight to the window, no render target: ") + SDL_GetError());
        return;
    }
    // The finished picture replaces what is in the window, so its alpha must not blend with the
    // black beneath.
    SDL_SetTextureBlendMode(target_.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target_.get(), SDL_ScaleModeLinear);
}

SdlRenderer::~SdlRenderer() {
    // The textures belong to the SDL renderer, so it must still exist when this destructor runs.
    keptTexture_.reset();
    texts_.Clear();
    sprites_.Clear();
    target_.reset();
}

void SdlRenderer::StartDrawing() {
    if (target_) SDL_SetRenderTarget(renderer_, target_.get());
    // Pixels found here match SDL's own only when drawing is not scaled or moved.
    float scaleX = 0;
    float scaleY = 0;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // Must come before ApplyClip, which takes the fill bounds from viewport_, and before
    // DirectSurface is asked.
    SDL_RenderGetViewport(renderer_, &viewport_);
    fillRects_ = software_ && scaleX == 1 && scaleY == 1 && viewport_.x == 0 && viewport_.y == 0;
    clips_.clear();
    ApplyClip();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// A window's own back buffer is not kept after it is shown: only a target or a surface keeps a picture.
bool SdlRenderer::ResumeLastFrame() {
    // False tells the caller that there is no earlier picture to build on and the frame has to be
    // drawn whole.
    if (!hasPicture_) return false;
    StartDrawing();
    ++frame_;
    // A resumed frame may redraw just a part, so textures it does not touch must not be taken for
    // stale in EndFrame.
    wholeFrame_ = false;
    return target_ || DirectSurface();
}

void SdlRenderer::BeginFrame(Color clear) {
    StartDrawing();
    ++frame_;
    wholeFrame_ = true;
    const SDL_Color c = ToSdl(clear);
    if (DirectSurface()) {
        // Commands still queued in SDL would otherwise land on the surface after it has been
        // cleared.
        SDL_RenderFlush(renderer_);
        SoftwareFill::Clear(*surface_, c);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

// True when pixels may be written into the surface itself: an unscaled software renderer, no
// render target in between, 32-bit ARGB pixels, and a viewport that covers the surface, so that
// drawing coordinates are pixel positions. It relies on the state StartDrawing has read.
bool SdlRenderer::DirectSurface() const {
    return surface_ && fillRects_ && !target_ && surface_->format->format == SDL_PIXELFORMAT_ARGB8888 &&
           viewport_.w == surface_->w && viewport_.h == surface_->h;
}

void SdlRenderer::EndFrame() {
    clips_.clear();
    ApplyClip();
    // After a whole frame, a texture without this frame's stamp was not needed for the picture and
    // counts as stale.
    if (wholeFrame_) {
        sprites_.EraseStale([this](const SpriteTexture& entry) { return entry.drawnInFrame != frame_; });
        texts_.EraseStale([this](const TextTexture& entry) { return entry.drawnInFrame != frame_; });
    }
    frameFinished_ = true;
    hasPicture_ = true;
    if (!target_) {
        // Without a target the drawing is already in place; flushing makes SDL carry out what it
        // has queued.
        SDL_RenderFlush(renderer_);
        return;
    }
    ShowLastFrame();
}

// Saves the pixels drawn so far, for RestorePicture to bring back: by memcpy from a direct
// surface, or by a copy into a second texture when there is a target. False means nothing usable
// was kept.
bool SdlRenderer::KeepPicture() {
    if (DirectSurface()) {
        // The queue must be carried out first, or the copy would lack the latest drawing.
        SDL_RenderFlush(renderer_);
        if (!keptSurface_)
            keptSurface_.reset(
                SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, surface_->format->format));
        // The whole block is copied at once, which works only if rows are equally long in both
        // surfaces.
        if (!keptSurface_ || keptSurface_->pitch != surface_->pitch) return false;
        std::memcpy(keptSurface_->pixels, surface_->pixels,
                    static_cast<std::size_t>(surface_->pitch) * surface_->h);
        return true;
    }
    if (!target_) return false;
    if (!keptTexture_) {
        keptTexture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                             static_cast<int>(screenSize_.x),
                                             static_cast<int>(screenSize_.y)));
        if (!keptTexture_) return false;
        SDL_SetTextureBlendMode(keptTexture_.get(), SDL_BLENDMODE_NONE);
    }
    const bool kept = SDL_SetRenderTarget(renderer_, keptTexture_.get()) == 0 &&
                      SDL_RenderCopy(renderer_, target_.get(), nullptr, nullptr) == 0;
    // The target is set back even if the copy failed, so later drawing does not end up in the kept
    // texture.
    SDL_SetRenderTarget(renderer_, target_.get());
    return kept;
}

bool SdlRenderer::RestorePicture() {
    // What the restored picture shows was not drawn in this frame, so its textures would wrongly
    // look stale to EndFrame.
    wholeFrame_ = false;
    if (DirectSurface()) {
        if (!keptSurface_ || keptSurface_->pitch != surface_->pitch) return false;
        // Earlier commands must run now, or they would later be drawn over the restored pixels.
        SDL_RenderFlush(renderer_);
        std::memcpy(surface_->pixels, keptSurface_->pixels,
                    static_cast<std::size_t>(surface_->pitch) * surface_->h);
        return true;
    }
    return target_ && keptTexture_ && SDL_RenderCopy(renderer_, keptTexture_.get(), nullptr, nullptr) == 0;
}

void SdlRenderer::ShowLastFrame() {
    if (!target_) return;
    // Leaves the window as the render target; StartDrawing switches back to the texture for the
    // next frame.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, target_.get(), nullptr, nullptr);
}

// Tries the cheaper ways first: a whole upright sprite is copied as a rectangle, and a mesh
// without a sprite is filled or shaded on the software renderer. What these refuse goes to SDL as
// geometry.
void SdlRenderer::DrawTriangles(std::span<const Engine::Vertex> vertices, std::span<const int> indices,
                                const Sprite* sprite) {
    // Drops an incomplete last triangle: 7 indices become 6.
    const std::size_t indexCount = indices.size() - indices.size() % 3;
    if (clipEmpty_ || vertices.empty() || indexCount == 0) return;
    SDL_Texture* texture = nullptr;
    if (sprite) {
        SpriteTexture* cached = TextureFor(*sprite);
        if (!cached) return;
        if (CopySprite(*cached, *sprite, vertices, indices.first(indexCount))) return;
        texture = cached->texture.get();
    } else if (fillRects_ && (FillShapes(vertices, indices.first(indexCount)) ||
                              Shade(vertices, indices.first(indexCount)))) {
        return;
    }
    DrawGeometry(vertices, indices.first(indexCount), texture);
}

void SdlRenderer::ConvertVertices(std::span<const Engine::Vertex> vertices) {
    // The member buffer is reused to save allocations, so the converted vertices last until the
    // next call.
    vertices_.clear();
    for (const Engine::Vertex& v : vertices)
        vertices_.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
}

void SdlRenderer::DrawGeometry(std::span<const Engine::Vertex> vertices, std::span<const int> indices,
                               SDL_Texture* texture) {
    ConvertVertices(vertices);
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

// False means that there is no direct surface or the fill refused the mesh, and the caller has to
// draw it by other means.
bool SdlRenderer::Shade(std::span<const Engine::Vertex> vertices, std::span<const int> indices) {
    if (!DirectSurface()) return false;
    ConvertVertices(vertices);
    // What SDL has queued so far must land first.
    SDL_RenderFlush(renderer_);
    return SoftwareFill::Shade(*surface_, vertices_, indices, fillBounds_);
}

// A mesh of several one-colour shapes, as a token is drawn, is filled shape by shape: SDL draws its
// triangles in order too, so the pixels are the same. Triangles of blended colours are shaded.
bool SdlRenderer::FillShapes(std::span<const Engine::Vertex> vertices, std::span<const int> indices) {
    const auto size = static_cast<int>(vertices.size());
    // SDL draws nothing of a mesh with an index outside it, which the fill also knows.
    if (std::any_of(indices.begin(), indices.end(), [size](int i) { return i < 0 || i >= size; }))
        return FillSolid(vertices, indices, vertices.front().color);
    const auto colorAt = [&](std::size_t i) { return vertices[static_cast<std::size_t>(indices[i])].color; };
    const auto flat = [&](std::size_t t, Color color) {
        return colorAt(t) == color && colorAt(t + 1) == color && colorAt(t + 2) == color;
    };
    // If the first triangle already blends colours, the mesh is left undrawn here, and
    // DrawTriangles tries to shade it as a whole.
    if (!flat(0, colorAt(0))) return false;
    // Each pass takes the longest run of triangles in one colour. Two red triangles, a blended one
    // and a blue one give the index ranges 0 to 6, 6 to 9 and 9 to 12.
    for (std::size_t start = 0; start < indices.size();) {
        const Color color = colorAt(start);
        std::size_t end = start;
        while (end < indices.size() && flat(end, color)) end += 3;
        // A blended triangle fails the test above at once and forms a run of its own; without this
        // step the loop would stand still.
        if (end == start) end = start + 3;
        const std::span<const int> run = indices.subspan(start, end - start);
        const bool drawn = flat(start, color) ? FillSolid(vertices, run, color) : Shade(vertices, run);
        // The fallback is taken per run, in order, because earlier runs are already drawn and
        // handing back the whole mesh would draw them twice.
        if (!drawn) DrawGeometry(vertices, run, nullptr);
        start = end;
    }
    return true;
}

// Turns the triangles into pixel rectangles within the fill bounds and paints those in one colour.
// False sends the caller to another way of drawing.
bool SdlRenderer::FillSolid(std::span<const Engine::Vertex> vertices, std::span<const int> indices,
                            Color color) {
    const SDL_Color c = ToSdl(color);
    if (!fill_.Build(vertices, indices, fillBounds_)) return false;
    const std::span<const SDL_Rect> rects = fill_.Rects();
    // Built without rectangles means there is nothing to paint, which counts as drawn.
    if (rects.empty()) return true;
    if (DirectSurface()) {
        // What SDL has queued so far must land first.
        SDL_RenderFlush(renderer_);
        return fill_.Paint(*surface_, c);
    }
    // Opaque pixels are plainly overwritten, which SDL does faster than blending them.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRects(renderer_, rects.data(), static_cast<int>(rects.size()));
    // Blending is the standing draw mode set by StartDrawing, and later fills count on it.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

// The quad Shapes gives a whole sprite: corners clockwise from the top-left, uv from 0 to 1, as two
// triangles of a fan, all of one colour.
bool SdlRenderer::CopySprite(SpriteTexture& sprite, const Sprite& pixels,
                             std::span<const Engine::Vertex> vertices, std::span<const int> indices) {
    static constexpr int Fan[] = {0, 1, 2, 0, 2, 3};
    // Only in this vertex order are vertices 0 and 2 opposite corners, which the checks below take
    // for granted.
    if (vertices.size() != 4 || !std::equal(indices.begin(), indices.end(), std::begin(Fan), std::end(Fan)))
        return false;
    const Vec2 low = vertices[0].position, high = vertices[2].position;
    // Asking for low below high also turns away mirrored quads; like rotated ones, they are drawn
    // as geometry.
    const bool upright = vertices[1].position == Vec2{high.x, low.y} &&
                         vertices[3].position == Vec2{low.x, high.y} && low.x < high.x && low.y < high.y;
    const bool whole = vertices[0].uv == Vec2{0, 0} && vertices[1].uv == Vec2{1, 0} &&
                       vertices[2].uv == Vec2{1, 1} && vertices[3].uv == Vec2{0, 1};
    const Color color = vertices[0].color;
    if (!upright || !whole ||
        !std::all_of(vertices.begin(), vertices.end(),
                     [color](const Engine::Vertex& v) { return v.color == color; }))
        return false;
    const SDL_Color c = ToSdl(color);
    // An opaque picture drawn at full strength covers what is below, so it is copied without blending.
    const bool blend = !sprite.opaque || c.a != 255;
    const SDL_FRect dst{low.x, low.y, high.x - low.x, high.y - low.y};
    if (DirectSurface()) {
        // SDL's software renderer truncates the target rectangle so.
        const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                             static_cast<int>(dst.h)};
        // What SDL has queued lies below this sprite and must be drawn first.
        SDL_RenderFlush(renderer_);
        // If the direct copy refuses, SDL draws the sprite below with the same colour and
        // blending.
        if (fill_.Copy(*surface_, pixels, sprite.art, whole, c, blend, fillBounds_)) return true;
    }
    SDL_Texture* texture = sprite.texture.get();
    // These settings stay on the cached texture; TextureFor resets them at the next lookup.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    return true;
}

// Returns the cached texture of a sprite, uploading it when needed, or null for a sprite with bad
// dimensions or a failed upload, which DrawTriangles then skips. The cache keeps ownership.
SdlRenderer::SpriteTexture* SdlRenderer::TextureFor(const Sprite& sprite) {
    if (!ValidSprite(sprite)) return nullptr;
    // A texture is only reused for the sprite it was made from, even when a freed sprite's address is
    // taken by a new one.
    const std::uint64_t checksum = Engine::Fingerprint(sprite);
    if (SpriteTexture* cached = sprites_.Find(&sprite)) {
        if (cached->name == sprite.name && cached->width == sprite.width && cached->height == sprite.height &&
            cached->pixels == sprite.rgba.data() && cached->checksum == checksum) {
            // Undoes what the last copy of it set.
            SDL_SetTextureBlendMode(cached->texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(cached->texture.get(), 255, 255, 255);
            SDL_SetTextureAlphaMod(cached->texture.get(), 255);
            cached->drawnInFrame = frame_;
            return cached;
        }
    }
    // In the frame's own format: SDL's software renderer stretches such a picture straight into the
    // frame, where another format goes through a temporary copy as large as the picture drawn.
    TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         sprite.width, sprite.height));
    const int pitch = sprite.width * 4;
    // Holds the converted pixels just until the upload; SDL copies them into the texture.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) *
                                     static_cast<std::size_t>(sprite.height));
    if (!texture ||
        SDL_ConvertPixels(sprite.width, sprite.height, SDL_PIXELFORMAT_RGBA32, sprite.rgba.data(), pitch,
                          SDL_PIXELFORMAT_ARGB8888, pixels.data(), pitch) != 0 ||
        SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), pitch) != 0) {
        LogWarning("cannot upload sprite " + sprite.name + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    // The cost is the size in bytes at four per pixel: 64 by 64 gives 16384.
    const std::size_t cost =
        static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height) * 4;
    bool opaque = true;
    // Alpha is the fourth byte of a pixel, so the scan starts at 3 and steps by 4, stopping at the
    // first value below 255. CopySprite uses the result to skip blending.
    for (std::size_t i = 3; i < sprite.rgba.size() && opaque; i += 4) opaque = sprite.rgba[i] == 255;
    SpriteTexture entry{std::move(texture),
                        sprite.name,
                        sprite.width,
                        sprite.height,
                        sprite.rgba.data(),
                        checksum,
                        opaque,
                        SoftwareFill::ArtOf(sprite),
                        frame_};
    return &sprites_.Insert(&sprite, std::move(entry), cost);
}

// Finds or renders one run in one style. Null means that no font or texture could be had, and
// callers leave the run out.
const SdlRenderer::TextTexture* SdlRenderer::TextureFor(std::string_view run, Script script, bool bold,
                                                        int size, int outline) {
    TextKey key{std::string(run), script, bold, size, outline};
    if (TextTexture* cached = texts_.Find(key)) {
        cached->drawnInFrame = frame_;
        return cached;
    }
    TTF_Font* font = fonts_->Get(script, bold, size, outline);
    if (!font) return nullptr;
    // Rendered in white because the colour is multiplied in when drawing, so one texture serves
    // different text colours.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, key.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    TextTexture entry{TexturePtr(SDL_CreateTextureFromSurface(renderer_, surface)), surface->w, surface->h,
                      frame_};
    // Freed before the check below so that both outcomes release it; the width and height have
    // been copied by then.
    SDL_FreeSurface(surface);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
    const std::size_t cost =
        static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 4;
    return &texts_.Insert(std::move(key), std::move(entry), cost);
}

void SdlRenderer::DrawText(std::string_view utf8, const Engine::TextStyle& style, const Affine2D& transform) {
    if (clipEmpty_ || utf8.empty() || style.size <= 0 || !fonts_->HasFonts()) return;
    const int size = FontLibrary::PixelSize(style.size);
    // Glyphs are rendered at whole pixel sizes and stretched by the rest: size 12.4 renders at 12
    // with a scale of about 1.033.
    const float scale = style.size / static_cast<float>(size);
    const LineLayout line = PlaceRuns(utf8, style.bold, size);
    // The outline goes first so that the fill covers its inner part.
    if (style.outlineWidth > 0 && style.outlineColor.a > 0) {
        // The width is converted to the rendered size, since the layer is scaled afterwards, and
        // kept at 1 or more so a thin outline does not vanish.
        const int outline = std::max(1, static_cast<int>(std::lround(style.outlineWidth / scale)));
        DrawTextLayer(line, style.bold, size, outline, scale, style.outlineColor, transform);
    }
    if (style.color.a > 0) DrawTextLayer(line, style.bold, size, 0, scale, style.color, transform);
}

// The advances come from the cached run textures, which are as wide as the shaped runs, so a line
// drawn every frame is shaped only once.
LineLayout SdlRenderer::PlaceRuns(std::string_view utf8, bool bold, int size) {
    LineLayout line;
    for (const ScriptRun& run : SplitScriptRuns(utf8)) {
        line.runs.push_back({run.text, run.script, line.width, fonts_->RunTop(run.script, bold, size)});
        const TextTexture* fill = TextureFor(run.text, run.script, bold, size, 0);
        // A run that could not be rendered takes no room, so the next one starts in its place.
        line.width += fill ? fill->width : 0;
    }
    return line;
}

void SdlRenderer::DrawTextLayer(const LineLayout& line, bool bold, int size, int outline, float scale,
                                Color color, const Affine2D& transform) {
    for (const PlacedRun& run : line.runs) {
        const TextTexture* text = TextureFor(run.text, run.script, bold, size, outline);
        if (!text) continue;
        // An outlined texture has a border of that many pixels around the glyphs, so it is moved
        // left and up by it: with outline 2, a run at x 10 starts at 8 and its glyphs lie under
        // the fill.
        const Rect local{static_cast<float>(run.x - outline) * scale,
                         static_cast<float>(run.y - outline) * scale, static_cast<float>(text->width) * scale,
                         static_cast<float>(text->height) * scale};
        CopyTransformed(text->texture.get(), local, transform, color);
    }
}

// Rotation about the run's own top-left keeps every run of a line in place, since each top-left
// is mapped through the whole transform first.
void SdlRenderer::CopyTransformed(SDL_Texture* texture, const Rect& local, const Affine2D& transform,
                                  Color color) {
    const SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const Vec2 origin = transform.Apply(local.Min());
    constexpr float Epsilon = 1e-6f;
    // With neither rotation, skew nor mirroring a plain copy is enough; the tolerance lets tiny
    // rounding errors pass as zero.
    if (std::abs(transform.b) < Epsilon && std::abs(transform.c) < Epsilon && transform.a > 0 &&
        transform.d > 0) {
        const SDL_FRect dst{origin.x, origin.y, local.width * transform.a, local.height * transform.d};
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        return;
    }
    // Splits the transform into the lengths of its two axes and the angle of the first: a = 0, b =
    // 2, c = -2, d = 0 gives scales of 2 and 2 and a turn of 90 degrees.
    const float scaleX = std::hypot(transform.a, transform.b);
    const float scaleY = std::hypot(transform.c, transform.d);
    const double degrees = std::atan2(transform.b, transform.a) * 180.0 / std::numbers::pi;
    const SDL_FRect dst{origin.x, origin.y, local.width * scaleX, local.height * scaleY};
    // Given no pivot, SDL would turn the rectangle about its centre.
    const SDL_FPoint pivot{0, 0};
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, degrees, &pivot, SDL_FLIP_NONE);
}

void SdlRenderer::PushClip(const Rect& screenRect) {
    // Storing the intersection means an inner clip can only narrow the outer one: x 0 to 100, then
    // 50 to 150, leaves 50 to 100. Popping brings the outer one back as it was.
    clips_.push_back(clips_.empty() ? screenRect : clips_.back().Intersect(screenRect));
    ApplyClip();
}

void SdlRenderer::PopClip() {
    // A pop without a matching push is ignored.
    if (clips_.empty()) return;
    clips_.pop_back();
    ApplyClip();
}

void SdlRenderer::ApplyClip() {
    clipEmpty_ = false;
    // Direct fills bypass SDL's clipping, so they need bounds of their own, starting from the
    // whole viewport.
    fillBounds_ = {0, 0, viewport_.w, viewport_.h};
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = clips_.back();
    // Rounds the edges rather than the width, so clips that touch still share an edge: x 10.4 with
    // width 5.2 covers 10 to 16, and a neighbour from 15.6 begins at 16.
    const int left = static_cast<int>(std::lround(r.x));
    const int top = static_cast<int>(std::lround(r.y));
    const int right = static_cast<int>(std::lround(r.x + r.width));
    const int bottom = static_cast<int>(std::lround(r.y + r.height));
    if (right <= left || bottom <= top) {
        // DrawTriangles and DrawText return early on this flag; SDL's clip rectangle is left as it
        // was.
        clipEmpty_ = true;
        return;
    }
    const SDL_Rect clip{left, top, right - left, bottom - top};
    SDL_RenderSetClipRect(renderer_, &clip);
    const SDL_Rect whole = fillBounds_;
    // The clip may reach outside the viewport, so the bounds are cut to their overlap; without one
    // they become empty and nothing is filled.
    if (!SDL_IntersectRect(&clip, &whole, &fillBounds_)) fillBounds_ = {};
}

// Saves the picture as a PNG without alpha, read from the render target if there is one, else from
// whatever SDL is drawing to.
bool SdlRenderer::SaveScreenshot(const std::string& path) {
    const int width = static_cast<int>(screenSize_.x);
    const int height = static_cast<int>(screenSize_.y);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) return false;
    // Remembered because ShowLastFrame may have left the window as the target, and a screenshot
    // must not change where drawing goes.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (target_) SDL_SetRenderTarget(renderer_, target_.get());
    const SDL_Rect whole{0, 0, width, height};
    // The surface's own pitch is passed because SDL may pad rows: 5 pixels take 15 bytes, but the
    // row is 16 long.
    const bool read =
        SDL_RenderReadPixels(renderer_, &whole, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    if (target_) SDL_SetRenderTarget(renderer_, previous);
    // Nothing is written if reading failed, and the surface is freed either way.
    const bool saved = read && IMG_SavePNG(shot, path.c_str()) == 0;
    SDL_FreeSurface(shot);
    return saved;
}

// Measuring needs no frame in progress. The library is held by pointer, so this const method can
// still fill its caches.
float SdlRenderer::Width(std::string_view utf8, float size, bool bold) const {
    return fonts_->Width(utf8, size, bold);
}

float SdlRenderer::LineHeight(float size, bool bold) const { return fonts_->LineHeight(size, bold); }

}  // namespace Zorvik::Backends
