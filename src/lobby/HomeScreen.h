#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/SignInForm.h"
#include "core/Session.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "lobby/TournamentItem.h"
#include "lobby/filter/FilterController.h"
#include "lobby/filter/FilterPanel.h"
#include "lobby/join/TournamentJoinEvents.h"
#include "net/RestApiManager.h"
#include "net/TournamentData.h"
#include "net/WSSocketManager.h"
#include "net/handlers/GameSocketEventsManager.h"
#include "ui/GenericPopup.h"
#include "ui/Page.h"
#include "wallet/WalletData.h"

namespace Zorvik::Lobby {
class MainMenuManager;

// The lobby's home page: the wallet and the list of tournaments, fetched page by page with the
// current filter, refreshed every two minutes while open and on the events that change it.
class HomeScreen : public UI::Page {
public:
    static constexpr int PageLimit = 10;
    static constexpr double RefreshSeconds = 120;

    HomeScreen(const Wallet::WalletData& wallet, GamePlay::MatchState& match, const Core::Session& session,
               Engine::Ref<Networking::RestApiManager> rest)
        : tournamentItem([this, &match](Engine::GameObject* parent) {
              TournamentItem* card = BuildTournamentItem(parent, match, joinEvents);
              card->joinPopup = joinPopup;
              card->registration = registration;
              return card;
          }),
          wallet_(wallet),
          match_(match),
          session_(session),
          leagueHandler_(std::move(rest)) {}

    // What the lobby's pieces tell each other about the registration.
    TournamentJoinEvents joinEvents;
    Engine::Ref<Engine::GameObject> itemParent;
    // Makes one card under the parent; the lobby's own card by default.
    std::function<TournamentItem*(Engine::GameObject*)> tournamentItem;
    Engine::Ref<Engine::Label> walletText;
    Engine::Ref<Engine::Label> playerName;
    // Its wallet pushes redraw the wallet; set by the scene's builder.
    Engine::Ref<MainMenuManager> mainMenu;
    Engine::Ref<FilterController> filterController;
    // Its reconnection fetches the list again; set by the builder before the page wakes.
    Engine::Ref<Networking::WSSocketManager> socket;
    Engine::Ref<FilterPanel> filterPanel;
    Engine::Ref<UI::Page> settingsPage;
    // Opened by the bottom bar's invite tab and by the help button.
    Engine::Ref<UI::Page> referPage;
    Engine::Ref<UI::Page> tutorialPage;
    // The sign-in whose account linking the page reports; set by the builder.
    Account::SignInForm* signIn = nullptr;
    // Where the data-sync results show.
    Engine::Ref<UI::GenericPopup> popup;
    // What the cards' buttons open: the join confirmation, and the registration's withdrawal.
    Engine::Ref<JoinLeagueConfirmationPopup> joinPopup;
    Engine::Ref<TournamentRegistration> registration;
    Engine::Ref<Engine::GameObject> noTournamentText;
    Engine::Ref<Engine::GameObject> disabledWallet;
    // The cards shown, in answer order.
    std::vector<Engine::Ref<TournamentItem>> tournamentItems;
    FilterType filterType = FilterType::All;
    std::vector<int> tournamentTypeList;
    std::vector<int> entryAmountList;
    // The page last asked for, the page size and the cards received since the last fresh fetch.
    int page = 1;
    int limit = PageLimit;
    int currentCount = 0;
    bool tournamentJoinProcessStarted = false;
    // A list request is on its way.
    bool isTournamentFetch = false;

    // Asks for one page; ignored while a request is on its way (a fresh fetch waits instead).
    void FetchTournamentsData(int pageCount, int limitCount);
    // A fresh fetch: paging back to page 1, the list replaced by the answer. Asked while a page is on
    // its way, it runs when that answer arrives, and that answer is dropped.
    void InitialiseLeagueData();
    void OnFilterSelected(const std::vector<int>& types, const std::vector<int>& amounts);
    // The wallet shown with amount added (increase) or taken off.
    void UpdateWallet(double amount, bool increase);
    void OnSettingsButtonClicked();
    void OnCloseButtonClicked();
    void OnFilterButtonClicked();
    void OnReferTabClicked();
    void OnHelpButtonClicked();
    // The user's own cancellation completed.
    void OnCancelTournament();
    // The player's name and wallet from the session.
    void Refresh();
    bool HasPendingFetch() const { return pendingFresh_; }

    void OnPageOpened() override;
    void OnPageClosed() override;

    // "₹1,234.50" style money text.
    static std::string Rupees(double amount);
    // "₹85.5": the wallet label's form.
    static std::string WalletText(double amount);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ResetPaging();

    const Wallet::WalletData& wallet_;
    GamePlay::MatchState& match_;
    const Core::Session& session_;
    void OnLeagueSuccess(std::uint64_t generation, const Networking::TournamentListUserData& data);
    void OnLeagueFailed(std::uint64_t generation);
    // Runs the fresh fetch asked for while the last request was on its way.
    void RunPendingFetch();
    void ClearCards();
    void AddCards(const Networking::TournamentListUserData& data);
    void OnTournamentCancelPush();
    void OnReconnected();
    // A guest's account was linked, or the link failed: a note says so.
    void OnDataSyncSuccessful();
    Engine::Routine ShowDataSyncFailedNextFrame();
    Engine::Routine RefreshLoop();

    Networking::UserLeagueListEventHandler leagueHandler_;
    std::unique_ptr<Networking::GameSocketEventsManager> gameSocketEventsManager_;
    // Bumped by every fresh fetch; an answer to an older one is stale.
    std::uint64_t generation_ = 0;
    bool pendingFresh_ = false;
    struct SentRequest {
        long long frame = -1;
        int page = 0;
        std::vector<int> types;
        std::vector<int> amounts;
    };
    SentRequest sent_;
    Engine::RoutineId refreshRoutine_ = 0;
    std::vector<std::function<void()>> unsubscribe_;
};

//   HomeScreen/{Backdrop, TopBar/{Avatar, PlayerName, Wallet/{Coin, WalletText, DisabledWallet}},
//   Title, FilterButton, FilterChips/Content/<chips>, TournamentList/Content/<cards>,
//   NoTournamentText, FilterController}; and the hidden page root "FilterPanel".
HomeScreen* BuildHomeScreen(Engine::Scene& scene, const Wallet::WalletData& wallet,
                            GamePlay::MatchState& match, const Core::Session& session,
                            Engine::Ref<Networking::RestApiManager> rest);

}  // namespace Zorvik::Lobby
