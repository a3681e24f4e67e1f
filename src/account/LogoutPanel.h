#pragma once

#include "account/HomeLink.h"
#include "account/SignInForm.h"
#include "core/PlayerSettings.h"
#include "core/Session.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "ui/Page.h"

namespace Zorvik::Account {
class LoginScreenController;

// The account panel of the lobby: log out (through "user/logout"), and for a guest the two ways to keep
// the progress by linking it to a phone number or a Google account.
//   <scene>/LogoutPanel/LogoutPanel/Panel/{Ribbon/Title, Text, YesButton, CloseButton,
//                                          LinkGroup/{LinkText, LinkPhoneButton, LinkGoogleButton}}
class LogoutPanel : public UI::Page {
public:
    Engine::Ref<Engine::Button> yesButton;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> linkPhoneButton;
    Engine::Ref<Engine::Button> linkGoogleButton;
    // Shown to guests only.
    Engine::Ref<Engine::GameObject> linkGroup;
    // The lobby; null while the main menu has none.
    Engine::Ref<HomeLink> home;
    // Where a guest links the progress; set by the login page's builder.
    Engine::Ref<LoginScreenController> loginPage;

    LogoutPanel(Core::PlayerSettings& settings, SignInForm& signIn, Core::Session& session)
        : settings_(settings), signIn_(signIn), session_(session) {}

    // The home screen's account or settings button calls this.
    void Open();

    void OnPageOpened() override;
    void OnYesButtonClicked();
    void OnCloseClicked();
    void OnLinkPhoneClicked();
    void OnLinkGoogleClicked();

protected:
    void Awake() override;

private:
    friend LogoutPanel* BuildLogoutPanel(Engine::Scene& scene, Core::PlayerSettings& settings,
                                         SignInForm& signIn, Core::Session& session);
    Core::PlayerSettings& settings_;
    SignInForm& signIn_;
    Core::Session& session_;
};

LogoutPanel* BuildLogoutPanel(Engine::Scene& scene, Core::PlayerSettings& settings, SignInForm& signIn,
                              Core::Session& session);

}  // namespace Zorvik::Account
