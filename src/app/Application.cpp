/*
 * Builds the game from the command line options, runs it and takes it apart again. The constructor
 * sets up the members, loads settings and preferences through Configure, registers the scenes and
 * loads the persistent one; if Configure fails, it stops there with startupError_ set. Run then
 * hands the engine either to the automation driver or to the frame loop, and both save the
 * preferences after a frame. The destructor works in a fixed order, because reporting the quit
 * needs the scenes, and the scenes need the services.
 */
#include "app/Application.h"

#include <malloc.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "account/ServerNotices.h"
#include "analytics/AdPlaceholder.h"
#include "analytics/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsScene.h"
#include "analytics/AppEventsReporter.h"
#include "app/FrameLoop.h"
#include "backends/Clipboard.h"
#include "backends/ImageDecoder.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecretFields.h"
#include "core/SecuredPlayerPrefs.h"
#include "l10n/Localizer.h"
#include "net/RestApiManager.h"
#include "profile/NativeShareController.h"
#include "scenes/SceneRegistry.h"

namespace Zorvik::App {

namespace {

// A signal handler may do very little, so it just sets this flag, whose type is made for that, and
// RunLoop reads it between frames.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int) { stopSignal = 1; }

void InstallStopHandlers() {
    // The braces zero the flags, so SA_RESTART is off and a blocking system call can return early
    // when the signal comes.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Every missing directory on the way is made private to the player.
std::filesystem::path EnsureDataDir(const std::filesystem::path& dir) {
    // For "/home/p/game" this tries "/", "/home", "/home/p" and "/home/p/game" in turn.
    // Directories that exist give EEXIST and keep their mode. Other failures are only logged, and
    // the path is returned all the same.
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            Engine::Log::Warning("cannot create the data directory ", partial.string());
    }
    return dir;
}

// The setting that keeps the game offline: "offline": true in the deployment settings or the
// --settings file, the latter winning.
bool ForcedOffline(const CommandLineOptions& options) {
    // Reads the files itself, because reachability_ needs the answer before Configure loads the
    // settings. A file that is missing, does not parse or has no boolean "offline" leaves the
    // value alone: true in deployment.json stays true unless the settings file says false.
    bool offline = false;
    for (const auto& file : {options.assetsDir / "settings" / "deployment.json", options.settingsFile}) {
        if (file.empty()) continue;
        std::ifstream in(file);
        if (!in) continue;
        const auto settings = nlohmann::json::parse(in, nullptr, false);
        if (settings.is_object() && settings.contains("offline") && settings["offline"].is_boolean())
            offline = settings["offline"].get<bool>();
    }
    return offline;
}

// The headless flag goes in and out: it turns true when no window can be opened. The members that
// read headless_, device_ and clipboard_, must therefore be built after backend_.
std::unique_ptr<Backends::Backend> CreateBackend(bool& headless, Platform::PlatformRecorder& recorder) {
    Backends::BackendOptions options;
    options.audioRecord = [&recorder](const std::string& call, const std::string& clip) {
        recorder.Record({{"service", "audio"}, {"call", call}, {"clip", clip}});
    };
    if (!headless) {
        if (auto window = Backends::CreateSdlBackend(options)) return window;
        Engine::Log::Info("no display: running headless");
        headless = true;
    }
    return Backends::CreateHeadlessBackend(options);
}

}  // namespace

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

// C++ initialises members in the order the class declares them, not in the order of this list, and
// several build on others: options_ has to come before the members that read it, and recorder_
// before backend_.
Application::Application(CommandLineOptions options)
    : options_(std::move(options)),
      log_(Engine::Redactor(Core::SecretFields())),
      headless_(options_.headless || !HasDisplay()),
      prefs_(EnsureDataDir(options_.dataDir)),
      resources_(options_.assetsDir),
      backend_(CreateBackend(headless_, recorder_)),
      engine_(),
      device_(recorder_, options_.dataDir, headless_, [this] { engine_.RequestQuit(); }),
      reachability_(recorder_, ForcedOffline(options_)),
      analytics_(options_.dataDir / "analytics.jsonl", Platform::NewUuid()),
      clipboard_(&recorder_, headless_
                                 ? Platform::StandinClipboard::System{}
                                 : Platform::StandinClipboard::System{&Backends::SystemClipboardText,
                                                                      &Backends::SetSystemClipboardText}) {
    engine_.SetTextMetrics(&backend_->Renderer());
    engine_.SetAudio(&backend_->Audio());
    resources_.SetImageDecoder(&Backends::DecodeImage);
    Networking::RestApiManager::UseDevice(&device_);
    // Everything below needs the settings, and the language can be stored only once Configure has
    // initialised the secured preferences.
    if (!Configure()) return;
    // A language given on the command line is the player's choice, kept like one made on screen.
    if (const auto language = Localization::Localizer::ParseLanguageName(options_.language))
        Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::LANGUAGE, static_cast<int>(*language));
    context_.reachability = &reachability_;
    context_.appVersion = device_.AppVersion();
    context_.storeUrl = settings_.links.playStoreUrl;
    context_.openUrl = [this](const std::string& url) { device_.OpenUrl(url); };
    context_.vibrate = [this] { device_.Vibrate(); };
    Scenes::RegisterScenes(engine_.Scenes(), context_);
    // A scene leaves its many small objects' memory spread through the heap; the pages it freed go back.
    engine_.Scenes().OnSceneUnloaded.Add([](Engine::Scene&) { malloc_trim(0); });
    // Has to come before the analytics components start: they ask for the services once, in Start,
    // and would otherwise go without the app instance id and the consent check.
    UseAnalyticsServices();
    if (Engine::Scene* init = engine_.Scenes().LoadScene(Engine::SceneManager::PersistentSceneName)) {
        const Engine::Ref<Analytics::AdsManager> ads(
            Analytics::BuildAnalyticsRoots(*init, context_.overlays.loading, context_.buildConfig, &ads_));
        // Holds a reference that can be tested, so a call after the ads manager is gone does
        // nothing.
        context_.showInterstitialAd = [ads] {
            if (ads) ads->ShowInterstitialAd();
        };
    }
    Engine::Log::Info("ludo ", device_.AppVersion(), headless_ ? " headless" : "", ", data in ",
                      options_.dataDir.string());
}

Application::~Application() {
    // Comes before the unloading, since it names the pages on screen and sends through the
    // analytics services.
    Analytics::AppEventsReporter::ReportQuit();
    // Scenes go first: their components may still call the services destroyed before the engine.
    engine_.Scenes().UnloadAll();
    ReleaseAnalyticsServices();
    Networking::RestApiManager::UseDevice(nullptr);
}

void Application::UseAnalyticsServices() {
    Analytics::AnalyticsManager::UseServices(
        {&analytics_, &analyticsEngine_, &screenRecorder_, &reachability_, &context_.session});
    Analytics::AdPlaceholder::UseSandbox(&ads_);
    // The ads advance by unscaled time, so a change of the game's time scale does not slow them.
    // The token is kept for ReleaseAnalyticsServices.
    servicesTick_ = engine_.OnBeforeUpdate.Add([this] {
        ads_.Advance(Engine::Time::unscaledDeltaTime());
        shareSheet_.Deliver();
    });
    Profile::NativeShareController::UseShareSheet(&shareSheet_);
    Profile::NativeShareController::UseClipboard(&clipboard_);
    Profile::NativeShareController::UseImageDirectory(options_.dataDir);
    Profile::NativeShareController::UseScreenCapture([this] { return CaptureScreen(); });
    hooks_.analyticsEvents = [this] { return analytics_.TakeEvents(); };
}

// Undoes UseAnalyticsServices. The receivers are class-wide and outlive this object, so they must
// let go of the pointers to its members before those are destroyed.
void Application::ReleaseAnalyticsServices() {
    engine_.OnBeforeUpdate.Remove(servicesTick_);
    Analytics::AnalyticsManager::UseServices({});
    Analytics::AdPlaceholder::UseSandbox(nullptr);
    Profile::NativeShareController::UseShareSheet(nullptr);
    Profile::NativeShareController::UseClipboard(nullptr);
    Profile::NativeShareController::UseScreenCapture(nullptr);
}

Engine::SpritePtr Application::CaptureScreen() {
    // The renderer writes frames only as files: the picture passes through one in the data directory.
    const std::filesystem::path file = options_.dataDir / "capture.png";
    Engine::IRenderer& renderer = backend_->Renderer();
    // Draws a fresh frame first, so the picture shows the scene as it is now. If the file cannot
    // be saved, the result is null.
    engine_.Render(renderer);
    Engine::SpritePtr picture =
        renderer.SaveScreenshot(file.string()) ? Backends::DecodeImage(file) : nullptr;
    // This overload reports a failed removal through the code instead of throwing.
    std::error_code error;
    std::filesystem::remove(file, error);
    return picture;
}

// The settings come first because they hold one of the possible sources of the preferences key.
// Either step can fail; its message then goes to startupError_ and the rest is skipped.
bool Application::Configure() {
    auto loaded = Core::LoadSettings({options_.assetsDir / "settings" / "deployment.json",
                                      options_.settingsFile, options_.serverUrl, options_.socketUrl});
    if (const auto* error = std::get_if<Core::SettingsError>(&loaded)) {
        startupError_ = error->message;
        return false;
    }
    settings_ = std::move(std::get<Core::DeploymentSettings>(loaded));
    const Core::SecuredPrefsKeySources keySources{
        ProcessEnvironment(Core::SecuredPlayerPrefs::kKeyEnvironmentVariable), settings_.prefsCipherKey,
        options_.dataDir};
    if (const auto error = Core::SecuredPlayerPrefs::Initialise(keySources)) {
        startupError_ = error->message;
        return false;
    }
    // Builds the object anew on each call, so the automation driver sees the entries as they stand
    // at that moment.
    hooks_.securedPrefs = [] {
        nlohmann::json entries = nlohmann::json::object();
        for (const auto& [name, value] : Core::SecuredPlayerPrefs::DecipheredEntries()) entries[name] = value;
        return entries;
    };
    hooks_.isSecuredEntry = &Core::SecuredPlayerPrefs::IsSecuredEntry;
    return true;
}

int Application::Run() {
    // A write to a pipe or socket whose other end has closed then fails with EPIPE instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    if (options_.automation) return RunAutomation(std::cin, std::cout);
    return RunLoop();
}

// Installs no stop handlers: the session ends when the driver returns.
int Application::RunAutomation(std::istream& in, std::ostream& out) {
    AutomationDriver driver(engine_, *backend_, recorder_, &prefs_, hooks_);
    driver.afterFrame = [this] { prefs_.Save(); };
    return driver.Run(in, out);
}

int Application::RunLoop() {
    InstallStopHandlers();
    FrameLoop loop(engine_, *backend_);
    loop.afterFrame = [this] { prefs_.Save(); };
    // Tick does the work, so the body is empty. The flag is tested first, so a signal that came
    // during a frame ends the loop before the next one. Returning normally leaves the quit report
    // and the unloading to the destructor.
    while (!stopSignal && loop.Tick()) {
    }
    return 0;
}

}  // namespace Zorvik::App
