#pragma once

#include "core/PlayerSettings.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "l10n/Localizer.h"

namespace Zorvik::Localization {

// Builds the language page under `parent`: "LanguageScreen" with "Title", "EnglishButton" and
// "HindiButton" (toggles of one group, each with "Checkmark" and "Label") and "ContinueButton", driven
// by a SelectLanguageScreenController on "LanguageScreen" that keeps the choice in `settings` and
// switches `localizer` to it. Returns "LanguageScreen".
Engine::GameObject* BuildLanguageScreen(Engine::GameObject* parent, Core::PlayerSettings& settings,
                                        const Engine::Ref<Localizer>& localizer);

}  // namespace Zorvik::Localization
