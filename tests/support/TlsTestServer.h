#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Zorvik::Testing {

// A loopback HTTPS and WSS server with a freshly made self-signed certificate for 127.0.0.1. HTTP
// requests get a success envelope; a WebSocket upgrade gets a socket that echoes every text.
class TlsTestServer {
public:
    TlsTestServer();
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    std::uint16_t Port() const;
    // The certificate as a PEM file: the CA bundle that trusts this server and nothing else.
    const std::string& CertificatePath() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace Zorvik::Testing
