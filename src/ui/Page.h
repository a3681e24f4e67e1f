#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Zorvik::UI {

// A screen or popup of a scene: a root object that is shown and hidden, usually through the
// PageStacker. Subclasses override OnPageOpened / OnPageClosed to refresh their content and call the
// base.
class Page : public Engine::Component {
public:
    // The object that is shown and hidden; the page's own object when left unset.
    Engine::Ref<Engine::GameObject> panelRoot;
    // Opening this page hides the page on top of the stack.
    bool shouldHidePreviousPanel = true;
    // A page that is not stackable is only shown and hidden, never pushed.
    bool isStackable = true;
    bool allowBackButton = true;

    // Raised in this order: OnOpened after the root shows; OnPageClosedEvent (code callers),
    // then OnClosed (the scene's wiring) after it hides.
    Engine::Event<> OnOpened;
    Engine::Event<> OnPageClosedEvent;
    Engine::Event<> OnClosed;

    // Every page opened, with the name of its object: the analytics screen-name event listens here.
    static inline Engine::Event<const std::string&> OnAnyPageOpened;

    virtual void OnPageOpened();
    virtual void OnPageClosed();

    // The root exists and is shown.
    bool IsActive() const;
    bool IsEqual(const Page* page) const { return page == this; }
    bool CanHidePreviousPanel() const { return shouldHidePreviousPanel; }
    bool IsStackable() const { return isStackable; }
    bool AllowBackButton() const { return allowBackButton; }

    Engine::GameObject* PanelRoot() const;
};

}  // namespace Zorvik::UI
