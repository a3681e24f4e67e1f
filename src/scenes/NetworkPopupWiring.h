#pragma once

#include "ui/Overlays.h"

namespace Zorvik::Networking {
class RestApiManager;
class PingHandler;
}  // namespace Zorvik::Networking

namespace Zorvik::Scenes {

// The network layer's reports answered by the popups and the busy overlay of "Init".
void ReportRequestErrorsWithPopups(Networking::RestApiManager& manager, const UI::Overlays& overlays);
void ReportConnectionWithPopups(Networking::PingHandler& ping, const UI::Overlays& overlays);

}  // namespace Zorvik::Scenes
