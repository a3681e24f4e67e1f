#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/AutomationCommand.h"

// Every byte string is either a command or an error, never a crash or an exception.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto result = Zorvik::App::ParseAutomationCommand(line);
    if (const auto* command = std::get_if<Zorvik::App::AutomationCommand>(&result)) {
        if (const auto* step = std::get_if<Zorvik::App::StepCommand>(command);
            step && (step->frames < 0 || step->frames > Zorvik::App::MaxStepFrames))
            __builtin_trap();
    }
    return 0;
}
