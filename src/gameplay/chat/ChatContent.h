#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace Zorvik::GamePlay {

// The canned messages every client holds in the same order; a message names its entry by a
// 1-based id.
inline constexpr int EmojiCount = 8;

// Names of the emoji pictures, in id order.
std::span<const std::string_view> EmojiNames();
// Picture `id` drawn from shapes under parent as "Emoji<id>", size wide and tall, centred; null
// for an id outside the list.
Engine::GameObject* BuildEmojiPicture(Engine::GameObject* parent, int id, float size);

// Text keys of the taunt lines, in id order.
std::span<const std::string_view> TauntKeys();
int TauntCount();

// The taunt lines of both languages, in the same order, read from the language files at each call. A
// file that cannot be read leaves its list empty (every id then counts as outside it).
struct TauntLists {
    std::vector<std::string> english;
    std::vector<std::string> hindi;
};
TauntLists Taunts();

// The entry of a 1-based id, or null when the id is outside the list.
const std::string* EntryOf(const std::vector<std::string>& list, int id);

}  // namespace Zorvik::GamePlay
