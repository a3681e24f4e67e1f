#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/Enums.h"
#include "core/LoginData.h"
#include "engine/Object.h"

// Records and objects of the feature layers that the session holds; defined by those layers.
namespace Zorvik::Networking::Data {
struct TournamentList;
struct GameStartEventData;
struct DiceThrowResEventData;
struct TurnUpdateEventData;
struct MatchCompleteData;
struct UserRoomLeftEventData;
}  // namespace Zorvik::Networking::Data
namespace Zorvik::GamePlay {
class House;
}

namespace Zorvik::Common {

// The signed-in user and the running visit, shared by the whole client and kept across scene
// switches. Nothing here is persisted: what must survive a restart goes to the secured preferences.
// Fields are written directly by the features that own them. Main thread only.
class PlayerData {
public:
    PlayerData() = default;
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    // The one shared record, created on first use and never replaced.
    static PlayerData& Instance();

    void SetCurrentFee(int amount) { currentMatchFee = amount; }
    // The time of day of `span` as 12-hour clock text, "hh:mm AM" / "hh:mm PM"; whole days are
    // dropped and a negative span counts back from midnight.
    static std::string ConvertTimeUnit(std::chrono::seconds span);

    // Login and identity.
    // Null while signed out.
    std::shared_ptr<Networking::Data::LoginData> loginData;

    // Main-menu progress.
    Constants::GameStatus currentGameState = Constants::GameStatus::MatchMaking;
    Constants::HouseColor mainPlayerHouseColor = Constants::HouseColor::Blue;

    // Tournament and match.
    std::shared_ptr<Networking::Data::TournamentList> tournamentInfo;
    float tournamentRemainingTime = 0;
    int currentMatchFee = 0;
    bool hasJoinedTournament = false;
    int tournamentType = 0;
    std::shared_ptr<Networking::Data::GameStartEventData> gameStartData;
    bool isGameStartEventReceived = false;
    bool isRoomRejoin = false;
    bool isResyncing = false;
    bool isSpectator = false;
    bool isGameplaySetupComplete = false;
    int maxPlayer = 0;
    int roomId = 0;
    Engine::Ref<GamePlay::House> currentHouse;
    Engine::Ref<GamePlay::House> myHouse;
    // User id → colour of the seat.
    std::map<std::string, Constants::HouseColor> playerColorDictionary;
    bool isMagicDiceAvailable = true;
    std::shared_ptr<Networking::Data::DiceThrowResEventData> diceThrowData;
    std::shared_ptr<Networking::Data::TurnUpdateEventData> turnUpdateData;
    std::shared_ptr<Networking::Data::MatchCompleteData> matchCompleteData;
    std::shared_ptr<Networking::Data::UserRoomLeftEventData> roomLeftData;
    int waitTime = 0;
    int reachedHomeCount = 0;
    int killedCount = 0;
    int diceRolledCount = 0;

private:
    static inline std::unique_ptr<PlayerData> playerData;
};

}  // namespace Zorvik::Common
