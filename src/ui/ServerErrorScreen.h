#pragma once

#include <functional>
#include <string>

#include "core/SceneSwitcher.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "l10n/CharReplacerHindi.h"

namespace Zorvik::UI {

// The server-error popup, which may switch the scene once read, and the lost-connection popup.
// Persistent in "Init"; a second copy destroys itself.
class ServerErrorScreen : public Engine::Component {
public:
    static constexpr const char* InternetTitleEnglish = "No Connection";
    static constexpr const char* InternetTitleHindi = "कोई कनेक्शन नहीं";

    // True while the connection popup shows; the tutorial waits meanwhile.
    bool isPopupEnabled = false;
    // The connection popup went away while the start-up check has not passed yet: the main menu runs
    // the check again at once.
    Engine::Event<> OnStartupCheckRequested;
    // Whether the start-up check has passed in this run; the lobby knows. Unset, it has not.
    std::function<bool()> startupCheckPassed;
    // Makes the scene change that OK performs after an error; none in a scene without a switcher.
    Engine::Ref<Core::SceneSwitcher> sceneSwitcher;

    Engine::Ref<Engine::GameObject> errorPopup;
    Engine::Ref<Engine::GameObject> internetPopup;
    Engine::Ref<Engine::Label> errorMessage;
    Engine::Ref<Engine::Label> message;
    // The connection popup's button, and the error popup's.
    Engine::Ref<Engine::Button> okButton;
    Engine::Ref<Engine::Button> serverOkButton;
    // Shown on the connection popup in place of its button while the connection is lost.
    Engine::Ref<Engine::GameObject> waitingIndicator;
    // Titles and button captions, put in the player's language whenever a popup shows.
    Engine::Ref<Engine::Label> errorTitle;
    Engine::Ref<Engine::Label> internetTitle;
    Engine::Ref<Engine::Label> okLabel;
    Engine::Ref<Engine::Label> serverOkLabel;
    // The scene change the error's OK performs, to the scene at sceneIndex among the loaded scenes.
    bool shouldChangeScene = false;
    int sceneIndex = 0;

    void ShowServerErrorPopup(const std::string& text, bool changeScene, int index);
    // Shows the connection popup while the connection is lost (without a button: it cannot be
    // dismissed then) and hides it once it is back. A server error not yet acknowledged waits under
    // it and shows again when it goes.
    void ShowNoInternetPopup(bool isOn);
    // Either OK: hides both popups and performs the pending scene change.
    void OnOkButtonClicked();

    bool IsErrorShowing() const { return errorPopup && errorPopup->ActiveSelf(); }
    bool IsInternetPopupShowing() const { return internetPopup && internetPopup->ActiveSelf(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetErrorShown(bool shown);
    void SetInternetShown(bool shown);
    void Localise(const Engine::Ref<Engine::Label>& label, const char* english, const char* hindi) const;
    void LocaliseFrames() const;

    // A second screen, which removes itself and takes no part.
    bool isDuplicate_ = false;

    // An error popup was opened and its OK not yet pressed.
    bool errorAwaitingOk_ = false;
    Engine::EventToken okToken_ = 0;
    Engine::EventToken serverOkToken_ = 0;
    Localization::CharReplacerHindi charReplacer_;
};

}  // namespace Zorvik::UI
