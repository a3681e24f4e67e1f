#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Zorvik::Engine {

enum class PrefType { None, String, Int, Float };

// The platform key/value preference store: strings, ints and floats by key, kept as one JSON
// object in <data dir>/prefs.json. Values live in memory; Set* only mark the store dirty and Save()
// hands the serialised values to the store's own writer thread, so the app calls it at the end of
// every frame and neither a burst of changes nor a slow disk holds the frame.
// Main thread only; the writer is internal.
class Prefs {
public:
    // Writes `text` as `file`; empty on success, else what failed.
    using FileWriter = std::function<std::string(const std::filesystem::path& file, std::string_view text)>;

    // Kept in memory only: Save() succeeds and writes nothing.
    Prefs();
    // Loads <dataDir>/prefs.json, creating dataDir (mode 0700) when it is missing. A file that
    // cannot be read is moved aside as prefs.json.corrupt-<unix time> and the store starts empty.
    explicit Prefs(std::filesystem::path dataDir);
    // The same with another way to write the file, so a test can hold or watch the writer.
    Prefs(std::filesystem::path dataDir, FileWriter writeFile);
    // Saves what changed and waits for the writer's last write.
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

    // When dirty, hands the values to the writer, which writes prefs.json.tmp (mode 0600), fsync,
    // rename over prefs.json, fsync of the directory; a snapshot not yet written is replaced by the
    // newer one. A failed write is logged once and retried with the latest snapshot. Does not wait:
    // false when the writer's last write failed.
    bool Save();
    // Waits until the writer has tried everything handed to it; true when all of it is on disk.
    bool Flush();
    // Changed since the last Save().
    bool Dirty() const { return dirty_; }
    // Empty for a memory-only store.
    const std::filesystem::path& FilePath() const { return file_; }

private:
    using Value = std::variant<std::string, int, float>;
    class Writer;

    void Load();
    void MoveAside(std::string_view reason);
    void Put(std::string_view key, Value value);
    template <class T>
    const T* Find(std::string_view key) const;
    std::string Serialise() const;

    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // Null for a memory-only store.
    std::unique_ptr<Writer> writer_;
};

}  // namespace Zorvik::Engine
