/*
 * Feeds arbitrary bytes to the match's push handling as if they had arrived from the server. The
 * text first goes through the socket manager's dispatch, then is parsed as eight record types
 * whatever event it names. No result is checked, so an input fails only by crashing or by letting
 * an exception escape.
 */
#include <cstdint>
#include <memory>
#include <string>

#include "core/JsonFields.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/MatchState.h"
#include "gameplay/protocol/GamePlaySocketEventsListenerManager.h"
#include "gameplay/protocol/MatchEventData.h"
#include "net/WSSocketManager.h"

namespace {

using namespace Zorvik;

// One engine with a socket manager and a match listener set for the whole run; every input is one push,
// dispatched by its event type and also decoded as every match record.
struct Harness {
    Harness() {
        log.SetWritesToStderr(false);
        Engine::Log::SetCurrent(&log);
        Engine::Prefs::SetCurrent(&prefs);
        Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        // Registered before the load because this callback is what fills manager, which stays null
        // until the scene is built.
        engine.Scenes().RegisterScene("Init", [this](Engine::Scene& scene) {
            manager = scene.CreateRoot("WSSocketManager")->AddComponent<Networking::WSSocketManager>();
        });
        engine.Scenes().LoadScene("Init");
        listeners = std::make_unique<GamePlay::GamePlaySocketEventsListenerManager>(match);
        // What the match controller does first with each of these.
        listeners->RoomStateUpdated.Add([](const GamePlay::RoomStateResEventData& state) {
            // Seats and players come from separate parts of the push, so a seat can name a user
            // who is not listed.
            const GamePlay::GameStartEventData start = state.GetGameStartEventData();
            for (const auto& [userId, seat] : start.home_position) {
                if (!start.FindPlayer(userId)) Engine::Log::Info("not in the list: ", userId, " seat ", seat);
            }
        });
        listeners->TurnUpdatedTriggered.Add([](const GamePlay::TurnUpdateEventData& turn) {
            if (!turn.PawnPositionsOf(turn.player_turn))
                Engine::Log::Info("no positions for ", turn.player_turn);
        });
    }

    template <class Record>
    static void Decode(const std::string& text) {
        // The result is dropped; running the parser is the point.
        Core::ParseRecord<GamePlay::MatchPush<Record>>(text);
    }

    // Members are destroyed in reverse order, so log and prefs, published as current, outlive the
    // engine and listeners.
    Engine::Log log;
    Engine::Prefs prefs;
    Engine::Engine engine;
    GamePlay::MatchState match;
    Networking::WSSocketManager* manager = nullptr;
    std::unique_ptr<GamePlay::GamePlaySocketEventsListenerManager> listeners;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and then reused, so state left by one push carries into the next.
    static Harness harness;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Set again for each input, whatever earlier pushes did to it.
    harness.match.isGameplaySetupComplete = true;
    harness.manager->DispatchMessage(text);
    Harness::Decode<GamePlay::GameStartEventData>(text);
    Harness::Decode<GamePlay::DiceThrowResEventData>(text);
    Harness::Decode<GamePlay::TurnUpdateEventData>(text);
    Harness::Decode<GamePlay::MatchCompleteData>(text);
    Harness::Decode<GamePlay::UserRoomLeftEventData>(text);
    Harness::Decode<GamePlay::RoomStateResEventData>(text);
    Harness::Decode<GamePlay::RoomChatData>(text);
    Harness::Decode<GamePlay::RequestRefusedEventData>(text);
    return 0;
}
