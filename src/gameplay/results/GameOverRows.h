#pragma once

#include "engine/GameObject.h"

namespace Zorvik::GamePlay {

class PlayerItem;

// Row `index` (0 at the top) of the result table under parent: Row<index+1>/{GreenPanel,
// Badge/Number, Name, Score, Kills, Prize}. Null without a parent.
PlayerItem* BuildResultRow(Engine::GameObject* parent, int index);

}  // namespace Zorvik::GamePlay
