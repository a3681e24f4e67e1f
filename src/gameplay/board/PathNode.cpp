/*
 * Sizes and spaces the tokens that stand on one board square, and builds the indexed list of
 * squares a token walks. Tokens are the square's child objects, so each layout pass reads the
 * children afresh and no list is kept between calls. The order of the children decides which token
 * lies in front.
 */
#include "gameplay/board/PathNode.h"

#include <algorithm>
#include <string>

#include "art/BoardLayout.h"
#include "gameplay/board/House.h"

namespace Zorvik::GamePlay {

namespace {

// Share of the square one token takes, by how many stand on it; crowded tokens overlap a little.
float TokenShare(std::size_t count) {
    if (count <= 1) return 1.0f;
    if (count == 2) return 0.62f;
    return 0.5f;
}

constexpr float TokenOverSquare = 1.15f;
constexpr float RowOverSquare = 1.15f;

}  // namespace

void PathNode::Awake() {
    hLayout = GetComponent<Engine::HorizontalLayoutGroup>();
    if (!hLayout) hLayout = gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
    hLayout->childAlignment = Engine::TextAlign::Center;
}

void PathNode::ScaleUpSelectedPawn(const House* current) {
    if (!current) return;
    const std::string colour(Art::ColorName(current->GetHouseColor()));
    // Matches are gathered first because moving a child to the end while looping by index would
    // skip its neighbour. The match is on object names, which must contain the colour name, as
    // Pawn::SetUpPawn sets them.
    std::vector<Engine::GameObject*> front;
    for (std::size_t i = 0; i < gameObject()->ChildCount(); ++i) {
        Engine::GameObject* child = gameObject()->Child(i);
        if (child->Name().find(colour) != std::string::npos) front.push_back(child);
    }
    for (Engine::GameObject* child : front) child->SetAsLastSibling();
    RebuildLayout();
}

void PathNode::RebuildLayout() {
    if (!hLayout) Awake();
    std::vector<Engine::GameObject*> tokens;
    for (std::size_t i = 0; i < gameObject()->ChildCount(); ++i) {
        Engine::GameObject* child = gameObject()->Child(i);
        const auto* element = child->GetComponent<Engine::LayoutElement>();
        if (child->ActiveSelf() && !child->IsDestroyPending() && !(element && element->ignoreLayout))
            tokens.push_back(child);
    }
    const float square = std::min(gameObject()->Size().x, gameObject()->Size().y);
    const float width = square * TokenShare(tokens.size());
    const float size = width * TokenOverSquare;
    const auto count = static_cast<float>(tokens.size());
    // Spacing turns negative so that the row fits 1.15 squares: on a square of 100 two tokens are
    // 71.3 wide, and (115 - 142.6) / 1 gives -27.6. The count check avoids dividing by zero for a
    // lone token.
    hLayout->spacing =
        tokens.size() > 1 ? std::min(0.0f, (square * RowOverSquare - count * size) / (count - 1)) : 0;
    for (Engine::GameObject* token : tokens) token->Rect().sizeDelta = {size, size};
    hLayout->ForceRebuild();
}

Path::Path(const std::vector<Engine::Ref<PathNode>>& pathNodes, PathNode* initialPathNode) {
    newpathNodes.reserve(pathNodes.size() + 1);
    newpathNodes.emplace_back(initialPathNode);
    newpathNodes.insert(newpathNodes.end(), pathNodes.begin(), pathNodes.end());
}

PathNode* Path::At(int position) const {
    if (position < 0 || position >= static_cast<int>(newpathNodes.size())) return nullptr;
    return newpathNodes[static_cast<std::size_t>(position)].Get();
}

}  // namespace Zorvik::GamePlay
