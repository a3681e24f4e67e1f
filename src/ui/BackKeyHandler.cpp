#include "ui/BackKeyHandler.h"

#include "engine/Input.h"
#include "ui/PageStacker.h"

namespace Zorvik::UI {

void BackKeyHandler::Update() {
    if (Engine::Input::GetKeyDown(Engine::Key::Back)) OnBackKey();
}

void BackKeyHandler::OnBackKey() {
    if (ignoreWhileWebPage && webPageOpen) return;
    if (Utility::Page* current = Utility::PageStacker::CurrentPage()) {
        if (!current->AllowBackButton()) return;
        Utility::PageStacker::RemovePage(current);
        return;
    }
    Utility::PageStacker::AddPage(fallbackPage.Get());
}

}  // namespace Zorvik::UI
