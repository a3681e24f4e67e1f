/*
 * Plants each input directly in a memory-only store, as the raw value of known secured entries and
 * as an entry name, then reads it through the facade, stores what came out and reads it again. The
 * last step sends the input in through the facade instead. The harness lives for the whole run, so
 * the store is emptied at the start of each input.
 */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "core/BlowFishCypher.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace {

using namespace Zorvik;
using Core::BlowFishCypher;

// The facade and the harness cipher are given the same key, so that a name encrypted here is the
// one the facade looks up.
constexpr const char* Key = "0123456789abcdef";

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "SecuredPrefsFuzz: %s\n", what);
    std::abort();
}

// A memory-only store under the facade, and the cipher that names the facade's entries in it.
struct Harness {
    // std::get throws if Create returned its other alternative, so an unusable key ends the run at
    // the first input.
    Harness() : cipher(std::get<BlowFishCypher>(BlowFishCypher::Create(BlowFishCypher::HexToByte(Key)))) {
        log.SetWritesToStderr(false);
        Engine::Log::SetCurrent(&log);
        Engine::Prefs::SetCurrent(&prefs);
        if (Core::SecuredPlayerPrefs::Initialise({Key, "", {}})) std::abort();
    }

    Engine::Log log;
    Engine::Prefs prefs;
    BlowFishCypher cipher;
};

// The cast matters where char is signed: byte 0xC3 would be -61 there and pass the comparison.
// Empty text and control characters other than NUL are accepted.
bool IsShownText(std::string_view text) {
    for (const char c : text)
        if (c == '\0' || static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

// Whatever prefs.json holds as a secured entry's value or name, reading it gives ASCII text that
// stores and reads back unchanged and numbers that read back as themselves, never a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    const std::string input(reinterpret_cast<const char*>(data), size);
    harness.prefs.DeleteAll();
    // Only the names are encrypted; the value is the input as it stands, so the facade has to
    // decipher arbitrary bytes.
    for (const char* key : {"text", "number", "fraction"})
        harness.prefs.SetString(harness.cipher.Encrypt_ECB(key), input);
    // The reverse case: a well-formed value under an arbitrary name, which DecipheredEntries meets
    // below.
    harness.prefs.SetString(input, harness.cipher.Encrypt_ECB("value"));

    const std::string shown = Core::SecuredPlayerPrefs::GetString("text");
    Require(IsShownText(shown), "a deciphered value holds NUL or a byte outside ASCII");
    Core::SecuredPlayerPrefs::SetString("text", shown);
    Require(Core::SecuredPlayerPrefs::GetString("text") == shown, "a deciphered value did not read back");

    // The condition tests whether a number was read, not its value, so a 0 is checked too.
    if (const auto number = Core::SecuredPlayerPrefs::GetInt("number")) {
        Core::SecuredPlayerPrefs::SetInt("number", *number);
        Require(Core::SecuredPlayerPrefs::GetInt("number") == number, "a whole number did not read back");
    }
    if (const auto fraction = Core::SecuredPlayerPrefs::GetFloat("fraction")) {
        Core::SecuredPlayerPrefs::SetFloat("fraction", *fraction);
        const auto again = Core::SecuredPlayerPrefs::GetFloat("fraction");
        // Only NaN differs from itself; for it the check asks just that some number comes back.
        Require(again && (*again == *fraction || *fraction != *fraction), "a number did not read back");
    }

    for (const auto& [name, value] : Core::SecuredPlayerPrefs::DecipheredEntries())
        Require(IsShownText(name) && IsShownText(value),
                "a deciphered entry holds NUL or a byte outside ASCII");

    // Raw input may hold bytes that are not kept as they are, so the result is checked for its
    // form and length, not for equality with the input.
    Core::SecuredPlayerPrefs::SetString("typed", input);
    const std::string typed = Core::SecuredPlayerPrefs::GetString("typed");
    Require(IsShownText(typed) && typed.size() <= input.size(),
            "a stored text came back longer or not ASCII");
    return 0;
}
