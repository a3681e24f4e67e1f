#pragma once

#include <string>

#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "ui/Page.h"

namespace Zorvik::GamePlay {

// A popup that closes itself a moment after it opens: the time-up note and the final-move note.
class TimedPopup : public UI::Page {
public:
    static constexpr float ShowSeconds = 2;

    Engine::Ref<Engine::Label> text;

    void SetText(const std::string& value);
    void OnPageOpened() override;
    void OnPageClosed() override;

private:
    Engine::TweenHandle closeCall_;
};

class TimerEndPopup : public TimedPopup {};
class FinalMovePopup : public TimedPopup {};

}  // namespace Zorvik::GamePlay
