#pragma once

#include "engine/Engine.h"

namespace Zorvik::UI {

// A live component of type T other than `self` in the loaded scenes: one already in charge of what
// `self` would do.
template <class T>
bool HasOtherLive(const T* self) {
    if (!Engine::Engine::HasCurrent()) return false;
    for (const T* other : Engine::Engine::Current().Scenes().FindObjectsOfType<T>(true))
        if (other != self) return true;
    return false;
}

}  // namespace Zorvik::UI
