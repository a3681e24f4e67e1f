#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

namespace Zorvik::Testing {

// A pointer press and release on the object's centre, as a player taps, each followed by one frame.
inline void TapCentre(Engine::Engine& engine, Engine::GameObject* object, double frameSeconds) {
    const Engine::Vec2 centre = object->ScreenRect().Center();
    engine.GetInput().QueuePointer({Engine::PointerEvent::Type::Down, centre, {}});
    engine.Frame(frameSeconds);
    engine.GetInput().QueuePointer({Engine::PointerEvent::Type::Up, centre, {}});
    engine.Frame(frameSeconds);
}

}  // namespace Zorvik::Testing
