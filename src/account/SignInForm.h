#pragma once

#include <string>

#include "core/Enums.h"

namespace Zorvik::Account {

// What the player typed into the phone sign-in so far, kept across the sign-in screens and the login
// requests built from it. The code is a secret: never logged.
struct SignInForm {
    std::string mobileNumber;
    std::string otp;
    Constants::OTPState OTPState = Constants::OTPState::PhoneLogin;
    bool isNewNumber = false;
    std::string referCode;
};

}  // namespace Zorvik::Account
