/*
 * Moves text both ways on an open connection and reports its end once. Read restarts itself from
 * its own handler, and WriteNext works through outgoing_ in the same way, one write at a time. The
 * end of the connection is reported from the pending read through Ended, so the handlers for
 * writing and closing queue no event themselves.
 */
#pragma once

// Sending, reading and closing of BeastConnection.

#include "BeastConnection.h"

namespace Zorvik::Platform {

template <class NextLayer>
bool BeastConnection<NextLayer>::Send(std::string text) {
    if (state_ != WebSocket::State::Open) return false;
    outgoing_.push_back(std::move(text));
    // The message being written stays at the front until it is done. A size of 1 thus means no
    // write was running; with 2 or more, the running write's handler goes on to the next.
    if (outgoing_.size() == 1) WriteNext();
    return true;
}

template <class NextLayer>
void BeastConnection<NextLayer>::Close(std::uint16_t code, const std::string& reason) {
    if (state_ == WebSocket::State::Closing || state_ == WebSocket::State::Closed) return;
    // Before Open there is no WebSocket session to close politely. Cancelling makes the pending
    // step fail, and Fail then reports the code and reason stored here.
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
                        // After a failed closing handshake the read may still be waiting; closing
                        // the socket makes it end.
                        if (dying_ || !ec) return;
                        beast::error_code ignored;
                        beast::get_lowest_layer(ws_).socket().close(ignored);
                    });
}

template <class NextLayer>
void BeastConnection<NextLayer>::ApplyOpenTimeouts() {
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = std::chrono::seconds(60);
    // Zero or a negative number turns the idle limit off; 1.5 becomes 1500 milliseconds.
    timeout.idle_timeout = idleSeconds_ > 0 ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(idleSeconds_))
                                            : websocket::stream_base::none();
    timeout.keep_alive_pings = false;
    ws_.set_option(timeout);
}

template <class NextLayer>
void BeastConnection<NextLayer>::Read() {
    ws_.async_read(buffer_, [this](beast::error_code ec, std::size_t) {
        if (dying_) return;
        if (ec) return Ended(ec);
        // The text is copied out because the event runs later, when buffer_ already serves the
        // next read.
        events_.push_back([text = beast::buffers_to_string(buffer_.data())](WebSocket& socket) {
            if (socket.onMessage) socket.onMessage(text);
        });
        // Without this the next message would be appended to the one just delivered.
        buffer_.consume(buffer_.size());
        Read();
    });
}

template <class NextLayer>
void BeastConnection<NextLayer>::WriteNext() {
    ws_.text(true);
    // asio::buffer only refers to the string, so it must stay in place until the handler runs;
    // push_back on a deque does not move existing elements.
    ws_.async_write(asio::buffer(outgoing_.front()), [this](beast::error_code ec, std::size_t) {
        if (dying_) return;
        if (ec) return;  // the read side reports the end
        outgoing_.pop_front();
        if (!outgoing_.empty()) WriteNext();
    });
}

template <class NextLayer>
void BeastConnection<NextLayer>::Ended(beast::error_code ec) {
    // The peer's close frame supplies the code and reason here. Without one, a close begun on this
    // side uses the stored pair, and anything else counts as 1006, the standard code for an
    // abnormal end.
    if (ec == websocket::error::closed) {
        const auto& reason = ws_.reason();
        return Finish(static_cast<std::uint16_t>(reason.code), std::string(reason.reason.c_str()));
    }
    if (state_ == WebSocket::State::Closing) return Finish(closeCode_, closeReason_);
    Finish(1006, ec.message());
}

}  // namespace Zorvik::Platform
