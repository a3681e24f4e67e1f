#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzServer.h"

namespace {

using namespace Zorvik::Server;

struct Route {
    char key;
    std::string_view target;
};

// The first byte names where the form goes; any other byte picks one by its value. "/ws?" takes
// the rest as the query of a socket upgrade.
constexpr std::array Routes = {
    Route{'c', "/api/config/get"},
    Route{'l', "/api/user/login"},
    Route{'p', "/api/user/phone/verify"},
    Route{'o', "/api/user/logout"},
    Route{'m', "/api/user/master/data"},
    Route{'s', "/api/user/home/screen"},
    Route{'u', "/api/user/update"},
    Route{'d', "/api/user/details"},
    Route{'h', "/api/user/game/history"},
    Route{'t', "/api/tournament/list"},
    Route{'j', "/api/tournament/join"},
    Route{'x', "/api/tournament/cancel"},
    Route{'a', "/api/room/active"},
    Route{'n', "/api/room/user/turn"},
    Route{'B', "/admin/ban"},
    Route{'U', "/admin/unban"},
    Route{'L', "/admin/logout"},
    Route{'M', "/admin/maintenance"},
    Route{'V', "/admin/update-available"},
    Route{'C', "/admin/credit"},
    Route{'w', "/ws?"},
};

const Route& RouteOf(std::uint8_t byte) {
    for (const Route& route : Routes)
        if (static_cast<std::uint8_t>(route.key) == byte) return route;
    return Routes[byte % Routes.size()];
}

}  // namespace

// Whatever form a signed-in player or the operator sends, the server answers with an envelope and
// stays up; the player's first account is user 1001.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Route& route = RouteOf(data[0]);
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    Fuzz::FuzzServer core;
    const std::optional<std::string> signedIn = core.GuestLogin("fuzz-device");
    Fuzz::Require(signedIn.has_value(), "ServerFormFuzz", "a new guest could not sign in");
    const std::string token = *signedIn;
    if (route.target == "/ws?") {
        HttpRequest upgrade;
        upgrade.method = "GET";
        upgrade.target = std::string(route.target) + body;
        upgrade.accessToken = token;
        const SocketAdmission admission = core.server.AdmitSocket(upgrade);
        Fuzz::Require(admission.accepted || Fuzz::IsEnvelope(admission.refusal), "ServerFormFuzz",
                      "a refused socket was not answered with an envelope");
        return 0;
    }
    const HttpResponse answer = core.Post(std::string(route.target), body, token);
    Fuzz::Require(answer.status == 200 || answer.status == 404, "ServerFormFuzz", "an unexpected status");
    Fuzz::Require(Fuzz::IsEnvelope(answer), "ServerFormFuzz", "an answer was not an envelope");
    core.Advance(std::chrono::seconds(2));
    return 0;
}
