/*
 * Builds the WebSocket session for ws addresses; with no TLS to set up, its securing step goes
 * straight on to the WebSocket handshake.
 */
#include "BeastConnectionOpening.h"
#include "BeastConnectionTraffic.h"

namespace Zorvik::Platform {

using PlainConnection = BeastConnection<beast::tcp_stream>;

template <>
void PlainConnection::SecureThenHandshake() {
    Handshake();
}

std::unique_ptr<BeastSession> CreatePlainSession(asio::io_context& context,
                                                 std::deque<PendingEvent>& events) {
    return std::make_unique<PlainConnection>(context, events, context);
}

}  // namespace Zorvik::Platform
