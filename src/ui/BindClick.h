#pragma once

#include "engine/Button.h"
#include "engine/Object.h"

namespace Zorvik::UI {

// Calls owner->method on every click of the button for as long as the owner lives; a button that is
// gone binds nothing.
template <class Owner>
void BindClick(const Engine::Ref<Engine::Button>& button, Owner* owner, void (Owner::*method)()) {
    if (!button) return;
    const Engine::Ref<Owner> self(owner);
    button->OnClick.Add([self, method] {
        if (Owner* live = self.Get()) (live->*method)();
    });
}

}  // namespace Zorvik::UI
