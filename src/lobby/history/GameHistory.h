#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "net/BaseRestAPIHandler.h"
#include "net/ResponseMessage.h"

namespace Zorvik::Lobby {

// One finished match of the player.
struct GameList {
    int game_id = 0;
    int rank = 0;
    float amount_won = 0;
};

// The answer of "user/game/history", newest match first.
struct GameHistoryData : Networking::ResponseMessage {
    std::string user_id;
    std::vector<GameList> game_list;
};

void from_json(const nlohmann::json& json, GameList& game);
void from_json(const nlohmann::json& json, GameHistoryData& data);

// "user/game/history": the player's finished matches.
class GameHistoryHandler : public Networking::RestAPIHandler<GameHistoryData> {
public:
    static constexpr const char* MethodPath = "user/game/history";

    using RestAPIHandler::RestAPIHandler;

    void RequestGameHistory(Callback onSuccess, Callback onFail);
    void SendGetRequest() override;
};

// One row of the game history: the game id, "#rank" and the amount won.
class HistoryItem : public Engine::Component {
public:
    Engine::Ref<Engine::Label> gameId;
    Engine::Ref<Engine::Label> rank;
    Engine::Ref<Engine::Label> amountWon;

    void SetData(const GameList& gameList);

    // The amount as the rows show it: the shortest text that reads back as the same float.
    static std::string AmountText(float amount);
};

// <parent>/HistoryItem/{Background, GameId, Rank, AmountWon} with a caption over each, one row of `size`.
HistoryItem* BuildHistoryItem(Engine::GameObject* parent, Engine::Vec2 size = {640, 96});

}  // namespace Zorvik::Lobby
