/*
 * Shows one shared message popup whose texts and button action are replaced by each activation.
 * Both ActivatePopup forms go through Show for the texts and then SetOkayAction for the button,
 * and server errors take the shorter form. There is no queue: a second message overwrites the one
 * on screen.
 */
#include "ui/GenericPopup.h"

#include <algorithm>

#include "l10n/LocalizationConstants.h"

namespace Zorvik::UI {

void GenericPopup::Awake() { charReplacer_.LoadAttributes(); }

void GenericPopup::ActivatePopup(const std::string& titleText, const std::string& contentText) {
    using Localization::LocalizationConstants;
    const char* okay =
        LocalizationConstants::Pick(LocalizationConstants::OKAY_ENGLISH, LocalizationConstants::OKAY_HINDI);
    // The caption is converted here because Show converts only the title and the content and sets
    // the button text as it comes.
    Show(titleText, contentText, charReplacer_.UpdateHindiText(okay));
    SetOkayAction(CloseAction());
}

void GenericPopup::ActivatePopup(const std::string& titleText, const std::string& contentText,
                                 const std::string& buttonText, std::function<void()> onClickOkay) {
    Show(titleText, contentText, buttonText);
    // An empty function counts as no action; calling it on a click would throw.
    SetOkayAction(onClickOkay ? std::move(onClickOkay) : CloseAction());
}

void GenericPopup::DeactivatePopup() {
    if (popUp) popUp->SetActive(false);
    if (okayButton) okayButton->OnClick.Clear();
}

bool GenericPopup::IsShowing() const { return popUp && popUp->ActiveSelf(); }

bool GenericPopup::ShowServerError(int responseCode, const std::string& responseMessage) {
    // For a listed code such as 1004 the popup stays as it was, even if it is showing another
    // message; a code such as 500 opens it.
    if (std::ranges::find(CodesPresentedByCallers, responseCode) != CodesPresentedByCallers.end())
        return false;
    ActivatePopup(ServerErrorTitle, responseMessage);
    return true;
}

void GenericPopup::Show(const std::string& titleText, const std::string& contentText,
                        const std::string& buttonText) {
    if (popUp) popUp->SetActive(true);
    if (title) title->SetText(charReplacer_.UpdateHindiText(titleText));
    if (content) content->SetText(charReplacer_.UpdateHindiText(contentText));
    if (buttonName) buttonName->SetText(buttonText);
}

std::function<void()> GenericPopup::CloseAction() {
    const Engine::Ref<GenericPopup> self(this);
    return [self] {
        if (self) self->DeactivatePopup();
    };
}

void GenericPopup::SetOkayAction(std::function<void()> action) {
    if (!okayButton) return;
    okayButton->OnClick.Clear();
    okayButton->OnClick.Add(std::move(action));
}

}  // namespace Zorvik::UI
