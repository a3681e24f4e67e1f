/*
 * Binds the two buttons once in Awake and writes the texts again at each opening, so a changed
 * language shows the next time the popup opens. Awake has to come first, because it loads the
 * attributes for the Hindi conversion.
 */
#include "ui/ExitPopup.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "l10n/LocalizationConstants.h"
#include "ui/PageStacker.h"

namespace Zorvik::UI {

void ExitPopup::Awake() {
    charReplacer_.LoadAttributes();
    if (yesButton)
        yesButton->OnClick.Add([] {
            Engine::Log::Info("exit confirmed");
            Engine::Engine::Current().RequestQuit();
        });
    // The click handler holds a Ref instead of a bare this, so a click after the popup is gone
    // does nothing.
    const Engine::Ref<ExitPopup> self(this);
    if (noButton)
        noButton->OnClick.Add([self] {
            if (self) PageStacker::RemovePage(self.Get());
        });
}

void ExitPopup::OnPageOpened() {
    const auto put = [this](const Engine::Ref<Engine::Label>& label, const char* english, const char* hindi) {
        if (label)
            label->SetText(
                charReplacer_.UpdateHindiText(Localization::LocalizationConstants::Pick(english, hindi)));
    };
    using Localization::LocalizationConstants;
    put(title, LocalizationConstants::EXIT_ENGLISH, LocalizationConstants::EXIT_HINDI);
    put(question, QuestionEnglish, QuestionHindi);
    put(yesLabel, YesEnglish, YesHindi);
    put(noLabel, NoEnglish, NoHindi);
    Page::OnPageOpened();
}

}  // namespace Zorvik::UI
