#pragma once

#include <functional>
#include <optional>
#include <string>

#include "account/HomeLink.h"
#include "account/ResendCountdown.h"
#include "account/SignInForm.h"
#include "core/Enums.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "net/ResponseMessage.h"
#include "ui/Page.h"

namespace Zorvik::Account {

// The wallet's code page: verifies the payout phone number or e-mail with the code the server sent.
// The balance screen opens it and supplies the two requests.
//   <scene>/OtpScreen/{Header/{Title, CloseButton}, OtpPanel/{Description, OtpField, ErrorText,
//                      ResendTime, ResendButton, VerifyButton}, IncorrectOtpPanel/{Text, TryAgainButton}}
class OtpScreen : public UI::Page {
public:
    explicit OtpScreen(SignInForm& form) : form_(form) {}

    static constexpr int WrongOtpCode = 1006;

    using Done = std::function<void(const Networking::ResponseMessage&)>;
    // Sends the code in the sign-in form's otp (read during the call) or asks for a new one, then answers.
    using Request = std::function<void(Done onSuccess, Done onFail)>;

    Engine::Ref<Engine::GameObject> otpPanel;
    Engine::Ref<Engine::GameObject> incorrectOtpPanel;
    Engine::Ref<Engine::InputField> otp;
    Engine::Ref<Engine::Label> otpInputErrorText;
    Engine::Ref<Engine::Label> description;
    Engine::Ref<Engine::Label> resendTime;
    Engine::Ref<ResendCountdown> resendCountdown;
    Engine::Ref<Engine::Button> resendButton;
    Engine::Ref<Engine::Button> verifyButton;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> tryAgainButton;

    Request verifyRequest;
    Request resendRequest;

    // The lobby; null while the main menu has none.
    Engine::Ref<HomeLink> home;

    // Opens the page for a wallet phone or e-mail check; false for any other state.
    bool Open(Core::OTPState state);

    // The message for a code of this length; none when it may be sent.
    static std::optional<std::string> ValidateCode(std::size_t length);
    // The line above the field for the state; none for a state that keeps the page's own text.
    static std::optional<std::string> DescriptionFor(Core::OTPState state);

    void OnPageOpened() override;
    void OnPageClosed() override;
    void OnVerifyClicked();
    void OnResendClicked();
    void OnTryAgainClicked();
    void OnCloseClicked();
    int RemainingResendSeconds() const { return resendCountdown ? resendCountdown->Remaining() : 0; }

protected:
    void Awake() override;

private:
    friend OtpScreen* BuildOtpScreen(Engine::Scene& scene, SignInForm& form);
    void ShowPanels(bool incorrect);
    void ShowError(const std::string& text);
    void OnVerified();
    void OnVerifyFailed(const Networking::ResponseMessage& answer);
    void StartResendTimer();

    SignInForm& form_;
};

OtpScreen* BuildOtpScreen(Engine::Scene& scene, SignInForm& form);

}  // namespace Zorvik::Account
