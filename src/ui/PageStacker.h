#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/SceneSwitcher.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "ui/Page.h"

namespace Zorvik::UI {

// Cache of the pages of the loaded scenes, looked up by their exact type.
class UIFactory {
public:
    // The cached page of exactly type T, else the first live one in the loaded scenes (shown or
    // hidden), which is then cached; null when there is none, and a miss is not cached.
    template <class T>
    static T* Get() {
        static_assert(std::is_base_of_v<Page, T>);
        if (Page* cached = Cached(typeid(T))) return static_cast<T*>(cached);
        if (!Engine::Engine::HasCurrent()) return nullptr;
        for (T* page : Engine::Engine::Current().Scenes().FindObjectsOfType<T>(true))
            if (IsLive(page) && typeid(*page) == typeid(T)) return static_cast<T*>(Remember(page));
        return nullptr;
    }
    static void Clear();
    static std::size_t CachedCount();

private:
    static Page* Cached(const std::type_info& type);
    static Page* Remember(Page* page);
    static bool IsLive(const Page* page);

    static inline std::vector<Engine::Ref<Page>> panels_;
};

// The navigation stack of the open pages, bottom first. Opening a page hides the one it covers and
// closing it shows that one again; the back key closes currentPage.
class PageStacker {
public:
    static constexpr int maxPageCapacity = 20;

    // Null is ignored.
    static void AddPage(Page* page);
    static void RemovePage(Page* page);
    template <class T>
    static void AddPage() {
        AddPage(GetPage<T>());
    }
    template <class T>
    static void RemovePage() {
        RemovePage(GetPage<T>());
    }
    template <class T>
    static T* GetPage() {
        return UIFactory::Get<T>();
    }

    // Closes every open page of the stack and forgets the stack and the factory's cache; called
    // before every scene switch.
    static void Refresh();
    static bool CheckPagesCount() { return GetPageCount() > 0; }
    static int GetPageCount();

    // The top of the stack as the last AddPage or RemovePage left it: after a non-stackable page or an
    // out-of-order removal it may name another page than the top. Null when none.
    static Page* CurrentPage() { return currentPage_.Get(); }
    // The stack, bottom first, without pages destroyed since they were pushed.
    static std::vector<Page*> Pages();

private:
    static void DropDestroyed();
    static int IndexOf(const Page* page);

    static inline std::vector<Engine::Ref<Page>> pages_;
    static inline Engine::Ref<Page> currentPage_;
};

// Empties the page stack whenever the scene switcher starts a switch; lives in "Init".
class PageStackReset : public Engine::Component {
public:
    // Empties the stack at every switch of this switcher from now on.
    void Follow(Core::SceneSwitcher& switcher);

protected:
    void OnDestroy() override;

private:
    Engine::Ref<Core::SceneSwitcher> switcher_;
    Engine::EventToken token_ = 0;
};

}  // namespace Zorvik::UI
