#pragma once

#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "ui/Page.h"

namespace Zorvik::Account {

// The privacy-and-terms acceptance of a first start. It opens itself while "privacyAndTermsScreen" is
// absent; accept stores it and closes the page.
//   <scene>/PrivacyAndTermsScreen/{Title, Text, PrivacyButton, TermsButton, AcceptButton, Splash/Bar/Fill}
class PrivacyAndTermsScreen : public UI::Page {
public:
    static constexpr const char* PrivacyPath = "/#/privacy-policy";
    static constexpr const char* TermsPath = "/#/terms-and-condition";
    static constexpr float AcceptFill = 0.5f;
    static constexpr float AcceptSeconds = 1.0f;

    Engine::Ref<Engine::Button> privacyButton;
    Engine::Ref<Engine::Button> termsButton;
    Engine::Ref<Engine::Button> acceptButton;
    Engine::Ref<Engine::GameObject> splash;
    Engine::Ref<Engine::Image> progressBar;

    // Raised once the page has closed after an accept.
    std::function<void()> onAccepted;
    // Opens a web address in the device's browser; set by the builder.
    std::function<void(const std::string&)> openUrl;

    static bool IsAccepted();
    // Opens the page unless the terms were accepted already; false when it did not open.
    bool OpenIfNeeded();

    void OnPrivacyClicked();
    void OnTermsClicked();
    void OnAcceptClicked();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine FinishAccept();

    Engine::EventToken closeToken_ = 0;
    bool accepting_ = false;
};

PrivacyAndTermsScreen* BuildPrivacyAndTermsScreen(Engine::Scene& scene);

}  // namespace Zorvik::Account
