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
        log_.AddListener([this](Engine::LogLevel, std::string_view line) { logLines_.emplace_back(line); });
        Engine::Log::SetCurrent(&log_);
        context_.session.loginData = std::make_shared<Core::LoginData>("me", "tok-7f3a");
        engine_.Scenes().RegisterScene("Gameplay",
                                       Testing::WithContext(Scenes::BuildGameplayScene, context_));
        engine_.Scenes().LoadScene("Gameplay");
        events_ = engine_.Scenes().FindObjectsOfType<GamePlay::PublisherEvent>().front();
        moveToken_ = events_->OnMoveToken.Add(
            [this](int pawn, int from, int to) { moves_.emplace_back(pawn, from, to); });
        for (GamePlay::House* house : engine_.Scenes().FindObjectsOfType<GamePlay::House>())
            houses_[static_cast<std::size_t>(house->GetHouseColor())] = house;
        nodeData_ = engine_.Scenes().FindObjectsOfType<GamePlay::GameBoardPathNodeData>().front();
        manager_ = std::make_unique<GamePlay::FourHousesGameBoardManager>(
            match_, nullptr, nullptr, nodeData_,
            std::vector<GamePlay::House*>(houses_.begin(), houses_.end()));
        manager_->events = events_;
    }

    ~BoardFixture() override {
        events_->OnMoveToken.Remove(moveToken_);
        manager_.reset();
        engine_.Scenes().UnloadAll();
        Engine::Log::SetCurrent(nullptr);
    }

    // Seats the four users with the given token positions; the local user's turn.
    void Seat(const std::vector<int>& mine, const std::vector<int>& others = {0, 0, 0, 0}) {
        manager_->SeatPlayers({"me", "a", "b", "c"}, {{"me", 1}, {"a", 2}, {"b", 3}, {"c", 4}}, "me");
        for (const char* user : {"me", "a", "b", "c"})
            manager_->GetHouseOfUser(user)->SetupHouse(std::string(user) == "me" ? mine : others);
        match_.currentHouse = Mine();
    }

    GamePlay::House* Mine() const { return houses_[0]; }
    GamePlay::House* HouseOf(const std::string& user) const { return manager_->GetHouseOfUser(user); }
    GamePlay::Pawn* Token(int id) const { return Mine()->GetPawn(id); }

    // The scene node a token of the blue house stands on at a position.
    GamePlay::PathNode* BlueNode(int position) const {
        if (position == 0) return nodeData_->blueHousePawnInitialPositions[0].Get();
        return nodeData_->playerBluePathNodeControllerList[static_cast<std::size_t>(position - 1)].Get();
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine_.Frame(Dt);
    }
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / Dt + 0.5)); }

    void Tap(Engine::GameObject* object) { Zorvik::Testing::TapCentre(engine_, object, Dt); }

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
        for (const std::string& line : logLines_) count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<std::string> logLines_;
    std::vector<Move> moves_;
    Scenes::GameContext context_;
    // The match the board plays from; fresh for each test.
    GamePlay::MatchState& match_ = context_.match;
    Engine::Engine engine_;
    std::array<GamePlay::House*, 4> houses_{};
    GamePlay::GameBoardPathNodeData* nodeData_ = nullptr;
    // The match's hub, made by the scene's builder.
    GamePlay::PublisherEvent* events_ = nullptr;
    std::unique_ptr<GamePlay::FourHousesGameBoardManager> manager_;

private:
    Engine::Log log_;
    Engine::EventToken moveToken_ = 0;
};

}  // namespace Zorvik::Testing
