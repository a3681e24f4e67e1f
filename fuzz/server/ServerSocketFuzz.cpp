#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzServer.h"

namespace {

using namespace Zorvik::Server;
using namespace std::chrono_literals;

}  // namespace

// Whatever a signed-in player sends on the socket during a match, one message a line, the server
// goes on with the match and stays up.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::FuzzServer core;
    const std::optional<std::string> signedIn = core.GuestLogin("fuzz-device");
    Fuzz::Require(signedIn.has_value(), "ServerSocketFuzz", "a new guest could not sign in");
    const std::string token = *signedIn;
    const ConnectionId socket = core.OpenSocket(token);
    core.Post("/api/tournament/join", "tournament_id=1", token);
    core.Advance(2s);
    const std::string userId = core.server.State().sessions.Find(token)->userId;
    Fuzz::Require(core.server.State().hall.IsPlaying(userId), "ServerSocketFuzz", "no match began");
    std::string_view messages(reinterpret_cast<const char*>(data), size);
    while (!messages.empty()) {
        const std::size_t end = messages.find('\n');
        core.server.OnSocketText(socket, messages.substr(0, end));
        core.Advance(1s);
        messages = end == std::string_view::npos ? std::string_view() : messages.substr(end + 1);
    }
    return 0;
}
