/*
 * Plays a session of automation commands against the running game, one JSON answer for each
 * command line. Run reads a line, Handle parses it and turns errors and exceptions into failed
 * answers, and Execute picks the method for the command's type. Commands that move the game do so
 * through RunFrame, except the real-time run, which uses a FrameLoop. Both paths set finished_
 * when the game ends, and the loops here watch that flag. Gestures are checked against what the
 * pointer would really hit before any event is queued, so a refused gesture runs no frame.
 */
#include "app/AutomationDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <istream>
#include <ostream>

#include "app/FrameLoop.h"
#include "engine/EventSystem.h"
#include "engine/InputField.h"
#include "engine/Label.h"

namespace Zorvik::App {

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The fixed length of a simulated frame. Only Wait and RunRealTime follow the wall clock, so the
// other commands give the game the same time steps however fast the machine is.
constexpr double FrameSeconds = 1.0 / 60;
// Screen units the pointer may travel in one frame of a drag.
constexpr float DragStep = 20;
// Bounds advance under a tiny time scale.
constexpr long long MaxAdvanceFrames = static_cast<long long>(MaxSeconds / FrameSeconds) * 10;

// Every answer starts from one of these two shapes: "ok" alone, or "ok" false with an "error"
// text.
json Ok() { return {{"ok", true}}; }
json Fail(std::string error) { return {{"ok", false}, {"error", std::move(error)}}; }

// Climbs the parents from object, so a null object gives false.
bool IsSelfOrDescendant(const Engine::GameObject* object, const Engine::GameObject* ancestor) {
    for (; object; object = object->Parent())
        if (object == ancestor) return true;
    return false;
}

// Splits valid UTF-8 into its code points; a truncated sequence at the end stays whole.
std::vector<std::string_view> CodePoints(std::string_view utf8) {
    std::vector<std::string_view> points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length: in "aé€", 0x61 means 1 byte, 0xC3 means 2 and 0xE2 means
        // 3. The views point into the caller's text and must not outlive it.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        points.push_back(utf8.substr(i, length));
        i += length;
    }
    return points;
}

json PrefValue(const Engine::Prefs& prefs, const std::string& key) {
    switch (prefs.TypeOf(key)) {
        case Engine::PrefType::Int:
            return prefs.GetInt(key);
        case Engine::PrefType::Float:
            return prefs.GetFloat(key);
        case Engine::PrefType::String:
            return prefs.GetString(key);
        case Engine::PrefType::None:
            break;
    }
    // A key without a stored type is shown as JSON null.
    return nullptr;
}

// Median, 99th percentile and largest of a set of milliseconds.
json Spread(std::vector<double> values) {
    // Without samples there is no last element to read, so all three are reported as 0.
    if (values.empty()) return {{"median", 0}, {"p99", 0}, {"max", 0}};
    std::sort(values.begin(), values.end());
    const auto at = [&](double share) {
        // The index is rounded down. With 10 values the median is at 0.5 * 9 = 4.5, so index 4,
        // and p99 at 8.91, so index 8, the second largest.
        return values[static_cast<std::size_t>(share * (values.size() - 1))];
    };
    return {{"median", at(0.5)}, {"p99", at(0.99)}, {"max", values.back()}};
}

json RectJson(const Engine::Rect& rect) {
    return {{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
}

void DescribeTree(const Engine::GameObject& object, const Engine::EventSystem& events, json& out) {
    // Leaves out the whole branch, since children of an inactive object are not active in the
    // hierarchy either.
    if (!object.ActiveSelf()) return;
    // All live components of the object write into this one record, so an object gives a single
    // entry however many components it has.
    Engine::WidgetInfo info;
    for (const auto& component : object.Components())
        if (component->Enabled() && !component->IsDestroyPending()) component->Describe(info);
    // "interactable" needs both the component's own word and the event system's. The keys text,
    // fill and sprite appear only when a component set them.
    json entry{{"path", object.Path()},
               {"type", info.type},
               {"interactable", info.interactable && events.IsInteractable(&object)},
               {"rect", RectJson(object.ScreenRect())}};
    if (info.text) entry["text"] = *info.text;
    if (info.fill) entry["fill"] = *info.fill;
    if (info.sprite) entry["sprite"] = *info.sprite;
    // Added before the recursion, so a parent comes ahead of its children in the list.
    out.push_back(std::move(entry));
    for (std::size_t i = 0; i < object.ChildCount(); ++i) DescribeTree(*object.Child(i), events, out);
}

}  // namespace

// prefs may be null, and the plain preferences are then reported as empty. The hooks are taken by
// value: a callback set in the caller's copy afterwards is not seen here.
AutomationDriver::AutomationDriver(Engine::Engine& engine, Backends::Backend& backend,
                                   Platform::PlatformRecorder& recorder, Engine::Prefs* prefs,
                                   AutomationHooks hooks)
    : engine_(engine), backend_(backend), recorder_(recorder), prefs_(prefs), hooks_(std::move(hooks)) {}

// The exit code is 0 however the session ends. The finished_ flag is tested before the next read,
// so after "quit" the driver does not block waiting for another line.
int AutomationDriver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    // A reader that went away ends the session like the end of input.
    while (!finished_ && out && std::getline(in, line)) {
        // Blank lines get no answer. The \r covers input with Windows line ends, where an empty
        // line still holds that character.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Compact output keeps an answer on one line. The replace handler swaps invalid UTF-8 for
        // a substitute character instead of throwing, which matters because this call is outside
        // Handle's try. The flush lets the other side read the answer before it sends its next
        // command.
        out << Handle(line).dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
    }
    return 0;
}

json AutomationDriver::Handle(std::string_view line) {
    auto parsed = ParseAutomationCommand(line);
    if (auto* error = std::get_if<AutomationError>(&parsed)) return Fail(error->message);
    // A failing game component must not end the session that is watching it.
    try {
        return Execute(std::get<AutomationCommand>(parsed));
    } catch (const std::exception& e) {
        // Frames run before the exception are not undone; the next command continues from the
        // state they left.
        return Fail(std::string("command failed: ") + e.what());
    }
}

// The branches are chosen at compile time by the alternative's type. A new alternative needs a
// branch here, since a type that matches none would reach the end of the lambda without returning
// an answer.
json AutomationDriver::Execute(const AutomationCommand& command) {
    return std::visit(
        [this](const auto& c) -> json {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, StepCommand>) return Step(c);
            if constexpr (std::is_same_v<T, AdvanceCommand>) return Advance(c);
            if constexpr (std::is_same_v<T, RunCommand>) return RunRealTime(c);
            if constexpr (std::is_same_v<T, WaitCommand>) return Wait(c);
            if constexpr (std::is_same_v<T, TreeCommand>) return Tree();
            if constexpr (std::is_same_v<T, TapCommand>) return Tap(c);
            if constexpr (std::is_same_v<T, DragCommand>) return Drag(c);
            if constexpr (std::is_same_v<T, WheelCommand>) return Wheel(c);
            if constexpr (std::is_same_v<T, TypeCommand>) return Type(c);
            if constexpr (std::is_same_v<T, KeyCommand>) return Key(c);
            if constexpr (std::is_same_v<T, PauseCommand>) return Pause(c);
            if constexpr (std::is_same_v<T, ScreenshotCommand>) return Screenshot(c);
            if constexpr (std::is_same_v<T, PrefsCommand>) return Prefs();
            if constexpr (std::is_same_v<T, EventsCommand>) return Events();
            if constexpr (std::is_same_v<T, PlatformCommand>) return Platform();
            if constexpr (std::is_same_v<T, ScriptCommand>) return Script(c);
            if constexpr (std::is_same_v<T, QuitCommand>) return Quit();
        },
        command);
}

// Events are pumped first so that this frame sees them. If the pump reports the end, the frame
// still runs and callers stop afterwards. afterFrame comes after the window has been presented,
// and a quit requested during the frame is noticed last.
void AutomationDriver::RunFrame(double seconds) {
    if (!backend_.PumpEvents(engine_.GetInput())) finished_ = true;
    // Headless frames are drawn only for screenshots; a window shows every one.
    Engine::IRenderer* renderer = backend_.Headless() ? nullptr : &backend_.Renderer();
    engine_.Frame(seconds, renderer);
    if (renderer) backend_.Present();
    if (afterFrame) afterFrame();
    if (engine_.QuitRequested()) finished_ = true;
}

// The common answer of commands that run frames: game time after scaling, and the engine's frame
// count.
json AutomationDriver::Timed() const {
    json answer = Ok();
    answer["time"] = engine_.Clock().scaledTotal;
    answer["frame"] = engine_.Clock().frames;
    return answer;
}

// If the game ends early, the answer is still ok; its "frame" shows how far the game got.
json AutomationDriver::Step(const StepCommand& command) {
    for (long long i = 0; i < command.frames && !finished_; ++i) RunFrame(FrameSeconds);
    return Timed();
}

// Counts scaled game time, not frames: when each frame adds only 1/120 of a second, advancing by 1
// takes about 120 frames. Zero seconds runs none.
json AutomationDriver::Advance(const AdvanceCommand& command) {
    const double start = engine_.Clock().scaledTotal;
    // Tolerates the rounding of the single-precision frame delta.
    const auto passed = [&] { return engine_.Clock().scaledTotal - start >= command.seconds - 1e-9; };
    for (long long frames = 0; !passed() && !finished_; ++frames) {
        // The cap is about 2.16 million frames, ten times what the longest allowed span of 3600
        // seconds needs at normal speed. It ends an advance whose time moves, but hardly.
        if (frames == MaxAdvanceFrames) return Fail("game time advances too slowly");
        const double before = engine_.Clock().scaledTotal;
        RunFrame(FrameSeconds);
        // The exact comparison is intended: a frame that added nothing left the sum untouched.
        // Without this test a frozen game would run all the way to the cap.
        if (engine_.Clock().scaledTotal == before) return Fail("game time stands still (time scale 0)");
    }
    return Timed();
}

json AutomationDriver::RunRealTime(const RunCommand& command) {
    FrameLoop loop(engine_, backend_);
    // RunFrame is not used here, so the hook has to be handed to the loop or it would miss these
    // frames.
    loop.afterFrame = afterFrame;
    FrameTimes times;
    loop.times = &times;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(command.seconds));
    // The time is tested between ticks, so a frame that has begun is finished even when the span
    // runs out during it.
    while (!finished_ && Clock::now() < end)
        if (!loop.Tick()) finished_ = true;
    json answer = Timed();
    answer["frames"] = times.work.size();
    answer["workMs"] = Spread(times.work);
    // The first gap runs from the loop's start, not from a frame.
    if (!times.gaps.empty()) times.gaps.erase(times.gaps.begin());
    // Spread sorts its own copy, so times.gaps is still there for the count of late frames below.
    answer["gapMs"] = Spread(times.gaps);
    const double periodMs = std::chrono::duration<double, std::milli>(FrameLoop::FramePeriod).count();
    // A frame is late when its gap exceeds one and a half periods; at 60 frames a second that is
    // 25 ms.
    answer["late"] = std::count_if(times.gaps.begin(), times.gaps.end(),
                                   [periodMs](double gap) { return gap > 1.5 * periodMs; });
    return answer;
}

// A path has to name an object that is active together with its parents. A text may be any part of
// an active label's plain text, with case mattering; an empty text matches the first active label.
bool AutomationDriver::WaitSatisfied(const WaitCommand& command) const {
    if (command.path) {
        const Engine::GameObject* object = engine_.Scenes().FindByPath(*command.path);
        return object && object->ActiveInHierarchy();
    }
    for (const Engine::Label* label : engine_.Scenes().FindObjectsOfType<Engine::Label>())
        if (label->IsActiveAndEnabled() && label->PlainText().find(*command.text) != std::string::npos)
            return true;
    return false;
}

// Runs the game at wall-clock pace until the condition holds. The condition is tested before the
// deadline, so one that already holds answers without a frame, and a timeout of 0 is a single
// check.
json AutomationDriver::Wait(const WaitCommand& command) {
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FrameSeconds));
    const auto start = Clock::now();
    const auto deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(command.timeout));
    auto last = start;
    while (!WaitSatisfied(command)) {
        if (finished_ || Clock::now() >= deadline) {
            // Keeps the time and frame of a normal answer and overwrites only the outcome. A game
            // that ends during the wait is reported the same way.
            json answer = Timed();
            answer["ok"] = false;
            answer["error"] = "timeout";
            return answer;
        }
        engine_.WaitUntil(last + frame);
        const auto now = Clock::now();
        // Passes on the time that really went by, so after a slow frame of 50 ms the game is told
        // 0.05 seconds and not 1/60.
        RunFrame(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    return Timed();
}

json AutomationDriver::Tree() const {
    json objects = json::array();
    for (const auto& scene : engine_.Scenes().Scenes())
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            DescribeTree(*scene->Root(i), engine_.Events(), objects);
    json answer = Ok();
    answer["objects"] = std::move(objects);
    return answer;
}

// Returns an empty string when the gesture can start at the object's centre, otherwise the reason
// it cannot. The hit may be the object, something inside it such as a button's label, or something
// that contains it.
std::string AutomationDriver::PointerProblem(const std::string& path, std::string_view gesture) const {
    Engine::GameObject* object = engine_.Scenes().FindByPath(path);
    if (!object) return "no object at " + path;
    if (!object->ActiveInHierarchy()) return path + " is inactive";
    const Engine::GameObject* hit = engine_.Events().Raycast(object->ScreenRect().Center());
    if (!hit) return path + " does not catch " + std::string(gesture);
    // A click-through object lets the pointer reach what holds it, such as the scroll view around it.
    if (!IsSelfOrDescendant(hit, object) && !IsSelfOrDescendant(object, hit))
        return path + " is covered by " + hit->Path();
    return {};
}

// Stricter than PointerProblem: a hit on an ancestor is enough for a drag or the wheel, but a tap
// there would go to the ancestor, so it is refused.
std::string AutomationDriver::TapProblem(const std::string& path) const {
    if (auto problem = PointerProblem(path, "taps"); !problem.empty()) return problem;
    // Cannot be null: PointerProblem has just found the object, and no frame has run in between.
    const Engine::GameObject* object = engine_.Scenes().FindByPath(path);
    if (!IsSelfOrDescendant(engine_.Events().Raycast(object->ScreenRect().Center()), object))
        return path + " does not catch taps";
    if (!engine_.Events().IsInteractable(object)) return path + " is not interactable";
    return {};
}

// Gives each pointer event a frame of its own, so that a press and its release are never handled
// within the same one.
void AutomationDriver::PointerFrame(Engine::PointerEvent::Type type, Engine::Vec2 position,
                                    Engine::Vec2 wheel) {
    engine_.GetInput().QueuePointer({type, position, wheel});
    RunFrame(FrameSeconds);
}

void AutomationDriver::QueueTap(Engine::GameObject& object) {
    // Taken once, before the press. The frame it runs may move or destroy the object, so the
    // object is not touched again and the release lands on the same point.
    const Engine::Vec2 centre = object.ScreenRect().Center();
    PointerFrame(Engine::PointerEvent::Type::Down, centre);
    PointerFrame(Engine::PointerEvent::Type::Up, centre);
}

json AutomationDriver::Tap(const TapCommand& command) {
    if (auto problem = TapProblem(command.path); !problem.empty()) return Fail(std::move(problem));
    QueueTap(*engine_.Scenes().FindByPath(command.path));
    return Timed();
}

json AutomationDriver::Drag(const DragCommand& command) {
    if (auto problem = PointerProblem(command.path, "drags"); !problem.empty())
        return Fail(std::move(problem));
    // The start stays fixed even if the object moves along with the drag, as the content of a
    // scroll view does.
    const Engine::Vec2 start = engine_.Scenes().FindByPath(command.path)->ScreenRect().Center();
    const Engine::Vec2 travel{static_cast<float>(command.dx), static_cast<float>(command.dy)};
    // A finger's pace: one move of at most DragStep units a frame.
    const int moves = std::max(1, static_cast<int>(std::ceil(travel.Length() / DragStep)));
    PointerFrame(Engine::PointerEvent::Type::Down, start);
    for (int i = 1; i <= moves && !finished_; ++i)
        PointerFrame(Engine::PointerEvent::Type::Move,
                     start + travel * (static_cast<float>(i) / static_cast<float>(moves)));
    // Sent even when the game ended during the moves, so that the press is matched by a release.
    PointerFrame(Engine::PointerEvent::Type::Up, start + travel);
    return Timed();
}

json AutomationDriver::Wheel(const WheelCommand& command) {
    if (auto problem = PointerProblem(command.path, "the wheel"); !problem.empty())
        return Fail(std::move(problem));
    const Engine::Vec2 centre = engine_.Scenes().FindByPath(command.path)->ScreenRect().Center();
    PointerFrame(Engine::PointerEvent::Type::Wheel, centre, {0, static_cast<float>(command.dy)});
    return Timed();
}

json AutomationDriver::Type(const TypeCommand& command) {
    // May be null here; TapProblem below then reports the missing object. The field test comes
    // first so that an existing object of the wrong kind gets the more useful message.
    Engine::GameObject* object = engine_.Scenes().FindByPath(command.path);
    if (object && !object->GetComponent<Engine::InputField>())
        return Fail(command.path + " is not an input field");
    if (auto problem = TapProblem(command.path); !problem.empty()) return Fail(std::move(problem));
    QueueTap(*object);
    // QueueText names no target, so the tap above has to come first. Sending whole code points
    // keeps a character of several bytes from being split between frames.
    for (const std::string_view point : CodePoints(command.text)) {
        if (finished_) break;
        engine_.GetInput().QueueText(std::string(point));
        RunFrame(FrameSeconds);
    }
    return Timed();
}

json AutomationDriver::Key(const KeyCommand& command) {
    engine_.GetInput().QueueKey(command.key);
    RunFrame(FrameSeconds);
    return Timed();
}

json AutomationDriver::Pause(const PauseCommand& command) {
    engine_.SetApplicationPaused(command.on);
    // Lets the game run a frame in the new state before the answer goes out.
    RunFrame(FrameSeconds);
    return Timed();
}

json AutomationDriver::Screenshot(const ScreenshotCommand& command) {
    Engine::IRenderer& renderer = backend_.Renderer();
    // Draws the scene as it stands without running a frame, so neither the game time nor the frame
    // count moves. With a headless backend this is where the driver draws at all.
    engine_.Render(renderer);
    if (!renderer.SaveScreenshot(command.file)) return Fail("could not write " + command.file);
    return Ok();
}

json AutomationDriver::Prefs() const {
    json plain = json::object();
    // Entries that the hook marks as secured are left out of "plain"; without the hook every key
    // is listed there.
    if (prefs_)
        for (const std::string& key : prefs_->Keys())
            if (!hooks_.isSecuredEntry || !hooks_.isSecuredEntry(key)) plain[key] = PrefValue(*prefs_, key);
    json answer = Ok();
    answer["secured"] = hooks_.securedPrefs ? hooks_.securedPrefs() : json::object();
    answer["plain"] = std::move(plain);
    return answer;
}

json AutomationDriver::Events() const {
    json answer = Ok();
    // Without a hook the list is empty, so a reader finds an array either way.
    answer["events"] = hooks_.analyticsEvents ? hooks_.analyticsEvents() : json::array();
    return answer;
}

json AutomationDriver::Platform() {
    json answer = Ok();
    answer["records"] = recorder_.TakeRecords();
    return answer;
}

json AutomationDriver::Script(const ScriptCommand& command) {
    // The recorder gets the whole JSON object and picks out the service itself; an empty string
    // means that it accepted the script.
    if (auto error = recorder_.Script(command.command); !error.empty()) return Fail(std::move(error));
    return Ok();
}

json AutomationDriver::Quit() {
    // Only sets the flag: Run still writes this answer before its loop ends.
    finished_ = true;
    return Ok();
}

}  // namespace Zorvik::App
