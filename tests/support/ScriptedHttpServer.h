#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Zorvik::Testing {

// A loopback HTTP/1.1 server on a free port, run on its own thread. It records every request exactly
// as its bytes arrived and answers the first request to a path scripted with ScriptFor with that reply,
// others with the scripted replies in order (the default reply when the script is empty). Connections
// are kept alive between requests.
class ScriptedHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        // Waits this long before answering.
        std::chrono::milliseconds delay{0};
        // Closes the connection instead of answering.
        bool close = false;
        // Answers as kept alive, then closes the connection.
        bool closeAfterAnswer = false;
    };

    ScriptedHttpServer();
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    std::uint16_t Port() const { return port_; }
    // "http://127.0.0.1:PORT/api/".
    std::string BaseUrl() const;

    void Script(Reply reply);
    // The reply for the next request whose request line contains `path` ("user/logout").
    void ScriptFor(std::string path, Reply reply);
    void SetDefaultReply(Reply reply);
    std::vector<std::string> Requests() const;
    std::size_t RequestCount() const;
    std::size_t ConnectionCount() const;
    // Answers written to their connections in full.
    std::size_t AnswerCount() const;

    // A loopback port nobody listens on (bound, then released).
    static std::uint16_t UnusedPort();

    struct State;

private:
    std::unique_ptr<State> state_;
    std::uint16_t port_ = 0;
};

}  // namespace Zorvik::Testing
