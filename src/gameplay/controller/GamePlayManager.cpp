/*
 * Turns the server's match messages into changes on the board, the seat panels and the pages. A
 * room state rebuilds the seats through StartGame, which fills the houses and players maps by user
 * id; later events look up their house and panel there, so they depend on it having run. A turn
 * update closes the ending turn, lets a token walk, applies captures and then opens the next turn,
 * the last two from a callback when a walk is needed. The MatchState reference is shared with the
 * board manager, which is built on it.
 */
#include "gameplay/controller/GamePlayManager.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "analytics/AnalyticsEventsManager.h"
#include "audio/AudioManager.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "gameplay/MatchState.h"
#include "gameplay/board/GameBoardManager.h"
#include "gameplay/board/House.h"
#include "gameplay/board/Pawn.h"
#include "gameplay/chat/RoomChatDisplay.h"
#include "gameplay/controller/GameSceneManager.h"
#include "gameplay/dice/Dice.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/panels/GameplayUIController.h"
#include "gameplay/panels/MiscellaneousPanel.h"
#include "gameplay/panels/Player.h"
#include "gameplay/panels/SideMenuGameplayScreenController.h"
#include "gameplay/panels/SkippedChancesPanel.h"
#include "gameplay/protocol/MatchEventDispatchers.h"
#include "gameplay/results/GameOverPanel.h"
#include "ui/LoadingScreen.h"
#include "ui/PageStacker.h"

namespace Zorvik::GamePlay {

namespace {

using Engine::Log;

constexpr int SeatCount = 4;

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void HideLoading(const Engine::Ref<UI::LoadingScreen>& loading) {
    if (loading) loading->Off();
}

// The number a panel's score text shows now.
int ShownPoints(const Player& panel) {
    // Reading the text lets a count that is still running go on from the number on screen: with 37
    // shown on the way to 50, an update to 60 starts from 37. Text that does not start with a
    // number reads as 0.
    return panel.points ? std::atoi(panel.points->Text().c_str()) : panel.score;
}

// The active check keeps a page that is already open from being stacked a second time.
void OpenPage(UI::Page* page) {
    if (page && !page->IsActive()) UI::PageStacker::AddPage(page);
}

void ClosePage(UI::Page* page) {
    if (page && page->IsActive()) UI::PageStacker::RemovePage(page);
}

}  // namespace

GamePlayManager::GamePlayManager(MatchState& match) : match_(match) {}

GamePlayManager::~GamePlayManager() = default;

// The handlers capture this, so each token is kept for OnDisable to remove; a disable and enable
// cycle then leaves one subscription per event, not two.
void GamePlayManager::OnEnable() {
    PublisherEvent* hub = events.Get();
    if (!hub) return;
    sixToken_ = hub->OnSetSixRolled.Add([this](int value) { SetRolledSix(value); });
    rolledToken_ = hub->OnDiceRolled.Add([this] { OnDiceRolled(); });
    chatToken_ = hub->OnRoomChat.Add([this](const RoomChatData& message) { OnRoomChat(message); });
}

void GamePlayManager::OnDisable() {
    PublisherEvent* hub = events.Get();
    if (!hub) return;
    hub->OnSetSixRolled.Remove(sixToken_);
    hub->OnDiceRolled.Remove(rolledToken_);
    hub->OnRoomChat.Remove(chatToken_);
}

// The scene and the side menu can outlive this object, and their handlers capture this, so both
// subscriptions are removed here.
void GamePlayManager::OnDestroy() {
    if (GameSceneManager* live = scene.Get()) live->OnMatchCompleteGameData.Remove(resultToken_);
    resultToken_ = 0;
    if (SideMenuGameplayScreenController* menu = sideMenu.Get())
        menu->OnMagicDiceValueEntered.Remove(debugDiceToken_);
    ClearSeats();
    match_.roomLeftData.reset();
}

std::string GamePlayManager::LocalUserId() const { return match_.LocalUserId(); }

// Null both for a user without a seat and for a house already destroyed; callers have to check.
House* GamePlayManager::HouseOf(const std::string& userId) const {
    const auto found = houses.find(userId);
    return found == houses.end() ? nullptr : found->second.Get();
}

Player* GamePlayManager::PanelOf(const std::string& userId) const {
    const auto found = players.find(userId);
    return found == players.end() ? nullptr : found->second.Get();
}

// houseList and seatPanels run in parallel: the house at index 2 belongs to the panel at index 2.
// The loop stops at the shorter list, so a house without a matching panel gives null.
Player* GamePlayManager::PanelOfHouse(const House* house) const {
    for (std::size_t i = 0; i < houseList.size() && i < seatPanels.size(); ++i) {
        if (house && houseList[i].Get() == house) return seatPanels[i].Get();
    }
    return nullptr;
}

void GamePlayManager::OnRoomStateReceived(const RoomStateResEventData& roomState) {
    AllowDebugDice(roomState);
    OnGameStarted(roomState.GetGameStartEventData());
}

// The permission is worked out anew from each room state, and is off when the local user is not
// listed. The handler is added once only, and finds the local house when a value arrives, so it
// still works after the seats are rebuilt.
void GamePlayManager::AllowDebugDice(const RoomStateResEventData& roomState) {
    SideMenuGameplayScreenController* menu = sideMenu.Get();
    if (!menu) return;
    const std::string me = LocalUserId();
    const auto mine = std::find_if(roomState.active_player_list.begin(), roomState.active_player_list.end(),
                                   [&me](const auto& player) { return player.user_id == me; });
    menu->debugDiceAllowed = mine != roomState.active_player_list.end() && mine->magic_dice;
    if (debugDiceToken_ != 0) return;
    debugDiceToken_ = menu->OnMagicDiceValueEntered.Add([this](int value) {
        if (House* local = HouseOf(LocalUserId())) local->SetMagicDice(value);
    });
}

void GamePlayManager::OnGameStarted(const GameStartEventData& gameStart) {
    // Two copies are made: a shared one for readers of the match state, and the member that
    // StartGame builds from.
    match_.gameStartData = std::make_shared<GameStartEventData>(gameStart);
    gameStartGameEventData = gameStart;
    StartGame();
}

// Order matters: old seats are cleared before the board manager is replaced, SpawnPlayers fills
// the maps that the first turn and StartBoard look up, and StartBoard sets the current house that
// is recorded near the end.
void GamePlayManager::StartGame() {
    const GameStartEventData& gs = gameStartGameEventData;
    // A second room state in the same scene (a rejoin after a reconnect) rebuilds in place.
    match_.isGameplaySetupComplete = false;
    match_.matchCompleteData.reset();
    if (GameSceneManager* live = scene.Get()) live->lastTurnUpdate = false;
    ClearSeats();

    // The token doubles as a flag, so a rebuild in the same scene does not subscribe to the result
    // twice.
    if (resultToken_ == 0 && scene) {
        resultToken_ = scene->OnMatchCompleteGameData.Add(
            [this](const MatchCompleteData& result) { OnMatchCompleted(result); });
    }
    match_.playerColorDictionary.clear();
    HideLoading(loading);
    Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::GAME_OVER_SCREEN_ENABLED, 0);

    GameSceneManager* live = scene.Get();
    if (live) {
        playerContainerTransform = live->playerContainerTransform;
        gameplayScreenTransform = live->boardTransform;
        // A board transform that is already set wins; the scene's own object is only the fallback.
        if (!boardTransform) boardTransform = live->gamePlayObj;
    }
    Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::MAX_PLAYER, match_.maxPlayer);
    if (live) SetShown(live->fourPlayerGameboardObj, false);
    std::vector<House*> list;
    // The list keeps the order of houseList, with null for a house that is gone, so its indexes
    // still match.
    for (const auto& house : houseList) list.push_back(house.Get());
    boardManager = std::make_unique<FourHousesGameBoardManager>(
        match_, this, boardTransform.Get(), live ? live->gameBoardPathNodeData.Get() : nullptr, list);
    boardManager->events = events;
    if (live) SetShown(live->fourPlayerGameboardObj, true);

    match_.currentGameState = Core::GameStatus::Gameplay;
    SpawnPlayers(gs);

    // The opening turn also passes the server's remaining time, where later turns, in
    // ShowCurrentPlayersTurn, pass 0.
    if (Player* first = PanelOf(gs.player_turn)) {
        first->ResetTimer();
        first->StartTimer(static_cast<float>(gs.turn_time), gs.player_turn,
                          static_cast<float>(gs.remaining_time));
    } else {
        Log::Warning("The first player ", gs.player_turn, " has no seat");
    }
    for (const auto& [userId, panel] : players) {
        if (panel && userId != gs.player_turn) panel->SetDiceMask(true);
    }
    if (live && live->gameplayUIController)
        live->gameplayUIController->AnimateHandSymbol(IsLocal(gs.player_turn));
    StartBoard(gs);

    if (live) {
        SetShown(live->gamePlayObj, true);
        SetShown(live->miscCanvas, true);
        OpenPage(live->miscellaneousPanel.Get());
    }
    SetShown(gameplayScreenTransform, true);
    // The first player's ring has vibrated for a local first turn; a rebuild after a reconnection is
    // the same match going on, without a second start sound.
    if (audio && !setUp_) audio->PlaySFXSound(Audio::AudioClipsType::GameStart);
    // Read after StartBoard, which has just set the current house. Index 0 also stands in when the
    // first player has no seat.
    lastPlayedHouse = match_.currentHouse;
    lastTurnIndex = match_.currentHouse ? static_cast<int>(match_.currentHouse->GetHouseColor()) : 0;
    SendStartAnalytics(gs);
    // Set last, so that the start sound above still sees the first setup as not yet done.
    setUp_ = true;
}

// Used for a rebuild and on destruction. The panel handlers go first, so nothing a panel reports
// while it is being hidden can reach a house that is being emptied. houseList itself stays, since
// the next seating draws on the same houses.
void GamePlayManager::ClearSeats() {
    for (PanelWiring& wiring : wiring_) {
        if (Player* panel = wiring.panel.Get()) {
            panel->OnCanMovePawnChanged.Remove(wiring.canMove);
            panel->OnTurnStopped.Remove(wiring.stopped);
            panel->OnDiceMaskChanged.Remove(wiring.mask);
        }
    }
    wiring_.clear();
    for (const auto& [userId, panel] : players) {
        if (panel) panel->Hide();
    }
    // Tokens of a house nobody sits in any more go; seated houses rebuild theirs.
    for (const auto& house : houseList) {
        if (!house) continue;
        for (auto& [id, pawn] : house->pawns) {
            if (pawn) Engine::Destroy(pawn->gameObject());
        }
        house->pawns.clear();
        house->didLeaveRoom = false;
        house->UpdateHouseDice(false);
        house->SetSeated(false);
    }
    houses.clear();
    players.clear();
}

// Filters the player list, lets the board manager choose the houses and then seats each player. A
// missing local user is only logged; the others are still seated.
void GamePlayManager::SpawnPlayers(const GameStartEventData& gs) {
    const std::string local = LocalUserId();
    if (!gs.FindPlayer(local)) Log::Error("The local user ", local, " is not in the room's player list");
    std::vector<std::string> userIds;
    std::set<std::string> listed;
    for (const auto& player : gs.active_player_list) {
        // The insert doubles as the duplicate test: the ids A, empty, B, A leave A and B, in the
        // order they first appeared.
        if (player.user_id.empty() || !listed.insert(player.user_id).second) {
            Log::Warning("A player entry without a user id or listed twice is skipped");
            continue;
        }
        userIds.push_back(player.user_id);
    }
    // Capped at SeatCount: five valid ids still count as 4 when the mover index is worked out.
    const int seatCount = static_cast<int>(std::min<std::size_t>(userIds.size(), SeatCount));
    const auto seated = boardManager->SeatPlayers(userIds, gs.home_position, local);
    for (const SeatAssignment& seat : seated) {
        House* house = seat.house.Get();
        const GameStartEventActivePlayer* player = gs.FindPlayer(seat.userId);
        if (!house || !player) continue;
        const auto seatNumber = gs.home_position.find(seat.userId);
        SeatPlayer(house, PanelOfHouse(house), *player,
                   seatNumber == gs.home_position.end() ? 0 : seatNumber->second, seatCount);
    }
    UpdateCrowns();
    // Marks setup as finished only once every seat has been handled; StartGame cleared the flag at
    // the beginning.
    match_.isGameplaySetupComplete = true;
}

// The house is registered before the panel is checked, so a player without a panel still has
// tokens, turns and captures, and lacks only the score, ring and crown.
void GamePlayManager::SeatPlayer(House* house, Player* panel, const GameStartEventActivePlayer& player,
                                 int seatNumber, int seatCount) {
    house->SetSeated(true);
    house->SetupHouse(player.pawn_positions);
    boardManager->AddToPlayerHouseDictionary(player.user_id, house);
    houses[player.user_id] = house;
    match_.playerColorDictionary[player.user_id] = house->GetHouseColor();
    if (!panel) {
        Log::Warning("House of ", player.user_id, " has no seat panel");
        return;
    }
    const bool isLocal = IsLocal(player.user_id);
    panel->SetPlayer(player.user_id, player.username, player.points, isLocal, nullptr);
    if (!player.profile_picture.empty()) {
        // The picture loader is not part of the match scene yet: the drawn avatar stands in.
        Log::Info("No picture loader for ", player.user_id, "; the default avatar is shown");
    }
    panel->SetMoverIndex(Player::MoverIndex(seatNumber, seatCount));
    // emplace would keep an older entry, but ClearSeats has emptied the map and SpawnPlayers
    // passes each id once.
    players.emplace(player.user_id, panel);
    WirePanel(panel, house);
}

// Links a panel's reports to its house. The handlers hold a Ref, so they do nothing once the house
// is destroyed, and their tokens are kept in wiring_ for ClearSeats to remove.
void GamePlayManager::WirePanel(Player* panel, House* house) {
    const Engine::Ref<House> owner(house);
    PanelWiring wiring{panel};
    wiring.canMove = panel->OnCanMovePawnChanged.Add([owner](bool canMove) {
        if (owner) owner->canMovePawn = canMove;
    });
    // However a turn ends, the house is left with its dice off, the roll animation stopped and its
    // tokens disabled.
    wiring.stopped = panel->OnTurnStopped.Add([owner] {
        if (!owner) return;
        owner->UpdateHouseDice(false);
        if (owner->dice) owner->dice->StopUserDiceAnimation();
        owner->DisableAllPawns();
    });
    wiring.mask = panel->OnDiceMaskChanged.Add([owner](bool shown) {
        if (owner && owner->dice) owner->dice->SetDiceMask(shown);
    });
    // The panel only reports changes, so the die starts from the panel's cover, not the seating's.
    if (house->dice) house->dice->SetDiceMask(panel->IsDiceMaskShown());
    wiring_.push_back(wiring);
}

// The board manager and the match state each hold the current house and must be set together. Both
// become null when the first player has no seat. The dice are switched on only if the house is the
// local player's.
void GamePlayManager::StartBoard(const GameStartEventData& gs) {
    House* current = HouseOf(gs.player_turn);
    boardManager->currentHouse = current;
    match_.currentHouse = current;
    if (current && current->IsMyHouse()) current->UpdateHouseDice(true);
}

void GamePlayManager::OnDiceThrown(const DiceThrowResEventData& diceResult) {
    // There is no board manager until StartGame has run; a dice result that comes earlier is
    // dropped.
    if (!boardManager) return;
    boardManager->AnimateDice(diceResult);
}

// Every refusal is logged, but only a refused throw changes anything: the roll animation stops and
// the dice are switched on again for another try. That needs the local house to hold the turn with
// its timer running, so a late refusal cannot reopen a turn that is over.
void GamePlayManager::OnRequestRefused(const RequestRefusedEventData& refusal) {
    Log::Warning("The server refused ", refusal.action, ": ", refusal.message);
    if (refusal.action != DiceThrowEventDispatcher::Action) return;
    House* mine = match_.myHouse.Get();
    const Player* panel = PanelOf(LocalUserId());
    if (!mine || !mine->IsCurrentHouse() || !panel || !panel->IsTimerRunning()) return;
    if (mine->dice) mine->dice->StopUserDiceAnimation();
    mine->UpdateHouseDice(true);
}

void GamePlayManager::OnTurnUpdated(const TurnUpdateEventData& tu) {
    // OnBoardTurnUpdate uses this house without a null check, so the update has to stop here when
    // there is none. A found house also means that StartGame has created the board manager.
    if (!HouseOf(tu.user_id)) {
        Log::Warning("Turn update for ", tu.user_id, " who has no seat; ignored");
        return;
    }
    if (!tu.PawnPositionsOf(tu.user_id) || !tu.PawnPositionsOf(tu.player_turn))
        Log::Warning("Turn update without token positions for ", tu.user_id, " or ", tu.player_turn,
                     "; the tokens keep the positions they had");
    if (IsLocal(tu.user_id)) {
        if (House* mine = match_.myHouse.Get()) mine->DisableAllPawns();
    }
    // The ending turn is closed before the next one opens: with nothing to walk the next turn starts at
    // once, and a player who keeps the turn must not have the new ring and dice stopped again.
    if (Player* panel = PanelOf(tu.user_id)) {
        panel->StopTimer();
        // The shown number must be read before score changes, because it falls back to score when
        // the panel has no text.
        panel->pointsFrom = ShownPoints(*panel);
        panel->score = panel->pointsTo = TruncatedScore(tu.points);
    }
    // Raised before the board handles the update, since the walk's callback compares against this
    // number. If update 6 arrives while update 5's token walks, 5 no longer matches when it
    // finishes and does not start a turn.
    ++turnUpdatesHeard_;
    OnBoardTurnUpdate(tu);
    UpdateCrowns();
}

// Moves the current house on at once, but leaves the next turn's start to CheckForAttack, which
// runs directly when pawn_id is 0 and otherwise from the callback.
void GamePlayManager::OnBoardTurnUpdate(const TurnUpdateEventData& tu) {
    House* previous = HouseOf(tu.user_id);
    House* current = HouseOf(tu.player_turn);
    if (!current) Log::Warning("The next player ", tu.player_turn, " has no seat");
    boardManager->currentHouse = current;
    boardManager->previousHouse = previous;
    match_.currentHouse = current;
    previous->UpdateHouseDice(false);
    const int turnNumber = turnUpdatesHeard_;
    if (tu.pawn_id == 0) {
        CheckForAttack(tu, turnNumber);
        return;
    }
    const bool walks = previous->GetPawn(tu.pawn_id) != nullptr;
    // The callback may run after the caller's tu is gone, so it owns a copy; the Ref covers the
    // manager being destroyed in the meantime.
    const auto shared = std::make_shared<const TurnUpdateEventData>(tu);
    const Engine::Ref<GamePlayManager> self(this);
    previous->ShowPreviousHouseTurnOutcome(tu, [self, shared, turnNumber](const TurnUpdateEventData&) {
        if (self) self->CheckForAttack(*shared, turnNumber);
    });
    // No token walked, so no walk's end will let a held result through.
    if (!walks && tu.last_turn_update) {
        if (GameSceneManager* live = scene.Get()) live->CheckForMatchComplete();
    }
}

void GamePlayManager::CheckForAttack(const TurnUpdateEventData& tu, int turnNumber) {
    // A later turn update arrived while this one's token walked: that one starts the turn under way.
    const bool latest = turnNumber == turnUpdatesHeard_;
    if (tu.attack_data.empty()) {
        if (House* previous = HouseOf(tu.user_id)) previous->StopMagicDiceEffect();
        if (latest) StartCurrentHouseTurn(tu);
        return;
    }
    // Captures and their points are applied even for an overtaken update, because no later one
    // repeats that step here; only starting the turn depends on latest. All victims are handled
    // before the scores and crowns change.
    for (const AttackData& attack : tu.attack_data) {
        if (House* victim = HouseOf(attack.user_id))
            victim->KillPawn(attack.pawn_id);
        else
            Log::Warning("Capture of a token of ", attack.user_id, " who has no seat");
    }
    for (const AttackData& attack : tu.attack_data) UpdatePoints(attack.user_id, attack.points);
    UpdateCrowns();
    if (latest) StartCurrentHouseTurn(tu);
    if (!IsLocal(tu.user_id)) ++match_.killedCount;
}

// The current house is null when the next player has no seat; the panels are still updated then.
// The dice are set last, so a stop reported while the ring is reset cannot leave them off.
void GamePlayManager::StartCurrentHouseTurn(const TurnUpdateEventData& tu) {
    House* current = match_.currentHouse.Get();
    if (current) current->OnCurrentHouseTurn(tu);
    ShowCurrentPlayersTurn(tu);
    if (current) current->UpdateHouseDice(current->IsMyHouse());
}

void GamePlayManager::ShowCurrentPlayersTurn(const TurnUpdateEventData& tu) {
    if (Player* next = PanelOf(tu.player_turn)) {
        next->ResetTimer();
        next->StartTimer(tu.turn_time, tu.player_turn, 0);
    }
    // Covers the dice of everyone but the player whose turn starts; nothing is uncovered here.
    for (const auto& [userId, panel] : players) {
        if (panel && userId != tu.player_turn) panel->SetDiceMask(true);
    }
    if (GameSceneManager* live = scene.Get(); live && live->gameplayUIController)
        live->gameplayUIController->AnimateHandSymbol(IsLocal(tu.player_turn));
    // When the local player's turn ends, this records the house whose turn begins now, as the
    // current house has already moved on.
    if (IsLocal(tu.user_id)) {
        if (House* mine = match_.myHouse.Get()) mine->TurnOffRotation();
        lastPlayedHouse = match_.currentHouse;
        lastTurnIndex = lastPlayedHouse ? static_cast<int>(lastPlayedHouse->GetHouseColor()) : 0;
    }
    if (Player* ended = PanelOf(tu.user_id)) ended->CheckForSkippedChances(tu);
}

void GamePlayManager::UpdatePoints(const std::string& userId, float points) {
    if (Player* panel = PanelOf(userId)) panel->UpdatePoints(TruncatedScore(points));
}

// Players who tie for the top each get a crown: scores 12, 30 and 30 crown the last two, and at 0
// all round everyone has one. As best starts at 0, a negative score never earns it.
void GamePlayManager::UpdateCrowns() {
    int best = 0;
    for (const auto& [userId, panel] : players) {
        if (panel) best = std::max(best, panel->score);
    }
    for (const auto& [userId, panel] : players) {
        if (panel) panel->ShowCrown(panel->score == best);
    }
}

// The result is stored before the game over page opens, so the page can read it. Running tweens
// are killed first, which spares those that opening the page may start.
void GamePlayManager::OnMatchCompleted(const MatchCompleteData& matchComplete) {
    match_.matchCompleteData = std::make_shared<MatchCompleteData>(matchComplete);
    Engine::Tween::KillAll();
    SetShown(gameplayScreenTransform, false);
    GameSceneManager* live = scene.Get();
    if (live) ClosePage(live->miscellaneousPanel.Get());
    if (live) OpenPage(live->gameOverPanel.Get());
    match_.currentGameState = Core::GameStatus::GameOver;
    for (const auto& [userId, panel] : players) {
        if (panel) panel->StopTimer();
    }
}

void GamePlayManager::OnUserLeftRoom(const UserRoomLeftEventData& userLeft) {
    HideLoading(loading);
    if (IsLocal(userLeft.user_id)) {
        Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE, 1);
        if (GameSceneManager* live = scene.Get()) {
            ClosePage(live->miscellaneousPanel.Get());
            const Player* mine = PanelOf(userLeft.user_id);
            // The score is copied before the page opens and before the seat panel is hidden below.
            // The local player then goes through the same house clean-up as any other leaver.
            if (live->removedPlayerPanel && mine) live->removedPlayerPanel->localScore = mine->score;
            OpenPage(live->removedPlayerPanel.Get());
        }
    }
    House* house = HouseOf(userLeft.user_id);
    if (!house) {
        Log::Warning("Player ", userLeft.user_id, " left but has no seat");
        return;
    }
    if (Player* panel = PanelOf(userLeft.user_id)) panel->Hide();
    house->OnRoomLeft();
}

// Goes through houseList, not the seated map, and skips tokens that are inactive.
void GamePlayManager::StopTokenBounces() {
    for (const auto& house : houseList) {
        if (!house) continue;
        for (const auto& [id, pawn] : house->pawns)
            if (pawn && pawn->IsActiveAndEnabled()) pawn->PlayPawnMovementAnimation(false);
    }
}

void GamePlayManager::SetRolledSix(int value) {
    // Only the value 1 counts as a rolled six; anything else is ignored without a log entry.
    if (value != 1) return;
    Analytics::AnalyticsEventsManager::TriggerSixRolledEvent();
    if (audio) audio->PlaySFXSound(Audio::AudioClipsType::SixDiceRoll);
}

// The event names no user, so each roll is credited to the local player; the count rises even when
// that player has no panel.
void GamePlayManager::OnDiceRolled() {
    if (Player* mine = PanelOf(LocalUserId())) mine->SetDiceRolledTime();
    ++match_.diceRolledCount;
}

void GamePlayManager::OnRoomChat(const RoomChatData& message) {
    // A sender without a seat is passed on as null, which ShowRoomChat logs and skips.
    ShowRoomChat(message, PanelOf(message.user_id), audio.Get());
}

// The player count is the length of the received list, before SpawnPlayers leaves out empty or
// repeated ids.
void GamePlayManager::SendStartAnalytics(const GameStartEventData& gs) const {
    Analytics::AnalyticsEventsManager::TriggerGameboardRevealEvent();
    Analytics::AnalyticsEventsManager::TriggerGameStartEvents(
        static_cast<int>(gs.active_player_list.size()), static_cast<int>(gs.tournament_type), gs.prize_pool);
}

}  // namespace Zorvik::GamePlay
