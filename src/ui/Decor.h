#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"

namespace Zorvik::UI {

// A child image that only decorates: the pointer passes through it. Centred at an offset from the
// parent's centre.
Engine::Image* AddDecor(Engine::GameObject* parent, const std::string& name, Engine::Vec2 size,
                        Engine::Vec2 offset, Engine::Color color,
                        Engine::ImageShape shape = Engine::ImageShape::Rect, float radius = 0);

// A child label that only shows text: the pointer passes through it. Centred like AddDecor.
Engine::Label* AddText(Engine::GameObject* parent, const std::string& name, const std::string& text,
                       Engine::Vec2 size, Engine::Vec2 offset, float fontSize, Engine::Color color,
                       bool bold);

}  // namespace Zorvik::UI
