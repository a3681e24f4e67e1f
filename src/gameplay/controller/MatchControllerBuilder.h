#pragma once

#include <array>
#include <functional>

#include "account/SignInForm.h"
#include "core/PlayerSettings.h"
#include "core/Session.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "ui/Overlays.h"

namespace Zorvik::Audio {
class AudioManager;
}  // namespace Zorvik::Audio

namespace Zorvik::GamePlay {

class DiceManager;
class GameBoardPathNodeData;
class GameOverPanel;
class House;
class GameSceneManager;
class Player;
class PublisherEvent;
struct GameplayPanels;
struct MatchState;

// The parts of a built match board.
struct MatchBoard {
    Engine::GameObject* board = nullptr;
    // Parent of every track, home-column and home node: "Board/Frame/Grid/Paths".
    Engine::GameObject* paths = nullptr;
    GameBoardPathNodeData* nodeData = nullptr;
    // Blue, Green, Red, Yellow.
    std::array<House*, 4> houses{};
    DiceManager* diceManager = nullptr;
    // The match's hub, handed to everything of the match that raises or hears its events.
    PublisherEvent* events = nullptr;
};

// The match controller of a built match scene: GameSceneManager, GamePlayManager and
// PlayerManager on `root`, wired to the board, the seat panels and the pages. A seat panel left null
// is built under its house's anchor. The seat panels and the sign-out of a ban use `settings`, the sign-out
// `signIn` and `session` too, its popup and the busy overlay come from `overlays`; the match is played from
// `match`; the controller, tokens, dice, seat panels, clock and results play their sounds on `audio`. Once
// the scene runs, the controller asks to rejoin the room and builds the match from the answer. `vibrate`,
// when given, answers each seat panel's vibration request.
GameSceneManager* AttachMatchController(Engine::GameObject* root, Core::PlayerSettings& settings,
                                        MatchState& match, Account::SignInForm& signIn,
                                        Core::Session& session, const UI::Overlays& overlays,
                                        const MatchBoard& board, const GameplayPanels& panels,
                                        GameOverPanel* results, const Engine::Ref<Audio::AudioManager>& audio,
                                        const std::function<void()>& vibrate = {},
                                        std::array<Player*, 4> seatPanels = {});

}  // namespace Zorvik::GamePlay
