/*
 * Exercises the enciphered preference store against a real directory, checking both what callers
 * read back and what lies underneath it. The fixture installs a private log and store as the
 * process-wide current ones and then initialises the cipher with a known key, in that order,
 * because the static calls work on whatever is current. A second cipher with the same key lets
 * tests compute the enciphered names and values and compare them with the raw entries. The later
 * tests, on a derived fixture, cover where the key comes from: environment, setting or key file.
 * They also check what becomes of existing data when the key is malformed, lost or changed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>

#include "core/BlowFishCypher.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace Zorvik::Core {
namespace {

namespace fs = std::filesystem;
using Engine::Log;
using Engine::LogLevel;
using Engine::Prefs;

// Both keys have the required form of 16 hexadecimal digits, which decode to 8 bytes. They differ,
// so text written under one can stand for foreign data under the other.
constexpr const char* kKey = "0123456789abcdef";
constexpr const char* kOtherKey = "fedcba9876543210";

// Reads in binary mode so that comparisons cover the exact bytes, line ends included. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mask drops the file type bits and keeps the nine permission bits. A failed stat gives 0, so
// a missing path cannot pass a comparison with 0600 or 0700.
unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777u : 0u;
}

// Create returns a variant, and std::get throws if it holds the other alternative, so this helper
// is only for keys known to be well formed.
BlowFishCypher CipherFor(std::string_view hexKey) {
    auto created = BlowFishCypher::Create(BlowFishCypher::HexToByte(hexKey));
    return std::move(std::get<BlowFishCypher>(created));
}

// Gives each test a directory, log, store and cipher of its own, so nothing stored by one test
// reaches the next.
class SecuredPlayerPrefsTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, which is why it gets the buffer of a
        // modifiable string. Afterwards the same string holds the name of the created directory.
        std::string pattern = (fs::temp_directory_path() / "zorvik-secured-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        dataDir_ = root_ / "data";
        log_.SetWritesToStderr(false);
        log_.AddListener([this](LogLevel level, std::string_view m) {
            if (level >= LogLevel::Warning) warnings_.emplace_back(m);
        });
        // The log becomes current before the store is built and the cipher initialised, so
        // warnings from those steps land in warnings_ too.
        Log::SetCurrent(&log_);
        prefs_ = std::make_unique<Prefs>(dataDir_);
        Prefs::SetCurrent(prefs_.get());
        // Initialise returns an optional error, so a false result means success. The key is passed
        // in the environment slot, hence no key file is needed for this start.
        ASSERT_FALSE(SecuredPlayerPrefs::Initialise({kKey, "", dataDir_}));
    }

    // The current store pointer is cleared before the store is destroyed, and the store goes
    // before its directory does. The error_code overload keeps a failed clean-up from throwing out
    // of the teardown.
    void TearDown() override {
        Prefs::SetCurrent(nullptr);
        prefs_.reset();
        Log::SetCurrent(nullptr);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // What the store holds for `key`, enciphered with the test key.
    std::optional<std::string> RawValue(std::string_view key) const {
        // ECB mode uses no initialisation vector, so equal text under an equal key gives equal
        // output. That makes it possible to find an entry by enciphering its name again. An absent
        // entry gives nullopt, which stays distinct from a stored empty text.
        const std::string name = cipher_.Encrypt_ECB(key);
        if (!prefs_->HasKey(name)) return std::nullopt;
        return prefs_->GetString(name);
    }

    // The store as a later start of the app reads it from disk, once this one's writes are there.
    std::unique_ptr<Prefs> Reloaded() const {
        prefs_->Flush();
        return std::make_unique<Prefs>(dataDir_);
    }

    fs::path root_;
    // A path below root_ that SetUp only names; mkdtemp creates nothing but root_ itself.
    fs::path dataDir_;
    Log log_;
    // Messages of level Warning and above, in order of arrival. Tests that count them clear the
    // list just before the step they look at.
    std::vector<std::string> warnings_;
    std::unique_ptr<Prefs> prefs_;
    // Independent of the cipher inside SecuredPlayerPrefs: it stays on kKey even after a test
    // initialises the store with another key.
    BlowFishCypher cipher_ = CipherFor(kKey);
};

// A read of a missing name has a side effect: it writes an enciphered "0" and returns that. HasKey
// therefore changes from false to true between the two checks, and the reload shows that the entry
// reaches the disk.
TEST_F(SecuredPlayerPrefsTest, ReadingAMissingStringStoresZeroFirst) {
    EXPECT_FALSE(SecuredPlayerPrefs::HasKey("device_id"));
    EXPECT_EQ(SecuredPlayerPrefs::GetString("device_id"), "0");
    EXPECT_TRUE(SecuredPlayerPrefs::HasKey("device_id"));
    EXPECT_EQ(Reloaded()->GetString(cipher_.Encrypt_ECB("device_id")), cipher_.Encrypt_ECB("0"));
}

// Integers and floats share one textual zero: the missing float is stored as "0", not as "0.0".
TEST_F(SecuredPlayerPrefsTest, ReadingAMissingNumberStoresZeroFirst) {
    EXPECT_EQ(SecuredPlayerPrefs::GetInt("firstGame"), 0);
    EXPECT_EQ(SecuredPlayerPrefs::GetFloat("volume"), 0.0f);
    EXPECT_EQ(RawValue("firstGame"), cipher_.Encrypt_ECB("0"));
    EXPECT_EQ(RawValue("volume"), cipher_.Encrypt_ECB("0"));
}

// Numbers are kept as decimal text, so GetString on an integer entry gives the same characters as
// std::to_string, even at both ends of the int range.
TEST_F(SecuredPlayerPrefsTest, NumbersAndTextsComeBackAsWritten) {
    for (const int value : {0, 1, -1, 42, INT_MAX, INT_MIN}) {
        SecuredPlayerPrefs::SetInt("maxPlayer", value);
        EXPECT_EQ(SecuredPlayerPrefs::GetInt("maxPlayer"), value);
        EXPECT_EQ(SecuredPlayerPrefs::GetString("maxPlayer"), std::to_string(value));
    }
    // The comparison is exact, so the stored text must carry enough digits to restore the same
    // float. The last two values are the largest finite float and the smallest positive one.
    for (const float value : {0.5f, -1.25f, 0.1f, 3.4028235e38f, 1e-45f}) {
        SecuredPlayerPrefs::SetFloat("volume", value);
        EXPECT_EQ(SecuredPlayerPrefs::GetFloat("volume"), value);
    }
    SecuredPlayerPrefs::SetFloat("volume", 2.5f);
    EXPECT_EQ(SecuredPlayerPrefs::GetString("volume"), "2.5");
    // An empty text comes back empty and is not taken for a missing entry, which would read as
    // "0". The 28-character text spans several of the cipher's 8-byte blocks.
    for (const std::string value : {"", "True", "a longer text than one block", "9876543210"}) {
        SecuredPlayerPrefs::SetString("playerName", value);
        EXPECT_EQ(SecuredPlayerPrefs::GetString("playerName"), value);
    }
    warnings_.clear();
    // The old store must stop being current before the assignment destroys it. Reloaded flushes it
    // first, so the new store sees the last value each loop wrote: INT_MIN is the last one for
    // maxPlayer.
    Prefs::SetCurrent(nullptr);
    prefs_ = Reloaded();
    Prefs::SetCurrent(prefs_.get());
    EXPECT_EQ(SecuredPlayerPrefs::GetString("playerName"), "9876543210");
    EXPECT_EQ(SecuredPlayerPrefs::GetInt("maxPlayer"), INT_MIN);
    EXPECT_TRUE(warnings_.empty());
}

// A text that does not parse gives nullopt and a warning, unlike a missing entry, which gives zero
// and is written. The two getters judge the same text separately.
TEST_F(SecuredPlayerPrefsTest, ADamagedNumberIsAFailureAndLeavesTheEntry) {
    // One stored text and what each getter makes of it; nullopt stands for a failed read.
    struct Case {
        std::string stored;
        std::optional<int> asInt;
        std::optional<float> asFloat;
    };
    // Surrounding blanks and one leading sign are accepted, but trailing letters, a second sign or
    // a decimal comma are not. "2147483648" is one above INT_MAX, so the int read fails while the
    // float read gives exactly 2^31. "1e39" fails for both, as the largest float is about 3.4e38.
    const std::vector<Case> cases = {
        {"", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {" 42 ", 42, 42.0f},
        {"+7", 7, 7.0f},
        {"-7", -7, -7.0f},
        {"+-7", std::nullopt, std::nullopt},
        {"2147483648", std::nullopt, 2147483648.0f},
        {"1.5", std::nullopt, 1.5f},
        {"1e3", std::nullopt, 1000.0f},
        {"1,5", std::nullopt, std::nullopt},
        {"1e39", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SecuredPlayerPrefs::SetString("seenNotification", c.stored);
        // The raw entry is captured before the reads to show that a failed read does not replace
        // the damaged value with a zero.
        const auto before = RawValue("seenNotification");
        warnings_.clear();
        EXPECT_EQ(SecuredPlayerPrefs::GetInt("seenNotification"), c.asInt) << '"' << c.stored << '"';
        EXPECT_EQ(SecuredPlayerPrefs::GetFloat("seenNotification"), c.asFloat) << '"' << c.stored << '"';
        EXPECT_EQ(RawValue("seenNotification"), before);
        // One warning per getter that fails: "abc" gives two, "1.5" gives one from GetInt, and "
        // 42 " gives none. The warning text names the entry but does not contain its value.
        const std::size_t failures = (c.asInt ? 0 : 1) + (c.asFloat ? 0 : 1);
        ASSERT_EQ(warnings_.size(), failures) << '"' << c.stored << '"';
        for (const std::string& warning : warnings_)
            EXPECT_EQ(warning, "Value Decrypted with Error: seenNotification");
    }
}

// Strings have no failure result. A raw value that is not hexadecimal, or an entry holding a
// number instead of text, reads as an empty string, while GetInt on such an entry still reports
// nullopt.
TEST_F(SecuredPlayerPrefsTest, ADamagedStringReadsAsWhateverItDeciphersTo) {
    SecuredPlayerPrefs::SetString("email", "someone@example.com");
    prefs_->SetString(cipher_.Encrypt_ECB("email"), "zz!");
    EXPECT_EQ(SecuredPlayerPrefs::GetString("email"), "");
    prefs_->SetInt(cipher_.Encrypt_ECB("email"), 5);
    EXPECT_EQ(SecuredPlayerPrefs::GetString("email"), "");
    EXPECT_EQ(SecuredPlayerPrefs::GetInt("email"), std::nullopt);
}

TEST_F(SecuredPlayerPrefsTest, NamesAndValuesAreStoredAsHexOnly) {
    SecuredPlayerPrefs::SetString("access_token", "secret-token-value");
    SecuredPlayerPrefs::SetInt("LoginType", 4);
    // The file is read directly below, so pending writes have to be on disk first.
    ASSERT_TRUE(prefs_->Flush());
    const std::string file = ReadText(dataDir_ / "prefs.json");
    EXPECT_EQ(file.find("access_token"), std::string::npos);
    EXPECT_EQ(file.find("secret-token-value"), std::string::npos);
    const auto stored = nlohmann::json::parse(file);
    ASSERT_EQ(stored.size(), 2u);
    // One 8-byte cipher block is written as 16 lowercase hexadecimal digits, so names and values
    // must be whole groups of 16. The 18-character token value needs more than two blocks and
    // therefore more than two groups.
    const std::regex hexBlocks("([0-9a-f]{16})+");
    for (const auto& [name, value] : stored.items()) {
        EXPECT_TRUE(std::regex_match(name, hexBlocks)) << name;
        ASSERT_TRUE(value.is_string());
        EXPECT_TRUE(std::regex_match(value.get<std::string>(), hexBlocks)) << value;
    }
    EXPECT_EQ(stored.at(cipher_.Encrypt_ECB("access_token")), cipher_.Encrypt_ECB("secret-token-value"));
    EXPECT_EQ(stored.at(cipher_.Encrypt_ECB("LoginType")), cipher_.Encrypt_ECB("4"));
}

// DeleteKey removes just the named entry, on disk as well. DeleteAll empties the whole underlying
// store, including entries written in plain text without going through SecuredPlayerPrefs.
TEST_F(SecuredPlayerPrefsTest, DeleteKeyRemovesOneEntryAndDeleteAllAlsoThePlainOnes) {
    SecuredPlayerPrefs::SetInt("isBonusScreen", 1);
    SecuredPlayerPrefs::SetInt("leagueTutorial", 1);
    SecuredPlayerPrefs::DeleteKey("isBonusScreen");
    EXPECT_FALSE(SecuredPlayerPrefs::HasKey("isBonusScreen"));
    EXPECT_TRUE(SecuredPlayerPrefs::HasKey("leagueTutorial"));
    EXPECT_FALSE(Reloaded()->HasKey(cipher_.Encrypt_ECB("isBonusScreen")));

    prefs_->SetString("apple_id", "apple-user");
    prefs_->SetInt("sound", 0);
    prefs_->SetInt("music", 1);
    SecuredPlayerPrefs::DeleteAll();
    EXPECT_TRUE(prefs_->Keys().empty());
    EXPECT_TRUE(Reloaded()->Keys().empty());
}

// The listing has to pick this key's entries out of a store shared with plain entries and with
// entries of another key.
TEST_F(SecuredPlayerPrefsTest, DecipheredEntriesListOnlyWhatThisKeyWrote) {
    SecuredPlayerPrefs::SetString("mobileNum", "9876543210");
    SecuredPlayerPrefs::SetInt("language", 2);
    prefs_->SetString("apple_id", "apple-user");
    prefs_->SetInt("sound", 1);
    // Name and value look like one cipher block each, but this key did not produce them.
    // Hexadecimal form alone must not get an entry listed.
    prefs_->SetString("0123456789abcdef", "0123456789abcdef");
    const BlowFishCypher other = CipherFor(kOtherKey);
    prefs_->SetString(other.Encrypt_ECB("email"), other.Encrypt_ECB("someone@example.com"));

    const std::map<std::string, std::string> expected = {{"language", "2"}, {"mobileNum", "9876543210"}};
    EXPECT_EQ(SecuredPlayerPrefs::DecipheredEntries(), expected);
}

// Adds the key file's path. The base fixture has already set a working cipher from kKey, so a test
// can tell whether a later Initialise replaced it or left it alone.
class SecuredPrefsKeyTest : public SecuredPlayerPrefsTest {
protected:
    fs::path KeyFile() const { return dataDir_ / SecuredPlayerPrefs::kKeyFileName; }
};

// An empty environment value counts as unset and falls through to the setting. The chosen key is
// returned as written, so upper-case digits stay upper case.
TEST_F(SecuredPrefsKeyTest, TheEnvironmentWinsOverTheSettingWhichWinsOverTheKeyFile) {
    struct Case {
        std::optional<std::string> environment;
        std::string setting;
        std::string chosen;
    };
    const std::vector<Case> cases = {
        {"0123456789ABCDEF", kOtherKey, "0123456789ABCDEF"},
        {std::nullopt, kOtherKey, kOtherKey},
        {"", kOtherKey, kOtherKey},
    };
    for (const Case& c : cases) {
        const auto resolved = SecuredPlayerPrefs::ResolveKey({c.environment, c.setting, dataDir_});
        ASSERT_TRUE(std::holds_alternative<std::string>(resolved));
        EXPECT_EQ(std::get<std::string>(resolved), c.chosen);
    }
    // A key was given in all three cases, so resolving it must not have created a key file.
    EXPECT_FALSE(fs::exists(KeyFile()));

    // The entry is written under kKey. It stays readable after the second Initialise only if the
    // environment's kKey won over the differing setting.
    SecuredPlayerPrefs::SetString("userId", "u-1");
    ASSERT_FALSE(SecuredPlayerPrefs::Initialise({kKey, kOtherKey, dataDir_}));
    EXPECT_EQ(SecuredPlayerPrefs::GetString("userId"), "u-1");
}

// The bad keys have 3, 15 and 17 characters, or 16 with a letter or blank that is no hexadecimal
// digit. The third case shows that a malformed environment key is an error and does not fall back
// to the valid setting.
TEST_F(SecuredPrefsKeyTest, AKeyOfTheWrongFormIsRefusedAndTheCipherKept) {
    struct Case {
        std::optional<std::string> environment;
        std::string setting;
        std::string mentions;
    };
    const std::vector<Case> cases = {
        {"xyz", "", "LUDO_PREFS_KEY"},
        {"0123456789abcde", "", "LUDO_PREFS_KEY"},
        {"0123456789abcdef0", kOtherKey, "LUDO_PREFS_KEY"},
        {std::nullopt, "0123456789abcdeg", "prefsCipherKey"},
        {"", "0123 456789abcde", "prefsCipherKey"},
    };
    SecuredPlayerPrefs::SetString("userId", "u-1");
    for (const Case& c : cases) {
        const auto error = SecuredPlayerPrefs::Initialise({c.environment, c.setting, dataDir_});
        ASSERT_TRUE(error.has_value()) << c.mentions;
        // The message has to name the source of the bad key, so the reader knows which of the two
        // to correct.
        EXPECT_NE(error->message.find(c.mentions), std::string::npos) << error->message;
        EXPECT_NE(error->message.find("16 hexadecimal digits"), std::string::npos) << error->message;
    }
    // Still readable after five refusals, so none of them replaced the cipher in use.
    EXPECT_EQ(SecuredPlayerPrefs::GetString("userId"), "u-1");
}

// With neither environment nor setting, the first start generates a key and writes it below the
// data directory; later starts have to read that same key, or the stored entries could no longer
// be deciphered.
TEST_F(SecuredPrefsKeyTest, AGeneratedKeyIsPrivateAndReusedByEveryLaterStart) {
    const fs::path fresh = root_ / "fresh" / "install";
    const SecuredPrefsKeySources sources{std::nullopt, "", fresh};
    ASSERT_FALSE(SecuredPlayerPrefs::Initialise(sources));
    ASSERT_TRUE(fs::exists(fresh / "prefs.key"));
    EXPECT_EQ(ModeOf(fresh / "prefs.key"), 0600u);
    EXPECT_EQ(ModeOf(fresh), 0700u);
    const std::string key = ReadText(fresh / "prefs.key");
    // Sixteen digits and a line end make 17 characters; the line end is not part of the key.
    ASSERT_EQ(key.size(), 17u);
    EXPECT_TRUE(SecuredPlayerPrefs::IsWellFormedKey(key.substr(0, 16)));
    EXPECT_EQ(key.back(), '\n');

    Prefs installPrefs(fresh);
    Prefs::SetCurrent(&installPrefs);
    SecuredPlayerPrefs::SetString("session_id", "s-1");
    // cipher_ holds kKey, so finding the name it computes would mean the generated key was not in
    // use.
    EXPECT_FALSE(installPrefs.HasKey(cipher_.Encrypt_ECB("session_id")))
        << "enciphered with the generated key";
    ASSERT_TRUE(installPrefs.Flush());

    Prefs laterStart(fresh);
    Prefs::SetCurrent(&laterStart);
    // The same sources again: the value is readable and the file unchanged, so the existing key
    // was reused. No temporary file may remain beside it.
    ASSERT_FALSE(SecuredPlayerPrefs::Initialise(sources));
    EXPECT_EQ(SecuredPlayerPrefs::GetString("session_id"), "s-1");
    EXPECT_EQ(ReadText(fresh / "prefs.key"), key);
    EXPECT_FALSE(fs::exists(fresh / "prefs.key.tmp"));

    // Another directory without a key file gets a different key, so the key is not a built-in
    // constant.
    const auto elsewhere = SecuredPlayerPrefs::ResolveKey({std::nullopt, "", root_ / "other"});
    EXPECT_NE(std::get<std::string>(elsewhere), key.substr(0, 16));
}

// Entries that the present key cannot decipher are moved aside as a whole file, not deleted, and
// the app goes on with an empty store.
TEST_F(SecuredPrefsKeyTest, AStoreWrittenWithAnotherKeyIsKeptAsideAndTheLogSaysSo) {
    // The keys go in as the environment value. With nullopt for both, the key comes from the key
    // file, and removing that file makes the second start generate a new one.
    struct Case {
        const char* name;
        std::optional<std::string> firstKey;
        std::optional<std::string> laterKey;
        bool loseKeyFile;
    };
    const Case cases[] = {
        {"a changed environment key", kKey, kOtherKey, false},
        {"a lost key file", std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root_ / c.name;
        Prefs firstStart(dir);
        Prefs::SetCurrent(&firstStart);
        ASSERT_FALSE(SecuredPlayerPrefs::Initialise({c.firstKey, "", dir}));
        SecuredPlayerPrefs::SetString("mobileNum", "9876543210");
        firstStart.SetString("apple_id", "apple-user");
        firstStart.Save();
        ASSERT_TRUE(firstStart.Flush());
        // Taken after the flush, so the file set aside can be compared byte for byte with what the
        // first start left.
        const std::string written = ReadText(dir / "prefs.json");
        if (c.loseKeyFile) fs::remove(dir / SecuredPlayerPrefs::kKeyFileName);

        warnings_.clear();
        Prefs laterStart(dir);
        Prefs::SetCurrent(&laterStart);
        ASSERT_FALSE(SecuredPlayerPrefs::Initialise({c.laterKey, "", dir}));
        EXPECT_TRUE(laterStart.Keys().empty());
        // The name of the file set aside ends in a varying part, so it is found by its prefix.
        // Exactly one is expected, and prefs.json itself must be gone until something new is
        // written.
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().starts_with("prefs.json.corrupt-"))
                aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside.front()), written);
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));
        const bool said = std::any_of(warnings_.begin(), warnings_.end(), [](const std::string& line) {
            return line.find("written with another key") != std::string::npos;
        });
        EXPECT_TRUE(said);
        // The log may report that the key changed, but must not print the key.
        for (const std::string& line : warnings_) EXPECT_EQ(line.find(kOtherKey), std::string::npos) << line;

        // The new entries go into a file of their own.
        SecuredPlayerPrefs::SetString("mobileNum", "9000000000");
        ASSERT_TRUE(laterStart.Flush());
        EXPECT_EQ(ReadText(dir / "prefs.json").find("apple_id"), std::string::npos);
        EXPECT_EQ(SecuredPlayerPrefs::DecipheredEntries().size(), 1u);
        // Both stores of this round are local and are destroyed at its end, so the fixture's store
        // has to be current again before that.
        Prefs::SetCurrent(prefs_.get());
    }
}

// A malformed key file, even an empty one, is not treated as a missing one. Generating a new key
// over it would cut off the entries written with the old key, so the start fails, names the file
// and leaves its content as it was.
TEST_F(SecuredPrefsKeyTest, AKeyFileOfTheWrongFormStopsTheStartAndIsKept) {
    SecuredPlayerPrefs::SetString("userId", "u-1");
    for (const std::string content : {"not a key\n", "", "0123456789abcdef0123\n"}) {
        std::ofstream(KeyFile(), std::ios::trunc) << content;
        const auto error = SecuredPlayerPrefs::Initialise({std::nullopt, "", dataDir_});
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->message.find(KeyFile().string()), std::string::npos) << error->message;
        EXPECT_EQ(ReadText(KeyFile()), content);
    }
    EXPECT_EQ(SecuredPlayerPrefs::GetString("userId"), "u-1");
}

// The mode is set explicitly because the one the stream gives a new file depends on the umask. The
// key is still accepted; the file is narrowed to 0600 and a single warning is logged.
TEST_F(SecuredPrefsKeyTest, AKeyFileOthersCanReadIsMadePrivate) {
    std::ofstream(KeyFile()) << kOtherKey << "\n";
    ::chmod(KeyFile().c_str(), 0644);
    const auto resolved = SecuredPlayerPrefs::ResolveKey({std::nullopt, "", dataDir_});
    EXPECT_EQ(std::get<std::string>(resolved), kOtherKey);
    EXPECT_EQ(ModeOf(KeyFile()), 0600u);
    ASSERT_EQ(warnings_.size(), 1u);
}

}  // namespace
}  // namespace Zorvik::Core
