/*
 * Puts the three controller components on the match root and wires them to a finished board, its
 * pages and the audio. One event hub, taken from the board, goes to the scene component, the
 * match, the seat panels and the socket-facing component, so a roll or a leave request raised by
 * one is heard by the others. Houses and seat panels are paired by index, and missing optional
 * parts are passed over.
 */
#include "gameplay/controller/MatchControllerBuilder.h"

#include "art/BoardArt.h"
#include "art/BoardLayout.h"
#include "engine/Lifecycle.h"
#include "gameplay/board/GameBoardPathNodeData.h"
#include "gameplay/board/House.h"
#include "gameplay/controller/GamePlayManager.h"
#include "gameplay/controller/GameSceneManager.h"
#include "gameplay/controller/PlayerManager.h"
#include "gameplay/dice/Dice.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/panels/GameTimerController.h"
#include "gameplay/panels/GameplayPanels.h"
#include "gameplay/panels/GameplayUIController.h"
#include "gameplay/panels/MiscellaneousPanel.h"
#include "gameplay/panels/Player.h"
#include "gameplay/panels/PlayerPanelBuilder.h"
#include "gameplay/panels/SideMenuGameplayScreenController.h"
#include "gameplay/results/GameOverPanel.h"

namespace Zorvik::GamePlay {

namespace {

// Picks the panel's side from the board corner of the house's colour: both left corners give a
// left panel, the other corners a right one. Returns null for a missing house or one without an
// anchor, which the caller must accept.
Player* BuildSeatPanel(House* house, const Core::PlayerSettings& settings, const Core::Session& session) {
    if (!house || !house->seatPanelAnchor) return nullptr;
    const Art::Corner corner = Art::CornerOf(house->houseColor);
    const bool left = corner == Art::Corner::TopLeft || corner == Art::Corner::BottomLeft;
    return BuildPlayerPanel(house->seatPanelAnchor.Get(), settings, session,
                            Art::HouseTint(house->houseColor), left ? PanelSide::Left : PanelSide::Right);
}

}  // namespace

GameSceneManager* AttachMatchController(Engine::GameObject* root, Core::PlayerSettings& settings,
                                        MatchState& matchState, Account::SignInForm& signIn,
                                        Core::Session& session, const UI::Overlays& overlays,
                                        const MatchBoard& board, const GameplayPanels& panels,
                                        GameOverPanel* results, const Engine::Ref<Audio::AudioManager>& audio,
                                        const Engine::Ref<Networking::WSSocketManager>& socket,
                                        const std::function<void()>& vibrate,
                                        std::array<Player*, 4> seatPanels) {
    // GameSceneManager and PlayerManager read their hub, scene and socket in Awake, yet these
    // fields are filled after AddComponent. The wiring holds only if Awake runs after the
    // assignments below.
    Engine::BuildScope scope;
    auto* scene = root->AddComponent<GameSceneManager>(matchState);
    scene->gameBoardPathNodeData = board.nodeData;
    scene->fourPlayerGameboardObj = board.board;
    // The scene component gets the whole root here, while the field of the same name on
    // GamePlayManager gets just the board object.
    scene->boardTransform = root;
    scene->playerContainerTransform = board.board;
    if (panels.overlay) {
        scene->miscellaneousPanel = panels.overlay;
        scene->miscCanvas = panels.overlay->PanelRoot();
    }
    scene->gameOverPanel = results;
    if (results) results->audio = audio;
    if (panels.overlay && panels.overlay->gameTimerController)
        panels.overlay->gameTimerController->audio = audio;
    scene->removedPlayerPanel = panels.removedPage;
    scene->gameplayUIController = panels.ui;
    scene->events = board.events;
    if (results) results->gameplayUIController = panels.ui;

    auto* match = root->AddComponent<GamePlayManager>(matchState);
    match->loading = overlays.loading;
    match->boardTransform = board.board;
    match->pathsTransform = board.paths;
    match->sideMenu = panels.sideMenu;
    match->events = board.events;
    match->scene = scene;
    match->audio = audio;
    // A null house or panel is still appended, so index i means the same seat in houseList,
    // seatPanels and board.houses. Skipping one would shift every later seat onto the wrong
    // colour.
    for (std::size_t i = 0; i < board.houses.size(); ++i) {
        House* house = board.houses[i];
        match->houseList.emplace_back(house);
        if (house) house->audio = audio;
        if (house && house->dice) house->dice->audio = audio;
        Player* panel = seatPanels[i] ? seatPanels[i] : BuildSeatPanel(house, settings, session);
        match->seatPanels.emplace_back(panel);
        if (!panel) continue;
        panel->audio = audio;
        panel->events = board.events;
        if (vibrate) panel->OnVibrationRequested.Add(vibrate);
        // Filled only for seats that have a panel, so positions in this list need not match the
        // seat index.
        scene->inactivePlayersMask.emplace_back(panel->playerMask);
    }

    auto* players = root->AddComponent<PlayerManager>(settings, matchState, signIn, session);
    players->gamePlayManager = match;
    players->events = board.events;
    players->scene = scene;
    players->overlays = overlays;
    players->socket = socket;
    return scene;
}

}  // namespace Zorvik::GamePlay
