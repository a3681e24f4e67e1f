#pragma once

#include <optional>
#include <string>

#include "account/HomeLink.h"
#include "account/LoginHandler.h"
#include "account/ResendCountdown.h"
#include "account/SignInForm.h"
#include "core/Enums.h"
#include "core/Session.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "ui/Page.h"

namespace Zorvik::Account {
class AccountInUsePopup;
class LoginScreenController;

// Asks for the one-time code the server sent by SMS after a phone sign-in, and sends it for
// verification. The SMS retriever may fill it in; a new code can be asked for once a minute.
class EnterOtpPopup : public UI::Page {
public:
    EnterOtpPopup(SignInForm& form, Core::Session& session) : form_(form), session_(session) {}

    static constexpr const char* OtpPattern = R"((\d{4}))";
    static constexpr int OtpVerifyDelay = 2;
    static constexpr int SortingOrder = 30;
    static constexpr const char* WrongCodeText = "Incorrect OTP, please try again";
    static constexpr const char* WrongCodeHindi = "गलत OTP, कृपया फिर से कोशिश करें";

    // The lobby; null while the main menu has none.
    Engine::Ref<HomeLink> home;
    // Sends the code and the resend; set by the scene's builder.
    Engine::Ref<Networking::RestApiManager> rest;

    // The sign-in choices, left when a code is asked for another number; set by their builder.
    Engine::Ref<LoginScreenController> loginPage;
    // Offers to take the session over; without it the generic popup asks.
    Engine::Ref<AccountInUsePopup> accountInUse;

    void Open();

    // The message for a code of this length in this state; none when it is valid.
    static std::optional<std::string> ValidateOTP(std::size_t length, Core::OTPState state);
    // The first four-digit run of an SMS; empty when there is none.
    static std::string CodeFromMessage(const std::string& message);
    // A message of the code rules or the wrong-code line, in the player's language.
    static std::string LocalizedMessage(const std::string& english);

    Engine::Ref<Engine::InputField> otpInputField;
    Engine::Ref<Engine::Button> verifyButton;
    Engine::Ref<Engine::Button> resendButton;
    Engine::Ref<Engine::Button> newNumberButton;
    Engine::Ref<Engine::Label> otpInputErrorText;
    Engine::Ref<Engine::Label> otpMsgText;
    Engine::Ref<Engine::Label> resendTime;
    // The note that a new code was sent; its button hides it.
    Engine::Ref<Engine::GameObject> newOtpPopup;
    Engine::Ref<ResendCountdown> resendCountdown;
    bool isResendClicked = false;

    void OnPageOpened() override;
    void OnPageClosed() override;

    void OnClick_VerifyButton();
    void OnClick_ResendButton();
    void OnClick_NewNumberButton();
    int RemainingResendSeconds() const { return resendCountdown ? resendCountdown->Remaining() : 0; }

protected:
    void Awake() override;

private:
    friend EnterOtpPopup* BuildEnterOtpPopup(Engine::Scene& scene, SignInForm& form, Core::Session& session);
    SignInForm& form_;
    Core::Session& session_;

    void StartResendTimer();
    Engine::Routine VerifyAfterDelay();
    void StartSmsRetriever();
    void ShowError(const std::string& text);
    void OnOtpVerified(const LoginResponse& data);
    void OnOtpVerifyFailed(const LoginResponse& data);

    std::optional<Engine::RoutineId> autoVerify_;
};

// The popup on its own canvas root "EnterOtpPopup", hidden until a phone sign-in asks for a code.
EnterOtpPopup* BuildEnterOtpPopup(Engine::Scene& scene, SignInForm& form, Core::Session& session);

}  // namespace Zorvik::Account
