#include "account/LoginScreenController.h"

#include <memory>

#include "account/AccountArt.h"
#include "account/AccountPopups.h"
#include "account/EnterOtpPopup.h"
#include "account/LoginHandlers.h"
#include "account/LoginManager.h"
#include "account/LoginServices.h"
#include "account/LoginSession.h"
#include "account/LogoutPanel.h"
#include "account/OtpScreen.h"
#include "account/PrivacyAndTermsScreen.h"
#include "analytics/AnalyticsEventsManager.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "l10n/LanguageScreenView.h"
#include "l10n/SelectLanguageScreenController.h"
#include "ui/BindClick.h"
#include "ui/Decor.h"
#include "ui/LoadingScreen.h"
#include "ui/PageStacker.h"
#include "ui/PopupArt.h"

namespace Zorvik::UI::MainMenu {

using Constants::LoginType;
using Constants::PlayerPrefsConstants;
using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Networking::Handlers::LoginHandler;
using Networking::Handlers::LoginHandlerFactory;
using Utility::AnalyticsEventsManager;

bool OpenLanguagePage();

namespace {

// The button takes a number only while its field holds more than nine characters; each change of the
// field is reported as the number field's use.
void EnableWhileTenDigits(const Engine::Ref<Engine::InputField>& field,
                          const Engine::Ref<Engine::Button>& button) {
    if (!field) return;
    if (button) button->interactable = false;
    field->onValueChanged.Add([button](const std::string& text) {
        if (button) button->interactable = text.size() > 9;
        AnalyticsEventsManager::TriggerInputFieldEvent();
    });
}

// Sent before the request: a sign-in that answers at once must not report its outcome first.
void ReportAttempt(LoginType type) {
    AnalyticsEventsManager::TriggerLoginAttemptEvent(AnalyticsEventsManager::LoginTypeName(type));
}

}  // namespace

bool LoginScreenController::Open() {
    LoginScreenController* page = Instance();
    if (!page) return false;
    Utility::PageStacker::AddPage(page);
    return true;
}

bool LoginScreenController::OpenFirstPage() {
    if (PrivacyAndTermsScreen::OpenIfNeeded()) return false;
    const Account::HomeLink* home = instance ? instance->home.Get() : nullptr;
    if (home && !home->LanguageChosen() && OpenLanguagePage()) return false;
    return Open();
}

void LoginScreenController::StartLinking(LoginType type) {
    LoginHandler::IsDataSync = true;
    LoginHandler::LinkType = 0;
    if (Account::HomeLink* home = instance ? instance->home.Get() : nullptr) home->CloseHomePage();
    if (type == LoginType::PhoneNumber)
        Open();
    else if (auto* screen = LoadingScreen::LoadingScreen::Instance())
        screen->SetSplashScreen(true, false);
    LoginHandler::OnConnectGuestLogin(type);
}

void LoginScreenController::Awake() {
    instance = Engine::Ref<LoginScreenController>(this);
    BindClick(guestButton, this, &LoginScreenController::OnGuestLogin);
    BindClick(googleButton, this, &LoginScreenController::OnGoogleLogin);
    BindClick(continueButton, this, &LoginScreenController::OnContinue);
    BindClick(phoneLoginButton, this, &LoginScreenController::OnPhoneLink);
    BindClick(linkCloseButton, this, &LoginScreenController::OnLinkClosed);
    EnableWhileTenDigits(mobileNumberText, continueButton);
    EnableWhileTenDigits(linkNumberText, phoneLoginButton);
}

void LoginScreenController::OnPageOpened() {
    Page::OnPageOpened();
    ShowLinkPanel(false);
    OnNewNumberSelected();
    if (version) version->SetText(VersionText);
    signIn_.isNewNumber = false;
    if (!connectBound_) {
        const Engine::Ref<LoginScreenController> self(this);
        connectToken_ = LoginHandler::ConnectGuestLogin.Add([self](LoginType type) {
            if (self) self->OnConnectGuestLogin(type);
        });
        connectBound_ = true;
    }
    DecideSignInState();
}

void LoginScreenController::OnPageClosed() {
    if (connectBound_) LoginHandler::ConnectGuestLogin.Remove(connectToken_);
    connectBound_ = false;
    Page::OnPageClosed();
}

void LoginScreenController::OnConnectGuestLogin(LoginType type) {
    if (type != LoginType::PhoneNumber) return;
    OnNewNumberSelected();
    ShowLinkPanel(true);
}

void LoginScreenController::ShowLinkPanel(bool show) {
    for (const auto& part : loginPopup)
        if (part) part->SetActive(!show);
    if (phonePopup) phonePopup->SetActive(show);
}

void LoginScreenController::OnLinkClosed() {
    LoginHandler::IsDataSync = false;
    LoginHandler::LinkType = 0;
    Utility::PageStacker::RemovePage(this);
    if (home) home->OpenHomePage();
}

void LoginScreenController::OnNewNumberSelected() {
    // Emptied by the page, not typed by the player: no field use to report.
    for (const auto& field : {mobileNumberText, linkNumberText})
        if (field) field->SetTextWithoutNotify("");
    for (const auto& button : {continueButton, phoneLoginButton})
        if (button) button->interactable = false;
}

void LoginScreenController::DecideSignInState() {
    if (LoginHandler::IsDataSync) return;
    signIn_.isSilentLogin = false;
    if (session_.isLoggedIn && session_.loginData) {
        Engine::Log::Info("Already LoggedIn");
        Networking::Data::LoginResponse answer;
        static_cast<Networking::Data::LoginData&>(answer) = *session_.loginData;
        OnLoginSucceeded(answer);
        return;
    }
    signIn_.OTPState = Constants::OTPState::None;
    const auto storedType = Account::LoginSession::StoredInt(PlayerPrefsConstants::LOGININ_TYPE);
    const bool stored = Account::LoginSession::StoredString(PlayerPrefsConstants::IS_LOGGEDIN) ==
                        std::string(PlayerPrefsConstants::TRUE);
    if (stored && storedType) {
        if (auto* screen = LoadingScreen::LoadingScreen::Instance()) screen->SetSplashScreen(true, false);
        signIn_.isSilentLogin = true;
        RequestLogin(static_cast<LoginType>(*storedType), true);
        return;
    }
    Account::LoginSession::HideOverlay();
}

void LoginScreenController::RequestLogin(LoginType type, bool silent) {
    const Engine::Ref<LoginScreenController> self(this);
    auto handler = LoginHandlerFactory::GetLoginHandler(
        signIn_, session_,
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
        signIn_.isSilentLogin = false;
        Account::LoginSession::HideOverlay();
        return;
    }
    handler->home = home;
    signIn_.currentLoginHandler = handler;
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
    session_.loginData = std::make_shared<Networking::Data::LoginData>(data);
    Utility::PageStacker::RemovePage(this);
    if (home) home->LoadUserDetail(true);
    AnalyticsEventsManager::TriggerAccountInUseEvent(false);
}

void LoginScreenController::OnLoginFailed(const Networking::Data::LoginResponse& data) {
    Engine::Log::Warning("Login failed with code ", data.responseCode);
    Account::LoginSession::HideOverlay();
    if (data.responseCode == LoginHandler::AccountInUseCode)
        Account::LoginSession::ShowAccountInUse(data.infoMessage, signIn_);
}

void LoginScreenController::OnGuestLogin() {
    if (auto* screen = LoadingScreen::LoadingScreen::Instance()) screen->SetSplashScreen(true, false);
    ReportAttempt(LoginType::Guest);
    RequestLogin(LoginType::Guest, false);
}

void LoginScreenController::OnGoogleLogin() {
    if (auto* screen = LoadingScreen::LoadingScreen::Instance()) screen->SetSplashScreen(true, false);
    ReportAttempt(LoginType::Google);
    RequestLogin(LoginType::Google, false);
}

void LoginScreenController::OnContinue() {
    if (mobileNumberText) SignInWithNumber(mobileNumberText->Text());
}

void LoginScreenController::OnPhoneLink() {
    if (linkNumberText) SignInWithNumber(linkNumberText->Text());
}

void LoginScreenController::SignInWithNumber(const std::string& number) {
    if (number.size() != MobileNumberLength) return;
    signIn_.OTPState = Constants::OTPState::PhoneLogin;
    signIn_.mobileNumber = number;
    Account::LoginSession::ShowOverlay();
    ReportAttempt(LoginType::PhoneNumber);
    RequestLogin(LoginType::PhoneNumber, false);
}

namespace {

// Opens the first page when the main menu asks for it, the code popup when the server sent a code and the
// data-sync choice on 1058; lives on an active root since the pages start hidden.
class LoginPageRequests : public Engine::Component {
protected:
    void Awake() override {
        // The login page decides about the splash itself; a page before it shows at once.
        pageToken_ = LoginScreenController::loginPageRequested.Add([] {
            if (!LoginScreenController::OpenFirstPage()) Account::LoginSession::HideOverlay();
        });
        otpToken_ = LoginHandler::OtpRequested.Add([] { Leagues::EnterOtpPopup::Open(); });
        syncToken_ = LoginHandler::DataSyncRequested.Add([] { DataSyncPopup::Open(); });
    }
    void OnDestroy() override {
        LoginScreenController::loginPageRequested.Remove(pageToken_);
        LoginHandler::OtpRequested.Remove(otpToken_);
        LoginHandler::DataSyncRequested.Remove(syncToken_);
    }

private:
    Engine::EventToken pageToken_ = 0;
    Engine::EventToken otpToken_ = 0;
    Engine::EventToken syncToken_ = 0;
};

Engine::InputField* AddPhoneField(GameObject* parent, const char* name, Vec2 offset) {
    GameObject* box = GameObject::Create(name, parent);
    box->Rect().Center({560, 104}, offset);
    auto* image = box->AddComponent<Engine::Image>();
    image->shape = Engine::ImageShape::RoundedRect;
    image->cornerRadius = 24;
    image->color = Color::White();
    image->borderColor = PopupArt::Gold;
    image->borderWidth = 4;
    AddText(box, "CountryCode", "+91", {100, 80}, {-214, 0}, 40, PopupArt::Ink, true);
    AddDecor(box, "Divider", {3, 60}, {-160, 0}, Color::Rgb(0xd8d0ee));
    auto* field = box->AddComponent<Engine::InputField>();
    field->contentType = Engine::InputField::ContentType::IntegerNumber;
    Account::AcceptDigitsOnly(*field);
    field->characterLimit = static_cast<int>(LoginScreenController::MobileNumberLength);
    field->textComponent = AddText(box, "Text", "", {400, 80}, {50, 0}, 40, PopupArt::Ink, true);
    field->placeholder = AddText(box, "Placeholder", "", {400, 80}, {50, 0}, 34, PopupArt::Body, false);
    Account::Localize(field->placeholder.Get(), "LOGIN_PHONE_PLACEHOLDER");
    return field;
}

// The link panel over the whole page: LoginPage/PhonePopup/{Title, Text, LinkPhoneField, PhoneLoginButton,
// LinkCloseButton}.
void BuildLinkPanel(GameObject* root, LoginScreenController* page) {
    GameObject* panel = GameObject::Create("PhonePopup", root);
    panel->Rect().Stretch();
    auto* cover = panel->AddComponent<Engine::Image>();
    cover->color = Color::Rgb(0x2a1370);
    cover->raycastTarget = true;
    AddDecor(panel, "Glow", {900, 900}, {0, -360}, Color::Rgb(0x5b2bd1, 0.55f), Engine::ImageShape::Circle,
             0);
    AddDecor(panel, "Badge", {200, 200}, {0, -380}, PopupArt::Green, Engine::ImageShape::Circle, 0);
    AddText(panel, "BadgeMark", "+91", {180, 90}, {0, -380}, 56, Color::White(), true);
    AddDecor(panel, "Card", {640, 600}, {0, 110}, Color::Rgb(0xffffff, 0.12f),
             Engine::ImageShape::RoundedRect, 40);
    Account::Localize(AddText(panel, "Title", "", {600, 70}, {0, -130}, 44, Color::White(), true),
                      "LINK_PHONE_TITLE");
    Account::Localize(
        AddText(panel, "Text", "", {560, 110}, {0, -40}, 30, Color::Rgb(0xffffff, 0.85f), false),
        "LINK_PHONE_TEXT");
    page->linkNumberText = AddPhoneField(panel, "LinkPhoneField", {0, 80});
    CustomButton* link =
        PopupArt::BuildButton(panel, "PhoneLoginButton", "", PopupArt::Green, {0, 210}, {560, 100});
    Account::Localize(PopupArt::Caption(*link), "CONTINUE", Localization::TextFormat::ALL_UPPERCASE);
    page->phoneLoginButton = link;
    page->linkCloseButton = Account::BuildLocalizedButton(panel, "LinkCloseButton", "CLOSE_BUTTON",
                                                          PopupArt::Red, {0, 340}, {360, 90});
    panel->SetActive(false);
    page->phonePopup = Engine::Ref<GameObject>(panel);
}

Engine::Ref<Utility::Page> languagePage;

// The language page of a first start: <scene>/LanguagePage/LanguageScreen; continue opens the login page.
void BuildLanguagePage(Engine::Scene& scene, Common::PlayerSettings& settings) {
    GameObject* root = scene.CreateRoot("LanguagePage");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = LoginScreenController::SortingOrder + 5;
    auto* page = root->AddComponent<Utility::Page>();
    // A first page, as the sign-in choices are: the back key over it asks to exit.
    page->isStackable = false;
    GameObject* screen = Localization::BuildLanguageScreen(root, settings);
    page->panelRoot = screen;
    screen->SetActive(false);
    auto* controller = screen->GetComponent<Localization::SelectLanguageScreenController>();
    controller->onOpened.Add([] {
        if (auto* loading = LoadingScreen::LoadingScreen::Instance()) loading->Off();
    });
    const Engine::Ref<Utility::Page> self(page);
    controller->onContinue.Add([self](bool english) {
        Engine::Log::Info("Language chosen, English: ", english ? "yes" : "no");
        if (self) Utility::PageStacker::RemovePage(self.Get());
        LoginScreenController::Open();
        AnalyticsEventsManager::TriggerLanguageEvent(english ? "English" : "Hindi");
    });
    languagePage = self;
}

}  // namespace

bool OpenLanguagePage() {
    if (!languagePage) return false;
    Utility::PageStacker::AddPage(languagePage.Get());
    return true;
}

AccountScreens BuildLoginPage(Engine::Scene& scene, Common::PlayerSettings& settings,
                              Account::SignInForm& signIn, Common::Session& session) {
    const Engine::BuildScope scope;
    Account::LoginServices::Google();
    GameObject* root = scene.CreateRoot("LoginPage");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = LoginScreenController::SortingOrder;
    auto* background = root->AddComponent<Engine::Image>();
    background->color = Color::Rgb(0x2a1370);

    auto* page = root->AddComponent<LoginScreenController>(signIn, session);
    // The sign-in choices are a base page: the back key over them asks to exit.
    page->isStackable = false;
    const auto keep = [page](auto* part) {
        page->loginPopup.emplace_back(part->gameObject());
        return part;
    };
    keep(AddDecor(root, "Glow", {900, 900}, {0, -360}, Color::Rgb(0x5b2bd1, 0.55f),
                  Engine::ImageShape::Circle, 0));
    keep(AddText(root, "Title", "LUDO", {640, 200}, {0, -450}, 150, PopupArt::Gold, true))->outlineWidth = 8;
    Account::Localize(keep((AddText(root, "Tagline", "", {640, 70}, {0, -330}, 40, Color::White(), false))),
                      "LOGIN_TAGLINE");
    keep(AddDecor(root, "Card", {640, 700}, {0, 190}, Color::Rgb(0xffffff, 0.12f),
                  Engine::ImageShape::RoundedRect, 40));
    Account::Localize(keep((AddText(root, "SignInTitle", "", {560, 60}, {0, -90}, 44, Color::White(), true))),
                      "LOGIN_SIGN_IN_TITLE");
    Account::Localize(
        keep((AddText(root, "OrText", "", {200, 50}, {0, 245}, 30, Color::Rgb(0xffffff, 0.7f), true))),
        "LOGIN_OR");
    page->mobileNumberText = AddPhoneField(root, "PhoneField", {0, 20});
    keep(page->mobileNumberText.Get());
    CustomButton* next =
        PopupArt::BuildButton(root, "ContinueButton", "", PopupArt::Green, {0, 150}, {560, 100});
    Account::Localize(PopupArt::Caption(*next), "CONTINUE", Localization::TextFormat::ALL_UPPERCASE);
    page->continueButton = keep(next);
    page->googleButton = Account::BuildLocalizedButton(root, "GoogleLoginButton", "LOGIN_GOOGLE",
                                                       PopupArt::Blue, {0, 340}, {560, 100});
    keep(page->googleButton.Get());
    page->guestButton = Account::BuildLocalizedButton(root, "GuestLoginButton", "LOGIN_GUEST", PopupArt::Gold,
                                                      {0, 470}, {560, 100});
    keep(page->guestButton.Get());
    page->version = AddText(root, "Version", "", {400, 40}, {0, 590}, 26, Color::Rgb(0xffffff, 0.7f), false);
    BuildLinkPanel(root, page);
    LoginScreenController::instance = Engine::Ref<LoginScreenController>(page);
    root->SetActive(false);
    AccountScreens screens;
    screens.login = page;
    screens.enterOtp = Leagues::BuildEnterOtpPopup(scene, signIn, session);
    BuildAccountInUsePopup(scene, signIn);
    screens.dataSync = BuildDataSyncPopup(scene, signIn);
    screens.logout = BuildLogoutPanel(scene, settings, signIn, session);
    BuildPrivacyAndTermsScreen(scene)->onAccepted = [] { LoginScreenController::OpenFirstPage(); };
    BuildLanguagePage(scene, settings);
    screens.otp = Gameplay::HomeScreen::BuildOtpScreen(scene, signIn);
    scene.CreateRoot("LoginPageRequests")->AddComponent<LoginPageRequests>();
    screens.loginManager =
        scene.CreateRoot("LoginManager")->AddComponent<Networking::LoginManager>(settings, signIn, session);
    return screens;
}

void AccountScreens::ConnectHome(const Engine::Ref<Account::HomeLink>& home) const {
    login->home = home;
    enterOtp->home = home;
    dataSync->home = home;
    logout->home = home;
    otp->home = home;
    loginManager->home = home;
}

}  // namespace Zorvik::UI::MainMenu
