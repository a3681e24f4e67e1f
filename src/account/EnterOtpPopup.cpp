/*
 * Runs the step of a phone sign-in where the player enters a one-time code. The code is typed or
 * picked out of an SMS, checked for length, and handed to a MobileOtpVerifyHandler, whose answer
 * either closes the popup or leaves it up for another try. The shared SignInForm carries the
 * state, the overlays and the running handler between this popup and the login handlers. Callbacks
 * that can fire later hold a Ref to the popup and test it before touching its members. The builder
 * at the end creates the widgets that Awake binds and OnPageOpened resets.
 */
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

namespace Zorvik::Account {

using Analytics::AnalyticsEventsManager;
using Core::OTPState;
using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

// Judges the length alone, so letters pass here. In WalletEmailVerify a 5-character code gets the
// six-digit message and a 6-character one passes; in other states exactly 4 characters pass.
// LocalizedMessage looks these English texts up by content, so a reworded one that matches none of
// its constants is shown in English.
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

// The search takes the leftmost match and returns its capture group: "Use 4821 within 10 minutes"
// gives "4821". A message without a match gives an empty string, which StartSmsRetriever rejects
// by its size.
std::string EnterOtpPopup::CodeFromMessage(const std::string& message) {
    // Compiled on the first call and reused for later messages.
    static const std::regex pattern(OtpPattern);
    std::smatch match;
    if (!std::regex_search(message, match, pattern)) return {};
    return match[1].str();
}

std::string EnterOtpPopup::LocalizedMessage(const std::string& english) {
    using Localization::LocalizationConstants;
    // Stays null for a text that has no translation here, and the English text is then returned
    // unchanged.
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

void EnterOtpPopup::Open() { UI::PageStacker::AddPage(this); }

// The listener on the input field hides the error as soon as the player edits the code. The
// buttons and the field must be assigned before this runs, since a field that is still null gets
// no listener.
void EnterOtpPopup::Awake() {
    const Engine::Ref<EnterOtpPopup> self(this);
    BindClick(verifyButton, this, &EnterOtpPopup::OnClick_VerifyButton);
    BindClick(resendButton, this, &EnterOtpPopup::OnClick_ResendButton);
    BindClick(newNumberButton, this, &EnterOtpPopup::OnClick_NewNumberButton);
    if (otpInputField)
        otpInputField->OnValueChanged.Add([self](const std::string&) {
            if (self && self->otpInputErrorText) self->otpInputErrorText->gameObject()->SetActive(false);
        });
}

// Resets what an earlier showing left behind, then starts the SMS retriever and the resend
// countdown, which OnPageClosed stops again.
void EnterOtpPopup::OnPageOpened() {
    Page::OnPageOpened();
    if (otpInputErrorText) otpInputErrorText->gameObject()->SetActive(false);
    if (otpInputField) otpInputField->SetTextWithoutNotify("");
    if (newOtpPopup) newOtpPopup->SetActive(false);
    StartSmsRetriever();
    const bool phoneLogin = form_.otpState == OTPState::PhoneLogin;
    // A phone sign-in can't be left with the back button; the change-number button shown below is
    // its way out. OnPageClosed sets the flag back to true.
    allowBackButton = !phoneLogin;
    // The casts give the button and label pointers one common type for the list. A null pointer
    // stays null through the cast, which the test in the loop relies on.
    for (Engine::Component* part : {static_cast<Engine::Component*>(resendButton.Get()),
                                    static_cast<Engine::Component*>(otpMsgText.Get()),
                                    static_cast<Engine::Component*>(newNumberButton.Get())})
        if (part) part->gameObject()->SetActive(phoneLogin);
    StartResendTimer();
}

// Stopping the routines also ends a pending automatic verification, so a popup closed within the
// delay sends no code. The stored routine id is dropped with it.
void EnterOtpPopup::OnPageClosed() {
    allowBackButton = true;
    LoginServices::Sms().Stop();
    StopAllRoutines();
    if (resendCountdown) resendCountdown->Stop();
    autoVerify_.reset();
    Page::OnPageClosed();
}

void EnterOtpPopup::StartSmsRetriever() {
    const Engine::Ref<EnterOtpPopup> self(this);
    LoginServices::Sms().Start([self](const std::string& message) {
        const std::string code = CodeFromMessage(message);
        Engine::Log::Info("OTP received from SMS");
        // The size test also discards messages in which no code was found, as those give an empty
        // string.
        if (!self || code.size() != 4 || !self->otpInputField) return;
        self->otpInputField->SetText(code);
        // Covers the screen during the delay before the automatic verification.
        // OnClick_VerifyButton takes the overlay down if the code is rejected, OnOtpVerifyFailed
        // if the server refuses it.
        LoginSession::ShowOverlay(self->form_.overlays);
        self->autoVerify_ = self->StartRoutine(self->VerifyAfterDelay());
    });
}

// Waits OtpVerifyDelay, 2 seconds of real time, so the filled-in code can be seen, then goes the
// same way as a tap on the button.
Engine::Routine EnterOtpPopup::VerifyAfterDelay() {
    co_await Engine::RealSeconds{static_cast<double>(OtpVerifyDelay)};
    // Cleared first, because the routine is about to end and its id must not outlive it.
    autoVerify_.reset();
    OnClick_VerifyButton();
}

void EnterOtpPopup::ShowError(const std::string& text) {
    if (!otpInputErrorText) return;
    otpInputErrorText->SetText(LocalizedMessage(text));
    otpInputErrorText->gameObject()->SetActive(true);
}

// Serves both the button and VerifyAfterDelay. A missing input field reads as an empty code and
// ends in the validation error.
void EnterOtpPopup::OnClick_VerifyButton() {
    const std::string code = otpInputField ? otpInputField->Text() : std::string();
    if (const auto error = ValidateOTP(code.size(), form_.otpState)) {
        LoginSession::HideOverlay(form_.overlays);
        ShowError(*error);
        return;
    }
    LoginSession::ShowOverlay(form_.overlays);
    // The form holds the code just long enough for the handler's constructor to copy it; it is
    // cleared right after construction.
    form_.otp = code;
    const Engine::Ref<EnterOtpPopup> self(this);
    auto handler = std::make_shared<MobileOtpVerifyHandler>(
        rest, form_, session_,
        [self](const LoginResponse& data) {
            if (self) self->OnOtpVerified(data);
        },
        [self](const LoginResponse& data) {
            if (self) self->OnOtpVerifyFailed(data);
        });
    form_.otp.clear();
    handler->home = home;
    // The request's callbacks hold weak pointers to the handler, so this reference keeps it alive
    // until the answer comes. Without it the handler would be gone when this method returns and
    // the answer would be dropped.
    form_.currentLoginHandler = handler;
    handler->SignIn();
    // Reports a verification with no resend before it. A resend has already sent its own event and
    // set the flag, which is cleared here for the next attempt.
    if (!isResendClicked) AnalyticsEventsManager::TriggerOtpResendEvent(false);
    isResendClicked = false;
}

// Called from LoginHandler::LoginSuccess, before the socket connects and before the session's
// OnReady fires.
void EnterOtpPopup::OnOtpVerified(const LoginResponse& data) {
    // Keeps the LoginData part of the answer and leaves out its envelope.
    session_.loginData = std::make_shared<Core::LoginData>(data);
    Engine::Log::Info("Is New Account ", data.is_new_user);
    form_.otpState = OTPState::None;
    UI::PageStacker::RemovePage(this);
    if (loginPage) UI::PageStacker::RemovePage(loginPage.Get());
    if (home) home->LoadUserDetail(true);
    AnalyticsEventsManager::TriggerAccountInUseEvent(false);
}

// A wrong code keeps the popup open; other failures close it, and an account in use elsewhere also
// brings up the question about taking over.
void EnterOtpPopup::OnOtpVerifyFailed(const LoginResponse& data) {
    LoginSession::HideOverlay(form_.overlays);
    if (data.responseCode == LoginHandler::WrongOtpCode) {
        // The popup stays for another try, with the reason under the field.
        if (otpInputField) otpInputField->SetTextWithoutNotify("");
        ShowError(WrongCodeText);
        return;
    }
    UI::PageStacker::RemovePage(this);
    if (data.responseCode == LoginHandler::AccountInUseCode)
        LoginSession::ShowAccountInUse(data.infoMessage, form_, accountInUse.Get());
}

// Repeats the phone login request for the number in the form, which makes the server send another
// code.
void EnterOtpPopup::OnClick_ResendButton() {
    LoginSession::ShowOverlay(form_.overlays);
    const Engine::Ref<EnterOtpPopup> self(this);
    auto handler = LoginHandlerFactory::GetLoginHandler(
        rest, form_, session_,
        [self, overlays = form_.overlays](const LoginResponse&) {
            LoginSession::HideOverlay(overlays);
            if (!self) return;
            if (self->newOtpPopup) self->newOtpPopup->SetActive(true);
            self->StartResendTimer();
        },
        [self, overlays = form_.overlays](const LoginResponse& data) {
            LoginSession::HideOverlay(overlays);
            // Other failures end here with the overlay hidden. For AlreadyHandledCode the popup is
            // taken off the page stack and put back.
            if (!self || data.responseCode != LoginHandler::AlreadyHandledCode) return;
            UI::PageStacker::RemovePage(self.Get());
            self->Open();
        },
        Core::LoginType::PhoneNumber);
    handler->home = home;
    form_.currentLoginHandler = handler;
    // Set before the request so that the next verification doesn't also report that no resend took
    // place.
    isResendClicked = true;
    handler->SignIn();
    AnalyticsEventsManager::TriggerOtpResendEvent(true);
}

void EnterOtpPopup::OnClick_NewNumberButton() {
    if (loginPage) loginPage->OnNewNumberSelected();
    UI::PageStacker::RemovePage(this);
    // Read by LoginHandler::ReportLogin, which puts it into the login event.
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
    face->borderColor = UI::Gold;
    face->borderWidth = 4;
    face->raycastTarget = true;
    Localize(UI::AddText(note, "Text", "", {500, 130}, {0, -50}, 32, UI::Ink, true), "NEW_OTP_SENT_TEXT");
    UI::CustomButton* okay =
        BuildLocalizedButton(note, "OkayButton", "OKAY_BUTTON", UI::Green, {0, 80}, {260, 80});
    const Engine::Ref<GameObject> shown(note);
    okay->OnClick.Add([shown] {
        if (shown) shown->SetActive(false);
    });
    // The resend's success callback shows the note through popup.newOtpPopup.
    note->SetActive(false);
    popup.newOtpPopup = shown;
}

}  // namespace

// Builds the widget tree and stores the references the popup works with. The form and the session
// are kept by reference, so both must outlive the popup.
EnterOtpPopup* BuildEnterOtpPopup(Engine::Scene& scene, SignInForm& form, Core::Session& session) {
    const Engine::BuildScope scope;
    GameObject* root = scene.CreateRoot("EnterOtpPopup");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = EnterOtpPopup::SortingOrder;
    auto* popup = root->AddComponent<EnterOtpPopup>(form, session);
    popup->shouldHidePreviousPanel = false;
    const UI::Frame frame = UI::BuildFrame(root, "Popup", {620, 640});
    Localize(frame.title, "VERIFY_OTP_TITLE");
    frame.text->SetText("");
    popup->otpMsgText = UI::AddText(frame.panel, "OtpMessage", "", {540, 80}, {0, -170}, 30, UI::Body, false);
    Localize(popup->otpMsgText.Get(), "OTP_SENT_TEXT");

    popup->otpInputField = BuildCodeField(frame.panel, 360, {0, -60});

    popup->otpInputErrorText =
        UI::AddText(frame.panel, "ErrorText", "", {540, 44}, {0, 22}, 28, UI::Red, true);
    popup->resendTime = UI::AddText(frame.panel, "ResendTime", "", {300, 44}, {140, 80}, 28, UI::Body, false);
    // The button helper takes position before size, while AddText takes size before position.
    popup->resendButton =
        BuildLocalizedButton(frame.panel, "ResendButton", "RESEND_OTP", UI::Blue, {-140, 80}, {220, 70});
    auto* countdown = root->AddComponent<ResendCountdown>();
    // The countdown works on the same button and label that the popup refers to.
    countdown->resendButton = popup->resendButton;
    countdown->resendTime = popup->resendTime;
    popup->resendCountdown = Engine::Ref<ResendCountdown>(countdown);
    popup->verifyButton =
        BuildLocalizedButton(frame.panel, "VerifyButton", "VERIFY_OTP", UI::Green, {0, 180}, {420, 96});
    popup->newNumberButton =
        BuildLocalizedButton(frame.panel, "NewNumberButton", "CHANGE_NUMBER", UI::Gold, {0, 262}, {300, 58});
    BuildNewOtpNote(frame.panel, *popup);
    popup->panelRoot = frame.root;
    return popup;
}

}  // namespace Zorvik::Account
