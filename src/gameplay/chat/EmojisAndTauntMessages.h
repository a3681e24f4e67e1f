#pragma once

#include <memory>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "ui/Page.h"

namespace Zorvik::GamePlay {

class EmojiMessage;
struct MatchState;
class PredefinedTauntMessage;

// The chat page of a match: a grid of emoji pictures and a list of taunt lines; a tap sends the
// chosen entry's 1-based id and closes the page.
class EmojisAndTauntMessages : public UI::Page {
public:
    explicit EmojisAndTauntMessages(const MatchState& match);
    ~EmojisAndTauntMessages() override;

    void OnEmojiClicked(int id);
    void OnTauntMessagesClicked(int id);
    void OnCloseClicked();

protected:
    void Awake() override;

private:
    const MatchState& match_;
    std::unique_ptr<EmojiMessage> emojiMessage_;
    std::unique_ptr<PredefinedTauntMessage> tauntMessage_;
};

// Gameplay/EmojisAndTauntMessages/Backdrop/Panel/{Card, Title, CloseButton,
//   Emojis/Emoji<id>Button (id 1..8), Taunts/Taunt<id>Button/Label (id 1..8)}, hidden until opened.
EmojisAndTauntMessages* BuildEmojisAndTauntMessages(Engine::Scene& scene, const MatchState& match);

}  // namespace Zorvik::GamePlay
