#pragma once

#include <optional>

#include "core/PlayerSettings.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Toggle.h"
#include "l10n/Localizer.h"

namespace Zorvik::Localization {

// The language page: an English and a Hindi toggle that switch the language at once and store the
// choice, and a continue button that closes the page.
class SelectLanguageScreenController : public Engine::Component {
public:
    explicit SelectLanguageScreenController(Core::PlayerSettings& settings) : settings_(settings) {}

    // Switched to each choice; set by the page's builder.
    Engine::Ref<Localizer> localizer;
    Engine::Ref<Engine::Toggle> englishToggle;
    Engine::Ref<Engine::Toggle> hindiToggle;
    Engine::Ref<Engine::Button> continueButton;

    // Raised by continue once the page has closed, with whether English is the language: the caller
    // opens the login page and sends the language event.
    Engine::Event<bool> OnContinue;
    // Raised each time the page shows, after the toggles show the choice: the caller takes the busy
    // overlay away.
    Engine::Event<> OnOpened;

    void OnClickEnglish(bool on);
    void OnClickHindi(bool on);
    void OnClickContinue();

protected:
    void Awake() override;
    // The page was opened: the toggles show the stored choice, English when there is none.
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Choose(Core::Language language);

    Core::PlayerSettings& settings_;
    std::optional<Engine::EventToken> englishToken_;
    std::optional<Engine::EventToken> hindiToken_;
    std::optional<Engine::EventToken> continueToken_;
};

}  // namespace Zorvik::Localization
