/*
 * Plays whole matches against the real controller, with a test socket server in place of the game
 * server. SetUp builds the gameplay scene, and a test then alternates between waiting for the
 * client's request and delivering the push that answers it, before reading tokens, dice, timers,
 * scores and pages. The JSON builders at the top supply those pushes for one standard room with
 * the players u1 and u2. JoinRoom normally comes first, because players have no house or panel
 * until a room state has arrived. Time moves in frames, so results of a walk are read after
 * FinishWalks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/AudioTestSupport.h"
#include "core/PlayerPrefsConstants.h"
#include "core/RecordingSceneSwitcher.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "gameplay/board/House.h"
#include "gameplay/board/Pawn.h"
#include "gameplay/controller/GamePlayManager.h"
#include "gameplay/controller/GameSceneManager.h"
#include "gameplay/controller/MatchControllerBuilder.h"
#include "gameplay/controller/PlayerManager.h"
#include "gameplay/dice/Dice.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/panels/GameTimerController.h"
#include "gameplay/panels/GameplayPanels.h"
#include "gameplay/panels/GameplayUIController.h"
#include "gameplay/panels/MiscellaneousPanel.h"
#include "gameplay/panels/Player.h"
#include "gameplay/panels/SideMenuGameplayScreenController.h"
#include "gameplay/panels/SkippedChancesPanel.h"
#include "gameplay/protocol/MatchSocketFixture.h"
#include "gameplay/results/GameOverPanel.h"
#include "l10n/LocalizationConstants.h"
#include "lobby/MainMenuManager.h"
#include "net/WSSocketManager.h"
#include "scenes/GameplayScene.h"
#include "support/PointerTap.h"
#include "support/RecordingEventLog.h"
#include "ui/GenericPopup.h"
#include "ui/PageStacker.h"
#include "ui/ServerErrorScreen.h"

namespace Zorvik::GamePlay {
namespace {

using nlohmann::json;
using Testing::MatchPushText;

// One entry of the room's player list. In the positions, 0 is a token not yet out and 1 is the
// start square. Callers that change the seat also have to change home_position in the room state,
// which repeats it.
json Seat(const std::string& userId, const std::string& name, int seat, std::vector<int> pawns,
          double points = 0) {
    return {{"user_id", userId},       {"username", name}, {"player_position", seat},
            {"pawn_positions", pawns}, {"points", points}, {"profile_picture", ""}};
}

// A two-player room as the server answers a rejoin: the local user u1 on seat 1, u2 on seat 3.
json RoomState(const std::string& turn = "u1", int remaining = 9) {
    // remaining is what is left of the 15-second turn, so the default 9 describes a turn already
    // six seconds old.
    return {{"tournament_id", 7},
            {"tournament_type", 2},
            {"prize_pool", 18.0},
            {"room_id", 41},
            {"player_turn", turn},
            {"turn_time", 15},
            {"max_gameplay_time", 300},
            {"last_event_time", 1766450000},
            {"remaining_time", remaining},
            {"active_player_list", json::array({Seat("u1", "Asha", 1, {1, 0, 0, 0}, 4.0),
                                                Seat("u2", "Ravi", 3, {1, 0, 0, 0}, 2.0)})},
            {"home_position", {{"u1", 1}, {"u2", 3}}}};
}

// With canMove false the roll leaves nothing to walk, and the tests go straight on to the turn
// update.
json Dice(const std::string& userId, int value, bool canMove = true) {
    return {{"room_id", 41},
            {"user_id", userId},
            {"dice_value", value},
            {"can_move_token", canMove},
            {"six_roll_skip_turn", false}};
}

// The contents of a turn update, filled by position in the tests, so reordering the fields would
// silently change their meaning. For example {"u1", 1, 1, 4, 7, "u2", {4, 0, 0, 0}, {1, 0, 0, 0}}
// says that u1 moved token 1 from square 1 to 4, now has 7 points, and u2 is next.
struct Turn {
    std::string userId;
    // Token ids count from 1; 0 is used for a turn in which no token moves.
    int pawnId = 0;
    int from = 0;
    int to = 0;
    // The player's total after the turn, not the gain: the panel's score is expected to equal it.
    double points = 0;
    std::string next;
    // Positions after the turn. mine always belongs to u1 and theirs to u2, whichever of them
    // moved.
    std::vector<int> mine;
    std::vector<int> theirs;
    // Captured tokens, each with its owner's user id and the points that owner has left.
    json attacks = json::array();
    bool last = false;
    bool skipped = false;
    int skipCount = 0;
};

json TurnUpdate(const Turn& turn) {
    return {{"room_id", 41},
            {"user_id", turn.userId},
            {"pawn_id", turn.pawnId},
            {"points", turn.points},
            {"pawn_from", turn.from},
            {"pawn_to", turn.to},
            {"attack_data", turn.attacks},
            {"pawn_data", json::array({{{"pawn_positions", turn.mine}, {"user_id", "u1"}},
                                       {{"pawn_positions", turn.theirs}, {"user_id", "u2"}}})},
            {"player_turn", turn.next},
            {"event_time", 1766450001.5},
            {"turn_time", 15.0},
            {"last_turn_update", turn.last},
            {"turn_skip_count", turn.skipCount},
            {"is_skip_turn", turn.skipped}};
}

json Result() {
    return {{"room_id", 41},
            {"tournament_id", 7},
            {"tournament_type", 2},
            {"active_player_list", json::array({{{"user_id", "u1"},
                                                 {"username", "Asha"},
                                                 {"points", 40},
                                                 {"kill_count", 1},
                                                 {"rank", 1},
                                                 {"amount_won", 18.0}},
                                                {{"user_id", "u2"},
                                                 {"username", "Ravi"},
                                                 {"points", 9},
                                                 {"kill_count", 0},
                                                 {"rank", 2},
                                                 {"amount_won", 0.0}}})},
            {"is_game_completed", true}};
}

// Fixture with the full gameplay scene, a fake audio device and a scene switcher that records
// where the game wanted to go. Its helpers send pushes, wait for requests and look players up by
// user id.
class MatchControllerTest : public Testing::MatchSocketFixture {
protected:
    // The fixture's match state, which the controller plays from.
    MatchState& State() { return MatchSocketFixture::match_; }

    void SetUp() override {
        MatchSocketFixture::SetUp();
        // The match state is put into a known condition before the scene is built from it; the
        // capture counter starts at 0 because tests compare it exactly.
        State().mainPlayerHouseColor = Core::HouseColor::Blue;
        State().currentGameState = Core::GameStatus::MainMenu;
        State().killedCount = 0;
        engine_.SetAudio(&audio_);
        // Registering only stores the builder, which runs at LoadScene below. The board, panels
        // and result page are created first because AttachMatchController connects them.
        engine_.Scenes().RegisterScene("Gameplay", [this](Engine::Scene& scene) {
            const Engine::Ref<Audio::AudioManager> sounds =
                Audio::AttachAudioManager(scene.CreateRoot("AudioManager"), playerSettings_, ClipList());
            Engine::GameObject* root = scene.CreateRoot("GameplayCanvas");
            root->Rect().Stretch();
            root->AddComponent<Engine::Canvas>();
            const MatchBoard board = Scenes::BuildMatchBoard(root, State());
            const GameplayPanels panels = BuildGameplayPanels(scene, State(), *board.events);
            GameOverPanel* results = BuildGameOverPanel(scene, State());
            panels.overlay->gameTimerController->rest = rest_;
            AttachMatchController(root, playerSettings_, State(), signIn_, session_, overlays_, board, panels,
                                  results, sounds, Engine::Ref<Networking::WSSocketManager>(socket_));
            switcher_ =
                scene.CreateRoot("SceneSwitcher")->AddComponent<Core::Testing::RecordingSceneSwitcher>();
            // Records the requested scene by name, then tells onSceneRequest_ if a test has set
            // it. The pages that can leave the match share this switcher, so sceneRequests_ shows
            // their requests in order.
            switcher_->onLoadScene = [this](const std::string& name, Engine::LoadSceneMode) {
                sceneRequests_.push_back(name);
                if (onSceneRequest_) onSceneRequest_(name);
            };
            results->sceneSwitcher = switcher_;
            panels.removedPage->sceneSwitcher = switcher_;
            root->GetComponent<PlayerManager>()->sceneSwitcher = switcher_;
            signIn_.sceneSwitcher = switcher_;
        });
        engine_.Scenes().LoadScene("Gameplay");
        // The manager can be looked up once LoadScene has run the builder.
        match_ = engine_.Scenes().FindObjectOfType<GamePlayManager>();
        ASSERT_NE(match_, nullptr);
    }
    void TearDown() override {
        // The scene goes while its audio device is still set. The engine must then forget the
        // device, because audio_ is a member of this class and is destroyed before the base
        // fixture's members.
        engine_.Scenes().UnloadAll();
        engine_.SetAudio(nullptr);
    }

    // Every sound, each under its own name.
    static std::shared_ptr<Audio::AudioDataObject> ClipList() {
        auto data = std::make_shared<Audio::AudioDataObject>();
        for (const auto type : Audio::AllAudioClipsTypes()) {
            Audio::AudioData entry;
            entry.clipType = type;
            // The clip is named after its type, so that the device's record reads, for instance,
            // "play GameStart", the form Played compares with.
            const std::string name(Audio::ToString(type));
            entry.audioClip = Engine::AudioClip{name, "/clips/" + name + ".wav", 1};
            data->audiosDataList.push_back(entry);
        }
        return data;
    }
    // Times the clip was played since the last call.
    int Played(std::string_view clip) {
        int count = 0;
        // Take empties the record, so calls for other clips are dropped as well; ask for one clip
        // per stretch of play.
        for (const std::string& call : audio_.Take())
            if (call == "play " + std::string(clip)) ++count;
        return count;
    }

    // The requests received since the last call, by action.
    std::vector<json> NewRequests() {
        RunFrames(2);
        std::vector<json> fresh;
        const auto all = socketServer_.Messages();
        for (std::size_t i = seen_; i < all.size(); ++i) fresh.push_back(json::parse(all[i]));
        seen_ = all.size();
        return fresh;
    }
    // Waits for a request with this action and answers nothing.
    json AwaitRequest(const std::string& action) {
        // Stays null if the request never arrives. The failure is then recorded without ending the
        // test, which is why some tests also check the result with is_null.
        json found;
        const bool arrived = RunUntil([&] {
            const auto all = socketServer_.Messages();
            for (std::size_t i = seen_; i < all.size(); ++i) {
                const json request = json::parse(all[i]);
                if (request.value("action", "") == action) {
                    // Everything up to and including the match counts as consumed. Requests that
                    // came before it can no longer be awaited, and a second wait for the same
                    // action needs a newly sent request.
                    seen_ = i + 1;
                    found = request;
                    return true;
                }
            }
            return false;
        });
        EXPECT_TRUE(arrived) << "no " << action;
        return found;
    }

    // Waits for the client's own rejoin request before answering it, which also consumes that
    // request, so a later wait for a rejoin proves that another one was sent.
    void JoinRoom(const json& roomState = RoomState()) {
        AwaitRequest("sockets/room/rejoin");
        Deliver(9, roomState);
        ASSERT_TRUE(match_->IsSetUp());
    }

    House* HouseOf(const std::string& userId) const { return match_->HouseOf(userId); }
    Player* PanelOf(const std::string& userId) const { return match_->PanelOf(userId); }
    // A user without a house gives an empty list, and a missing token reads as -1, so neither can
    // pass for a real position.
    std::vector<int> Positions(const std::string& userId) const {
        std::vector<int> positions;
        if (House* house = HouseOf(userId)) {
            for (const auto& [id, pawn] : house->pawns) positions.push_back(pawn ? pawn->positionId : -1);
        }
        return positions;
    }
    bool AnyWalking() {
        for (Pawn* pawn : engine_.Scenes().FindObjectsOfType<Pawn>())
            if (pawn->IsWalking()) return true;
        return false;
    }
    // A frame runs before the check and two after it, so that work done around a walk on the next
    // frame has happened before the test asserts.
    void FinishWalks() {
        RunFrames(1);
        ASSERT_TRUE(RunUntil([this] { return !AnyWalking(); }));
        RunFrames(2);
    }
    // Also false when the user has no house, or the house no dice or button, so a false result
    // alone does not prove that the button was switched off.
    bool DiceEnabled(const std::string& userId) const {
        House* house = HouseOf(userId);
        return house && house->dice && house->dice->diceButton && house->dice->diceButton->interactable;
    }
    std::size_t PawnCount() { return engine_.Scenes().FindObjectsOfType<Pawn>(true).size(); }
    // Sends a pointer tap to the centre of the object, so anything lying over it takes the tap.
    // Calling the click handler directly, as OnClickDice does, would not notice such a cover.
    void Tap(Engine::GameObject* object) { Zorvik::Testing::TapCentre(engine_, object, Dt); }
    void TapLocalDice() { Tap(HouseOf("u1")->dice->gameObject()); }

    Audio::Testing::FakeAudioDevice audio_;
    // Presses the back key on the page on top, which must close; what followed, in order: the ad
    // request and the scenes asked for.
    std::vector<std::string> BackKeyOnCurrentPage() {
        std::vector<std::string> order;
        if (auto* results = engine_.Scenes().FindObjectOfType<GameOverPanel>(true))
            results->showInterstitialAd = [&] { order.push_back("ad"); };
        // These callbacks write into the local list by reference, which is why both are cleared
        // before the function returns.
        onSceneRequest_ = [&](const std::string& name) { order.push_back("load " + name); };
        UI::Page* page = UI::PageStacker::CurrentPage();
        EXPECT_NE(page, nullptr);
        engine_.GetInput().QueueKey(Engine::Key::Back);
        RunFrames(2);
        EXPECT_TRUE(page && !page->IsActive());
        // The result page is looked up again because the key press may have changed what is in the
        // scene.
        if (auto* results = engine_.Scenes().FindObjectOfType<GameOverPanel>(true))
            results->showInterstitialAd = {};
        onSceneRequest_ = {};
        return order;
    }

    // Hides the base fixture's member of the same name, which is the match state; State() reaches
    // that one.
    GamePlayManager* match_ = nullptr;
    std::vector<std::string> sceneRequests_;

private:
    Core::Testing::RecordingSceneSwitcher* switcher_ = nullptr;
    std::function<void(const std::string&)> onSceneRequest_;
    // Index of the first server message that no helper has consumed yet.
    std::size_t seen_ = 0;
};

TEST_F(MatchControllerTest, TheRoomStateSeatsThePlayersAndResumesTheTurnUnderWay) {
    JoinRoom();
    ASSERT_NE(HouseOf("u1"), nullptr);
    ASSERT_NE(HouseOf("u2"), nullptr);
    EXPECT_EQ(HouseOf("u1")->houseColor, Core::HouseColor::Blue) << "the local player always plays blue";
    EXPECT_EQ(HouseOf("u2")->boardId, 3);
    EXPECT_EQ(Positions("u1"), (std::vector<int>{1, 0, 0, 0}));
    // Four tokens for each of the two seated players; the two empty houses get none.
    EXPECT_EQ(PawnCount(), 8u);
    EXPECT_EQ(PanelOf("u2")->playerName->Text(), "Ravi");
    EXPECT_EQ(PanelOf("u1")->score, 4);
    EXPECT_TRUE(PanelOf("u1")->crown->ActiveSelf()) << "the leader wears the crown";
    EXPECT_FALSE(PanelOf("u2")->crown->ActiveSelf());
    EXPECT_TRUE(PanelOf("u1")->IsTimerRunning());
    // The turn lasts 15 seconds but the room state says 9 remain, so a ring started from the full
    // time would fail here.
    EXPECT_LE(PanelOf("u1")->RemainingSeconds(), 9.f) << "a rejoin resumes the turn, not a full one";
    EXPECT_FALSE(PanelOf("u2")->IsTimerRunning());
    EXPECT_TRUE(DiceEnabled("u1"));
    EXPECT_FALSE(DiceEnabled("u2"));
    EXPECT_TRUE(State().isGameplaySetupComplete);
    EXPECT_EQ(State().currentGameState, Core::GameStatus::Gameplay);
}

TEST_F(MatchControllerTest, TheFirstLocalTurnAfterEveryRoomStateRollsOnTheFirstTap) {
    // Each room state arrives during the local turn, the roll before it still unanswered.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"match start", [this] { JoinRoom(); }},
        {"rejoin in the same scene", [this] { Deliver(9, RoomState("u1", 7)); }},
        {"reconnection",
         [this] {
             // 1006 is the WebSocket code for an abnormal closure, so the client has to reconnect
             // and ask for the room by itself.
             socketServer_.CloseAll(1006);
             AwaitRequest("sockets/room/rejoin");
             Deliver(9, RoomState("u1", 7));
         }},
    };
    // The rows run on one match and in this order: the later two need the room joined by the
    // first, and the roll tapped in one row is the unanswered one for the next.
    for (const auto& [what, enter] : cases) {
        enter();
        TapLocalDice();
        // Earlier throws are already consumed, so this finds only a request sent by the tap just
        // made.
        ASSERT_FALSE(AwaitRequest("sockets/dice/throw").is_null()) << what << ": the tap landed on the cover";
    }
}

TEST_F(MatchControllerTest, EachLocalTurnStartVibratesOnceWhileVibrationIsOn) {
    int vibrations = 0;
    // Listens on all seat panels, before any room state, so that the very first turn and a
    // vibration from the wrong seat are both counted.
    for (const auto& panel : match_->seatPanels) panel->OnVibrationRequested.Add([&] { ++vibrations; });
    const struct {
        const char* what;
        bool vibrationOn;
        std::function<void()> act;
        int vibrations;
    } steps[] = {
        {"the match starts on the local turn", true, [this] { JoinRoom(); }, 1},
        {"the turn passes to the other player", true,
         [this] {
             Deliver(4, TurnUpdate({"u1", 0, 0, 0, 4, "u2", {1, 0, 0, 0}, {1, 0, 0, 0}}));
         },
         0},
        {"the turn comes back", true,
         [this] {
             Deliver(4, TurnUpdate({"u2", 0, 0, 0, 2, "u1", {1, 0, 0, 0}, {1, 0, 0, 0}}));
         },
         1},
        {"the local player keeps the turn", true,
         [this] {
             Deliver(4, TurnUpdate({"u1", 0, 0, 0, 4, "u1", {1, 0, 0, 0}, {1, 0, 0, 0}}));
         },
         1},
        {"vibration switched off", false,
         [this] {
             // The turn is passed away and back, the same sequence that vibrates in the steps
             // above, so the setting alone accounts for the 0.
             Deliver(4, TurnUpdate({"u1", 0, 0, 0, 4, "u2", {1, 0, 0, 0}, {1, 0, 0, 0}}));
             Deliver(4, TurnUpdate({"u2", 0, 0, 0, 2, "u1", {1, 0, 0, 0}, {1, 0, 0, 0}}));
         },
         0},
    };
    // The steps continue one match, each starting from the turn the step before left behind; the
    // counter is reset so that every step is judged on its own.
    for (const auto& step : steps) {
        playerSettings_.isVibrationOn = step.vibrationOn;
        vibrations = 0;
        step.act();
        EXPECT_EQ(vibrations, step.vibrations) << step.what;
    }
}

TEST_F(MatchControllerTest, TheMatchStartPlaysItsSoundOnceAndARebuildDoesNotRepeatIt) {
    RunFrames(2);
    EXPECT_EQ(Played("GameStart"), 0) << "nothing before the room state";
    JoinRoom(RoomState("u2"));
    EXPECT_EQ(Played("GameStart"), 1);
    // A second room state in the same scene rebuilds the board, but the match has already started.
    Deliver(9, RoomState("u1", 7));
    RunFrames(2);
    EXPECT_EQ(Played("GameStart"), 0);
}

// The builder hands the scene's sound manager to the dice and, through their houses, to the tokens.
TEST_F(MatchControllerTest, TheAnsweredRollAndTheTokenItMovesAreHeard) {
    JoinRoom();
    TapLocalDice();
    AwaitRequest("sockets/dice/throw");
    // Called for its side effect: it discards what the tap itself played, so the count below
    // belongs to the server's answer.
    Played("DiceRoll");
    Deliver(3, Dice("u1", 3));
    EXPECT_EQ(Played("DiceRoll"), 1);
    AwaitRequest("sockets/token/move");
    // From square 1 a three leads to 4, and the score goes from 4 to 7.
    Deliver(4, TurnUpdate({"u1", 1, 1, 4, 7, "u2", {4, 0, 0, 0}, {1, 0, 0, 0}}));
    FinishWalks();
    int steps = 0;
    // The number of steps is left open, and the prefix also accepts clip names that continue after
    // these words.
    for (const std::string& call : audio_.Take()) steps += call.starts_with("play TokenReachHome") ? 1 : 0;
    EXPECT_GT(steps, 0) << "the walking token plays its steps";
}

TEST_F(MatchControllerTest, TheDebugDiceValueReachesTheRollOnlyWhereTheServerAllowsIt) {
    auto* menu = engine_.Scenes().FindObjectOfType<SideMenuGameplayScreenController>(true);
    auto* ui = engine_.Scenes().FindObjectOfType<GameplayUIController>(true);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(ui, nullptr);
    // The client asks for the room once; the second room state in the loop is delivered without a
    // request.
    AwaitRequest("sockets/room/rejoin");
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "the server honours chosen values" : "a money game");
        json room = RoomState("u1", 9);
        // The flag is set for each player in the list, the local one included, as the menu's debug
        // field depends on it.
        for (json& player : room["active_player_list"]) player["magic_dice"] = allowed;
        Deliver(9, room);
        Tap(ui->menuButton->gameObject());
        ASSERT_TRUE(menu->IsActive());
        EXPECT_EQ(menu->debugDice->ActiveInHierarchy(), allowed);
        if (allowed) {
            Tap(menu->debugDiceInput->gameObject());
            // The value is typed and confirmed through the input queue, so the field must have the
            // focus from the tap before.
            engine_.GetInput().QueueText("6");
            engine_.GetInput().QueueKey(Engine::Key::Enter);
            RunFrames(2);
            EXPECT_FALSE(menu->IsActive()) << "the menu closes on the entered value";
        } else {
            menu->Close();
        }
        TapLocalDice();
        const json roll = AwaitRequest("sockets/dice/throw");
        // value() turns a missing field into 0, so in a money game the request may either leave
        // the field out or send 0.
        EXPECT_EQ(roll.value("body", json::object()).value("debug_dice_roll", 0), allowed ? 6 : 0)
            << roll.dump();
    }
}

TEST_F(MatchControllerTest, AChatMessageShowsOnItsSendersSeat) {
    JoinRoom();
    ASSERT_FALSE(PanelOf("u2")->emoji->ActiveSelf());
    // Type 1 is an emoji, so the sender's emoji object is the one to become active.
    Deliver(19, {{"user_id", "u2"}, {"room_id", 41}, {"type", 1}, {"predefined_chat_id", 3}});
    EXPECT_TRUE(PanelOf("u2")->emoji->ActiveSelf()) << "the result page's listener set comes first";
    EXPECT_FALSE(PanelOf("u1")->emoji->ActiveSelf());
}

TEST_F(MatchControllerTest, AnotherPlayerLeavingStopsTheBounceOfTheTokensOnOffer) {
    JoinRoom();
    RunFrames(2);
    // Token 2 is still at 0. A six can bring it out or move token 1, so the player has a choice
    // and the tokens are offered instead of one being moved at once.
    Pawn* token = HouseOf("u1")->GetPawn(2);
    ASSERT_NE(token, nullptr);
    // Taken before the roll, because the bounce changes this very position and the end of the
    // bounce must restore it exactly.
    const Engine::Vec2 rest = token->pawnImage->Rect().anchoredPosition;
    TapLocalDice();
    AwaitRequest("sockets/dice/throw");
    Deliver(3, Dice("u1", 6));
    ASSERT_TRUE(RunUntil([token] { return token->pawnButton->interactable; }));
    RunFrames(6);
    ASSERT_NE(token->pawnImage->Rect().anchoredPosition.y, rest.y) << "a token on offer bounces";

    Deliver(6, {{"user_id", "u2"}, {"room_id", 41}, {"points", 2}});
    RunFrames(6);
    EXPECT_EQ(token->pawnImage->Rect().anchoredPosition.y, rest.y);
}

TEST_F(MatchControllerTest, TheRingsEndStopsARollThatGotNoAnswer) {
    // Two seconds are left on the ring, and the server never answers the throw, so only the end of
    // the ring can stop the die.
    JoinRoom(RoomState("u1", 2));
    TapLocalDice();
    AwaitRequest("sockets/dice/throw");
    ASSERT_TRUE(HouseOf("u1")->dice->IsRolling());
    ASSERT_TRUE(RunUntil([this] { return !PanelOf("u1")->IsTimerRunning(); }));
    EXPECT_FALSE(HouseOf("u1")->dice->IsRolling());
}

TEST_F(MatchControllerTest, ARefusedRollIsLoggedAndTheDieIsOfferedAgainWhileTheTurnLasts) {
    // The same refusal is used twice: during the local turn it must bring the die back, and after
    // the turn has passed it must change nothing.
    const json refusal = {
        {"room_id", 41}, {"action", "sockets/dice/throw"}, {"message", "play has not begun"}};
    JoinRoom();
    TapLocalDice();
    AwaitRequest("sockets/dice/throw");
    Deliver(8, refusal);
    EXPECT_GE(LinesContaining("play has not begun"), 1);
    EXPECT_FALSE(HouseOf("u1")->dice->IsRolling());
    TapLocalDice();
    // The first throw was consumed above, so this needs a second request from the second tap.
    EXPECT_FALSE(AwaitRequest("sockets/dice/throw").is_null()) << "the second tap rolls";

    // Once the turn has passed, a late refusal offers nothing.
    Deliver(3, Dice("u1", 2, false));
    Deliver(4, TurnUpdate({"u1", 0, 0, 0, 4, "u2", {1, 0, 0, 0}, {1, 0, 0, 0}}));
    Deliver(8, refusal);
    EXPECT_FALSE(DiceEnabled("u1"));
}

TEST_F(MatchControllerTest, AWholeMatchFollowsTheServer) {
    JoinRoom();

    // The local roll: one token out, a three moves it by force.
    HouseOf("u1")->dice->OnClickDice();
    AwaitRequest("sockets/dice/throw");
    Deliver(3, Dice("u1", 3));
    // No token was tapped: with the others still at 0, token 1 is the only one a three can move,
    // and the client asks for it unprompted.
    const json move = AwaitRequest("sockets/token/move");
    EXPECT_EQ(move["body"]["pawn_id"], 1);
    Deliver(4, TurnUpdate({"u1", 1, 1, 4, 7, "u2", {4, 0, 0, 0}, {1, 0, 0, 0}}));
    FinishWalks();
    EXPECT_EQ(Positions("u1"), (std::vector<int>{4, 0, 0, 0}));
    // The panel shows the server's total, 7, rather than a sum of its own.
    EXPECT_EQ(PanelOf("u1")->score, 7);
    EXPECT_TRUE(PanelOf("u2")->IsTimerRunning());
    EXPECT_FALSE(PanelOf("u1")->IsTimerRunning());
    EXPECT_FALSE(DiceEnabled("u1"));

    // The other player captures the local token; the next turn starts once the capture is walked.
    Deliver(3, Dice("u2", 3));
    // The entry describes the captured side: token 1 of u1 stood on 4, and u1 is left with 4
    // points, down from 7.
    json attacks = json::array({{{"pawn_id", 1}, {"pawn_position", 4}, {"points", 4.0}, {"user_id", "u1"}}});
    // The mover is named as the next player, which is how a turn kept by a capture arrives.
    Deliver(4, TurnUpdate({"u2", 1, 1, 4, 25, "u2", {1, 0, 0, 0}, {4, 0, 0, 0}, attacks}));
    FinishWalks();
    EXPECT_EQ(Positions("u1"), (std::vector<int>{1, 0, 0, 0}))
        << "the captured token walks back to its start";
    EXPECT_EQ(Positions("u2"), (std::vector<int>{4, 0, 0, 0}));
    EXPECT_EQ(PanelOf("u1")->score, 4);
    EXPECT_EQ(PanelOf("u2")->score, 25);
    EXPECT_TRUE(PanelOf("u2")->crown->ActiveSelf());
    EXPECT_FALSE(PanelOf("u1")->crown->ActiveSelf());
    EXPECT_TRUE(PanelOf("u2")->IsTimerRunning()) << "a capture keeps the turn";
    EXPECT_EQ(State().killedCount, 1);

    // A turn that ran out: nothing walks and the next turn starts at once.
    Deliver(4,
            TurnUpdate({"u2", 0, 0, 0, 25, "u1", {1, 0, 0, 0}, {4, 0, 0, 0}, json::array(), false, true, 1}));
    // No token id was sent, so there is no walk whose end could start the next turn; it has to
    // start on the update itself.
    EXPECT_FALSE(AnyWalking());
    EXPECT_TRUE(PanelOf("u1")->IsTimerRunning());
    EXPECT_TRUE(DiceEnabled("u1"));
    ASSERT_TRUE(PanelOf("u2")->skippedChancesPanel);
    EXPECT_EQ(PanelOf("u2")->skippedChancesPanel->skipCount, 1);

    // The local player keeps the turn after a six with nothing to walk: the new ring and dice stay on.
    Deliver(3, Dice("u1", 6, false));
    // The same player is both the one finishing and the one starting. Ending the old turn after
    // starting the new one would switch the fresh ring and dice off again.
    Deliver(4, TurnUpdate({"u1", 0, 0, 0, 4, "u1", {1, 0, 0, 0}, {4, 0, 0, 0}}));
    EXPECT_TRUE(PanelOf("u1")->IsTimerRunning());
    EXPECT_TRUE(DiceEnabled("u1"));

    // The last move is still walking when the result comes: the result page waits for it.
    Deliver(4, TurnUpdate({"u1", 0, 0, 0, 4, "u2", {1, 0, 0, 0}, {4, 0, 0, 0}}));
    Deliver(3, Dice("u2", 6));
    // Both pushes are delivered together, so the result arrives while the token is still on its
    // way from 4 to 10.
    Deliver({MatchPushText(
                 4, TurnUpdate({"u2", 1, 4, 10, 40, "u1", {1, 0, 0, 0}, {10, 0, 0, 0}, json::array(), true})),
             MatchPushText(5, Result())});
    // The search includes inactive objects, because the page is not showing yet.
    auto* results = engine_.Scenes().FindObjectOfType<GameOverPanel>(true);
    ASSERT_NE(results, nullptr);
    EXPECT_FALSE(results->IsActive()) << "held while the last token walks";
    FinishWalks();
    EXPECT_TRUE(results->IsActive());
    EXPECT_EQ(State().currentGameState, Core::GameStatus::GameOver);
    EXPECT_FALSE(PanelOf("u2")->IsTimerRunning());
}

TEST_F(MatchControllerTest, TwoConfirmationsOfAWalkingTokenFinishInOrderEachOnce) {
    // The captured token needs somewhere to be taken from, so u1 starts with token 1 on 20 and 30
    // points.
    json room = RoomState("u2");
    room["active_player_list"] =
        json::array({Seat("u1", "Asha", 1, {20, 0, 0, 0}, 30.0), Seat("u2", "Ravi", 3, {1, 0, 0, 0}, 2.0)});
    JoinRoom(room);
    // A capture with a six keeps the turn; the same token moves again while its first walk runs.
    const json attacks =
        json::array({{{"pawn_id", 1}, {"pawn_position", 20}, {"points", 11.0}, {"user_id", "u1"}}});
    // The first update walks the token from 1 to 7 with a capture, the second from 7 to 10. Each
    // carries its own total and next player: dropping the first would lose the capture and u1's 11
    // points, while finishing it last would bring back 28 points and u2's turn.
    Deliver({MatchPushText(4, TurnUpdate({"u2", 1, 1, 7, 28, "u2", {1, 0, 0, 0}, {7, 0, 0, 0}, attacks})),
             MatchPushText(4, TurnUpdate({"u2", 1, 7, 10, 31, "u1", {1, 0, 0, 0}, {10, 0, 0, 0}}))});
    FinishWalks();
    EXPECT_EQ(Positions("u1"), (std::vector<int>{1, 0, 0, 0})) << "the first confirmation's capture";
    EXPECT_EQ(Positions("u2"), (std::vector<int>{10, 0, 0, 0}));
    EXPECT_EQ(PanelOf("u1")->score, 11);
    EXPECT_EQ(PanelOf("u2")->score, 31);
    EXPECT_EQ(State().killedCount, 1) << "the capture counted once";
    EXPECT_TRUE(PanelOf("u1")->IsTimerRunning()) << "the second confirmation's next turn";
    EXPECT_FALSE(PanelOf("u2")->IsTimerRunning());
    EXPECT_TRUE(DiceEnabled("u1"));
}

TEST_F(MatchControllerTest, AWalkThatEndsAfterTheNextTurnUpdateDoesNotTakeThatTurnBack) {
    JoinRoom(RoomState("u2"));
    // A six walks six squares; before it ends, the bonus roll's three sixes pass the turn on.
    Deliver({MatchPushText(4, TurnUpdate({"u2", 1, 1, 7, 8, "u2", {1, 0, 0, 0}, {7, 0, 0, 0}})),
             MatchPushText(4, TurnUpdate({"u2", 0, 0, 0, 8, "u1", {1, 0, 0, 0}, {7, 0, 0, 0}}))});
    // Guards the premise: if the walk had already ended, the rest would pass without testing the
    // overlap.
    ASSERT_TRUE(AnyWalking());
    FinishWalks();
    // The finished walk belongs to the first update, which named u2 as next. The later update has
    // given the turn to u1, and that must stand.
    EXPECT_TRUE(PanelOf("u1")->IsTimerRunning());
    EXPECT_FALSE(PanelOf("u2")->IsTimerRunning());
    EXPECT_TRUE(DiceEnabled("u1"));
    TapLocalDice();
    EXPECT_FALSE(AwaitRequest("sockets/dice/throw").is_null()) << "the local turn still rolls";
}

TEST_F(MatchControllerTest, ATokenCapturedMidWalkStillFinishesThatMoveAndMovesAgainLater) {
    JoinRoom();
    const json attacks =
        json::array({{{"pawn_id", 1}, {"pawn_position", 7}, {"points", 1.0}, {"user_id", "u1"}}});
    // The other player's short capturing walk ends while the local token's long walk still runs.
    Deliver({MatchPushText(4, TurnUpdate({"u1", 1, 1, 7, 10, "u2", {7, 0, 0, 0}, {1, 0, 0, 0}})),
             MatchPushText(4, TurnUpdate({"u2", 1, 1, 2, 23, "u1", {1, 0, 0, 0}, {2, 0, 0, 0}, attacks}))});
    // The capturing walk is one square, from 1 to 2, against six for the local token from 1 to 7,
    // so the capture is applied to a token still in motion.
    FinishWalks();
    // The token must not end on 7, the goal of its interrupted walk, but on the start square the
    // capture sent it to.
    EXPECT_EQ(Positions("u1"), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_TRUE(PanelOf("u1")->IsTimerRunning());

    // A walk left marked as unfinished would block this one, so the test makes the same token move
    // once more and checks that the turn passes afterwards.
    Deliver(4, TurnUpdate({"u1", 1, 1, 4, 4, "u2", {4, 0, 0, 0}, {2, 0, 0, 0}}));
    FinishWalks();
    EXPECT_EQ(Positions("u1"), (std::vector<int>{4, 0, 0, 0})) << "the captured token's next move walks";
    EXPECT_TRUE(PanelOf("u2")->IsTimerRunning()) << "and passes the turn";
}

TEST_F(MatchControllerTest, AResultAfterTheLastMoveFinishedIsShownAtOnce) {
    JoinRoom();
    // Marked as the last update but without a token, so nothing is left for the result page to
    // wait for.
    Deliver(4, TurnUpdate({"u1", 0, 0, 0, 4, "u2", {1, 0, 0, 0}, {1, 0, 0, 0}, json::array(), true}));
    auto* results = engine_.Scenes().FindObjectOfType<GameOverPanel>(true);
    ASSERT_NE(results, nullptr);
    // The last update alone opens nothing; the page needs the result push.
    EXPECT_FALSE(results->IsActive());
    Deliver(5, Result());
    EXPECT_TRUE(results->IsActive());
}

TEST_F(MatchControllerTest, BrokenPushesAreLoggedAndTheMatchGoesOn) {
    JoinRoom();
    // The positions are left empty here because the whole pawn_data list is replaced just below.
    Turn missingPositions{"u1", 0, 0, 0, 4, "u2", {}, {}};
    json noPawnData = TurnUpdate(missingPositions);
    noPawnData["pawn_data"] = json::array();
    // Four pushes in a row: an update without positions, then the departure, a turn and a roll of
    // u9, who is not in this room.
    Deliver({MatchPushText(4, noPawnData),
             MatchPushText(6, {{"user_id", "u9"}, {"room_id", 41}, {"points", 0}}),
             MatchPushText(4, TurnUpdate({"u9", 0, 0, 0, 4, "u1", {1, 0, 0, 0}, {1, 0, 0, 0}})),
             MatchPushText(3, Dice("u9", 4))});
    // The update sent for u9 named u1 as next, so a ring still running for u2 also shows that it
    // was ignored.
    EXPECT_TRUE(PanelOf("u2")->IsTimerRunning()) << "the turn passed despite the missing positions";
    EXPECT_EQ(Positions("u1"), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_GE(LinesContaining("without token positions"), 1);
    EXPECT_GE(LinesContaining("u9"), 2);

    // An ordinary update afterwards proves that the broken ones did not block the match.
    Deliver(4, TurnUpdate({"u2", 0, 0, 0, 2, "u1", {1, 0, 0, 0}, {1, 0, 0, 0}}));
    EXPECT_TRUE(PanelOf("u1")->IsTimerRunning());
}

TEST_F(MatchControllerTest, OddSeatsAreLoggedAndNobodyIsSeatedThere) {
    // u2 asks for seat 7, and u6 for seat 2, which u3 holds by coming earlier in the list.
    json room = RoomState();
    room["active_player_list"] =
        json::array({Seat("u1", "Asha", 1, {0, 0, 0, 0}), Seat("u2", "Ravi", 7, {0, 0, 0, 0}),
                     Seat("u3", "Meera", 2, {0, 0, 0, 0}), Seat("u4", "Kabir", 3, {0, 0, 0, 0}),
                     Seat("u5", "Dev", 4, {0, 0, 0, 0}), Seat("u6", "Isha", 2, {0, 0, 0, 0})});
    // Seats are repeated here, so the odd ones have to match the player list above.
    room["home_position"] = {{"u1", 1}, {"u2", 7}, {"u3", 2}, {"u4", 3}, {"u5", 4}, {"u6", 2}};
    JoinRoom(room);
    EXPECT_EQ(HouseOf("u2"), nullptr) << "seat 7 does not exist";
    EXPECT_EQ(HouseOf("u6"), nullptr) << "seat 2 is taken";
    for (const char* seated : {"u1", "u3", "u4", "u5"}) EXPECT_NE(HouseOf(seated), nullptr) << seated;
    // Four of the six players are seated, with four tokens each.
    EXPECT_EQ(PawnCount(), 16u);
}

TEST_F(MatchControllerTest, WithoutTheLocalUserTheOthersAreStillSeated) {
    // The turn has to belong to u2, since the default, u1, is about to be removed from the room.
    json room = RoomState("u2");
    room["active_player_list"] = json::array({Seat("u2", "Ravi", 3, {0, 0, 0, 0})});
    room["home_position"] = {{"u2", 3}};
    JoinRoom(room);
    EXPECT_EQ(HouseOf("u1"), nullptr);
    EXPECT_NE(HouseOf("u2"), nullptr);
    EXPECT_GE(LinesContaining("not in the room's player list"), 1);
    // The match runs on for the others: the turn's ring works without a local house.
    EXPECT_TRUE(PanelOf("u2")->IsTimerRunning());
}

TEST_F(MatchControllerTest, ASecondRoomStateRebuildsTheBoardInPlace) {
    JoinRoom();
    Deliver(4, TurnUpdate({"u1", 0, 0, 0, 4, "u2", {1, 0, 0, 0}, {1, 0, 0, 0}}));
    // Differs from the state on the board in turn, positions and scores, so anything not rebuilt
    // shows up below.
    json later = RoomState("u2", 5);
    later["active_player_list"] =
        json::array({Seat("u1", "Asha", 1, {9, 1, 0, 0}, 12.7), Seat("u2", "Ravi", 3, {14, 0, 0, 57}, 60.0)});
    Deliver(9, later);
    RunFrames(2);
    EXPECT_EQ(PawnCount(), 8u) << "one set of tokens, never a second";
    EXPECT_EQ(Positions("u1"), (std::vector<int>{9, 1, 0, 0}));
    EXPECT_EQ(Positions("u2"), (std::vector<int>{14, 0, 0, 57}));
    // 12.7 points are cut to 12, not rounded to 13.
    EXPECT_EQ(PanelOf("u1")->score, 12);
    EXPECT_TRUE(PanelOf("u2")->IsTimerRunning());
    EXPECT_FALSE(PanelOf("u1")->IsTimerRunning());
    EXPECT_FALSE(DiceEnabled("u1"));

    // A player gone by the next state leaves no tokens behind.
    json alone = RoomState("u1");
    // u2 is missing from both the player list and home_position, so its house must be given up as
    // well as its tokens.
    alone["active_player_list"] = json::array({Seat("u1", "Asha", 1, {9, 1, 0, 0})});
    alone["home_position"] = {{"u1", 1}};
    Deliver(9, alone);
    RunFrames(2);
    EXPECT_EQ(PawnCount(), 4u);
    EXPECT_EQ(HouseOf("u2"), nullptr);
}

TEST_F(MatchControllerTest, AReconnectionAsksForTheRoomAgain) {
    JoinRoom();
    socketServer_.CloseAll(1006);
    // The rejoin of the first connection was consumed by JoinRoom, so this one can only come from
    // the reconnected client.
    AwaitRequest("sockets/room/rejoin");
    json later = RoomState("u2", 6);
    Deliver(9, later);
    // The room state after a reconnection replaces the tokens already on the board; adding to them
    // would give 16.
    EXPECT_EQ(PawnCount(), 8u);
    EXPECT_TRUE(PanelOf("u2")->IsTimerRunning());
}

TEST_F(MatchControllerTest, LeavingSendsTheLeaveAndGoesToTheLobby) {
    JoinRoom();
    // Set so that leaving has something to clear; it is checked again after the leave.
    State().hasJoinedTournament = true;
    // The match clock's last tick left 123 seconds.
    State().spentTime = 123;
    const Testing::RecordedAnalytics analytics;
    // Raises the event directly, without going through the leave panel's buttons. The recorder
    // above must exist by now to see the drop_off event.
    engine_.Scenes().FindObjectOfType<PublisherEvent>()->OnLeavePanel.Invoke();
    AwaitRequest("sockets/room/leave");
    EXPECT_EQ(sceneRequests_, std::vector<std::string>{"MainMenu"});
    EXPECT_FALSE(State().hasJoinedTournament);
    // The flag is written to the stored preferences, where it can still be read after the scene
    // has changed.
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(Core::PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE), 1);

    const auto dropOff = analytics.Indexes("drop_off");
    ASSERT_EQ(dropOff.size(), 1u);
    EXPECT_EQ(analytics.log.Param(dropOff[0], "is_leave_game"), "Yes");
    EXPECT_EQ(analytics.log.Param(dropOff[0], "skipped_chances"), "No");
    EXPECT_EQ(analytics.log.Param(dropOff[0], "spent_time"), "123");
    // The score comes from the room state, which gave u1 4 points; parameters are recorded as
    // text.
    EXPECT_EQ(analytics.log.Param(dropOff[0], "score_board"), "4");
}

TEST_F(MatchControllerTest, ARemovedPlayerLeavesTheBoard) {
    JoinRoom();
    auto* removed = engine_.Scenes().FindObjectOfType<SkippedThreeChancesPanel>(true);
    ASSERT_NE(removed, nullptr);

    // The same push serves both halves of the test: it names the player who is gone, and the
    // removed page may open only when that is the local user.
    Deliver(6, {{"user_id", "u2"}, {"room_id", 41}, {"points", 2}});
    // Leaves the page a good number of frames to open, so that its absence means more than a
    // delay.
    RunFrames(60);
    EXPECT_FALSE(removed->IsActive()) << "another player left";
    EXPECT_FALSE(PanelOf("u2")->playerTransform->ActiveSelf());
    EXPECT_TRUE(HouseOf("u2")->didLeaveRoom);

    State().spentTime = 77;
    const Testing::RecordedAnalytics analytics;
    Deliver(6, {{"user_id", "u1"}, {"room_id", 41}, {"points", 4}});
    EXPECT_TRUE(removed->IsActive()) << "the local player was removed";
    const auto dropOff = analytics.Indexes("drop_off");
    // Created after u2 had left, the recorder must hold one event, for the local player alone.
    ASSERT_EQ(dropOff.size(), 1u);
    EXPECT_EQ(analytics.log.Param(dropOff[0], "skipped_chances"), "Yes");
    EXPECT_EQ(analytics.log.Param(dropOff[0], "spent_time"), "77");
    EXPECT_EQ(analytics.log.Param(dropOff[0], "score_board"), "4") << "the local score of the room state";
    EXPECT_FALSE(PanelOf("u1")->playerTransform->ActiveSelf());
    // The house itself is still found under the user id, but its tokens are gone.
    EXPECT_TRUE(HouseOf("u1")->pawns.empty());
}

TEST_F(MatchControllerTest, TheBackKeyOnTheResultPageLeavesAsItsLobbyButtonDoes) {
    JoinRoom();
    // No token is walking, so the page opens with the push and is the one the back key reaches.
    Deliver(5, Result());
    // The order matters: the advert is requested before the scene change.
    EXPECT_EQ(BackKeyOnCurrentPage(), (std::vector<std::string>{"ad", "load MainMenu"}));
}

TEST_F(MatchControllerTest, TheBackKeyOnTheRemovedPlayerPageQuitsAsItsQuitButtonDoes) {
    JoinRoom();
    // The local player is the one removed, which puts the removed page on top; leaving from there
    // asks for no advert.
    Deliver(6, {{"user_id", "u1"}, {"room_id", 41}, {"points", 4}});
    EXPECT_EQ(BackKeyOnCurrentPage(), (std::vector<std::string>{"load MainMenu"}));
}

TEST_F(MatchControllerTest, AnInvalidRoomOrARoomNoLongerActiveLeadsToTheLobby) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"invalid room before the set-up", [this] { Deliver(7, json::object()); }},
        {"invalid room during the match",
         [this] {
             // The first row ran without a room state, so the client's rejoin request is still
             // waiting to be answered here.
             JoinRoom();
             Deliver(7, json::object());
         }},
        {"room no longer active", [this] { State().OnRoomNotActive.Invoke(); }},
    };
    for (const auto& [what, act] : cases) {
        // The rows share one scene and its recorder, so the list is emptied to show that each row
        // on its own leads to the lobby, and does so once.
        sceneRequests_.clear();
        act();
        EXPECT_EQ(sceneRequests_, std::vector<std::string>{"MainMenu"}) << what;
    }
    const auto* errors = overlays_.serverError.Get();
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(errors->errorMessage->Text(), Localization::LocalizationConstants::INVALID_ROOM_ENGLISH)
        << "the server's answer shows the connection is there; the room is what is gone";
}

TEST_F(MatchControllerTest, ABanEndsTheSessionOnceThePlayerConfirms) {
    JoinRoom();
    // Stored beforehand so that its removal can be seen: a key that never existed would also pass
    // the HasKey check.
    Core::SecuredPlayerPrefs::SetString(Core::PlayerPrefsConstants::IS_LOGGEDIN, "True");
    Deliver(14, json::object());
    auto* popup = overlays_.popup.Get();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_EQ(popup->title->Text(), "USER BANNED!");
    EXPECT_TRUE(session_.loginData) << "nothing changes before the player confirms";

    // The confirmation does all the rest: it clears the login data and the stored flag, asks for
    // the lobby and closes the socket.
    popup->okayButton->OnClick.Invoke();
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(session_.loginData);
    EXPECT_FALSE(Core::SecuredPlayerPrefs::HasKey(Core::PlayerPrefsConstants::IS_LOGGEDIN));
    EXPECT_EQ(sceneRequests_, std::vector<std::string>{"MainMenu"});
    // The connection takes a while to close, so the test lets frames pass instead of checking at
    // once.
    EXPECT_TRUE(RunUntil([this] { return !socket_->IsConnected(); })) << "the socket is closed";
}

}  // namespace
}  // namespace Zorvik::GamePlay
