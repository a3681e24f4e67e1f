#pragma once

#include <string>

#include "ui/Overlays.h"

namespace Zorvik::UI {

// What the player sees when the network reports trouble: the "Init" scene's busy overlay, generic
// popup and connection popups. Each does nothing while its screen is missing.

// Hides the busy overlay and shows the server's error unless its caller presents that code itself.
void ShowServerErrorPopup(const Overlays& overlays, int responseCode, const std::string& message);
void ShowSlowConnectionPopup(const Overlays& overlays, bool shown);
void ShowConnectionLostPopup(const Overlays& overlays, bool shown);

}  // namespace Zorvik::UI
