#include "engine/Prefs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace Zorvik::Engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kFileName = "prefs.json";
constexpr int kMaxAsideSuffix = 1000;

Prefs* currentPrefs = nullptr;

std::string ErrnoText(std::string_view what, const fs::path& path) {
    const int error = errno;
    return std::string(what) + " " + path.string() + ": " + std::system_category().message(error);
}

// mkdir -p with mode 0700 for every directory it creates. Empty on success, else the error.
std::string EnsureDirectory(const fs::path& dir) {
    fs::path prefix;
    for (const fs::path& part : dir) {
        prefix /= part;
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return ErrnoText("cannot create", prefix);
    }
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return dir.string() + " is not a directory";
    return {};
}

fs::path FreeAsideName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
    std::error_code ec;
    fs::path candidate = base;
    for (int suffix = 1; fs::exists(fs::symlink_status(candidate, ec)) && suffix <= kMaxAsideSuffix;
         ++suffix) {
        candidate = base + "-" + std::to_string(suffix);
    }
    return candidate;
}

std::optional<float> AsFloat(double value) {
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(value);
}

}  // namespace

Prefs::Prefs() = default;

Prefs::Prefs(fs::path dataDir) : dir_(std::move(dataDir)), file_(dir_ / kFileName) {
    if (const std::string error = EnsureDirectory(dir_); !error.empty()) {
        Log::Error("Prefs: ", error);
        return;
    }
    Load();
}

Prefs::~Prefs() {
    if (currentPrefs == this) currentPrefs = nullptr;
}

Prefs& Prefs::Current() {
    if (currentPrefs) return *currentPrefs;
    static Prefs fallback;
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
    const fs::file_status status = fs::symlink_status(file_, ec);
    if (!fs::exists(status)) return;
    if (!fs::is_regular_file(fs::status(file_, ec))) return MoveAside("is not a regular file");

    std::ifstream in(file_, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) return MoveAside("cannot be read");

    json doc;
    try {
        doc = json::parse(bytes, nullptr, false);
    } catch (const std::exception&) {
        doc = json::value_t::discarded;
    }
    if (doc.is_discarded()) return MoveAside("is not valid JSON");
    if (!doc.is_object()) return MoveAside("does not hold a JSON object");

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
    std::error_code ec;
    if (!file_.empty() && fs::exists(fs::symlink_status(file_, ec))) MoveAside(reason);
    values_.clear();
    dirty_ = false;
}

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

bool Prefs::Save() {
    if (!dirty_) return true;
    if (!file_.empty() && !Write()) return false;
    dirty_ = false;
    return true;
}

bool Prefs::Write() {
    std::string error = EnsureDirectory(dir_);
    if (error.empty()) {
        json doc = json::object();
        for (const auto& [key, value] : values_) {
            json& slot = doc[key];
            std::visit([&slot](const auto& v) { slot = v; }, value);
        }
        // Invalid UTF-8 cannot be written as JSON text; it is stored with replacement characters.
        std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace);
        text.push_back('\n');
        error = WriteFileAtomically(file_, text).error;
    }
    if (!error.empty()) {
        if (!failureLogged_) Log::Error("Prefs: not saved: ", error);
        failureLogged_ = true;
        return false;
    }
    failureLogged_ = false;
    return true;
}

}  // namespace Zorvik::Engine
