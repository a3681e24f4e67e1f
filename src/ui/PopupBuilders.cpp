/*
 * Assembles the popups in code and connects their parts to the components that drive them. Each
 * popup gets its own canvas root with a sorting order, then its component, then one or more frames
 * with buttons, whose objects are stored in the component's fields. The component therefore exists
 * before its fields are set, and the functions offered to callers hold a BuildScope until all of
 * it is connected. What is built here is only structure and first captions; showing and hiding is
 * left to the components.
 */
#include "ui/PopupBuilders.h"

#include "engine/Graphic.h"
#include "engine/Lifecycle.h"
#include "l10n/LocalizationConstants.h"
#include "ui/GenericPopup.h"
#include "ui/PageStacker.h"
#include "ui/PopupArt.h"
#include "ui/ServerErrorScreen.h"

namespace Zorvik::UI {

namespace {

using Engine::GameObject;
using Engine::Vec2;
using Localization::LocalizationConstants;

// Measured down from the card's centre: 220 - 80 = 140. A button 96 high then spans 92 to 188,
// which leaves 32 units to the card's bottom edge.
constexpr float ButtonY = PanelSize.y / 2 - 80;

GameObject* CanvasRoot(Engine::Scene& scene, const char* name, int sortingOrder) {
    GameObject* root = scene.CreateRoot(name);
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
    return root;
}

GenericPopup* BuildGenericPopup(Engine::Scene& scene) {
    GameObject* root = CanvasRoot(scene, "GenericPopup", GenericPopupSortingOrder);
    // The component sits on the canvas root, while the part that is hidden is the frame below it,
    // so hiding the popup does not deactivate the component.
    auto* popup = root->AddComponent<GenericPopup>();
    const Frame frame = BuildFrame(root, "PopUp");
    CustomButton* okay =
        BuildButton(frame.panel, "OkayButton", LocalizationConstants::OKAY_ENGLISH, Green, {0, ButtonY});
    popup->popUp = frame.root;
    popup->title = frame.title;
    popup->content = frame.text;
    popup->buttonName = Caption(*okay);
    popup->okayButton = okay;
    return popup;
}

ServerErrorScreen* BuildServerErrorScreen(Engine::Scene& scene) {
    GameObject* root = CanvasRoot(scene, "ServerErrorScreen", ServerErrorSortingOrder);
    auto* screen = root->AddComponent<ServerErrorScreen>();

    const Frame error = BuildFrame(root, "ErrorPopup");
    screen->errorPopup = error.root;
    screen->errorTitle = error.title;
    screen->errorMessage = error.text;
    CustomButton* serverOk =
        BuildButton(error.panel, "OkayButton", LocalizationConstants::OKAY_ENGLISH, Green, {0, ButtonY});
    screen->serverOkButton = serverOk;
    screen->serverOkLabel = Caption(*serverOk);

    const Frame internet = BuildFrame(root, "InternetPopup");
    screen->internetPopup = internet.root;
    screen->internetTitle = internet.title;
    screen->message = internet.text;
    // The dots and the button below share one spot; ShowNoInternetPopup shows one and hides the
    // other.
    screen->waitingIndicator = BuildWaitingDots(internet.panel, "WaitingDots", {0, ButtonY});
    CustomButton* ok =
        BuildButton(internet.panel, "OkayButton", LocalizationConstants::OKAY_ENGLISH, Blue, {0, ButtonY});
    screen->okButton = ok;
    screen->okLabel = Caption(*ok);
    return screen;
}

}  // namespace

Overlays BuildPersistentPopups(Engine::Scene& scene) {
    // The scope needs a name to last until the function returns; an unnamed temporary would end on
    // this line.
    const Engine::BuildScope scope;
    Overlays overlays;
    overlays.pageStackReset = scene.CreateRoot("PageStackReset")->AddComponent<PageStackReset>();
    overlays.popup = BuildGenericPopup(scene);
    overlays.serverError = BuildServerErrorScreen(scene);
    return overlays;
}

ExitPopup* BuildExitPopup(Engine::Scene& scene) {
    const Engine::BuildScope scope;
    GameObject* root = CanvasRoot(scene, "ExitPopup", ExitPopupSortingOrder);
    auto* popup = root->AddComponent<ExitPopup>();
    const Frame frame = BuildFrame(root, "Popup");
    constexpr Vec2 size{230, 92};
    // Buttons 230 wide at -130 and 130 span -245 to -15 and 15 to 245, leaving a gap of 30 between
    // them.
    CustomButton* yes =
        BuildButton(frame.panel, "ExitYesButton", ExitPopup::YesEnglish, Red, {-130, ButtonY}, size);
    CustomButton* no =
        BuildButton(frame.panel, "ExitNoButton", ExitPopup::NoEnglish, Green, {130, ButtonY}, size);
    // Page shows and hides this object instead of its own, so the canvas root stays active.
    popup->panelRoot = frame.root;
    popup->title = frame.title;
    popup->question = frame.text;
    popup->yesButton = yes;
    popup->noButton = no;
    popup->yesLabel = Caption(*yes);
    popup->noLabel = Caption(*no);
    return popup;
}

BackKeyHandler* AttachBackKeyHandler(GameObject* sceneRoot) {
    // BuildExitPopup opens a scope of its own inside this one, which stays open until fallbackPage
    // is set.
    const Engine::BuildScope scope;
    auto* handler = sceneRoot->AddComponent<BackKeyHandler>();
    handler->fallbackPage = BuildExitPopup(*sceneRoot->GetScene());
    return handler;
}

}  // namespace Zorvik::UI
