#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "analytics/AnalyticsFixture.h"
#include "core/DeploymentSettings.h"
#include "engine/EventSystem.h"
#include "engine/Resources.h"
#include "l10n/Localizer.h"
#include "platform/StandinShare.h"
#include "profile/NativeShareController.h"
#include "profile/ReferScreen.h"
#include "ui/PageStacker.h"

namespace Zorvik::Profile {
namespace {

using Analytics::Testing::AnalyticsFixture;
using Names = std::vector<std::string>;
using UI::PageStacker;

// Scene name first, then the objects from the root down. Tap adds its argument to this prefix, so
// the tests name buttons relative to the panel.
constexpr const char* Panel = "Test/Canvas/ReferScreen/Panel/";

// The referral screen on a canvas of "Test", sharing through the stand-in sheet and clipboard, which
// answer at the start of each frame.
class ReferScreenTest : public AnalyticsFixture {
protected:
    ReferScreenTest() {
        settings_.links.playStoreUrl = "http://127.0.0.1:8080/store/android";
        Core::DeploymentSettings::SetCurrent(&settings_);
        NativeShareController::UseShareSheet(&sheet_);
        NativeShareController::UseClipboard(&clipboard_);
        NativeShareController::UseImageDirectory(dir_);
        std::filesystem::create_directories(dir_);
        // The callback captures this fixture, so its token is kept for the destructor to remove
        // it.
        tick_ = engine_.OnBeforeUpdate.Add([this] { sheet_.Deliver(); });
        // The page stacker is used through static calls rather than held by the fixture, so it is
        // refreshed before the screen is built and again before the scene is unloaded.
        PageStacker::Refresh();
        Engine::GameObject* canvas = scene_->CreateRoot("Canvas");
        canvas->Rect().Stretch();
        screen_ = BuildReferScreen(canvas);
        Frame();
    }
    // The scenes are unloaded while the settings, sheet and clipboard are still installed. The
    // static pointers are then cleared, because the members they point to are destroyed as soon as
    // this body ends.
    ~ReferScreenTest() override {
        PageStacker::Refresh();
        engine_.Scenes().UnloadAll();
        engine_.OnBeforeUpdate.Remove(tick_);
        NativeShareController::UseShareSheet(nullptr);
        NativeShareController::UseClipboard(nullptr);
        Core::DeploymentSettings::SetCurrent(nullptr);
        std::filesystem::remove_all(dir_);
    }

    void Open() {
        PageStacker::AddPage(screen_);
        Frame();
    }
    // Presses and releases in separate frames at the centre of the object. A failed ASSERT returns
    // from this helper only, so the calling test carries on with its own checks.
    void Tap(const std::string& name) {
        const Engine::GameObject* object = engine_.Scenes().FindByPath(Panel + name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->ActiveInHierarchy()) << name;
        const Engine::Vec2 centre = object->ScreenRect().Center();
        engine_.GetInput().QueuePointer({Engine::PointerEvent::Type::Down, centre, {}});
        Frame();
        engine_.GetInput().QueuePointer({Engine::PointerEvent::Type::Up, centre, {}});
        // Two frames, because a share that starts while the first one runs is answered at the
        // start of the second.
        Frame(2);
    }
    // Leaves out the "scren_name" events, matched exactly as spelled, so a test can compare the
    // rest with the events its own action should cause.
    Names EventNames() const {
        Names names;
        for (const auto& name : eventLog_.Names())
            if (name != "scren_name") names.push_back(name);
        return names;
    }

    Core::DeploymentSettings settings_;
    // Declared before the sheet and the clipboard, which both hold its address: members are
    // destroyed in reverse order, so it outlives them.
    Platform::PlatformRecorder recorder_;
    Platform::StandinShareSheet sheet_{&recorder_};
    Platform::StandinClipboard clipboard_{&recorder_};
    // The process id keeps test processes that run at the same time out of each other's directory.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("refer-test-" + std::to_string(::getpid()));
    Engine::EventToken tick_ = 0;
    ReferScreen* screen_ = nullptr;
};

TEST_F(ReferScreenTest, TheScreenShowsTheStoreLinkOfThePlatform) {
    Open();
    EXPECT_EQ(screen_->referLink, "http://127.0.0.1:8080/store/android");
    EXPECT_EQ(screen_->referLinkText->Text(), screen_->referLink);
    // The current settings are a pointer to settings_, so a change made after the screen was built
    // is seen by the next StoreLink call.
    settings_.links.appStoreUrl = "http://127.0.0.1:8080/store/ios";
    EXPECT_EQ(ReferScreen::StoreLink(false), "http://127.0.0.1:8080/store/ios");
}

TEST_F(ReferScreenTest, EachShareButtonSendsTheLinkToItsAppAndReportsTheClickAndTheShare) {
    const struct {
        const char* button;
        const char* targetApp;
        // In the order expected, with the share last. The Instagram row has no click event, so the
        // share is its only entry.
        Names events;
    } cases[] = {
        {"Apps/WhatsappShareButton", "com.whatsapp", {"click_on_whatsapp", "link_share_download"}},
        {"Apps/FacebookShareButton", "com.facebook.katana", {"click_on_facebook", "link_share_download"}},
        {"Apps/InstagramShareButton", "com.instagram.android", {"link_share_download"}},
        {"Apps/ShareButton", "", {"click_on_other", "link_share_download"}},
    };
    Open();
    for (const auto& c : cases) {
        // Both logs are emptied in each round, so the checks below see only what this tap caused.
        eventLog_.sent.clear();
        recorder_.TakeRecords();
        Tap(c.button);
        EXPECT_EQ(EventNames(), c.events) << c.button;
        const auto records = recorder_.TakeRecords();
        ASSERT_EQ(records.size(), 1u) << c.button;
        EXPECT_EQ(records[0]["call"], "Show");
        EXPECT_EQ(records[0]["text"], screen_->referLink);
        EXPECT_EQ(records[0]["imagePath"], "");
        EXPECT_EQ(records[0]["targetApp"], c.targetApp) << c.button;
        // Counted back from the end of the log, which may also hold the events that EventNames
        // leaves out. With two expected events and four in the log, the click is at index 2.
        const std::size_t click = eventLog_.sent.size() - c.events.size();
        const std::string countKey = c.events.front() + "_count";
        // With a single expected event, front() is the share itself and there is no click count to
        // look up.
        if (c.events.size() == 2) {
            EXPECT_EQ(eventLog_.Param(click, countKey), "1");
        }
        EXPECT_EQ(eventLog_.Param(eventLog_.sent.size() - 1, "link_shared"), "1");
    }
}

TEST_F(ReferScreenTest, ACancelledShareIsStillReported) {
    Open();
    // The result has to be scripted before the tap, since the sheet answers during the frames that
    // Tap runs. The events stay the same as for a completed share, and the result appears in the
    // log line.
    ASSERT_EQ(sheet_.Script({{"result", "notShared"}}), "");
    Tap("Apps/WhatsappShareButton");
    EXPECT_EQ(EventNames(), (Names{"click_on_whatsapp", "link_share_download"}));
    EXPECT_TRUE(Logged("Share result: NotShared, selected app: com.whatsapp"));
}

TEST_F(ReferScreenTest, CopyingPutsTheLinkOnTheClipboardAndTheNoticeHidesWhenTheScreenOpensAgain) {
    Open();
    EXPECT_FALSE(screen_->linkCopied->ActiveSelf());
    Tap("LinkCard/CopyLinkButton");
    EXPECT_EQ(clipboard_.Text(), screen_->referLink);
    EXPECT_TRUE(screen_->linkCopied->ActiveSelf());
    EXPECT_EQ(EventNames(), (Names{"copy_link"}));
    EXPECT_EQ(eventLog_.Param(eventLog_.sent.size() - 1, "copy_link_count"), "1");

    // The notice is checked only after the second opening, so either closing or opening the screen
    // may be what hides it.
    Tap("Header/BackButton");
    EXPECT_FALSE(screen_->IsActive());
    Open();
    EXPECT_FALSE(screen_->linkCopied->ActiveSelf());
}

TEST_F(ReferScreenTest, TheCopiedNoticeShowsOnlyWhenTheClipboardTookTheLink) {
    // Reading this clipboard gives "before" whatever was written, and each write reports failure,
    // so its text can never equal the link.
    Platform::StandinClipboard refusingSystem(
        nullptr,
        {[]() -> std::optional<std::string> { return "before"; }, [](const std::string&) { return false; }});
    const struct {
        const char* name;
        Platform::StandinClipboard* board;
        bool scriptRefusal;
        bool copied;
    } cases[] = {
        {"scripted refusal", &clipboard_, true, false},
        {"taken", &clipboard_, false, true},
        {"system clipboard refused", &refusingSystem, false, false},
    };
    // The scripted refusal has to come before the "taken" case: once a copy has succeeded,
    // clipboard_ already holds the link and the text comparison could not show a refusal. The
    // second case also shows that the script affects one copy only.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NativeShareController::UseClipboard(c.board);
        if (c.scriptRefusal) {
            ASSERT_EQ(recorder_.Script({{"service", "clipboard"}, {"result", "refused"}}), "");
        }
        Open();
        Tap("LinkCard/CopyLinkButton");
        EXPECT_EQ(screen_->linkCopied->ActiveSelf(), c.copied);
        EXPECT_EQ(c.board->Text() == screen_->referLink, c.copied);
        // The refusing clipboard was given no recorder, so there is no record of its copy to look
        // at.
        if (c.board == &clipboard_) {
            EXPECT_EQ(recorder_.TakeRecords().back()["copied"], c.copied);
        }
        Tap("Header/BackButton");
    }
    // The refusing clipboard is a local object, so the controller must stop pointing at it before
    // the test returns.
    NativeShareController::UseClipboard(&clipboard_);
}

TEST_F(ReferScreenTest, TappingTheLinkReportsALinkClick) {
    Open();
    Tap("LinkCard/Link");
    EXPECT_EQ(EventNames(), (Names{"click_on_link"}));
}

TEST_F(ReferScreenTest, APictureIsSharedAsImagePngAndAFileOfTheCallersIsNotReported) {
    // Four pixels of four bytes each, 16 bytes in all.
    Engine::Sprite picture{"result", 2, 2, std::vector<std::uint8_t>(16, 200)};
    NativeShareController::ShareImageOnWhatsapp(picture, "I won!");
    NativeShareController::Share("/data/other.png", "look");
    // One frame is enough for the sheet to deliver both answers. Only one share event is expected
    // below, although both shares are recorded.
    Frame();
    const auto records = recorder_.TakeRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["imagePath"], (dir_ / "Image.png").string());
    EXPECT_EQ(records[0]["targetApp"], "com.whatsapp");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Image.png"));
    EXPECT_EQ(records[1]["imagePath"], "/data/other.png");
    EXPECT_EQ(EventNames(), (Names{"link_share_download"}));
}

TEST_F(ReferScreenTest, AnEmptyPictureStillSharesTheText) {
    // A default sprite has no picture to write, so the share goes ahead with an empty image path
    // and the failure is only logged.
    NativeShareController::ShareImage(Engine::Sprite{}, "I won!");
    Frame();
    const auto records = recorder_.TakeRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["text"], "I won!");
    EXPECT_EQ(records[0]["imagePath"], "");
    EXPECT_TRUE(Logged("Share image could not be written"));
}

TEST_F(ReferScreenTest, TheTextsFollowTheChosenLanguage) {
    const char* assets = std::getenv("LUDO_ASSETS");
    // The environment variable takes precedence over the asset path fixed at build time.
    Engine::Resources resources(assets ? assets : LUDO_SOURCE_ASSETS);
    Engine::Resources::SetCurrent(&resources);
    const struct {
        int language;
        const char* title;
        const char* copied;
    } cases[] = {{1, "Refer & Earn", "Link copied!"}, {2, "रेफ़र करें और कमाएँ", "लिंक कॉपी हो गया!"}};
    for (const auto& c : cases) {
        Core::SecuredPlayerPrefs::SetInt("language", c.language);
        Localization::Localizer* localizer = Localization::Localizer::Instance();
        localizer->SetCurrentLanguage(static_cast<Localization::Localizer::SupportedLanguage>(c.language));
        Frame(2);
        Open();
        // Opening the screen leaves the notice hidden, so it is switched on by hand to check its
        // text as shown.
        screen_->linkCopied->SetActive(true);
        Frame();
        const auto* title = engine_.Scenes().FindByPath(std::string(Panel) + "Header/Title");
        const auto* copied = engine_.Scenes().FindByPath(std::string(Panel) + "LinkCopied/Text");
        EXPECT_EQ(title->GetComponent<Engine::Label>()->Text(), c.title);
        EXPECT_EQ(copied->GetComponent<Engine::Label>()->Text(), c.copied);
        // Takes the page off again so that Open can add it afresh for the next language.
        PageStacker::RemovePage(screen_);
    }
    // The resources are local to this test, so the static pointer is cleared before they go out of
    // scope.
    Engine::Resources::SetCurrent(nullptr);
}

}  // namespace
}  // namespace Zorvik::Profile
