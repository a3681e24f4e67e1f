#include "account/EnterOtpPopup.h"

#include <memory>
#include <regex>

#include "account/AccountArt.h"
#include "account/LoginHandlers.h"
#include "account/LoginScreenController.h"
#include "account/LoginServices.h"
#include "account/LoginSession.h"
#include "account/OtpScreen.h"
#include "analytics/AnalyticsEventsManager.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "l10n/LocalizationConstants.h"
#include "ui/BindClick.h"
#include "ui/CustomButton.h"
#include "ui/Decor.h"
#include "ui/PageStacker.h"
#include "ui/PopupArt.h"

namespace Zorvik::UI::Leagues {

using Constants::OTPState;
using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Networking::Data::LoginResponse;
using Utility::AnalyticsEventsManager;

std::optional<std::string> EnterOtpPopup::ValidateOTP(std::size_t length, OTPState state) {
    if (length == 0) return "OTP can not be empty";
    if (length <= 3) return "OTP has to be 4 digits";
    if (state == OTPState::WalletEmailVerify) {
        if (length >= 6) return std::nullopt;
        return "OTP has to be 6 digits";
    }
    if (length == 4) return std::nullopt;
    return "OTP has to be 4 digits";
}

std::string EnterOtpPopup::CodeFromMessage(const std::string& message) {
    static const std::regex pattern(OtpPattern);
    std::smatch match;
    if (!std::regex_search(message, match, pattern)) return {};
    return match[1].str();
}

std::string EnterOtpPopup::LocalizedMessage(const std::string& english) {
    using Constants::LocalizationConstants;
    const char* hindi = nullptr;
    if (english == LocalizationConstants::OTP_EMPTY_ERROR_ENGLISH)
        hindi = LocalizationConstants::OTP_EMPTY_ERROR_HINDI;
    if (english == LocalizationConstants::OTP_4_ERROR_ENGLISH)
        hindi = LocalizationConstants::OTP_4_ERROR_HINDI;
    if (english == LocalizationConstants::OTP_6_ERROR_ENGLISH)
        hindi = LocalizationConstants::OTP_6_ERROR_HINDI;
    if (english == WrongCodeText) hindi = WrongCodeHindi;
    if (!hindi || !Localization::Localizer::IsHindi()) return english;
    return Localization::Localizer::Instance()->CharReplacer().UpdateHindiText(hindi);
}

void EnterOtpPopup::Open() {
    if (EnterOtpPopup* popup = Instance()) Utility::PageStacker::AddPage(popup);
}

void EnterOtpPopup::Awake() {
    const Engine::Ref<EnterOtpPopup> self(this);
    BindClick(verifyButton, this, &EnterOtpPopup::OnClick_VerifyButton);
    BindClick(resendButton, this, &EnterOtpPopup::OnClick_ResendButton);
    BindClick(newNumberButton, this, &EnterOtpPopup::OnClick_NewNumberButton);
    if (otpInputField)
        otpInputField->onValueChanged.Add([self](const std::string&) {
            if (self && self->otpInputErrorText) self->otpInputErrorText->gameObject()->SetActive(false);
        });
}

void EnterOtpPopup::OnPageOpened() {
    Page::OnPageOpened();
    if (otpInputErrorText) otpInputErrorText->gameObject()->SetActive(false);
    if (otpInputField) otpInputField->SetTextWithoutNotify("");
    if (newOtpPopup) newOtpPopup->SetActive(false);
    StartSmsRetriever();
    const bool phoneLogin = form_.OTPState == OTPState::PhoneLogin;
    allowBackButton = !phoneLogin;
    for (Engine::Component* part : {static_cast<Engine::Component*>(resendButton.Get()),
                                    static_cast<Engine::Component*>(otpMsgText.Get()),
                                    static_cast<Engine::Component*>(newNumberButton.Get())})
        if (part) part->gameObject()->SetActive(phoneLogin);
    StartResendTimer();
}

void EnterOtpPopup::OnPageClosed() {
    allowBackButton = true;
    Account::LoginServices::Sms().Stop();
    StopAllRoutines();
    if (resendCountdown) resendCountdown->Stop();
    autoVerify_.reset();
    Page::OnPageClosed();
}

void EnterOtpPopup::StartSmsRetriever() {
    const Engine::Ref<EnterOtpPopup> self(this);
    Account::LoginServices::Sms().Start([self](const std::string& message) {
        const std::string code = CodeFromMessage(message);
        Engine::Log::Info("OTP received from SMS");
        if (!self || code.size() != 4 || !self->otpInputField) return;
        self->otpInputField->SetText(code);
        Account::LoginSession::ShowOverlay();
        self->autoVerify_ = self->StartRoutine(self->VerifyAfterDelay());
    });
}

Engine::Routine EnterOtpPopup::VerifyAfterDelay() {
    co_await Engine::RealSeconds{static_cast<double>(OtpVerifyDelay)};
    autoVerify_.reset();
    OnClick_VerifyButton();
}

void EnterOtpPopup::ShowError(const std::string& text) {
    if (!otpInputErrorText) return;
    otpInputErrorText->SetText(LocalizedMessage(text));
    otpInputErrorText->gameObject()->SetActive(true);
}

void EnterOtpPopup::OnClick_VerifyButton() {
    const std::string code = otpInputField ? otpInputField->Text() : std::string();
    if (const auto error = ValidateOTP(code.size(), form_.OTPState)) {
        Account::LoginSession::HideOverlay();
        ShowError(*error);
        return;
    }
    Account::LoginSession::ShowOverlay();
    form_.otp = code;
    const Engine::Ref<EnterOtpPopup> self(this);
    auto handler = std::make_shared<Networking::Handlers::MobileOtpVerifyHandler>(
        form_, session_,
        [self](const LoginResponse& data) {
            if (self) self->OnOtpVerified(data);
        },
        [self](const LoginResponse& data) {
            if (self) self->OnOtpVerifyFailed(data);
        });
    form_.otp.clear();
    handler->home = home;
    form_.currentLoginHandler = handler;
    handler->SignIn();
    if (!isResendClicked) AnalyticsEventsManager::TriggerOtpResendEvent(false);
    isResendClicked = false;
}

void EnterOtpPopup::OnOtpVerified(const LoginResponse& data) {
    session_.loginData = std::make_shared<Networking::Data::LoginData>(data);
    Engine::Log::Info("Is New Account ", data.is_new_user);
    form_.OTPState = OTPState::None;
    Utility::PageStacker::RemovePage(this);
    if (auto* login = MainMenu::LoginScreenController::Instance()) Utility::PageStacker::RemovePage(login);
    if (home) home->LoadUserDetail(true);
    AnalyticsEventsManager::TriggerAccountInUseEvent(false);
}

void EnterOtpPopup::OnOtpVerifyFailed(const LoginResponse& data) {
    Account::LoginSession::HideOverlay();
    if (data.responseCode == Networking::Handlers::LoginHandler::WrongOtpCode) {
        // The popup stays for another try, with the reason under the field.
        if (otpInputField) otpInputField->SetTextWithoutNotify("");
        ShowError(WrongCodeText);
        return;
    }
    Utility::PageStacker::RemovePage(this);
    if (data.responseCode == Networking::Handlers::LoginHandler::AccountInUseCode)
        Account::LoginSession::ShowAccountInUse(data.infoMessage, form_);
}

void EnterOtpPopup::OnClick_ResendButton() {
    Account::LoginSession::ShowOverlay();
    const Engine::Ref<EnterOtpPopup> self(this);
    auto handler = Networking::Handlers::LoginHandlerFactory::GetLoginHandler(
        form_, session_,
        [self](const LoginResponse&) {
            Account::LoginSession::HideOverlay();
            if (!self) return;
            if (self->newOtpPopup) self->newOtpPopup->SetActive(true);
            self->StartResendTimer();
        },
        [self](const LoginResponse& data) {
            Account::LoginSession::HideOverlay();
            if (!self || data.responseCode != Networking::Handlers::LoginHandler::AlreadyHandledCode) return;
            Utility::PageStacker::RemovePage(self.Get());
            Open();
        },
        Constants::LoginType::PhoneNumber);
    handler->home = home;
    form_.currentLoginHandler = handler;
    isResendClicked = true;
    handler->SignIn();
    AnalyticsEventsManager::TriggerOtpResendEvent(true);
}

void EnterOtpPopup::OnClick_NewNumberButton() {
    if (auto* login = MainMenu::LoginScreenController::Instance()) login->OnNewNumberSelected();
    Utility::PageStacker::RemovePage(this);
    form_.isNewNumber = true;
    AnalyticsEventsManager::TriggerNewNumberEvent();
}

void EnterOtpPopup::StartResendTimer() {
    if (resendCountdown) resendCountdown->Restart();
}

namespace {

// Over the popup's panel: Popup/Panel/NewOtpPopup/{Text, OkayButton}, hidden until a resend succeeded.
void BuildNewOtpNote(GameObject* panel, EnterOtpPopup& popup) {
    GameObject* note = GameObject::Create("NewOtpPopup", panel);
    note->Rect().Center({560, 300}, {0, 0});
    auto* face = note->AddComponent<Engine::Image>();
    face->shape = Engine::ImageShape::RoundedRect;
    face->cornerRadius = 30;
    face->color = Color::White();
    face->borderColor = PopupArt::Gold;
    face->borderWidth = 4;
    face->raycastTarget = true;
    Account::Localize(AddText(note, "Text", "", {500, 130}, {0, -50}, 32, PopupArt::Ink, true),
                      "NEW_OTP_SENT_TEXT");
    CustomButton* okay =
        Account::BuildLocalizedButton(note, "OkayButton", "OKAY_BUTTON", PopupArt::Green, {0, 80}, {260, 80});
    const Engine::Ref<GameObject> shown(note);
    okay->onClick.Add([shown] {
        if (shown) shown->SetActive(false);
    });
    note->SetActive(false);
    popup.newOtpPopup = shown;
}

}  // namespace

EnterOtpPopup* BuildEnterOtpPopup(Engine::Scene& scene, Account::SignInForm& form, Common::Session& session) {
    const Engine::BuildScope scope;
    GameObject* root = scene.CreateRoot("EnterOtpPopup");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = EnterOtpPopup::SortingOrder;
    auto* popup = root->AddComponent<EnterOtpPopup>(form, session);
    popup->shouldHidePreviousPanel = false;
    const PopupArt::Frame frame = PopupArt::BuildFrame(root, "Popup", {620, 640});
    Account::Localize(frame.title, "VERIFY_OTP_TITLE");
    frame.text->SetText("");
    popup->otpMsgText =
        AddText(frame.panel, "OtpMessage", "", {540, 80}, {0, -170}, 30, PopupArt::Body, false);
    Account::Localize(popup->otpMsgText.Get(), "OTP_SENT_TEXT");

    popup->otpInputField = Account::BuildCodeField(frame.panel, 360, {0, -60});

    popup->otpInputErrorText =
        AddText(frame.panel, "ErrorText", "", {540, 44}, {0, 22}, 28, PopupArt::Red, true);
    popup->resendTime =
        AddText(frame.panel, "ResendTime", "", {300, 44}, {140, 80}, 28, PopupArt::Body, false);
    popup->resendButton = Account::BuildLocalizedButton(frame.panel, "ResendButton", "RESEND_OTP",
                                                        PopupArt::Blue, {-140, 80}, {220, 70});
    auto* countdown = root->AddComponent<Account::ResendCountdown>();
    countdown->resendButton = popup->resendButton;
    countdown->resendTime = popup->resendTime;
    popup->resendCountdown = Engine::Ref<Account::ResendCountdown>(countdown);
    popup->verifyButton = Account::BuildLocalizedButton(frame.panel, "VerifyButton", "VERIFY_OTP",
                                                        PopupArt::Green, {0, 180}, {420, 96});
    popup->newNumberButton = Account::BuildLocalizedButton(frame.panel, "NewNumberButton", "CHANGE_NUMBER",
                                                           PopupArt::Gold, {0, 262}, {300, 58});
    BuildNewOtpNote(frame.panel, *popup);
    popup->panelRoot = frame.root;
    EnterOtpPopup::instance = Engine::Ref<EnterOtpPopup>(popup);
    return popup;
}

}  // namespace Zorvik::UI::Leagues
