#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "ui/Page.h"
#include "ui/PageStacker.h"

namespace Zorvik::UI {
namespace {

using Testing::CountingPage;

class PageStackerTest : public Testing::UiFixture {
protected:
    void SetUp() override {
        a = MakePage("A");
        b = MakePage("B");
        c = MakePage("C");
    }

    static std::vector<Page*> Stack(std::initializer_list<Page*> pages) { return pages; }

    CountingPage* a = nullptr;
    CountingPage* b = nullptr;
    CountingPage* c = nullptr;
};

TEST_F(PageStackerTest, EachNewPageHidesTheOneItCoversAndClosingItShowsThatOneAgain) {
    PageStacker::AddPage(a);
    PageStacker::AddPage(b);
    EXPECT_FALSE(a->IsActive());
    EXPECT_TRUE(b->IsActive());
    EXPECT_EQ(PageStacker::CurrentPage(), b);

    PageStacker::RemovePage(b);
    EXPECT_TRUE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(PageStacker::CurrentPage(), a);
    EXPECT_EQ(PageStacker::Pages(), Stack({a}));
    EXPECT_EQ(a->opened, 2);
}

TEST_F(PageStackerTest, ReaddingALowerPageClosesEveryPageAboveItAndMakesItTheTop) {
    for (Page* page : {static_cast<Page*>(a), static_cast<Page*>(b), static_cast<Page*>(c)})
        PageStacker::AddPage(page);

    PageStacker::AddPage(a);

    EXPECT_EQ(PageStacker::Pages(), Stack({a}));
    EXPECT_EQ(PageStacker::CurrentPage(), a);
    EXPECT_TRUE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_FALSE(c->IsActive());
    EXPECT_EQ(a->opened, 2);
    EXPECT_EQ(b->closed, 1) << "a page already hidden is not closed twice";
    EXPECT_EQ(c->closed, 1);
}

TEST_F(PageStackerTest, APageThatKeepsThePreviousOneOpensOverItWithoutHidingIt) {
    CountingPage* overlay = MakePage("Overlay", /*hidesPrevious=*/false);
    PageStacker::AddPage(a);
    PageStacker::AddPage(overlay);
    EXPECT_TRUE(a->IsActive());
    EXPECT_TRUE(overlay->IsActive());
    EXPECT_EQ(PageStacker::Pages(), Stack({a, overlay}));

    PageStacker::RemovePage(overlay);
    EXPECT_TRUE(a->IsActive());
    EXPECT_EQ(a->opened, 1) << "the page below was never hidden, so it is not opened again";
    EXPECT_EQ(PageStacker::CurrentPage(), a);
}

TEST_F(PageStackerTest, ANonStackablePageIsShownAndHiddenWithoutTouchingTheStack) {
    CountingPage* banner = MakePage("Banner", /*hidesPrevious=*/false, /*stackable=*/false);
    PageStacker::AddPage(a);
    PageStacker::AddPage(banner);
    EXPECT_TRUE(banner->IsActive());
    EXPECT_EQ(PageStacker::Pages(), Stack({a}));
    EXPECT_EQ(PageStacker::CurrentPage(), a);

    PageStacker::RemovePage(banner);
    EXPECT_FALSE(banner->IsActive());
    EXPECT_EQ(PageStacker::CurrentPage(), a);
    EXPECT_TRUE(a->IsActive());
}

TEST_F(PageStackerTest, RemovingOutOfOrderShowsThePageBelowAndMakesItCurrentWhileTheTopStays) {
    for (Page* page : {static_cast<Page*>(a), static_cast<Page*>(b), static_cast<Page*>(c)})
        PageStacker::AddPage(page);

    PageStacker::RemovePage(b);

    EXPECT_EQ(PageStacker::Pages(), Stack({a, c}));
    EXPECT_EQ(PageStacker::CurrentPage(), a) << "the back key acts on this page next, not on the top";
    EXPECT_TRUE(a->IsActive());
    EXPECT_TRUE(c->IsActive());
    EXPECT_EQ(b->closed, 1);
}

TEST_F(PageStackerTest, RemovingTheBottomPageOrOneNotStackedLeavesNoCurrentPage) {
    const struct {
        const char* name;
        bool pushFirst;
    } cases[] = {{"bottom of the stack", true}, {"shown but never stacked", false}};
    for (const auto& c : cases) {
        PageStacker::Refresh();
        if (c.pushFirst)
            PageStacker::AddPage(a);
        else
            a->OnPageOpened();

        PageStacker::RemovePage(a);

        EXPECT_EQ(PageStacker::CurrentPage(), nullptr) << c.name;
        EXPECT_EQ(PageStacker::GetPageCount(), 0) << c.name;
        EXPECT_FALSE(PageStacker::CheckPagesCount()) << c.name;
        EXPECT_FALSE(a->IsActive()) << c.name;
    }
}

TEST_F(PageStackerTest, AMissingPageChangesNothing) {
    PageStacker::AddPage(a);
    PageStacker::AddPage(nullptr);
    PageStacker::RemovePage(nullptr);
    EXPECT_EQ(PageStacker::Pages(), Stack({a}));
    EXPECT_TRUE(Logged("page Null"));

    struct Absent : Page {};
    PageStacker::AddPage<Absent>();
    PageStacker::RemovePage<Absent>();
    EXPECT_EQ(PageStacker::CurrentPage(), a);
    EXPECT_TRUE(a->IsActive());
}

TEST_F(PageStackerTest, ClosingAndOpeningRaiseTheCallbacksInOrderAndAFailingListenerIsLogged) {
    std::vector<std::string> calls;
    std::vector<std::string> screens;
    const auto screenToken = Page::pageOpened.Add([&](const std::string& name) { screens.push_back(name); });
    a->onPageOpened.Add([&] {
        calls.push_back("opened");
        throw std::runtime_error("listener broke");
    });
    a->onPageClosedEvent.Add([&] { calls.push_back("closed event"); });
    a->onPageClosed.Add([&] { calls.push_back("closed"); });

    PageStacker::AddPage(a);
    EXPECT_TRUE(a->IsActive()) << "the page stays open";
    EXPECT_TRUE(Logged("Exception : listener broke"));
    PageStacker::RemovePage(a);

    EXPECT_EQ(calls, (std::vector<std::string>{"opened", "closed event", "closed"}));
    EXPECT_EQ(screens, std::vector<std::string>{"A"});
    Page::pageOpened.Remove(screenToken);
}

TEST_F(PageStackerTest, RefreshClosesTheOpenPagesAndForgetsTheStackAndTheCache) {
    CountingPage* overlay = MakePage("Overlay", /*hidesPrevious=*/false);
    PageStacker::AddPage(a);
    PageStacker::AddPage(overlay);
    ASSERT_EQ(PageStacker::GetPage<CountingPage>(), a);

    PageStacker::Refresh();

    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_EQ(PageStacker::GetPageCount(), 0);
    EXPECT_EQ(PageStacker::CurrentPage(), nullptr);
    EXPECT_EQ(UIFactory::CachedCount(), 0u);
}

TEST_F(PageStackerTest, APageDestroyedWithItsSceneLeavesTheStack) {
    PageStacker::AddPage(a);
    PageStacker::AddPage(b);
    Engine::Destroy(b->gameObject());
    Frame();

    EXPECT_EQ(PageStacker::Pages(), Stack({a}));
    EXPECT_EQ(PageStacker::CurrentPage(), nullptr);
    PageStacker::AddPage(c);
    EXPECT_EQ(PageStacker::Pages(), Stack({a, c}));
}

class Settings : public Page {};
class AdvancedSettings : public Settings {};

TEST_F(PageStackerTest, TheFactoryFindsPagesByExactTypeAndRemembersOnlyHits) {
    auto* advanced = MakePage<AdvancedSettings>("AdvancedSettings");
    EXPECT_EQ(UIFactory::Get<Settings>(), nullptr) << "a subclass is not the page asked for";
    EXPECT_EQ(UIFactory::CachedCount(), 0u);

    auto* settings = MakePage<Settings>("Settings");
    EXPECT_EQ(UIFactory::Get<Settings>(), settings) << "hidden pages are found too";
    EXPECT_EQ(UIFactory::Get<AdvancedSettings>(), advanced);
    EXPECT_EQ(UIFactory::CachedCount(), 2u);

    Engine::Destroy(settings->gameObject());
    EXPECT_EQ(UIFactory::Get<Settings>(), nullptr) << "a page waiting to be destroyed is not handed out";
    Frame();
    auto* replacement = MakePage<Settings>("Settings");
    EXPECT_EQ(UIFactory::Get<Settings>(), replacement);
}

}  // namespace
}  // namespace Zorvik::UI
