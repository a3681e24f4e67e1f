#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace Zorvik::Account {

// The server's notices in the lobby, each a modal popup:
//   <scene>/ServerNotices/{ForcedUpdatePopup, UpdateAvailablePopup, OutsideRegionPopup,
//                          BeforeMaintenancePopup, MaintenancePopup}/Panel/...
class ServerNotices : public Engine::Component {
public:
    // Opens the store listing in the device's browser; set by the builder.
    std::function<void(const std::string&)> openUrl;
    // The store listing, from the deployment links; set by the builder.
    std::string storeUrl;

    Engine::Ref<Engine::GameObject> forcedUpdatePopup;
    Engine::Ref<Engine::GameObject> updateAvailablePopup;
    Engine::Ref<Engine::GameObject> outsideRegionPopup;
    Engine::Ref<Engine::Label> outsideRegionText;
    Engine::Ref<Engine::GameObject> beforeMaintenancePopup;
    Engine::Ref<Engine::GameObject> maintenancePopup;
    // The start time and date, one line on each maintenance popup.
    Engine::Ref<Engine::Label> beforeWhenText;
    Engine::Ref<Engine::Label> maintenanceWhenText;

    void OpenStore() const;

    // No way on: only the store listing.
    void ShowForcedUpdate();
    void ShowUpdateAvailable();
    void ShowOutsideRegion(const std::string& region);
    // The advance notice before `startTime` (Unix seconds), the blocking one once it has begun.
    void SetMaintenancePopup(bool started, std::int64_t startTime);

    static constexpr const char* OutsideRegionHindiStart = "कृपया तब दोबारा कोशिश करें जब आप ";
    static constexpr const char* OutsideRegionHindiMiddle = " से बाहर हों, चिंता न करें, आपका पैसा सुरक्षित है। ";
    static constexpr const char* OutsideRegionHindiEnd =
        " से बाहर होने पर आप अपने वॉलेट से जीती हुई राशि निकाल सकते हैं!!!";

    // In the player's language, around the region's name.
    static std::string OutsideRegionText(const std::string& region);
    // "hh:mm AM" and "dd-MM-yyyy" of a Unix time in local time.
    static std::string TimeText(std::int64_t unixSeconds);
    static std::string DateText(std::int64_t unixSeconds);
};

ServerNotices* BuildServerNotices(Engine::Scene& scene);

}  // namespace Zorvik::Account
