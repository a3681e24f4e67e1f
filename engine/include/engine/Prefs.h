#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Zorvik::Engine {

enum class PrefType { None, String, Int, Float };

// The platform key/value preference store: strings, ints and floats by key, kept as one JSON
// object in <data dir>/prefs.json. Set* only mark the store dirty; Save() writes, so the app calls
// it at the end of every frame and at quit and a burst of changes costs one write.
// Main thread only.
class Prefs {
public:
    // Kept in memory only: Save() succeeds and writes nothing.
    Prefs();
    // Loads <dataDir>/prefs.json, creating dataDir (mode 0700) when it is missing. A file that
    // cannot be read is moved aside as prefs.json.corrupt-<unix time> and the store starts empty.
    explicit Prefs(std::filesystem::path dataDir);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The store the app registered, or a memory-only one (with a warning) when there is none.
    static Prefs& Current();
    static void SetCurrent(Prefs* prefs);
    static bool HasCurrent();

    // Get* return the default when the key is missing or holds another type.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    // NaN and infinities are refused (with a warning): JSON cannot hold them.
    void SetFloat(std::string_view key, float value);

    bool HasKey(std::string_view key) const;
    PrefType TypeOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Sorted.
    std::vector<std::string> Keys() const;
    // Moves prefs.json aside as prefs.json.corrupt-<unix time>, as a file that cannot be read, and
    // empties the store; the reason goes to the log.
    void KeepAside(std::string_view reason);

    // Writes when dirty: prefs.json.tmp (mode 0600), fsync, rename over prefs.json, fsync of the
    // directory. False (logged) when the write fails; the store stays dirty and the next Save retries.
    bool Save();
    bool Dirty() const { return dirty_; }
    // Empty for a memory-only store.
    const std::filesystem::path& FilePath() const { return file_; }

private:
    using Value = std::variant<std::string, int, float>;

    void Load();
    void MoveAside(std::string_view reason);
    void Put(std::string_view key, Value value);
    template <class T>
    const T* Find(std::string_view key) const;
    bool Write();

    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool failureLogged_ = false;
};

}  // namespace Zorvik::Engine
