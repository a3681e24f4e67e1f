#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Zorvik::Core {

// Where the cipher key comes from. The environment wins over the setting; with neither, a key is
// generated once into <dataDir>/prefs.key and reused for the life of the installation.
struct SecuredPrefsKeySources {
    std::optional<std::string> environmentKey;  // LUDO_PREFS_KEY
    std::string settingKey;                     // the deployment setting; empty: none
    std::filesystem::path dataDir;              // empty: no key file, a key of the process only
};

struct SecuredPrefsError {
    std::string message;
};

// The preference store with key and value of every entry enciphered (Blowfish, ECB, lower-case hex),
// so stored settings and login data are not readable in prefs.json. Works on Engine::Prefs::Current()
// and saves it after every write. Main thread only.
class SecuredPlayerPrefs {
public:
    static constexpr const char* kKeyFileName = "prefs.key";
    static constexpr const char* kKeyEnvironmentVariable = "LUDO_PREFS_KEY";

    // Chooses the key and sets up the cipher; the app calls it once at start. An error (a key of the
    // wrong form, a key file that cannot be read or written) leaves the facade as it was.
    static std::optional<SecuredPrefsError> Initialise(const SecuredPrefsKeySources& sources);
    // The 16 hex digits Initialise would use, generating the key file when needed.
    static std::variant<std::string, SecuredPrefsError> ResolveKey(const SecuredPrefsKeySources& sources);
    // A well-formed key is exactly 16 hex digits (8 bytes).
    static bool IsWellFormedKey(std::string_view hexKey);

    static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, int value);
    // A missing key stores 0 first. nullopt (logged, entry left unchanged) when the stored value
    // does not decipher to an integer.
    static std::optional<int> GetInt(std::string_view key);
    static void SetFloat(std::string_view key, float value);
    // As GetInt, for a decimal number with '.' as the separator whatever the locale.
    static std::optional<float> GetFloat(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    // A missing key stores "0" first. Never fails: a damaged value reads as whatever it deciphers to.
    static std::string GetString(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Every entry of the store, also those not written through this facade.
    static void DeleteAll();

    // Every stored entry written through this facade, deciphered: name → value text.
    static std::map<std::string, std::string> DecipheredEntries();
    // Whether a stored name is an entry of this facade, written with the current key.
    static bool IsSecuredEntry(const std::string& storedName);
};

}  // namespace Zorvik::Core
