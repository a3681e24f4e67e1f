#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

namespace Zorvik::GamePlay {
struct RoomChatData;

// The in-match hub, one per match scene: the scene's builder makes it first and hands it to the dice,
// houses, tokens, panels and managers that raise or hear its events. Each member is subscribed by its
// owner while that owner is enabled or alive. The member that answers with a value holds one answering
// function (empty: no answer).
class PublisherEvent : public Engine::Component {
public:
    // A tap on the local die: ask the server for a roll (with a chosen value for a magic roll).
    Engine::Event<bool, int> OnSendDiceThrowRequest;
    // The local player's move: token 1 … 4, or 0 for a pass.
    Engine::Event<int, int, int> OnMoveToken;
    // The face picture for index 0 … 5.
    std::function<Engine::SpritePtr(int)> onGetDiceElement;
    Engine::Event<> OnDiceRolled;
    Engine::Event<int> OnSetSixRolled;
    // A notice shown for two seconds by the in-match overlay.
    Engine::Event<const std::string&> OnSetToastMessage;
    Engine::Event<> OnLeavePanel;
    Engine::Event<const RoomChatData&> OnRoomChat;

    // Of the board's tokens and dice. Every tap of a token.
    Engine::Event<> OnPawnClicked;
    // A move was finished; seat panels animate their scores.
    Engine::Event<> OnPawnMoved;
    // Board effects, at a screen point: the dust of a capture and the confetti of reaching home.
    Engine::Event<Engine::Vec2> OnPlayDust;
    Engine::Event<Engine::Vec2> OnPlayConfetti;
    // The local player's token reached home.
    Engine::Event<> OnShowReachHome;
    // A token finished the move of the match's last turn update.
    Engine::Event<> OnLastMoveFinished;
    // The hint hand pointing at the die is to be hidden.
    Engine::Event<> OnHideHintHand;
};

}  // namespace Zorvik::GamePlay
