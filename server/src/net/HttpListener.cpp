/*
 * Serves HTTP and WebSockets with Boost.Asio and Beast and hands what arrives to the core. The
 * thread that calls Run is the core's: it accepts connections, reads HTTP requests, ticks the core
 * and runs tasks posted back to it. An upgraded connection moves to one of several loops, each
 * with its own thread, and stays there until it closes. Pushes go the other way: Send finds the
 * session in a map guarded by a mutex and posts to its loop. Listen comes before Run, as it queues
 * the first accept and tick.
 */
#include "net/HttpListener.h"

#include "net/WriteBehindStream.h"

// clang-format off
// Boost 1.74 uses std::exchange without including <utility>.
#include <utility>
// clang-format on

#include <sys/resource.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cerrno>
#include <chrono>
#include <deque>
#include <iostream>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace Zorvik::Server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

constexpr std::size_t kBodyLimit = 1 << 20;
constexpr std::size_t kHeaderLimit = 16 * 1024;
constexpr std::size_t kMessageLimit = 64 * 1024;
// A client that stops reading is dropped rather than buffered without end.
constexpr std::size_t kMaxQueuedPushes = 4096;
constexpr auto kRequestTimeout = std::chrono::seconds(30);
constexpr auto kTickPeriod = std::chrono::milliseconds(20);
// With descriptors exhausted the pending connection stays queued; accepting again at once would spin.
constexpr auto kAcceptBackoff = std::chrono::milliseconds(50);
// Descriptors WebSockets may not take, so sign-in and the other requests are still served when sockets
// pile up.
constexpr std::size_t kDescriptorReserve = 256;

std::size_t WebSocketLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    const auto descriptors = static_cast<std::size_t>(limit.rlim_cur);
    // A limit of 1024 descriptors leaves 768 for WebSockets. At 512 or below the full reserve
    // would take too large a share, so half is kept instead: 256 of 512.
    return descriptors > 2 * kDescriptorReserve ? descriptors - kDescriptorReserve : descriptors / 2;
}

std::string HeaderValue(const http::request<http::string_body>& request, std::string_view name) {
    const auto it = request.find(beast::string_view(name.data(), name.size()));
    // A missing header and an empty one look the same to the caller.
    return it == request.end() ? std::string() : std::string(it->value());
}

HttpRequest ToCoreRequest(const http::request<http::string_body>& request, const tcp::socket& socket) {
    HttpRequest out;
    out.method = std::string(request.method_string());
    out.target = std::string(request.target());
    out.contentType = HeaderValue(request, "Content-Type");
    out.accessToken = HeaderValue(request, "access_token");
    out.adminToken = HeaderValue(request, "admin_token");
    const std::string authorization = HeaderValue(request, "Authorization");
    // The admin_token header wins; the bearer token is read only when that one is absent or empty.
    if (out.adminToken.empty() && authorization.starts_with("Bearer "))
        out.adminToken = authorization.substr(7);
    out.body = request.body();
    beast::error_code ec;
    // This fails when the client has already gone; the request then counts as not from loopback
    // and has no address.
    const auto remote = socket.remote_endpoint(ec);
    out.fromLoopback = !ec && remote.address().is_loopback();
    if (!ec) out.clientAddress = remote.address().to_string();
    return out;
}

http::response<http::string_body> ToBeastResponse(const HttpResponse& response, unsigned version,
                                                  bool keepAlive) {
    http::response<http::string_body> out{http::int_to_status(response.status), version};
    out.set(http::field::server, "ludo-server");
    out.set(http::field::content_type, response.contentType);
    out.keep_alive(keepAlive);
    out.body() = response.body;
    // Sets Content-Length from the body, so it has to follow the body assignment.
    out.prepare_payload();
    return out;
}

// Not the single-thread hint: with it, asio keeps what a thread posts to its own loop back until the running
// task returns, so a task posted meanwhile from another thread (the core's answer to that very task) would
// run first.
constexpr int kLoopConcurrency = BOOST_ASIO_CONCURRENCY_HINT_SAFE;

}  // namespace

struct HttpListener::Impl final : ISocketOut, ILoops {
    class HttpSession;
    class WsSession;

    // A thread with its own event loop; it runs while Run does.
    struct Loop {
        asio::io_context context{kLoopConcurrency};
        // Keeps context.run() from returning while the loop has no socket or task.
        asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(context);
        std::thread thread;
    };

    Impl(IServerCore& serverCore, std::chrono::milliseconds idleTime, std::size_t loopCount)
        : core(serverCore),
          socketIdleTime(idleTime),
          socketLimit(WebSocketLimit()),
          acceptor(context),
          acceptPause(context),
          ticker(context),
          signals(context) {
        // At least one loop must exist, since loops are picked by a remainder of their count.
        for (std::size_t k = 0; k < std::max<std::size_t>(1, loopCount); ++k)
            loops.push_back(std::make_unique<Loop>());
        core.SetSocketOut(this);
        core.SetLoops(this);
    }
    ~Impl() override {
        core.SetLoops(nullptr);
        core.SetSocketOut(nullptr);
    }

    void Send(ConnectionId id, PushText text) override;
    void Close(ConnectionId id, std::uint16_t code, std::string reason) override;
    std::size_t Count() const override { return loops.size(); }
    void Post(std::size_t loop, std::function<void()> task) override {
        // The remainder makes any index valid, and equal indexes share a loop. Upgrade picks a
        // socket's loop the same way, so a task posted with a connection id as index runs on that
        // socket's thread.
        asio::post(loops[loop % loops.size()]->context, std::move(task));
    }
    void PostToCore(std::function<void()> task) override { asio::post(context, std::move(task)); }

    void Accept();
    void ScheduleTick();
    std::shared_ptr<WsSession> FindSocket(ConnectionId id);

    IServerCore& core;
    const std::chrono::milliseconds socketIdleTime;
    const std::size_t socketLimit;
    asio::io_context context{kLoopConcurrency};
    tcp::acceptor acceptor;
    asio::steady_timer acceptPause;
    asio::steady_timer ticker;
    asio::signal_set signals;
    // Written by the core's thread (a new socket) and the sockets' loops (a closed one); read by any sender.
    std::shared_mutex socketsMutex;
    // Weak pointers, so the map does not keep a session alive; its pending handlers do that by
    // holding a shared pointer.
    std::map<ConnectionId, std::weak_ptr<WsSession>> sockets;
    // Last, so the sockets still queued on a loop go before anything they refer to.
    std::vector<std::unique_ptr<Loop>> loops;
};

// Lives on one loop: every member below is called there, the public ones through Post.
class HttpListener::Impl::WsSession : public std::enable_shared_from_this<WsSession> {
public:
    WsSession(tcp::socket socket, ConnectionId id, Impl& impl)
        : ws_(std::move(socket)), id_(id), impl_(impl) {}

    // Runs `work` on the socket's loop, after what was posted before.
    template <typename Work>
    void Post(Work work) {
        asio::post(ws_.get_executor(),
                   [self = shared_from_this(), work = std::move(work)]() mutable { work(*self); });
    }

    void Accept(const http::request<http::string_body>& request) {
        // Done here and not in the constructor, where weak_from_this() would still be empty.
        ws_.next_layer().SetOwner(weak_from_this());
        // The WebSocket stream keeps its own timeouts, and the timer of the TCP stream below must
        // not run beside them.
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout timeout =
            websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeout.idle_timeout = impl_.socketIdleTime;
        // Pings go out on a quiet connection, so a client that answers them is not dropped for
        // having nothing to say.
        timeout.keep_alive_pings = true;
        ws_.set_option(timeout);
        ws_.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& response) { response.set(http::field::server, "ludo-server"); }));
        ws_.read_message_max(kMessageLimit);
        ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) { self->OnAccept(ec); });
    }

    void Send(PushText text) {
        // Once a close is requested new pushes are dropped, but those already queued are still
        // written before the close frame.
        if (finished_ || closeReason_) return;
        if (queue_.size() >= kMaxQueuedPushes) {
            Close(websocket::close_code::policy_error, "too many unread messages");
            return;
        }
        queue_.push_back(std::move(text));
        // Beast allows one write at a time. A push that arrives during the handshake or another
        // write waits for OnAccept or OnWrite to pick it up.
        if (accepted_ && !writing_) Write();
    }

    void Close(std::uint16_t code, const std::string& reason) {
        // The first close reason stands; later calls change nothing.
        if (finished_ || closeReason_) return;
        closeReason_ = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
        if (accepted_ && !writing_) SendClose();
    }

private:
    void OnAccept(beast::error_code ec) {
        if (ec) return Finish();
        accepted_ = true;
        // Reading goes on beside writing, as Beast permits one of each at once. It also has to run
        // for pings and close frames to be handled.
        Read();
        // Pushes may have queued up during the handshake. If a close is waiting too, OnWrite sends
        // it after the last of them.
        if (!queue_.empty()) {
            Write();
        } else if (closeReason_) {
            SendClose();
        }
    }

    void Read() {
        ws_.async_read(buffer_,
                       [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec) return Finish();
        if (ws_.got_text()) {
            const auto data = buffer_.data();
            // Called on this loop's thread, not the core's, so texts from sockets on different
            // loops can arrive at the same time. The view points into buffer_ and is valid only
            // until the consume below.
            impl_.core.OnSocketText(id_,
                                    std::string_view(static_cast<const char*>(data.data()), data.size()));
        }
        // Binary messages are discarded here as well, without reaching the core.
        buffer_.consume(buffer_.size());
        Read();
    }

    void Write() {
        writing_ = true;
        ws_.text(true);
        // asio::buffer does not own the text, so the entry stays at the front of the queue until
        // OnWrite removes it.
        ws_.async_write(
            asio::buffer(*queue_.front()),
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnWrite(ec); });
    }

    void OnWrite(beast::error_code ec) {
        writing_ = false;
        if (ec) return Finish();
        queue_.pop_front();
        if (!queue_.empty()) return Write();
        if (closeReason_) SendClose();
    }

    void SendClose() {
        // Stays set until Finish, so no push can start a write after the close frame.
        writing_ = true;
        ws_.async_close(*closeReason_, [self = shared_from_this()](beast::error_code) { self->Finish(); });
    }

    void Finish() {
        // A read, a write and a close can be pending together and each may end here; closing the
        // socket below makes the others fail too. The flag lets the core hear of the closure once.
        if (finished_) return;
        finished_ = true;
        {
            std::unique_lock lock(impl_.socketsMutex);
            impl_.sockets.erase(id_);
        }
        // The task takes the core and the id rather than the session, which may be gone by the
        // time it runs.
        impl_.PostToCore([&core = impl_.core, id = id_] { core.OnSocketClosed(id); });
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    websocket::stream<WriteBehindStream> ws_;
    ConnectionId id_;
    Impl& impl_;
    beast::flat_buffer buffer_;
    std::deque<PushText> queue_;
    std::optional<websocket::close_reason> closeReason_;
    bool accepted_ = false;
    bool writing_ = false;
    bool finished_ = false;
};

class HttpListener::Impl::HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket socket, Impl& impl) : stream_(std::move(socket)), impl_(impl) {}

    void Read() {
        // A parser handles one message, so each request gets a new one. buffer_ is kept, because
        // it may already hold the start of the next request.
        parser_.emplace();
        parser_->body_limit(kBodyLimit);
        parser_->header_limit(kHeaderLimit);
        // The deadline covers the wait for a request on a kept-alive connection as well as its
        // reply, until the next Read renews it.
        stream_.expires_after(kRequestTimeout);
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

private:
    void OnRead(beast::error_code ec) {
        if (ec == http::error::end_of_stream) return Shutdown();
        // No complete request exists here to take a version from, so the reply uses 11, Beast's
        // form of HTTP/1.1.
        if (ec == http::error::body_limit || ec == http::error::header_limit) {
            return Reply(
                HttpResponse{413, R"({"responseCode":400,"responseMessage":"request too large","data":{}})"},
                11, false);
        }
        // A request the parser refuses (bad or repeated Content-Length, Content-Length with
        // Transfer-Encoding, a bad chunk, no HTTP version) is answered, and nothing after it on the
        // connection is read.
        if (ec.category() == http::make_error_code(http::error::bad_version).category()) {
            return Reply(
                HttpResponse{400, R"({"responseCode":400,"responseMessage":"malformed request","data":{}})"},
                11, false);
        }
        // What remains are transport errors and time-outs, which get no reply.
        if (ec) return Shutdown();
        http::request<http::string_body> request = parser_->release();
        // Copied out before the request is moved into Upgrade.
        const HttpRequest coreRequest = ToCoreRequest(request, stream_.socket());
        if (websocket::is_upgrade(request)) return Upgrade(std::move(request), coreRequest);
        Reply(impl_.core.HandleHttp(coreRequest), request.version(), request.keep_alive());
    }

    void Upgrade(http::request<http::string_body> request, const HttpRequest& coreRequest) {
        // Sockets are added on this thread alone, so the count can only fall between this check
        // and the insertion below. Checking before AdmitSocket keeps the core from admitting a
        // connection that is then refused.
        const std::size_t open = [this] {
            std::shared_lock lock(impl_.socketsMutex);
            return impl_.sockets.size();
        }();
        if (open >= impl_.socketLimit) {
            return Reply(
                HttpResponse{503,
                             R"({"responseCode":503,"responseMessage":"too many open sockets","data":{}})"},
                request.version(), false);
        }
        SocketAdmission admission = impl_.core.AdmitSocket(coreRequest);
        if (!admission.accepted) return Reply(admission.refusal, request.version(), false);
        // The socket moves to its loop; from here on only that loop touches it.
        Loop& loop = *impl_.loops[admission.id % impl_.loops.size()];
        tcp::socket taken = stream_.release_socket();
        beast::error_code ec;
        // An asio socket is bound to its context, so the descriptor is released from the core's
        // and assigned to a socket of the loop's. If that fails, the session is still created: its
        // handshake fails and Finish tells the core that the admitted id has closed.
        const tcp::socket::native_handle_type handle = taken.release(ec);
        tcp::socket moved(loop.context);
        // The protocol must match the listener, which binds an IPv4 address.
        if (!ec) moved.assign(tcp::v4(), handle, ec);
        auto session = std::make_shared<WsSession>(std::move(moved), admission.id, impl_);
        {
            std::unique_lock lock(impl_.socketsMutex);
            // Registered before the handshake is posted, so pushes can find the session from now
            // on. One that overtakes Accept is queued.
            impl_.sockets[admission.id] = session;
        }
        session->Post([request = std::move(request)](WsSession& self) { self.Accept(request); });
    }

    void Reply(const HttpResponse& response, unsigned version, bool keepAlive) {
        // Kept as a member because async_write needs the message to live until it completes.
        response_ = ToBeastResponse(response, version, keepAlive);
        http::async_write(stream_, response_,
                          [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                              if (ec || !keepAlive) return self->Shutdown();
                              self->Read();
                          });
    }

    void Shutdown() {
        beast::error_code ignored;
        // Ends only the sending side; the descriptor closes when the last handler lets go of the
        // session.
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    beast::tcp_stream stream_;
    Impl& impl_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
};

std::shared_ptr<HttpListener::Impl::WsSession> HttpListener::Impl::FindSocket(ConnectionId id) {
    std::shared_lock lock(socketsMutex);
    const auto it = sockets.find(id);
    // The result is also null when the session is being destroyed but is still listed.
    return it == sockets.end() ? nullptr : it->second.lock();
}

void HttpListener::Impl::Send(ConnectionId id, PushText text) {
    // An unknown or closed id drops the push silently. Posts from one thread to one socket keep
    // their order.
    if (auto session = FindSocket(id))
        session->Post([text = std::move(text)](WsSession& self) mutable { self.Send(std::move(text)); });
}

void HttpListener::Impl::Close(ConnectionId id, std::uint16_t code, std::string reason) {
    if (auto session = FindSocket(id)) {
        session->Post([code, reason = std::move(reason)](WsSession& self) { self.Close(code, reason); });
    }
}

void HttpListener::Impl::Accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        // The acceptor was closed or cancelled, so the chain of accepts ends.
        if (ec == asio::error::operation_aborted) return;
        // The first code means this process has no descriptors left, ENFILE that the whole system
        // has none.
        if (ec == asio::error::no_descriptors || ec.value() == ENFILE) {
            acceptPause.expires_after(kAcceptBackoff);
            acceptPause.async_wait([this](beast::error_code waited) {
                if (!waited) Accept();
            });
            return;
        }
        if (!ec) {
            // Pushes often go out in pairs (a roll, then the turn); none may wait for an acknowledgement.
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            // The handler started by Read holds the session, so it outlives this temporary
            // pointer.
            std::make_shared<HttpSession>(std::move(socket), *this)->Read();
        }
        Accept();
    });
}

void HttpListener::Impl::ScheduleTick() {
    ticker.expires_after(kTickPeriod);
    ticker.async_wait([this](beast::error_code ec) {
        if (ec) return;
        core.Tick();
        // The next period starts after Tick returns, so ticks never overlap: one that takes 30 ms
        // is followed by the next about 50 ms after it began.
        ScheduleTick();
    });
}

HttpListener::HttpListener(IServerCore& core, std::chrono::milliseconds socketIdleTime, std::size_t loops)
    : impl_(std::make_unique<Impl>(core, socketIdleTime, loops)) {}

// hardware_concurrency() may report 0, which still gives two loops; 12 threads give 6.
std::size_t HttpListener::DefaultLoopCount() { return std::max(2u, std::thread::hardware_concurrency() / 2); }

HttpListener::~HttpListener() = default;

std::optional<std::uint16_t> HttpListener::Listen(std::uint16_t port, std::string& error) {
    beast::error_code ec;
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    tcp::acceptor& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // Each step runs only if the one before succeeded, so ec holds the first failure for the
    // message.
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + ec.message();
        return std::nullopt;
    }
    // Read back from the socket, because port 0 lets the system choose a free one.
    const std::uint16_t bound = acceptor.local_endpoint(ec).port();
    // These only queue work: nothing is accepted or ticked until Run runs the context.
    impl_->Accept();
    impl_->ScheduleTick();
    return bound;
}

void HttpListener::Run(bool stopOnSignals) {
    if (stopOnSignals) {
        impl_->signals.add(SIGTERM);
        impl_->signals.add(SIGINT);
        // The handler runs on the context like any other, not inside the signal itself, so it may
        // call Stop freely.
        impl_->signals.async_wait([this](beast::error_code ec, int) {
            if (!ec) Stop();
        });
    }
    for (auto& loop : impl_->loops) loop->thread = std::thread([&context = loop->context] { context.run(); });
    // Blocks until Stop; the calling thread is the core's thread for that time.
    impl_->context.run();
    // The core's thread is done, so nothing waits on a loop any more.
    for (auto& loop : impl_->loops) {
        loop->work.reset();
        // Stopping leaves tasks still queued on the loop unrun. All loops are told to stop before
        // the first join, so they wind down together.
        loop->context.stop();
    }
    for (auto& loop : impl_->loops) loop->thread.join();
}

// May be called from any thread and does not wait: a handler already running finishes first, then
// Run goes on to stop the loops.
void HttpListener::Stop() { impl_->context.stop(); }

}  // namespace Zorvik::Server
