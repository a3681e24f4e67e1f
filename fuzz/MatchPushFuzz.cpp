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
#include "gameplay/protocol/GamePlaySocketEventsListnerManager.h"
#include "gameplay/protocol/MatchEventData.h"
#include "net/WSSocketManager.h"

namespace {

using namespace Zorvik;
namespace Data = Networking::Data;

// One engine with a socket manager and a match listener set for the whole run; every input is one push,
// dispatched by its event type and also decoded as every match record.
struct Harness {
    Harness() {
        log.SetWritesToStderr(false);
        Engine::Log::SetCurrent(&log);
        Engine::Prefs::SetCurrent(&prefs);
        SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        engine.Scenes().RegisterScene("Init", [this](Engine::Scene& scene) {
            manager = scene.CreateRoot("WSSocketManager")->AddComponent<Networking::WSSocketManager>();
        });
        engine.Scenes().LoadScene("Init");
        listeners = std::make_unique<GamePlay::GamePlaySocketEventsListnerManager>(match);
        // What the match controller does first with each of these.
        listeners->RoomStateUpdated.Add([](const Data::RoomStateResEventData& state) {
            const Data::GameStartEventData start = state.GetGameStartEventData();
            for (const auto& [userId, seat] : start.home_position) {
                if (!start.FindPlayer(userId)) Engine::Log::Info("not in the list: ", userId, " seat ", seat);
            }
        });
        listeners->TurnUpdatedTriggered.Add([](const Data::TurnUpdateEventData& turn) {
            if (!turn.PawnPositionsOf(turn.player_turn))
                Engine::Log::Info("no positions for ", turn.player_turn);
        });
    }

    template <class Record>
    static void Decode(const std::string& text) {
        Common::ParseRecord<Data::MatchPush<Record>>(text);
    }

    Engine::Log log;
    Engine::Prefs prefs;
    Engine::Engine engine;
    GamePlay::MatchState match;
    Networking::WSSocketManager* manager = nullptr;
    std::unique_ptr<GamePlay::GamePlaySocketEventsListnerManager> listeners;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    const std::string text(reinterpret_cast<const char*>(data), size);
    harness.match.isGameplaySetupComplete = true;
    harness.manager->DispatchMessage(text);
    Harness::Decode<Data::GameStartEventData>(text);
    Harness::Decode<Data::DiceThrowResEventData>(text);
    Harness::Decode<Data::TurnUpdateEventData>(text);
    Harness::Decode<Data::MatchCompleteData>(text);
    Harness::Decode<Data::UserRoomLeftEventData>(text);
    Harness::Decode<Data::RoomStateResEventData>(text);
    Harness::Decode<Data::RoomChatData>(text);
    Harness::Decode<Data::RequestRefusedEventData>(text);
    return 0;
}
