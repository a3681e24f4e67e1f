#pragma once

#include <optional>
#include <string>
#include <vector>

#include "account/HomeLink.h"
#include "account/LoginHandler.h"
#include "account/SignInForm.h"
#include "core/Enums.h"
#include "core/PlayerSettings.h"
#include "core/Session.h"
#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "ui/Page.h"

namespace Zorvik::Localization {
class Localizer;
}  // namespace Zorvik::Localization

namespace Zorvik::Account {
class LoginManager;

class OtpScreen;

class EnterOtpPopup;

// The sign-in choices of the main menu: guest, Google, phone number. Opening it signs in silently
// when a login is stored, else shows the choices.
class LoginScreenController;
class AccountInUsePopup;
class DataSyncPopup;
class LogoutPanel;
class PrivacyAndTermsScreen;

// The account screens of the main menu that ask the lobby for something.
struct AccountScreens {
    LoginScreenController* login = nullptr;
    EnterOtpPopup* enterOtp = nullptr;
    DataSyncPopup* dataSync = nullptr;
    LogoutPanel* logout = nullptr;
    OtpScreen* otp = nullptr;
    LoginManager* loginManager = nullptr;
    PrivacyAndTermsScreen* terms = nullptr;
    AccountInUsePopup* accountInUse = nullptr;

    // Hands them the lobby, which the main menu builds after them.
    void ConnectHome(const Engine::Ref<HomeLink>& home) const;
};

// The login page on its own canvas root "LoginPage", hidden until opened; it opens when the main menu
// asks for its start page, or through LoginScreenController::Open. The other account screens of the main
// menu are built with it; the language page among them switches `localizer`.
AccountScreens BuildLoginPage(Engine::Scene& scene, Core::PlayerSettings& settings, SignInForm& signIn,
                              Core::Session& session, const Engine::Ref<Localization::Localizer>& localizer);

class LoginScreenController : public UI::Page {
public:
    LoginScreenController(SignInForm& signIn, Core::Session& session) : signIn_(signIn), session_(session) {}

    static constexpr std::size_t MobileNumberLength = 10;
    static constexpr const char* VersionText = "Version: 01.00.93";
    // Under the loading screen, whose busy overlay and panels must stay on top.
    static constexpr int SortingOrder = 20;

    void Open();
    // The first page of a start at the login: the terms while not accepted, then the language page
    // while no language was chosen, then this page. False when a page before the login opened.
    bool OpenFirstPage();
    // The main menu's start page is the login: the first page opens, and a page before the login, which
    // does not decide about the splash as this page does, takes the busy overlay away.
    void OpenStartPage();
    // The account is signed in on another device: its popup offers to take the session over.
    void ShowAccountInUse(const std::string& message);
    // A guest keeps the progress by signing in with a phone number (the link panel of this page) or a
    // Google account; the home screen gives way meanwhile.
    void StartLinking(Core::LoginType type);

    // The lobby that opens after a sign-in; null while the main menu has none.
    Engine::Ref<HomeLink> home;
    // Sends the sign-in requests; set by the scene's builder.
    Engine::Ref<Networking::RestApiManager> rest;
    Engine::Ref<Engine::Button> guestButton;
    Engine::Ref<Engine::Button> googleButton;
    Engine::Ref<Engine::Button> continueButton;
    Engine::Ref<Engine::InputField> mobileNumberText;
    Engine::Ref<Engine::Label> version;
    // The link panel: a phone number for the guest's account.
    Engine::Ref<Engine::GameObject> phonePopup;
    Engine::Ref<Engine::InputField> linkNumberText;
    Engine::Ref<Engine::Button> phoneLoginButton;
    Engine::Ref<Engine::Button> linkCloseButton;
    // The sign-in choices, hidden while the link panel shows.
    std::vector<Engine::Ref<Engine::GameObject>> loginPopup;

    void OnPageOpened() override;
    void OnPageClosed() override;

    void OnGuestLogin();
    void OnGoogleLogin();
    void OnContinue();
    void OnPhoneLink();
    void OnLinkClosed();
    void OnConnectGuestLogin(Core::LoginType type);
    // Clears the number fields after the player asked for another number.
    void OnNewNumberSelected();

protected:
    void Awake() override;

private:
    friend AccountScreens BuildLoginPage(Engine::Scene& scene, Core::PlayerSettings& settings,
                                         SignInForm& signIn, Core::Session& session,
                                         const Engine::Ref<Localization::Localizer>& localizer);
    SignInForm& signIn_;
    Core::Session& session_;
    // The terms of a first start, opened before this page while not accepted.
    Engine::Ref<PrivacyAndTermsScreen> termsPage_;
    // The language page of a first start, opened before this page while no language was chosen.
    Engine::Ref<UI::Page> languagePage_;
    Engine::Ref<AccountInUsePopup> accountInUse_;

    void DecideSignInState();
    void RequestLogin(Core::LoginType type, bool silent);
    void OnLoginSucceeded(const LoginResponse& data);
    void OnLoginFailed(const LoginResponse& data);
    void SignInWithNumber(const std::string& number);
    void ShowLinkPanel(bool show);

    Engine::EventToken connectToken_ = 0;
    bool connectBound_ = false;
};

}  // namespace Zorvik::Account
