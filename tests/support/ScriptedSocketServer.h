#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zorvik::Testing {

// A loopback WebSocket server for tests, run on a thread of its own. It records every handshake
// and message, pushes scripted texts, closes with codes, and can stop and start again on its port.
class ScriptedSocketServer {
public:
    struct Handshake {
        std::string target;
        std::map<std::string, std::string> headers;
    };
    // Texts to send back for a received one.
    using Script = std::function<std::vector<std::string>(const std::string& received)>;

    ScriptedSocketServer();
    ~ScriptedSocketServer();
    ScriptedSocketServer(const ScriptedSocketServer&) = delete;
    ScriptedSocketServer& operator=(const ScriptedSocketServer&) = delete;

    // Listens on 127.0.0.1; port 0 picks a free one, later starts reuse the port first chosen.
    bool Start(std::uint16_t port = 0);
    // Drops every connection without a close frame and stops listening.
    void Stop();
    std::uint16_t Port() const;
    std::string Url() const;

    void SetScript(Script script);
    void Push(const std::string& text);
    void CloseAll(std::uint16_t code);

    std::vector<Handshake> Handshakes() const;
    std::vector<std::string> Messages() const;
    std::size_t OpenCount() const;

    // Lives in the source file, with the Beast types.
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace Zorvik::Testing
