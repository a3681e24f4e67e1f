/*
 * Writes each input out as prefs.json, opens a store on it, changes and saves that store, then
 * opens a second store on the same directory and compares the two. A broken expectation goes
 * through Require to abort, which the fuzzer sees as a crash. The sandbox directory and its log
 * are shared by the whole run, so the directory is emptied before each input.
 */
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace {

namespace fs = std::filesystem;
using Zorvik::Engine::Log;
using Zorvik::Engine::Prefs;
using Zorvik::Engine::PrefType;

// One private directory for the whole run; every input starts from an empty one.
struct Sandbox {
    Sandbox() {
        std::string pattern = (fs::temp_directory_path() / "zorvik-prefs-fuzz-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern has to be writable and holds the
        // real directory name afterwards.
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        log.SetWritesToStderr(false);
        Log::SetCurrent(&log);
    }
    ~Sandbox() {
        // The global pointer is cleared first because log is a member and is destroyed right after
        // this body.
        Log::SetCurrent(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    fs::path dir;
    Log log;
};

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "PrefsFileFuzz: %s\n", what);
    std::abort();
}

int KeptAside(const fs::path& dir) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) ++count;
    }
    return count;
}

// The fallbacks expose a key that b lacks. A missing string differs from a stored empty one, but a
// stored -1 would equal the numeric fallback, so for numbers the type in b is compared as well.
bool SameValue(const Prefs& a, const Prefs& b, const std::string& key) {
    switch (a.TypeOf(key)) {
        case PrefType::String:
            return a.GetString(key) == b.GetString(key, "\x01missing");
        case PrefType::Int:
            return a.GetInt(key) == b.GetInt(key, -1) && b.TypeOf(key) == PrefType::Int;
        case PrefType::Float:
            return a.GetFloat(key) == b.GetFloat(key, -1) && b.TypeOf(key) == PrefType::Float;
        case PrefType::None:
            return false;
    }
    return false;
}

}  // namespace

// Whatever prefs.json holds, loading never fails hard, and what the store then saves loads back
// unchanged without being taken for a damaged file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Sandbox sandbox;
    std::error_code ec;
    fs::remove_all(sandbox.dir, ec);
    fs::create_directories(sandbox.dir, ec);
    std::ofstream(sandbox.dir / "prefs.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Prefs prefs(sandbox.dir);
    for (const std::string& key : prefs.Keys()) {
        // Flipping the lowest bit changes each whole number without overflow: 6 becomes 7 and 7
        // becomes 6.
        if (prefs.TypeOf(key) == PrefType::Int) prefs.SetInt(key, prefs.GetInt(key) ^ 1);
    }
    prefs.SetString("fuzz", std::string(reinterpret_cast<const char*>(data), size < 16 ? size : 16));
    prefs.Save();
    Require(prefs.Flush(), "saving into a writable directory failed");

    // Only a change in this count matters, since loading a damaged input may already have put a
    // file aside.
    const int asideBefore = KeptAside(sandbox.dir);
    const Prefs reloaded(sandbox.dir);
    Require(KeptAside(sandbox.dir) == asideBefore, "a saved file was taken for a damaged one");
    Require(reloaded.Keys() == prefs.Keys(), "keys changed across a save");
    for (const std::string& key : prefs.Keys()) {
        // This value is raw input and need not be valid text, so only the presence of its key is
        // checked, by the comparison of Keys above.
        if (key == "fuzz") continue;
        Require(SameValue(prefs, reloaded, key), "a value changed across a save");
    }
    return 0;
}
