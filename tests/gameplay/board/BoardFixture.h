#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/LoginData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "gameplay/board/GameBoardManager.h"
#include "gameplay/board/GameBoardPathNodeData.h"
#include "gameplay/board/House.h"
#include "gameplay/board/Pawn.h"
#include "gameplay/dice/Dice.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/protocol/MatchEventData.h"
#include "scenes/GameplayScene.h"
#include "support/PointerTap.h"
#include "support/SceneContext.h"

namespace Zorvik::Testing {

// The match scene with its board, seated by a board manager the way the match controller seats it:
// "me" (the local user) in the blue house at seat 1, then "a", "b", "c" clockwise. Records every move
// the houses send and every log line.
class BoardFixture : public testing::Test {
public:
    // A move sent to the server: token, from, to.
    using Move = std::tuple<int, int, int>;

protected:
    static constexpr double Dt = 1.0 / 60;

    BoardFixture() {
        log_.SetWritesToStderr(false);
        log_.AddListener([this](Engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
        Engine::Log::SetCurrent(&log_);
        context.session.loginData = std::make_shared<Core::LoginData>("me", "tok-7f3a");
        engine.Scenes().RegisterScene("Gameplay", Testing::WithContext(Scenes::BuildGameplayScene, context));
        engine.Scenes().LoadScene("Gameplay");
        events = engine.Scenes().FindObjectsOfType<GamePlay::PublisherEvent>().front();
        moveToken_ = events->OnMoveToken.Add(
            [this](int pawn, int from, int to) { moves.emplace_back(pawn, from, to); });
        for (GamePlay::House* house : engine.Scenes().FindObjectsOfType<GamePlay::House>())
            houses[static_cast<std::size_t>(house->GetHouseColor())] = house;
        nodeData = engine.Scenes().FindObjectsOfType<GamePlay::GameBoardPathNodeData>().front();
        manager = std::make_unique<GamePlay::FourHousesGameBoardManager>(
            match, nullptr, nullptr, nodeData, std::vector<GamePlay::House*>(houses.begin(), houses.end()));
        manager->events = events;
    }

    ~BoardFixture() override {
        events->OnMoveToken.Remove(moveToken_);
        manager.reset();
        engine.Scenes().UnloadAll();
        Engine::Log::SetCurrent(nullptr);
    }

    // Seats the four users with the given token positions; the local user's turn.
    void Seat(const std::vector<int>& mine, const std::vector<int>& others = {0, 0, 0, 0}) {
        manager->SeatPlayers({"me", "a", "b", "c"}, {{"me", 1}, {"a", 2}, {"b", 3}, {"c", 4}}, "me");
        for (const char* user : {"me", "a", "b", "c"})
            manager->GetHouseOfUser(user)->SetupHouse(std::string(user) == "me" ? mine : others);
        match.currentHouse = Mine();
    }

    GamePlay::House* Mine() const { return houses[0]; }
    GamePlay::House* HouseOf(const std::string& user) const { return manager->GetHouseOfUser(user); }
    GamePlay::Pawn* Token(int id) const { return Mine()->GetPawn(id); }

    // The scene node a token of the blue house stands on at a position.
    GamePlay::PathNode* BlueNode(int position) const {
        if (position == 0) return nodeData->blueHousePawnInitialPositions[0].Get();
        return nodeData->PlayerBluePathNodeControllerList[static_cast<std::size_t>(position - 1)].Get();
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(Dt);
    }
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / Dt + 0.5)); }

    void Tap(Engine::GameObject* object) { Zorvik::Testing::TapCentre(engine, object, Dt); }

    static GamePlay::DiceThrowResEventData Roll(const std::string& user, int value, bool canMove = true) {
        GamePlay::DiceThrowResEventData result;
        result.user_id = user;
        result.dice_value = value;
        result.can_move_token = canMove;
        return result;
    }

    // The server's confirmation of a move of the local user's token.
    static GamePlay::TurnUpdateEventData Confirm(int pawn, int from, int to,
                                                 std::vector<int> positions = {}) {
        GamePlay::TurnUpdateEventData update;
        update.user_id = "me";
        update.player_turn = "a";
        update.pawn_id = pawn;
        update.pawn_from = from;
        update.pawn_to = to;
        update.pawn_data.push_back({std::move(positions), "me"});
        return update;
    }

    int LinesContaining(std::string_view part) const {
        int count = 0;
        for (const std::string& line : logLines) count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<std::string> logLines;
    std::vector<Move> moves;
    Scenes::GameContext context;
    // The match the board plays from; fresh for each test.
    GamePlay::MatchState& match = context.match;
    Engine::Engine engine;
    std::array<GamePlay::House*, 4> houses{};
    GamePlay::GameBoardPathNodeData* nodeData = nullptr;
    // The match's hub, made by the scene's builder.
    GamePlay::PublisherEvent* events = nullptr;
    std::unique_ptr<GamePlay::FourHousesGameBoardManager> manager;

private:
    Engine::Log log_;
    Engine::EventToken moveToken_ = 0;
};

}  // namespace Zorvik::Testing
