#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "ui/Page.h"

namespace Zorvik::UI {

// The back key of a scene: it closes the current page, or with none open opens fallbackPage (the
// exit popup in the lobby, the side menu in a match). Left alone while an in-app web page is open,
// which handles the key itself.
class BackKeyHandler : public Engine::Component {
public:
    Engine::Ref<Page> fallbackPage;
    bool ignoreWhileWebPage = true;
    // Set by the owner of an in-app web page while it is open.
    bool webPageOpen = false;

    void OnBackKey();

protected:
    void Update() override;
};

}  // namespace Zorvik::UI
