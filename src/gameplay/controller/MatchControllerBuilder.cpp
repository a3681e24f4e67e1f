#include "gameplay/controller/MatchControllerBuilder.h"

#include "art/BoardArt.h"
#include "art/BoardLayout.h"
#include "engine/Lifecycle.h"
#include "gameplay/board/GameBoardPathNodeData.h"
#include "gameplay/board/House.h"
#include "gameplay/controller/GameSceneManager.h"
#include "gameplay/controller/PlayerManager.h"
#include "gameplay/controller/UpdatedGamePlayManager.h"
#include "gameplay/panels/GameplayPanels.h"
#include "gameplay/panels/GameplayUIController.h"
#include "gameplay/panels/MiscellaneousPanel.h"
#include "gameplay/panels/Player.h"
#include "gameplay/panels/PlayerPanelBuilder.h"
#include "gameplay/panels/SideMenuGameplayScreenController.h"
#include "gameplay/results/GameOverPanel.h"

namespace Zorvik::GamePlay {

namespace {

Player* BuildSeatPanel(House* house, const Common::PlayerSettings& settings, const Common::Session& session) {
    if (!house || !house->seatPanelAnchor) return nullptr;
    const BoardLayout::Corner corner = BoardLayout::CornerOf(house->houseColor);
    const bool left = corner == BoardLayout::Corner::TopLeft || corner == BoardLayout::Corner::BottomLeft;
    return BuildPlayerPanel(house->seatPanelAnchor.Get(), settings, session,
                            Scenes::HouseTint(house->houseColor), left ? PanelSide::Left : PanelSide::Right);
}

}  // namespace

GameSceneManager* AttachMatchController(Engine::GameObject* root, Common::PlayerSettings& settings,
                                        MatchState& matchState, Account::SignInForm& signIn,
                                        Common::Session& session, const MatchBoard& board,
                                        const GameplayPanels& panels, GameOverPanel* results,
                                        std::array<Player*, 4> seatPanels) {
    Engine::BuildScope scope;
    auto* scene = root->AddComponent<GameSceneManager>(matchState);
    scene->gameBoardPathNodeData = board.nodeData;
    scene->fourPlayerGameboardObj = board.board;
    scene->boardTransform = root;
    scene->playerContainerTransform = board.board;
    if (panels.overlay) {
        scene->miscellaneousPanel = panels.overlay;
        scene->miscCanvas = panels.overlay->PanelRoot();
    }
    scene->gameOverPanel = results;
    scene->removedPlayerPanel = panels.removedPage;
    scene->gameplayUIController = panels.ui;

    auto* match = root->AddComponent<UpdatedGamePlay::UpdatedGamePlayManager>(matchState);
    match->boardTransform = board.board;
    match->pathsTransform = board.paths;
    match->sideMenu = panels.sideMenu;
    for (std::size_t i = 0; i < board.houses.size(); ++i) {
        match->houseList.emplace_back(board.houses[i]);
        Player* panel = seatPanels[i] ? seatPanels[i] : BuildSeatPanel(board.houses[i], settings, session);
        match->seatPanels.emplace_back(panel);
        if (panel) scene->_inactivePlayersMask.emplace_back(panel->_playerMask);
    }

    auto* players = root->AddComponent<PlayerManager>(settings, matchState, signIn, session);
    players->gamePlayManager = match;
    return scene;
}

}  // namespace Zorvik::GamePlay
