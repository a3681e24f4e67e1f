#pragma once

#include <utility>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "ui/LoadingScreen.h"

namespace Zorvik::Analytics {

// Reports the app's own moments: opening, loading, every page opened, going to the background and
// quitting. Lives beside the AnalyticsManager.
class AppEventsReporter : public Engine::Component {
public:
    explicit AppEventsReporter(Engine::Ref<UI::LoadingScreen> loading) : loading_(std::move(loading)) {}

    // "connection_drop" for every page on screen; the app calls it when it quits.
    static void ReportQuit();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void ReportPause(bool paused);

    Engine::Ref<UI::LoadingScreen> loading_;
    Engine::EventToken gameOpened_{};
    Engine::EventToken gameLoaded_{};
    Engine::EventToken pageOpened_{};
    Engine::EventToken paused_{};
};

}  // namespace Zorvik::Analytics
