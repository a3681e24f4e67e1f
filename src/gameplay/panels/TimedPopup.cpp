/*
 * Shows a text popup that takes itself off the page stack after ShowSeconds, unless it is closed
 * earlier.
 */
#include "gameplay/panels/TimedPopup.h"

#include "ui/PageStacker.h"

namespace Zorvik::GamePlay {

void TimedPopup::SetText(const std::string& value) {
    if (text) text->SetText(value);
}

void TimedPopup::OnPageOpened() {
    Page::OnPageOpened();
    // A reopened popup drops its earlier countdown, which could otherwise close it too soon.
    closeCall_.Kill();
    const Engine::Ref<TimedPopup> self(this);
    closeCall_ = Engine::Tween::DelayedCall(
        ShowSeconds,
        [self] {
            if (TimedPopup* live = self.Get()) UI::PageStacker::RemovePage(live);
        },
        this);
}

void TimedPopup::OnPageClosed() {
    closeCall_.Kill();
    Page::OnPageClosed();
}

}  // namespace Zorvik::GamePlay
