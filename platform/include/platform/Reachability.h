#pragma once

#include "engine/Event.h"

namespace Zorvik::Platform {

// Whether the network can be reached at all; says nothing about the game server itself.
class Reachability {
public:
    virtual ~Reachability() = default;

    virtual bool IsReachable() const = 0;

    // Raised with the new state whenever it flips.
    Engine::Event<bool> OnChanged;
};

}  // namespace Zorvik::Platform
