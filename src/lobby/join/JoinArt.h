#pragma once

#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace Zorvik::Lobby {

// A gold coin bearing the rupee sign, the inline sprite "<sprite=0>" of money labels.
Engine::SpritePtr RupeeSprite();

// Gives a money label its rupee sprite.
void UseRupeeSprite(Engine::Label& label);

}  // namespace Zorvik::Lobby
