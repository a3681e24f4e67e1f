#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/AccountPopups.h"
#include "account/HomeLink.h"
#include "account/LoginScreenController.h"
#include "account/ServerNotices.h"
#include "account/SignInForm.h"
#include "core/Enums.h"
#include "core/PlayerSettings.h"
#include "core/Session.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "lobby/HomeScreen.h"
#include "lobby/LobbyProgress.h"
#include "lobby/MainMenuRestApiManager.h"
#include "net/IInternetConnectionCallbacks.h"
#include "net/InternetHandler.h"
#include "net/NetworkReturnHook.h"
#include "net/RestApiManager.h"
#include "net/RetryBackoff.h"
#include "net/UserDataEventData.h"
#include "net/WSSocketManager.h"
#include "net/handlers/GameSocketEventsManager.h"
#include "ui/Overlays.h"
#include "wallet/WalletData.h"

namespace Zorvik::Audio {
class AudioManager;
}  // namespace Zorvik::Audio

namespace Zorvik::GamePlay {
struct MatchState;
}  // namespace Zorvik::GamePlay

namespace Zorvik::Lobby {

// The controller of the "MainMenu" scene: brings it up in order (server check, start page, sign-in,
// user data, home page) and answers the lobby's server pushes.
class MainMenuManager : public Account::HomeLink, public Networking::IInternetConnectionCallbacks {
public:
    static constexpr const char* Version = "01.00.93";

    MainMenuManager(Core::PlayerSettings& settings, Wallet::WalletData& wallet, LobbyProgress& progress,
                    Account::SignInForm& signIn, GamePlay::MatchState& match, Core::Session& session)
        : settings_(settings),
          wallet_(wallet),
          progress_(progress),
          signIn_(signIn),
          match_(match),
          session_(session) {}

    // The user data answer of every "user/master/data".
    Engine::Event<const Networking::UserDataEventData&> OnUserProfileData;
    // The wallet figures changed with a push.
    Engine::Event<> OnWalletUpdated;

    Engine::Ref<HomeScreen> homeScreen;
    // The app's own version, compared with the server's required one; the builder hands the device's.
    std::string appVersion = Version;
    // The run's socket; the user data takes the busy overlay away once it has been up.
    Engine::Ref<Networking::WSSocketManager> socket;
    // Sends the menu's requests; set by the builder.
    Engine::Ref<Networking::RestApiManager> rest;
    // Its report of the network coming back retries a failed start-up check; set by the builder.
    Platform::Reachability* reachability = nullptr;
    // The server's notices of this scene; null while it has none.
    Engine::Ref<Account::ServerNotices> notices;
    // The sign-in pages of this scene; null while it has none.
    Engine::Ref<Account::LoginScreenController> loginPage;
    Engine::Ref<Account::AccountInUsePopup> accountInUsePopup;
    // Told to follow the sound switches once they are read.
    Engine::Ref<Audio::AudioManager> audio;
    // The popups and the busy overlay of "Init".
    UI::Overlays overlays;
    // "initial_deposit" was sent for this login; each login clears it.
    bool initialAmountEventCheck = false;
    // The waits between the tries of a start-up check that failed, on the engine's unscaled clock.
    Networking::RetryBackoff checkBackoff;

    // Sends "config/get" unless it passed already in this process or one is on its way.
    void CheckForForceUpdate();
    bool IsChecking() const { return checking_; }
    // The player tapped retry or the network came back: a pending start-up check is sent now, and
    // its waits start over.
    void RetryCheckNow();
    MainMenuRestApiManager& GetRestApiManager() { return *restApi_; }

    void OpenHomePage() override;
    void CloseHomePage() override;
    const UI::Page* HomePage() const override;
    bool LanguageChosen() const override { return languageChosen_; }
    void LoadUserDetail(bool deepLink) override;
    void RefreshUserDetail() override;
    void OnLoggedIn() override { initialAmountEventCheck = false; }
    void RequestUserLogout(EmptyCallback onSuccess, EmptyCallback onFail) override;
    void RequestClearDeviceToken(EmptyCallback onSuccess, EmptyCallback onFail) override;

    void OnInternetConnected() override;
    void OnInternetDisconnected() override;
    void OnError() override;
    void OnClose() override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Core::PlayerSettings& settings_;
    Wallet::WalletData& wallet_;
    LobbyProgress& progress_;
    Account::SignInForm& signIn_;
    GamePlay::MatchState& match_;
    Core::Session& session_;

    void Init();
    void Subscribe();
    void OnForceUpdatePassed(const Networking::ForceUpdateEventData& data);
    void OnForceUpdateFailed(const Networking::ForceUpdateEventData& data);
    void SetStartScreen();
    void SetLanguage();
    void SetHouseColor();
    void SetAudioState();
    void CheckForRejoin(bool deepLink);
    void OnUserProfileSuccess(const Networking::UserDataEventData& data);
    void OnUserProfileFailed(const Networking::UserDataEventData& data);
    // The error popup with a try-again button that runs `retry` while this manager lives.
    void ShowRetry(const std::string& text, const std::function<void()>& retry);
    void OpenHomeScreen();
    void SendHomeScreenReached();
    void OnPlayerBanned();
    void OnServerMaintenance(bool started, std::int64_t startTime);
    void OnWalletBalanceUpdated(const nlohmann::json& data);
    void OnConnectGuestLogin(Core::LoginType type);

    std::unique_ptr<MainMenuRestApiManager> restApi_;
    std::unique_ptr<Networking::InternetHandler> internet_;
    std::unique_ptr<Networking::GameSocketEventsManager> socketEvents_;
    std::unique_ptr<Networking::NetworkReturnHook> networkReturn_;
    bool checking_ = false;
    // The retry panel was asked for by a failed check; the pass takes it away.
    bool retryPanelShown_ = false;
    bool checkDeepLink_ = false;
    bool languageChosen_ = true;
    // The tournament tutorial waits for the lobby to open.
    bool tutorialDue_ = false;
    // Events of other objects: each subscription is removed on destroy.
    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace Zorvik::Lobby
