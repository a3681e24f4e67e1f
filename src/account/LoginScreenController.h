#pragma once

#include <optional>
#include <string>

#include "account/LoginHandler.h"
#include "core/Enums.h"
#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "ui/Page.h"

namespace Zorvik::UI::MainMenu {

// The sign-in choices of the main menu: guest, Google, phone number. Opening it signs in silently
// when a login is stored, else shows the choices.
class LoginScreenController;

// The login page on its own canvas root "LoginPage", hidden until opened; it opens when the main menu
// raises MainMenuManager::loginPageRequested, or through LoginScreenController::Open.
LoginScreenController* BuildLoginPage(Engine::Scene& scene);

class LoginScreenController : public Utility::Page {
public:
    static constexpr std::size_t MobileNumberLength = 10;
    static constexpr const char* VersionText = "Version: 01.00.93";
    // Under the loading screen, whose busy overlay and panels must stay on top.
    static constexpr int SortingOrder = 20;
    static constexpr double SplashFullSeconds = 0.3;

    static LoginScreenController* Instance() { return instance.Get(); }
    // Opens the page of the loaded main menu; false when there is none.
    static bool Open();

    Engine::Ref<Engine::Button> guestButton;
    Engine::Ref<Engine::Button> googleButton;
    Engine::Ref<Engine::Button> continueButton;
    Engine::Ref<Engine::InputField> mobileNumberText;
    Engine::Ref<Engine::Label> version;

    void OnPageOpened() override;

    void OnGuestLogin();
    void OnGoogleLogin();
    void OnContinue();

protected:
    void Awake() override;

private:
    friend LoginScreenController* BuildLoginPage(Engine::Scene& scene);
    static inline Engine::Ref<LoginScreenController> instance;

    void DecideSignInState();
    Engine::Routine ShowChoicesAfterSplash();
    void RequestLogin(Constants::LoginType type, bool silent);
    void OnLoginSucceeded(const Networking::Data::LoginResponse& data);
    void OnLoginFailed(const Networking::Data::LoginResponse& data);
};

}  // namespace Zorvik::UI::MainMenu
