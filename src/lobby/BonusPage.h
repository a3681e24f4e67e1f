#pragma once

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "l10n/CharReplacerHindi.h"
#include "ui/Page.h"

namespace Zorvik::Lobby {

// The note a new player sees once: the cash bonus the account starts with.
class BonusPage : public UI::Page {
public:
    static constexpr const char* TitleEnglish = "Welcome Bonus";
    static constexpr const char* TitleHindi = "स्वागत बोनस";
    static constexpr const char* TextEnglish = "has been added to your wallet";
    static constexpr const char* TextHindi = "आपके वॉलेट में जोड़ दिया गया है";

    Engine::Ref<Engine::Label> title;
    Engine::Ref<Engine::Label> bonusText;
    Engine::Ref<Engine::Label> text;
    Engine::Ref<Engine::Button> backButton;
    Engine::Ref<Engine::Label> backLabel;

    // Opens the page for a new player unless it was shown before on this device ("isBonusScreen" 1);
    // the flag is stored once the page opened. True when it opened.
    static bool ShowOnce(double cashBonus);
    void SetBonus(double cashBonus);
    void OnPageOpened() override;
    void OnBackClicked();

protected:
    void Awake() override;

private:
    Localization::CharReplacerHindi charReplacer_;
};

// MainMenu/BonusPage/Popup/Panel/{Shadow, Card, Ribbon/Title, Text, Bonus, BackButton}, hidden.
BonusPage* BuildBonusPage(Engine::Scene& scene);

}  // namespace Zorvik::Lobby
