#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace Zorvik::GamePlay {
struct MatchCompleteEventActivePlayer;

// One row of the result page: rank badge, name, score, kills and prize.
class PlayerItem : public Engine::Component {
public:
    Engine::Ref<Engine::Image> badgeIcon;
    Engine::Ref<Engine::Label> badgeNumber;
    // Entry r - 1 is the badge of rank r.
    std::vector<Engine::SpritePtr> badgeSprites;
    Engine::Ref<Engine::Label> playerName;
    Engine::Ref<Engine::Label> playerScore;
    Engine::Ref<Engine::Label> playerKillCount;
    Engine::Ref<Engine::Label> prize;
    Engine::Ref<Engine::GameObject> greenPanel;

    // Fills the row; a rank without a badge picture is logged and shows no badge.
    void SetData(const MatchCompleteEventActivePlayer& entry, bool isLocalUser);
    // The badge picture of a rank, or null when there is none.
    Engine::SpritePtr BadgeFor(int rank) const;
};

// The badges of ranks 1..4: gold, silver, bronze and a plain blue one.
const std::vector<Engine::SpritePtr>& RankBadgeSprites();

}  // namespace Zorvik::GamePlay
