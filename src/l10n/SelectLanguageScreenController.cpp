/*
 * Runs a page that offers English and Hindi and keeps the answer under one stored key. OnEnable
 * reads that key to set the toggles. A toggle turned on goes through Choose to the localizer and
 * the key; continue then asks the localizer for the language, hides the page and reports the
 * result.
 */
#include "l10n/SelectLanguageScreenController.h"

#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/GameObject.h"

namespace Zorvik::Localization {

namespace {

using Core::Language;

constexpr std::string_view LanguageKey = Core::PlayerPrefsConstants::LANGUAGE;

}  // namespace

void SelectLanguageScreenController::Awake() {
    if (englishToggle)
        englishToken_ = englishToggle->OnValueChanged.Add([this](bool on) { OnClickEnglish(on); });
    if (hindiToggle) hindiToken_ = hindiToggle->OnValueChanged.Add([this](bool on) { OnClickHindi(on); });
    if (continueButton) continueToken_ = continueButton->OnClick.Add([this] { OnClickContinue(); });
}

// The handlers capture this, so they are removed before the controller goes. A token exists just
// for a widget that was set in Awake, and that widget may be gone by now, so both are checked.
void SelectLanguageScreenController::OnDestroy() {
    if (Engine::Toggle* t = englishToggle.Get(); t && englishToken_) t->OnValueChanged.Remove(*englishToken_);
    if (Engine::Toggle* t = hindiToggle.Get(); t && hindiToken_) t->OnValueChanged.Remove(*hindiToken_);
    if (Engine::Button* b = continueButton.Get(); b && continueToken_) b->OnClick.Remove(*continueToken_);
}

void SelectLanguageScreenController::OnEnable() {
    // Showing the stored choice must not store it again: continue tells a first choice by its absence.
    if (Core::SecuredPlayerPrefs::HasKey(LanguageKey)) {
        // A stored number other than Hindi's reads as English, so an unknown value still selects a
        // toggle.
        const Language stored =
            Core::SecuredPlayerPrefs::GetInt(LanguageKey) == static_cast<int>(Language::Hindi)
                ? Language::Hindi
                : Language::English;
        settings_.selectedLanguage = stored;
        if (Engine::Toggle* t = (stored == Language::Hindi ? hindiToggle : englishToggle).Get())
            t->SetIsOn(true, false);
    } else {
        if (englishToggle) englishToggle->SetIsOn(true, false);
        if (localizer) localizer->UpdateUserLanguage(Language::English);
    }
    OnOpened.Invoke();
}

void SelectLanguageScreenController::OnClickEnglish(bool on) {
    // An off change is ignored, so switching from one toggle to the other makes one choice.
    if (on) Choose(Language::English);
}

void SelectLanguageScreenController::OnClickHindi(bool on) {
    if (on) Choose(Language::Hindi);
}

void SelectLanguageScreenController::OnClickContinue() {
    if (!Core::SecuredPlayerPrefs::HasKey(LanguageKey)) {
        // Nothing was chosen yet, so the English that OnEnable preselected becomes the stored
        // choice.
        Core::SecuredPlayerPrefs::SetInt(LanguageKey, static_cast<int>(Language::English));
        settings_.selectedLanguage = Language::English;
    }
    // Without a localizer the answer is English.
    const bool isEnglish = !localizer || localizer->CurrentLanguage() != Localizer::SupportedLanguage::Hindi;
    gameObject()->SetActive(false);
    OnContinue.Invoke(isEnglish);
}

void SelectLanguageScreenController::Choose(Language language) {
    if (localizer) localizer->UpdateUserLanguage(language);
    Core::SecuredPlayerPrefs::SetInt(LanguageKey, static_cast<int>(language));
}

}  // namespace Zorvik::Localization
