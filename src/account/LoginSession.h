#pragma once

#include <string>

#include "core/LoginData.h"

namespace Zorvik::Account {

// Where a session is written to and removed from the preferences and memory.
class LoginSession {
public:
    static constexpr const char* AccountInUseTitle = "ACCOUNT IN USE";
    static constexpr const char* AccountInUseText = "You are logged in on another device.";
    static constexpr const char* AccountInUseButton = "LOGIN HERE";

    // A login answered with a token: in memory and in the secured preferences.
    static void StoreLogin(const Networking::Data::LoginData& data);
    // The user's logout: the stored login and token are removed, the socket closed, the current
    // handler signed out, and the login page opened again.
    static void ClearData();
    // The account is signed in on another device: the player may take the session over, which resends
    // the current login with "is_force_login".
    static void ShowAccountInUse(const std::string& message);
    static void ShowOverlay();
    static void HideOverlay();
};

}  // namespace Zorvik::Account
