#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/Session.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace Zorvik::Networking {
struct TournamentList;
}  // namespace Zorvik::Networking

namespace Zorvik::GamePlay {
struct GameStartEventData;
struct MatchCompleteData;
struct UserRoomLeftEventData;

class GamePlaySocketEventsListenerManager;
class House;

// The tournament the player joined and the match being played, kept across scene switches: the lobby
// fills it when the player joins and a match starts, the match scene plays from it. Main thread only.
struct MatchState {
    // The signed-in session, which outlives the match: whose seat is whose and the requests' token.
    const Core::Session* session = nullptr;

    // The signed-in user's id, empty while signed out.
    const std::string& LocalUserId() const {
        static const std::string none;
        return session && session->loginData ? session->loginData->user_id : none;
    }
    // Null while signed out.
    const Core::LoginData* Login() const { return session ? session->loginData.get() : nullptr; }

    Core::GameStatus currentGameState = Core::GameStatus::MatchMaking;
    Core::HouseColor mainPlayerHouseColor = Core::HouseColor::Blue;

    // The tournament joined.
    std::shared_ptr<Networking::TournamentList> tournamentInfo;
    float tournamentRemainingTime = 0;
    bool hasJoinedTournament = false;

    // The match.
    std::shared_ptr<GameStartEventData> gameStartData;
    bool isGameStartEventReceived = false;
    bool isRoomRejoin = false;
    bool isSpectator = false;
    bool isGameplaySetupComplete = false;
    int maxPlayer = 0;
    Engine::Ref<House> currentHouse;
    Engine::Ref<House> myHouse;
    // User id → colour of the seat.
    std::map<std::string, Core::HouseColor> playerColorDictionary;
    std::shared_ptr<MatchCompleteData> matchCompleteData;
    std::shared_ptr<UserRoomLeftEventData> roomLeftData;
    int waitTime = 0;
    int reachedHomeCount = 0;
    int killedCount = 0;
    int diceRolledCount = 0;
    // The match clock's seconds at its last tick; read by the drop-off report.
    float spentTime = 0;

    // The rejoin check found no running room for the user: the lobby raises it, the match
    // controller answers it.
    Engine::Event<> OnRoomNotActive;

    // The match's socket listener sets alive, oldest first: what must happen once per push is left to
    // the first one still registered.
    std::vector<const GamePlaySocketEventsListenerManager*> listenerSets;
};

}  // namespace Zorvik::GamePlay
