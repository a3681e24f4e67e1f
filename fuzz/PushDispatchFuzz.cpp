/*
 * Hands each input as one text message to a socket manager that lives in a loaded scene, with
 * listeners added for event types 0 to 22. The harness is built on the first input and kept, so
 * whatever one push changes is still there for the next. An input passes when dispatching returns
 * and no listener was called without a message.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "net/WSSocketManager.h"
#include "net/handlers/GameSocketEventsManager.h"

namespace {

using namespace Zorvik;

// One engine with a manager and a lobby listener set for the whole run; every input is one push.
struct Harness {
    Harness() {
        log.SetWritesToStderr(false);
        Engine::Log::SetCurrent(&log);
        // Loading the scene runs this builder, which sets manager; the first dispatch depends on
        // it.
        engine.Scenes().RegisterScene("Init", [this](Engine::Scene& scene) {
            manager = scene.CreateRoot("WSSocketManager")->AddComponent<Networking::WSSocketManager>();
        });
        engine.Scenes().LoadScene("Init");
        lobby = std::make_unique<Networking::GameSocketEventsManager>();
        for (int type = 0; type <= 22; ++type) {
            Networking::WSSocketManager::AddEvent.Invoke(
                Networking::EventTypeName(type),
                Networking::MakeSocketCallback(
                    [](Platform::WebSocket*, const std::vector<nlohmann::json>*, const std::string* message) {
                        if (!message) std::abort();
                    }));
        }
    }

    // Members are destroyed in reverse order, so log outlives the engine and the listeners.
    Engine::Log log;
    Engine::Engine engine;
    Networking::WSSocketManager* manager = nullptr;
    std::unique_ptr<Networking::GameSocketEventsManager> lobby;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    const std::string text(reinterpret_cast<const char*>(data), size);
    harness.manager->DispatchMessage(text);
    return 0;
}
