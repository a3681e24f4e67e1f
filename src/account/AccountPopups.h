#pragma once

#include "account/HomeLink.h"
#include "account/SignInForm.h"
#include "engine/Button.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "ui/Page.h"

namespace Zorvik::UI::MainMenu {

// The account is signed in on another device: its one button takes the session over by resending the
// current login with "is_force_login". The back key leaves it open.
//   <scene>/AccountInUsePopup/AccountInUsePopup/Panel/{Ribbon/Title, Text, LogoutButton}
class AccountInUsePopup : public Utility::Page {
public:
    Engine::Ref<Engine::Button> logoutButton;

    explicit AccountInUsePopup(Account::SignInForm& signIn) : signIn_(signIn) {}

    static AccountInUsePopup* Instance() { return instance.Get(); }
    // False when the scene has none.
    static bool Open();

    void OnPageOpened() override;
    void OnLogoutClicked();

protected:
    void Awake() override;

private:
    friend AccountInUsePopup* BuildAccountInUsePopup(Engine::Scene& scene, Account::SignInForm& signIn);
    Account::SignInForm& signIn_;
    static inline Engine::Ref<AccountInUsePopup> instance;
};

// A guest being linked to a phone or Google account that already has its own data: logout leaves the
// guest and signs in to that account ("is_force_login" with "link_type" 1); close keeps the guest.
//   <scene>/DataSyncPopup/DataSyncPopup/Panel/{Ribbon/Title, Text, LogoutButton, CloseButton}
class DataSyncPopup : public Utility::Page {
public:
    Engine::Ref<Engine::Button> logoutButton;
    Engine::Ref<Engine::Button> closeButton;
    // The lobby; null while the main menu has none.
    Engine::Ref<Account::HomeLink> home;

    explicit DataSyncPopup(Account::SignInForm& signIn) : signIn_(signIn) {}

    static DataSyncPopup* Instance() { return instance.Get(); }
    static bool Open();

    void OnPageOpened() override;
    void OnLogoutClicked();
    void OnCloseClicked();

protected:
    void Awake() override;

private:
    friend DataSyncPopup* BuildDataSyncPopup(Engine::Scene& scene, Account::SignInForm& signIn);
    Account::SignInForm& signIn_;
    static inline Engine::Ref<DataSyncPopup> instance;
};

AccountInUsePopup* BuildAccountInUsePopup(Engine::Scene& scene, Account::SignInForm& signIn);
DataSyncPopup* BuildDataSyncPopup(Engine::Scene& scene, Account::SignInForm& signIn);

}  // namespace Zorvik::UI::MainMenu
