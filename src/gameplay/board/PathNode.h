#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Layout.h"
#include "engine/Object.h"

namespace Zorvik::GamePlay {

class House;

// A board square or base slot. Tokens standing on it are its children and are laid out side by side,
// shrinking when the square gets crowded.
class PathNode : public Engine::Component {
public:
    Engine::Ref<Engine::HorizontalLayoutGroup> hLayout;

    Engine::GameObject* rectTransform() const { return gameObject(); }
    // Brings the tokens of the house whose turn it is in front of the others on this square.
    void ScaleUpSelectedPawn(const House* current);
    // Sizes and places the tokens on this square now.
    void RebuildLayout();

protected:
    void Awake() override;
};

// The squares one token walks: its base slot at index 0, then the house's route, so index == position.
class Path {
public:
    Path() = default;
    Path(const std::vector<Engine::Ref<PathNode>>& pathNodes, PathNode* initialPathNode);

    std::vector<Engine::Ref<PathNode>> newpathNodes;

    const std::vector<Engine::Ref<PathNode>>& GetPathNodesList() const { return newpathNodes; }
    // Null for a position outside the list.
    PathNode* At(int position) const;
};

}  // namespace Zorvik::GamePlay
