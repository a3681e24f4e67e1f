#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Log.h"
#include "l10n/CharacterAttributesHindi.h"

namespace {

using Zorvik::Engine::Log;
using Zorvik::Localization::HindiRuleSet;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "HindiRuleFileFuzz: %s\n", what);
    std::abort();
}

struct QuietLog {
    QuietLog() {
        log.SetWritesToStderr(false);
        Log::SetCurrent(&log);
    }
    Log log;
};

constexpr std::array<std::string_view, 4> Samples = {"", "हिन्दी में खेलें", "क्षत्रिय प्रतीक्षा कि",
                                                     "Play now, win ₹100!"};

}  // namespace

// A rule file is either refused with a reason or gives rules that shape any text without growing it
// past the limit, the same way every time, and the same once the records are compiled again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietLog quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = HindiRuleSet::Parse(text);
    if (parsed.index() == 1) {
        Require(!std::get<1>(parsed).empty(), "a refused file gave no reason");
        return 0;
    }
    const HindiRuleSet& rules = std::get<0>(parsed);
    auto rebuilt = HindiRuleSet::FromRecords(rules.Records());
    Require(rebuilt.index() == 0, "records that compiled once were refused the second time");
    Require(rules.Apply("").empty(), "the empty text grew");
    for (std::string_view sample : Samples) {
        const std::string shaped = rules.Apply(std::string(sample));
        Require(shaped.size() <= HindiRuleSet::MaxShapedBytes || shaped == sample,
                "a shaped text outgrew the limit");
        Require(shaped == std::get<0>(rebuilt).Apply(std::string(sample)),
                "the same rules shaped differently");
    }
    return 0;
}
