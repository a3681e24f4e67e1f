/*
 * Talks to a server on the loopback address in three ways: whole HTTP requests, raw bytes, and a
 * WebSocket client. Errors come back as values such as status 0, an empty string or no message, so
 * that a test can assert on them. The WebSocket client moves its io_context only inside Pump,
 * which Next calls directly, WaitFor reaches through Next, and WaitClosed drives until the
 * connection ends. Messages read on the way sit in a queue until one of these calls takes or drops
 * them.
 */
#include "TestClient.h"

// clang-format off
// Boost 1.74 uses std::exchange without including <utility>.
#include <utility>
// clang-format on

#include <array>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>

namespace Zorvik::Server::Testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

tcp::endpoint Loopback(std::uint16_t port) { return {asio::ip::make_address("127.0.0.1"), port}; }

// Gives -1 for anything that is not a push with an integer event type, including a message that
// failed to parse, so WaitFor skips it instead of throwing.
int EventTypeOf(const nlohmann::json& message) {
    if (!message.is_object() || !message.contains("socketData")) return -1;
    const nlohmann::json& socketData = message["socketData"];
    if (!socketData.is_object() || !socketData.contains("eventType")) return -1;
    return socketData["eventType"].is_number_integer() ? socketData["eventType"].get<int>() : -1;
}

}  // namespace

HttpReply HttpCall(std::uint16_t port, const std::string& method, const std::string& target,
                   const std::string& body, const Headers& headers) {
    asio::io_context context;
    beast::tcp_stream stream(context);
    beast::error_code ec;
    stream.connect(Loopback(port), ec);
    if (ec) return {};
    http::request<http::string_body> request{http::string_to_verb(method), target, 11};
    request.set(http::field::host, "127.0.0.1");
    // set replaces a field of the same name, so a caller can override Host, and of two equal names
    // the later one is sent.
    for (const auto& [name, value] : headers) request.set(name, value);
    request.body() = body;
    // Derives Content-Length from the body, so it has to come after the body is assigned.
    request.prepare_payload();
    http::write(stream, request, ec);
    if (ec) return {};
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response, ec);
    if (ec) return {};
    HttpReply reply;
    reply.status = static_cast<int>(response.result_int());
    reply.body = response.body();
    // With exceptions turned off, a body that is not JSON parses to a discarded value, which the
    // next line turns into null.
    reply.envelope = nlohmann::json::parse(reply.body, nullptr, false);
    if (reply.envelope.is_discarded()) reply.envelope = nullptr;
    return reply;
}

std::string RawExchange(std::uint16_t port, const std::string& bytes, std::chrono::milliseconds wait) {
    asio::io_context context;
    beast::tcp_stream stream(context);
    beast::error_code ec;
    stream.connect(Loopback(port), ec);
    if (ec) return {};
    // A write error does not end the exchange: the server may have answered and closed before
    // taking all the bytes, and that answer is still to be read.
    asio::write(stream.socket(), asio::buffer(bytes), ec);
    std::string received;
    std::array<char, 4096> chunk{};
    // One expiry covers all the reads below and is not renewed per chunk. Beast applies it to
    // asynchronous operations only, which is why the loop uses async_read_some.
    stream.expires_after(wait);
    bool open = true;
    while (open) {
        stream.async_read_some(asio::buffer(chunk), [&](beast::error_code error, std::size_t n) {
            received.append(chunk.data(), n);
            open = !error;
        });
        // run leaves the context stopped once its work is done, and without a restart the next run
        // would return at once.
        context.restart();
        context.run();
    }
    return received;
}

// Holds the connection and its single outstanding read. A read that is still pending when a wait
// ends stays pending, and the next Pump carries it on, so a timeout loses no part of a message.
struct SocketClient::Impl {
    asio::io_context context;
    websocket::stream<beast::tcp_stream> ws{context};
    beast::flat_buffer buffer;
    std::deque<nlohmann::json> received;
    bool reading = false;
    bool closed = false;
    int closeCode = 0;

    void StartRead() {
        // A WebSocket stream allows one read at a time, and the last one may still be pending from
        // an earlier wait.
        if (reading || closed) return;
        reading = true;
        ws.async_read(buffer, [this](beast::error_code ec, std::size_t) {
            reading = false;
            if (ec) {
                closed = true;
                // The code comes from the server's close frame; a connection that drops without
                // one leaves it at 0.
                closeCode = ws.reason().code;
                return;
            }
            received.push_back(
                nlohmann::json::parse(beast::buffers_to_string(buffer.data()), nullptr, false));
            // async_read appends to the buffer, so without this the next message would be parsed
            // together with this one.
            buffer.consume(buffer.size());
        });
    }

    // Runs the read until a message or the close arrives, or the wait ends.
    void Pump(std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (received.empty() && !closed) {
            StartRead();
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) return;
            context.restart();
            // One message can take several handlers to complete, so each pass runs at most one and
            // then checks the queue and the deadline again.
            context.run_one_for(deadline - now);
        }
    }
};

SocketClient::SocketClient() : impl_(std::make_unique<Impl>()) {}

// Drops the TCP connection without a closing handshake. A pending read's handler never runs,
// because nothing drives the context any more.
SocketClient::~SocketClient() {
    beast::error_code ignored;
    beast::get_lowest_layer(impl_->ws).socket().close(ignored);
}

int SocketClient::Connect(std::uint16_t port, const std::string& target, const std::string& headerToken) {
    beast::error_code ec;
    beast::get_lowest_layer(impl_->ws).connect(Loopback(port), ec);
    if (ec) return 0;
    // Like the game's own client: a roll sent right after a move must not wait for an acknowledgement.
    beast::get_lowest_layer(impl_->ws).socket().set_option(tcp::no_delay(true), ec);
    if (!headerToken.empty()) {
        impl_->ws.set_option(websocket::stream_base::decorator(
            [headerToken](websocket::request_type& request) { request.set("access_token", headerToken); }));
    }
    impl_->ws.handshake("127.0.0.1", target, ec);
    if (!ec) return 101;
    // Makes later Next and WaitClosed calls return at once instead of reading from a stream that
    // was never opened.
    impl_->closed = true;
    // This Beast version drops the refusal's response, so the same upgrade is asked again as plain HTTP to
    // read its status; a refused upgrade changes nothing on the server.
    Headers headers = {{"Connection", "Upgrade"},
                       {"Upgrade", "websocket"},
                       {"Sec-WebSocket-Version", "13"},
                       {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="}};
    if (!headerToken.empty()) headers.push_back({"access_token", headerToken});
    return HttpCall(port, "GET", target, {}, headers).status;
}

void SocketClient::Send(const nlohmann::json& message) { SendText(message.dump()); }

// A write error is not reported here; a lost connection shows up as closed at a later read.
void SocketClient::SendText(const std::string& text) {
    beast::error_code ec;
    impl_->ws.text(true);
    impl_->ws.write(asio::buffer(text), ec);
}

// A message already queued is handed out without waiting, even when the socket has closed since.
std::optional<nlohmann::json> SocketClient::Next(std::chrono::milliseconds wait) {
    impl_->Pump(wait);
    if (impl_->received.empty()) return std::nullopt;
    nlohmann::json message = std::move(impl_->received.front());
    impl_->received.pop_front();
    return message;
}

// Pushes of other types are taken off the queue and lost, so tests must wait for events in the
// order they arrive. All passes share one deadline: with 500 ms allowed and 200 ms spent on a
// skipped push, the next wait gets about 300 ms.
std::optional<nlohmann::json> SocketClient::WaitFor(int eventType, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        auto message = Next(left);
        if (!message) return std::nullopt;
        if (EventTypeOf(*message) == eventType) return message;
    }
}

bool SocketClient::WaitClosed(std::chrono::milliseconds wait, int* code) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!impl_->closed && std::chrono::steady_clock::now() < deadline) {
        // Pump returns as soon as the queue holds a message, so leftovers would keep it from ever
        // reading on to the close.
        impl_->received.clear();
        impl_->Pump(std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now()));
    }
    // Written on a timeout too, when it is still 0.
    if (code) *code = impl_->closeCode;
    return impl_->closed;
}

}  // namespace Zorvik::Server::Testing
