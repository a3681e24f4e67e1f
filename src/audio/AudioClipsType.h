#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Zorvik::Audio {

// Every sound of the client. The numbers are asset data: never renumber.
enum class AudioClipsType {
    BGMusic = 0,
    UITap = 1,
    DiceRoll = 2,
    GameStart = 3,
    TokenMoveAhead = 4,
    TokenReachSafeZone = 5,
    TokenReachHome = 6,
    TokenKill = 7,
    TurnAboutToEnd = 8,
    MagicDice = 9,
    SaveTheToken = 10,
    MessageFromPlayer = 11,
    SuccessSound = 12,
    FailSound = 13,
    MoneyAdded = 14,
    ThreeSecondsTimer = 15,
    NotPlayersTurn = 16,
    BGMusicGamePlay = 17,
    SixDiceRoll = 18,
    FiveSecondsTimer = 19,
    TokenReachHome2 = 20,
    TokenReachHome3 = 21,
    TokenReachHome4 = 22,
    TokenReachHome5 = 23,
    TokenReachHome6 = 24,
};

inline constexpr int AudioClipsTypeCount = 25;

// Every value in numeric order.
const std::array<AudioClipsType, AudioClipsTypeCount>& AllAudioClipsTypes();

// The value's name ("DiceRoll"), which is also the name of its clip asset.
std::string_view ToString(AudioClipsType type);
std::optional<AudioClipsType> ParseAudioClipsType(std::string_view name);

}  // namespace Zorvik::Audio
