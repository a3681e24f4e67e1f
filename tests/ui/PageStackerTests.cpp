/*
 * Exercises the static page stack and the factory that finds pages by type. Adding a page normally
 * closes the one it covers, and removing it opens that one again; the counters in the test pages
 * show how often each happened. The stack and the current page are separate state and can disagree
 * after a removal out of order or a destroyed page. As both are static, Refresh is what resets
 * them, along with the factory's cache.
 */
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
        a_ = MakePage("A");
        b_ = MakePage("B");
        c_ = MakePage("C");
    }

    // Turns a braced list of derived pointers into the vector type that Pages() is compared with.
    static std::vector<Page*> Stack(std::initializer_list<Page*> pages) { return pages; }

    CountingPage* a_ = nullptr;
    CountingPage* b_ = nullptr;
    CountingPage* c_ = nullptr;
};

TEST_F(PageStackerTest, EachNewPageHidesTheOneItCoversAndClosingItShowsThatOneAgain) {
    PageStacker::AddPage(a_);
    PageStacker::AddPage(b_);
    EXPECT_FALSE(a_->IsActive());
    EXPECT_TRUE(b_->IsActive());
    EXPECT_EQ(PageStacker::CurrentPage(), b_);

    PageStacker::RemovePage(b_);
    EXPECT_TRUE(a_->IsActive());
    EXPECT_FALSE(b_->IsActive());
    EXPECT_EQ(PageStacker::CurrentPage(), a_);
    EXPECT_EQ(PageStacker::Pages(), Stack({a_}));
    // The first opening came from AddPage and the second from the removal of the page that covered
    // it.
    EXPECT_EQ(a_->opened, 2);
}

TEST_F(PageStackerTest, ReaddingALowerPageClosesEveryPageAboveItAndMakesItTheTop) {
    for (Page* page : {static_cast<Page*>(a_), static_cast<Page*>(b_), static_cast<Page*>(c_)})
        PageStacker::AddPage(page);

    // Adding b closed a, and adding c closed b. Now c is closed, b is dropped without a second
    // close, and a is opened for the second time instead of being stacked twice.
    PageStacker::AddPage(a_);

    EXPECT_EQ(PageStacker::Pages(), Stack({a_}));
    EXPECT_EQ(PageStacker::CurrentPage(), a_);
    EXPECT_TRUE(a_->IsActive());
    EXPECT_FALSE(b_->IsActive());
    EXPECT_FALSE(c_->IsActive());
    EXPECT_EQ(a_->opened, 2);
    EXPECT_EQ(b_->closed, 1) << "a page already hidden is not closed twice";
    EXPECT_EQ(c_->closed, 1);
}

TEST_F(PageStackerTest, APageThatKeepsThePreviousOneOpensOverItWithoutHidingIt) {
    // The flag that leaves the previous page showing also matters on removal: the page below must
    // not get a second opening, since it was never closed.
    CountingPage* overlay = MakePage("Overlay", /*hidesPrevious=*/false);
    PageStacker::AddPage(a_);
    PageStacker::AddPage(overlay);
    EXPECT_TRUE(a_->IsActive());
    EXPECT_TRUE(overlay->IsActive());
    EXPECT_EQ(PageStacker::Pages(), Stack({a_, overlay}));

    PageStacker::RemovePage(overlay);
    EXPECT_TRUE(a_->IsActive());
    EXPECT_EQ(a_->opened, 1) << "the page below was never hidden, so it is not opened again";
    EXPECT_EQ(PageStacker::CurrentPage(), a_);
}

TEST_F(PageStackerTest, ANonStackablePageIsShownAndHiddenWithoutTouchingTheStack) {
    // A page that is not stackable passes through the same AddPage and RemovePage calls, but
    // neither the stack nor the current page changes, so the back key would still act on a.
    CountingPage* banner = MakePage("Banner", /*hidesPrevious=*/false, /*stackable=*/false);
    PageStacker::AddPage(a_);
    PageStacker::AddPage(banner);
    EXPECT_TRUE(banner->IsActive());
    EXPECT_EQ(PageStacker::Pages(), Stack({a_}));
    EXPECT_EQ(PageStacker::CurrentPage(), a_);

    PageStacker::RemovePage(banner);
    EXPECT_FALSE(banner->IsActive());
    EXPECT_EQ(PageStacker::CurrentPage(), a_);
    EXPECT_TRUE(a_->IsActive());
}

TEST_F(PageStackerTest, RemovingOutOfOrderShowsThePageBelowAndMakesItCurrentWhileTheTopStays) {
    for (Page* page : {static_cast<Page*>(a_), static_cast<Page*>(b_), static_cast<Page*>(c_)})
        PageStacker::AddPage(page);

    // From a, b, c the stack becomes a, c. Page a is opened because it lay below b, while c is
    // left alone, so two pages show at once.
    PageStacker::RemovePage(b_);

    EXPECT_EQ(PageStacker::Pages(), Stack({a_, c_}));
    EXPECT_EQ(PageStacker::CurrentPage(), a_) << "the back key acts on this page next, not on the top";
    EXPECT_TRUE(a_->IsActive());
    EXPECT_TRUE(c_->IsActive());
    // The one close dates from when c covered b; removing a page that is already hidden does not
    // close it again.
    EXPECT_EQ(b_->closed, 1);
}

TEST_F(PageStackerTest, RemovingTheBottomPageOrOneNotStackedLeavesNoCurrentPage) {
    const struct {
        const char* name;
        bool pushFirst;
    } cases[] = {{"bottom of the stack", true}, {"shown but never stacked", false}};
    for (const auto& c : cases) {
        PageStacker::Refresh();
        if (c.pushFirst)
            PageStacker::AddPage(a_);
        else
            a_->OnPageOpened();

        PageStacker::RemovePage(a_);

        EXPECT_EQ(PageStacker::CurrentPage(), nullptr) << c.name;
        EXPECT_EQ(PageStacker::GetPageCount(), 0) << c.name;
        EXPECT_FALSE(PageStacker::CheckPagesCount()) << c.name;
        EXPECT_FALSE(a_->IsActive()) << c.name;
    }
}

TEST_F(PageStackerTest, AMissingPageChangesNothing) {
    PageStacker::AddPage(a_);
    // A null page is logged and otherwise ignored, both on adding and on removing.
    PageStacker::AddPage(nullptr);
    PageStacker::RemovePage(nullptr);
    EXPECT_EQ(PageStacker::Pages(), Stack({a_}));
    EXPECT_TRUE(Logged("page Null"));

    // No object of this local type exists, so the lookup by type finds nothing and both calls must
    // leave the stack as it was.
    struct Absent : Page {};
    PageStacker::AddPage<Absent>();
    PageStacker::RemovePage<Absent>();
    EXPECT_EQ(PageStacker::CurrentPage(), a_);
    EXPECT_TRUE(a_->IsActive());
}

TEST_F(PageStackerTest, ClosingAndOpeningRaiseTheCallbacksInOrderAndAFailingListenerIsLogged) {
    std::vector<std::string> calls;
    std::vector<std::string> screens;
    // This event is static and hears of all pages, so the listener is removed at the end;
    // otherwise it would keep references to this test's locals.
    const auto screenToken =
        Page::OnAnyPageOpened.Add([&](const std::string& name) { screens.push_back(name); });
    // The listener records its call before it throws, so the list proves that it ran while the log
    // proves that the exception was caught inside the opening.
    a_->OnOpened.Add([&] {
        calls.push_back("opened");
        throw std::runtime_error("listener broke");
    });
    a_->OnPageClosedEvent.Add([&] { calls.push_back("closed event"); });
    a_->OnClosed.Add([&] { calls.push_back("closed"); });

    PageStacker::AddPage(a_);
    EXPECT_TRUE(a_->IsActive()) << "the page stays open";
    EXPECT_TRUE(Logged("Exception : listener broke"));
    PageStacker::RemovePage(a_);

    // On closing, OnPageClosedEvent comes before OnClosed, and listeners may depend on that order.
    EXPECT_EQ(calls, (std::vector<std::string>{"opened", "closed event", "closed"}));
    EXPECT_EQ(screens, std::vector<std::string>{"A"});
    Page::OnAnyPageOpened.Remove(screenToken);
}

TEST_F(PageStackerTest, RefreshClosesTheOpenPagesAndForgetsTheStackAndTheCache) {
    CountingPage* overlay = MakePage("Overlay", /*hidesPrevious=*/false);
    PageStacker::AddPage(a_);
    PageStacker::AddPage(overlay);
    // The lookup puts an entry into the factory's cache, so the later count of 0 shows that
    // Refresh emptied it.
    ASSERT_EQ(PageStacker::GetPage<CountingPage>(), a_);

    PageStacker::Refresh();

    EXPECT_FALSE(a_->IsActive());
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_EQ(PageStacker::GetPageCount(), 0);
    EXPECT_EQ(PageStacker::CurrentPage(), nullptr);
    EXPECT_EQ(UIFactory::CachedCount(), 0u);
}

TEST_F(PageStackerTest, APageDestroyedWithItsSceneLeavesTheStack) {
    PageStacker::AddPage(a_);
    PageStacker::AddPage(b_);
    // The page goes away without RemovePage, so nothing reopens the page below or makes it
    // current. Adding c afterwards shows that the stack still works and holds no dead entry.
    Engine::Destroy(b_->gameObject());
    Frame();

    EXPECT_EQ(PageStacker::Pages(), Stack({a_}));
    EXPECT_EQ(PageStacker::CurrentPage(), nullptr);
    PageStacker::AddPage(c_);
    EXPECT_EQ(PageStacker::Pages(), Stack({a_, c_}));
}

class Settings : public Page {};
class AdvancedSettings : public Settings {};

TEST_F(PageStackerTest, TheFactoryFindsPagesByExactTypeAndRemembersOnlyHits) {
    auto* advanced = MakePage<AdvancedSettings>("AdvancedSettings");
    // The miss must not be remembered: the Settings page made next has to be found by the same
    // call.
    EXPECT_EQ(UIFactory::Get<Settings>(), nullptr) << "a subclass is not the page asked for";
    EXPECT_EQ(UIFactory::CachedCount(), 0u);

    auto* settings = MakePage<Settings>("Settings");
    EXPECT_EQ(UIFactory::Get<Settings>(), settings) << "hidden pages are found too";
    EXPECT_EQ(UIFactory::Get<AdvancedSettings>(), advanced);
    EXPECT_EQ(UIFactory::CachedCount(), 2u);

    Engine::Destroy(settings->gameObject());
    // The object still exists until the next frame and its entry is still cached, so the factory
    // has to check for pending destruction before it trusts the cache.
    EXPECT_EQ(UIFactory::Get<Settings>(), nullptr) << "a page waiting to be destroyed is not handed out";
    Frame();
    auto* replacement = MakePage<Settings>("Settings");
    // After the frame the old entry must not hide the new page of the same type.
    EXPECT_EQ(UIFactory::Get<Settings>(), replacement);
}

}  // namespace
}  // namespace Zorvik::UI
