#pragma once

#include <string>
#include <string_view>

namespace Zorvik::Engine {

// Replaces the values of secret fields in a log line with "***" and keeps everything else.
// Recognised forms: key=value (form fields, URL queries), "key":"value" and "key":123 (JSON, also
// escaped inside a JSON string), key: value (headers) and "Bearer <token>". Safe on arbitrary bytes.
std::string Redact(std::string_view line);

// True for field names that hold secrets: tokens, one-time codes, passwords and PINs, payout and
// KYC numbers. Names are split into words at '_', '-' and camelCase humps and compared
// case-insensitively word by word, so "pincode" and "shipping" are not PINs. Flags and metadata
// about a secret ("is_otp_verified", "token_type", "pin_length") are not secrets.
bool IsSecretKey(std::string_view key);

}  // namespace Zorvik::Engine
