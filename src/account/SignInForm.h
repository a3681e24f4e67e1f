#pragma once

#include <string>

#include "core/Enums.h"

namespace Zorvik::Account {

// The sign-in in progress: what the player typed into the phone sign-in so far and whether the
// attempt is a silent one, kept across the sign-in screens and the login requests built from it. The code is
// a secret: never logged.
struct SignInForm {
    std::string mobileNumber;
    std::string otp;
    Constants::OTPState OTPState = Constants::OTPState::PhoneLogin;
    bool isNewNumber = false;
    std::string referCode;
    // The running sign-in renews a stored login without asking the player.
    bool isSilentLogin = false;
};

}  // namespace Zorvik::Account
