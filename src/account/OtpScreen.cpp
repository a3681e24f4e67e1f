/*
 * Drives the page that checks a wallet code, and builds its objects. Open stores the state in the
 * shared sign-in form and stacks the page; opening then resets the field, the texts and the resend
 * countdown. Verify checks the length locally, puts the code in the form and calls the supplied
 * request, whose answer closes the page, shows the wrong-code panel or just frees the screen. The
 * entry panel and the wrong-code panel take turns. Answers may arrive after the page is gone, so
 * the callbacks hold a checked Ref and their own copy of the overlays.
 */
#include "account/OtpScreen.h"

#include "account/AccountArt.h"
#include "account/LoginSession.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "l10n/LocalizationConstants.h"
#include "ui/BindClick.h"
#include "ui/Decor.h"
#include "ui/PageStacker.h"
#include "ui/PopupArt.h"

namespace Zorvik::Account {

namespace {

using Core::OTPState;
using Engine::Color;
using Engine::GameObject;
using Localization::LocalizationConstants;

constexpr int SortingOrder = 60;

// Guards both Open and the resend: the form is shared with the sign-in, so its otpState may hold a
// state that does not belong to this page.
bool IsWalletState(OTPState state) {
    return state == OTPState::WalletPhoneVerify || state == OTPState::WalletEmailVerify;
}

}  // namespace

bool OtpScreen::Open(OTPState state) {
    if (!IsWalletState(state)) return false;
    // Stored before the page is added, because OnPageOpened reads it to choose the description. A
    // refused state leaves the form as it was.
    form_.otpState = state;
    UI::PageStacker::AddPage(this);
    return true;
}

// Length 0 gives the empty message, 1 to 3 the too-short message, and 4 or more passes; there is
// no upper limit here. The result is always the English text, so OnVerifyClicked uses it only as a
// yes or no and picks the shown language itself.
std::optional<std::string> OtpScreen::ValidateCode(std::size_t length) {
    if (length == 0) return LocalizationConstants::OTP_EMPTY_ERROR_ENGLISH;
    if (length <= 3) return LocalizationConstants::OTP_4_ERROR_ENGLISH;
    return std::nullopt;
}

std::optional<std::string> OtpScreen::DescriptionFor(OTPState state) {
    if (state == OTPState::WalletPhoneVerify)
        return LocalizationConstants::PickShaped(LocalizationConstants::ENTER_OTP_MOBILE_ENGLISH,
                                                 LocalizationConstants::ENTER_OTP_MOBILE_HINDI);
    if (state == OTPState::WalletEmailVerify)
        return LocalizationConstants::PickShaped(LocalizationConstants::ENTER_OTP_EMAIL_ENGLISH,
                                                 LocalizationConstants::ENTER_OTP_EMAIL_HINDI);
    return std::nullopt;
}

void OtpScreen::Awake() {
    BindClick(verifyButton, this, &OtpScreen::OnVerifyClicked);
    BindClick(resendButton, this, &OtpScreen::OnResendClicked);
    BindClick(tryAgainButton, this, &OtpScreen::OnTryAgainClicked);
    BindClick(closeButton, this, &OtpScreen::OnCloseClicked);
    const Engine::Ref<OtpScreen> self(this);
    // Typing hides the error of the last attempt. The Ref turns the listener into a no-op if the
    // field outlives the page.
    if (otp)
        otp->OnValueChanged.Add([self](const std::string&) {
            if (self && self->otpInputErrorText) self->otpInputErrorText->gameObject()->SetActive(false);
        });
}

void OtpScreen::OnPageOpened() {
    // Cleared without notifying, so the change listener does not run; the error line is therefore
    // hidden by hand in the next step.
    if (otp) otp->SetTextWithoutNotify("");
    if (otpInputErrorText) otpInputErrorText->gameObject()->SetActive(false);
    // For a state without its own description the label keeps the text it had.
    if (const auto text = DescriptionFor(form_.otpState); text && description) description->SetText(*text);
    ShowPanels(false);
    Page::OnPageOpened();
    StartResendTimer();
}

void OtpScreen::OnPageClosed() {
    StopAllRoutines();
    // The countdown is a separate component, so it is stopped here by its own call.
    if (resendCountdown) resendCountdown->Stop();
    Page::OnPageClosed();
}

// Shows exactly one of the two panels: true for the wrong-code panel, false for the code entry.
void OtpScreen::ShowPanels(bool incorrect) {
    if (otpPanel) otpPanel->SetActive(!incorrect);
    if (incorrectOtpPanel) incorrectOtpPanel->SetActive(incorrect);
}

void OtpScreen::ShowError(const std::string& text) {
    if (!otpInputErrorText) return;
    otpInputErrorText->SetText(text);
    otpInputErrorText->gameObject()->SetActive(true);
}

void OtpScreen::OnVerifyClicked() {
    const std::string code = otp ? otp->Text() : std::string();
    if (const auto error = ValidateCode(code.size())) {
        ShowError(code.empty()
                      ? LocalizationConstants::PickShaped(LocalizationConstants::OTP_EMPTY_ERROR_ENGLISH,
                                                          LocalizationConstants::OTP_EMPTY_ERROR_HINDI)
                      : LocalizationConstants::PickShaped(LocalizationConstants::OTP_4_ERROR_ENGLISH,
                                                          LocalizationConstants::OTP_4_ERROR_HINDI));
        return;
    }
    // Turned on only after the length check, so a code refused locally never covers the page. From
    // here on each way out has to deal with the overlay.
    LoginSession::ShowOverlay(form_.overlays);
    if (!verifyRequest) {
        Engine::Log::Warning("Wallet code check is not available");
        // A missing request takes the same path as a failed answer, which hides the overlay again.
        Networking::ResponseMessage unsent;
        unsent.isError = true;
        OnVerifyFailed(unsent);
        return;
    }
    // The form carries the code just for the length of the call and is cleared right after it. A
    // request that reads it later, for example in a deferred step, would find it empty.
    form_.otp = code;
    const Engine::Ref<OtpScreen> self(this);
    verifyRequest(
        [self](const Networking::ResponseMessage&) {
            if (self) self->OnVerified();
        },
        [self, overlays = form_.overlays](const Networking::ResponseMessage& answer) {
            // While the page lives, OnVerifyFailed hides the overlay; once it is gone, the copied
            // overlays do, so the screen is not left covered.
            if (self)
                self->OnVerifyFailed(answer);
            else
                LoginSession::HideOverlay(overlays);
        });
    form_.otp.clear();
}

void OtpScreen::OnVerified() {
    UI::PageStacker::RemovePage(this);
    // With a lobby the user details are fetched again and the overlay is not hidden here; without
    // one nothing further is started, so it is hidden at once.
    if (home)
        home->RefreshUserDetail();
    else
        LoginSession::HideOverlay(form_.overlays);
}

void OtpScreen::OnVerifyFailed(const Networking::ResponseMessage& answer) {
    LoginSession::HideOverlay(form_.overlays);
    // Only code 1006 switches to the wrong-code panel. After another failure the entry panel and
    // the typed code stay, so the player can press verify again.
    if (answer.responseCode == WrongOtpCode) ShowPanels(true);
}

void OtpScreen::OnResendClicked() {
    if (!IsWalletState(form_.otpState)) return;
    // The old code is dropped and the entry panel brought back before the request is checked, so
    // this happens even when no resend is available.
    if (otp) otp->SetTextWithoutNotify("");
    ShowPanels(false);
    if (!resendRequest) {
        Engine::Log::Warning("Wallet code resend is not available");
        return;
    }
    LoginSession::ShowOverlay(form_.overlays);
    const Engine::Ref<OtpScreen> self(this);
    resendRequest(
        [self, overlays = form_.overlays](const Networking::ResponseMessage&) {
            LoginSession::HideOverlay(overlays);
            // The countdown starts again only once the resend has succeeded; a failed resend
            // leaves it as it was.
            if (self) self->StartResendTimer();
        },
        [overlays = form_.overlays](const Networking::ResponseMessage&) {
            LoginSession::HideOverlay(overlays);
        });
}

// Returns to an empty field without asking for a new code, and the resend countdown is not
// touched.
void OtpScreen::OnTryAgainClicked() {
    if (otp) otp->SetTextWithoutNotify("");
    ShowPanels(false);
}

void OtpScreen::OnCloseClicked() { UI::PageStacker::RemovePage(this); }

void OtpScreen::StartResendTimer() {
    if (resendCountdown) resendCountdown->Restart();
}

OtpScreen* BuildOtpScreen(Engine::Scene& scene, SignInForm& form) {
    const Engine::BuildScope scope;
    GameObject* root = scene.CreateRoot("OtpScreen");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = SortingOrder;
    auto* page = root->AddComponent<OtpScreen>(form);
    GameObject* body = GameObject::Create("Body", root);
    body->Rect().Stretch();
    body->AddComponent<Engine::Image>()->color = Color::Rgb(0x2a1370);
    // The page component sits on the root while the body is its panel root. The body is switched
    // off at the end of the build, so the page starts hidden.
    page->panelRoot = body;

    GameObject* header = GameObject::Create("Header", body);
    header->Rect().Anchor({0.5f, 0}, {720, 130}, {0, 65});
    header->AddComponent<Engine::Image>()->color = Color::Rgb(0x1d0f52);
    Localize(UI::AddText(header, "Title", "", {520, 70}, {0, 0}, 42, Color::White(), true),
             "WALLET_OTP_TITLE");
    page->closeButton = UI::BuildButton(header, "CloseButton", "\u2715", UI::Red, {290, 0}, {90, 90});

    GameObject* panel = GameObject::Create("OtpPanel", body);
    panel->Rect().Center({640, 660}, {0, 40});
    UI::AddDecor(panel, "Card", {640, 660}, {}, Color::Rgb(0xfdfbff), Engine::ImageShape::RoundedRect, 40)
        ->borderColor = UI::Gold;
    UI::AddDecor(panel, "Badge", {150, 150}, {0, -300}, UI::Gold, Engine::ImageShape::Circle, 0);
    UI::AddText(panel, "BadgeMark", "OTP", {140, 70}, {0, -300}, 40, UI::Ink, true);
    // The mobile text is only a starting value; opening the page for a wallet state replaces it.
    page->description = UI::AddText(panel, "Description", LocalizationConstants::ENTER_OTP_MOBILE_ENGLISH,
                                    {560, 100}, {0, -170}, 32, UI::Body, false);
    page->otp = BuildCodeField(panel, 420, {0, -30});
    page->otpInputErrorText = UI::AddText(panel, "ErrorText", "", {560, 44}, {0, 55}, 28, UI::Red, true);
    // The time label spans 20 to 280 (centre 150, width 260) and the resend button -260 to -20
    // (centre -140, width 240), so the two share a row with 40 between them.
    page->resendTime = UI::AddText(panel, "ResendTime", "", {260, 44}, {150, 120}, 28, UI::Body, false);
    page->resendButton =
        BuildLocalizedButton(panel, "ResendButton", "RESEND_OTP", UI::Blue, {-140, 120}, {240, 72});
    auto* countdown = root->AddComponent<ResendCountdown>();
    // The countdown works on the page's own button and label, so both must be built before this
    // point.
    countdown->resendButton = page->resendButton;
    countdown->resendTime = page->resendTime;
    page->resendCountdown = Engine::Ref<ResendCountdown>(countdown);
    page->verifyButton =
        BuildLocalizedButton(panel, "VerifyButton", "VERIFY_OTP", UI::Green, {0, 240}, {440, 100});

    GameObject* wrong = GameObject::Create("IncorrectOtpPanel", body);
    // Same centre as the entry panel, so switching panels swaps them in place. It starts inactive,
    // as ShowPanels(false) would leave it.
    wrong->Rect().Center({640, 520}, {0, 40});
    UI::AddDecor(wrong, "Card", {640, 520}, {}, Color::Rgb(0xfdfbff), Engine::ImageShape::RoundedRect, 40)
        ->borderColor = UI::Red;
    UI::AddDecor(wrong, "Badge", {150, 150}, {0, -160}, UI::Red, Engine::ImageShape::Circle, 0);
    UI::AddText(wrong, "BadgeMark", "!", {140, 120}, {0, -160}, 90, Color::White(), true);
    Localize(UI::AddText(wrong, "Text", "", {560, 120}, {0, 10}, 34, UI::Ink, true), "WRONG_OTP_TEXT");
    page->tryAgainButton =
        BuildLocalizedButton(wrong, "TryAgainButton", "TRY_AGAIN", UI::Green, {0, 160}, {400, 96});
    wrong->SetActive(false);

    page->otpPanel = Engine::Ref<GameObject>(panel);
    page->incorrectOtpPanel = Engine::Ref<GameObject>(wrong);
    body->SetActive(false);
    return page;
}

}  // namespace Zorvik::Account
