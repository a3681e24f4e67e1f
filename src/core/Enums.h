#pragma once

namespace Zorvik::Core {

// The numbers are what is stored and sent to the server: never renumber.

enum class LoginType { None = 0, Google = 1, Apple = 2, PhoneNumber = 3, Guest = 4, Facebook = 5, Email = 6 };

enum class Language { None = 0, English = 1, Hindi = 2 };

enum class HouseColor { Blue = 0, Green = 1, Red = 2, Yellow = 3, Violet = 4, Orange = 5 };

enum class GameStatus { MatchMaking = 0, Gameplay = 1, Spectate = 2, GameOver = 3, MainMenu = 4 };

enum class OTPState {
    PhoneLogin = 0,
    MyInfoPhoneVerify = 1,
    WalletPhoneVerify = 2,
    WalletEmailVerify = 3,
    None = 4
};

enum class GameMode { FourPlayer = 4, SixPlayer = 6 };

enum class DeviceType { Android = 1, IOS = 2 };

enum class PhoneVerifyType { Login = 1, Update = 2 };

enum class LeagueType { GrandLeague = 1, ShortLeague = 2, CustomLeague = 3, PracticeLeague = 4 };

enum class TournamentStatus { onGoing = 1, notJoined = 2, joined = 3 };

enum class PaymentType {
    UPI = 0,
    Gpay = 1,
    PhonePe = 2,
    Amazon = 3,
    Bhim = 4,
    Paytm = 5,
    Mobikwik = 6,
    NetBanking = 7,
    Card = 8
};

enum class StoreItemType {
    StarterPack = 1,
    BasicBundle = 2,
    GreatBundle = 3,
    MightyBundle = 4,
    SuperiorBundle = 5
};

// The server's result codes. 234 has two names for one number.
enum class ResponseCode {
    SUCCESS = 100001,
    OTPRECIEVED = 1005,
    WEBSOCKET_DISCONNECTED = 1012,
    INVALID_USER = 201,
    AUTHENTICATION_INVALID = 202,
    OTP_VERIFICATION_REQUIRED = 218,
    INVALID_ACOUNT = 230,
    INVALID_PASSWORD = 233,
    INVALID_EMAIL_ID = 234,
    LOGGEDIN_IN_OTHER_DEVICE = 234,
    USERNAME_ALREADY_TAKEN = 235,
    USERNAME_NOT_ALPHANUMERIC = 245,
    INSUFFICIENT_AMOUNT = 258,
    USER_HAS_MULTIPLE_ACCOUNTS = 262
};

// The stored and sent number of any of these enumerations.
template <class E>
constexpr int ToValue(E value) {
    return static_cast<int>(value);
}

}  // namespace Zorvik::Core
