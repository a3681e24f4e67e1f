#pragma once

#include "engine/Object.h"
#include "ui/GenericPopup.h"
#include "ui/LoadingScreen.h"
#include "ui/PageStacker.h"
#include "ui/ServerErrorScreen.h"

namespace Zorvik::UI {

// The popups and the busy overlay of "Init", made once by its builder and handed to whoever shows
// them. Each is null where a scene has none.
struct Overlays {
    Engine::Ref<GenericPopup> popup;
    Engine::Ref<LoadingScreen> loading;
    Engine::Ref<ServerErrorScreen> serverError;
    // Empties the page stack at every scene switch once it follows the switcher.
    Engine::Ref<PageStackReset> pageStackReset;
};

}  // namespace Zorvik::UI
