/*
 * Links the audio clip types to their text names in both directions through one constant table.
 * ToString uses a type's value as an index into it, ParseAudioClipsType searches it by name, and
 * AllAudioClipsTypes copies out its types in the same order. The direct index works only while the
 * rows follow the enum's values, which is checked at compile time.
 */
#include "audio/AudioClipsType.h"

#include <algorithm>
#include <cstddef>

namespace Zorvik::Audio {

namespace {

struct Entry {
    AudioClipsType type;
    // Views a string literal, so the names handed out stay valid for the whole run.
    std::string_view name;
};

// In numeric order, so a value indexes its own entry.
constexpr std::array<Entry, AudioClipsTypeCount> Entries = {{
    {AudioClipsType::BGMusic, "BGMusic"},
    {AudioClipsType::UITap, "UITap"},
    {AudioClipsType::DiceRoll, "DiceRoll"},
    {AudioClipsType::GameStart, "GameStart"},
    {AudioClipsType::TokenMoveAhead, "TokenMoveAhead"},
    {AudioClipsType::TokenReachSafeZone, "TokenReachSafeZone"},
    {AudioClipsType::TokenReachHome, "TokenReachHome"},
    {AudioClipsType::TokenKill, "TokenKill"},
    {AudioClipsType::TurnAboutToEnd, "TurnAboutToEnd"},
    {AudioClipsType::MagicDice, "MagicDice"},
    {AudioClipsType::SaveTheToken, "SaveTheToken"},
    {AudioClipsType::MessageFromPlayer, "MessageFromPlayer"},
    {AudioClipsType::SuccessSound, "SuccessSound"},
    {AudioClipsType::FailSound, "FailSound"},
    {AudioClipsType::MoneyAdded, "MoneyAdded"},
    {AudioClipsType::ThreeSecondsTimer, "ThreeSecondsTimer"},
    {AudioClipsType::NotPlayersTurn, "NotPlayersTurn"},
    {AudioClipsType::BGMusicGamePlay, "BGMusicGamePlay"},
    {AudioClipsType::SixDiceRoll, "SixDiceRoll"},
    {AudioClipsType::FiveSecondsTimer, "FiveSecondsTimer"},
    {AudioClipsType::TokenReachHome2, "TokenReachHome2"},
    {AudioClipsType::TokenReachHome3, "TokenReachHome3"},
    {AudioClipsType::TokenReachHome4, "TokenReachHome4"},
    {AudioClipsType::TokenReachHome5, "TokenReachHome5"},
    {AudioClipsType::TokenReachHome6, "TokenReachHome6"},
}};

constexpr bool InNumericOrder() {
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (static_cast<std::size_t>(Entries[i].type) != i) return false;
    return true;
}
// Stops the build if a row is missing or misplaced. Should the count grow without a new row, the
// last entry is zero-filled, and its type 0 doesn't match its index.
static_assert(InNumericOrder());

}  // namespace

const std::array<AudioClipsType, AudioClipsTypeCount>& AllAudioClipsTypes() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const auto all = [] {
        std::array<AudioClipsType, AudioClipsTypeCount> types{};
        std::transform(Entries.begin(), Entries.end(), types.begin(), [](const Entry& e) { return e.type; });
        return types;
    }();
    return all;
}

std::string_view ToString(AudioClipsType type) {
    // A negative value turns into a huge index here, so the one upper bound below catches it too.
    const auto index = static_cast<std::size_t>(type);
    return index < Entries.size() ? Entries[index].name : std::string_view("Unknown");
}

// The match is exact and case-sensitive: "UITap" is found, "uitap" is not. ToString's "Unknown"
// has no row, so it gives nullopt rather than a type.
std::optional<AudioClipsType> ParseAudioClipsType(std::string_view name) {
    for (const Entry& entry : Entries)
        if (entry.name == name) return entry.type;
    return std::nullopt;
}

}  // namespace Zorvik::Audio
