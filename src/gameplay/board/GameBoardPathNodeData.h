/*
 * Stores, per colour, the route squares and the base slots that GameBoardManager::SetUpBoard
 * passes to House::SetHouse. The houses copy the lists there, so they have to be filled before the
 * board manager is constructed; later changes do not reach a house.
 */
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "gameplay/board/PathNode.h"

namespace Zorvik::GamePlay {

// The squares of each house's route (positions 1 … 57 in walking order) and its four base slots
// (entry k for token k+1), filled when the board is built.
class GameBoardPathNodeData : public Engine::Component {
public:
    using NodeList = std::vector<Engine::Ref<PathNode>>;

    // Entry 0 is position 1, so position p is found at index p - 1 and the last square, 57, at
    // index 56.
    NodeList playerBluePathNodeControllerList;
    NodeList playerGreenPathNodeControllerList;
    NodeList playerRedPathNodeControllerList;
    NodeList playerYellowPathNodeControllerList;
    // A missing or null entry leaves the house without that token, because House::InstatiatePawns
    // skips it.
    NodeList blueHousePawnInitialPositions;
    NodeList greenHousePawnInitialPositions;
    NodeList redHousePawnInitialPositions;
    NodeList yellowHousePawnInitialPositions;

    const NodeList& GetBlueHouseNodes() const { return playerBluePathNodeControllerList; }
    const NodeList& GetGreenHouseNodes() const { return playerGreenPathNodeControllerList; }
    const NodeList& GetREdHouseNodes() const { return playerRedPathNodeControllerList; }
    const NodeList& GetYellowHouseNodes() const { return playerYellowPathNodeControllerList; }
    const NodeList& GetBlueHousePawnInitialPositions() const { return blueHousePawnInitialPositions; }
    const NodeList& GetGreenHousePawnInitialPositions() const { return greenHousePawnInitialPositions; }
    const NodeList& GetRedHousePawnInitialPositions() const { return redHousePawnInitialPositions; }
    const NodeList& GetYellowHousePawnInitialPositions() const { return yellowHousePawnInitialPositions; }
};

}  // namespace Zorvik::GamePlay
