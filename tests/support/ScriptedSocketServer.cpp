/*
 * Runs a WebSocket server on one io thread that a test steers from outside. Each accepted socket
 * becomes a Connection, which reads and records the HTTP upgrade, accepts it, then reads message
 * after message and sends back what the script returns. The records and the script are guarded by
 * the mutex, while the connection set and the Connections belong to the io thread, which Push,
 * CloseAll, OpenCount and Stop reach through OnServerThread. Stop discards the context, and a
 * later Start builds a new one while the records, script and port carry over.
 */
#include "ScriptedSocketServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace Zorvik::Testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Named rather than anonymous: the server state in the header-declared struct holds these.
namespace ScriptedSocketDetail {
class Connection;
}
using ScriptedSocketDetail::Connection;

struct ScriptedSocketServer::State {
    mutable std::mutex mutex;
    std::vector<Handshake> handshakes;
    std::vector<std::string> messages;
    Script script;
    std::uint16_t port = 0;

    std::unique_ptr<asio::io_context> context;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::set<std::shared_ptr<Connection>> connections;  // io thread only
    std::thread thread;
};

namespace ScriptedSocketDetail {

// Kept alive by its entry in the connection set and by its pending handlers, so it can outlast its
// removal from the set until the last handler has run.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, ScriptedSocketServer::State& state)
        : ws_(std::move(socket)), state_(state) {}

    // Reads the upgrade request as plain HTTP first, so that Accept can record its target and
    // headers before the WebSocket layer answers it.
    void Run() {
        http::async_read(ws_.next_layer(), buffer_, request_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) return self->Drop();
                             self->Accept();
                         });
    }

    void Send(std::string text) {
        if (!open_) return;
        outgoing_.push_back(std::move(text));
        // Only one write may be in flight on the stream. With three texts sent in a row, the first
        // makes the size 1 and starts writing; the other two wait for WriteNext to reach them.
        if (outgoing_.size() == 1) WriteNext();
    }

    void CloseWith(std::uint16_t code) {
        if (!open_) return;
        // Cleared before the close handshake finishes, so later Sends are ignored and OpenCount
        // drops at once.
        open_ = false;
        ws_.async_close(websocket::close_reason(static_cast<websocket::close_code>(code)),
                        [self = shared_from_this()](beast::error_code) {});
    }

    void Kill() {
        open_ = false;
        beast::error_code ignored;
        // Closes the TCP socket beneath the WebSocket stream, so the client sees a lost connection
        // and no close code.
        ws_.next_layer().close(ignored);
    }

    bool Open() const { return open_; }

private:
    void Accept() {
        ScriptedSocketServer::Handshake handshake{std::string(request_.target()), {}};
        for (const auto& field : request_) {
            // A header sent twice keeps its last value.
            handshake.headers[std::string(field.name_string())] = std::string(field.value());
        }
        {
            // Recorded before the upgrade is accepted, so a client that sees its socket open is
            // already listed, and so is one whose upgrade then fails.
            const std::lock_guard lock(state_.mutex);
            state_.handshakes.push_back(std::move(handshake));
        }
        ws_.async_accept(request_, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return self->Drop();
            self->open_ = true;
            // The buffer also served the upgrade read; it is emptied so that the first message
            // starts clean.
            self->buffer_.consume(self->buffer_.size());
            self->Read();
        });
    }

    void Read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Drop();
            const std::string text = beast::buffers_to_string(self->buffer_.data());
            self->buffer_.consume(self->buffer_.size());
            ScriptedSocketServer::Script script;
            {
                const std::lock_guard lock(self->state_.mutex);
                self->state_.messages.push_back(text);
                // Copied so that it runs without the lock and may itself call Messages or
                // SetScript. It must not call Push, CloseAll, OpenCount or Stop, which would wait
                // for the very thread it runs on.
                script = self->state_.script;
            }
            if (script) {
                for (std::string& reply : script(text)) self->Send(std::move(reply));
            }
            self->Read();
        });
    }

    void WriteNext() {
        ws_.text(true);
        ws_.async_write(asio::buffer(outgoing_.front()),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            if (ec) return;
                            // The text stays at the front until its write ends because the write
                            // buffer points into it; adding to the back of a deque does not move
                            // it.
                            self->outgoing_.pop_front();
                            if (!self->outgoing_.empty()) self->WriteNext();
                        });
    }

    void Drop() {
        open_ = false;
        // The calling handler's self keeps this object alive through the erase.
        state_.connections.erase(shared_from_this());
    }

    websocket::stream<tcp::socket> ws_;
    ScriptedSocketServer::State& state_;
    beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    std::deque<std::string> outgoing_;
    bool open_ = false;
};

}  // namespace ScriptedSocketDetail

namespace {

void AcceptNext(ScriptedSocketServer::State& state) {
    state.acceptor->async_accept([&state](beast::error_code ec, tcp::socket socket) {
        if (ec) return;
        auto connection = std::make_shared<Connection>(std::move(socket), state);
        state.connections.insert(connection);
        connection->Run();
        AcceptNext(state);
    });
}

// Runs `work` on the server's thread and waits for it.
template <class Work>
void OnServerThread(ScriptedSocketServer::State& state, Work work) {
    // Without a running server the work is skipped, so OpenCount gives 0 and Push does nothing.
    if (!state.context) return;
    std::promise<void> done;
    // Capturing by reference works because this function does not return until the work is done.
    asio::post(*state.context, [&] {
        work();
        done.set_value();
    });
    done.get_future().wait();
}

}  // namespace

ScriptedSocketServer::ScriptedSocketServer() : state_(std::make_shared<State>()) {}

ScriptedSocketServer::~ScriptedSocketServer() { Stop(); }

bool ScriptedSocketServer::Start(std::uint16_t port) {
    if (state_->context) return true;
    State& state = *state_;
    state.context = std::make_unique<asio::io_context>();
    beast::error_code ec;
    state.acceptor = std::make_unique<tcp::acceptor>(*state.context);
    // An explicit port wins, then the one from an earlier start, then 0 for a free one. If the
    // first Start() was given 50123, Start() after Stop() binds 50123 again.
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port != 0 ? port : state.port);
    state.acceptor->open(endpoint.protocol(), ec);
    // Lets a restart bind the port while old connections on it still linger. Each step runs only
    // if the previous ones succeeded, so ec keeps the first error.
    if (!ec) state.acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) state.acceptor->bind(endpoint, ec);
    if (!ec) state.acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        // The acceptor refers to the context and must go first. Clearing both lets Start be tried
        // again.
        state.acceptor.reset();
        state.context.reset();
        return false;
    }
    state.port = state.acceptor->local_endpoint().port();
    AcceptNext(state);
    state.thread = std::thread([&state] {
        // Keeps run() from returning when nothing is pending; otherwise a task posted by
        // OnServerThread would never run and its caller would wait forever.
        auto guard = asio::make_work_guard(*state.context);
        state.context->run();
    });
    return true;
}

void ScriptedSocketServer::Stop() {
    State& state = *state_;
    if (!state.context) return;
    OnServerThread(state, [&state] {
        beast::error_code ignored;
        state.acceptor->close(ignored);
        // Iterates over a copy, which also holds each connection through its Kill.
        for (const auto& connection : std::set(state.connections)) connection->Kill();
        state.connections.clear();
    });
    state.context->stop();
    // Only after the join may the acceptor and the context be destroyed, since the thread uses
    // both.
    state.thread.join();
    state.acceptor.reset();
    state.context.reset();
}

std::uint16_t ScriptedSocketServer::Port() const { return state_->port; }

std::string ScriptedSocketServer::Url() const { return "ws://127.0.0.1:" + std::to_string(Port()) + "/ws"; }

void ScriptedSocketServer::SetScript(Script script) {
    const std::lock_guard lock(state_->mutex);
    state_->script = std::move(script);
}

// Returns once the text is queued on the open connections, not once it is written.
void ScriptedSocketServer::Push(const std::string& text) {
    State& state = *state_;
    OnServerThread(state, [&state, text] {
        for (const auto& connection : state.connections) connection->Send(text);
    });
}

void ScriptedSocketServer::CloseAll(std::uint16_t code) {
    State& state = *state_;
    OnServerThread(state, [&state, code] {
        for (const auto& connection : state.connections) connection->CloseWith(code);
    });
}

std::vector<ScriptedSocketServer::Handshake> ScriptedSocketServer::Handshakes() const {
    const std::lock_guard lock(state_->mutex);
    return state_->handshakes;
}

std::vector<std::string> ScriptedSocketServer::Messages() const {
    const std::lock_guard lock(state_->mutex);
    return state_->messages;
}

std::size_t ScriptedSocketServer::OpenCount() const {
    std::size_t count = 0;
    State& state = *state_;
    OnServerThread(state, [&] {
        for (const auto& connection : state.connections) count += connection->Open() ? 1 : 0;
    });
    return count;
}

}  // namespace Zorvik::Testing
