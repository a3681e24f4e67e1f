/*
 * Runs a headless Application with a test scene and steers it as an outside driver would, with
 * JSON commands fed to RunAutomation. Each test sends lines through Drive or DriveOne, then
 * compares the parsed answers with what really happened to the scene's objects, reached through
 * the pointers and counters in TestObjects. The application lives for the whole test, so frame
 * count, scroll position and click counts carry over from one command to the next. SetUp must load
 * the scene and hide the splash before the first command. Most expected numbers follow from the
 * layout built in BuildTestScene and BuildList.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/ScrollRect.h"
#include "ui/LoadingScreen.h"

namespace Zorvik::App {
namespace {

using Engine::GameObject;
using nlohmann::json;

// Counts what the driver's frames deliver to a component.
class Probe : public Engine::Component {
public:
    int backKeys = 0;
    std::vector<bool> pauses;
    Engine::Label* label = nullptr;
    // Number of the update in which the label changes. The count starts at 1, so the default of -1
    // never matches.
    int readyAfterUpdates = -1;

protected:
    void Update() override {
        if (Engine::Input::GetKeyDown(Engine::Key::Back)) ++backKeys;
        // The increment comes first in the condition, so updates are counted even when there is no
        // label. Equality makes the change happen once, and setting a number that has already
        // passed has no effect. The markup lets the tests show that a wait for "ready now" matches
        // the text without its tags.
        if (++updates_ == readyAfterUpdates && label) label->SetText("<b>ready</b> now");
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

private:
    int updates_ = 0;
};

// Links the test body with the scene. The builders fill the pointers, which are null until the
// scene is loaded and do not own what they point to; the counters are raised by the buttons' click
// handlers.
struct TestObjects {
    int okClicks = 0;
    int coveredClicks = 0;
    int rowClicks = 0;
    Engine::ScrollRect* list = nullptr;
    Engine::InputField* field = nullptr;
    Probe* probe = nullptr;
};

GameObject* AddButton(GameObject* parent, const char* name, Engine::Vec2 offset, int* clicks) {
    GameObject* object = GameObject::Create(name, parent);
    object->Rect().Center({200, 80}, offset);
    // The image is the graphic that catches the pointer; the button component beside it handles
    // the click.
    object->AddComponent<Engine::Image>();
    auto* button = object->AddComponent<Engine::Button>();
    // The handler keeps the bare pointer, so the counter has to outlive the button.
    button->OnClick.Add([clicks] { ++*clicks; });
    return object;
}

// A scroll view at the right edge, y 300 to 900, like the lobby's list: no graphic of its own, rows
// 200 apart whose backgrounds let the pointer through, each with a RowButton.
void BuildList(GameObject* panel, TestObjects& objects) {
    GameObject* list = GameObject::Create("List", panel);
    list->Rect().Anchor({0, 0}, {140, 600}, {580, 300});
    objects.list = list->AddComponent<Engine::ScrollRect>();
    // Without inertia the content stays where the pointer left it, which lets the tests compare
    // exact positions after a drag.
    objects.list->inertia = false;
    GameObject* content = GameObject::Create("Content", list);
    // Ten rows of 200 make 2000, and the view shows 600 of it. Rows 0 to 2 are in view at the
    // start, while row 4 begins at 800 and has to be scrolled in.
    content->Rect().Anchor({0, 0}, {140, 2000});
    objects.list->content = Engine::Ref<GameObject>(content);
    for (int i = 0; i < 10; ++i) {
        GameObject* row = GameObject::Create("Row" + std::to_string(i), content);
        row->Rect().Anchor({0, 0}, {140, 180}, {0, 200.0f * static_cast<float>(i)});
        row->AddComponent<Engine::Image>()->raycastTarget = false;
        // The helper's default width of 200 would stick out of a row 140 wide, so the button is
        // made smaller.
        AddButton(row, "RowButton", {}, &objects.rowClicks)->Rect().sizeDelta = {100, 60};
    }
}

// Test/Panel/{OkButton, CoveredButton, Cover, HiddenButton, DisabledButton, NameField, Meter, Status,
// List}.
void BuildTestScene(Engine::Scene& scene, TestObjects& objects) {
    GameObject* panel = scene.CreateRoot("Panel");
    panel->Rect().Stretch();
    // Above the start-up flow's loading screen, which comes up as the frames of a drag run.
    panel->AddComponent<Engine::Canvas>()->sortingOrder = 1000;
    // Shared by the buttons that must never be clicked. Being static, it is still there when their
    // handlers, which hold its address, outlive this call.
    static int ignoredClicks = 0;

    AddButton(panel, "OkButton", {0, -450}, &objects.okClicks);
    AddButton(panel, "CoveredButton", {0, -300}, &objects.coveredClicks);
    // Created after CoveredButton and so in front of it. Both have the same centre, and 300 by 120
    // hides the button's 200 by 80 completely.
    GameObject* cover = GameObject::Create("Cover", panel);
    cover->Rect().Center({300, 120}, {0, -300});
    cover->AddComponent<Engine::Image>();
    AddButton(panel, "HiddenButton", {0, -150}, &ignoredClicks)->SetActive(false);
    AddButton(panel, "DisabledButton", {0, 0}, &ignoredClicks)->GetComponent<Engine::Button>()->interactable =
        false;

    GameObject* field = GameObject::Create("NameField", panel);
    field->Rect().Center({400, 80}, {0, 150});
    field->AddComponent<Engine::Image>();
    objects.field = field->AddComponent<Engine::InputField>();
    GameObject* text = GameObject::Create("Text", field);
    text->Rect().Stretch();
    objects.field->textComponent = text->AddComponent<Engine::Label>();

    GameObject* meter = GameObject::Create("Meter", panel);
    meter->Rect().Center({400, 40}, {0, 300});
    auto* fill = meter->AddComponent<Engine::Image>();
    // A filled image gives the tree command a "fill" value to report.
    fill->fillMethod = Engine::FillMethod::Horizontal;
    fill->fillAmount = 0.25f;

    GameObject* status = GameObject::Create("Status", panel);
    status->Rect().Center({400, 60}, {0, 450});
    objects.probe = status->AddComponent<Probe>();
    objects.probe->label = status->AddComponent<Engine::Label>();
    objects.probe->label->SetText("waiting");
    BuildList(panel, objects);
}

class AutomationDriverTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ludo-driver-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer.
        dir_ = ::mkdtemp(pattern.data());
        CommandLineOptions options;
        options.headless = true;
        options.automation = true;
        options.dataDir = dir_ / "data";
        options.assetsDir = App::AssetsFolder(App::ProcessEnvironment);
        app_ = std::make_unique<Application>(options);
        auto& scenes = app_->GetEngine().Scenes();
        // The builder runs inside LoadScene and fills objects_, so the pointers are valid once
        // SetUp has returned.
        scenes.RegisterScene("Test", [this](Engine::Scene& scene) { BuildTestScene(scene, objects_); });
        // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise use
        // null pointers.
        ASSERT_NE(scenes.LoadScene("Test"), nullptr);
        // The splash stays up until a scene hides it, and would cover the test panel.
        app_->Context().overlays.loading->SetSplashScreen(false, false);
    }

    void TearDown() override {
        // The application goes first because its data directory lies inside the one removed next.
        app_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Runs one automation session over the whole script and returns its answers in order, one per
    // output line. The session ends with the input, with quit or when the game quits, so there may
    // be fewer answers than commands. Later calls start a new session on the same application.
    std::vector<json> Drive(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        EXPECT_EQ(app_->RunAutomation(in, out), 0);
        std::vector<json> answers;
        std::istringstream lines(out.str());
        // An answer that is not JSON makes parse throw, which fails the test.
        for (std::string line; std::getline(lines, line);) answers.push_back(json::parse(line));
        return answers;
    }

    json DriveOne(const std::string& line) {
        const auto answers = Drive(line + "\n");
        EXPECT_EQ(answers.size(), 1u) << line;
        // Returns a null value when nothing was answered, because front() on an empty vector is
        // undefined.
        return answers.empty() ? json() : answers.front();
    }

    // Returns null when no object has that path. The pointer leads into the given tree, so the
    // tree must be kept in a variable while the result is in use.
    static const json* FindObject(const json& tree, const std::string& path) {
        for (const json& object : tree["objects"])
            if (object["path"] == path) return &object;
        return nullptr;
    }

    std::filesystem::path dir_;
    // Declared before app_ and so destroyed after it: the click handlers in the scene point at
    // these counters.
    TestObjects objects_;
    std::unique_ptr<Application> app_;
};

TEST_F(AutomationDriverTest, StepAndAdvanceRunFramesOfTheManualClock) {
    const auto answers = Drive(
        "{\"cmd\":\"step\",\"frames\":3}\n{\"cmd\":\"step\",\"frames\":0}\n{\"cmd\":\"step\"}\n"
        "{\"cmd\":\"advance\",\"seconds\":1}\n");
    // The frames add up over the script: 3, then 0 more, then 1 by default, then 60 for one second
    // at 60 frames a second, giving 3, 3, 4 and 64.
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_TRUE(answers[0]["ok"]);
    EXPECT_EQ(answers[0]["frame"], 3);
    EXPECT_NEAR(answers[0]["time"].get<double>(), 3.0 / 60, 1e-6);
    EXPECT_EQ(answers[1]["frame"], 3);
    EXPECT_EQ(answers[2]["frame"], 4);
    EXPECT_EQ(answers[3]["frame"], 64);
    EXPECT_NEAR(answers[3]["time"].get<double>(), 64.0 / 60, 1e-5);
}

TEST_F(AutomationDriverTest, RunPlaysRealTimeFramesAndReportsWhatTheyTook) {
    objects_.probe->readyAfterUpdates = 2;
    const json answer = DriveOne(R"({"cmd":"run","seconds":0.1})");
    ASSERT_TRUE(answer["ok"]) << answer;
    const auto frames = answer["frames"].get<long long>();
    EXPECT_GE(frames, 2);
    // No frame ran before this command, so the clock's total equals the frames of the run.
    EXPECT_EQ(answer["frame"], frames);
    // Game time is the real time between the frames, all of it inside the run.
    EXPECT_GT(answer["time"].get<double>(), 0);
    EXPECT_LE(answer["time"].get<double>(), 0.1);
    for (const char* figure : {"workMs", "gapMs"}) {
        const json& spread = answer[figure];
        // Only the order of the figures is checked, since the durations themselves depend on the
        // machine.
        EXPECT_LE(spread["median"].get<double>(), spread["p99"].get<double>()) << figure;
        EXPECT_LE(spread["p99"].get<double>(), spread["max"].get<double>()) << figure;
    }
    EXPECT_TRUE(answer["late"].is_number_integer());
    // At least two frames have run, so the probe has already changed its label and a wait with no
    // time left finds it.
    EXPECT_TRUE(DriveOne(R"({"cmd":"wait","text":"ready now","timeout":0})")["ok"]);
}

TEST_F(AutomationDriverTest, AdvanceRefusesAStoppedClock) {
    // With a scale of 0 the game time stands still, so no number of frames would ever complete an
    // advance. A step counts frames instead and still works.
    app_->GetEngine().Clock().scale = 0;
    const json answer = DriveOne(R"({"cmd":"advance","seconds":1})");
    EXPECT_FALSE(answer["ok"]);
    EXPECT_NE(answer["error"].get<std::string>().find("time scale"), std::string::npos);
    EXPECT_TRUE(DriveOne(R"({"cmd":"step"})")["ok"]);
}

TEST_F(AutomationDriverTest, TreeDescribesEveryActiveObject) {
    // SetUp hid the splash, and the tree lists only active objects, so it is brought back to have
    // its title and background described.
    app_->Context().overlays.loading->SetSplashScreen(true, true);
    const json tree = DriveOne(R"({"cmd":"tree"})");
    ASSERT_TRUE(tree["ok"]);

    const json* title = FindObject(tree, "Init/LoadingScreen/SplashScreen/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)["type"], "Label");
    EXPECT_EQ((*title)["text"], "Ludo");
    EXPECT_GT((*title)["rect"]["width"].get<double>(), 0);
    ASSERT_NE(FindObject(tree, "Init/LoadingScreen/SplashScreen/Ribbon/Subtitle"), nullptr);

    const json* background = FindObject(tree, "Init/LoadingScreen/SplashScreen/Background");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ((*background)["type"], "Image");
    EXPECT_EQ((*background)["rect"], json::parse(R"({"x":0,"y":0,"width":720,"height":1280})"));

    // HiddenButton exists in the scene but is inactive, so it is left out rather than listed with
    // a flag.
    EXPECT_EQ(FindObject(tree, "Test/Panel/HiddenButton"), nullptr);
    // Only what a tap acts on: images, labels, plain objects and scroll views are not.
    const struct {
        const char* path;
        bool interactable;
    } taps[] = {
        {"Test/Panel/OkButton", true},
        {"Test/Panel/NameField", true},
        {"Test/Panel/List/Content/Row0/RowButton", true},
        {"Test/Panel/DisabledButton", false},
        {"Test/Panel/Cover", false},
        {"Test/Panel/Meter", false},
        {"Test/Panel/Status", false},
        {"Test/Panel", false},
        {"Test/Panel/List", false},
        {"Test/Panel/List/Content/Row0", false},
        {"Init/LoadingScreen/SplashScreen/Title", false},
        {"Init/LoadingScreen/SplashScreen/Background", false},
    };
    for (const auto& c : taps) {
        const json* object = FindObject(tree, c.path);
        ASSERT_NE(object, nullptr) << c.path;
        EXPECT_EQ((*object)["interactable"], c.interactable) << c.path;
    }
    EXPECT_FLOAT_EQ((*FindObject(tree, "Test/Panel/Meter"))["fill"].get<float>(), 0.25f);

    const json* ok = FindObject(tree, "Test/Panel/OkButton");
    // The rectangle starts at the top left of a 720 by 1280 screen, with y growing downwards. The
    // centre is 360 across and 640 - 450 = 190 down; taking off half of 200 by 80 gives 260 and
    // 150.
    EXPECT_EQ((*ok)["rect"], json::parse(R"({"x":260,"y":150,"width":200,"height":80})"));
}

TEST_F(AutomationDriverTest, TapFailsUnlessTheObjectCanTakeIt) {
    const struct {
        const char* path;
        const char* error;
    } cases[] = {
        {"Test/Panel/Missing", "no object"},
        {"Test/Panel/HiddenButton", "inactive"},
        {"Test/Panel/CoveredButton", "covered by Test/Panel/Cover"},
        {"Test/Panel/DisabledButton", "not interactable"},
        {"Test/Panel/Meter", "not interactable"},
        {"Test/Panel/Status", "does not catch taps"},
    };
    for (const auto& c : cases) {
        const json answer = DriveOne(json{{"cmd", "tap"}, {"path", c.path}}.dump());
        EXPECT_FALSE(answer["ok"]) << c.path;
        // value() falls back to an empty text when there is no error field, so a tap that wrongly
        // succeeds shows up as a failed search and not as an exception.
        EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << c.path << ": " << answer;
    }
    EXPECT_EQ(objects_.coveredClicks, 0);
    EXPECT_EQ(app_->GetEngine().Clock().frames, 0) << "a refused tap runs no frame";

    const json answer = DriveOne(R"({"cmd":"tap","path":"Test/Panel/OkButton"})");
    EXPECT_TRUE(answer["ok"]) << answer;
    EXPECT_EQ(objects_.okClicks, 1);
    // An accepted tap takes two frames, and the refused ones before it added none.
    EXPECT_EQ(answer["frame"], 2);
}

TEST_F(AutomationDriverTest, DragAndWheelScrollAViewAndADragIsNoTap) {
    const std::string below = "Test/Panel/List/Content/Row4/RowButton";
    // Negative values mean that the content has moved up and lower rows have come into view.
    const auto contentY = [this] { return objects_.list->content->Rect().anchoredPosition.y; };
    const json clipped = DriveOne(R"({"cmd":"tap","path":")" + below + R"("})");
    EXPECT_FALSE(clipped["ok"]) << "a row below the viewport takes no tap";

    const json drag = DriveOne(R"({"cmd":"drag","path":"Test/Panel/List/Content/Row1/RowButton","dy":-400})");
    EXPECT_TRUE(drag["ok"]) << drag;
    // The content follows the pointer for the full 400; the distance covered before the drag
    // threshold is not lost.
    EXPECT_FLOAT_EQ(contentY(), -400);
    EXPECT_EQ(objects_.rowClicks, 0) << "the press that became a scroll clicks nothing";
    EXPECT_GT(drag["frame"].get<int>(), 20) << "the pointer travels over frames";

    // With the content at -400, row 4 spans 400 to 580 of the 600 high view, so the tap refused
    // above now succeeds.
    EXPECT_TRUE(DriveOne(R"({"cmd":"tap","path":")" + below + R"("})")["ok"]);
    EXPECT_EQ(objects_.rowClicks, 1);

    // From a row's click-through background, and from the view itself.
    EXPECT_TRUE(DriveOne(R"({"cmd":"drag","path":"Test/Panel/List/Content/Row3","dy":150})")["ok"]);
    // Dragging down brings the content back: -400 + 150 = -250.
    EXPECT_FLOAT_EQ(contentY(), -250);
    EXPECT_TRUE(DriveOne(R"({"cmd":"wheel","path":"Test/Panel/List","dy":-2})")["ok"]);
    // Each wheel step moves the content by scrollSensitivity, with the same sign as a drag, so -2
    // scrolls on from -250.
    EXPECT_FLOAT_EQ(contentY(), -250 - 2 * objects_.list->scrollSensitivity);

    // The pointer moves only 5 units in all (3 across, 4 down), so the press ends as a click and
    // the content stays put.
    const json wobble = DriveOne(R"({"cmd":"drag","path":")" + below + R"(","dx":3,"dy":4})");
    EXPECT_TRUE(wobble["ok"]) << wobble;
    EXPECT_EQ(objects_.rowClicks, 2) << "a move within the drag threshold is still a tap";
    EXPECT_FLOAT_EQ(contentY(), -250 - 2 * objects_.list->scrollSensitivity);

    const json covered = DriveOne(R"({"cmd":"drag","path":"Test/Panel/CoveredButton","dy":-100})");
    // A drag has to reach its object just as a tap does and names the same obstacle.
    EXPECT_NE(covered.value("error", "").find("covered by Test/Panel/Cover"), std::string::npos) << covered;
    EXPECT_FALSE(DriveOne(R"({"cmd":"wheel","path":"Test/Panel/HiddenButton","dy":1})")["ok"]);
}

TEST_F(AutomationDriverTest, TypeEntersTextCharacterByCharacter) {
    // An integer field accepts ASCII digits only, so both the letter and the Devanagari digit in
    // the text below are dropped.
    objects_.field->contentType = Engine::InputField::ContentType::IntegerNumber;
    std::vector<std::string> seen;
    objects_.field->OnValueChanged.Add([&](const std::string& text) { seen.push_back(text); });

    const json answer = DriveOne(R"({"cmd":"type","path":"Test/Panel/NameField","text":"1a२3"})");
    EXPECT_TRUE(answer["ok"]) << answer;
    EXPECT_EQ(objects_.field->Text(), "13");
    // The change event fires only for characters that were accepted, so there are two values for
    // four characters typed.
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "13"}));
    // One frame for each of the four characters, dropped ones included, plus two more for the
    // command.
    EXPECT_EQ(answer["frame"], 2 + 4);

    const json notField = DriveOne(R"({"cmd":"type","path":"Test/Panel/OkButton","text":"x"})");
    EXPECT_FALSE(notField["ok"]);
    EXPECT_NE(notField["error"].get<std::string>().find("not an input field"), std::string::npos);
    EXPECT_FALSE(DriveOne(R"({"cmd":"type","path":"Test/Panel/Nothing","text":"x"})")["ok"]);
}

TEST_F(AutomationDriverTest, TypeKeepsMultibyteCharactersWhole) {
    // These characters take one, two and four bytes in UTF-8, so feeding the text byte by byte
    // would break the last two.
    const json answer = DriveOne(R"({"cmd":"type","path":"Test/Panel/NameField","text":"aé😀"})");
    EXPECT_TRUE(answer["ok"]) << answer;
    EXPECT_EQ(objects_.field->Text(), "aé😀");
}

TEST_F(AutomationDriverTest, KeyAndPauseReachComponents) {
    EXPECT_TRUE(DriveOne(R"({"cmd":"key","key":"back"})")["ok"]);
    // One key command must show as pressed in exactly one frame, or the count would be higher.
    EXPECT_EQ(objects_.probe->backKeys, 1);

    EXPECT_TRUE(DriveOne(R"({"cmd":"pause","on":true})")["ok"]);
    EXPECT_TRUE(app_->GetEngine().ApplicationPaused());
    EXPECT_TRUE(DriveOne(R"({"cmd":"pause","on":false})")["ok"]);
    // Each change is delivered once, and in order.
    EXPECT_EQ(objects_.probe->pauses, (std::vector<bool>{true, false}));
}

TEST_F(AutomationDriverTest, WaitRunsFramesUntilThePathOrTextAppears) {
    app_->Context().overlays.loading->SetSplashScreen(true, true);
    const json title =
        DriveOne(R"({"cmd":"wait","path":"Init/LoadingScreen/SplashScreen/Title","timeout":0})");
    EXPECT_TRUE(title["ok"]);

    objects_.probe->readyAfterUpdates = 3;
    const json appeared = DriveOne(R"({"cmd":"wait","text":"ready now","timeout":30})");
    EXPECT_TRUE(appeared["ok"]) << appeared;
    // The third update happens in frame 3. This also shows that the wait for the title ran no
    // frame and that this one stopped as soon as the text appeared.
    EXPECT_EQ(appeared["frame"], 3);

    const struct {
        const char* line;
    } timeouts[] = {{R"({"cmd":"wait","path":"Test/Panel/HiddenButton","timeout":0})"},
                    {R"({"cmd":"wait","path":"Test/Panel/Nowhere","timeout":0})"},
                    {R"({"cmd":"wait","text":"never shown","timeout":0})"}};
    // An inactive object counts as absent: waiting for HiddenButton times out just like waiting
    // for a path that does not exist.
    for (const auto& c : timeouts) {
        const json answer = DriveOne(c.line);
        EXPECT_FALSE(answer["ok"]) << c.line;
        EXPECT_EQ(answer["error"], "timeout") << c.line;
    }
}

TEST_F(AutomationDriverTest, ScreenshotWritesAPng) {
    const auto file = dir_ / "shot.png";
    EXPECT_TRUE(DriveOne(json{{"cmd", "screenshot"}, {"file", file.string()}}.dump())["ok"]);
    std::ifstream in(file, std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    // These eight bytes are the signature that opens a PNG file. They contain line ending
    // characters, so the file is opened in binary mode to read them unchanged.
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");

    const json failed = DriveOne(R"({"cmd":"screenshot","file":"/nonexistent/dir/shot.png"})");
    EXPECT_FALSE(failed["ok"]);
    EXPECT_FALSE(failed["error"].get<std::string>().empty());
}

TEST_F(AutomationDriverTest, PrefsListsPlainValuesAndTheSecuredHook) {
    app_->Preferences().SetString("language", "hindi");
    app_->Preferences().SetInt("sound", 1);
    app_->Preferences().SetFloat("volume", 0.5f);
    const json answer = DriveOne(R"({"cmd":"prefs"})");
    EXPECT_TRUE(answer["ok"]);
    // Compares the whole object, so an extra key would fail the test, and each value must keep its
    // type: text, integer or fraction.
    EXPECT_EQ(answer["plain"], json::parse(R"({"language":"hindi","sound":1,"volume":0.5})"));
    // The REST client keeps its ids secured from the first start on; they never show as plain.
    EXPECT_TRUE(answer["secured"].contains("session_id"));

    // The hook is looked up for each command, so replacing it while the application runs changes
    // the next answer completely.
    app_->Hooks().securedPrefs = [] { return json{{"isGuest", "true"}}; };
    EXPECT_EQ(DriveOne(R"({"cmd":"prefs"})")["secured"], json::parse(R"({"isGuest":"true"})"));
}

TEST_F(AutomationDriverTest, EventsComeFromTheAnalyticsHook) {
    // The app's own start-up events are handed over once.
    DriveOne(R"({"cmd":"events"})");
    EXPECT_EQ(DriveOne(R"({"cmd":"events"})"), json::parse(R"({"ok":true,"events":[]})"));
    // From here on the answer comes from this function instead of the application's own events.
    app_->Hooks().analyticsEvents = [] {
        return json::parse(R"([{"name":"login","params":{"type":"guest"}}])");
    };
    EXPECT_EQ(DriveOne(R"({"cmd":"events"})")["events"][0]["name"], "login");
}

TEST_F(AutomationDriverTest, PlatformHandsOverRecordsAndScriptSteersServices) {
    DriveOne(R"({"cmd":"platform"})");  // drops what start-up recorded, such as the lobby music
    app_->Device().Vibrate();
    app_->GetEngine().Audio()->Play({"dice", "", 0.5}, 1, false);
    EXPECT_TRUE(DriveOne(R"({"cmd":"script","service":"reachability","offline":true})")["ok"]);
    EXPECT_FALSE(app_->Reachability().IsReachable());

    const json records = DriveOne(R"({"cmd":"platform"})")["records"];
    // The records come in call order, and the last one was caused by the script command, which
    // made reachability report a change.
    EXPECT_EQ(records, json::parse(R"([{"service":"device","call":"vibrate"},
                                       {"service":"audio","call":"play","clip":"dice"},
                                       {"service":"reachability","call":"changed","reachable":false}])"));
    // Handing the records over empties the list, so a second request gets an empty array.
    EXPECT_EQ(DriveOne(R"({"cmd":"platform"})")["records"], json::array());

    const json unknown = DriveOne(R"({"cmd":"script","service":"teleporter"})");
    EXPECT_FALSE(unknown["ok"]);
    // The error repeats the unknown service name, which lets a script's author spot the typing
    // mistake.
    EXPECT_NE(unknown["error"].get<std::string>().find("teleporter"), std::string::npos);
}

TEST_F(AutomationDriverTest, BadLinesAnswerFalseAndTheSessionGoesOn) {
    const auto answers = Drive(
        "not "
        "json\n[1]\n{\"cmd\":\"fly\"}\n{\"cmd\":\"step\",\"frames\":\"x\"}\n\n{\"cmd\":\"step\",\"frames\":-"
        "2}\n"
        "{\"cmd\":\"step\"}\n");
    // Seven lines give six answers, because the blank line is skipped without one.
    ASSERT_EQ(answers.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(answers[i]["ok"]) << i;
        EXPECT_TRUE(answers[i]["error"].is_string()) << i;
    }
    EXPECT_TRUE(answers[5]["ok"]);
    // The refused lines ran no frames, so this step is the first.
    EXPECT_EQ(answers[5]["frame"], 1);
}

TEST_F(AutomationDriverTest, QuitEndsTheSessionAfterItsAnswer) {
    const auto answers = Drive("{\"cmd\":\"quit\"}\n{\"cmd\":\"step\"}\n");
    // The step after quit is never read: there is no second answer and the clock stays at 0.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], json::parse(R"({"ok":true})"));
    EXPECT_EQ(app_->GetEngine().Clock().frames, 0);
}

TEST_F(AutomationDriverTest, GameQuittingEndsTheSession) {
    app_->Device().Quit();
    const auto answers = Drive("{\"cmd\":\"step\",\"frames\":5}\n{\"cmd\":\"tree\"}\n");
    // The quit was requested before the session began. The step stops after the first of its five
    // frames and still gets its answer, but the tree command does not.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["frame"], 1);
}

TEST_F(AutomationDriverTest, PrefsAreSavedAfterFrames) {
    app_->Preferences().SetString("k", "v");
    DriveOne(R"({"cmd":"step"})");
    EXPECT_FALSE(app_->Preferences().Dirty()) << "handed to the writer after the frame";
    // Not being dirty only means that the values were handed to the writer; the flush must succeed
    // before the file can be expected on disk.
    EXPECT_TRUE(app_->Preferences().Flush());
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "prefs.json"));
}

}  // namespace
}  // namespace Zorvik::App
