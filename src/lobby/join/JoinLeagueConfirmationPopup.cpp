/*
 * Runs a paid tournament registration from the confirmation popup to the server's answer. Open
 * stores the tournament and callback and announces that a join has begun; closing without
 * confirming announces its end. Confirming closes the popup, shows the busy overlay and posts the
 * request, whose answer ends in OnJoinSucceeded or OnJoinFailed. Both of those clear the overlay,
 * tell the callback and raise the join events, so listeners also hear the end of a confirmed join.
 */
#include "lobby/join/JoinLeagueConfirmationPopup.h"

#include <string>
#include <utility>

#include "analytics/AnalyticsEventsManager.h"
#include "audio/AudioClipsType.h"
#include "audio/AudioManager.h"
#include "core/RESTApiConstants.h"
#include "engine/Log.h"
#include "gameplay/MatchState.h"
#include "l10n/LocalizationConstants.h"
#include "lobby/MainMenuManager.h"
#include "lobby/join/JoinPopups.h"
#include "lobby/join/TournamentJoinEvents.h"
#include "lobby/join/TournamentJoinHandlers.h"
#include "net/TournamentData.h"
#include "ui/BindClick.h"
#include "ui/LoadingScreen.h"
#include "ui/PageStacker.h"

namespace Zorvik::Lobby {

namespace {

using Localization::LocalizationConstants;
using Networking::TournamentList;

void Loading(const Engine::Ref<UI::LoadingScreen>& loading, bool on) {
    if (loading) loading->SetLoadingScreenState(on);
}

// An amount of 50 gives "<sprite=0> 50"; the tag draws the label's first inline sprite, so the
// label must have been given one.
std::string Fee(int amount) { return "<sprite=0> " + std::to_string(amount); }

}  // namespace

JoinLeagueConfirmationPopup::JoinLeagueConfirmationPopup(GamePlay::MatchState& match,
                                                         TournamentJoinEvents& joinEvents)
    : match_(match), joinEvents_(joinEvents) {
    shouldHidePreviousPanel = false;
}

// Defined here because the header only forward-declares TournamentJoinEventHandler, and the
// unique_ptr member needs the complete type to delete it.
JoinLeagueConfirmationPopup::~JoinLeagueConfirmationPopup() = default;

// The true raised here is matched by a false from OnPageClosed, OnJoinSucceeded or OnJoinFailed. A
// new way out of the popup has to keep that pairing.
void JoinLeagueConfirmationPopup::Open(const TournamentList& tournament, ResultCallback onResult) {
    UI::PageStacker::AddPage(this);
    joinEvents_.OnTournamentJoinProcessInitiated.Invoke(true);
    SetData(tournament, std::move(onResult));
}

void JoinLeagueConfirmationPopup::Awake() {
    charReplacer_.LoadAttributes();
    BindClick(joinButton, this, &JoinLeagueConfirmationPopup::OnClick_JoinLeagueButton);
    BindClick(backButton, this, &JoinLeagueConfirmationPopup::OnClick_BackButton);
}

void JoinLeagueConfirmationPopup::SetData(const TournamentList& tournament, ResultCallback onResult) {
    // A copy on the heap lets the match state and a pending request share the record after the
    // caller's reference is gone.
    tournamentItemData = std::make_shared<TournamentList>(tournament);
    tournamentJoinedAction = std::move(onResult);
    for (const auto* label : {&entryFeeText, &toPayAmountText})
        if (*label) (*label)->SetText(Fee(tournament.entry_amount));
}

void JoinLeagueConfirmationPopup::OnPageOpened() {
    const auto put = [this](const Engine::Ref<Engine::Label>& label, const char* english, const char* hindi) {
        if (label) label->SetText(charReplacer_.UpdateHindiText(LocalizationConstants::Pick(english, hindi)));
    };
    put(title, TitleEnglish, TitleHindi);
    put(question, QuestionEnglish, QuestionHindi);
    put(entryFeeCaption, EntryFeeEnglish, EntryFeeHindi);
    put(toPayCaption, ToPayEnglish, ToPayHindi);
    put(joinLabel, JoinEnglish, JoinHindi);
    put(backLabel, BackEnglish, BackHindi);
    Loading(loading, false);
    Page::OnPageOpened();
}

void JoinLeagueConfirmationPopup::OnPageClosed() {
    Page::OnPageClosed();
    // Back, the back key or a scene switch: the join did not begin.
    if (!joining_) joinEvents_.OnTournamentJoinProcessInitiated.Invoke(false);
}

void JoinLeagueConfirmationPopup::OnClick_BackButton() { UI::PageStacker::RemovePage(this); }

void JoinLeagueConfirmationPopup::OnClick_JoinLeagueButton() {
    if (!tournamentItemData) return;
    // Raised only around RemovePage, so that an OnPageClosed running inside that call does not
    // report the join as abandoned. It drops again at once, or a later Back would go unreported.
    joining_ = true;
    UI::PageStacker::RemovePage(this);
    joining_ = false;
    match_.tournamentInfo = tournamentItemData;
    Loading(loading, true);

    // Each attempt answers to the tournament and callback it was made for; an answer that arrives
    // after the lobby is gone has no card left to tell.
    const std::shared_ptr<TournamentList> tournament = tournamentItemData;
    // Local copies are captured because reopening the popup replaces both members through SetData
    // while an earlier request may still be pending.
    const ResultCallback onResult = tournamentJoinedAction;
    const Engine::Ref<JoinLeagueConfirmationPopup> self(this);
    tournamentJoinEventData = std::make_unique<TournamentJoinEventHandler>(
        rest, tournament->tournament_id,
        [self, tournament, onResult](const TournamentJoinEventData&) {
            if (self) self->OnJoinSucceeded(tournament, onResult);
        },
        [self, tournament, onResult](const TournamentJoinEventData& answer) {
            if (self) self->OnJoinFailed(tournament, onResult, answer.responseCode);
        });
    tournamentJoinEventData->SendPostRequest();
    using Analytics::AnalyticsEventsManager;
    // Both analytics events follow the sending of the request and do not depend on its answer.
    AnalyticsEventsManager::TriggerTournamentTypeEvent(tournament->tournament_type, tournament->prize_pool);
    AnalyticsEventsManager::TriggerMostPlayedTournamentEvent(static_cast<int>(tournament->tournament_id));
}

// The match state is written before the callback and the events run, so whoever they reach already
// finds the joined tournament there. The tournament is assigned again because another attempt may
// have changed tournamentInfo since this request was sent.
void JoinLeagueConfirmationPopup::OnJoinSucceeded(const std::shared_ptr<TournamentList>& tournament,
                                                  const ResultCallback& onResult) {
    Loading(loading, false);
    match_.tournamentInfo = tournament;
    match_.tournamentRemainingTime = static_cast<float>(tournament->registration_remaining_time);
    match_.hasJoinedTournament = true;
    Engine::Log::Info("Status : ", tournament->has_joined);
    if (onResult) onResult(true);
    joinEvents_.OnTournamentJoined.Invoke(tournament->tournament_id);
    joinEvents_.OnTournamentJoinProcessInitiated.Invoke(false);
    if (mainMenu) mainMenu->LoadUserDetail(true);
    joinEvents_.OnRegistrationChanged.Invoke();
}

// Every refusal plays the failure sound if audio is set, and reports false. Only
// INSUFFICIENT_BALANCE also opens the low balance popup, and then only if PageStacker finds one.
void JoinLeagueConfirmationPopup::OnJoinFailed(const std::shared_ptr<TournamentList>& tournament,
                                               const ResultCallback& onResult, int responseCode) {
    Engine::Log::Info("Join failed for tournament ", tournament->tournament_id, ": ", responseCode);
    if (responseCode == Core::RESTApiConstants::INSUFFICIENT_BALANCE)
        if (auto* lowBalance = UI::PageStacker::GetPage<LowWalletBalancePopup>()) lowBalance->Open();
    Loading(loading, false);
    if (audio) audio->PlaySFXSound(Audio::AudioClipsType::FailSound);
    if (onResult) onResult(false);
    // Here -1 stands in place of a tournament id, so a listener must check for it before using the
    // value as an id.
    joinEvents_.OnTournamentJoined.Invoke(-1);
    joinEvents_.OnTournamentJoinProcessInitiated.Invoke(false);
    joinEvents_.OnRegistrationChanged.Invoke();
}

}  // namespace Zorvik::Lobby
