/*
 * Sends HTTP/1.1 requests without waiting on the network, on the thread that calls Send and Poll.
 * Each request is a Transfer that walks through handlers: reuse a kept connection or look up,
 * connect and secure a fresh one, then write, read the header, read the body. Those handlers run
 * only while Drive or the destructor polls the io_context. While the client lives, each ending
 * goes through Finish, which marks the transfer done and queues its result; Poll alone calls
 * completions. Handlers hold the transfer by shared pointer and check done before acting, because
 * an operation may still report after a timeout has ended it.
 */
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ParsedUrl.h"
#include "TlsTrust.h"
#include "platform/Http.h"

namespace Zorvik::Platform {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// A kept connection unused this long is closed rather than reused.
constexpr auto MaxIdle = std::chrono::seconds(60);
constexpr std::size_t MaxIdlePerServer = 4;
constexpr std::uint32_t MaxHeaderBytes = 64 * 1024;
// Bounds the work of one Drive call, so a server that keeps data coming cannot hold the caller's
// frame; what is left is read at the next call.
constexpr int MaxDriveRounds = 16;

// One connection, plain or TLS. When secure is set it owns the socket in use, and plain is never
// opened.
struct Connection {
    Connection(asio::io_context& io, ssl::context* tls) : plain(io) {
        if (tls) secure = std::make_unique<ssl::stream<tcp::socket>>(io, *tls);
    }

    tcp::socket& Socket() { return secure ? secure->next_layer() : plain; }

    void Close() {
        beast::error_code ignored;
        Socket().close(ignored);
    }

    // False when the server has closed it while it waited, or it waited too long.
    bool Reusable() {
        if (Clock::now() - idleSince > MaxIdle) return false;
        char byte = 0;
        // Peeks at one byte without waiting and leaves it unread. No data (EAGAIN) means a quiet,
        // open connection; 0 means the server has closed its side.
        const auto got = ::recv(Socket().native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        // TLS may carry records between answers (session tickets); plain text there is stray.
        return got > 0 && secure;
    }

    tcp::socket plain;
    std::unique_ptr<ssl::stream<tcp::socket>> secure;
    // Lives with the connection because a read may fetch more than the header; ReadBody starts
    // with what Read left here.
    beast::flat_buffer buffer;
    Clock::time_point idleSince;
};

// Calls the action at once with whichever stream is in use, so the outer lambdas may capture by
// reference. The handlers inside them run later and must copy the transfer pointer.
template <class Action>
void WithStream(Connection& connection, Action&& action) {
    if (connection.secure)
        action(*connection.secure);
    else
        action(connection.plain);
}

struct Transfer {
    explicit Transfer(asio::io_context& io) : resolver(io), timer(io) {}

    HttpRequestId id = 0;
    HttpCompletion completion;
    ParsedUrl url;
    // Connections are kept per scheme, host and port.
    std::string server;
    // The whole request as sent. It must stay unchanged while async_write runs, which does not
    // copy it, and it is needed again if Broken resends.
    std::string wire;
    std::chrono::milliseconds timeout{};
    std::chrono::milliseconds connectTimeout{};
    // Set once in Send, so a resend gets no extra time.
    Clock::time_point deadline;
    tcp::resolver resolver;
    asio::steady_timer timer;
    std::unique_ptr<Connection> connection;
    // The kept connection given up for a fresh one, held until the transfer ends.
    std::unique_ptr<Connection> given;
    std::optional<http::response_parser<http::string_body>> parser;
    bool reused = false;
    bool connecting = false;
    bool done = false;
};

// A wait of zero or less means no limit: the largest time point makes std::min in StartFresh pick
// the other bound.
Clock::time_point Later(Clock::time_point now, std::chrono::milliseconds wait) {
    return wait.count() > 0 ? now + wait : Clock::time_point::max();
}

// Fields a=1 and b="x y" become a=1&b=x%20y. The '=' is added even for an empty name and value, so
// text is empty only before the first field.
std::string EncodeFields(const std::vector<HttpFormField>& fields) {
    std::string text;
    for (const HttpFormField& field : fields) {
        if (!text.empty()) text += '&';
        text += FormEncode(field.name);
        text += '=';
        text += FormEncode(field.value);
    }
    return text;
}

// With boundary B, each part opens with --B and its own headers, then a blank line and the data;
// --B-- ends the body. A part without a file name is sent as an ordinary form value.
std::string Multipart(const std::vector<HttpUploadPart>& parts, const std::string& boundary) {
    std::string body;
    for (const HttpUploadPart& part : parts) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + part.name + '"';
        if (!part.fileName.empty()) body += "; filename=\"" + part.fileName + '"';
        body += "\r\nContent-Type: " + part.contentType + "\r\n\r\n" + part.data + "\r\n";
    }
    return body + "--" + boundary + "--\r\n";
}

// An IPv6 host gets brackets and a default port is left out: host ::1 with port 8080 gives
// [::1]:8080, while example.org with 443 over TLS gives example.org.
std::string HostField(const ParsedUrl& url) {
    std::string host = url.host.find(':') == std::string::npos ? url.host : "[" + url.host + "]";
    if (url.port != (url.secure ? "443" : "80")) host += ":" + url.port;
    return host;
}

// Upload parts win over form fields, and form fields over the raw body. The length and type are
// sent for GET too, so an empty body gives Content-Length: 0.
std::string Wire(const HttpRequest& request, const ParsedUrl& url, const std::string& boundary) {
    std::string type = "application/x-www-form-urlencoded";
    std::string body;
    if (!request.uploadParts.empty()) {
        type = "multipart/form-data; boundary=" + boundary;
        body = Multipart(request.uploadParts, boundary);
    } else {
        body = request.formFields.empty() ? request.body : EncodeFields(request.formFields);
    }
    std::string wire = request.method == HttpMethod::Get ? "GET " : "POST ";
    wire += url.target + " HTTP/1.1\r\nHost: " + HostField(url) + "\r\nAccept: */*\r\n";
    for (const auto& [name, value] : request.headers) wire += name + ": " + value + "\r\n";
    wire += "Content-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    return wire + body;
}

class BeastHttpClient final : public HttpClient {
public:
    explicit BeastHttpClient(HttpSettings settings) : settings_(std::move(settings)) {
        std::random_device seed;
        // One boundary serves every upload of this client; the random numbers make it unlikely to
        // turn up inside a part's data.
        boundary_ = "------------------------" + std::to_string(seed()) + std::to_string(seed());
    }

    ~BeastHttpClient() override {
        for (auto& [id, transfer] : transfers_) {
            // Completions of unfinished requests are not called. Setting done before Stop makes
            // the aborted handlers return before they use this client.
            transfer->done = true;
            Stop(*transfer);
        }
        transfers_.clear();
        idle_.clear();
        // The handlers still queued see their transfers done and let them go.
        context_.restart();
        context_.poll();
    }

    HttpRequestId Send(HttpRequest request, HttpCompletion completion) override {
        auto transfer = std::make_shared<Transfer>(context_);
        transfer->id = ++lastId_;
        transfer->completion = std::move(completion);
        // Registered before the first check, so an early Fail ends through Finish like a later
        // one: the completion runs in a later Poll, not inside Send.
        transfers_.emplace(transfer->id, transfer);
        const auto url = ParseUrl(request.url, "http", "https");
        if (!url) {
            Fail(*transfer, HttpState::ConnectionError, "not an http:// or https:// address");
            return lastId_;
        }
        if (url->secure && !Trust()) {
            Fail(*transfer, HttpState::NotSecure, trustError_);
            return lastId_;
        }
        transfer->url = *url;
        transfer->server = (url->secure ? "https://" : "http://") + url->host + ":" + url->port;
        transfer->wire = Wire(request, *url, boundary_);
        transfer->timeout = request.timeout;
        transfer->connectTimeout = request.connectTimeout;
        transfer->deadline = Later(Clock::now(), request.timeout);
        Start(transfer);
        // On the wire at once, so the answer can be there by the next frame; it is read in Poll.
        Drive();
        return lastId_;
    }

    void Poll() override {
        Drive();
        // What a completion's own Send queues lands in finished_ and waits for the next Poll.
        auto finished = std::move(finished_);
        finished_.clear();
        // Completions may send again or destroy this client, so they run from a list of their own.
        for (auto& [completion, response] : finished)
            if (completion) completion(response);
    }

    std::size_t InFlight() const override { return transfers_.size() + finished_.size(); }

private:
    using Pointer = std::shared_ptr<Transfer>;

    // Runs what is ready as long as something is, never waiting: connecting, sending and reading
    // what has arrived take one call instead of one frame each.
    void Drive() {
        for (int round = 0; round < MaxDriveRounds; ++round) {
            // A context that has run out of work stays stopped, and poll would return 0 at once
            // without this.
            context_.restart();
            if (context_.poll() == 0) return;
        }
    }

    // The certificates are read at the first secure request: reading the system's takes longer than
    // a frame, and a client that never goes secure needs none.
    bool Trust() {
        // The first outcome is kept: a failed load is not tried again, and each later secure
        // request fails with the same error.
        if (tls_) return trustError_.empty();
        tls_.emplace(ssl::context::tls_client);
        trustError_ = LoadTrust(*tls_, settings_.caBundlePath);
        return trustError_.empty();
    }

    void Start(const Pointer& transfer) {
        if (auto kept = TakeKept(transfer->server)) {
            transfer->connection = std::move(kept);
            transfer->reused = true;
            Arm(transfer, transfer->deadline);
            return Write(transfer);
        }
        StartFresh(transfer);
    }

    void StartFresh(const Pointer& transfer) {
        transfer->reused = false;
        transfer->connecting = true;
        // Send has run Trust for a secure address, so tls_ is set here.
        transfer->connection =
            std::make_unique<Connection>(context_, transfer->url.secure ? &*tls_ : nullptr);
        // The connect limit covers lookup, connecting and the TLS handshake, and never passes the
        // overall deadline: with 3 s to connect and 10 s in all, a resend begun after 8 s gets 2
        // s.
        Arm(transfer, std::min(Later(Clock::now(), transfer->connectTimeout), transfer->deadline));
        // An address needs no lookup, so the connection starts at once.
        beast::error_code ec;
        const auto numeric =
            transfer->resolver.resolve(transfer->url.host, transfer->url.port,
                                       tcp::resolver::numeric_host | tcp::resolver::numeric_service, ec);
        if (!ec) return Connect(transfer, numeric);
        transfer->resolver.async_resolve(
            transfer->url.host, transfer->url.port,
            [this, transfer](beast::error_code error, const tcp::resolver::results_type& results) {
                if (transfer->done) return;
                if (error) return Fail(*transfer, HttpState::ConnectionError, error.message());
                Connect(transfer, results);
            });
    }

    void Connect(const Pointer& transfer, const tcp::resolver::results_type& results) {
        asio::async_connect(transfer->connection->Socket(), results,
                            [this, transfer](beast::error_code ec, const tcp::endpoint&) {
                                if (transfer->done) return;
                                if (ec) return Fail(*transfer, HttpState::ConnectionError, ec.message());
                                beast::error_code ignored;
                                auto& socket = transfer->connection->Socket();
                                socket.set_option(tcp::no_delay(true), ignored);
                                socket.set_option(asio::socket_base::keep_alive(true), ignored);
                                if (!transfer->connection->secure) return Connected(transfer);
                                Secure(transfer);
                            });
    }

    void Secure(const Pointer& transfer) {
        auto& stream = *transfer->connection->secure;
        const std::string& host = transfer->url.host;
        beast::error_code notAddress;
        // Called only for its error: an address as host sets none, and no name is then sent, since
        // SNI carries names only.
        asio::ip::make_address(host, notAddress);
        // A name goes into the handshake so a shared server shows the right certificate.
        if (notAddress && !SSL_set_tlsext_host_name(stream.native_handle(), host.c_str()))
            return Fail(*transfer, HttpState::NotSecure, "the server's name cannot be sent");
        stream.set_verify_callback(ssl::host_name_verification(host));
        stream.async_handshake(ssl::stream_base::client, [this, transfer](beast::error_code ec) {
            if (transfer->done) return;
            // Any failure here counts as NotSecure, even a connection lost halfway through the
            // handshake.
            if (ec) return Fail(*transfer, HttpState::NotSecure, ec.message());
            Connected(transfer);
        });
    }

    void Connected(const Pointer& transfer) {
        transfer->connecting = false;
        // Replaces the connect limit by the request's own; the earlier wait ends with an error and
        // its handler returns.
        Arm(transfer, transfer->deadline);
        Write(transfer);
    }

    void Write(const Pointer& transfer) {
        // A parser takes one message, so a resend needs a new one. Its limits must be set before
        // reading begins.
        transfer->parser.emplace();
        transfer->parser->body_limit(settings_.maxBodyBytes);
        transfer->parser->header_limit(MaxHeaderBytes);
        WithStream(*transfer->connection, [&](auto& stream) {
            asio::async_write(stream, asio::buffer(transfer->wire),
                              [this, transfer](beast::error_code ec, std::size_t) {
                                  if (transfer->done) return;
                                  if (ec) return Broken(transfer, ec);
                                  Read(transfer);
                              });
        });
    }

    void Read(const Pointer& transfer) {
        WithStream(*transfer->connection, [&](auto& stream) {
            // The header is read on its own so that ReadBody can turn down a declared length
            // before it reads on.
            http::async_read_header(stream, transfer->connection->buffer, *transfer->parser,
                                    [this, transfer](beast::error_code ec, std::size_t) {
                                        if (transfer->done) return;
                                        if (ec) return Broken(transfer, ec);
                                        ReadBody(transfer);
                                    });
        });
    }

    void ReadBody(const Pointer& transfer) {
        // Checked here because this Beast lets a declared length pass its body limit.
        const auto declared = transfer->parser->content_length();
        if (declared && *declared > settings_.maxBodyBytes) return Broken(transfer, http::error::body_limit);
        WithStream(*transfer->connection, [&](auto& stream) {
            http::async_read(stream, transfer->connection->buffer, *transfer->parser,
                             [this, transfer](beast::error_code ec, std::size_t) {
                                 if (transfer->done) return;
                                 if (ec) return Broken(transfer, ec);
                                 Answered(*transfer);
                             });
        });
    }

    static bool AnswerBegun(Transfer& transfer) {
        // Bytes may sit in the buffer before the parser has taken any, so both are looked at.
        return transfer.parser->got_some() || transfer.connection->buffer.size() > 0;
    }

    void Broken(const Pointer& transfer, beast::error_code ec) {
        // A kept connection the server closed meanwhile: the request goes again on a fresh one.
        if (transfer->reused && !AnswerBegun(*transfer)) {
            // StartFresh clears reused, so a request is sent again at most once. The old
            // connection is closed but not destroyed, because this runs inside a handler of its
            // own stream.
            transfer->given = std::move(transfer->connection);
            transfer->given->Close();
            return StartFresh(transfer);
        }
        if (ec == http::error::body_limit)
            return Fail(*transfer, HttpState::ConnectionError,
                        "the answer is larger than " + std::to_string(settings_.maxBodyBytes) + " bytes");
        Fail(*transfer, HttpState::ConnectionError, ec.message());
    }

    void Answered(Transfer& transfer) {
        auto& message = transfer.parser->get();
        HttpResponse response{
            HttpState::Ok, static_cast<long>(message.result_int()), std::move(message.body()), {}};
        // Bytes left over would be taken for the start of the next answer, so such a connection is
        // not kept.
        const bool keep = transfer.parser->keep_alive() && transfer.connection->buffer.size() == 0;
        // Moved out before Finish, because Stop closes the connection the transfer still owns.
        if (keep) Keep(transfer.server, std::move(transfer.connection));
        Finish(transfer, std::move(response));
    }

    void Arm(const Pointer& transfer, Clock::time_point when) {
        // Setting a new time cancels the wait before it, so a transfer has one live limit at a
        // time.
        transfer->timer.expires_at(when);
        transfer->timer.async_wait([this, transfer](beast::error_code ec) {
            if (ec || transfer->done) return;
            const auto waited = transfer->connecting ? std::min(transfer->connectTimeout, transfer->timeout)
                                                     : transfer->timeout;
            Fail(*transfer, HttpState::TimedOut,
                 std::string(transfer->connecting ? "no connection" : "no answer") + " within " +
                     std::to_string(waited.count()) + " ms");
        });
    }

    void Fail(Transfer& transfer, HttpState state, std::string error) {
        Finish(transfer, HttpResponse{state, 0, {}, std::move(error)});
    }

    // Operations still running end aborted; their handlers see the transfer done.
    static void Stop(Transfer& transfer) {
        transfer.timer.cancel();
        transfer.resolver.cancel();
        if (transfer.connection) transfer.connection->Close();
    }

    // The caller must hold the transfer by its own pointer, as the erase drops the map's.
    void Finish(Transfer& transfer, HttpResponse response) {
        transfer.done = true;
        Stop(transfer);
        finished_.emplace_back(std::move(transfer.completion), std::move(response));
        transfers_.erase(transfer.id);
    }

    void Keep(const std::string& server, std::unique_ptr<Connection> connection) {
        auto& kept = idle_[server];
        // A connection past the limit dies with its pointer, which closes it.
        if (kept.size() >= MaxIdlePerServer) return;
        connection->idleSince = Clock::now();
        kept.push_back(std::move(connection));
    }

    std::unique_ptr<Connection> TakeKept(const std::string& server) {
        const auto it = idle_.find(server);
        if (it == idle_.end()) return nullptr;
        // Newest first, as it has waited the shortest time. Those that fail the check are closed
        // as they leave the list.
        while (!it->second.empty()) {
            std::unique_ptr<Connection> connection = std::move(it->second.back());
            it->second.pop_back();
            if (connection->Reusable()) return connection;
        }
        return nullptr;
    }

    // Declared first so that it is destroyed last: sockets, timers and resolvers must not outlive
    // their context.
    asio::io_context context_;
    HttpSettings settings_;
    std::optional<ssl::context> tls_;
    std::string trustError_;
    std::string boundary_;
    std::map<HttpRequestId, Pointer> transfers_;
    std::map<std::string, std::vector<std::unique_ptr<Connection>>> idle_;
    std::vector<std::pair<HttpCompletion, HttpResponse>> finished_;
    HttpRequestId lastId_ = 0;
};

}  // namespace

std::unique_ptr<HttpClient> CreateHttpClient(const HttpSettings& settings) {
    return std::make_unique<BeastHttpClient>(settings);
}

// Percent-encodes each byte outside letters, digits and - . _ ~, so a space becomes %20, not +.
// CurlHttpClient.cpp defines the same function, so one program can link only one of the two files.
std::string FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // char may be signed; without the cast a byte like 0xE9 could shift to a negative index.
        // It becomes %E9: 0xE9 >> 4 is 14 (E), 0xE9 & 0xF is 9.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
            continue;
        }
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

}  // namespace Zorvik::Platform
