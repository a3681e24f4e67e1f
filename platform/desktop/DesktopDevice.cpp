/*
 * Gives the game its install id, version text, vibration, browser links and quit on a desktop. The
 * id comes from a file or is generated, then stays cached in the object. Vibrate, OpenUrl and Quit
 * put a record into the shared recorder before anything else, so a link that is then refused or
 * suppressed still shows up there.
 */
#include "platform/DesktopDevice.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <random>

#include "engine/Log.h"

namespace Zorvik::Platform {

namespace {

constexpr const char* Service = "device";
constexpr const char* IdFileName = "device-id";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// A missing or empty file gives an empty string, which IsUuid then rejects. Extraction stops at
// whitespace, so the newline WriteIdFile adds is dropped.
std::string ReadIdFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string id;
    in >> id;
    return id;
}

// Written beside the final name and renamed over it, so a crash never leaves half an id behind.
bool WriteIdFile(const std::filesystem::path& file, const std::string& id) {
    const std::string temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string line = id + "\n";
    // A short write counts as a failure, so a truncated id is never renamed into place.
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    // Synced before the rename; otherwise a power loss could leave the final name pointing at
    // contents that never reached the disk.
    const bool synced = written && ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || std::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Double fork: the launcher is reparented at once, so nothing is left for us to reap.
void LaunchBrowser(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    const pid_t child = ::fork();
    if (child < 0) return;
    if (child == 0) {
        // The middle process leaves through _exit, which skips the exit handlers and stdio buffers
        // it inherited from the game.
        if (::fork() != 0) ::_exit(0);
        // Standard input and output carry the automation protocol; keep the launcher off them.
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        ::execvp(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry the middle process would stay a zombie.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::string NewUuid() {
    std::random_device random;
    std::array<unsigned char, 16> bytes{};
    for (auto& byte : bytes) byte = static_cast<unsigned char>(random() & 0xff);
    // The high half of byte 6 holds the version: 0xab becomes 0x4b.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    // The top two bits of byte 8 hold the variant, binary 10: 0xff becomes 0xbf.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Counted in bytes, two digits each: these dashes land at text positions 8, 13, 18 and 23,
        // the ones IsUuid checks.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += Hex[bytes[i] >> 4];
        text += Hex[bytes[i] & 0x0f];
    }
    return text;
}

// Checks the form only: either letter case and any version or variant digits pass.
bool IsUuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

bool IsWebUrl(std::string_view url) {
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    for (const std::string_view scheme : {"http://", "https://"})
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

DesktopDevice::DesktopDevice(PlatformRecorder& recorder, std::filesystem::path dataDir, bool headless,
                             std::function<void()> quit)
    : recorder_(recorder), dataDir_(std::move(dataDir)), headless_(headless), quit_(std::move(quit)) {}

std::string DesktopDevice::UniqueId() {
    if (!uniqueId_.empty()) return uniqueId_;
    const auto file = dataDir_ / IdFileName;
    uniqueId_ = ReadIdFile(file);
    // Unusable file contents are treated like a missing file: a new id is made and written over
    // them.
    if (IsUuid(uniqueId_)) return uniqueId_;
    // Without a writable data directory the id still holds for this run.
    uniqueId_ = NewUuid();
    if (!WriteIdFile(file, uniqueId_)) Engine::Log::Warning("cannot keep the device id in ", file.string());
    return uniqueId_;
}

std::string DesktopDevice::AppVersion() const {
#ifdef LUDO_APP_VERSION
    return LUDO_APP_VERSION;
#else
    return "1.0.0";
#endif
}

void DesktopDevice::Vibrate() { recorder_.Record({{"service", Service}, {"call", "vibrate"}}); }

void DesktopDevice::OpenUrl(const std::string& url) {
    recorder_.Record({{"service", Service}, {"call", "open_url"}, {"url", url}});
    if (headless_ || !IsWebUrl(url)) return;
    LaunchBrowser(url);
}

void DesktopDevice::Quit() {
    recorder_.Record({{"service", Service}, {"call", "quit"}});
    if (quit_) quit_();
}

}  // namespace Zorvik::Platform
