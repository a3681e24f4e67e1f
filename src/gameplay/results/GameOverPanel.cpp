/*
 * Shows the result of a finished match and leads the player back to the main menu. Opening the
 * page reads the stored result from the shared match state, builds one row per player, decides won
 * or lost from the local player's rank and the tournament kind, dresses the page to match and
 * reports the match to analytics. Closing the page is what loads the menu scene, unless a scene
 * switch is already under way. The stored result is dropped when the panel is destroyed.
 */
#include "gameplay/results/GameOverPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analytics/AnalyticsEventsManager.h"
#include "audio/AudioManager.h"
#include "core/GlobalConstants.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SceneSwitcher.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "gameplay/MatchState.h"
#include "gameplay/panels/GameplayUIController.h"
#include "gameplay/panels/PanelHelpers.h"
#include "gameplay/panels/SideMenuGameplayScreenController.h"
#include "gameplay/protocol/GamePlaySocketEventsListenerManager.h"
#include "gameplay/protocol/MatchEventData.h"
#include "gameplay/results/GameOverRows.h"
#include "gameplay/results/PlayerItem.h"
#include "l10n/LocalizationConstants.h"
#include "l10n/Localizer.h"
#include "profile/NativeShareController.h"
#include "profile/ReferScreen.h"
#include "ui/PageStacker.h"

namespace Zorvik::GamePlay {

namespace {

// The label gets this text directly, so the Hindi headline is shaped here with the localiser's
// replacer; English returns before that step.
std::string Headline(bool won) {
    using L = Localization::LocalizationConstants;
    if (!Localization::Localizer::IsHindi()) return won ? L::YOU_WON_ENGLISH : L::YOU_LOST_ENGLISH;
    return Localization::Localizer::Instance()->CharReplacer().UpdateHindiText(won ? L::YOU_WON_HINDI
                                                                                   : L::YOU_LOST_HINDI);
}

// A reference that yields no object is skipped, so a page built without some of its parts still
// shows the rest.
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool on) {
    if (Engine::GameObject* live = object.Get()) live->SetActive(on);
}

}  // namespace

// Only a reference is kept, so the match state must outlive the panel up to and including
// OnDestroy, which still writes to it.
GameOverPanel::GameOverPanel(MatchState& match) : match_(match) {}
// Defined here because the header only forward-declares the listener manager, and unique_ptr needs
// the complete type to delete it.
GameOverPanel::~GameOverPanel() = default;

bool GameOverPanel::IsWinner(std::int64_t tournamentType, int rank) {
    // OnMatchComplete passes rank 0 when the local player is not found; without this check kind 1
    // would count that as a win, since 0 < 4.
    if (rank < 1) return false;
    if (tournamentType == 1) return rank < 4;
    if (tournamentType == 2) return rank == 1;
    return false;
}

std::string GameOverPanel::AmountText(double amount) {
    char text[32];
    // Two decimals are written even for whole amounts, so the stripping below stops at the point:
    // 100.00 becomes 100 and not 1.
    std::snprintf(text, sizeof text, "%.2f", amount);
    std::string shown = text;
    // Trailing zeros of the decimals go, and the point with them: 50.00 → 50, 12.50 → 12.5.
    while (!shown.empty() && shown.back() == '0') shown.pop_back();
    if (!shown.empty() && shown.back() == '.') shown.pop_back();
    // A tiny negative amount such as -0.001 prints as -0.00 and is stripped to -0, which is shown
    // as plain 0.
    return shown == "-0" ? "0" : shown;
}

std::string GameOverPanel::ShareText(const std::string& amount, const std::string& link) {
    return "\nI just won " + amount + "coins in Ludo. Can you beat me? Come join me now! " + link;
}

void GameOverPanel::Awake() {
    listeners_ = std::make_unique<GamePlaySocketEventsListenerManager>(match_);
    // The handler captures this reference instead of `this` and checks it on each call, so a
    // switch announced once the panel is gone does nothing.
    const Engine::Ref<GameOverPanel> self(this);
    if (sceneSwitcher)
        switchToken_ = sceneSwitcher->OnSceneSwitching.Add([self] {
            if (GameOverPanel* live = self.Get()) live->switching_ = true;
        });
}

void GameOverPanel::Start() {
    referLink = Profile::ReferScreen::StoreLink();
    // A result may already be stored when the panel starts; the page then opens itself, and the
    // IsActive test keeps it from being added twice.
    if (match_.matchCompleteData && !IsActive()) UI::PageStacker::AddPage(this);
}

void GameOverPanel::Update() {
    if (IsActive() && Engine::Input::GetKeyDown(Engine::Key::Back)) HideGameOver();
}

void GameOverPanel::OnDestroy() {
    if (sceneSwitcher) sceneSwitcher->OnSceneSwitching.Remove(switchToken_);
    listeners_.reset();
    // Start opens the page whenever a result is stored, so one left behind would make a later
    // panel on the same match state show it again.
    match_.matchCompleteData.reset();
}

void GameOverPanel::OnPageOpened() {
    Page::OnPageOpened();
    Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::GAME_OVER_SCREEN_ENABLED, 1);
    CloseIfOpen<SkippedThreeChancesPanel>();
    // Without a stored result the page still opens, but no rows, outcome or match events follow.
    if (const auto& result = match_.matchCompleteData) OnMatchComplete(*result);
    Analytics::AnalyticsEventsManager::TriggerFpsEvent();
}

void GameOverPanel::OnMatchComplete(const MatchCompleteData& result) {
    // Old rows go first, so a second result replaces the table instead of adding to it.
    ClearRows();
    const std::string me = match_.LocalUserId();
    const MatchCompleteEventActivePlayer* mine = nullptr;
    int index = 0;
    for (const MatchCompleteEventActivePlayer& entry : result.active_player_list) {
        PlayerItem* row = BuildResultRow(playerRankParent.Get(), index++);
        if (!row) continue;
        // An empty local id matches nobody, so an entry that also lacks an id is not highlighted
        // as the local player.
        const bool isMe = !me.empty() && entry.user_id == me;
        if (isMe) mine = &entry;
        row->SetData(entry, isMe);
        playerItems.emplace_back(row);
    }

    const int rank = mine ? mine->rank : 0;
    if (!mine) Engine::Log::Warning("The local user is not in the result; shown as not won");
    Engine::Log::Info("Tournament Type ", result.tournament_type, " Rank ", rank);
    won_ = IsWinner(result.tournament_type, rank);
    ShowOutcome(won_);

    amountWon = AmountText(mine ? mine->amount_won : 0);
    // The sprite tag goes only into the label; amountWon stays bare because the share text reuses
    // it.
    if (amountText) amountText->SetText(amountWon + "<sprite=0>");

    Analytics::AnalyticsEventsManager::TriggerWinLoseEvents(static_cast<int>(result.tournament_type));
    Analytics::TournamentPlayedInfo played;
    played.tournamentType = static_cast<int>(result.tournament_type);
    // Prize pool and game time come from the start data; if none was stored, the event keeps the
    // struct's own values for them.
    if (const auto& start = match_.gameStartData) {
        played.prizePool = start->prize_pool;
        played.gameTime = static_cast<float>(start->max_gameplay_time);
    }
    played.waitingTime = static_cast<float>(match_.waitTime);
    played.activePlayers = static_cast<int>(result.active_player_list.size());
    played.reachedHomeCount = match_.reachedHomeCount;
    played.gotKilledCount = match_.killedCount;
    Analytics::AnalyticsEventsManager::TriggerTournamentPlayedEvent(played);
    Analytics::AnalyticsEventsManager::TriggerDiceRolledEvent(match_.diceRolledCount);
}

void GameOverPanel::ShowOutcome(bool won) {
    SetShown(score, true);
    SetShown(prize, true);
    SetShown(killCount, true);
    if (ribbon) ribbon->sprite = won ? ribbonWonSpite : ribbonLostSprite;
    if (glow) glow->sprite = won ? yellowGlowSprite : redGlowSprite;
    if (crown) crown->sprite = won ? goldCrownSprite : silverCrownSprite;
    // The rays are switched on here, before Celebrate starts turning them.
    SetShown(glowRaysAndStars, won);
    SetShown(sharePanel, won);
    if (audio) {
        audio->StopBackGroundMusic(Audio::AudioClipsType::SuccessSound);
        audio->PlaySFXSound(won ? Audio::AudioClipsType::SuccessSound : Audio::AudioClipsType::FailSound);
    }
    if (resultLabel) resultLabel->SetText(Headline(won));
    if (won) Celebrate();
}

void GameOverPanel::Celebrate() {
    if (fireworks) fireworks->Play();
    if (Engine::GameObject* rays = glowRaysAndStars.Get()) {
        // Ends the turn left from an earlier win; otherwise two rotations would run on the same
        // object and add up.
        Engine::Tween::KillTarget(rays);
        rays->Rect().rotation = 0;
        // A full turn at constant speed ends at the angle it began with, so the repeats join
        // without a visible jump.
        Engine::Tween::RotateBy(rays, 360, 14).SetLoops(-1).SetEase(Engine::Ease::Linear);
    }
    if (crown) {
        Engine::GameObject* object = crown->gameObject();
        // The crown starts at a fifth of its size and grows to 1; the OutBack ease overshoots that
        // a little before settling.
        object->Rect().localScale = {0.2f, 0.2f};
        Engine::Tween::Scale(object, 1, 0.6f).SetEase(Engine::Ease::OutBack);
    }
    if (GameplayUIController* ui = gameplayUIController.Get()) ui->PlayConfettiParticle({});
}

void GameOverPanel::ClearRows() {
    // A row may already be gone, hence the check. The whole row object is destroyed, not just its
    // PlayerItem, so labels and badge go with it.
    for (const auto& row : playerItems)
        if (PlayerItem* live = row.Get()) Engine::Destroy(live->gameObject());
    playerItems.clear();
}

void GameOverPanel::HideGameOver() {
    if (showInterstitialAd) showInterstitialAd();
    ClearRows();
    // The scene load is not requested here but in OnPageClosed, so closing the page by another way
    // also leads to the menu.
    UI::PageStacker::RemovePage(this);
    Analytics::AnalyticsEventsManager::TriggerGoToLobbyEvent();
}

void GameOverPanel::OnPageClosed() {
    Page::OnPageClosed();
    // A scene switch closes every page: that one is already on its way.
    if (leaving_ || switching_) return;
    // Set before the load is requested, because a scene switch closes pages and could bring
    // control back here.
    leaving_ = true;
    // Written before the load so that the value is in place when the menu scene comes up.
    Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE, 1);
    if (sceneSwitcher)
        sceneSwitcher->LoadScene(std::string(Core::GlobalConstants::MAIN_MENU_SCENE_NAME),
                                 Engine::LoadSceneMode::Additive);
}

void GameOverPanel::OnFacebookShareClicked() { StartRoutine(Share(ShareTarget::Facebook)); }
void GameOverPanel::OnWhatsappShareClicked() { StartRoutine(Share(ShareTarget::Whatsapp)); }
void GameOverPanel::OnShareClicked() { StartRoutine(Share(ShareTarget::SystemSheet)); }

Engine::Routine GameOverPanel::Share(ShareTarget target) {
    using Profile::NativeShareController;
    // The picture shows the result as the frame of the tap finished drawing it.
    co_await Engine::EndOfFrame{};
    screenshot = NativeShareController::CaptureScreen();
    // Without a picture the share layer still sends the text.
    const Engine::Sprite none;
    const Engine::Sprite& picture = screenshot ? *screenshot : none;
    const std::string text = ShareText(amountWon, referLink);
    if (target == ShareTarget::Facebook) NativeShareController::ShareImageOnFacebook(picture, text);
    if (target == ShareTarget::Whatsapp) NativeShareController::ShareImageOnWhatsapp(picture, text);
    if (target == ShareTarget::SystemSheet) NativeShareController::ShareImage(picture, text);
    // `picture` refers to the screenshot, so it may be released only after the share calls.
    // Nothing suspends between capture and release, so two shares started in one frame do not mix
    // their pictures.
    screenshot.reset();
}

}  // namespace Zorvik::GamePlay
