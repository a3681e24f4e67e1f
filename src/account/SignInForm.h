#pragma once

#include <memory>
#include <string>

#include "core/Enums.h"
#include "core/SceneSwitcher.h"
#include "engine/Event.h"
#include "ui/Overlays.h"

namespace Zorvik::Account {
class LoginHandler;

// The sign-in in progress: what the player typed into the phone sign-in so far, whether the attempt
// is a silent one and the handler sending it, kept across the sign-in screens and the login requests
// built from it, and across main-menu reloads. The code is a secret: never logged.
struct SignInForm {
    std::string mobileNumber;
    std::string otp;
    Core::OTPState otpState = Core::OTPState::PhoneLogin;
    bool isNewNumber = false;
    std::string referCode;
    // The running sign-in renews a stored login without asking the player.
    bool isSilentLogin = false;
    // The running sign-in, kept so that the account-in-use popups can resend it; signed out on logout.
    std::shared_ptr<LoginHandler> currentLoginHandler;
    // The main menu is being loaded again after the session ended; the new scene hides the busy overlay.
    bool isSceneReload = false;
    // The popups and the busy overlay of "Init" that the sign-in shows; set by the init scene's builder.
    UI::Overlays overlays;
    // Loads the main menu again when the session ends; set by the init scene's builder, none in a
    // test scene.
    Engine::Ref<Core::SceneSwitcher> sceneSwitcher;
    // Real time at which the last phone sign-in request was sent.
    float phoneStartTime = 0;
    // A guest is linking the progress to a phone number or Google account.
    bool isDataSync = false;
    // Sent as "link_type": 1 once the player chose to log out the other account's data.
    int linkType = 0;

    // A guest starts linking the progress with this kind of login.
    Engine::Event<Core::LoginType> OnConnectGuestLogin;
    Engine::Event<> OnDataSyncSuccessful;
    Engine::Event<> OnDataSyncFailed;
    // An answer with code 1005: the one-time code was sent and the code popup must open.
    Engine::Event<> OnOtpRequested;
    // Code 1058: the linked account has data of its own and the player must choose.
    Engine::Event<> OnDataSyncRequested;
};

}  // namespace Zorvik::Account
