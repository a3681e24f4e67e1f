#pragma once

#include "account/HomeLink.h"
#include "account/SignInForm.h"
#include "engine/Button.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "ui/Page.h"

namespace Zorvik::Account {

// The account is signed in on another device: its one button takes the session over by resending the
// current login with "is_force_login". The back key leaves it open.
//   <scene>/AccountInUsePopup/AccountInUsePopup/Panel/{Ribbon/Title, Text, LogoutButton}
class AccountInUsePopup : public UI::Page {
public:
    Engine::Ref<Engine::Button> logoutButton;

    explicit AccountInUsePopup(SignInForm& signIn) : signIn_(signIn) {}

    void Open();

    void OnPageOpened() override;
    void OnLogoutClicked();

protected:
    void Awake() override;

private:
    friend AccountInUsePopup* BuildAccountInUsePopup(Engine::Scene& scene, SignInForm& signIn);
    SignInForm& signIn_;
};

// A guest being linked to a phone or Google account that already has its own data: logout leaves the
// guest and signs in to that account ("is_force_login" with "link_type" 1); close keeps the guest.
//   <scene>/DataSyncPopup/DataSyncPopup/Panel/{Ribbon/Title, Text, LogoutButton, CloseButton}
class DataSyncPopup : public UI::Page {
public:
    Engine::Ref<Engine::Button> logoutButton;
    Engine::Ref<Engine::Button> closeButton;
    // The lobby; null while the main menu has none.
    Engine::Ref<HomeLink> home;

    explicit DataSyncPopup(SignInForm& signIn) : signIn_(signIn) {}

    void Open();

    void OnPageOpened() override;
    void OnLogoutClicked();
    void OnCloseClicked();

protected:
    void Awake() override;

private:
    friend DataSyncPopup* BuildDataSyncPopup(Engine::Scene& scene, SignInForm& signIn);
    SignInForm& signIn_;
};

AccountInUsePopup* BuildAccountInUsePopup(Engine::Scene& scene, SignInForm& signIn);
DataSyncPopup* BuildDataSyncPopup(Engine::Scene& scene, SignInForm& signIn);

}  // namespace Zorvik::Account
