/*
 * Shows and hides a page's root object and then raises the page's events one by one through a
 * guard, so listeners see the new state and one that throws does not stop the next event.
 */
#include "ui/Page.h"

#include <exception>

#include "engine/Log.h"

namespace Zorvik::UI {

namespace {

// A listener's failure must not leave the page half opened or closed.
template <class Event, class... Args>
void InvokeGuarded(const Event& event, const Args&... args) {
    try {
        event.Invoke(args...);
    } catch (const std::exception& error) {
        Engine::Log::Error("Exception : ", error.what());
    } catch (...) {
        Engine::Log::Error("Exception : unknown");
    }
}

}  // namespace

Engine::GameObject* Page::PanelRoot() const { return panelRoot ? panelRoot.Get() : gameObject(); }

bool Page::IsActive() const {
    const Engine::GameObject* root = PanelRoot();
    // A root queued for destruction already counts as closed.
    return root && !root->IsDestroyPending() && root->ActiveSelf();
}

void Page::OnPageOpened() {
    if (Engine::GameObject* root = PanelRoot()) root->SetActive(true);
    InvokeGuarded(OnOpened);
    // Passes the name of the page's own object, even when panelRoot is another one.
    InvokeGuarded(OnAnyPageOpened, gameObject()->Name());
}

void Page::OnPageClosed() {
    if (Engine::GameObject* root = PanelRoot()) root->SetActive(false);
    InvokeGuarded(OnPageClosedEvent);
    InvokeGuarded(OnClosed);
}

}  // namespace Zorvik::UI
