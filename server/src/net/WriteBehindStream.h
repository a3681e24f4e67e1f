#pragma once

// clang-format off
// Boost 1.74 uses std::exchange without including <utility>.
#include <utility>
// clang-format on

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <cstddef>
#include <memory>
#include <string>
#include <tuple>

namespace Zorvik::Server {

// The stream under a server WebSocket. A write is gathered and sent once the loop has run what was already
// posted to it (or once the send under way ends), so the pushes queued on a socket in one go leave in one
// system call, not one each. A write is taken at once while less than kHeldBytes wait; past that it completes
// only when the send under way has, so a client that stops reading holds the WebSocket's own queue, which has
// its limit.
class WriteBehindStream {
public:
    using next_layer_type = boost::beast::tcp_stream;
    using executor_type = next_layer_type::executor_type;

    static constexpr std::size_t kHeldBytes = 64 * 1024;

    explicit WriteBehindStream(boost::asio::ip::tcp::socket socket) : next_(std::move(socket)) {}

    next_layer_type& next_layer() { return next_; }
    const next_layer_type& next_layer() const { return next_; }
    executor_type get_executor() { return next_.get_executor(); }

    // Kept alive while a send is under way, also after its socket closed: the send's end still comes.
    void SetOwner(std::weak_ptr<void> owner) { owner_ = std::move(owner); }

    template <class Buffers, class Token>
    auto async_read_some(const Buffers& buffers, Token&& token) {
        return next_.async_read_some(buffers, std::forward<Token>(token));
    }

    template <class Buffers, class Token>
    auto async_write_some(const Buffers& buffers, Token&& token) {
        return boost::asio::async_initiate<Token, void(boost::beast::error_code, std::size_t)>(
            [this](auto handler, const Buffers& data) {
                const std::size_t size = boost::asio::buffer_size(data);
                if (failed_) return Complete(std::move(handler), failed_, std::size_t{0});
                const std::size_t at = waiting_.size();
                waiting_.resize(at + size);
                boost::asio::buffer_copy(boost::asio::buffer(waiting_.data() + at, size), data);
                if (sending_ && waiting_.size() >= kHeldBytes) {
                    held_ = MakeHeld(std::move(handler), size);
                } else {
                    // Completed first, so the WebSocket's next queued message is written before the send.
                    Complete(std::move(handler), {}, size);
                }
                if (!sending_ && !sendPosted_) {
                    sendPosted_ = true;
                    boost::asio::post(next_.get_executor(), [this, keep = owner_.lock()] {
                        sendPosted_ = false;
                        SendWaiting();
                    });
                }
            },
            token, buffers);
    }

    // Runs `handler` (void(error_code)) once everything written so far has gone out, or failed.
    template <class Handler>
    void AfterSent(Handler handler) {
        if (!sending_ && !sendPosted_) return Complete(std::move(handler), failed_);
        afterSent_ = MakeHeld(std::move(handler));
    }

private:
    // A handler kept until the send under way ends.
    struct Held {
        virtual ~Held() = default;
        virtual void Release(const boost::beast::error_code& ec) = 0;
    };

    template <class Handler, class... Results>
    void Complete(Handler handler, const boost::beast::error_code& ec, Results... results) {
        boost::asio::post(next_.get_executor(),
                          boost::beast::bind_front_handler(std::move(handler), ec, results...));
    }

    template <class Handler, class... Results>
    std::unique_ptr<Held> MakeHeld(Handler handler, Results... results) {
        struct Of final : Held {
            Of(WriteBehindStream& s, Handler h, Results... r)
                : stream(s), handler(std::move(h)), kept(r...) {}
            void Release(const boost::beast::error_code& ec) override {
                std::apply([&](auto... r) { stream.Complete(std::move(handler), ec, r...); }, kept);
            }
            WriteBehindStream& stream;
            Handler handler;
            std::tuple<Results...> kept;
        };
        return std::make_unique<Of>(*this, std::move(handler), results...);
    }

    // Sends what waits; with nothing to send (or a failed stream), releases what waited for the end.
    void SendWaiting() {
        if (waiting_.empty() || failed_) {
            if (auto held = std::move(held_)) held->Release(failed_);
            if (auto after = std::move(afterSent_)) after->Release(failed_);
            return;
        }
        sending_ = true;
        sent_.swap(waiting_);
        waiting_.clear();
        boost::asio::async_write(next_, boost::asio::buffer(sent_),
                                 [this, keep = owner_.lock()](boost::beast::error_code ec, std::size_t) {
                                     if (ec) failed_ = ec;
                                     sending_ = false;
                                     // The held write is part of what waits now: it is taken.
                                     if (auto held = std::move(held_)) held->Release(failed_);
                                     SendWaiting();
                                 });
    }

    next_layer_type next_;
    std::weak_ptr<void> owner_;
    std::string waiting_;
    std::string sent_;
    bool sending_ = false;
    bool sendPosted_ = false;
    boost::beast::error_code failed_;
    std::unique_ptr<Held> held_;
    std::unique_ptr<Held> afterSent_;
};

// The WebSocket's close ends with this: what is still waiting goes out before the connection is shut.
template <class Handler>
void async_teardown(boost::beast::role_type role, WriteBehindStream& stream, Handler&& handler) {
    stream.AfterSent(
        [role, &stream, handler = std::forward<Handler>(handler)](boost::beast::error_code) mutable {
            using boost::beast::websocket::async_teardown;
            async_teardown(role, stream.next_layer(), std::move(handler));
        });
}

inline void teardown(boost::beast::role_type role, WriteBehindStream& stream, boost::beast::error_code& ec) {
    using boost::beast::websocket::teardown;
    teardown(role, stream.next_layer(), ec);
}

}  // namespace Zorvik::Server
