/*
 * Takes a connection to the Open state through a chain of asynchronous steps, where each
 * completion handler starts the next and an error ends the chain in Fail. The handlers capture
 * this, so they return at once when dying_ is set, as the destructor does before it runs the
 * cancelled ones. Outcomes are queued in events_ instead of calling the socket's callbacks from
 * here.
 */
#pragma once

// Resolving, connecting and the WebSocket handshake of BeastConnection.

#include "BeastConnection.h"

namespace Zorvik::Platform {

template <class NextLayer>
void BeastConnection<NextLayer>::Open(const ParsedUrl& url, const WebSocketHeaders& headers,
                                      double idleSeconds) {
    ws_.read_message_max(MaxMessageBytes);
    // The later steps run after this call has returned, so they need their own copies.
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

template <class NextLayer>
void BeastConnection<NextLayer>::Connect(const tcp::resolver::results_type& results) {
    // This deadline stays set until Handshake lifts it, so a TLS handshake in between shares the
    // same 60 seconds.
    beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(60));
    beast::get_lowest_layer(ws_).async_connect(results, [this](beast::error_code ec, const tcp::endpoint&) {
        if (dying_) return;
        if (ec) return Fail(ec);
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ignored);
        SecureThenHandshake();
    });
}

template <class NextLayer>
void BeastConnection<NextLayer>::Handshake() {
    // The WebSocket stream keeps its own timeouts, and the TCP stream's timer must not run
    // alongside them.
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout timeout =
        websocket::stream_base::timeout::suggested(beast::role_type::client);
    timeout.handshake_timeout = std::chrono::seconds(60);
    ws_.set_option(timeout);
    ws_.set_option(websocket::stream_base::decorator([headers = headers_](websocket::request_type& request) {
        for (const auto& [name, value] : headers) request.set(name, value);
    }));
    const std::string host = url_.host + ":" + url_.port;
    ws_.async_handshake(response_, host, url_.target, [this](beast::error_code ec) {
        if (dying_) return;
        // A server that answers 401 instead of upgrading leaves that answer in response_, so
        // onError gets the status and its reason.
        if (ec) return Fail(ec, static_cast<int>(response_.result_int()), std::string(response_.reason()));
        // Close may have been called while this success was already on its way; the caller then
        // gets onClose, not onOpen.
        if (state_ == WebSocket::State::Closing) return Finish(closeCode_, closeReason_);
        state_ = WebSocket::State::Open;
        ApplyOpenTimeouts();
        events_.push_back([](WebSocket& socket) {
            if (socket.onOpen) socket.onOpen();
        });
        // Reading starts after onOpen is queued, so no message can come before it.
        Read();
    });
}

}  // namespace Zorvik::Platform
