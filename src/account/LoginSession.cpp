/*
 * Keeps the login state in memory and in the secured preferences: one path writes it after a
 * login, two paths remove it when the session ends. Both removing paths count the ended session,
 * close the socket and then load the main menu again. The account-in-use path removes nothing and
 * instead lets the player repeat the login through the current handler. The overlay helpers do
 * nothing when there is no loading overlay.
 */
#include "account/LoginSession.h"

#include <memory>

#include "account/AccountPopups.h"
#include "account/LoginHandler.h"
#include "account/LoginScreenController.h"
#include "core/GlobalConstants.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "net/WSSocketManager.h"

namespace Zorvik::Account {

using Core::PlayerPrefsConstants;

void LoginSession::StoreLogin(const Core::LoginData& data, Core::Session& session) {
    session.isLoggedIn = true;
    // The session gets its own copy, so the caller's data need not outlive the call.
    session.loginData = std::make_shared<Core::LoginData>(data);
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, PlayerPrefsConstants::TRUE);
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::USER_ID, data.user_id);
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::ACCESS_TOKEN, data.access_token);
    Core::SecuredPlayerPrefs::SetInt(Core::GlobalConstants::isLoggedIn, 1);
}

void LoginSession::ClearData(Core::PlayerSettings& settings, SignInForm& signIn, Core::Session& session) {
    HideOverlay(signIn.overlays);
    // Just these keys go; the device id, for one, survives a logout the user asked for.
    for (const auto key : {PlayerPrefsConstants::IS_BONUS_SCREEN,
                           PlayerPrefsConstants::IS_TUTORIALSHOWN_LEAGUE, PlayerPrefsConstants::LANGUAGE,
                           PlayerPrefsConstants::LOGININ_TYPE, PlayerPrefsConstants::IS_LOGGEDIN,
                           PlayerPrefsConstants::ACCESS_TOKEN, PlayerPrefsConstants::USER_ID})
        Core::SecuredPlayerPrefs::DeleteKey(key);
    settings.selectedLanguage = Core::Language::None;
    if (signIn.currentLoginHandler) signIn.currentLoginHandler->SignOut();
    session.isLoggedIn = false;
    session.loginData.reset();
    ++session.sessionsEnded;
    Networking::WSSocketManager::Close.Invoke();
    ReloadMainMenu(signIn);
}

void LoginSession::ClearAfterSessionEnded(Core::PlayerSettings& settings, SignInForm& signIn,
                                          Core::Session& session) {
    Core::SecuredPlayerPrefs::DeleteKey(PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE);
    // The handler signs out while the stored preferences still exist; after DeleteAll it would
    // find none.
    if (signIn.currentLoginHandler) signIn.currentLoginHandler->SignOut();
    // Read before DeleteAll and written back after it. An absent flag becomes 0, so afterwards the
    // key exists even where it did not before.
    const int customProfile = StoredInt(PlayerPrefsConstants::IS_USING_CUSTOM_PROFILE_PIC).value_or(0);
    // The device id names this device's guest account on the server: a new one would lose that guest.
    const auto deviceId = StoredString(PlayerPrefsConstants::DeviceId);
    Core::SecuredPlayerPrefs::DeleteAll();
    // With no id stored before, none is written, so the key stays absent instead of holding an
    // empty id.
    if (deviceId) Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::DeviceId, *deviceId);
    Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::IS_USING_CUSTOM_PROFILE_PIC, customProfile);
    // Written as 1 without a look at the old values, so the marks are set even where they were
    // absent.
    for (const auto key :
         {PlayerPrefsConstants::IS_TUTORIALSHOWN_ADDMONEY, PlayerPrefsConstants::IS_TUTORIALSHOWN_LEAGUE,
          PlayerPrefsConstants::IS_TUTORIALSHOWN_ON_JOIN, PlayerPrefsConstants::IS_TUTORIALSHOWN_WITHDRAW})
        Core::SecuredPlayerPrefs::SetInt(key, 1);
    settings.selectedLanguage = Core::Language::None;
    session.isLoggedIn = false;
    session.loginData.reset();
    ++session.sessionsEnded;
    Networking::WSSocketManager::Close.Invoke();
    // Set before the reload, so that code run by the load already sees it. ClearData leaves this
    // flag as it is.
    signIn.isSceneReload = true;
    ReloadMainMenu(signIn);
}

void LoginSession::ReloadMainMenu(const SignInForm& signIn) {
    if (!signIn.sceneSwitcher) {
        // No scene switcher (a test scene): the login page of this scene serves.
        HideOverlay(signIn.overlays);
        for (auto* page : Engine::Engine::Current().Scenes().FindObjectsOfType<LoginScreenController>(true))
            page->Open();
        return;
    }
    signIn.sceneSwitcher->LoadScene(std::string(Core::GlobalConstants::MAIN_MENU_SCENE_NAME),
                                    Engine::LoadSceneMode::Additive);
}

// Prefers the scene's own popup, which opens without the message. Otherwise the generic popup
// shows the message or, when that is empty, the default text. With neither popup the call ends
// once the overlay is hidden.
void LoginSession::ShowAccountInUse(const std::string& message, SignInForm& signIn,
                                    AccountInUsePopup* accountInUse) {
    HideOverlay(signIn.overlays);
    if (accountInUse) {
        accountInUse->Open();
        return;
    }
    const auto popup = signIn.overlays.popup;
    if (!popup) return;
    popup->ActivatePopup(AccountInUseTitle, message.empty() ? AccountInUseText : message, AccountInUseButton,
                         // The form outlives the popup's scene.
                         [&signIn, popup] {
                             if (popup) popup->DeactivatePopup();
                             // The handler is read at the tap, not when the popup was shown, so a
                             // handler changed in between gets the request. Without one the popup
                             // just closes, and the overlay is not turned on.
                             const auto handler = signIn.currentLoginHandler;
                             if (!handler) return;
                             ShowOverlay(signIn.overlays);
                             handler->SendLoginRequest(true);
                         });
}

// The optional keeps an absent key apart from a stored 0, and the caller picks the default, as
// value_or(0) does for the custom picture flag.
std::optional<int> LoginSession::StoredInt(std::string_view key) {
    if (!Core::SecuredPlayerPrefs::HasKey(key)) return std::nullopt;
    return Core::SecuredPlayerPrefs::GetInt(key);
}

std::optional<std::string> LoginSession::StoredString(std::string_view key) {
    if (!Core::SecuredPlayerPrefs::HasKey(key)) return std::nullopt;
    return Core::SecuredPlayerPrefs::GetString(key);
}

void LoginSession::ShowOverlay(const UI::Overlays& overlays) {
    if (overlays.loading) overlays.loading->On();
}

void LoginSession::HideOverlay(const UI::Overlays& overlays) {
    if (overlays.loading) overlays.loading->Off();
}

}  // namespace Zorvik::Account
