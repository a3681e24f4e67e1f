#pragma once

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace Zorvik::GamePlay {

// A seat's three marks for turns in a row that ran out without a move.
class SkippedChancesPanel : public Engine::Component {
public:
    static constexpr int MarkCount = 3;

    Engine::Ref<Engine::Image> firstSkip;
    Engine::Ref<Engine::Image> secondSkip;
    Engine::Ref<Engine::Image> thirdSkip;
    Engine::SpritePtr skipSprite;
    Engine::SpritePtr nonSkipSprite;
    Engine::Ref<Engine::Image> panel;
    Engine::SpritePtr panelSprite1;
    Engine::SpritePtr panelSprite2;
    int skipCount = 0;

    // 0..3 marks skipped, the rest open; any other count changes nothing.
    void SetData(int count);
    void SetPanel(bool on);
};

}  // namespace Zorvik::GamePlay
