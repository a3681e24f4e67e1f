#pragma once

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "ui/BackKeyHandler.h"
#include "ui/ExitPopup.h"
#include "ui/Overlays.h"

namespace Zorvik::UI {

// Popups draw above the content scenes and above the splash and the busy overlay (100): the exit
// question must be seen whenever the back key asks it, and a failed start-up check be read and
// dismissed.
inline constexpr int ExitPopupSortingOrder = 150;
inline constexpr int GenericPopupSortingOrder = 200;
inline constexpr int ServerErrorSortingOrder = 210;

// The persistent popups of "Init":
//   Init/GenericPopup/PopUp/Panel/{Ribbon/Title, Text, OkayButton}
//   Init/ServerErrorScreen/ErrorPopup/Panel/{Ribbon/Title, Text, OkayButton}
//   Init/ServerErrorScreen/InternetPopup/Panel/{Ribbon/Title, Text, OkayButton}
// and Init/PageStackReset, which empties the page stack at every switch of the switcher it follows. The
// popup, the server-error screen and the reset are handed back, without the loading screen, for the
// builder to wire and keep.
Overlays BuildPersistentPopups(Engine::Scene& scene);

// <scene>/ExitPopup/Popup/Panel/{Ribbon/Title, Text, ExitYesButton, ExitNoButton}, hidden.
ExitPopup* BuildExitPopup(Engine::Scene& scene);

// Gives the scene of sceneRoot its exit popup and puts on sceneRoot the back-key handling that opens
// it when no page is open.
BackKeyHandler* AttachBackKeyHandler(Engine::GameObject* sceneRoot);

}  // namespace Zorvik::UI
