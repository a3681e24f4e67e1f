/*
 * Sends one HTTPS request and opens one secure WebSocket against a loopback TLS server, for each
 * choice of certificate bundle given to the client. The fixture holds two servers: one is
 * contacted, the other only lends a certificate path that must not be accepted. Each client is
 * driven by polling on the test thread, and its callbacks write into locals that the wait
 * condition reads.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/Http.h"
#include "platform/WebSocket.h"
#include "support/TlsTestServer.h"

namespace Zorvik::Platform {
namespace {

using Testing::TlsTestServer;

// Polls until done or a generous limit; the limit only keeps a broken build from hanging.
void PollUntil(const std::function<void()>& poll, const std::function<bool()>& done) {
    // A timeout is not reported, so the caller has to check the outcome itself.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

enum class Trust { ThisServer, System, OtherServer };

struct TlsCase {
    const char* name;
    Trust trust;
    bool connects;
};

class TlsVerification : public testing::TestWithParam<TlsCase> {
protected:
    std::string Bundle() const {
        switch (GetParam().trust) {
            case Trust::ThisServer:
                return server_.CertificatePath();
            case Trust::OtherServer:
                return other_.CertificatePath();
            case Trust::System:
                return {};
        }
        return {};
    }

    TlsTestServer server_;
    TlsTestServer other_;
};

TEST_P(TlsVerification, HttpsAnswersOnlyWhenTheBundleTrustsTheServer) {
    auto client = CreateHttpClient({Bundle()});
    HttpRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(server_.Port()) + "/api/config/get";
    bool done = false;
    HttpResponse answer;
    client->Send(request, [&](const HttpResponse& response) {
        answer = response;
        done = true;
    });
    PollUntil([&] { client->Poll(); }, [&] { return done; });
    // A refused certificate must still end in an answer, so done is required in every case and
    // only the state differs.
    ASSERT_TRUE(done);
    EXPECT_EQ(answer.state == HttpState::Ok, GetParam().connects) << answer.error;
    if (GetParam().connects) {
        EXPECT_NE(answer.body.find("100001"), std::string::npos);
    }
}

TEST_P(TlsVerification, WssOpensOnlyWhenTheBundleTrustsTheServer) {
    auto socket = CreateBeastWebSocket(Bundle());
    bool opened = false;
    bool failed = false;
    std::string echoed;
    socket->onOpen = [&] {
        opened = true;
        socket->Send("hello");
    };
    socket->onMessage = [&](const std::string& text) { echoed = text; };
    socket->onError = [&](const WebSocketError&) { failed = true; };
    socket->onClose = [&](std::uint16_t, const std::string&) { failed = true; };
    socket->Open("wss://127.0.0.1:" + std::to_string(server_.Port()) + "/ws", {});
    // An open alone does not end the wait: either the echo has come back or the attempt has failed
    // before the checks run.
    PollUntil([&] { socket->Poll(); }, [&] { return failed || !echoed.empty(); });
    EXPECT_EQ(opened, GetParam().connects);
    EXPECT_EQ(echoed, GetParam().connects ? "hello" : "");
    EXPECT_EQ(failed, !GetParam().connects);
    // A close event from here on would set failed too, which is why failed is checked before the
    // close.
    if (opened) {
        socket->Close();
        PollUntil([&] { socket->Poll(); }, [&] { return socket->GetState() == WebSocket::State::Closed; });
    }
}

// GoogleTest builds the test names from these case names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Bundles, TlsVerification,
                         testing::Values(TlsCase{"TheServersOwnCertificate", Trust::ThisServer, true},
                                         TlsCase{"TheSystemRoots", Trust::System, false},
                                         TlsCase{"AnotherServersCertificate", Trust::OtherServer, false}),
                         [](const testing::TestParamInfo<TlsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Zorvik::Platform
