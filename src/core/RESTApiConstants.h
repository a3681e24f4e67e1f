/*
 * Holds limits for REST calls and the numeric result codes that callers compare with. Two pairs of
 * names share a value, so for those the number alone does not tell which case applies.
 */
#pragma once

namespace Zorvik::Core {

struct RESTApiConstants {
    // Initial capacity of the shared parameter dictionary.
    static constexpr int maxParameters = 13;
    static constexpr int maxTimeoutSeconds = 60;
    static constexpr int maxConnectTimeoutSeconds = 60;
    static constexpr int maxAPICalls = 5;

    // Result codes the REST layer tells apart, beside ResponseCode.
    static constexpr int USER_ALREADY_LOGGED_IN_RESPONSE_CODE = 1004;
    // Equal to USER_ALREADY_LOGGED_IN_RESPONSE_CODE, so the two cannot both be case labels in one
    // switch.
    static constexpr int USER_LOGGED_IN_ANOTHER_DEVICE = 1004;
    static constexpr int INVALID_OTP = 1006;
    static constexpr int INSUFFICIENT_BALANCE = 1017;
    static constexpr int GUEST_DATA_ALREADY_PRESENT = 1058;
    // Shares 1058 with GUEST_DATA_ALREADY_PRESENT, with the same limit on switches.
    static constexpr int USER_LOGGED_OUT = 1058;
    static constexpr int MOBILE_LOGIN_FAILED_RESPONSE_CODE = 217;
    static constexpr int EMAIL_ALREADY_VERIFIED = 239;
    static constexpr int INVALID_PASSWORD = 259;
    static constexpr int USER_MULTIPLE_ACCOUNT_RESPONSE_CODE = 262;
    static constexpr int EMAIL_ALREADY_REGISTERED = 264;
    static constexpr int EMAIL_NOT_REGISTERED = 269;
    static constexpr int EMAIL_NOT_VERIFIED = 270;
};

}  // namespace Zorvik::Core
