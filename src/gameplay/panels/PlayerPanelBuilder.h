#pragma once

#include "core/PlayerSettings.h"
#include "core/Session.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Types.h"

namespace Zorvik::GamePlay {

class Player;

// Where the panel sits against its anchor: the avatar towards the board's edge, the name and score
// beside it on the inner side.
enum class PanelSide { Left, Right };

// A seat panel under anchor (the house's empty anchor object), hidden until the controller seats a
// player:
//   <anchor>/PlayerPanel/{Card, Avatar/{Track, Timer, Disc, DefaultAvatar, Picture, LoadingIcon,
//     DiceMask, PlayerMask}, Crown, PlayerName, MoverLabel, PointsCaption, Points,
//     SkippedChances/Panel/{FirstSkip, SecondSkip, ThirdSkip}, AddScoreText, ChatPanel/ChatText, Emoji}
// houseColor tints the card's edge; baseBoard is the house's board corner that flashes during the
// seat's turn (may be null).
Player* BuildPlayerPanel(Engine::GameObject* anchor, const Core::PlayerSettings& settings,
                         const Core::Session& session, Engine::Color houseColor, PanelSide side,
                         Engine::Image* baseBoard = nullptr);

}  // namespace Zorvik::GamePlay
