/*
 * Paints a seat's skipped turns onto its mark images and switches the whole panel on or off.
 */
#include "gameplay/panels/SkippedChancesPanel.h"

#include "engine/GameObject.h"

namespace Zorvik::GamePlay {

void SkippedChancesPanel::SetData(int count) {
    if (count < 0 || count > MarkCount) return;
    skipCount = count;
    Engine::Image* marks[MarkCount] = {firstSkip.Get(), secondSkip.Get(), thirdSkip.Get()};
    // With count 2 the first two get skipSprite and the third nonSkipSprite.
    for (int i = 0; i < MarkCount; ++i)
        if (marks[i]) marks[i]->sprite = i < count ? skipSprite : nonSkipSprite;
}

void SkippedChancesPanel::SetPanel(bool on) {
    if (panel) panel->gameObject()->SetActive(on);
}

}  // namespace Zorvik::GamePlay
