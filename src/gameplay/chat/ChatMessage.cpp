/*
 * Sends a canned message as its kind and 1-based id; both derived senders call the base first and
 * log the id afterwards.
 */
#include "gameplay/chat/ChatMessage.h"

#include "engine/Log.h"

namespace Zorvik::GamePlay {

void ChatMessage::SendToServer(int chatId) { dispatcher_.SendRoomChatRequest(type, chatId); }

void EmojiMessage::SendToServer(int chatId) {
    ChatMessage::SendToServer(chatId);
    Engine::Log::Info("Emoji sent: ", chatId);
}

void PredefinedTauntMessage::SendToServer(int chatId) {
    ChatMessage::SendToServer(chatId);
    Engine::Log::Info("Taunt sent: ", chatId);
}

}  // namespace Zorvik::GamePlay
