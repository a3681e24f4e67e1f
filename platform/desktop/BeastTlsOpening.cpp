/*
 * Compiles the opening of a TLS WebSocket connection: the TLS handshake comes first, and the
 * WebSocket handshake follows only if it succeeds.
 */
#include <openssl/err.h>
#include <openssl/ssl.h>

#include "BeastConnectionOpening.h"
#include "BeastTlsConnection.h"

namespace Zorvik::Platform {

template <>
void TlsConnection::SecureThenHandshake() {
    // The name goes out in the handshake's first message, so it must be set before
    // async_handshake.
    if (!SSL_set_tlsext_host_name(ws_.next_layer().native_handle(), url_.host.c_str())) {
        return Fail(beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()));
    }
    ws_.next_layer().set_verify_callback(asio::ssl::host_name_verification(url_.host));
    ws_.next_layer().async_handshake(asio::ssl::stream_base::client, [this](beast::error_code ec) {
        if (dying_) return;
        if (ec) return Fail(ec);
        Handshake();
    });
}

// Instantiated here so that units which see only the declarations can link to them.
template void BeastConnection<TlsStream>::Open(const ParsedUrl&, const WebSocketHeaders&, double);
template void BeastConnection<TlsStream>::Connect(const tcp::resolver::results_type&);
template void BeastConnection<TlsStream>::Handshake();

std::unique_ptr<BeastSession> CreateTlsSession(asio::io_context& context, asio::ssl::context& tls,
                                               std::deque<PendingEvent>& events) {
    return std::make_unique<TlsConnection>(context, events, context, tls);
}

}  // namespace Zorvik::Platform
