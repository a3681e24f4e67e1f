/*
 * Starts the game server and keeps it running until a signal stops it. Options are parsed first,
 * then saved state is loaded, and only then is the port opened. Bad options exit with 2, a failed
 * load or listen with 1.
 */
#include <iostream>
#include <string>
#include <vector>

#include "Clock.h"
#include "GameServer.h"
#include "ServerOptions.h"
#include "net/HttpListener.h"

int main(int argc, char** argv) {
    using namespace Zorvik::Server;
    const OptionsParse parsed = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.helpRequested) {
        std::cout << ServerUsage();
        return 0;
    }
    if (!parsed.options) {
        std::cerr << "ludo-server: " << parsed.error << "\n" << ServerUsage();
        return 2;
    }
    SystemClock clock;
    GameServer server(*parsed.options, clock);
    std::string stateError;
    if (!server.LoadState(stateError)) {
        std::cerr << "ludo-server: " << stateError << std::endl;
        return 1;
    }
    // Declared after the server, so it is destroyed first; its destructor still calls into the
    // core.
    HttpListener listener(server, parsed.options->socketIdleTime);
    std::string error;
    const auto port = listener.Listen(parsed.options->port, error);
    if (!port) {
        std::cerr << "ludo-server: " << error << std::endl;
        return 1;
    }
    std::cout << "listening on 127.0.0.1:" << *port << std::endl;
    std::cout << "admin token: " << server.AdminToken() << std::endl;
    listener.Run(true);
    // Run has joined its loop threads by now.
    server.SaveState();
    std::cerr << "ludo-server: stopped" << std::endl;
    return 0;
}
