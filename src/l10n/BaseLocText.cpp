/*
 * Keeps labels in step with the chosen language. Enabling subscribes to the localiser and starts a
 * routine that waits until it is ready and then calls the subclass's LocalizeText; a language
 * change starts the same routine again.
 */
#include "l10n/BaseLocText.h"

#include "engine/GameObject.h"

namespace Zorvik::Localization {

namespace {

bool LocalizerReady() { return Localizer::HasInstance() && Localizer::Instance()->IsReady(); }

}  // namespace

void BaseLocText::OnEnable() {
    Subscribe();
    LocalizeWhenReady();
}

void BaseLocText::OnDisable() { Unsubscribe(); }

void BaseLocText::OnDestroy() { Unsubscribe(); }

void BaseLocText::LocalizeWhenReady() {
    // Stops the earlier wait so that quick language changes do not pile up routines.
    if (waiting_ != 0) StopRoutine(waiting_);
    waiting_ = StartRoutine(WaitThenLocalize());
}

Engine::Routine BaseLocText::WaitThenLocalize() {
    while (!LocalizerReady()) co_await Engine::NextFrame{};
    // A localiser that came after this label was enabled is followed from now on.
    Subscribe();
    LocalizeText();
}

void BaseLocText::Subscribe() {
    // A token counts only while its localiser lives; if that one is gone, the token is dropped and
    // the current localiser is followed.
    if (subscription_ && subscribedTo_) return;
    subscription_.reset();
    if (!Localizer::HasInstance()) return;
    subscribedTo_ = Localizer::Instance();
    // The handler captures `this`, so Unsubscribe has to run before the component goes away.
    subscription_ = subscribedTo_->OnLanguageChanged.Add([this] { LocalizeWhenReady(); });
}

void BaseLocText::Unsubscribe() {
    if (subscription_ && subscribedTo_) subscribedTo_->OnLanguageChanged.Remove(*subscription_);
    subscription_.reset();
    subscribedTo_ = nullptr;
}

void LocText::Awake() { Target(); }

Engine::Label* LocText::Target() {
    if (!text) text = GetComponent<Engine::Label>();
    // Taken once, before LocalizeText clears bold for Hindi; read later, a bold label would count
    // as regular and stay so in English.
    if (text && !styleTaken_) {
        fontStyle = text->bold;
        styleTaken_ = true;
    }
    return text.Get();
}

void LocText::LocalizeText() {
    Engine::Label* label = Target();
    if (!label) return;
    label->bold = Localizer::IsHindi() ? false : fontStyle;
    // The weight above is set even for a label without a key.
    if (key == NoKey) return;
    label->SetText(Localizer::Instance()->GetLocalizedValue(key, options));
}

void LocTextPro::LocalizeText() {
    if (!text) text = GetComponent<Engine::Label>();
    if (!text || !Localizer::HasInstance()) return;
    text->SetText(Localizer::Instance()->GetLocalizedValue(key, options));
}

}  // namespace Zorvik::Localization
