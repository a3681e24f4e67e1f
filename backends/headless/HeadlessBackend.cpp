/*
 * Draws frames into memory and reports sounds to the caller's callback, with no window or sound
 * device. SdlRenderer turns draw calls into SDL software rendering, whose pixels land in one
 * surface that the backend owns.
 */
#include <SDL.h>

#include <memory>

#include "backends/Backend.h"
#include "backends/BackendLog.h"
#include "backends/RecordingAudio.h"
#include "backends/SdlRenderer.h"

namespace Zorvik::Backends {

namespace {

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct RendererDestroyer {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

// The software renderer needs no video subsystem, so this runs where there is no display at all.
class HeadlessBackend final : public Backend {
public:
    // ARGB8888 is the only format SoftwareFill paints into; with another, its direct fills return
    // false.
    explicit HeadlessBackend(const BackendOptions& options)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(options.screenSize.x),
                                                  static_cast<int>(options.screenSize.y), 32,
                                                  SDL_PIXELFORMAT_ARGB8888)),
          sdlRenderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_.get()) : nullptr),
          audio_(options.audioRecord) {
        if (!sdlRenderer_) LogWarning(std::string("offscreen surface failed: ") + SDL_GetError());
        // No extra target texture is needed (false): nothing is presented, so the finished frame
        // stays readable in surface_.
        renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_.get(), options.screenSize, options.fontDir,
                                                  false, surface_.get());
    }

    // SdlRenderer's textures belong to sdlRenderer_, so it must go first.
    ~HeadlessBackend() override { renderer_.reset(); }

    // With no window to close, this never ends a caller's loop.
    bool PumpEvents(Engine::Input& /*input*/) override { return true; }
    Engine::IRenderer& Renderer() override { return *renderer_; }
    Engine::IAudioDevice& Audio() override { return audio_; }
    void Present() override {}
    bool Headless() const override { return true; }

private:
    // Order matters: members are built downwards and destroyed upwards, and sdlRenderer_ draws
    // into surface_.
    std::unique_ptr<SDL_Surface, SurfaceFreer> surface_;
    std::unique_ptr<SDL_Renderer, RendererDestroyer> sdlRenderer_;
    std::unique_ptr<SdlRenderer> renderer_;
    RecordingAudio audio_;
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend(const BackendOptions& options) {
    return std::make_unique<HeadlessBackend>(options);
}

}  // namespace Zorvik::Backends
