#include <malloc.h>

#include <iostream>
#include <string_view>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    // Pictures, surfaces and font tables are large blocks that come and go with screens; a fixed
    // threshold keeps them in their own mappings, so a freed one goes back to the system at once
    // instead of leaving holes in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);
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
