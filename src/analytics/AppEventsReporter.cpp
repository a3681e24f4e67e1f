/*
 * Ties app signals to analytics events: Awake subscribes to them and OnDestroy removes the same
 * subscriptions by their tokens. Pausing and quitting concern whatever is on screen, so both send
 * one event for each active page that PagesOnScreen finds.
 */
#include "analytics/AppEventsReporter.h"

#include <string>
#include <vector>

#include "analytics/AnalyticsEventsManager.h"
#include "engine/Engine.h"
#include "ui/LoadingScreen.h"
#include "ui/Page.h"

namespace Zorvik::Analytics {

namespace {

// Without a current engine the list is empty, and a pause or quit report sends nothing.
std::vector<std::string> PagesOnScreen() {
    std::vector<std::string> names;
    if (!Engine::Engine::HasCurrent()) return names;
    for (const UI::Page* page : Engine::Engine::Current().Scenes().FindObjectsOfType<UI::Page>(true))
        if (page->IsActive()) names.push_back(page->gameObject()->Name());
    return names;
}

}  // namespace

void AppEventsReporter::Awake() {
    // Must be set before Awake; if it is null, only the game-open and device events are lost.
    if (buildConfig) {
        gameOpened_ = buildConfig->OnGameOpened.Add([] {
            AnalyticsEventsManager::TriggerGameOpenEvent();
            AnalyticsEventsManager::TriggerDeviceInfoEvent();
        });
    }
    if (loading_)
        gameLoaded_ = loading_->OnGameLoaded.Add([] { AnalyticsEventsManager::TriggerLoadTimeEvent(); });
    pageOpened_ = UI::Page::OnAnyPageOpened.Add(
        [](const std::string& name) { AnalyticsEventsManager::TriggerScreenNameEvent(name); });
    paused_ = Engine::Engine::Current().OnApplicationPaused.Add(&AppEventsReporter::ReportPause);
}

// The page event is static and outlives this component: without the removal, a reporter built
// later would report each page twice.
void AppEventsReporter::OnDestroy() {
    if (buildConfig) buildConfig->OnGameOpened.Remove(gameOpened_);
    if (loading_) loading_->OnGameLoaded.Remove(gameLoaded_);
    UI::Page::OnAnyPageOpened.Remove(pageOpened_);
    if (Engine::Engine::HasCurrent()) Engine::Engine::Current().OnApplicationPaused.Remove(paused_);
}

void AppEventsReporter::ReportPause(bool paused) {
    for (const std::string& name : PagesOnScreen())
        AnalyticsEventsManager::TriggerAppBackgroundEvent(paused, name);
}

void AppEventsReporter::ReportQuit() {
    for (const std::string& name : PagesOnScreen()) AnalyticsEventsManager::TriggerConnectionDropEvent(name);
}

}  // namespace Zorvik::Analytics
