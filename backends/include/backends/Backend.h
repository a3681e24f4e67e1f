#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/Types.h"

namespace Zorvik::Backends {

// What the game runs on: a window with sound, or nothing at all (tests and automation).
class Backend {
public:
    virtual ~Backend() = default;
    // Moves window and OS input into the engine's input queue; false once the user closed the window.
    virtual bool PumpEvents(Engine::Input& input) = 0;
    virtual Engine::IRenderer& Renderer() = 0;
    virtual Engine::IAudioDevice& Audio() = 0;
    // Shows the finished frame; nothing headless.
    virtual void Present() = 0;
    virtual bool Headless() const = 0;
    // Set once the window went to the background (true) or came back (false) since the last call.
    virtual std::optional<bool> TakePauseChange() { return std::nullopt; }
};

struct BackendOptions {
    Engine::Vec2 screenSize{720, 1280};
    Engine::Vec2 windowSize{405, 720};
    std::string title = "Ludo";
    std::filesystem::path fontDir = "/usr/share/fonts/truetype/noto";
    // Told of every sound played and stopped, by either backend.
    std::function<void(const std::string& call, const std::string& clip)> audioRecord;
};

// Null when there is no display (SDL cannot start its video); the caller then runs headless.
std::unique_ptr<Backend> CreateSdlBackend(const BackendOptions& options);
// Never null: draws into an offscreen surface, and records sounds instead of playing them.
std::unique_ptr<Backend> CreateHeadlessBackend(const BackendOptions& options);

}  // namespace Zorvik::Backends
