#include "ui/NetworkPopups.h"

#include "ui/GenericPopup.h"
#include "ui/LoadingScreen.h"
#include "ui/ServerErrorScreen.h"

namespace Zorvik::UI {

void ShowServerErrorPopup(int responseCode, const std::string& message) {
    if (auto* loading = LoadingScreen::Instance()) loading->Off();
    GenericPopup::ShowServerError(responseCode, message);
}

void ShowSlowConnectionPopup(bool shown) {
    if (auto* screen = LoadingScreen::Instance()) screen->SetSlowInternetPopup(shown);
}

void ShowConnectionLostPopup(bool shown) {
    if (auto* screen = ServerErrorScreen::Instance()) screen->ShowNoInternetPopup(shown);
}

}  // namespace Zorvik::UI
