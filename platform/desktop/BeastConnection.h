#pragma once

// The connection template shared by the plain and the TLS units; include it in those only. Its opening
// and its traffic are defined in two more headers, so the TLS kind can compile them in two units.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <string>

#include "BeastSession.h"

namespace Zorvik::Platform {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

template <class NextLayer>
class BeastConnection final : public BeastSession {
public:
    using Stream = websocket::stream<NextLayer>;

    template <class... Args>
    explicit BeastConnection(asio::io_context& context, std::deque<PendingEvent>& events, Args&&... args)
        : context_(context), events_(events), resolver_(context), ws_(std::forward<Args>(args)...) {}

    ~BeastConnection() override {
        dying_ = true;
        beast::error_code ignored;
        resolver_.cancel();
        beast::get_lowest_layer(ws_).socket().close(ignored);
        context_.restart();
        context_.poll();
    }

    // In BeastConnectionOpening.h.
    void Open(const ParsedUrl& url, const WebSocketHeaders& headers, double idleSeconds) override;
    // In BeastConnectionTraffic.h.
    bool Send(std::string text) override;
    void Close(std::uint16_t code, const std::string& reason) override;

    void SetIdleTimeout(double seconds) override {
        idleSeconds_ = seconds;
        if (state_ == WebSocket::State::Open) ApplyOpenTimeouts();
    }

    WebSocket::State GetState() const override { return state_; }

    int Descriptor() override {
        auto& socket = beast::get_lowest_layer(ws_).socket();
        return socket.is_open() ? static_cast<int>(socket.native_handle()) : -1;
    }

private:
    // In BeastConnectionOpening.h.
    void Connect(const tcp::resolver::results_type& results);
    void Handshake();
    // Straight to the WebSocket handshake over TCP; over TLS, the TLS handshake first. Defined in
    // the unit of each kind.
    void SecureThenHandshake();

    // In BeastConnectionTraffic.h.
    void ApplyOpenTimeouts();
    void Read();
    void WriteNext();
    void Ended(beast::error_code ec);

    void Finish(std::uint16_t code, std::string reason) {
        if (state_ == WebSocket::State::Closed) return;
        state_ = WebSocket::State::Closed;
        events_.push_back([code, reason = std::move(reason)](WebSocket& socket) {
            if (socket.onClose) socket.onClose(code, reason);
        });
    }

    void Fail(beast::error_code ec, int status = 0, std::string statusMessage = {}) {
        if (state_ == WebSocket::State::Closing) return Finish(closeCode_, closeReason_);
        if (state_ == WebSocket::State::Closed) return;
        state_ = WebSocket::State::Closed;
        WebSocketError error{ec.message(), status, std::move(statusMessage)};
        events_.push_back([error = std::move(error)](WebSocket& socket) {
            if (socket.onError) socket.onError(error);
        });
    }

    asio::io_context& context_;
    std::deque<PendingEvent>& events_;
    tcp::resolver resolver_;
    Stream ws_;
    ParsedUrl url_;
    WebSocketHeaders headers_;
    websocket::response_type response_;
    beast::flat_buffer buffer_;
    std::deque<std::string> outgoing_;
    double idleSeconds_ = 0;
    std::uint16_t closeCode_ = 1000;
    std::string closeReason_;
    WebSocket::State state_ = WebSocket::State::Idle;
    bool dying_ = false;
};

}  // namespace Zorvik::Platform
