#pragma once

#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Types.h"
#include "ui/PageStacker.h"

namespace Zorvik::GamePlay {

// The text of a key in the current language; the key itself while no localiser runs.
std::string LocalizedText(std::string_view key);

// A decorative label (see UI::AddText) that shows the text of `key` and follows language changes.
Engine::Label* AddLocalizedText(Engine::GameObject* parent, const std::string& name, std::string_view key,
                                Engine::Vec2 size, Engine::Vec2 offset, float fontSize, Engine::Color color,
                                bool bold);

// Closes the page of type T when it is open; a page that is not open leaves the stack untouched.
template <class T>
void CloseIfOpen() {
    T* page = UI::PageStacker::GetPage<T>();
    if (page && page->IsActive()) UI::PageStacker::RemovePage(page);
}

}  // namespace Zorvik::GamePlay
