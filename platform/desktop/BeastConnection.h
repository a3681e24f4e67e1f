#pragma once

// The connection template shared by the plain and the TLS unit; include it in those two only.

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

    void Open(const ParsedUrl& url, const WebSocketHeaders& headers, double idleSeconds) override {
        ws_.read_message_max(MaxMessageBytes);
        url_ = url;
        headers_ = headers;
        idleSeconds_ = idleSeconds;
        state_ = WebSocket::State::Connecting;
        resolver_.async_resolve(url_.host, url_.port,
                                [this](beast::error_code ec, const tcp::resolver::results_type& results) {
                                    if (dying_) return;
                                    if (ec) return Fail(ec);
                                    Connect(results);
                                });
    }

    bool Send(std::string text) override {
        if (state_ != WebSocket::State::Open) return false;
        outgoing_.push_back(std::move(text));
        if (outgoing_.size() == 1) WriteNext();
        return true;
    }

    void Close(std::uint16_t code, const std::string& reason) override {
        if (state_ == WebSocket::State::Closing || state_ == WebSocket::State::Closed) return;
        if (state_ != WebSocket::State::Open) {
            state_ = WebSocket::State::Closing;
            closeCode_ = code;
            closeReason_ = reason;
            beast::error_code ignored;
            resolver_.cancel();
            beast::get_lowest_layer(ws_).socket().close(ignored);
            return;
        }
        state_ = WebSocket::State::Closing;
        ws_.async_close(websocket::close_reason(static_cast<websocket::close_code>(code), reason),
                        [this](beast::error_code ec) {
                            if (dying_ || !ec) return;
                            beast::error_code ignored;
                            beast::get_lowest_layer(ws_).socket().close(ignored);
                        });
    }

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
    void Connect(const tcp::resolver::results_type& results) {
        beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(60));
        beast::get_lowest_layer(ws_).async_connect(
            results, [this](beast::error_code ec, const tcp::endpoint&) {
                if (dying_) return;
                if (ec) return Fail(ec);
                beast::error_code ignored;
                beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ignored);
                SecureThenHandshake();
            });
    }

    // Straight to the WebSocket handshake over TCP; over TLS, the TLS handshake first. Defined in
    // the unit of each kind.
    void SecureThenHandshake();

    void Handshake() {
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout timeout =
            websocket::stream_base::timeout::suggested(beast::role_type::client);
        timeout.handshake_timeout = std::chrono::seconds(60);
        ws_.set_option(timeout);
        ws_.set_option(
            websocket::stream_base::decorator([headers = headers_](websocket::request_type& request) {
                for (const auto& [name, value] : headers) request.set(name, value);
            }));
        const std::string host = url_.host + ":" + url_.port;
        ws_.async_handshake(response_, host, url_.target, [this](beast::error_code ec) {
            if (dying_) return;
            if (ec)
                return Fail(ec, static_cast<int>(response_.result_int()), std::string(response_.reason()));
            if (state_ == WebSocket::State::Closing) return Finish(closeCode_, closeReason_);
            state_ = WebSocket::State::Open;
            ApplyOpenTimeouts();
            events_.push_back([](WebSocket& socket) {
                if (socket.onOpen) socket.onOpen();
            });
            Read();
        });
    }

    void ApplyOpenTimeouts() {
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = std::chrono::seconds(60);
        timeout.idle_timeout = idleSeconds_ > 0
                                   ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(idleSeconds_))
                                   : websocket::stream_base::none();
        timeout.keep_alive_pings = false;
        ws_.set_option(timeout);
    }

    void Read() {
        ws_.async_read(buffer_, [this](beast::error_code ec, std::size_t) {
            if (dying_) return;
            if (ec) return Ended(ec);
            events_.push_back([text = beast::buffers_to_string(buffer_.data())](WebSocket& socket) {
                if (socket.onMessage) socket.onMessage(text);
            });
            buffer_.consume(buffer_.size());
            Read();
        });
    }

    void WriteNext() {
        ws_.text(true);
        ws_.async_write(asio::buffer(outgoing_.front()), [this](beast::error_code ec, std::size_t) {
            if (dying_) return;
            if (ec) return;  // the read side reports the end
            outgoing_.pop_front();
            if (!outgoing_.empty()) WriteNext();
        });
    }

    void Ended(beast::error_code ec) {
        if (ec == websocket::error::closed) {
            const auto& reason = ws_.reason();
            return Finish(static_cast<std::uint16_t>(reason.code), std::string(reason.reason.c_str()));
        }
        if (state_ == WebSocket::State::Closing) return Finish(closeCode_, closeReason_);
        Finish(1006, ec.message());
    }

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
