#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "l10n/Localizer.h"

namespace Zorvik::Localization {

// A component that shows the text of `key` on a label. While enabled it follows language changes:
// it waits, frame by frame, until a localiser exists and has read its file, then localises. A change
// made while it is disabled shows when it is enabled again. Set `key` before the component wakes
// (view builders run inside a build scope); after changing it later, call LocalizeText.
class BaseLocText : public Engine::Component {
public:
    static constexpr const char* NoKey = "NO_KEY";

    std::string key = NoKey;
    int index = 0;
    TextFormat options = TextFormat::DEFAULT;

    virtual void LocalizeText() = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LocalizeWhenReady();
    Engine::Routine WaitThenLocalize();
    void Subscribe();
    void Unsubscribe();

    std::optional<Engine::EventToken> subscription_;
    Engine::Ref<Localizer> subscribedTo_;
    Engine::RoutineId waiting_ = 0;
};

// A plain label. Hindi shows in the regular weight; English in the label's own.
class LocText : public BaseLocText {
public:
    Engine::Ref<Engine::Label> text;
    // The label's own weight (bold), taken from it when this component wakes.
    bool fontStyle = false;

    void LocalizeText() override;

protected:
    void Awake() override;

private:
    Engine::Label* Target();

    bool styleTaken_ = false;
};

// A rich-text label in the user interface. Our one label kind draws rich text and picks the
// Devanagari face for Devanagari runs by itself, so it behaves as LocText.
class RichLocText final : public LocText {};

// A rich-text label in world space: always shows the looked-up text, "NO_KEY" included, and keeps
// its weight.
class LocTextPro final : public BaseLocText {
public:
    Engine::Ref<Engine::Label> text;

    void LocalizeText() override;
};

}  // namespace Zorvik::Localization
