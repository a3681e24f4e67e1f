/*
 * Checks a relayed message by seat, kind and id, and shows it on the sender's panel only when all
 * three hold; a failed check returns before anything is shown or played.
 */
#include "gameplay/chat/RoomChatDisplay.h"

#include "audio/AudioManager.h"
#include "engine/Log.h"
#include "gameplay/chat/ChatContent.h"
#include "gameplay/chat/ChatMessage.h"
#include "gameplay/panels/Player.h"
#include "gameplay/protocol/MatchEventData.h"
#include "l10n/Localizer.h"

namespace Zorvik::GamePlay {

bool ShowRoomChat(const RoomChatData& message, Player* senderSeat, Audio::AudioManager* audio) {
    const int id = message.predefined_chat_id;
    if (!senderSeat) {
        Engine::Log::Warning("Chat from ", message.user_id, " who has no seat; skipped");
        return false;
    }
    if (message.type == static_cast<int>(ChatType::PredefinedTaunt)) {
        const bool hindi = Localization::Localizer::IsHindi();
        // The reference keeps the returned lists alive to the end of this block, so the pointer
        // from EntryOf stays valid while the line is handed over.
        const TauntLists& taunts = Taunts();
        const std::string* line = EntryOf(hindi ? taunts.hindi : taunts.english, id);
        if (!line) {
            Engine::Log::Warning("Taunt ", id, " is not in the list; skipped");
            return false;
        }
        // English lines go out with a null shaper; only Hindi text is given the character
        // replacer.
        const Localization::CharReplacerHindi* shaper =
            hindi ? &Localization::Localizer::Instance()->CharReplacer() : nullptr;
        senderSeat->ShowTauntMessage(*line, shaper);
    } else if (message.type == static_cast<int>(ChatType::Emoji)) {
        if (id < 1 || id > EmojiCount) {
            Engine::Log::Warning("Emoji ", id, " is not in the list; skipped");
            return false;
        }
        senderSeat->ShowEmoji(id);
    } else {
        Engine::Log::Warning("Chat of type ", message.type, " ignored");
        return false;
    }
    if (audio) audio->PlaySFXSound(Audio::AudioClipsType::MessageFromPlayer);
    return true;
}

}  // namespace Zorvik::GamePlay
