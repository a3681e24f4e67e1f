#pragma once

#include "gameplay/protocol/GamePlaySocketEventDispatcherManager.h"

namespace Zorvik::GamePlay {

// The kinds of canned message, as the wire's "type" carries them.
enum class ChatType { Emoji = 1, PredefinedTaunt = 2 };

// A sender of one kind of canned message.
class ChatMessage {
public:
    ChatMessage(ChatType type, const MatchState& match) : type(static_cast<int>(type)), dispatcher_(match) {}
    virtual ~ChatMessage() = default;
    ChatMessage(const ChatMessage&) = delete;
    ChatMessage& operator=(const ChatMessage&) = delete;

    const int type;

    // Sends the message with this 1-based id to the room.
    virtual void SendToServer(int chatId);

protected:
    GamePlaySocketEventDispatcherManager dispatcher_;
};

class EmojiMessage : public ChatMessage {
public:
    explicit EmojiMessage(const MatchState& match) : ChatMessage(ChatType::Emoji, match) {}
    void SendToServer(int chatId) override;
};

class PredefinedTauntMessage : public ChatMessage {
public:
    explicit PredefinedTauntMessage(const MatchState& match)
        : ChatMessage(ChatType::PredefinedTaunt, match) {}
    void SendToServer(int chatId) override;
};

}  // namespace Zorvik::GamePlay
