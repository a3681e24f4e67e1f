/*
 * Brings up the main menu and keeps it in step with the server. Start subscribes to events and
 * then runs the start-up check, or skips it when it passed earlier in this process; the start
 * screen follows, and a sign-in or a return from a match loads the user data that opens the lobby.
 * Results go into the session, wallet, settings and match records, which are held by reference and
 * outlive this object. Answers can arrive after it is destroyed, so request callbacks hold a
 * checked Ref to it or point at those records instead.
 */
#include "lobby/MainMenuManager.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "account/LoginHandler.h"
#include "account/LoginScreenController.h"
#include "account/LoginSession.h"
#include "account/ServerNotices.h"
#include "analytics/AnalyticsEventsManager.h"
#include "audio/AudioManager.h"
#include "core/Enums.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "gameplay/MatchState.h"
#include "l10n/LocaliserKeyConstants.h"
#include "l10n/LocalizationConstants.h"
#include "lobby/BonusPage.h"
#include "lobby/VersionCheck.h"
#include "lobby/history/TutorialPanel.h"
#include "ui/GenericPopup.h"
#include "ui/LoadingScreen.h"
#include "ui/PageStacker.h"
#include "ui/ServerErrorScreen.h"

namespace Zorvik::Lobby {

namespace {

using Core::PlayerPrefsConstants;
using Core::SecuredPlayerPrefs;

void LoadingOff(const Engine::Ref<UI::LoadingScreen>& loading) {
    if (loading) loading->Off();
}

// The stored int, or `fallback` stored first when the key is absent (reading an absent key would store 0).
int StoredIntOr(std::string_view key, int fallback) {
    if (const auto value = Account::LoginSession::StoredInt(key)) return *value;
    Core::SecuredPlayerPrefs::SetInt(key, fallback);
    return fallback;
}

// The token and user id go too: a banned session must not be resumed from disk.
void SignOutBanned(const Engine::Ref<UI::LoadingScreen>& loading, Core::PlayerSettings& settings,
                   Account::SignInForm& signIn, Core::Session& session, GamePlay::MatchState& match) {
    // Gets the records as arguments, not through the manager, because the ban popup's button can
    // be tapped after the manager is gone.
    LoadingOff(loading);
    match.hasJoinedTournament = false;
    Account::LoginSession::ClearData(settings, signIn, session);
}

}  // namespace

void MainMenuManager::Start() {
    socketEvents_ = std::make_unique<Networking::GameSocketEventsManager>();
    Subscribe();
    Init();
}

void MainMenuManager::Subscribe() {
    // Each entry undoes one subscription. The overlays are not owned here, so their entries hold a
    // Ref and check it again: the overlay may be gone by the time OnDestroy runs them.
    unsubscribe_.push_back(
        socketEvents_->PlayerBanned.Subscribe([this](const nlohmann::json&) { OnPlayerBanned(); }));
    if (const auto loading = overlays.loading) {
        const auto token = loading->OnRetryRequested.Add([this] { RetryCheckNow(); });
        unsubscribe_.push_back([loading, token] {
            if (loading) loading->OnRetryRequested.Remove(token);
        });
    }
    if (const auto errors = overlays.serverError) {
        const auto token = errors->OnStartupCheckRequested.Add([this] { RetryCheckNow(); });
        unsubscribe_.push_back([errors, token] {
            if (errors) errors->OnStartupCheckRequested.Remove(token);
        });
    }
    // The hook may capture this directly because OnDestroy resets it.
    networkReturn_ =
        std::make_unique<Networking::NetworkReturnHook>(reachability, [this] { RetryCheckNow(); });
    unsubscribe_.push_back(socketEvents_->OnServerMaintenance.Subscribe(
        [this](bool started, std::int64_t startTime) { OnServerMaintenance(started, startTime); }));
    unsubscribe_.push_back(socketEvents_->OnUpdateAvailable.Subscribe([this] {
        if (notices) notices->ShowUpdateAvailable();
    }));
    unsubscribe_.push_back(socketEvents_->OnWalletBalanceUpdated.Subscribe(
        [this](const nlohmann::json& data) { OnWalletBalanceUpdated(data); }));
    unsubscribe_.push_back(
        signIn_.OnConnectGuestLogin.Subscribe([this](Core::LoginType type) { OnConnectGuestLogin(type); }));
}

void MainMenuManager::OnDestroy() {
    // The removers run before socketEvents_ is reset, since some of them came from its events.
    for (const auto& remove : unsubscribe_) remove();
    unsubscribe_.clear();
    networkReturn_.reset();
    socketEvents_.reset();
    internet_.reset();
}

void MainMenuManager::Init() {
    match_.currentGameState = Core::GameStatus::MainMenu;
    match_.isGameStartEventReceived = false;
    match_.isRoomRejoin = false;
    match_.isSpectator = false;
    settings_.notificationSeen =
        Account::LoginSession::StoredInt(PlayerPrefsConstants::SEEN_NOTIFICATION).value_or(0);

    internet_ = std::make_unique<Networking::InternetHandler>(rest, socket, *this);
    // Must exist before the check below, as CheckForForceUpdate returns without sending while this
    // is null.
    if (!restApi_)
        restApi_ = std::make_unique<MainMenuRestApiManager>(Engine::Ref<Account::HomeLink>(this), signIn_,
                                                            session_, rest);

    // Until the check has passed once in this run, the rest of the setup waits for
    // OnForceUpdatePassed.
    if (!progress_.hasCheckedForceUpdate) {
        CheckForForceUpdate();
        return;
    }
    // Has to come before SetStartScreen, which deletes the gameplay mark that CheckForRejoin looks
    // for; swapped, a return from a match would load no user data here.
    CheckForRejoin(true);
    SetStartScreen();
    SetHouseColor();
    SetAudioState();
}

void MainMenuManager::Update() {
    if (checkBackoff.Due(Engine::Time::realtimeSinceStartup())) CheckForForceUpdate();
}

void MainMenuManager::RetryCheckNow() {
    // A retry tap, the server error screen and the returning network can all lead here close
    // together. CheckForForceUpdate drops the call while a check is on its way or once one has
    // passed, so the requests do not pile up.
    checkBackoff.TryNow(Engine::Time::realtimeSinceStartup());
    CheckForForceUpdate();
}

void MainMenuManager::CheckForForceUpdate() {
    if (checking_ || progress_.hasCheckedForceUpdate || !restApi_) return;
    checking_ = true;
    checkBackoff.Started();
    if (auto* loading = overlays.loading.Get()) loading->On();
    Engine::Log::Info("Checking the server configuration");
    // The answer may come after the scene is gone.
    const Engine::Ref<MainMenuManager> self(this);
    restApi_->RequestForceUpdate(
        [self](const Networking::ForceUpdateEventData& data) {
            if (self) self->OnForceUpdatePassed(data);
        },
        [self](const Networking::ForceUpdateEventData& data) {
            if (self) self->OnForceUpdateFailed(data);
        });
}

void MainMenuManager::OnForceUpdatePassed(const Networking::ForceUpdateEventData& data) {
    checking_ = false;
    checkBackoff.Succeeded();
    progress_.hasCheckedForceUpdate = true;
    Analytics::AnalyticsEventsManager::TriggerFirstApiEvent({}, true);
    // exchange reads and clears the flag in one step, so the panel is closed only if a failed
    // check opened it.
    if (std::exchange(retryPanelShown_, false))
        if (auto* loading = overlays.loading.Get()) loading->SetInternetRetryPopup(false);
    // A start time of 0 means there is no maintenance to announce. Otherwise it has started once
    // the reported current time reaches it: with a start of 1600, a current time of 1000 passes
    // false and 1600 passes true.
    if (data.server_maintenance_start_time != 0)
        OnServerMaintenance(data.current_time >= data.server_maintenance_start_time,
                            data.server_maintenance_start_time);
    SetStartScreen();
    SetHouseColor();
    SetAudioState();
    const bool updateRequired = CheckUpdate(appVersion, data.android_build_version);
    Engine::Log::Info("Server version ", data.android_build_version,
                      updateRequired ? ", update required" : "");
    Analytics::AnalyticsEventsManager::TriggerAppUpdateEvent(updateRequired, data.android_build_version);
    if (!updateRequired) return;
    if (notices) notices->ShowForcedUpdate();
}

void MainMenuManager::OnForceUpdateFailed(const Networking::ForceUpdateEventData& data) {
    // Cleared first: a later try, by timer, tap or popup, would otherwise be dropped by the guard
    // in CheckForForceUpdate.
    checking_ = false;
    Engine::Log::Warning("Configuration check failed: ", data.infoMessage);
    Analytics::AnalyticsEventsManager::TriggerFirstApiEvent(data.infoMessage, false);
    // Nothing else tells the player that the server could not be trusted, and only the player can
    // judge when the network is one to trust again.
    if (data.state == static_cast<int>(Networking::RequestState::NotSecure)) {
        // Returns before checkBackoff.Failed, so this failure starts no timed wait; the popup's
        // button offers the next try.
        ShowRetry(data.infoMessage, [this] { CheckForForceUpdate(); });
        return;
    }
    // The overlay stays while the check is tried again, each time a little later.
    checkBackoff.Failed(Engine::Time::realtimeSinceStartup());
    // A server error has shown its own popup; no answer, or none that could be read, offers the retry.
    if (data.responseCode != 0) return;
    if (auto* loading = overlays.loading.Get()) {
        loading->SetInternetRetryPopup(true);
        retryPanelShown_ = true;
    }
}

void MainMenuManager::ShowRetry(const std::string& text, const std::function<void()>& retry) {
    const auto popup = overlays.popup;
    if (!popup) return;
    // The retry passed in may hold a bare pointer to this manager, so the button checks self
    // before running it. The popup closes either way. The overlay goes back on because a failed
    // user data request has taken it off.
    const Engine::Ref<MainMenuManager> self(this);
    popup->ActivatePopup(Localization::LocaliserKeyConstants::ERROR(), text,
                         Localization::LocaliserKeyConstants::TRY_AGAIN(), [self, popup, retry] {
                             if (popup) popup->DeactivatePopup();
                             if (!self) return;
                             if (auto* loading = self->overlays.loading.Get()) loading->On();
                             retry();
                         });
}

void MainMenuManager::SetStartScreen() {
    SetLanguage();
    const int fromGameplay =
        Account::LoginSession::StoredInt(PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE).value_or(0);
    // A mark left by a process that closed during a match finds no session to stay in: sign in again.
    if (fromGameplay == 0 || !session_.isLoggedIn) {
        Engine::Log::Info("Opening the login page");
        if (loginPage) loginPage->OpenStartPage();
    } else {
        // Back from a first match: the tutorial opens over the lobby, once the user data has opened it.
        tutorialDue_ = true;
    }
    // Deleted once read, so that one return from a match counts for one visit; later starts go to
    // the login page until the mark is set again.
    Core::SecuredPlayerPrefs::DeleteKey(PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE);
}

void MainMenuManager::SetLanguage() {
    // Asked before StoredIntOr, which writes English when the key is absent; after that HasKey
    // would be true even for a player who has chosen nothing.
    languageChosen_ = Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::LANGUAGE);
    const int language =
        StoredIntOr(PlayerPrefsConstants::LANGUAGE, static_cast<int>(Core::Language::English));
    settings_.selectedLanguage =
        language == static_cast<int>(Core::Language::Hindi) ? Core::Language::Hindi : Core::Language::English;
}

void MainMenuManager::SetHouseColor() {
    const int color = StoredIntOr(PlayerPrefsConstants::MAIN_PLAYER_HOUSE_COLOR, 0);
    // A value outside the known range is not cast: a stored -1, for example, gives Blue, and the
    // stored value stays as it is.
    const bool known = color >= 0 && color <= static_cast<int>(Core::HouseColor::Orange);
    match_.mainPlayerHouseColor = known ? static_cast<Core::HouseColor>(color) : Core::HouseColor::Blue;
}

void MainMenuManager::SetAudioState() {
    // Without a stored value both switches start on and 1 is written. RefreshSoundState follows
    // once both are set, so the audio manager does not act on half-updated settings.
    settings_.isSfxOn = StoredIntOr(PlayerPrefsConstants::IS_SFX_ON, 1) != 0;
    settings_.isMusicOn = StoredIntOr(PlayerPrefsConstants::IS_MUSIC_ON, 1) != 0;
    if (audio) audio->RefreshSoundState();
}

void MainMenuManager::CheckForRejoin(bool deepLink) {
    checkDeepLink_ = deepLink;
    if (Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE))
        LoadUserDetail(deepLink);
}

void MainMenuManager::LoadUserDetail(bool deepLink) {
    // Tells OnUserProfileSuccess whether to open the lobby. The field is shared by all requests,
    // so with two under way the first answer sees the value of the latest call.
    checkDeepLink_ = deepLink;
    const Engine::Ref<MainMenuManager> self(this);
    restApi_->GetUserData(
        [self](const Networking::UserDataEventData& data) {
            if (self) self->OnUserProfileSuccess(data);
        },
        [self](const Networking::UserDataEventData& data) {
            if (self) self->OnUserProfileFailed(data);
        });
}

void MainMenuManager::OnUserProfileSuccess(const Networking::UserDataEventData& data) {
    // With the socket still down the overlay stays on, and OnInternetConnected takes it off later.
    if (socket && socket->HasConnected()) LoadingOff(overlays.loading);
    // The records are filled before the lobby opens, because OpenHomePage refreshes the page at
    // once.
    session_.playerDetail = data.user_details;
    wallet_.balance.total_winnings = data.user_details.total_winnings;
    wallet_.balance.amount_added = data.user_details.amount_added;
    wallet_.balance.cash_bonus = data.user_details.cash_bonus;
    settings_.notificationsEnabled = data.user_details.enable_notification;
    const bool newUser = session_.loginData && session_.loginData->is_new_user;
    signIn_.referCode.clear();

    // After LoadUserDetail(false) the current page stays, for this one answer only: the flag goes
    // back to true, so a further answer opens the lobby unless a new call sets it to false again.
    if (checkDeepLink_)
        OpenHomeScreen();
    else
        checkDeepLink_ = true;
    // Opened after the lobby, which would hide them; each stores its flag only once it was shown.
    if (newUser || std::exchange(tutorialDue_, false)) TournamentTutorial::ShowOnce();
    OnUserProfileData.Invoke(data);

    progress_.isStateBlocked = data.user_details.is_state_blocked == 1;
    if (progress_.isStateBlocked) {
        Engine::Log::Info("####", data.user_details.region, " State is blocked");
        if (notices) notices->ShowOutsideRegion(data.user_details.region);
    }
    // Called for its side effect: it stores 0 when the key is absent. The result is not needed.
    StoredIntOr(PlayerPrefsConstants::IS_BONUS_SCREEN, 0);
    if (newUser) BonusPage::ShowOnce(data.user_details.cash_bonus);
    // The flag turns true only in the success callback, so a report that failed is sent again with
    // the next user data.
    if (!progress_.homeScreenReported) SendHomeScreenReached();
    if (!initialAmountEventCheck) {
        initialAmountEventCheck = true;
        Analytics::AnalyticsEventsManager::TriggerInitialDepositEvent(newUser, data.user_details.cash_bonus);
    }
}

void MainMenuManager::OnUserProfileFailed(const Networking::UserDataEventData& data) {
    LoadingOff(overlays.loading);
    Engine::Log::Warning("User data failed: ", data.infoMessage);
    // In the lobby the figures it shows stay; before it, nothing else would ever leave the empty screen.
    if (homeScreen && homeScreen->IsActive()) return;
    // checkDeepLink_ is read when the button is tapped; a failure leaves it unchanged, so the
    // retry treats the lobby as the failed request would have.
    ShowRetry(data.infoMessage, [this] { LoadUserDetail(checkDeepLink_); });
}

void MainMenuManager::OpenHomeScreen() { OpenHomePage(); }

void MainMenuManager::OpenHomePage() {
    if (!homeScreen) return;
    UI::PageStacker::AddPage(homeScreen.Get());
    homeScreen->Refresh();
}

void MainMenuManager::CloseHomePage() {
    if (homeScreen && homeScreen->IsActive()) UI::PageStacker::RemovePage(homeScreen.Get());
}

// A quiet update: it replaces the player record alone and, unlike LoadUserDetail, does not touch
// the wallet figures, open the lobby or raise OnUserProfileData.
void MainMenuManager::RefreshUserDetail() {
    restApi_->GetUserData(
        // The record outlives this manager, which a scene switch may destroy before the answer.
        [session = &session_, loading = overlays.loading](const Networking::UserDataEventData& data) {
            session->playerDetail = data.user_details;
            LoadingOff(loading);
        },
        [loading = overlays.loading](const Networking::UserDataEventData&) { LoadingOff(loading); });
}

const UI::Page* MainMenuManager::HomePage() const { return homeScreen.Get(); }

void MainMenuManager::RequestUserLogout(EmptyCallback onSuccess, EmptyCallback onFail) {
    // The registration ends with the session; the match state outlives this manager.
    restApi_->RequestUserLogout(
        [match = &match_, onSuccess = std::move(onSuccess)](const Networking::EmptyEventData& data) {
            // Cleared before onSuccess, so the caller already sees the registration as ended. A
            // failed logout leaves it as it was.
            match->hasJoinedTournament = false;
            if (onSuccess) onSuccess(data);
        },
        std::move(onFail));
}

void MainMenuManager::RequestClearDeviceToken(EmptyCallback onSuccess, EmptyCallback onFail) {
    restApi_->RequestClearDeviceToken(std::move(onSuccess), std::move(onFail));
}

void MainMenuManager::OnConnectGuestLogin(Core::LoginType type) {
    if (type != Core::LoginType::Google) return;
    const Engine::Ref<MainMenuManager> self(this);
    restApi_->RequestLoginEvent(
        [self](const Account::LoginResponse& data) {
            // An answer without a token is no sign-in: the session keeps its old login data and no
            // user data is requested.
            if (!self || data.access_token.empty()) return;
            self->session_.loginData = std::make_shared<Core::LoginData>(data);
            self->LoadUserDetail(true);
        },
        // The form outlives this manager, which a scene switch may destroy before the answer.
        [signIn = &signIn_, popup = accountInUsePopup,
         loading = overlays.loading](const Account::LoginResponse& data) {
            LoadingOff(loading);
            if (data.responseCode == Account::LoginHandler::AccountInUseCode)
                Account::LoginSession::ShowAccountInUse(data.infoMessage, *signIn, popup.Get());
        },
        type);
}

void MainMenuManager::SendHomeScreenReached() {
    restApi_->RequestHomeScreen(
        // The record outlives this manager, which a scene switch may destroy before the answer.
        [progress = &progress_](const Networking::EmptyEventData&) {
            progress->homeScreenReported = true;
            Engine::Log::Info("User reached home screen");
        },
        [](const Networking::EmptyEventData&) { Engine::Log::Info("User didn't reach home screen"); });
}

void MainMenuManager::OnPlayerBanned() {
    const auto popup = overlays.popup;
    // Without a popup there is no button to wait for, so the sign-out happens at once. Otherwise
    // it runs when the button is tapped.
    if (!popup) {
        SignOutBanned(overlays.loading, settings_, signIn_, session_, match_);
        return;
    }
    using Localization::LocalizationConstants;
    popup->ActivatePopup(LocalizationConstants::Pick(LocalizationConstants::BANNED_ENGLISH,
                                                     LocalizationConstants::BANNED_HINDI),
                         LocalizationConstants::Pick(LocalizationConstants::BANNED_MESSAGE_ENGLISH,
                                                     LocalizationConstants::BANNED_MESSAGE_HINDI),
                         LocalizationConstants::PickShaped(LocalizationConstants::EXIT_ENGLISH,
                                                           LocalizationConstants::EXIT_HINDI),
                         // The records outlive this manager, which a scene switch may destroy first.
                         [popup, loading = overlays.loading, settings = &settings_, signIn = &signIn_,
                          session = &session_, match = &match_] {
                             if (popup) popup->DeactivatePopup();
                             SignOutBanned(loading, *settings, *signIn, *session, *match);
                         });
}

void MainMenuManager::OnServerMaintenance(bool started, std::int64_t startTime) {
    if (notices) notices->SetMaintenancePopup(started, startTime);
}

void MainMenuManager::OnWalletBalanceUpdated(const nlohmann::json& data) {
    auto& wallet = wallet_.balance;
    // A push may carry just some of the figures: {"cash_bonus": 25} changes the bonus and leaves
    // the other two. Values that are not numbers are skipped, so get<double> is called only on a
    // number and does not throw.
    for (const auto& [key, field] :
         {std::pair{"amount_added", &wallet.amount_added}, std::pair{"cash_bonus", &wallet.cash_bonus},
          std::pair{"total_winnings", &wallet.total_winnings}})
        if (const auto it = data.find(key); it != data.end() && it->is_number()) *field = it->get<double>();
    // A closed page is left alone, since OpenHomePage refreshes it on opening. OnWalletUpdated
    // fires in both cases, even if no figure was found in the push.
    if (homeScreen && homeScreen->IsActive()) homeScreen->Refresh();
    OnWalletUpdated.Invoke();
}

void MainMenuManager::OnInternetConnected() {
    Engine::Log::Info("MainMenuManager, OnConnect");
    LoadingOff(overlays.loading);
}

void MainMenuManager::OnInternetDisconnected() {
    Engine::Log::Info("MainMenuManager, OnInternetDisconnected");
}

void MainMenuManager::OnError() { Engine::Log::Info("MainMenuManager, OnError"); }

void MainMenuManager::OnClose() { Engine::Log::Info("MainMenuManager, OnClose"); }

}  // namespace Zorvik::Lobby
