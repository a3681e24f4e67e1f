/*
 * Serves canned HTTP/1.1 answers on loopback from one io thread while the test thread scripts
 * replies and reads the counters. Accept starts a Session for each connection, and a Session loops
 * from ReadHead through ReadBody and Answer back to ReadHead, so a connection handles one request
 * at a time. The two threads meet in State, whose mutex guards the scripts, the recorded requests
 * and the counters. The constructor queues the first accept before it starts the thread, and the
 * destructor joins that thread before State is freed.
 */
#include "ScriptedHttpServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <string_view>
#include <thread>
#include <utility>

namespace Zorvik::Testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// io comes first because acceptor is built on it, and members are destroyed in reverse order, so
// the acceptor goes before its context. Sessions held by pending handlers die with io, after the
// scripts and the mutex, so a Session destructor must not use its state pointer.
struct ScriptedHttpServer::State {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::thread thread;
    mutable std::mutex mutex;
    std::deque<Reply> script;
    std::deque<std::pair<std::string, Reply>> pathScript;
    Reply defaultReply{200, R"({"responseCode":100001,"responseMessage":"OK","data":{}})"};
    std::vector<std::string> requests;
    std::size_t connections = 0;
    std::size_t answers = 0;

    // Looks for a path entry first, oldest first, and matches it as a substring of the request
    // line alone: "user/logout" matches "POST /api/user/logout HTTP/1.1" but not the same text in
    // a body. A matched entry is used up and leaves the ordered script untouched.
    Reply NextReply(std::string_view request) {
        const std::lock_guard lock(mutex);
        const std::string_view line = request.substr(0, request.find("\r\n"));
        for (auto it = pathScript.begin(); it != pathScript.end(); ++it)
            if (line.find(it->first) != std::string_view::npos) {
                // The reply is moved out before erase destroys the element that holds it.
                Reply reply = std::move(it->second);
                pathScript.erase(it);
                return reply;
            }
        // The default is copied, not taken, so it can answer repeatedly.
        if (script.empty()) return defaultReply;
        Reply reply = std::move(script.front());
        script.pop_front();
        return reply;
    }
};

namespace {

// Header names are case-insensitive, so the search runs on a lowercased copy. The leading line
// break in the pattern keeps it from matching inside another header's name. A request without the
// header counts as having no body.
std::size_t ContentLength(std::string_view head) {
    std::string lower(head);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return 0;
    std::size_t value = 0;
    // 17 is the length of the search pattern. For "Content-Length: 42" the space is skipped, then
    // value goes 0, 4, 42 and the loop stops at the carriage return.
    for (std::size_t i = at + 17; i < lower.size() && lower[i] != '\r'; ++i)
        if (std::isdigit(static_cast<unsigned char>(lower[i]))) value = value * 10 + (lower[i] - '0');
    return value;
}

// Owned only by the handlers it has pending: each captures self, and a path that starts no further
// operation lets the session die and its socket close.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, ScriptedHttpServer::State* state)
        : socket_(std::move(socket)), timer_(socket_.get_executor()), state_(state) {}

    // The read may take in bytes past the blank line; headSize counts just the head, and the rest
    // stays in buffer_ for ReadBody.
    void ReadHead() {
        asio::async_read_until(socket_, buffer_, "\r\n\r\n",
                               [self = shared_from_this()](beast::error_code error, std::size_t headSize) {
                                   if (!error) self->ReadBody(headSize);
                               });
    }

private:
    void ReadBody(std::size_t headSize) {
        std::string head(asio::buffers_begin(buffer_.data()), asio::buffers_begin(buffer_.data()) + headSize);
        buffer_.consume(headSize);
        const std::size_t length = ContentLength(head);
        const std::size_t buffered = buffer_.size();
        // With length 50 and 20 bytes already buffered, 30 are missing. The comparison keeps the
        // unsigned subtraction from wrapping when more than the body has arrived.
        const std::size_t missing = length > buffered ? length - buffered : 0;
        asio::async_read(socket_, buffer_, asio::transfer_exactly(missing),
                         [self = shared_from_this(), head = std::move(head), length](beast::error_code error,
                                                                                     std::size_t) {
                             if (error) return;
                             std::string request = head;
                             request.append(asio::buffers_begin(self->buffer_.data()),
                                            asio::buffers_begin(self->buffer_.data()) + length);
                             // Takes off this request's body only, so bytes of a following request
                             // stay for the next ReadHead.
                             self->buffer_.consume(length);
                             ScriptedHttpServer::Reply reply = self->state_->NextReply(request);
                             {
                                 // NextReply has released the mutex by now, which matters because
                                 // it is not recursive. Recording before Answer means a client
                                 // that has its answer will find its request in Requests().
                                 const std::lock_guard lock(self->state_->mutex);
                                 self->state_->requests.push_back(std::move(request));
                             }
                             self->Answer(std::move(reply));
                         });
    }

    void Answer(ScriptedHttpServer::Reply reply) {
        if (reply.delay.count() > 0) {
            timer_.expires_after(reply.delay);
            // Cleared so that the second pass through Answer goes on to reply instead of waiting
            // again.
            reply.delay = {};
            timer_.async_wait([self = shared_from_this(), reply = std::move(reply)](beast::error_code error) {
                if (!error) self->Answer(reply);
            });
            return;
        }
        if (reply.close) {
            beast::error_code ignored;
            socket_.shutdown(tcp::socket::shutdown_both, ignored);
            socket_.close(ignored);
            return;
        }
        // async_write keeps a reference to the response, so the handler shares ownership until the
        // write has finished.
        auto response = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(reply.status), 11, std::move(reply.body));
        response->set(http::field::content_type, "application/json");
        response->keep_alive(true);
        // Derives Content-Length from the body, so it has to follow the body being set; a
        // kept-alive client needs it to find where the answer ends.
        response->prepare_payload();
        http::async_write(socket_, *response,
                          [self = shared_from_this(), response, closeAfter = reply.closeAfterAnswer](
                              beast::error_code error, std::size_t) {
                              if (error) return;
                              {
                                  // Runs after the write completes, so a client may hold the whole
                                  // answer a moment before the count rises.
                                  const std::lock_guard lock(self->state_->mutex);
                                  ++self->state_->answers;
                              }
                              if (!closeAfter) return self->ReadHead();
                              beast::error_code ignored;
                              self->socket_.shutdown(tcp::socket::shutdown_both, ignored);
                              self->socket_.close(ignored);
                          });
    }

    tcp::socket socket_;
    asio::steady_timer timer_;
    asio::streambuf buffer_;
    ScriptedHttpServer::State* state_;
};

// Handlers hold the state by plain pointer: the io_context inside it destroys them first.
void Accept(ScriptedHttpServer::State* state) {
    state->acceptor.async_accept([state](beast::error_code error, tcp::socket socket) {
        if (error) return;
        {
            const std::lock_guard lock(state->mutex);
            ++state->connections;
        }
        // The session needs a shared_ptr owner before ReadHead calls shared_from_this.
        std::make_shared<Session>(std::move(socket), state)->ReadHead();
        Accept(state);
    });
}

}  // namespace

ScriptedHttpServer::ScriptedHttpServer() : state_(std::make_unique<State>()) {
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    state_->acceptor.open(endpoint.protocol());
    state_->acceptor.set_option(tcp::acceptor::reuse_address(true));
    state_->acceptor.bind(endpoint);
    state_->acceptor.listen();
    // Binding to port 0 lets the system choose, so the real number is known only after bind.
    port_ = state_->acceptor.local_endpoint().port();
    // Queued before the thread starts, because run() returns at once when it has no work.
    Accept(state_.get());
    state_->thread = std::thread([state = state_.get()] { state->io.run(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
    // Abandons delayed replies instead of waiting for them; run() returns after the handler it is
    // in.
    state_->io.stop();
    state_->thread.join();
}

std::string ScriptedHttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/api/";
}

void ScriptedHttpServer::Script(Reply reply) {
    const std::lock_guard lock(state_->mutex);
    state_->script.push_back(std::move(reply));
}

void ScriptedHttpServer::ScriptFor(std::string path, Reply reply) {
    const std::lock_guard lock(state_->mutex);
    state_->pathScript.emplace_back(std::move(path), std::move(reply));
}

void ScriptedHttpServer::SetDefaultReply(Reply reply) {
    const std::lock_guard lock(state_->mutex);
    state_->defaultReply = std::move(reply);
}

std::vector<std::string> ScriptedHttpServer::Requests() const {
    const std::lock_guard lock(state_->mutex);
    return state_->requests;
}

std::size_t ScriptedHttpServer::RequestCount() const {
    const std::lock_guard lock(state_->mutex);
    return state_->requests.size();
}

std::size_t ScriptedHttpServer::ConnectionCount() const {
    const std::lock_guard lock(state_->mutex);
    return state_->connections;
}

std::size_t ScriptedHttpServer::AnswerCount() const {
    const std::lock_guard lock(state_->mutex);
    return state_->answers;
}

std::uint16_t ScriptedHttpServer::UnusedPort() {
    asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
}

}  // namespace Zorvik::Testing
