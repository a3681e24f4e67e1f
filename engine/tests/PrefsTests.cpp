/*
 * Exercises a key-value store that keeps its values in a JSON file, mostly by writing through one
 * store and reading back through a second one on the same directory. The fixture gives each test a
 * fresh temporary root and a log whose warnings are collected, so tests can check both the file
 * and what was reported. Save hands a snapshot to another thread, so tests call Flush, or let the
 * store go out of scope, before they look at the disk. Failure cases damage the directory or the
 * file on purpose and then check that values, permissions and set-aside copies come out right.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace Zorvik::Engine {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, the same as an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    // Binary mode and an explicit length let zero bytes through unchanged. The temporary stream
    // closes at the end of the statement, so the bytes are in the file before the next line runs.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Returns just the permission bits, or 0 when stat fails, so a missing file also fails a
// comparison with 0600 or 0700.
unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777u : 0u;
}

class PrefsTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the trailing X characters in place, which is why the pattern is a
        // mutable string and holds the real directory name afterwards.
        std::string pattern = (fs::temp_directory_path() / "zorvik-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Left uncreated here, so a test that builds a store first also covers creating the
        // directory.
        dir_ = root_ / "data";
        log_.SetWritesToStderr(false);
        log_.AddListener([this](LogLevel level, std::string_view m) {
            if (level >= LogLevel::Warning) problems_.emplace_back(m);
        });
        Log::SetCurrent(&log_);
    }

    void TearDown() override {
        Log::SetCurrent(nullptr);
        std::error_code ec;
        // A test that stops early can leave the directory at mode 0500, where its entries cannot
        // be deleted. Owner rights go back on before the removal, and the error code absorbs a
        // missing directory.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    fs::path File() const { return dir_ / "prefs.json"; }

    // The directory must exist, because the iterator throws otherwise. The order of the result is
    // unspecified, so callers that compare several files have to sort first.
    std::vector<fs::path> CorruptFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().starts_with("prefs.json.corrupt-"))
                found.push_back(entry.path());
        }
        return found;
    }

    fs::path root_;
    fs::path dir_;
    Log log_;
    std::vector<std::string> problems_;
};

TEST_F(PrefsTest, ValuesSurviveAcrossInstances) {
    {
        Prefs prefs(dir_);
        prefs.SetString("name", "नमस्ते \"quoted\"\n");
        prefs.SetString("", "empty key");
        prefs.SetInt("low", INT_MIN);
        prefs.SetInt("high", INT_MAX);
        prefs.SetFloat("volume", 0.1f);
        // A whole number is the risky case for a float: if it reached the file as a bare 2, it
        // would reload as an int. The TypeOf check below catches that.
        prefs.SetFloat("whole", 2.0f);
        prefs.SetFloat("tiny", -2.5e-8f);
        prefs.SetInt("gone", 1);
        prefs.DeleteKey("gone");
        ASSERT_TRUE(prefs.Save());
    }
    Prefs reloaded(dir_);
    // Keys come back sorted, with the empty key first and the deleted one absent.
    EXPECT_EQ(reloaded.Keys(),
              (std::vector<std::string>{"", "high", "low", "name", "tiny", "volume", "whole"}));
    EXPECT_EQ(reloaded.GetString("name"), "नमस्ते \"quoted\"\n");
    EXPECT_EQ(reloaded.GetString(""), "empty key");
    EXPECT_EQ(reloaded.GetInt("low"), INT_MIN);
    EXPECT_EQ(reloaded.GetInt("high"), INT_MAX);
    EXPECT_EQ(reloaded.GetFloat("volume"), 0.1f);
    EXPECT_EQ(reloaded.TypeOf("whole"), PrefType::Float);
    EXPECT_EQ(reloaded.GetFloat("tiny"), -2.5e-8f);
    EXPECT_FALSE(reloaded.HasKey("gone"));
    EXPECT_FALSE(reloaded.Dirty());

    reloaded.DeleteAll();
    reloaded.Save();
    // The store is still alive here, so its destructor has not written anything yet. Flush waits
    // for the write, and only then can a second store see the emptied file.
    ASSERT_TRUE(reloaded.Flush());
    EXPECT_TRUE(Prefs(dir_).Keys().empty());
    EXPECT_TRUE(problems_.empty());
}

TEST_F(PrefsTest, TypeMismatchReturnsTheDefault) {
    {
        Prefs prefs(dir_);
        prefs.SetString("s", "12");
        prefs.SetInt("i", 3);
        prefs.SetFloat("f", 2.0f);
        ASSERT_TRUE(prefs.Save());
    }
    const Prefs prefs(dir_);
    struct Case {
        const char* key;
        // Returns true when the getter gave back its default. The defaults, -1 and "d", differ
        // from the stored values, so a silent conversion such as "12" to 12 or 3 to 3.0 would show
        // up as a failure.
        std::function<bool(const Prefs&)> returnsDefault;
    };
    const Case cases[] = {
        {"s", [](const Prefs& p) { return p.GetInt("s", -1) == -1; }},
        {"s", [](const Prefs& p) { return p.GetFloat("s", -1) == -1; }},
        {"i", [](const Prefs& p) { return p.GetString("i", "d") == "d"; }},
        {"i", [](const Prefs& p) { return p.GetFloat("i", -1) == -1; }},
        {"f", [](const Prefs& p) { return p.GetInt("f", -1) == -1; }},
        {"f", [](const Prefs& p) { return p.GetString("f", "d") == "d"; }},
        {"missing",
         [](const Prefs& p) { return p.GetInt("missing", 5) == 5 && p.GetString("missing", "d") == "d"; }},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.returnsDefault(prefs)) << c.key;
}

TEST_F(PrefsTest, SaveWritesOnlyWhenSomethingChanged) {
    Prefs prefs(dir_);
    ASSERT_TRUE(prefs.Save());
    ASSERT_TRUE(prefs.Flush());
    EXPECT_FALSE(fs::exists(File())) << "nothing to write yet";

    for (int i = 0; i < 50; ++i) prefs.SetInt("counter", i);
    prefs.SetString("name", "a");
    ASSERT_TRUE(prefs.Save());
    ASSERT_TRUE(prefs.Flush());
    ASSERT_TRUE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));

    // With the file gone, any later write is visible as its return. The loop ended at 49, so
    // setting 49 again changes nothing and must not bring the file back.
    fs::remove(File());
    prefs.SetInt("counter", 49);
    ASSERT_TRUE(prefs.Save());
    ASSERT_TRUE(prefs.Flush());
    EXPECT_FALSE(fs::exists(File())) << "neither a clean store nor an unchanged value writes";

    // One real change writes the whole store, not just the changed key: counter reappears too,
    // although its file was deleted above.
    prefs.SetString("name", "b");
    ASSERT_TRUE(prefs.Save());
    ASSERT_TRUE(prefs.Flush());
    const Prefs reloaded(dir_);
    EXPECT_EQ(reloaded.GetInt("counter"), 49);
    EXPECT_EQ(reloaded.GetString("name"), "b");
}

TEST_F(PrefsTest, FileAndNewDirectoryArePrivate) {
    // Two missing levels, so the mode is checked on the intermediate directory as well as on the
    // last one.
    dir_ = root_ / "nested" / "data";
    {
        Prefs prefs(dir_);
        EXPECT_EQ(ModeOf(root_ / "nested"), 0700u);
        EXPECT_EQ(ModeOf(dir_), 0700u);
    }
    WriteBytes(File(), R"({"old":1})");
    // Both the old file and the leftover temporary file are readable by others. The save must
    // still end at 0600, so the mode may not be inherited from either of them.
    fs::permissions(File(), static_cast<fs::perms>(0644));
    WriteBytes(dir_ / "prefs.json.tmp", "left over by a crash");
    fs::permissions(dir_ / "prefs.json.tmp", static_cast<fs::perms>(0644));

    Prefs prefs(dir_);
    prefs.SetInt("new", 2);
    prefs.Save();
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(ModeOf(File()), 0600u);
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
    EXPECT_EQ(Prefs(dir_).GetInt("old"), 1);
}

TEST_F(PrefsTest, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Truncated JSON, valid JSON that is not an object, invalid UTF-8 inside a string, an empty
    // file and binary data. The explicit length 10 keeps the two trailing zero bytes, which
    // construction from a plain literal would drop.
    const std::string cases[] = {
        "{\"coins\": 5",
        "[1, 2]",
        "42",
        std::string("{\"name\": \"\xff\xfe\"}"),
        "",
        std::string("\x89PNG\r\n\x1a\n\0\0", 10),
    };
    for (const std::string& bytes : cases) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Each round expects exactly one warning, so those of the previous round have to go first.
        problems_.clear();
        WriteBytes(File(), bytes);

        Prefs prefs(dir_);
        EXPECT_TRUE(prefs.Keys().empty()) << testing::PrintToString(bytes);
        EXPECT_FALSE(fs::exists(File()));
        const auto aside = CorruptFiles();
        ASSERT_EQ(aside.size(), 1u) << testing::PrintToString(bytes);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        ASSERT_EQ(problems_.size(), 1u);
        EXPECT_NE(problems_[0].find(aside[0].filename().string()), std::string::npos) << problems_[0];

        // The store stays usable after a bad load, and its next save creates a new file under the
        // normal name.
        prefs.SetInt("fresh", 1);
        prefs.Save();
        EXPECT_TRUE(prefs.Flush());
        EXPECT_EQ(Prefs(dir_).GetInt("fresh"), 1);
    }
}

TEST_F(PrefsTest, KeptAsideFilesAreNeverOverwritten) {
    fs::create_directories(dir_);
    const std::string versions[] = {"first {", "second {", "third {"};
    for (const std::string& bytes : versions) {
        WriteBytes(File(), bytes);
        // Constructing the store is what moves the bad file aside. Three rounds run back to back,
        // so a suffix that repeated within the loop would lose one of the copies.
        const Prefs prefs(dir_);
    }
    std::vector<std::string> kept;
    for (const fs::path& path : CorruptFiles()) kept.push_back(ReadBytes(path));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first {", "second {", "third {"}));
}

TEST_F(PrefsTest, MembersOfAnotherKindAreSkipped) {
    fs::create_directories(dir_);
    // Besides the kinds that have no matching type, two numbers are out of range: 1e300 does not
    // fit a float, and 9999999999 is above the int maximum of 2147483647. They are skipped one by
    // one, and the file itself is not treated as corrupt.
    WriteBytes(File(), R"({"list": [1], "object": {"x": 1}, "nothing": null, "flag": true, "name": "ok",
                          "count": 3, "negative": -5, "ratio": 1.5, "huge": 1e300, "wide": 9999999999})");
    const Prefs prefs(dir_);
    EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"count", "name", "negative", "ratio"}));
    EXPECT_EQ(prefs.GetFloat("ratio"), 1.5f);
    EXPECT_EQ(prefs.GetInt("negative"), -5);
    EXPECT_TRUE(CorruptFiles().empty());
    EXPECT_TRUE(fs::exists(File()));
}

TEST_F(PrefsTest, FailedWritesAreRetriedWithTheLatestValues) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> breakIt;
        std::function<void(const fs::path& dir)> mendIt;
        // Root ignores permission bits, so a read-only directory would not make its writes fail.
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"data directory is a file",
         [](const fs::path& d) {
             fs::remove_all(d);
             WriteBytes(d, "not a directory");
         },
         [](const fs::path& d) { fs::remove(d); }, false},
        {"temporary name is taken by a directory",
         [](const fs::path& d) { fs::create_directories(d / "prefs.json.tmp" / "child"); },
         [](const fs::path& d) { fs::remove_all(d / "prefs.json.tmp"); }, false},
        {"read-only directory",
         [](const fs::path& d) {
             fs::create_directories(d);
             fs::permissions(d, static_cast<fs::perms>(0500));
         },
         [](const fs::path& d) { fs::permissions(d, fs::perms::owner_all); }, true},
    };
    // Mended while the store lives, the next try writes; mended before it goes, the last one does.
    for (const bool mendBeforeExit : {false, true}) {
        for (const Case& c : cases) {
            if (c.needsNonRoot && ::geteuid() == 0) continue;
            SCOPED_TRACE(testing::Message() << c.name << (mendBeforeExit ? ", mended before exit" : ""));
            fs::remove_all(dir_);
            {
                Prefs prefs(dir_);
                // Breaking happens after construction, so the store has started normally and the
                // failure hits only its writes.
                c.breakIt(dir_);
                problems_.clear();

                prefs.SetString("token", "first");
                prefs.Save();
                EXPECT_FALSE(prefs.Flush());
                prefs.SetString("token", "latest");
                prefs.SetInt("coins", 7);
                // Save does not wait for its own write; the false result reports the earlier
                // failure. The new values are kept all the same and replace "first" in the next
                // attempt.
                EXPECT_FALSE(prefs.Save()) << "the last write failed";
                EXPECT_FALSE(prefs.Flush());
                EXPECT_EQ(problems_.size(), 1u) << "one report for a run of failures";
                EXPECT_EQ(prefs.GetString("token"), "latest");
                std::error_code ec;
                if (fs::is_directory(dir_, ec)) {
                    EXPECT_FALSE(fs::exists(File()));
                }

                c.mendIt(dir_);
                // When this block is skipped, nothing asks for another try, so the store's
                // destructor has to make the last write. Both paths must leave "latest" and 7 on
                // disk.
                if (!mendBeforeExit) {
                    EXPECT_TRUE(prefs.Flush());
                    EXPECT_TRUE(prefs.Save());
                }
            }
            const Prefs reloaded(dir_);
            EXPECT_EQ(reloaded.GetString("token"), "latest");
            EXPECT_EQ(reloaded.GetInt("coins"), 7);
        }
    }
}

TEST_F(PrefsTest, ValuesKeptAsideDoNotComeBackWithAWriteThatFailed) {
    {
        Prefs prefs(dir_);
        fs::remove_all(dir_);
        WriteBytes(dir_, "not a directory");
        prefs.SetString("token", "old");
        prefs.Save();
        ASSERT_FALSE(prefs.Flush());

        // At this point the snapshot with "old" has failed and is due for a retry. KeepAside has
        // to drop it along with the values in memory, or the Flush after the repair would write
        // the token back.
        prefs.KeepAside("written with another key");
        fs::remove(dir_);
        EXPECT_TRUE(prefs.Flush());
    }
    EXPECT_TRUE(Prefs(dir_).Keys().empty());
}

TEST_F(PrefsTest, WhatWasSetIsOnDiskOnceTheStoreIsGone) {
    // The second round never calls Save, so the destructor alone must store the changes. In both
    // rounds the last iteration, 199, has to win.
    for (const bool saveEachChange : {true, false}) {
        SCOPED_TRACE(saveEachChange ? "saved after each change" : "never saved");
        fs::remove_all(dir_);
        {
            Prefs prefs(dir_);
            for (int i = 0; i < 200; ++i) {
                prefs.SetInt("counter", i);
                prefs.SetString("name", "n" + std::to_string(i));
                if (saveEachChange) prefs.Save();
            }
        }
        const Prefs reloaded(dir_);
        EXPECT_EQ(reloaded.GetInt("counter"), 199);
        EXPECT_EQ(reloaded.GetString("name"), "n199");
        EXPECT_EQ(ModeOf(File()), 0600u);
    }
}

TEST_F(PrefsTest, SaveDoesNotWaitForASlowWrite) {
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    bool writing = false;
    bool released = false;
    bool wroteOnTheCaller = false;
    std::vector<std::string> written;
    // The store is declared after the mutex, the condition variable and the vector its callback
    // uses, so it is destroyed before them and a late write still finds them alive.
    Prefs prefs(dir_, [&](const fs::path& file, std::string_view text) {
        std::unique_lock lock(mutex);
        // Held here, a write on the caller's thread would never return.
        if (std::this_thread::get_id() == caller) {
            wroteOnTheCaller = true;
            return std::string("written on the caller's thread");
        }
        writing = true;
        changed.notify_all();
        // Waiting releases the mutex, which lets the test thread take it to set the flag while
        // this write stays held.
        changed.wait(lock, [&] { return released; });
        written.emplace_back(text);
        return WriteFileAtomically(file, text).error;
    });

    prefs.SetInt("coins", 1);
    prefs.Save();
    {
        std::unique_lock lock(mutex);
        // The first write must have begun before 2 is saved. Otherwise the snapshots could merge
        // earlier and the count of writes below would vary. Testing the caller flag too keeps a
        // write on the wrong thread from hanging the test.
        changed.wait(lock, [&] { return writing || wroteOnTheCaller; });
    }
    prefs.SetInt("coins", 2);
    EXPECT_TRUE(prefs.Save()) << "returns while the first write is held";
    prefs.SetInt("coins", 3);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(prefs.GetInt("coins"), 3);
    EXPECT_FALSE(fs::exists(File()));
    {
        const std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    EXPECT_TRUE(prefs.Flush());

    const std::lock_guard lock(mutex);
    EXPECT_FALSE(wroteOnTheCaller);
    // The two writes carry 1, already in progress, and 3, which took the place of the waiting 2.
    ASSERT_EQ(written.size(), 2u) << "the snapshot with 2 was replaced before it was written";
    EXPECT_EQ(Prefs(dir_).GetInt("coins"), 3);
}

TEST_F(PrefsTest, InvalidUtf8AndNonFiniteFloatsDoNotBreakSaving) {
    {
        Prefs prefs(dir_);
        prefs.SetString("bytes", "\xff\xfe");
        prefs.SetFloat("nan", std::nanf(""));
        prefs.SetFloat("inf", INFINITY);
        // JSON has no notation for NaN or infinity, so these values are refused when set instead
        // of spoiling the file later.
        EXPECT_FALSE(prefs.HasKey("nan"));
        EXPECT_FALSE(prefs.HasKey("inf"));
        ASSERT_TRUE(prefs.Save());
    }
    const Prefs reloaded(dir_);
    // Only the type is checked, not the bytes, since invalid UTF-8 need not come back unchanged.
    // What matters is that the file still loads.
    EXPECT_EQ(reloaded.TypeOf("bytes"), PrefType::String);
    EXPECT_TRUE(CorruptFiles().empty());
}

TEST_F(PrefsTest, MemoryOnlyStoreAndCurrentInstance) {
    Prefs memory;
    memory.SetInt("x", 1);
    EXPECT_TRUE(memory.Save());
    EXPECT_EQ(memory.GetInt("x"), 1);
    EXPECT_TRUE(memory.FilePath().empty());

    {
        Prefs registered(dir_);
        Prefs::SetCurrent(&registered);
        EXPECT_EQ(&Prefs::Current(), &registered);
    }
    // The registered store has just been destroyed, and must have unregistered itself so that no
    // dangling pointer remains.
    EXPECT_FALSE(Prefs::HasCurrent());
    Prefs::Current().SetInt("fallback", 1);
    // Both calls have to reach the same fallback store, or the value set through the first would
    // be missing in the second.
    EXPECT_EQ(Prefs::Current().GetInt("fallback"), 1);
}

}  // namespace
}  // namespace Zorvik::Engine
