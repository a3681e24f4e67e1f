#include "account/LoginScreenController.h"

#include <memory>

#include "account/EnterOtpPopup.h"
#include "account/LoginHandlers.h"
#include "account/LoginServices.h"
#include "account/LoginSession.h"
#include "core/LoadingScreen.h"
#include "core/PlayerData.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "lobby/MainMenuManager.h"
#include "ui/BindClick.h"
#include "ui/Decor.h"
#include "ui/PageStacker.h"
#include "ui/PopupArt.h"

namespace Zorvik::UI::MainMenu {

using Common::PlayerData;
using Constants::LoginType;
using Constants::PlayerPrefsConstants;
using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Networking::Handlers::LoginHandler;
using Networking::Handlers::LoginHandlerFactory;

bool LoginScreenController::Open() {
    LoginScreenController* page = Instance();
    if (!page) return false;
    Utility::PageStacker::AddPage(page);
    return true;
}

void LoginScreenController::Awake() {
    instance = Engine::Ref<LoginScreenController>(this);
    const Engine::Ref<LoginScreenController> self(this);
    BindClick(guestButton, this, &LoginScreenController::OnGuestLogin);
    BindClick(googleButton, this, &LoginScreenController::OnGoogleLogin);
    BindClick(continueButton, this, &LoginScreenController::OnContinue);
    if (mobileNumberText)
        mobileNumberText->onValueChanged.Add([self](const std::string& text) {
            if (self && self->continueButton) self->continueButton->interactable = text.size() > 9;
        });
}

void LoginScreenController::OnPageOpened() {
    Page::OnPageOpened();
    if (mobileNumberText) mobileNumberText->SetText("");
    if (continueButton) continueButton->interactable = false;
    if (version) version->SetText(VersionText);
    PlayerData::Instance().isNewNumber = false;
    DecideSignInState();
}

void LoginScreenController::DecideSignInState() {
    if (LoginHandler::IsDataSync) return;
    PlayerData& player = PlayerData::Instance();
    player.isSilentLogin = false;
    if (player.isLoggedIn && player.loginData) {
        Engine::Log::Info("Already LoggedIn");
        Networking::Data::LoginResponse answer;
        static_cast<Networking::Data::LoginData&>(answer) = *player.loginData;
        OnLoginSucceeded(answer);
        return;
    }
    player.OTPState = Constants::OTPState::None;
    const auto storedType = SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::LOGININ_TYPE);
    const bool stored =
        SecuredPlayerPrefs::GetString(PlayerPrefsConstants::IS_LOGGEDIN) == PlayerPrefsConstants::TRUE;
    if (stored && storedType) {
        if (auto* screen = LoadingScreen::LoadingScreen::Instance()) screen->SetSplashScreen(true, false);
        player.isSilentLogin = true;
        RequestLogin(static_cast<LoginType>(*storedType), true);
        return;
    }
    StartRoutine(ShowChoicesAfterSplash());
}

Engine::Routine LoginScreenController::ShowChoicesAfterSplash() {
    // The start-up splash runs its bar to the end and shows it full a moment before it gives way.
    co_await Engine::Until{[] {
        auto* screen = LoadingScreen::LoadingScreen::Instance();
        return !screen || !screen->IsSplashShowing() || !screen->loadingProgress ||
               screen->loadingProgress->fillAmount >= 1.0f;
    }};
    co_await Engine::RealSeconds{SplashFullSeconds};
    Account::LoginSession::HideOverlay();
}

void LoginScreenController::RequestLogin(LoginType type, bool silent) {
    const Engine::Ref<LoginScreenController> self(this);
    auto handler = LoginHandlerFactory::GetLoginHandler(
        [self](const Networking::Data::LoginResponse& data) {
            if (self) self->OnLoginSucceeded(data);
        },
        [self](const Networking::Data::LoginResponse& data) {
            if (self) self->OnLoginFailed(data);
        },
        type);
    if (!handler) {
        // A stored login this client cannot renew: the player chooses again.
        Engine::Log::Warning("No sign-in for login type ", static_cast<int>(type));
        PlayerData::Instance().isSilentLogin = false;
        Account::LoginSession::HideOverlay();
        return;
    }
    PlayerData::Instance().currentLoginHandler = handler;
    if (silent)
        handler->SignInSilently();
    else
        handler->SignIn();
}

void LoginScreenController::OnLoginSucceeded(const Networking::Data::LoginResponse& data) {
    if (data.access_token.empty()) {
        Account::LoginSession::HideOverlay();
        return;
    }
    PlayerData::Instance().loginData = std::make_shared<Networking::Data::LoginData>(data);
    Utility::PageStacker::RemovePage(this);
    if (auto* manager = ::Zorvik::MainMenu::MainMenuManager::Instance()) manager->LoadUserDetail(true);
}

void LoginScreenController::OnLoginFailed(const Networking::Data::LoginResponse& data) {
    Engine::Log::Warning("Login failed with code ", data.responseCode);
    Account::LoginSession::HideOverlay();
    if (data.responseCode == LoginHandler::AccountInUseCode)
        Account::LoginSession::ShowAccountInUse(data.infoMessage);
}

void LoginScreenController::OnGuestLogin() {
    if (auto* screen = LoadingScreen::LoadingScreen::Instance()) screen->SetSplashScreen(true, false);
    RequestLogin(LoginType::Guest, false);
}

void LoginScreenController::OnGoogleLogin() {
    if (auto* screen = LoadingScreen::LoadingScreen::Instance()) screen->SetSplashScreen(true, false);
    RequestLogin(LoginType::Google, false);
}

void LoginScreenController::OnContinue() {
    if (!mobileNumberText || mobileNumberText->Text().size() != MobileNumberLength) return;
    PlayerData& player = PlayerData::Instance();
    player.OTPState = Constants::OTPState::PhoneLogin;
    player.mobileNumber = mobileNumberText->Text();
    Account::LoginSession::ShowOverlay();
    RequestLogin(LoginType::PhoneNumber, false);
}

namespace {

// Opens the page when the main menu asks for it and the code popup when the server sent a code; lives on an
// active root since the page starts hidden.
class LoginPageRequests : public Engine::Component {
protected:
    void Awake() override {
        pageToken_ = ::Zorvik::MainMenu::MainMenuManager::loginPageRequested.Add(
            [] { LoginScreenController::Open(); });
        otpToken_ = LoginHandler::OtpRequested.Add([] { Leagues::EnterOtpPopup::Open(); });
    }
    void OnDestroy() override {
        ::Zorvik::MainMenu::MainMenuManager::loginPageRequested.Remove(pageToken_);
        LoginHandler::OtpRequested.Remove(otpToken_);
    }

private:
    Engine::EventToken pageToken_ = 0;
    Engine::EventToken otpToken_ = 0;
};

Engine::InputField* AddPhoneField(GameObject* parent) {
    GameObject* box = GameObject::Create("PhoneField", parent);
    box->Rect().Center({560, 104}, {0, 20});
    auto* image = box->AddComponent<Engine::Image>();
    image->shape = Engine::ImageShape::RoundedRect;
    image->cornerRadius = 24;
    image->color = Color::White();
    image->borderColor = PopupArt::Gold;
    image->borderWidth = 4;
    AddText(box, "CountryCode", "+91", {100, 80}, {-214, 0}, 40, PopupArt::Ink, true);
    auto* field = box->AddComponent<Engine::InputField>();
    field->contentType = Engine::InputField::ContentType::IntegerNumber;
    field->characterLimit = static_cast<int>(LoginScreenController::MobileNumberLength);
    field->textComponent = AddText(box, "Text", "", {400, 80}, {50, 0}, 40, PopupArt::Ink, true);
    field->placeholder =
        AddText(box, "Placeholder", "Enter mobile number", {400, 80}, {50, 0}, 34, PopupArt::Body, false);
    return field;
}

}  // namespace

LoginScreenController* BuildLoginPage(Engine::Scene& scene) {
    const Engine::BuildScope scope;
    Account::LoginServices::Google();
    GameObject* root = scene.CreateRoot("LoginPage");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = LoginScreenController::SortingOrder;
    auto* background = root->AddComponent<Engine::Image>();
    background->color = Color::Rgb(0x2a1370);

    AddDecor(root, "Glow", {900, 900}, {0, -360}, Color::Rgb(0x5b2bd1, 0.55f), Engine::ImageShape::Circle, 0);
    AddText(root, "Title", "LUDO", {640, 200}, {0, -450}, 150, PopupArt::Gold, true)->outlineWidth = 8;
    AddText(root, "Tagline", "Play. Win. Celebrate!", {640, 70}, {0, -330}, 40, Color::White(), false);

    AddDecor(root, "Card", {640, 700}, {0, 190}, Color::Rgb(0xffffff, 0.12f), Engine::ImageShape::RoundedRect,
             40);
    AddText(root, "SignInTitle", "Sign in to play", {560, 60}, {0, -90}, 44, Color::White(), true);
    AddText(root, "OrText", "OR", {200, 50}, {0, 245}, 30, Color::Rgb(0xffffff, 0.7f), true);
    auto* page = root->AddComponent<LoginScreenController>();
    page->mobileNumberText = AddPhoneField(root);
    page->continueButton =
        PopupArt::BuildButton(root, "ContinueButton", "CONTINUE", PopupArt::Green, {0, 150}, {560, 100});
    page->googleButton = PopupArt::BuildButton(root, "GoogleLoginButton", "SIGN IN WITH GOOGLE",
                                               PopupArt::Blue, {0, 340}, {560, 100});
    page->guestButton = PopupArt::BuildButton(root, "GuestLoginButton", "PLAY AS GUEST", PopupArt::Gold,
                                              {0, 470}, {560, 100});
    page->version = AddText(root, "Version", "", {400, 40}, {0, 590}, 26, Color::Rgb(0xffffff, 0.7f), false);
    LoginScreenController::instance = Engine::Ref<LoginScreenController>(page);
    root->SetActive(false);
    Leagues::BuildEnterOtpPopup(scene);
    scene.CreateRoot("LoginPageRequests")->AddComponent<LoginPageRequests>();
    return page;
}

}  // namespace Zorvik::UI::MainMenu
