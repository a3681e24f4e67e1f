/*
 * Routes network trouble to the overlay that presents it; a null overlay skips its step, and a
 * server error is then logged.
 */
#include "ui/NetworkPopups.h"

#include "engine/Log.h"

namespace Zorvik::UI {

void ShowServerErrorPopup(const Overlays& overlays, int responseCode, const std::string& message) {
    // Done even when no popup exists, so the input-blocking overlay cannot stay up.
    if (overlays.loading) overlays.loading->Off();
    if (overlays.popup)
        overlays.popup->ShowServerError(responseCode, message);
    else
        Engine::Log::Warning("no popup for the server error ", responseCode, ": ", message);
}

void ShowSlowConnectionPopup(const Overlays& overlays, bool shown) {
    if (overlays.loading) overlays.loading->SetSlowInternetPopup(shown);
}

void ShowConnectionLostPopup(const Overlays& overlays, bool shown) {
    if (overlays.serverError) overlays.serverError->ShowNoInternetPopup(shown);
}

}  // namespace Zorvik::UI
