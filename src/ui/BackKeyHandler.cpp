/*
 * Turns a press of the back key into a page change through PageStacker. A current page that
 * refuses the key uses it up: nothing closes, and the fallback page does not open either.
 */
#include "ui/BackKeyHandler.h"

#include "engine/Input.h"
#include "ui/PageStacker.h"

namespace Zorvik::UI {

void BackKeyHandler::Update() {
    if (Engine::Input::GetKeyDown(Engine::Key::Back)) OnBackKey();
}

void BackKeyHandler::OnBackKey() {
    if (ignoreWhileWebPage && webPageOpen) return;
    if (Page* current = PageStacker::CurrentPage()) {
        if (!current->AllowBackButton()) return;
        PageStacker::RemovePage(current);
        return;
    }
    PageStacker::AddPage(fallbackPage.Get());
}

}  // namespace Zorvik::UI
