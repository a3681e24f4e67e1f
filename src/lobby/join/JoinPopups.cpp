/*
 * Runs the buttons and labels of the registration popups. Awake binds the buttons, Open and Close
 * only add or remove the page on the stack, and OnPageOpened pulls the four texts from the
 * subclass through Put.
 */
#include "lobby/join/JoinPopups.h"

#include "analytics/AnalyticsEventsManager.h"
#include "gameplay/MatchState.h"
#include "l10n/LocalizationConstants.h"
#include "net/TournamentData.h"
#include "ui/BindClick.h"
#include "ui/PageStacker.h"

namespace Zorvik::Lobby {

RegistrationPopup::RegistrationPopup() { shouldHidePreviousPanel = false; }

void RegistrationPopup::Awake() {
    charReplacer_.LoadAttributes();
    BindClick(confirmButton, this, &RegistrationPopup::OnConfirm);
    BindClick(closeButton, this, &RegistrationPopup::OnCloseButton);
}

void RegistrationPopup::Open() { UI::PageStacker::AddPage(this); }

void RegistrationPopup::Close() { UI::PageStacker::RemovePage(this); }

void RegistrationPopup::Put(const Engine::Ref<Engine::Label>& label, Text text) {
    // A popup built without one of its labels skips that text and still opens.
    if (label)
        label->SetText(charReplacer_.UpdateHindiText(
            Localization::LocalizationConstants::Pick(text.english, text.hindi)));
}

void RegistrationPopup::OnPageOpened() {
    Put(title, TitleText());
    Put(message, MessageText());
    Put(confirmLabel, ConfirmText());
    Put(closeLabel, CloseText());
    Page::OnPageOpened();
}

void LowWalletBalancePopup::OnConfirm() {
    // Closed first: the wallet page that answers must not be covered again by what lay below.
    Close();
    OnOpenWallet.Invoke();
}

void TournamentCancelledPanel::OnPageOpened() {
    RegistrationPopup::OnPageOpened();
    // With no tournament info there is no type or prize pool to report, so no event is sent.
    if (const auto& tournament = match_.tournamentInfo)
        Analytics::AnalyticsEventsManager::TriggerTournamentCancelledEvent(tournament->tournament_type,
                                                                           tournament->prize_pool);
}

void CancelTournamentPopup::OnConfirm() {
    // The popup stays open here; TournamentRegistration closes it once the withdrawal has
    // succeeded, so after a failure the player can confirm again.
    if (onConfirm) onConfirm();
}

}  // namespace Zorvik::Lobby
