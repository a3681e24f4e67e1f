#include "l10n/BaseLocText.h"

#include "engine/GameObject.h"

namespace Zorvik::Localization {

namespace {

bool LocalizerReady() { return Localizer::HasInstance() && Localizer::Instance()->IsReady(); }

}  // namespace

void BaseLocText::OnEnable() {
    if (!subscription_) subscription_ = Localizer::OnLanguageChanged.Add([this] { LocalizeWhenReady(); });
    LocalizeWhenReady();
}

void BaseLocText::OnDisable() { Unsubscribe(); }

void BaseLocText::OnDestroy() { Unsubscribe(); }

void BaseLocText::LocalizeWhenReady() {
    if (waiting_ != 0) StopRoutine(waiting_);
    waiting_ = StartRoutine(WaitThenLocalize());
}

Engine::Routine BaseLocText::WaitThenLocalize() {
    while (!LocalizerReady()) co_await Engine::NextFrame{};
    LocalizeText();
}

void BaseLocText::Unsubscribe() {
    if (!subscription_) return;
    Localizer::OnLanguageChanged.Remove(*subscription_);
    subscription_.reset();
}

void LocText::Awake() { Target(); }

Engine::Label* LocText::Target() {
    if (!text) text = GetComponent<Engine::Label>();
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
    if (key == NoKey) return;
    label->SetText(Localizer::Instance()->GetLocalizedValue(key, options));
}

void LocTextPro::LocalizeText() {
    if (!text) text = GetComponent<Engine::Label>();
    if (!text || !Localizer::HasInstance()) return;
    text->SetText(Localizer::Instance()->GetLocalizedValue(key, options));
}

}  // namespace Zorvik::Localization
