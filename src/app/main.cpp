#include <iostream>
#include <string_view>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    using namespace Zorvik::App;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    auto parsed = ParseCommandLine(args, ProcessEnvironment);
    if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
        std::cerr << "ludo: " << error->message << "\nTry 'ludo --help'.\n";
        return 2;
    }
    auto& options = std::get<CommandLineOptions>(parsed);
    if (options.help) {
        std::cout << Usage();
        return 0;
    }
    Application application(std::move(options));
    if (!application.StartupError().empty()) {
        std::cerr << "ludo: " << application.StartupError() << "\n";
        return 2;
    }
    return application.Run();
}
