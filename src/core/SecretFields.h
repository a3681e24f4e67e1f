#pragma once

#include "engine/Redactor.h"

namespace Zorvik::Core {

// The field names this app keeps out of logs and analytics: tokens, one-time codes, passwords and
// PINs, phone numbers, payout and KYC numbers. Flags and metadata about a secret ("is_otp_verified",
// "token_type", "pin_length") are not secrets.
const Engine::SecretWords& SecretFields();

}  // namespace Zorvik::Core
