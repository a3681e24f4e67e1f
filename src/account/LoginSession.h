#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "account/SignInForm.h"
#include "core/LoginData.h"
#include "core/PlayerSettings.h"
#include "core/Session.h"
#include "ui/Overlays.h"

namespace Zorvik::Account {
class AccountInUsePopup;

// Where a session is written to and removed from the preferences and memory.
class LoginSession {
public:
    static constexpr const char* AccountInUseTitle = "ACCOUNT IN USE";
    static constexpr const char* AccountInUseText = "You are logged in on another device.";
    static constexpr const char* AccountInUseButton = "LOGIN HERE";

    // A login answered with a token: in memory and in the secured preferences.
    static void StoreLogin(const Core::LoginData& data, Core::Session& session);
    // The user's logout: the stored login and token are removed, the socket closed, the current
    // handler signed out, and the main menu loaded again at its login page.
    static void ClearData(Core::PlayerSettings& settings, SignInForm& signIn, Core::Session& session);
    // The session ended elsewhere (device token cleared, logout push): every secured preference goes but
    // the device id, the custom-picture flag and the seen tutorials; then the main menu loads again.
    static void ClearAfterSessionEnded(Core::PlayerSettings& settings, SignInForm& signIn,
                                       Core::Session& session);
    // Loads the main menu again; with no scene switcher, opens this scene's login page.
    static void ReloadMainMenu(const SignInForm& signIn);
    // The account is signed in on another device: the player may take the session over, which resends
    // the current login with "is_force_login". Without the scene's popup the generic popup asks.
    static void ShowAccountInUse(const std::string& message, SignInForm& signIn, AccountInUsePopup* popup);
    // A stored value, or none when the key is absent; reading an absent key through SecuredPlayerPrefs
    // would store "0" under it.
    static std::optional<int> StoredInt(std::string_view key);
    static std::optional<std::string> StoredString(std::string_view key);
    static void ShowOverlay(const UI::Overlays& overlays);
    static void HideOverlay(const UI::Overlays& overlays);
};

}  // namespace Zorvik::Account
