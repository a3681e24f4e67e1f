#pragma once

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "l10n/CharReplacerHindi.h"
#include "ui/Page.h"

namespace Zorvik::UI {

// Asks whether to leave the game: yes quits, no closes the popup.
class ExitPopup : public Page {
public:
    static constexpr const char* QuestionEnglish = "Do you really want to exit the game?";
    static constexpr const char* QuestionHindi = "क्या आप सच में गेम से बाहर निकलना चाहते हैं?";
    static constexpr const char* YesEnglish = "YES";
    static constexpr const char* YesHindi = "हाँ";
    static constexpr const char* NoEnglish = "NO";
    static constexpr const char* NoHindi = "नहीं";

    Engine::Ref<Engine::Label> title;
    Engine::Ref<Engine::Label> question;
    Engine::Ref<Engine::Label> yesLabel;
    Engine::Ref<Engine::Label> noLabel;
    Engine::Ref<Engine::Button> yesButton;
    Engine::Ref<Engine::Button> noButton;

    // Puts the texts in the player's language.
    void OnPageOpened() override;

protected:
    void Awake() override;

private:
    Localization::CharReplacerHindi charReplacer_;
};

}  // namespace Zorvik::UI
