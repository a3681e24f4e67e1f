#pragma once

namespace Zorvik::Audio {
class AudioManager;
}  // namespace Zorvik::Audio

namespace Zorvik::GamePlay {
struct RoomChatData;

class Player;

// Shows one relayed chat message on the sender's seat panel: a taunt line in the current language,
// shaped for Devanagari, or an emoji picture, each for a couple of seconds. A message of another
// kind, with an id outside its list, or from a user without a seat (null) is logged and skipped;
// false then. A shown message plays its sound on `audio` when there is one.
bool ShowRoomChat(const RoomChatData& message, Player* senderSeat, Audio::AudioManager* audio);

}  // namespace Zorvik::GamePlay
