/*
 * Shows the server's announcements about updates, region limits and maintenance as popups that are
 * built once under one canvas and then switched by activating them. The show methods set any
 * variable text first and skip references that are null. The two maintenance popups work as a
 * pair, of which one call shows one and hides the other. The builder creates the frames, attaches
 * the button actions and fills in the component's fields.
 */
#include "account/ServerNotices.h"

#include <ctime>

#include "account/AccountArt.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "l10n/Localizer.h"
#include "ui/PopupArt.h"

namespace Zorvik::Account {

namespace {

// Higher than the sorting order of the terms page (25) and of the ad placeholder (90).
constexpr int NoticeSortingOrder = 160;
// The place of the button in popups that have just one; the optional update popup positions its
// two itself.
constexpr Engine::Vec2 FirstButton{0, 150};

// Converts by the device's time zone, so the same instant reads differently from place to place.
// localtime_r fills the caller's struct and not a shared static one.
std::tm LocalTime(std::int64_t unixSeconds) {
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

// The buffer holds 31 characters and the terminator, ample for the two formats used here (8 and 10
// characters). A longer format needs a larger buffer, since strftime leaves the contents undefined
// when the result does not fit.
std::string Format(std::int64_t unixSeconds, const char* format) {
    const std::tm local = LocalTime(unixSeconds);
    char text[32] = {};
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// An empty textKey leaves the body label without a localization key, for a popup whose text is
// composed at run time, such as the region notice with its region name.
UI::Frame Notice(Engine::GameObject* parent, const char* name, const std::string& titleKey,
                 const std::string& textKey) {
    UI::Frame frame = UI::BuildFrame(parent, name);
    Localize(frame.title, titleKey);
    if (!textKey.empty()) Localize(frame.text, textKey);
    return frame;
}

UI::CustomButton* BuildButton(Engine::GameObject* panel, const char* name, const char* key,
                              Engine::Color color, Engine::Vec2 offset, Engine::Vec2 size = UI::ButtonSize) {
    return BuildLocalizedButton(panel, name, key, color, offset, size);
}

void Quit() { Engine::Engine::Current().RequestQuit(); }

}  // namespace

void ServerNotices::OpenStore() const {
    Engine::Log::Info("Opening the store listing");
    if (openUrl) openUrl(storeUrl);
}

void ServerNotices::ShowForcedUpdate() {
    if (forcedUpdatePopup) forcedUpdatePopup->SetActive(true);
}

void ServerNotices::ShowUpdateAvailable() {
    if (updateAvailablePopup) updateAvailablePopup->SetActive(true);
}

// The text is set before the popup is activated, so it never opens with an earlier region's name.
// The sentence is composed in the language in force at this call.
void ServerNotices::ShowOutsideRegion(const std::string& region) {
    if (outsideRegionText) outsideRegionText->SetText(OutsideRegionText(region));
    if (outsideRegionPopup) outsideRegionPopup->SetActive(true);
}

// Both labels get the same text, so whichever popup is shown has the right time. Each call leaves
// one popup active: started = true swaps the advance notice for the blocking one, and a repeated
// call with false reopens an advance notice the player had closed.
void ServerNotices::SetMaintenancePopup(bool started, std::int64_t startTime) {
    // For a startTime of 0 on a device set to UTC this gives "12:00 AM   01-01-1970".
    const std::string when = TimeText(startTime) + "   " + DateText(startTime);
    for (const auto& label : {beforeWhenText, maintenanceWhenText})
        if (label) label->SetText(when);
    if (beforeMaintenancePopup) beforeMaintenancePopup->SetActive(!started);
    if (maintenancePopup) maintenancePopup->SetActive(started);
}

// The region's name goes in twice in either language. The Hindi text passes through the character
// replacer as a whole, after the name is in place.
std::string ServerNotices::OutsideRegionText(const std::string& region) {
    if (Localization::Localizer::IsHindi())
        return Localization::Localizer::Instance()->CharReplacer().UpdateHindiText(
            OutsideRegionHindiStart + region + OutsideRegionHindiMiddle + region + OutsideRegionHindiEnd);
    return "Please try again when you are outside " + region +
           ", Don't worry, your money is safe. You can still withdraw your winnings money from your wallet "
           "once you are out of " +
           region + "!!!";
}

std::string ServerNotices::TimeText(std::int64_t unixSeconds) { return Format(unixSeconds, "%I:%M %p"); }

std::string ServerNotices::DateText(std::int64_t unixSeconds) { return Format(unixSeconds, "%d-%m-%Y"); }

ServerNotices* BuildServerNotices(Engine::Scene& scene) {
    Engine::GameObject* root = scene.CreateRoot("ServerNotices");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = NoticeSortingOrder;
    auto* notices = root->AddComponent<ServerNotices>();
    const Engine::Ref<ServerNotices> self(notices);
    // One action shared by both update popups; it tests its reference before use, as the buttons
    // hold it for as long as they live.
    const auto openStore = [self] {
        if (self) self->OpenStore();
    };

    const auto forced = Notice(root, "ForcedUpdatePopup", "UPDATE_REQUIRED_TITLE", "UPDATE_REQUIRED_TEXT");
    BuildButton(forced.panel, "UpdateButton", "UPDATE_BUTTON", UI::Green, FirstButton)
        ->OnClick.Add(openStore);
    notices->forcedUpdatePopup = Engine::Ref<Engine::GameObject>(forced.root);

    const auto available =
        Notice(root, "UpdateAvailablePopup", "UPDATE_AVAILABLE_TITLE", "UPDATE_AVAILABLE_TEXT");
    // Two 280 wide buttons at x -160 and 160 leave a gap of 40 between them. Closing only
    // deactivates the popup, so ShowUpdateAvailable can bring it back.
    BuildButton(available.panel, "UpdateButton", "UPDATE_BUTTON", UI::Green, {-160, 150}, {280, 96})
        ->OnClick.Add(openStore);
    Engine::GameObject* availableRoot = available.root;
    BuildButton(available.panel, "CloseButton", "CLOSE_BUTTON", UI::Red, {160, 150}, {280, 96})
        ->OnClick.Add([availableRoot = Engine::Ref<Engine::GameObject>(availableRoot)] {
            if (availableRoot) availableRoot->SetActive(false);
        });
    notices->updateAvailablePopup = Engine::Ref<Engine::GameObject>(available.root);

    // No text key here: the frame's own label is kept as outsideRegionText and filled by
    // ShowOutsideRegion.
    const auto region = Notice(root, "OutsideRegionPopup", "NOT_AVAILABLE_TITLE", "");
    BuildButton(region.panel, "OkayButton", "OKAY_BUTTON", UI::Blue, FirstButton)->OnClick.Add(Quit);
    notices->outsideRegionPopup = Engine::Ref<Engine::GameObject>(region.root);
    notices->outsideRegionText = Engine::Ref<Engine::Label>(region.text);

    const auto before = Notice(root, "BeforeMaintenancePopup", "MAINTENANCE_TITLE", "MAINTENANCE_SOON_TEXT");
    Engine::GameObject* beforeRoot = before.root;
    // Okay merely hides this advance notice, whereas the button of the same name on the region
    // popup quits the app.
    BuildButton(before.panel, "OkayButton", "OKAY_BUTTON", UI::Blue, FirstButton)
        ->OnClick.Add([beforeRoot = Engine::Ref<Engine::GameObject>(beforeRoot)] {
            if (beforeRoot) beforeRoot->SetActive(false);
        });
    notices->beforeMaintenancePopup = Engine::Ref<Engine::GameObject>(before.root);

    const auto during = Notice(root, "MaintenancePopup", "UNDER_MAINTENANCE_TITLE", "UNDER_MAINTENANCE_TEXT");
    BuildButton(during.panel, "QuitButton", "QUIT_BUTTON", UI::Red, FirstButton)->OnClick.Add(Quit);
    notices->maintenancePopup = Engine::Ref<Engine::GameObject>(during.root);

    // Adds the same line to both maintenance panels, empty until SetMaintenancePopup fills it. The
    // field is chosen by comparing the panel pointer, and whatever is not the advance notice goes
    // to maintenanceWhenText, so a third panel would need a case of its own.
    for (Engine::GameObject* panel : {before.panel, during.panel}) {
        Engine::GameObject* line = Engine::GameObject::Create("When", panel);
        line->Rect().Center({520, 50}, {0, 70});
        auto* label = line->AddComponent<Engine::Label>();
        label->fontSize = 34;
        label->bold = true;
        label->color = UI::Ink;
        label->alignment = Engine::TextAlign::Center;
        (panel == before.panel ? notices->beforeWhenText : notices->maintenanceWhenText) =
            Engine::Ref<Engine::Label>(label);
    }
    return notices;
}

}  // namespace Zorvik::Account
