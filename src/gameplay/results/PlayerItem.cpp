/*
 * Fills one row of the result table from a player's entry and supplies the badge pictures by rank.
 * SetData looks up the badge first, since that decides whether the icon is shown, then writes the
 * labels that are present.
 */
#include "gameplay/results/PlayerItem.h"

#include <string>

#include "engine/Log.h"
#include "engine/SpriteFactory.h"
#include "gameplay/protocol/MatchEventData.h"
#include "gameplay/results/GameOverPanel.h"

namespace Zorvik::GamePlay {

const std::vector<Engine::SpritePtr>& RankBadgeSprites() {
    using Engine::Color;
    // Built on the first call and shared by later callers through the returned reference.
    static const std::vector<Engine::SpritePtr> sprites = {
        Engine::SpriteFactory::Circle(64, Color::Rgb(0xffc83d), "RankBadge1"),
        Engine::SpriteFactory::Circle(64, Color::Rgb(0xcfd8dc), "RankBadge2"),
        Engine::SpriteFactory::Circle(64, Color::Rgb(0xd28b4c), "RankBadge3"),
        Engine::SpriteFactory::Circle(64, Color::Rgb(0x5c6bc0), "RankBadge4"),
    };
    return sprites;
}

Engine::SpritePtr PlayerItem::BadgeFor(int rank) const {
    // Rank 0 would pass the size test and then index with a wrapped 0 - 1. With four badges, rank
    // 4 takes entry 3 and rank 5 gets null.
    if (rank < 1 || static_cast<std::size_t>(rank) > badgeSprites.size()) return nullptr;
    return badgeSprites[static_cast<std::size_t>(rank) - 1];
}

void PlayerItem::SetData(const MatchCompleteEventActivePlayer& entry, bool isLocalUser) {
    const Engine::SpritePtr badge = BadgeFor(entry.rank);
    if (!badge)
        Engine::Log::Warning("Rank ", entry.rank, " of ", entry.user_id, " has no badge; shown without");
    if (badgeIcon) {
        badgeIcon->sprite = badge;
        // Set both ways, so a row filled again with a badged rank gets its icon back.
        badgeIcon->gameObject()->SetActive(badge != nullptr);
    }
    if (badgeNumber) badgeNumber->SetText(std::to_string(entry.rank));
    if (playerName) playerName->SetText(entry.username);
    if (playerScore) playerScore->SetText(std::to_string(entry.points));
    if (playerKillCount) playerKillCount->SetText(std::to_string(entry.kill_count));
    if (prize) prize->SetText("<sprite=0> " + GameOverPanel::AmountText(entry.amount_won));
    if (greenPanel) greenPanel->SetActive(isLocalUser);
}

}  // namespace Zorvik::GamePlay
