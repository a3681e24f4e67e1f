/*
 * Keeps the navigation stack and the page cache as static state that outlives any one scene. Stack
 * operations first drop entries whose page was destroyed, so an index refers to the pages that
 * remain. AddPage and RemovePage then update the stack and currentPage_ and call the pages' open
 * and close methods. Refresh empties everything, and PageStackReset runs it from the switcher's
 * event.
 */
#include "ui/PageStacker.h"

#include <algorithm>

#include "core/SceneSwitcher.h"
#include "engine/Log.h"

namespace Zorvik::UI {

Page* UIFactory::Cached(const std::type_info& type) {
    for (const auto& entry : panels_) {
        Page* page = entry.Get();
        // The live check comes first because typeid on a null page would throw. The exact
        // comparison means a subclass is not returned for its base type.
        if (IsLive(page) && typeid(*page) == type) return page;
    }
    return nullptr;
}

Page* UIFactory::Remember(Page* page) {
    std::erase_if(panels_, [](const Engine::Ref<Page>& entry) { return !IsLive(entry.Get()); });
    panels_.emplace_back(page);
    return page;
}

bool UIFactory::IsLive(const Page* page) {
    return page && !page->IsDestroyPending() && !page->gameObject()->IsDestroyPending();
}

void UIFactory::Clear() { panels_.clear(); }

std::size_t UIFactory::CachedCount() { return panels_.size(); }

void PageStacker::AddPage(Page* page) {
    if (!page) return;
    DropDestroyed();
    Page* top = pages_.empty() ? nullptr : pages_.back().Get();
    // Adding the active top page again closes it here and the last line reopens it, so its events
    // are raised again.
    if (page->CanHidePreviousPanel() && top && top->IsActive()) top->OnPageClosed();

    if (page->IsStackable()) {
        const int index = IndexOf(page);
        if (index < 0) {
            pages_.emplace_back(page);
        } else {
            // Back to an earlier page: everything opened above it goes.
            for (std::size_t i = pages_.size(); i-- > static_cast<std::size_t>(index) + 1;)
                if (Page* above = pages_[i].Get(); above && above->IsActive()) above->OnPageClosed();
            // With four pages and index 1, the loop closes entries 3 and 2, and this keeps 0 and
            // 1.
            pages_.resize(static_cast<std::size_t>(index) + 1);
        }
        currentPage_ = page;
    }
    if (!page->IsActive()) page->OnPageOpened();
}

void PageStacker::RemovePage(Page* page) {
    if (!page) {
        Engine::Log::Warning("page Null");
        return;
    }
    DropDestroyed();
    Engine::Log::Info("RemovePage ", page->gameObject()->Name());
    const int index = IndexOf(page);
    Page* below = index > 0 ? pages_[static_cast<std::size_t>(index) - 1].Get() : nullptr;
    // The page below opens before the removed one closes, so there is no moment with neither
    // shown.
    if (below && !below->IsActive()) below->OnPageOpened();

    if (page->IsStackable()) {
        currentPage_ = below;
        if (index >= 0) pages_.erase(pages_.begin() + index);
    }
    if (page->IsActive()) page->OnPageClosed();
}

void PageStacker::Refresh() {
    // Taken first: a closing page may open or close others from its callbacks.
    const std::vector<Page*> open = Pages();
    pages_.clear();
    pages_.reserve(maxPageCapacity);
    currentPage_ = nullptr;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->IsActive()) (*it)->OnPageClosed();
    // Cleared last, because a closing page's callback may look up pages and fill the cache again.
    UIFactory::Clear();
}

int PageStacker::GetPageCount() {
    DropDestroyed();
    return static_cast<int>(pages_.size());
}

std::vector<Page*> PageStacker::Pages() {
    DropDestroyed();
    std::vector<Page*> pages;
    pages.reserve(pages_.size());
    for (const auto& entry : pages_) pages.push_back(entry.Get());
    return pages;
}

void PageStacker::DropDestroyed() {
    std::erase_if(pages_, [](const Engine::Ref<Page>& entry) { return !entry; });
}

int PageStacker::IndexOf(const Page* page) {
    const auto it = std::find_if(pages_.begin(), pages_.end(),
                                 [page](const Engine::Ref<Page>& entry) { return entry.Get() == page; });
    return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void PageStackReset::Follow(Core::SceneSwitcher& switcher) {
    // Drops the earlier subscription, so only the latest switcher empties the stack.
    if (switcher_) switcher_->OnSceneSwitching.Remove(token_);
    switcher_ = &switcher;
    token_ = switcher.OnSceneSwitching.Add(&PageStacker::Refresh);
}

void PageStackReset::OnDestroy() {
    // The handler is a static function that does not depend on this component, so it would stay
    // subscribed if not removed here.
    if (switcher_) switcher_->OnSceneSwitching.Remove(token_);
}

}  // namespace Zorvik::UI
