#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "l10n/Localizer.h"
#include "ui/PopupArt.h"

namespace Zorvik::Account {

// Popups of the sign-in draw above its pages and the busy overlay, under the persistent popups.
inline constexpr int AccountPopupSortingOrder = 140;

// The label shows the text of `key` in the player's language and follows a change of language.
void Localize(Engine::Label* label, const std::string& key,
              Localization::TextFormat options = Localization::TextFormat::DEFAULT);

// A modal popup on its own canvas root `name`: <name>/<name>/Panel/{Ribbon/Title, Text}; the title and
// text come from the two keys. The inner frame is the page's panel root and starts hidden.
UI::Frame BuildModal(Engine::Scene& scene, const char* name, const std::string& titleKey,
                     const std::string& textKey, Engine::Vec2 panelSize = UI::PanelSize,
                     int sortingOrder = AccountPopupSortingOrder);

// A button whose caption comes from `key`.
UI::CustomButton* BuildLocalizedButton(Engine::GameObject* panel, const char* name, const std::string& key,
                                       Engine::Color color, Engine::Vec2 offset,
                                       Engine::Vec2 size = UI::ButtonSize);

// Phone numbers and codes are digits: the field refuses every other character, a leading "-" too.
void AcceptDigitsOnly(Engine::InputField& field);

// The one-time-code field: parent/OtpField with its Text and "- - - -" placeholder, digits only.
Engine::InputField* BuildCodeField(Engine::GameObject* parent, float width, Engine::Vec2 offset);

}  // namespace Zorvik::Account
