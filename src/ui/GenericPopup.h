#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "l10n/CharReplacerHindi.h"

namespace Zorvik::UI {

// The message popup any feature may show: a title, a text and one button. One lives in "Init".
class GenericPopup : public Engine::Component {
public:
    // Error codes whose callers present the error themselves: the REST error rule opens nothing.
    static constexpr std::array<int, 4> CodesPresentedByCallers{1004, 1006, 1017, 1058};
    static constexpr const char* ServerErrorTitle = "ERROR";

    Engine::Ref<Engine::GameObject> popUp;
    Engine::Ref<Engine::Label> title;
    Engine::Ref<Engine::Label> content;
    Engine::Ref<Engine::Label> buttonName;
    Engine::Ref<Engine::Button> okayButton;

    // Shows the two texts under the button's own caption ("Okay" in the player's language); OK closes
    // the popup.
    void ActivatePopup(const std::string& titleText, const std::string& contentText);
    // Shows the texts and the caption; OK runs onClickOkay and leaves the popup open unless that closes
    // it. Without an action OK closes the popup.
    void ActivatePopup(const std::string& titleText, const std::string& contentText,
                       const std::string& buttonText, std::function<void()> onClickOkay);
    // Hides the popup and drops the OK action.
    void DeactivatePopup();
    bool IsShowing() const;

    // The rule for an error answer of the server: "ERROR" with the server's message, unless the code is
    // one its caller presents itself. True when the popup was shown.
    bool ShowServerError(int responseCode, const std::string& responseMessage);

protected:
    void Awake() override;

private:
    void Show(const std::string& titleText, const std::string& contentText, const std::string& buttonText);
    // Each activation owns the OK button alone, so an earlier caller's action cannot run again.
    void SetOkayAction(std::function<void()> action);
    std::function<void()> CloseAction();

    Localization::CharReplacerHindi charReplacer_;
};

}  // namespace Zorvik::UI
