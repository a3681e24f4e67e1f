/*
 * Remembers a skip count, swaps the mark sprites to match it, and toggles the panel's game object.
 */
#include "gameplay/panels/SkippedChancsPanel.h"

#include "engine/GameObject.h"

namespace Zorvik::GamePlay {

void SkippedChancsPanel::SetData(int count) {
    if (count < 0 || count > MarkCount) return;
    skipCount = count;
    // The order matters: marks fill from firstSkip, so count 1 gives skipeSprite to that one
    // alone.
    Engine::Image* marks[MarkCount] = {firstSkip.Get(), secondSkip.Get(), thirdSkip.Get()};
    for (int i = 0; i < MarkCount; ++i)
        if (marks[i]) marks[i]->sprite = i < count ? skipeSprite : nonSkipSprite;
}

void SkippedChancsPanel::SetPanel(bool on) {
    if (panel) panel->gameObject()->SetActive(on);
}

}  // namespace Zorvik::GamePlay
