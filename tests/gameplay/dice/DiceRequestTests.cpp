/*
 * Taps the die and a token on a match board and checks the JSON requests that result. Setup loads
 * a scene holding the board, collects its houses and path data for a board manager, seats two
 * players and enables the local die. The order matters: houses can be found only once the scene is
 * loaded, and the local house is looked up only after seating.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "gameplay/board/GameBoardManager.h"
#include "gameplay/board/GameBoardPathNodeData.h"
#include "gameplay/board/House.h"
#include "gameplay/board/Pawn.h"
#include "gameplay/dice/Dice.h"
#include "gameplay/protocol/MatchEventData.h"
#include "gameplay/protocol/MatchSocketFixture.h"
#include "scenes/GameplayScene.h"
#include "support/PointerTap.h"

namespace Zorvik::GamePlay {
namespace {

// The match board over a real loopback socket, without the match controller: what a tap on the die and
// a token choice send.
class DiceRequestTest : public Testing::MatchSocketFixture {
protected:
    void SetUp() override {
        MatchSocketFixture::SetUp();
        engine_.Scenes().RegisterScene("Gameplay", [this](Engine::Scene& scene) {
            Engine::GameObject* root = scene.CreateRoot("GameplayCanvas");
            root->Rect().Stretch();
            root->AddComponent<Engine::Canvas>();
            Scenes::BuildMatchBoard(root, match_);
        });
        engine_.Scenes().LoadScene("Gameplay");
        std::vector<House*> houses(4);
        // Indexes by colour, so the manager gets the houses in colour order whatever order the
        // search returns. A colour with no house would leave a null slot.
        for (House* house : engine_.Scenes().FindObjectsOfType<House>())
            houses[static_cast<std::size_t>(house->GetHouseColor())] = house;
        board_ = std::make_unique<FourHousesGameBoardManager>(
            match_, nullptr, nullptr, engine_.Scenes().FindObjectsOfType<GameBoardPathNodeData>().front(),
            houses);
        board_->SeatPlayers({Testing::LocalUserId, "u2"}, {{Testing::LocalUserId, 1}, {"u2", 3}},
                            Testing::LocalUserId);
        mine_ = board_->GetHouseOfUser(Testing::LocalUserId);
        mine_->SetupHouse({0, 12, 0, 0});
        match_.currentHouse = mine_;
        mine_->dice->SetDiceMask(false);
        mine_->UpdateHouseDice(true);
    }

    void TearDown() override { board_.reset(); }

    void Tap(Engine::GameObject* object) { Zorvik::Testing::TapCentre(engine_, object, Dt); }

    std::unique_ptr<FourHousesGameBoardManager> board_;
    House* mine_ = nullptr;
};

TEST_F(DiceRequestTest, TapsSendTheRollAndTheChosenToken) {
    mine_->SetMagicDice(5);
    Tap(mine_->dice->gameObject());
    // The first tap disables the die, so it must be enabled again before the second can send
    // anything.
    mine_->UpdateHouseDice(true);
    Tap(mine_->dice->gameObject());
    auto requests = Requests(2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]["action"], "sockets/dice/throw");
    EXPECT_EQ(requests[0]["headers"]["access_token"], Testing::MatchToken);
    EXPECT_EQ(requests[0]["body"], (nlohmann::ordered_json{{"debug_dice_roll", 5}}));
    EXPECT_EQ(requests[1]["action"], "sockets/dice/throw");
    // The magic value went with the first throw, so the second carries no body at all.
    EXPECT_FALSE(requests[1].contains("body"));

    DiceThrowResEventData result;
    result.user_id = Testing::LocalUserId;
    result.dice_value = 6;
    result.can_move_token = true;
    // The result is handed straight to the board, which makes the token tap below count as a
    // choice.
    board_->AnimateDice(result);
    Tap(mine_->GetPawn(2)->gameObject());
    // Requests accumulate, so the token move is the third entry, at index 2.
    requests = Requests(3);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2]["action"], "sockets/token/move");
    EXPECT_EQ(requests[2]["body"], (nlohmann::ordered_json{{"pawn_id", 2}}));
}

}  // namespace
}  // namespace Zorvik::GamePlay
