#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ServerCore.h"

namespace Zorvik::Server {

// HTTP and WebSocket on one loopback port. Requests go to the core; the core's pushes come back through
// ISocketOut. The core, HTTP and the periodic Tick run on the thread that calls Run; the WebSockets and the
// core's loop work (ILoops) are spread over `loops` more threads, which Run starts and joins.
class HttpListener {
public:
    // A WebSocket from which nothing arrives (a message, a ping, or the answer to the listener's ping, sent
    // after half the time) for `socketIdleTime` is closed.
    HttpListener(IServerCore& core, std::chrono::milliseconds socketIdleTime,
                 std::size_t loops = DefaultLoopCount());
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port) and answers the bound port; none, with `error` set, on
    // failure.
    std::optional<std::uint16_t> Listen(std::uint16_t port, std::string& error);
    // Serves until Stop, or until SIGTERM or SIGINT when `stopOnSignals` is set.
    void Run(bool stopOnSignals);
    // Safe from any thread.
    void Stop();

    // Half the machine's cores, at least two.
    static std::size_t DefaultLoopCount();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Zorvik::Server
