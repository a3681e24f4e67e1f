#pragma once

#include "platform/GoogleSignIn.h"
#include "platform/SmsRetriever.h"

namespace Zorvik::Account {

// The platform services the sign-in uses. The app or a test sets them; left unset, the stand-ins
// serve, made on first use and steered through the current PlatformRecorder.
class LoginServices {
public:
    static Platform::GoogleSignIn& Google();
    static Platform::SmsRetriever& Sms();
    // Null restores the stand-in.
    static void SetGoogle(Platform::GoogleSignIn* google);
    static void SetSms(Platform::SmsRetriever* sms);
};

}  // namespace Zorvik::Account
