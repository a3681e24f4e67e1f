#pragma once

namespace Zorvik::Networking {
class RestApiManager;
class PingHandler;
}  // namespace Zorvik::Networking

namespace Zorvik::Scenes {

// The network layer's reports answered by the popups and the busy overlay of "Init".
void ReportRequestErrorsWithPopups(Networking::RestApiManager& manager);
void ReportConnectionWithPopups(Networking::PingHandler& ping);

}  // namespace Zorvik::Scenes
