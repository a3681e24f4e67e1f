#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "l10n/Localizer.h"

namespace {

using Zorvik::Engine::Log;
using Zorvik::Localization::Localizer;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "LanguageFileFuzz: %s\n", what);
    std::abort();
}

struct QuietLog {
    QuietLog() {
        log.SetWritesToStderr(false);
        Log::SetCurrent(&log);
    }
    Log log;
};

}  // namespace

// Whatever a language file holds, decoding either refuses it with a reason or gives texts that
// write back out as a file which decodes to the same texts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietLog quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto decoded = Localizer::DecodeLanguageFile(text, error);
    if (!decoded) {
        Require(!error.empty(), "a refused file gave no reason");
        return 0;
    }
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : *decoded) out[key] = value;
    std::string again;
    const auto reread = Localizer::DecodeLanguageFile(out.dump(), again);
    Require(reread.has_value(), "decoded texts did not write back as a readable file");
    Require(*reread == *decoded, "texts changed across a write and read");
    return 0;
}
