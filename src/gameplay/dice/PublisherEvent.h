#pragma once

#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Sprite.h"

namespace Zorvik::GamePlay {
struct RoomChatData;

// The in-match hub: each member is subscribed by its owner while that owner is enabled or alive.
// The two members that answer with a value hold one answering function (empty: no answer).
struct PublisherEvent {
    // A tap on the local die: ask the server for a roll (with a chosen value for a magic roll).
    static inline Engine::Event<bool, int> OnSendDiceThrowRequest;
    // The local player's move: token 1 … 4, or 0 for a pass.
    static inline Engine::Event<int, int, int> OnMoveToken;
    // The face picture for index 0 … 5.
    static inline std::function<Engine::SpritePtr(int)> OnGetDiceElement;
    static inline Engine::Event<> OnDiceRolled;
    static inline Engine::Event<int> OnSetSixRolled;
    // A notice shown for two seconds by the in-match overlay.
    static inline Engine::Event<const std::string&> OnSetToastMessage;
    // Skipped turns of the seat of this colour value.
    static inline std::function<int(int)> OnGetSkippedCount;
    static inline Engine::Event<> OnLeavePanel;
    static inline Engine::Event<const RoomChatData&> OnRoomChat;
};

}  // namespace Zorvik::GamePlay
