/*
 * Counts down the registration window and shows the waiting state on the home page. Each Update
 * first lowers the remaining time in the shared match state, then works out whether the banner is
 * visible, and rewrites the labels only while it is.
 */
#include "lobby/join/MatchMakingBanner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Time.h"
#include "gameplay/MatchState.h"
#include "l10n/LocalizationConstants.h"
#include "lobby/HomeScreen.h"
#include "net/TournamentData.h"
#include "ui/PageStacker.h"

namespace Zorvik::Lobby {

namespace {

using Localization::LocalizationConstants;

}  // namespace

std::string MatchMakingBanner::Clock(float seconds) {
    // 61.2 seconds round up to 62 and give "01:02"; 0.3 gives "00:01", and a negative time is
    // raised to zero first. Minutes are not split into hours, so 3600 gives "60:00".
    const int whole = static_cast<int>(std::ceil(std::max(0.f, seconds)));
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal + std::string.
    const auto twoDigits = [](int value) {
        std::string text = value < 10 ? "0" : "";
        text += std::to_string(value);
        return text;
    };
    return twoDigits(whole / 60) + ":" + twoDigits(whole % 60);
}

bool MatchMakingBanner::ShouldShow() const {
    // A received game start hides the banner even though the player still counts as joined.
    if (!match_.hasJoinedTournament || match_.isGameStartEventReceived) return false;
    const HomeScreen* home = UI::UIFactory::Get<HomeScreen>();
    return home && home->IsActive();
}

void MatchMakingBanner::Update() {
    // The window keeps closing while the banner is hidden behind another page.
    if (match_.hasJoinedTournament)
        match_.tournamentRemainingTime =
            std::max(0.f, match_.tournamentRemainingTime - Engine::Time::deltaTime());
    const bool show = ShouldShow();
    // The object is switched only when its state differs, not on every frame.
    if (banner && banner->ActiveSelf() != show) banner->SetActive(show);
    if (show) Refresh();
}

void MatchMakingBanner::Refresh() {
    if (title) title->SetText(LocalizationConstants::Pick(WaitingEnglish, WaitingHindi));
    if (status)
        status->SetText(match_.tournamentRemainingTime > 0
                            ? LocalizationConstants::Pick(StartsInEnglish, StartsInHindi) +
                                  Clock(match_.tournamentRemainingTime)
                            : std::string(LocalizationConstants::Pick(FindingEnglish, FindingHindi)));
    // Without tournament info the fee label keeps its previous text.
    if (fee && match_.tournamentInfo)
        fee->SetText("<sprite=0> " + std::to_string(match_.tournamentInfo->entry_amount));
}

}  // namespace Zorvik::Lobby
