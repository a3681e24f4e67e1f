/*
 * Keeps preferences enciphered by turning names and values into cipher text before they reach
 * Engine::Prefs. Initialise obtains a key through ResolveKey, builds the one cipher held by
 * Cipher() and then checks whether the existing entries were written with that key. It has to run
 * before the first access, since CurrentCipher otherwise makes up a random key. Setters turn their
 * value into text and pass it to Store; getters go through Read, and the numeric ones then parse
 * the text.
 */
#include "core/SecuredPlayerPrefs.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <random>
#include <system_error>

#include "core/BlowFishCypher.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace Zorvik::Core {

namespace {

namespace fs = std::filesystem;
using Engine::Log;
using Engine::Prefs;

// 16 hex digits are 8 bytes. One Blowfish block is also 8 bytes, which is why LooksEnciphered uses
// the same number for block length.
constexpr std::size_t kKeyDigits = 16;
// A key file is one line; anything much longer is not ours.
constexpr std::size_t kMaxKeyFileBytes = 256;

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other source files. It stays empty until Initialise or CurrentCipher fills it.
std::optional<BlowFishCypher>& Cipher() {
    static std::optional<BlowFishCypher> cipher;
    return cipher;
}

// Reads errno, so call it straight after the system call that failed, before another call can
// overwrite it.
std::string ErrnoText(std::string_view what, const fs::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::system_category().message(errno);
}

std::variant<std::string, SecuredPrefsError> RandomKey() {
    std::array<unsigned char, kKeyDigits / 2> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        return SecuredPrefsError{"cannot draw a random preference key"};
    return BlowFishCypher::ByteToHex(bytes);
}

// Used by CurrentCipher when RandomKey fails, because that function returns a reference and has no
// way to report an error. Keeps the low 8 bits of each draw.
std::string FallbackRandomKey() {
    std::random_device device;
    std::array<std::uint8_t, kKeyDigits / 2> bytes{};
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(device());
    return BlowFishCypher::ByteToHex(bytes);
}

// Creates the path one prefix at a time: "/a/b" tries "/", "/a" and "/a/b". A prefix that exists
// is accepted and keeps its mode; 0700 applies to new directories. Returns an empty string on
// success.
std::string EnsureDirectory(const fs::path& dir) {
    fs::path partial;
    for (const fs::path& part : dir) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return ErrnoText("cannot create", partial);
    }
    return {};
}

// Drops the newline that InstallationKey appends to the key. Leading blanks stay and make the key
// malformed.
std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

// The key kept in `file`, made private to the player when it was not. nullopt when there is none.
std::optional<std::variant<std::string, SecuredPrefsError>> ReadKeyFile(const fs::path& file) {
    // O_CLOEXEC keeps a program started by this process from inheriting the open key file.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file counts as "no key yet". If a permission error did too,
        // InstallationKey would go on to draw a new key although one exists.
        if (errno == ENOENT) return std::nullopt;
        return SecuredPrefsError{ErrnoText("cannot read", file)};
    }
    struct stat info {};
    // 077 covers the group and other bits: 0644 & 077 is 044, so the mode is tightened, while 0600
    // gives 0 and is left alone.
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) {
        Log::Warning(file.string(), " was readable by others; it is now private");
        ::fchmod(fd, 0600);
    }
    // A file written by InstallationKey has 17 bytes, 16 digits and a newline, so one read is
    // enough.
    std::string content(kMaxKeyFileBytes, '\0');
    ssize_t got = 0;
    // A signal can interrupt the read before any data arrives; that is retried, not reported.
    do {
        got = ::read(fd, content.data(), content.size());
    } while (got < 0 && errno == EINTR);
    const bool readFailed = got < 0;
    ::close(fd);
    if (readFailed) return SecuredPrefsError{ErrnoText("cannot read", file)};
    content.resize(static_cast<std::size_t>(got));
    const std::string_view key = TrimEnd(content);
    // A malformed or empty file is an error, not nullopt, so it is not treated as a first start: a
    // new key could not read the entries written with the old one.
    if (!SecuredPlayerPrefs::IsWellFormedKey(key))
        return SecuredPrefsError{file.string() +
                                 " does not hold a key of 16 hexadecimal digits; restore it, or remove it "
                                 "together with prefs.json to start afresh"};
    return std::string(key);
}

// Two rounds settle a race between processes. If the file is missing in round one but another
// process creates it before our write, round two reads that key, and both processes use the same
// one.
std::variant<std::string, SecuredPrefsError> InstallationKey(const fs::path& dataDir) {
    if (auto error = EnsureDirectory(dataDir); !error.empty()) return SecuredPrefsError{error};
    const fs::path file = dataDir / SecuredPlayerPrefs::kKeyFileName;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Ends the loop for an unreadable file too, since the value kept may be an error as well
        // as a key.
        if (auto kept = ReadKeyFile(file)) return *kept;
        auto drawn = RandomKey();
        if (std::holds_alternative<SecuredPrefsError>(drawn)) return drawn;
        // A key that another process wrote meanwhile is never replaced: it is read on the next round.
        const Engine::AtomicWriteResult written = Engine::WriteFileAtomically(
            file, std::get<std::string>(drawn) + "\n", Engine::AtomicWrite::KeepExisting);
        if (!written.error.empty()) return SecuredPrefsError{written.error};
        // The drawn key may be returned only if it is the one now in the file.
        if (!written.alreadyThere) {
            Log::Info("created the preference key ", file.string());
            return drawn;
        }
    }
    return SecuredPrefsError{"cannot settle on a preference key in " + file.string()};
}

// Create yields either a cipher or a message; the message is logged and becomes nullopt, which
// Initialise reports as its own error.
std::optional<BlowFishCypher> CipherFromKey(std::string_view hexKey) {
    const auto bytes = BlowFishCypher::HexToByte(hexKey);
    auto created = BlowFishCypher::Create(bytes);
    if (auto* cipher = std::get_if<BlowFishCypher>(&created)) return std::move(*cipher);
    Log::Error("preference key refused: ", std::get<std::string>(created));
    return std::nullopt;
}

// Entries written under the made-up key cannot be read after a restart, as the key is not saved
// anywhere.
BlowFishCypher& CurrentCipher() {
    auto& cipher = Cipher();
    if (!cipher) {
        Log::Warning("secured preferences used before their key was set: a key of this process only is used");
        auto key = RandomKey();
        if (!std::holds_alternative<std::string>(key)) key = FallbackRandomKey();
        cipher = CipherFromKey(std::get<std::string>(key));
    }
    return *cipher;
}

// Lookup by name works because ECB has no random part: the same name and key give the same text
// each time. A mode with a random start value would make HasKey miss existing entries.
std::string StoredName(std::string_view key) { return CurrentCipher().Encrypt_ECB(key); }

// Numbers arrive here as text too, so each entry of this facade has the String type, on which
// IsSecuredEntry relies.
void Store(std::string_view key, std::string_view text) {
    Prefs& prefs = Prefs::Current();
    prefs.SetString(StoredName(key), CurrentCipher().Encrypt_ECB(text));
    prefs.Save();
}

// The deciphered value; a missing key is stored as `initial` first.
std::string Read(std::string_view key, std::string_view initial) {
    const std::string name = StoredName(key);
    const Prefs& prefs = Prefs::Current();
    if (!prefs.HasKey(name)) {
        // From now on HasKey is true for this key, so a caller for whom absence has a meaning must
        // ask HasKey before using a getter.
        Store(key, initial);
        return std::string(initial);
    }
    return CurrentCipher().Decrypt_ECB(prefs.GetString(name));
}

std::string_view TrimSpace(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Whitespace around, one leading sign; '.' as the decimal point whatever the locale.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = TrimSpace(text);
    // std::from_chars takes a leading '-' but not '+', so the plus is removed here: " +42 " gives
    // 42. Without the check for a following '-', "+-5" would be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: as an int, "12abc" stops at 'a' and "1.5" at the dot, and
    // both give nullopt. A number too large for T is refused through error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The initial "0" parses as int and as float, so a missing key gives 0, not nullopt.
template <class T>
std::optional<T> ReadNumber(std::string_view key) {
    const auto value = ParseNumber<T>(Read(key, "0"));
    if (!value) Log::Warning("Value Decrypted with Error: ", key);
    return value;
}

// A stored name as this facade writes it: whole cipher blocks in lower-case hex.
bool LooksEnciphered(std::string_view name) {
    // Plain names usually fail here: "sound" has 5 characters, and 5 % 16 is not 0.
    if (name.empty() || name.size() % kKeyDigits != 0) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Entries enciphered with another key (a changed key setting, a lost key file) would linger unread
// beside the new ones: the file is kept aside and the store starts empty, as for a damaged file.
void KeepAsideWhenWrittenWithAnotherKey() {
    if (!Prefs::HasCurrent()) return;
    Prefs& prefs = Prefs::Current();
    bool enciphered = false;
    for (const std::string& name : prefs.Keys()) {
        if (prefs.TypeOf(name) != Engine::PrefType::String || !LooksEnciphered(name)) continue;
        // One entry that the current key can read is enough to leave the whole store in place.
        if (SecuredPlayerPrefs::IsSecuredEntry(name)) return;
        enciphered = true;
    }
    // Reached with false when the store is empty or holds plain entries only, which says nothing
    // about the key.
    if (!enciphered) return;
    Log::Warning("the secured preferences were written with another key (a changed ",
                 SecuredPlayerPrefs::kKeyEnvironmentVariable, " or setting, or a lost ",
                 SecuredPlayerPrefs::kKeyFileName, ") and cannot be read");
    prefs.KeepAside("was written with another preference key");
}

}  // namespace

bool SecuredPlayerPrefs::IsWellFormedKey(std::string_view hexKey) {
    // Upper-case digits are accepted in a key, unlike in LooksEnciphered, which looks for the
    // lower-case form of stored names.
    if (hexKey.size() != kKeyDigits) return false;
    for (const char c : hexKey)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

std::variant<std::string, SecuredPrefsError> SecuredPlayerPrefs::ResolveKey(
    const SecuredPrefsKeySources& sources) {
    // A variable that is set but empty counts as not set. A malformed one is an error and does not
    // fall through to the next source, which could pick a different key and make existing entries
    // unreadable.
    if (sources.environmentKey && !sources.environmentKey->empty()) {
        if (!IsWellFormedKey(*sources.environmentKey))
            return SecuredPrefsError{std::string(kKeyEnvironmentVariable) + " must be 16 hexadecimal digits"};
        return *sources.environmentKey;
    }
    if (!sources.settingKey.empty()) {
        if (!IsWellFormedKey(sources.settingKey))
            return SecuredPrefsError{"the setting prefsCipherKey must be 16 hexadecimal digits"};
        return sources.settingKey;
    }
    if (sources.dataDir.empty()) {
        Log::Warning("no preference key and no data directory: a key of this process only is used");
        return RandomKey();
    }
    return InstallationKey(sources.dataDir);
}

std::optional<SecuredPrefsError> SecuredPlayerPrefs::Initialise(const SecuredPrefsKeySources& sources) {
    auto resolved = ResolveKey(sources);
    // Returns before Cipher() is touched, so a cipher from an earlier call stays in use.
    if (auto* error = std::get_if<SecuredPrefsError>(&resolved)) return *error;
    auto cipher = CipherFromKey(std::get<std::string>(resolved));
    if (!cipher) return SecuredPrefsError{"the preference key cannot be used"};
    // Must come before the check below, which deciphers names with the current cipher; with none
    // set, CurrentCipher would make up a random key and old entries would look foreign.
    Cipher() = std::move(cipher);
    KeepAsideWhenWrittenWithAnotherKey();
    return std::nullopt;
}

// Creates no entry, unlike the getters.
bool SecuredPlayerPrefs::HasKey(std::string_view key) { return Prefs::Current().HasKey(StoredName(key)); }

void SecuredPlayerPrefs::SetInt(std::string_view key, int value) { Store(key, std::to_string(value)); }

std::optional<int> SecuredPlayerPrefs::GetInt(std::string_view key) { return ReadNumber<int>(key); }

// std::to_chars writes the shortest text that reads back as the same float, so 0.1f is stored as
// "0.1" and GetFloat returns exactly 0.1f. 32 characters are enough for that form.
void SecuredPlayerPrefs::SetFloat(std::string_view key, float value) {
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    Store(key, std::string_view(text.data(), static_cast<std::size_t>(result.ptr - text.data())));
}

std::optional<float> SecuredPlayerPrefs::GetFloat(std::string_view key) { return ReadNumber<float>(key); }

void SecuredPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Log::Debug("SecuredPlayerPrefs SetString ", key);
    Store(key, value);
}

// A missing key and a stored "0" look the same to the caller; HasKey, asked first, tells them
// apart.
std::string SecuredPlayerPrefs::GetString(std::string_view key) {
    Log::Debug("SecuredPlayerPrefs GetString ", key);
    return Read(key, "0");
}

void SecuredPlayerPrefs::DeleteKey(std::string_view key) {
    Log::Debug("SecuredPlayerPrefs DeleteKey ", key);
    Prefs& prefs = Prefs::Current();
    // The entry is found by its enciphered name, so one written with another key is not matched.
    prefs.DeleteKey(StoredName(key));
    prefs.Save();
}

void SecuredPlayerPrefs::DeleteAll() {
    Prefs& prefs = Prefs::Current();
    prefs.DeleteAll();
    prefs.Save();
}

std::map<std::string, std::string> SecuredPlayerPrefs::DecipheredEntries() {
    const Prefs& prefs = Prefs::Current();
    const BlowFishCypher& cipher = CurrentCipher();
    std::map<std::string, std::string> entries;
    for (const std::string& stored : prefs.Keys())
        if (IsSecuredEntry(stored))
            entries.emplace(cipher.Decrypt_ECB(stored), cipher.Decrypt_ECB(prefs.GetString(stored)));
    return entries;
}

bool SecuredPlayerPrefs::IsSecuredEntry(const std::string& storedName) {
    // Rules out a plain Int entry such as "sound" before anything is deciphered.
    if (Prefs::Current().TypeOf(storedName) != Engine::PrefType::String) return false;
    const BlowFishCypher& cipher = CurrentCipher();
    const std::string name = cipher.Decrypt_ECB(storedName);
    // Only names that encipher back to what is stored were written by us with this key.
    return !name.empty() && cipher.Encrypt_ECB(name) == storedName;
}

}  // namespace Zorvik::Core
