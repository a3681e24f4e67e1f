/*
 * Runs one WebSocket connection through a plain or a TLS session chosen by the address. Asio works
 * only inside Poll; the sessions queue events, and Poll hands them to the listener after Asio has
 * returned. The context, TLS settings and event queue live here and are lent to the session, which
 * must go first.
 */
#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "BeastSession.h"
#include "TlsTrust.h"
#include "engine/Log.h"
#include "platform/WebSocket.h"

namespace Zorvik::Platform {

namespace {

namespace asio = boost::asio;

class BeastWebSocket final : public WebSocket {
public:
    explicit BeastWebSocket(std::string caBundlePath) : caBundlePath_(std::move(caBundlePath)) {}

    ~BeastWebSocket() override {
        *alive_ = false;
        session_.reset();
    }

    void Open(const std::string& url, const WebSocketHeaders& headers) override {
        // The session is never dropped while the socket lives, so a second Open does nothing, even
        // after the connection has closed.
        if (session_) return;
        const auto parsed = ParseUrl(url, "ws", "wss");
        if (!parsed) {
            // Queued instead of called, so the listener hears of it from Poll and not inside Open.
            events_.push_back([](WebSocket& socket) {
                if (socket.onError) socket.onError({"not a ws:// or wss:// address", 0, {}});
            });
            closedEarly_ = true;
            return;
        }
        // The certificates are read for the first wss address only: reading the system's takes longer
        // than a frame.
        if (parsed->secure && !tls_) {
            tls_.emplace(asio::ssl::context::tls_client);
            const std::string error = LoadTrust(*tls_, caBundlePath_);
            if (!error.empty()) Engine::Log::Error("WebSocket: ", error);
        }
        session_ = parsed->secure ? CreateTlsSession(context_, *tls_, events_)
                                  : CreatePlainSession(context_, events_);
        session_->Open(*parsed, headers, idleSeconds_);
    }

    bool Send(std::string text) override { return session_ && session_->Send(std::move(text)); }

    void Close(std::uint16_t code, const std::string& reason) override {
        if (session_) session_->Close(code, reason);
    }

    void SetIdleTimeout(double seconds) override {
        // Remembered for an Open that has yet to come.
        idleSeconds_ = seconds;
        if (session_) session_->SetIdleTimeout(seconds);
    }

    State GetState() const override {
        if (session_) return session_->GetState();
        return closedEarly_ ? State::Closed : State::Idle;
    }

    int Descriptor() override { return session_ ? session_->Descriptor() : -1; }

    void Poll() override {
        context_.restart();
        context_.poll();
        // An event may destroy this socket. The shared flag outlives it, and the loop reads the
        // flag before it touches events_.
        const std::shared_ptr<bool> alive = alive_;
        while (*alive && !events_.empty()) {
            // Moved out first, so the function being run does not die with the queue.
            PendingEvent event = std::move(events_.front());
            events_.pop_front();
            event(*this);
        }
    }

private:
    asio::io_context context_;
    std::string caBundlePath_;
    std::optional<asio::ssl::context> tls_;
    std::deque<PendingEvent> events_;
    std::unique_ptr<BeastSession> session_;
    double idleSeconds_ = 0;
    bool closedEarly_ = false;
    // Reads false once this socket is destroyed, so Poll stops handing out events.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<WebSocket> CreateBeastWebSocket(const std::string& caBundlePath) {
    return std::make_unique<BeastWebSocket>(caBundlePath);
}

}  // namespace Zorvik::Platform
