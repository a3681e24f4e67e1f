/*
 * Keeps string, int and float values by key in memory and mirrors them to a JSON file in the data
 * directory. Construction loads the file and then starts a writer thread; setters change the map
 * and mark it dirty; Save serialises the whole map and hands the text to that thread. Flush waits
 * for the outcome of what Save handed over, so changes made after the last Save are not covered by
 * it. The writer's state is guarded by its mutex, but the map and the dirty flag have no lock, so
 * calls on one store must not overlap.
 */
#include "engine/Prefs.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace Zorvik::Engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kFileName = "prefs.json";
constexpr int kMaxAsideSuffix = 1000;
// A write that failed is tried again this often, or sooner when a newer snapshot comes.
constexpr std::chrono::seconds kRetryDelay{1};

// Not owned. A registered store takes itself out in its destructor, so Current() does not return a
// dead object.
Prefs* currentPrefs = nullptr;

std::string ErrnoText(std::string_view what, const fs::path& path) {
    // errno is copied first because building the strings below may overwrite it.
    const int error = errno;
    return std::string(what) + " " + path.string() + ": " + std::system_category().message(error);
}

// mkdir -p with mode 0700 for every directory it creates. Empty on success, else the error.
std::string EnsureDirectory(const fs::path& dir) {
    fs::path prefix;
    for (const fs::path& part : dir) {
        prefix /= part;
        // For "/a/b" this tries "/", "/a" and "/a/b". EEXIST is also what a plain file at the path
        // gives, which is why the directory check follows the loop.
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return ErrnoText("cannot create", prefix);
    }
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return dir.string() + " is not a directory";
    return {};
}

// Picks a name beside the file from the current time in seconds: at second 5000 it tries
// prefs.json.corrupt-5000, then prefs.json.corrupt-5000-1, and so on.
fs::path FreeAsideName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
    std::error_code ec;
    fs::path candidate = base;
    // symlink_status does not follow links, so a dangling link counts as a taken name.
    for (int suffix = 1; fs::exists(fs::symlink_status(candidate, ec)) && suffix <= kMaxAsideSuffix;
         ++suffix) {
        candidate = base + "-" + std::to_string(suffix);
    }
    return candidate;
}

std::optional<float> AsFloat(double value) {
    // Converting a double beyond the float range is undefined behaviour, so 1e39 is refused before
    // the cast.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(value);
}

std::string WriteAtomically(const fs::path& file, std::string_view text) {
    return WriteFileAtomically(file, text).error;
}

}  // namespace

// One thread that writes the latest snapshot handed to it, so that an fsync on a busy disk never
// holds the frame.
class Prefs::Writer {
public:
    Writer(fs::path dir, fs::path file, FileWriter writeFile)
        : dir_(std::move(dir)),
          file_(std::move(file)),
          writeFile_(std::move(writeFile)),
          thread_([this] { Run(); }) {}

    // Blocks until the thread ends. Run gives a snapshot that is still pending one last attempt,
    // without waiting out the retry delay.
    ~Writer() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Replaces a snapshot that the thread has not yet taken: three calls during one slow write
    // lead to one more write, of the third text.
    void Hand(std::string text) {
        {
            const std::lock_guard lock(mutex_);
            pending_ = std::move(text);
            retryNow_ = true;
        }
        wake_.notify_one();
    }

    // Returns true when nothing is left to write, and false when the attempt failed and the
    // snapshot is still pending.
    bool Flush() {
        std::unique_lock lock(mutex_);
        // Set only with a snapshot pending: Write is what clears the flag after an attempt, so
        // with nothing to write the wait below would not end.
        retryNow_ = pending_.has_value();
        wake_.notify_one();
        settled_.wait(lock, [this] { return !writing_ && !retryNow_ && (!pending_ || failed_); });
        return !pending_;
    }

    // Drops a snapshot not yet written and waits for a write under way.
    void Discard() {
        std::unique_lock lock(mutex_);
        settled_.wait(lock, [this] { return !writing_; });
        // Must follow the wait, since a write that fails puts its text back into pending_.
        pending_.reset();
        failed_ = false;
        retryNow_ = false;
    }

    bool Failed() {
        const std::lock_guard lock(mutex_);
        return failed_;
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            // After a failure a pending snapshot alone does not wake the thread, or it would retry
            // in a tight loop; it takes retryNow_, stop_ or the timeout below.
            const auto ready = [this] { return stop_ || (pending_ && (!failed_ || retryNow_)); };
            if (failed_)
                wake_.wait_for(lock, kRetryDelay, [&] { return ready(); });
            else
                wake_.wait(lock, ready);
            // Read before Write, which releases the mutex. A stop that arrives during the write is
            // seen on the next turn, so a snapshot handed over meanwhile or put back by a failure
            // still gets its attempt.
            const bool last = stop_;
            if (pending_) Write(lock);
            if (last) return;
        }
    }

    // Takes the mutex locked and returns it locked, but releases it for the disk work so that Hand
    // and Failed do not wait for the disk.
    void Write(std::unique_lock<std::mutex>& lock) {
        std::string text = std::move(*pending_);
        // Emptied before unlocking, so that a value found here after the write is a newer snapshot
        // from Hand.
        pending_.reset();
        writing_ = true;
        retryNow_ = false;
        lock.unlock();
        // Repeated for each write, so a data directory that was removed while the program runs is
        // created again.
        std::string error = EnsureDirectory(dir_);
        if (error.empty()) error = writeFile_(file_, text);
        lock.lock();
        writing_ = false;
        failed_ = !error.empty();
        // The failed text goes back only if nothing newer came in; otherwise old values would
        // replace new ones.
        if (failed_ && !pending_) pending_ = std::move(text);
        // Logged under the lock, so that whoever flushes sees the report.
        if (failed_ && !failureLogged_) Log::Error("Prefs: not saved: ", error);
        // A run of failures is logged once; a successful write arms the report again.
        failureLogged_ = failed_;
        settled_.notify_all();
    }

    const fs::path dir_;
    const fs::path file_;
    const FileWriter writeFile_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::optional<std::string> pending_;
    bool writing_ = false;
    bool failed_ = false;
    bool failureLogged_ = false;
    // Try the pending snapshot now, not after the retry delay.
    bool retryNow_ = false;
    bool stop_ = false;
    // Declared last because members are initialised in declaration order and Run uses the ones
    // above as soon as the thread starts.
    std::thread thread_;
};

// Has no writer, so values stay in memory and both Save and Flush report success.
Prefs::Prefs() = default;

Prefs::Prefs(fs::path dataDir) : Prefs(std::move(dataDir), &WriteAtomically) {}

Prefs::Prefs(fs::path dataDir, FileWriter writeFile) : dir_(std::move(dataDir)), file_(dir_ / kFileName) {
    // Without a directory the store starts empty, but the writer is still created and tries to
    // make the directory again at each write.
    if (const std::string error = EnsureDirectory(dir_); !error.empty())
        Log::Error("Prefs: ", error);
    else
        Load();
    writer_ = std::make_unique<Writer>(dir_, file_, std::move(writeFile));
}

Prefs::~Prefs() {
    // Unregister first, then hand over the last changes. The Writer's destructor, run when writer_
    // is destroyed, waits for that write.
    if (currentPrefs == this) currentPrefs = nullptr;
    Save();
}

Prefs& Prefs::Current() {
    if (currentPrefs) return *currentPrefs;
    static Prefs fallback;
    // A static initialiser runs once, so the warning appears on the first fallback use and not on
    // each call.
    static const bool warned = [] {
        Log::Warning("Prefs used before the app registered a store: values are kept in memory only");
        return true;
    }();
    (void)warned;
    return fallback;
}

void Prefs::SetCurrent(Prefs* prefs) { currentPrefs = prefs; }

bool Prefs::HasCurrent() { return currentPrefs != nullptr; }

void Prefs::Load() {
    std::error_code ec;
    // Looks at the link itself, so a dangling link is not mistaken for a missing file; the check
    // after next, which follows links, moves it aside. A link to a regular file is accepted.
    const fs::file_status status = fs::symlink_status(file_, ec);
    if (!fs::exists(status)) return;
    if (!fs::is_regular_file(fs::status(file_, ec))) return MoveAside("is not a regular file");

    std::ifstream in(file_, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened leaves the stream failed without eof.
    if (!in.good() && !in.eof()) return MoveAside("cannot be read");

    json doc;
    try {
        // The last argument turns parse exceptions off, so bad text gives a discarded value; the
        // catch turns whatever is still thrown into the same result.
        doc = json::parse(bytes, nullptr, false);
    } catch (const std::exception&) {
        doc = json::value_t::discarded;
    }
    if (doc.is_discarded()) return MoveAside("is not valid JSON");
    if (!doc.is_object()) return MoveAside("does not hold a JSON object");

    // Skipped members remain in the file until the next write, which is built from values_ alone
    // and so drops them.
    int skipped = 0;
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            values_.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer() && value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                ++skipped;
            else
                values_.emplace(key, static_cast<int>(number));
        } else if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
                ++skipped;
            else
                values_.emplace(key, static_cast<int>(number));
        } else if (const auto number =
                       value.is_number_float() ? AsFloat(value.get<double>()) : std::nullopt) {
            values_.emplace(key, *number);
        } else {
            ++skipped;
        }
    }
    if (skipped > 0)
        Log::Warning("Prefs: skipped ", skipped, " members of ", file_.string(), " of an unusable kind");
}

// Renames the file so that the next save does not overwrite its contents. If the rename fails, the
// error is logged and the store still starts empty.
void Prefs::MoveAside(std::string_view reason) {
    const fs::path aside = FreeAsideName(file_);
    if (::rename(file_.c_str(), aside.c_str()) != 0) {
        Log::Error("Prefs: ", file_.string(), " ", reason, " and ", ErrnoText("cannot be moved to", aside),
                   "; starting empty");
        return;
    }
    Log::Warning("Prefs: ", file_.string(), " ", reason, "; kept as ", aside.string(), ", starting empty");
}

void Prefs::KeepAside(std::string_view reason) {
    // A write still to come would bring the old values back.
    if (writer_) writer_->Discard();
    std::error_code ec;
    // file_ is empty for a store that lives in memory only.
    if (!file_.empty() && fs::exists(fs::symlink_status(file_, ec))) MoveAside(reason);
    values_.clear();
    // Nothing is left to write: the file stays absent until a value is set and saved.
    dirty_ = false;
}

// Null both for an unknown key and for a value of another type, so the getters return their
// default and do not convert: GetInt on a stored float gives the default.
template <class T>
const T* Prefs::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    const auto* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = Find<float>(key);
    return value ? *value : defaultValue;
}

// Marks the store dirty only on a real change. The comparison includes the type, so replacing int
// 1 with float 1 counts as one.
void Prefs::Put(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second == value) {
        return;
    } else {
        it->second = std::move(value);
    }
    dirty_ = true;
}

void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void Prefs::SetInt(std::string_view key, int value) { Put(key, value); }

void Prefs::SetFloat(std::string_view key, float value) {
    // JSON has no number for NaN or infinity, so the value could not be loaded back. The previous
    // value of the key stays.
    if (!std::isfinite(value)) {
        Log::Warning("Prefs: refused a non-finite float for ", key);
        return;
    }
    Put(key, value);
}

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

PrefType Prefs::TypeOf(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return PrefType::None;
    if (std::holds_alternative<std::string>(it->second)) return PrefType::String;
    return std::holds_alternative<int>(it->second) ? PrefType::Int : PrefType::Float;
}

void Prefs::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Prefs::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

std::vector<std::string> Prefs::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

// Does not wait for the disk: the result tells whether the latest finished write failed, not how
// this snapshot fares. Flush gives that answer.
bool Prefs::Save() {
    if (!writer_) {
        dirty_ = false;
        return true;
    }
    if (dirty_) writer_->Hand(Serialise());
    // Cleared even though the write may still fail, because the Writer keeps a failed snapshot and
    // retries it.
    dirty_ = false;
    return !writer_->Failed();
}

bool Prefs::Flush() { return !writer_ || writer_->Flush(); }

std::string Prefs::Serialise() const {
    json doc = json::object();
    for (const auto& [key, value] : values_) {
        json& slot = doc[key];
        // A float is widened to double exactly, so 0.1f is written as 0.10000000149011612 and
        // narrows back to the same float on load.
        std::visit([&slot](const auto& v) { slot = v; }, value);
    }
    // Invalid UTF-8 cannot be written as JSON text; it is stored with replacement characters.
    std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace);
    text.push_back('\n');
    return text;
}

}  // namespace Zorvik::Engine
