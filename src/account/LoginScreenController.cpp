/*
 * Runs the login page of the main menu and builds it together with the other account screens.
 * Opening the page decides what follows: a live session goes on to the lobby, a stored login is
 * renewed silently, and otherwise the choices show. Each sign-in started here passes through
 * RequestLogin, whose handler answers into OnLoginSucceeded or OnLoginFailed. The screens share
 * one SignInForm: its flags tell linking from a plain sign-in, and its events open the link panel,
 * the code popup and the data-sync popup.
 */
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

namespace Zorvik::Account {

using Analytics::AnalyticsEventsManager;
using Core::LoginType;
using Core::PlayerPrefsConstants;
using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

namespace {

// The button takes a number only while its field holds more than nine characters; each change of the
// field is reported as the number field's use.
void EnableWhileTenDigits(const Engine::Ref<Engine::InputField>& field,
                          const Engine::Ref<Engine::Button>& button) {
    if (!field) return;
    if (button) button->interactable = false;
    // With the field limited to ten characters, more than nine means exactly ten: "987654321"
    // leaves the button off, and one more digit turns it on.
    field->OnValueChanged.Add([button](const std::string& text) {
        if (button) button->interactable = text.size() > 9;
        AnalyticsEventsManager::TriggerInputFieldEvent();
    });
}

// Sent before the request: a sign-in that answers at once must not report its outcome first.
void ReportAttempt(LoginType type) {
    AnalyticsEventsManager::TriggerLoginAttemptEvent(AnalyticsEventsManager::LoginTypeName(type));
}

}  // namespace

void LoginScreenController::Open() { UI::PageStacker::AddPage(this); }

bool LoginScreenController::OpenFirstPage() {
    // Can be called repeatedly: accepting the terms calls it again, and that pass moves on to the
    // language page or the login. Without a lobby to ask about the language, the language page is
    // skipped.
    if (termsPage_ && termsPage_->OpenIfNeeded()) return false;
    if (home && !home->LanguageChosen() && languagePage_) {
        UI::PageStacker::AddPage(languagePage_.Get());
        return false;
    }
    Open();
    return true;
}

void LoginScreenController::OpenStartPage() {
    if (!OpenFirstPage()) LoginSession::HideOverlay(signIn_.overlays);
}

void LoginScreenController::ShowAccountInUse(const std::string& message) {
    LoginSession::ShowAccountInUse(message, signIn_, accountInUse_.Get());
}

void LoginScreenController::StartLinking(LoginType type) {
    // Must be set before Open. DecideSignInState returns early on it; otherwise the guest's live
    // session would count as a finished sign-in and close the page before a number could be typed.
    signIn_.isDataSync = true;
    signIn_.linkType = 0;
    if (home) home->CloseHomePage();
    if (type == LoginType::PhoneNumber)
        Open();
    else if (auto* screen = signIn_.overlays.loading.Get())
        screen->SetSplashScreen(true, false);
    // Comes after Open because OnPageOpened makes the page a listener and also hides the link
    // panel. For a phone number this event then brings the panel up; for other types this page
    // ignores it.
    signIn_.OnConnectGuestLogin.Invoke(type);
}

// Reads the buttons and fields that BuildLoginPage assigns after adding this component, so they
// must be in place before it runs.
void LoginScreenController::Awake() {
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
    // Guards against a second subscription if the page is opened again without having been closed;
    // OnPageClosed removes the listener and clears the flag.
    if (!connectBound_) {
        const Engine::Ref<LoginScreenController> self(this);
        connectToken_ = signIn_.OnConnectGuestLogin.Add([self](LoginType type) {
            if (self) self->OnConnectGuestLogin(type);
        });
        connectBound_ = true;
    }
    // Has to stay last: with a live session it removes this page from the stack at once, so the
    // setup above must already be done.
    DecideSignInState();
}

void LoginScreenController::OnPageClosed() {
    if (connectBound_) signIn_.OnConnectGuestLogin.Remove(connectToken_);
    connectBound_ = false;
    Page::OnPageClosed();
}

void LoginScreenController::OnConnectGuestLogin(LoginType type) {
    if (type != LoginType::PhoneNumber) return;
    OnNewNumberSelected();
    ShowLinkPanel(true);
}

// The choices and the link panel are switched as opposites, so one call never leaves both showing.
void LoginScreenController::ShowLinkPanel(bool show) {
    for (const auto& part : loginPopup)
        if (part) part->SetActive(!show);
    if (phonePopup) phonePopup->SetActive(show);
}

void LoginScreenController::OnLinkClosed() {
    // Giving up on linking clears the flag, so that the next opening decides about the session and
    // the stored login again.
    signIn_.isDataSync = false;
    signIn_.linkType = 0;
    UI::PageStacker::RemovePage(this);
    if (home) home->OpenHomePage();
}

void LoginScreenController::OnNewNumberSelected() {
    // Emptied by the page, not typed by the player: no field use to report.
    for (const auto& field : {mobileNumberText, linkNumberText})
        if (field) field->SetTextWithoutNotify("");
    // Emptying a field without notifying skips the listener that would disable its button, so the
    // buttons are switched off by hand. Otherwise one enabled by the previous number would stay
    // enabled over an empty field.
    for (const auto& button : {continueButton, phoneLoginButton})
        if (button) button->interactable = false;
}

void LoginScreenController::DecideSignInState() {
    if (signIn_.isDataSync) return;
    signIn_.isSilentLogin = false;
    if (session_.isLoggedIn && session_.loginData) {
        Engine::Log::Info("Already LoggedIn");
        LoginResponse answer;
        // Fills only the LoginData part of a fresh response, so a live session takes the same path
        // as a server answer. The fields that LoginResponse adds keep their defaults.
        static_cast<Core::LoginData&>(answer) = *session_.loginData;
        OnLoginSucceeded(answer);
        return;
    }
    signIn_.otpState = Core::OTPState::None;
    const auto storedType = LoginSession::StoredInt(PlayerPrefsConstants::LOGININ_TYPE);
    const bool stored = LoginSession::StoredString(PlayerPrefsConstants::IS_LOGGEDIN) ==
                        std::string(PlayerPrefsConstants::TRUE);
    // Both entries are needed: the flag says that a login is stored, the type says which handler
    // can renew it. With either one missing the player gets the choices.
    if (stored && storedType) {
        if (auto* screen = signIn_.overlays.loading.Get()) screen->SetSplashScreen(true, false);
        signIn_.isSilentLogin = true;
        RequestLogin(static_cast<LoginType>(*storedType), true);
        return;
    }
    LoginSession::HideOverlay(signIn_.overlays);
}

// Builds the handler for the type, hands it the lobby and starts it. The callbacks hold a Ref and
// test it, since an answer may come after the page is gone.
void LoginScreenController::RequestLogin(LoginType type, bool silent) {
    const Engine::Ref<LoginScreenController> self(this);
    auto handler = LoginHandlerFactory::GetLoginHandler(
        rest, signIn_, session_,
        [self](const LoginResponse& data) {
            if (self) self->OnLoginSucceeded(data);
        },
        [self](const LoginResponse& data) {
            if (self) self->OnLoginFailed(data);
        },
        type);
    if (!handler) {
        // A stored login this client cannot renew: the player chooses again.
        Engine::Log::Warning("No sign-in for login type ", static_cast<int>(type));
        signIn_.isSilentLogin = false;
        LoginSession::HideOverlay(signIn_.overlays);
        return;
    }
    handler->home = home;
    // The form keeps the handler alive once the local pointer ends with this call. It is stored
    // before the start because a handler may answer at once; the next request replaces it.
    signIn_.currentLoginHandler = handler;
    if (silent)
        handler->SignInSilently();
    else
        handler->SignIn();
}

void LoginScreenController::OnLoginSucceeded(const LoginResponse& data) {
    // An answer without an access token opens no session: the overlay comes down and the page
    // stays, so the player can try again.
    if (data.access_token.empty()) {
        LoginSession::HideOverlay(signIn_.overlays);
        return;
    }
    // Copies only the LoginData part; the code and message of the response are not kept in the
    // session.
    session_.loginData = std::make_shared<Core::LoginData>(data);
    UI::PageStacker::RemovePage(this);
    if (home) home->LoadUserDetail(true);
    AnalyticsEventsManager::TriggerAccountInUseEvent(false);
}

void LoginScreenController::OnLoginFailed(const LoginResponse& data) {
    Engine::Log::Warning("Login failed with code ", data.responseCode);
    // Each failure takes the overlay down, which leaves the choices usable. Only the
    // account-in-use code also opens a popup, with the server's message in it.
    LoginSession::HideOverlay(signIn_.overlays);
    if (data.responseCode == LoginHandler::AccountInUseCode) ShowAccountInUse(data.infoMessage);
}

void LoginScreenController::OnGuestLogin() {
    if (auto* screen = signIn_.overlays.loading.Get()) screen->SetSplashScreen(true, false);
    ReportAttempt(LoginType::Guest);
    RequestLogin(LoginType::Guest, false);
}

void LoginScreenController::OnGoogleLogin() {
    if (auto* screen = signIn_.overlays.loading.Get()) screen->SetSplashScreen(true, false);
    ReportAttempt(LoginType::Google);
    RequestLogin(LoginType::Google, false);
}

void LoginScreenController::OnContinue() {
    if (mobileNumberText) SignInWithNumber(mobileNumberText->Text());
}

// Linking sends the number the same way as a plain sign-in; what sets it apart is isDataSync, set
// earlier by StartLinking.
void LoginScreenController::OnPhoneLink() {
    if (linkNumberText) SignInWithNumber(linkNumberText->Text());
}

void LoginScreenController::SignInWithNumber(const std::string& number) {
    // Checked before the overlay goes up: a return after that point would leave the page covered
    // with no request to uncover it.
    if (number.size() != MobileNumberLength) return;
    // State and number go into the form before the request, because the handler is given the form
    // and not the number.
    signIn_.otpState = Core::OTPState::PhoneLogin;
    signIn_.mobileNumber = number;
    LoginSession::ShowOverlay(signIn_.overlays);
    ReportAttempt(LoginType::PhoneNumber);
    RequestLogin(LoginType::PhoneNumber, false);
}

namespace {

// Opens the code popup when the server sent a code and the data-sync choice on 1058; lives on an active
// root since the pages start hidden.
class LoginPageRequests : public Engine::Component {
public:
    LoginPageRequests(SignInForm& signIn, EnterOtpPopup* enterOtp, DataSyncPopup* dataSync)
        : signIn_(signIn), enterOtp_(enterOtp), dataSync_(dataSync) {}

protected:
    void Awake() override {
        // The lambdas capture Refs and not this component, so they stay valid to call whatever
        // happens to it, and a popup that is gone is skipped.
        otpToken_ = signIn_.OnOtpRequested.Add([popup = enterOtp_] {
            if (popup) popup->Open();
        });
        syncToken_ = signIn_.OnDataSyncRequested.Add([popup = dataSync_] {
            if (popup) popup->Open();
        });
    }
    void OnDestroy() override {
        // The form is owned elsewhere and can outlast this component. Without the removal, each
        // rebuilt scene would add another pair of listeners to it.
        signIn_.OnOtpRequested.Remove(otpToken_);
        signIn_.OnDataSyncRequested.Remove(syncToken_);
    }

private:
    SignInForm& signIn_;
    Engine::Ref<EnterOtpPopup> enterOtp_;
    Engine::Ref<DataSyncPopup> dataSync_;
    Engine::EventToken otpToken_ = 0;
    Engine::EventToken syncToken_ = 0;
};

// Offsets are from the centre of the box, which spans -280 to 280. The country code covers -264 to
// -164, the divider sits at -160, and the number runs from -150 to 250, so a wider code would run
// into the divider.
Engine::InputField* AddPhoneField(GameObject* parent, const char* name, Vec2 offset) {
    GameObject* box = GameObject::Create(name, parent);
    box->Rect().Center({560, 104}, offset);
    auto* image = box->AddComponent<Engine::Image>();
    image->shape = Engine::ImageShape::RoundedRect;
    image->cornerRadius = 24;
    image->color = Color::White();
    image->borderColor = UI::Gold;
    image->borderWidth = 4;
    UI::AddText(box, "CountryCode", "+91", {100, 80}, {-214, 0}, 40, UI::Ink, true);
    UI::AddDecor(box, "Divider", {3, 60}, {-160, 0}, Color::Rgb(0xd8d0ee));
    auto* field = box->AddComponent<Engine::InputField>();
    field->contentType = Engine::InputField::ContentType::IntegerNumber;
    AcceptDigitsOnly(*field);
    // The same constant is checked in SignInWithNumber. The literal 9 in EnableWhileTenDigits has
    // to move with it: at a length of 11, the button would turn on one digit early and the tap
    // would do nothing.
    field->characterLimit = static_cast<int>(LoginScreenController::MobileNumberLength);
    field->textComponent = UI::AddText(box, "Text", "", {400, 80}, {50, 0}, 40, UI::Ink, true);
    field->placeholder = UI::AddText(box, "Placeholder", "", {400, 80}, {50, 0}, 34, UI::Body, false);
    Localize(field->placeholder.Get(), "LOGIN_PHONE_PLACEHOLDER");
    return field;
}

// The link panel over the whole page: LoginPage/PhonePopup/{Title, Text, LinkPhoneField, PhoneLoginButton,
// LinkCloseButton}.
void BuildLinkPanel(GameObject* root, LoginScreenController* page) {
    GameObject* panel = GameObject::Create("PhonePopup", root);
    panel->Rect().Stretch();
    auto* cover = panel->AddComponent<Engine::Image>();
    cover->color = Color::Rgb(0x2a1370);
    // Catches taps across the whole panel, so that nothing under it reacts while a number is being
    // linked.
    cover->raycastTarget = true;
    UI::AddDecor(panel, "Glow", {900, 900}, {0, -360}, Color::Rgb(0x5b2bd1, 0.55f),
                 Engine::ImageShape::Circle, 0);
    UI::AddDecor(panel, "Badge", {200, 200}, {0, -380}, UI::Green, Engine::ImageShape::Circle, 0);
    UI::AddText(panel, "BadgeMark", "+91", {180, 90}, {0, -380}, 56, Color::White(), true);
    // Larger y lies further down. The card spans -190 to 410 and so holds everything from the
    // title at -130 to the close button, which ends at 385.
    UI::AddDecor(panel, "Card", {640, 600}, {0, 110}, Color::Rgb(0xffffff, 0.12f),
                 Engine::ImageShape::RoundedRect, 40);
    Localize(UI::AddText(panel, "Title", "", {600, 70}, {0, -130}, 44, Color::White(), true),
             "LINK_PHONE_TITLE");
    Localize(UI::AddText(panel, "Text", "", {560, 110}, {0, -40}, 30, Color::Rgb(0xffffff, 0.85f), false),
             "LINK_PHONE_TEXT");
    page->linkNumberText = AddPhoneField(panel, "LinkPhoneField", {0, 80});
    UI::CustomButton* link = UI::BuildButton(panel, "PhoneLoginButton", "", UI::Green, {0, 210}, {560, 100});
    Localize(UI::Caption(*link), "CONTINUE", Localization::TextFormat::ALL_UPPERCASE);
    page->phoneLoginButton = link;
    page->linkCloseButton =
        BuildLocalizedButton(panel, "LinkCloseButton", "CLOSE_BUTTON", UI::Red, {0, 340}, {360, 90});
    // Starts hidden; ShowLinkPanel brings it up through the Ref stored on the page below.
    panel->SetActive(false);
    page->phonePopup = Engine::Ref<GameObject>(panel);
}

// The language page of a first start: <scene>/LanguagePage/LanguageScreen; continue opens the login page.
UI::Page* BuildLanguagePage(Engine::Scene& scene, Core::PlayerSettings& settings,
                            const Engine::Ref<UI::LoadingScreen>& loading,
                            const Engine::Ref<Localization::Localizer>& localizer,
                            LoginScreenController* login) {
    GameObject* root = scene.CreateRoot("LanguagePage");
    root->Rect().Stretch();
    // 20 + 5 = 25, which puts this page above the login page's canvas.
    root->AddComponent<Engine::Canvas>()->sortingOrder = LoginScreenController::SortingOrder + 5;
    auto* page = root->AddComponent<UI::Page>();
    // A first page, as the sign-in choices are: the back key over it asks to exit.
    page->isStackable = false;
    GameObject* screen = Localization::BuildLanguageScreen(root, settings, localizer);
    // Only the child screen is hidden. The root that carries the page component stays active.
    page->panelRoot = screen;
    screen->SetActive(false);
    auto* controller = screen->GetComponent<Localization::SelectLanguageScreenController>();
    // On a first start this page opens before the login page, whose DecideSignInState would
    // otherwise clear the loading screen, so it has to do that itself.
    controller->OnOpened.Add([loading] {
        if (loading) loading->Off();
    });
    const Engine::Ref<UI::Page> self(page);
    controller->OnContinue.Add([self, login = Engine::Ref<LoginScreenController>(login)](bool english) {
        Engine::Log::Info("Language chosen, English: ", english ? "yes" : "no");
        // This page leaves the stack before the login page joins it, so the two are not stacked on
        // each other.
        if (self) UI::PageStacker::RemovePage(self.Get());
        if (login) login->Open();
        AnalyticsEventsManager::TriggerLanguageEvent(english ? "English" : "Hindi");
    });
    return page;
}

}  // namespace

AccountScreens BuildLoginPage(Engine::Scene& scene, Core::PlayerSettings& settings, SignInForm& signIn,
                              Core::Session& session, const Engine::Ref<Localization::Localizer>& localizer) {
    const Engine::BuildScope scope;
    LoginServices::Google();
    GameObject* root = scene.CreateRoot("LoginPage");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = LoginScreenController::SortingOrder;
    auto* background = root->AddComponent<Engine::Image>();
    background->color = Color::Rgb(0x2a1370);

    auto* page = root->AddComponent<LoginScreenController>(signIn, session);
    // The sign-in choices are a base page: the back key over them asks to exit.
    page->isStackable = false;
    // Records a part as one of the sign-in choices and returns it, so the call can wrap a builder
    // in place. A new choice has to pass through here, or ShowLinkPanel will not hide it.
    const auto keep = [page](auto* part) {
        page->loginPopup.emplace_back(part->gameObject());
        return part;
    };
    keep(UI::AddDecor(root, "Glow", {900, 900}, {0, -360}, Color::Rgb(0x5b2bd1, 0.55f),
                      Engine::ImageShape::Circle, 0));
    keep(UI::AddText(root, "Title", "LUDO", {640, 200}, {0, -450}, 150, UI::Gold, true))->outlineWidth = 8;
    Localize(keep((UI::AddText(root, "Tagline", "", {640, 70}, {0, -330}, 40, Color::White(), false))),
             "LOGIN_TAGLINE");
    // Spans -160 to 540, from above the sign-in title to below the guest button, which ends at
    // 520. The version label at 590 stays outside.
    keep(UI::AddDecor(root, "Card", {640, 700}, {0, 190}, Color::Rgb(0xffffff, 0.12f),
                      Engine::ImageShape::RoundedRect, 40));
    Localize(keep((UI::AddText(root, "SignInTitle", "", {560, 60}, {0, -90}, 44, Color::White(), true))),
             "LOGIN_SIGN_IN_TITLE");
    Localize(
        keep((UI::AddText(root, "OrText", "", {200, 50}, {0, 245}, 30, Color::Rgb(0xffffff, 0.7f), true))),
        "LOGIN_OR");
    page->mobileNumberText = AddPhoneField(root, "PhoneField", {0, 20});
    keep(page->mobileNumberText.Get());
    UI::CustomButton* next = UI::BuildButton(root, "ContinueButton", "", UI::Green, {0, 150}, {560, 100});
    Localize(UI::Caption(*next), "CONTINUE", Localization::TextFormat::ALL_UPPERCASE);
    page->continueButton = keep(next);
    page->googleButton =
        BuildLocalizedButton(root, "GoogleLoginButton", "LOGIN_GOOGLE", UI::Blue, {0, 340}, {560, 100});
    keep(page->googleButton.Get());
    page->guestButton =
        BuildLocalizedButton(root, "GuestLoginButton", "LOGIN_GUEST", UI::Gold, {0, 470}, {560, 100});
    keep(page->guestButton.Get());
    page->version =
        UI::AddText(root, "Version", "", {400, 40}, {0, 590}, 26, Color::Rgb(0xffffff, 0.7f), false);
    BuildLinkPanel(root, page);
    root->SetActive(false);
    AccountScreens screens;
    screens.login = page;
    screens.enterOtp = BuildEnterOtpPopup(scene, signIn, session);
    screens.enterOtp->loginPage = Engine::Ref<LoginScreenController>(page);
    screens.accountInUse = BuildAccountInUsePopup(scene, signIn);
    // The code popup and the page both need this popup, which is built after them, so the two
    // links are set here and not at construction.
    page->accountInUse_ = Engine::Ref<AccountInUsePopup>(screens.accountInUse);
    screens.enterOtp->accountInUse = page->accountInUse_;
    screens.dataSync = BuildDataSyncPopup(scene, signIn);
    screens.logout = BuildLogoutPanel(scene, settings, signIn, session);
    screens.logout->loginPage = Engine::Ref<LoginScreenController>(page);
    screens.terms = BuildPrivacyAndTermsScreen(scene);
    // Runs the first-page choice again instead of opening the login directly, so a first start
    // still gets its language page after the terms.
    screens.terms->onAccepted = [login = Engine::Ref<LoginScreenController>(page)] {
        if (login) login->OpenFirstPage();
    };
    page->termsPage_ = Engine::Ref<PrivacyAndTermsScreen>(screens.terms);
    page->languagePage_ =
        Engine::Ref<UI::Page>(BuildLanguagePage(scene, settings, signIn.overlays.loading, localizer, page));
    screens.otp = BuildOtpScreen(scene, signIn);
    scene.CreateRoot("LoginPageRequests")
        ->AddComponent<LoginPageRequests>(signIn, screens.enterOtp, screens.dataSync);
    // Gets a root of its own because the LoginPage root is hidden by now, and LoginManager
    // subscribes to the logout push in its Awake.
    screens.loginManager =
        scene.CreateRoot("LoginManager")->AddComponent<LoginManager>(settings, signIn, session);
    return screens;
}

// Dereferences six of the screens without a check, so it needs the result of BuildLoginPage and
// not a default AccountScreens. It should run before the first sign-in: RequestLogin copies the
// page's lobby into the handler, and a handler made earlier keeps a null one.
void AccountScreens::ConnectHome(const Engine::Ref<HomeLink>& home) const {
    login->home = home;
    enterOtp->home = home;
    dataSync->home = home;
    logout->home = home;
    otp->home = home;
    loginManager->home = home;
}

}  // namespace Zorvik::Account
