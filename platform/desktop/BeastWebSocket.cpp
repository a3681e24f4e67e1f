#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <optional>
#include <string_view>

#include "engine/Log.h"
#include "platform/WebSocket.h"

namespace Zorvik::Platform {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct ParsedUrl {
    bool secure = false;
    std::string host;
    std::string port;
    std::string target;
};

std::optional<ParsedUrl> ParseUrl(std::string_view url) {
    ParsedUrl parsed;
    if (url.starts_with("ws://")) {
        url.remove_prefix(5);
    } else if (url.starts_with("wss://")) {
        parsed.secure = true;
        url.remove_prefix(6);
    } else {
        return std::nullopt;
    }
    const std::size_t slash = url.find_first_of("/?");
    std::string_view authority = url.substr(0, slash);
    parsed.target = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
    if (parsed.target.front() == '?') parsed.target.insert(0, "/");
    if (authority.starts_with("[")) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        parsed.host = std::string(authority.substr(1, close - 1));
        authority.remove_prefix(close + 1);
        if (authority.starts_with(":")) parsed.port = std::string(authority.substr(1));
    } else {
        const std::size_t colon = authority.rfind(':');
        parsed.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) parsed.port = std::string(authority.substr(colon + 1));
    }
    if (parsed.host.empty()) return std::nullopt;
    if (parsed.port.empty()) parsed.port = parsed.secure ? "443" : "80";
    return parsed;
}

// Events collected while Asio runs, handed out after poll() returns so that a listener may destroy
// the socket.
using PendingEvent = std::function<void(WebSocket&)>;

template <class NextLayer>
class Session {
public:
    using Stream = websocket::stream<NextLayer>;

    template <class... Args>
    explicit Session(asio::io_context& context, std::deque<PendingEvent>& events, Args&&... args)
        : context_(context), events_(events), resolver_(context), ws_(std::forward<Args>(args)...) {}

    ~Session() {
        dying_ = true;
        beast::error_code ignored;
        resolver_.cancel();
        beast::get_lowest_layer(ws_).socket().close(ignored);
        context_.restart();
        context_.poll();
    }

    void Open(const ParsedUrl& url, const WebSocketHeaders& headers, double idleSeconds) {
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

    bool Send(std::string text) {
        if (state_ != WebSocket::State::Open) return false;
        outgoing_.push_back(std::move(text));
        if (outgoing_.size() == 1) WriteNext();
        return true;
    }

    void Close(std::uint16_t code, const std::string& reason) {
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

    void SetIdleTimeout(double seconds) {
        idleSeconds_ = seconds;
        if (state_ == WebSocket::State::Open) ApplyOpenTimeouts();
    }

    WebSocket::State GetState() const { return state_; }

    int Descriptor() {
        auto& socket = beast::get_lowest_layer(ws_).socket();
        return socket.is_open() ? static_cast<int>(socket.native_handle()) : -1;
    }

    NextLayer& Next() { return ws_.next_layer(); }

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

    void SecureThenHandshake() {
        if constexpr (std::is_same_v<NextLayer, beast::ssl_stream<beast::tcp_stream>>) {
            if (!SSL_set_tlsext_host_name(ws_.next_layer().native_handle(), url_.host.c_str())) {
                return Fail(
                    beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()));
            }
            ws_.next_layer().set_verify_callback(asio::ssl::host_name_verification(url_.host));
            ws_.next_layer().async_handshake(asio::ssl::stream_base::client, [this](beast::error_code ec) {
                if (dying_) return;
                if (ec) return Fail(ec);
                Handshake();
            });
        } else {
            Handshake();
        }
    }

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

using PlainSession = Session<beast::tcp_stream>;
using TlsSession = Session<beast::ssl_stream<beast::tcp_stream>>;

class BeastWebSocket final : public WebSocket {
public:
    explicit BeastWebSocket(const std::string& caBundlePath) : tls_(asio::ssl::context::tls_client) {
        beast::error_code ec;
        if (caBundlePath.empty())
            tls_.set_default_verify_paths(ec);
        else
            tls_.load_verify_file(caBundlePath, ec);
        // A bundle that cannot be read leaves no trusted roots, so every wss connection fails closed.
        if (ec) Engine::Log::Error("WebSocket: cannot load the certificates: ", ec.message());
        tls_.set_verify_mode(asio::ssl::verify_peer);
    }

    ~BeastWebSocket() override {
        *alive_ = false;
        plain_.reset();
        secure_.reset();
    }

    void Open(const std::string& url, const WebSocketHeaders& headers) override {
        if (plain_ || secure_) return;
        const auto parsed = ParseUrl(url);
        if (!parsed) {
            events_.push_back([](WebSocket& socket) {
                if (socket.onError) socket.onError({"not a ws:// or wss:// address", 0, {}});
            });
            closedEarly_ = true;
            return;
        }
        if (parsed->secure) {
            secure_ = std::make_unique<TlsSession>(context_, events_, context_, tls_);
            secure_->Open(*parsed, headers, idleSeconds_);
        } else {
            plain_ = std::make_unique<PlainSession>(context_, events_, context_);
            plain_->Open(*parsed, headers, idleSeconds_);
        }
    }

    bool Send(std::string text) override {
        if (plain_) return plain_->Send(std::move(text));
        if (secure_) return secure_->Send(std::move(text));
        return false;
    }

    void Close(std::uint16_t code, const std::string& reason) override {
        if (plain_) plain_->Close(code, reason);
        if (secure_) secure_->Close(code, reason);
    }

    void SetIdleTimeout(double seconds) override {
        idleSeconds_ = seconds;
        if (plain_) plain_->SetIdleTimeout(seconds);
        if (secure_) secure_->SetIdleTimeout(seconds);
    }

    State GetState() const override {
        if (plain_) return plain_->GetState();
        if (secure_) return secure_->GetState();
        return closedEarly_ ? State::Closed : State::Idle;
    }

    int Descriptor() override {
        if (plain_) return plain_->Descriptor();
        if (secure_) return secure_->Descriptor();
        return -1;
    }

    void Poll() override {
        context_.restart();
        context_.poll();
        const std::shared_ptr<bool> alive = alive_;
        while (*alive && !events_.empty()) {
            PendingEvent event = std::move(events_.front());
            events_.pop_front();
            event(*this);
        }
    }

private:
    asio::io_context context_;
    asio::ssl::context tls_;
    std::deque<PendingEvent> events_;
    std::unique_ptr<PlainSession> plain_;
    std::unique_ptr<TlsSession> secure_;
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
