#include "account/LoginSession.h"

#include <memory>

#include "account/LoginHandler.h"
#include "account/LoginScreenController.h"
#include "core/GlobalConstants.h"
#include "core/LoadingScreen.h"
#include "core/PlayerData.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "net/WSSocketManager.h"
#include "ui/GenericPopup.h"

namespace Zorvik::Account {

using Common::PlayerData;
using Constants::PlayerPrefsConstants;

void LoginSession::StoreLogin(const Networking::Data::LoginData& data) {
    PlayerData& player = PlayerData::Instance();
    player.isLoggedIn = true;
    player.loginData = std::make_shared<Networking::Data::LoginData>(data);
    SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, PlayerPrefsConstants::TRUE);
    SecuredPlayerPrefs::SetString(PlayerPrefsConstants::USER_ID, data.user_id);
    SecuredPlayerPrefs::SetString(PlayerPrefsConstants::ACCESS_TOKEN, data.access_token);
    SecuredPlayerPrefs::SetInt(Constants::GlobalConstants::isLoggedIn, 1);
}

void LoginSession::ClearData() {
    HideOverlay();
    for (const auto key : {PlayerPrefsConstants::IS_BONUS_SCREEN,
                           PlayerPrefsConstants::IS_TUTORIALSHOWN_LEAGUE, PlayerPrefsConstants::LANGUAGE,
                           PlayerPrefsConstants::LOGININ_TYPE, PlayerPrefsConstants::IS_LOGGEDIN,
                           PlayerPrefsConstants::ACCESS_TOKEN, PlayerPrefsConstants::USER_ID})
        SecuredPlayerPrefs::DeleteKey(key);
    PlayerData& player = PlayerData::Instance();
    player.selectedLanguage = Constants::Language::None;
    if (player.currentLoginHandler) player.currentLoginHandler->SignOut();
    player.isLoggedIn = false;
    player.hasJoinedTournament = false;
    player.profileSprite.reset();
    player.loginData.reset();
    Networking::WSSocketManager::Close.Invoke();
    UI::MainMenu::LoginScreenController::Open();
}

void LoginSession::ShowAccountInUse(const std::string& message) {
    HideOverlay();
    auto* popup = UI::MainMenu::GenericPopup::Instance();
    if (!popup) return;
    popup->ActivatePopup(AccountInUseTitle, message.empty() ? AccountInUseText : message, AccountInUseButton,
                         [] {
                             if (auto* shown = UI::MainMenu::GenericPopup::Instance())
                                 shown->DeactivatePopup();
                             const auto handler = PlayerData::Instance().currentLoginHandler;
                             if (!handler) return;
                             ShowOverlay();
                             handler->SendLoginRequest(true);
                         });
}

void LoginSession::ShowOverlay() {
    if (auto* screen = UI::LoadingScreen::LoadingScreen::Instance()) screen->On();
}

void LoginSession::HideOverlay() {
    if (auto* screen = UI::LoadingScreen::LoadingScreen::Instance()) screen->Off();
}

}  // namespace Zorvik::Account
