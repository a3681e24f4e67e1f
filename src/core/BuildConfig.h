#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace Zorvik::Core {

// Applies the build's log switch when "Init" starts, and announces the app's opening at its first
// update.
class BuildConfig : public Engine::Component {
public:
    // Raised at the first update of the BuildConfig in "Init": the analytics game-open and
    // device-info events hang on it.
    Engine::Event<> OnGameOpened;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Zorvik::Core
