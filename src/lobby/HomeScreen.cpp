/*
 * Fills the lobby with tournament cards fetched in pages, and keeps the wallet label and the
 * joined state in step with the answers. Filter changes, pushes, reconnections, registration
 * changes and a timer lead to InitialiseLeagueData, which resets the paging and sends a request or
 * leaves one pending. FetchTournamentsData allows one request at a time, and OnLeagueSuccess adds
 * the cards and asks for the next page. A generation number ties an answer to the fresh fetch it
 * belongs to, so late answers are dropped. The builders at the end create the objects and hand the
 * page its references.
 */
#include "lobby/HomeScreen.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "account/LoginHandler.h"
#include "account/LoginSession.h"
#include "analytics/AnalyticsEventsManager.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Layout.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/ScrollRect.h"
#include "engine/Time.h"
#include "gameplay/MatchState.h"
#include "l10n/BaseLocText.h"
#include "lobby/HomeTabBar.h"
#include "lobby/MainMenuManager.h"
#include "net/WSSocketManager.h"
#include "ui/BindClick.h"
#include "ui/CustomButton.h"
#include "ui/Decor.h"
#include "ui/PageStacker.h"
#include "ui/PopupArt.h"

namespace Zorvik::Lobby {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

constexpr int HomeSortingOrder = 10;

// Leaves the label's text to a RichLocText on the same object, which holds the key and a reference
// back to the label.
void Localize(Engine::Label* label, const char* key) {
    auto* text = label->gameObject()->AddComponent<Localization::RichLocText>();
    text->key = key;
    text->text = Engine::Ref<Engine::Label>(label);
}

}  // namespace

// Works in whole paise and groups the rupee digits by thousands: 1234.5 becomes 123450 paise,
// digits "1234", then "1", ",234" and ".50".
std::string HomeScreen::Rupees(double amount) {
    // Rounding before the split lets a carry reach the rupees: 1.999 becomes 200 paise and shows
    // as 2.00.
    const long long paise = std::llround(amount * 100);
    const long long whole = paise / 100;
    // The digits carry no sign. It comes from paise, because -0.05 has a whole part of 0 and would
    // lose its minus.
    const std::string digits = std::to_string(whole < 0 ? -whole : whole);
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on inserts into and sums of strings.
    std::string text = paise < 0 ? "-" : "";
    text += "\u20b9";
    // The first group takes the digits left over from groups of three, or three when none are left
    // over. With six digits a plain remainder of 0 would start the text with a comma.
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    text.append(digits, 0, lead);
    for (std::size_t at = lead; at < digits.size(); at += 3) {
        text += ',';
        text.append(digits, at, 3);
    }
    char cents[8];
    // The remainder is made positive first, so the sign is not printed a second time; two digits
    // keep 5 paise as ".05".
    std::snprintf(cents, sizeof cents, ".%02lld", (paise < 0 ? -paise : paise) % 100);
    text += cents;
    return text;
}

std::string HomeScreen::WalletText(double amount) { return "\u20b9" + TournamentItem::FormatAmount(amount); }

// Subscribes to the collaborators that are set at this moment; one assigned later gets no
// subscription here. Each subscription leaves a remover in unsubscribe_, since the handlers
// capture this and must not outlive the page.
void HomeScreen::Awake() {
    gameSocketEventsManager_ = std::make_unique<Networking::GameSocketEventsManager>();
    unsubscribe_.push_back(gameSocketEventsManager_->TournamentCancelled.Subscribe(
        [this](const nlohmann::json&) { OnTournamentCancelPush(); }));
    if (mainMenu) {
        // The controller's root goes first when the scene unloads, and its event with it.
        const Engine::EventToken wallet = mainMenu->OnWalletUpdated.Add([this] { Refresh(); });
        unsubscribe_.push_back([menu = mainMenu, wallet] {
            if (menu) menu->OnWalletUpdated.Remove(wallet);
        });
    }
    unsubscribe_.push_back(joinEvents.OnCancelTournament.Subscribe([this] { OnCancelTournament(); }));
    unsubscribe_.push_back(joinEvents.OnTournamentJoinProcessInitiated.Subscribe(
        [this](bool started) { tournamentJoinProcessStarted = started; }));
    if (socket) {
        const Engine::EventToken token = socket->OnReconnected.Add([this] { OnReconnected(); });
        // The remover holds its own reference to the socket and checks it, as the socket may be
        // destroyed before this page.
        unsubscribe_.push_back([socket = socket, token] {
            if (socket) socket->OnReconnected.Remove(token);
        });
    }
    unsubscribe_.push_back(joinEvents.OnRegistrationChanged.Subscribe([this] { InitialiseLeagueData(); }));
    if (signIn) {
        unsubscribe_.push_back(signIn->OnDataSyncSuccessful.Subscribe([this] { OnDataSyncSuccessful(); }));
        unsubscribe_.push_back(
            signIn->OnDataSyncFailed.Subscribe([this] { StartRoutine(ShowDataSyncFailedNextFrame()); }));
    }
    if (filterController)
        unsubscribe_.push_back(filterController->FilterUpdated.Subscribe(
            [this](const std::vector<int>& types, const std::vector<int>& amounts) {
                OnFilterSelected(types, amounts);
            }));
}

void HomeScreen::OnDestroy() {
    // The removers run before the events manager is reset, because the first of them unsubscribes
    // from an event that the manager owns.
    for (const auto& remove : unsubscribe_) remove();
    unsubscribe_.clear();
    gameSocketEventsManager_.reset();
}

void HomeScreen::OnPageOpened() {
    Refresh();
    Page::OnPageOpened();
    Analytics::AnalyticsEventsManager::TriggerTournamentRosterScreenEvent();
    InitialiseLeagueData();
    // A second opening without a close in between would otherwise leave two refresh loops running.
    if (refreshRoutine_ != 0) StopRoutine(refreshRoutine_);
    refreshRoutine_ = StartRoutine(RefreshLoop());
}

void HomeScreen::OnPageClosed() {
    if (refreshRoutine_ != 0) StopRoutine(refreshRoutine_);
    // Zero means that no loop runs; both the opening and the closing test for it before they stop
    // one.
    refreshRoutine_ = 0;
    Page::OnPageClosed();
}

Engine::Routine HomeScreen::RefreshLoop() {
    while (true) {
        // The wait comes first, because OnPageOpened has just fetched the list itself.
        co_await Engine::Seconds{RefreshSeconds};
        InitialiseLeagueData();
    }
}

void HomeScreen::Refresh() {
    if (playerName) playerName->SetText(session_.playerDetail.user_name);
    if (walletText) walletText->SetText(WalletText(wallet_.balance.GetAmount()));
}

// Changes the label and leaves the balance alone: with a balance of 100, taking off 25 shows 75
// until the next Refresh draws the balance again.
void HomeScreen::UpdateWallet(double amount, bool increase) {
    const double wallet = wallet_.balance.GetAmount();
    if (walletText) walletText->SetText(WalletText(increase ? wallet + amount : wallet - amount));
}

void HomeScreen::ResetPaging() {
    // A count of zero also tells OnLeagueSuccess that the next answer starts a new list and
    // replaces the old cards.
    currentCount = 0;
    page = 1;
    limit = PageLimit;
}

void HomeScreen::InitialiseLeagueData() {
    ResetPaging();
    // Several triggers of one event (a push, a cancellation) ask in the same frame: one request serves.
    if (isTournamentFetch && !pendingFresh_ && sent_.frame == Engine::Time::frameCount() && sent_.page == 1 &&
        sent_.types == tournamentTypeList && sent_.amounts == entryAmountList)
        return;
    // From here an answer still on its way is stale. The early return above skips this step, so
    // the request already sent in this frame stays valid.
    ++generation_;
    if (isTournamentFetch) {
        // One flag is enough for several requests: the pending fetch reads the filter and the
        // paging when it is finally sent, so the latest values win.
        pendingFresh_ = true;
        return;
    }
    FetchTournamentsData(page, limit);
}

void HomeScreen::OnFilterSelected(const std::vector<int>& types, const std::vector<int>& amounts) {
    // The lists are stored before the fetch, which reads them from these members. Two empty lists
    // mean no restriction, hence All.
    tournamentTypeList = types;
    entryAmountList = amounts;
    filterType = types.empty() && amounts.empty() ? FilterType::All : FilterType::None;
    InitialiseLeagueData();
}

void HomeScreen::FetchTournamentsData(int pageCount, int limitCount) {
    if (isTournamentFetch) return;
    // Set before the request goes out, so that an answer clears it afterwards and not the other
    // way round.
    isTournamentFetch = true;
    // Remembers what was asked and in which frame, for the duplicate check in
    // InitialiseLeagueData.
    sent_ = {Engine::Time::frameCount(), pageCount, tournamentTypeList, entryAmountList};
    // The callbacks hold a checked reference instead of this, because the answer may arrive after
    // the page is destroyed. The generation is copied now, to be compared with the current one
    // then.
    const Engine::Ref<HomeScreen> self(this);
    const std::uint64_t generation = generation_;
    leagueHandler_.RequestUserLeagueList(
        tournamentTypeList, entryAmountList, pageCount, limitCount,
        [self, generation](const Networking::TournamentListUserData& data) {
            if (self) self->OnLeagueSuccess(generation, data);
        },
        [self, generation](const Networking::TournamentListUserData&) {
            if (self) self->OnLeagueFailed(generation);
        });
}

void HomeScreen::RunPendingFetch() {
    if (!pendingFresh_) return;
    // Cleared before the fetch, so that the answer to this request does not start another one.
    pendingFresh_ = false;
    FetchTournamentsData(page, limit);
}

// A failed request of the current generation is not repeated here; the cards stay and the next
// trigger starts afresh. A stale one still has to release the fetch that waited for it.
void HomeScreen::OnLeagueFailed(std::uint64_t generation) {
    isTournamentFetch = false;
    if (generation != generation_) RunPendingFetch();
}

void HomeScreen::OnLeagueSuccess(std::uint64_t generation, const Networking::TournamentListUserData& data) {
    // Must come before the calls below, since FetchTournamentsData returns at once while the flag
    // is set.
    isTournamentFetch = false;
    if (generation != generation_) {
        RunPendingFetch();
        return;
    }
    // True for the first page of a fresh fetch, so the old cards stay visible until their
    // replacement has arrived. Later pages add to the list.
    if (currentCount <= 0) ClearCards();
    // The size of this page and the running count decide on another request. With a limit of 10
    // and a total of 23, pages of 10 and 10 ask for more and the page of 3 ends it; with a total
    // of 20, the second page ends it.
    const int received = static_cast<int>(data.tournament_list.size());
    currentCount += received;
    // A short page is the last one, whatever the count says: a stale count or a list that shrank
    // between pages would otherwise be asked for page after page.
    const bool more = received >= limit && currentCount < data.total_count;

    // Draws the wallet from the balance again, which also replaces a figure that UpdateWallet had
    // put there.
    Refresh();
    // The server's word on the registration counts, whatever this client remembered (a match that
    // ended while the connection was down, a server restart).
    match_.hasJoinedTournament = data.joined_tournament_id != 0;
    // The cover lies over the wallet as long as the server reports a joined tournament.
    if (disabledWallet) disabledWallet->SetActive(data.joined_tournament_id != 0);
    if (noTournamentText) noTournamentText->SetActive(currentCount <= 0);
    if (currentCount > 0) AddCards(data);
    if (!more) return;
    // Stays within the same generation, so a fresh fetch asked for meanwhile makes this page's
    // answer stale too.
    ++page;
    FetchTournamentsData(page, limit);
}

void HomeScreen::AddCards(const Networking::TournamentListUserData& data) {
    // Without a parent or a card maker nothing is added, and the joined event below is not raised
    // either.
    if (!itemParent || !tournamentItem) return;
    for (const Networking::TournamentList& tournament : data.tournament_list) {
        TournamentItem* card = nullptr;
        {
            Engine::BuildScope scope;
            card = tournamentItem(itemParent.Get());
        }
        // A replaced card maker may return null; that tournament is then left out.
        if (!card) continue;
        card->SetData(tournament, data.joined_tournament_id);
        tournamentItems.emplace_back(card);
    }
    // Raised for each page that is added, so a joined player with three pages raises it three
    // times with the same id. Listeners have to bear the repeats.
    if (data.joined_tournament_id != 0) joinEvents.OnTournamentJoined.Invoke(data.joined_tournament_id);
    // The content is laid out before the object around it, which depends on the new content size.
    Engine::ForceRebuildLayout(itemParent.Get());
    if (GameObject* parent = itemParent->Parent()) Engine::ForceRebuildLayout(parent);
}

void HomeScreen::ClearCards() {
    for (const Engine::Ref<TournamentItem>& card : tournamentItems)
        if (card) Engine::Destroy(card->gameObject());
    tournamentItems.clear();
}

// The cancelled panel and the user data reload belong to the registration.
void HomeScreen::OnTournamentCancelPush() { InitialiseLeagueData(); }

void HomeScreen::OnCancelTournament() { InitialiseLeagueData(); }

void HomeScreen::OnReconnected() {
    using Core::PlayerPrefsConstants;
    // A missing key and a stored FALSE both mean that no one is logged in, and then there is no
    // list to ask for.
    if (!Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::IS_LOGGEDIN)) return;
    if (Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::IS_LOGGEDIN) == PlayerPrefsConstants::FALSE)
        return;
    InitialiseLeagueData();
}

namespace {

// Falls back to the key itself when there is no localizer, so the popup still shows some text.
std::string Text(const char* key) {
    auto* localizer = Localization::Localizer::Instance();
    return localizer ? localizer->GetLocalizedValue(key) : std::string(key);
}

}  // namespace

void HomeScreen::OnDataSyncSuccessful() {
    // A local copy for the button's callback, which can then run without touching this page.
    const auto popup = this->popup;
    if (!popup) return;
    // The stored login type selects the description: phone number or, for the other types, the
    // Google text.
    const bool phone = Account::LoginSession::StoredInt(Core::PlayerPrefsConstants::LOGININ_TYPE) ==
                       static_cast<int>(Core::LoginType::PhoneNumber);
    popup->ActivatePopup(Text("DATA_SYNC_SUCCESS_TITLE"),
                         Text(phone ? "DATA_SYNC_PHONE_DESC" : "DATA_SYNC_GOOGLE_DESC"), Text("CLOSE_BUTTON"),
                         [popup] {
                             if (popup) popup->DeactivatePopup();
                             // The socket still speaks for the guest's session.
                             Networking::WSSocketManager::ReConnect.Invoke();
                         });
}

Engine::Routine HomeScreen::ShowDataSyncFailedNextFrame() {
    co_await Engine::NextFrame{};
    // Checked after the wait, because the popup may have gone during that frame.
    if (popup)
        popup->ActivatePopup(Text("DATA_SYNC_FAILED_TITLE"), Text("DATA_SYNC_FAILED_TEXT"),
                             Text("CLOSE_BUTTON"), nullptr);
}

// Like the handlers below, this does nothing when its page was not set.
void HomeScreen::OnReferTabClicked() {
    if (referPage) UI::PageStacker::AddPage(referPage.Get());
}

void HomeScreen::OnHelpButtonClicked() {
    if (tutorialPage) UI::PageStacker::AddPage(tutorialPage.Get());
}

void HomeScreen::OnSettingsButtonClicked() {
    if (settingsPage) UI::PageStacker::AddPage(settingsPage.Get());
}

void HomeScreen::OnCloseButtonClicked() {
    if (settingsPage) UI::PageStacker::RemovePage(settingsPage.Get());
}

void HomeScreen::OnFilterButtonClicked() {
    if (filterPanel) UI::PageStacker::AddPage(filterPanel.Get());
}

namespace {

// Builds the bar along the top edge and hands the page the name, the amount and the wallet cover,
// which Refresh and OnLeagueSuccess fill or switch later.
void BuildTopBar(GameObject* root, HomeScreen& page) {
    GameObject* bar = GameObject::Create("TopBar", root);
    bar->Rect().Anchor({0.5f, 0}, {720, 150});
    auto* face = bar->AddComponent<Engine::Image>();
    face->color = Color::Rgb(0x2a1466);
    face->raycastTarget = false;
    // Positions count downwards from the centre: the bar is 150 high, so a strip 4 high centred at
    // 73 ends at its lower edge, 75.
    UI::AddDecor(bar, "Edge", {720, 4}, {0, 73}, Color::Rgb(0xffc83d, 0.5f));

    Engine::Image* avatar =
        UI::AddDecor(bar, "Avatar", {96, 96}, {-290, 0}, Color::Rgb(0x7e57c2), Engine::ImageShape::Circle);
    avatar->borderColor = UI::Gold;
    avatar->borderWidth = 4;
    UI::AddDecor(avatar->gameObject(), "Head", {36, 36}, {0, -14}, Color::Rgb(0xe9defc),
                 Engine::ImageShape::Circle);
    UI::AddDecor(avatar->gameObject(), "Body", {60, 30}, {0, 24}, Color::Rgb(0xe9defc),
                 Engine::ImageShape::RoundedRect, 15);
    Engine::Label* name = UI::AddText(bar, "PlayerName", "", {280, 50}, {-80, 0}, 34, Color::White(), true);
    name->alignment = Engine::TextAlign::Left;
    page.playerName = Engine::Ref<Engine::Label>(name);

    Engine::Image* wallet = UI::AddDecor(bar, "Wallet", {230, 76}, {220, 0}, Color::Rgb(0x160a3d),
                                         Engine::ImageShape::RoundedRect, 38);
    wallet->borderColor = UI::Gold;
    wallet->borderWidth = 3;
    Engine::Image* coin =
        UI::AddDecor(wallet->gameObject(), "Coin", {48, 48}, {-80, 0}, UI::Gold, Engine::ImageShape::Circle);
    coin->borderColor = UI::GoldEdge;
    coin->borderWidth = 3;
    UI::AddText(coin->gameObject(), "Glyph", "\u20b9", {40, 40}, {0, -1}, 28, UI::GoldEdge, true);
    Engine::Label* amount =
        UI::AddText(wallet->gameObject(), "WalletText", "", {160, 56}, {26, 0}, 34, UI::Gold, true);
    page.walletText = Engine::Ref<Engine::Label>(amount);
    // As large as the wallet and added after the coin and the amount, so it covers both. It starts
    // hidden until an answer reports a joined tournament.
    Engine::Image* locked = UI::AddDecor(wallet->gameObject(), "DisabledWallet", {230, 76}, {},
                                         Color::Rgb(0x160a3d, 0.94f), Engine::ImageShape::RoundedRect, 38);
    Engine::Label* note =
        UI::AddText(locked->gameObject(), "Label", "", {210, 60}, {}, 24, Color::Rgb(0xc9b8ff), true);
    Localize(note, "LOBBY_WALLET_LOCKED");
    locked->gameObject()->SetActive(false);
    page.disabledWallet = Engine::Ref<GameObject>(locked->gameObject());
}

void BuildFilterButton(GameObject* root, HomeScreen& page) {
    GameObject* button = GameObject::Create("FilterButton", root);
    button->Rect().Anchor({1, 0}, {84, 64}, {-30, 164});
    auto* face = button->AddComponent<Engine::Image>();
    face->shape = Engine::ImageShape::RoundedRect;
    face->cornerRadius = 20;
    face->color = Color::Rgb(0xffffff, 0.14f);
    face->borderColor = Color::Rgb(0xffffff, 0.35f);
    face->borderWidth = 2;
    auto* press = button->AddComponent<UI::CustomButton>();
    // A funnel of three narrowing bars.
    UI::AddDecor(button, "Bar1", {44, 6}, {0, -13}, Color::White(), Engine::ImageShape::RoundedRect, 3);
    // The bars shrink from 44 to 30 to 14 and lie 13 apart around the centre.
    UI::AddDecor(button, "Bar2", {30, 6}, {0, 0}, Color::White(), Engine::ImageShape::RoundedRect, 3);
    UI::AddDecor(button, "Bar3", {14, 6}, {0, 13}, Color::White(), Engine::ImageShape::RoundedRect, 3);
    UI::BindClick(Engine::Ref<Engine::Button>(press), &page, &HomeScreen::OnFilterButtonClicked);
}

void BuildList(GameObject* root, HomeScreen& page) {
    GameObject* list = GameObject::Create("TournamentList", root);
    // Starts at 322, just below the chip row, which begins at 236 and is 80 high and so ends at
    // 316. The lower edge leaves room for the tab bar.
    list->Rect().Stretch(0, 322, 0, HomeTabBarHeight);
    auto* scroll = list->AddComponent<Engine::ScrollRect>();
    GameObject* content = GameObject::Create("Content", list);
    // Tied to the top edge at full width with no height of its own. The fitter sets the height
    // from the cards, and the pivot at the top makes the content grow downwards.
    content->Rect().anchorMin = {0, 0};
    content->Rect().anchorMax = {1, 0};
    content->Rect().pivot = {0.5f, 0};
    content->Rect().sizeDelta = {0, 0};
    auto* layout = content->AddComponent<Engine::VerticalLayoutGroup>();
    layout->spacing = 26;
    layout->padding = {30, 12, 30, 60};
    layout->childAlignment = Engine::TextAlign::Top;
    layout->controlChildWidth = true;
    layout->controlChildHeight = true;
    content->AddComponent<Engine::ContentSizeFitter>()->verticalFit =
        Engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = Engine::Ref<GameObject>(content);
    page.itemParent = Engine::Ref<GameObject>(content);

    // A child of the list and not of the content, so it takes no part in the cards' layout.
    Engine::Label* empty =
        UI::AddText(list, "NoTournamentText", "", {560, 160}, {0, -120}, 32, Color::Rgb(0xc9b8ff), false);
    Localize(empty, "LOBBY_NO_TOURNAMENTS");
    empty->gameObject()->SetActive(false);
    page.noTournamentText = Engine::Ref<GameObject>(empty->gameObject());
}

}  // namespace

// Builds the page hidden and returns it. The page keeps references to wallet, match and session,
// so these must outlive it.
HomeScreen* BuildHomeScreen(Engine::Scene& scene, const Wallet::WalletData& wallet,
                            GamePlay::MatchState& match, const Core::Session& session,
                            Engine::Ref<Networking::RestApiManager> rest) {
    GameObject* root = scene.CreateRoot("HomeScreen");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = HomeSortingOrder;

    GameObject* backdrop = GameObject::Create("Backdrop", root);
    backdrop->Rect().Stretch();
    backdrop->AddComponent<Engine::Image>()->color = Color::Rgb(0x1d0f52);
    UI::AddDecor(root, "GlowTop", {900, 700}, {260, -560}, Color::Rgb(0x5b2bd1, 0.35f),
                 Engine::ImageShape::Circle);
    UI::AddDecor(root, "GlowBottom", {900, 800}, {-300, 520}, Color::Rgb(0x3b1782, 0.5f),
                 Engine::ImageShape::Circle);

    GameObject* controllerObject = GameObject::Create("FilterController", root);
    // Created before the filter controller's component, which needs the page's joinEvents.
    auto* page = root->AddComponent<HomeScreen>(wallet, match, session, std::move(rest));
    auto* controller = controllerObject->AddComponent<FilterController>(page->joinEvents);
    // The lobby is the base page: the back key over it asks to exit, pages above it never hide it.
    page->isStackable = false;
    page->filterController = Engine::Ref<FilterController>(controller);

    BuildTopBar(root, *page);
    Engine::Label* title = UI::AddText(root, "Title", "", {400, 60}, {0, 0}, 40, Color::White(), true);
    title->gameObject()->Rect().Anchor({0, 0}, {400, 60}, {30, 166});
    title->alignment = Engine::TextAlign::Left;
    Localize(title, "LOBBY_TOURNAMENTS");
    BuildFilterButton(root, *page);
    BuildHelpButton(root, *page);
    // The chips and the filter panel below get the same controller, so both work on one filter.
    GameObject* chips = BuildFilterChipRow(root, *controller);
    chips->Rect().anchorMin = {0, 0};
    chips->Rect().anchorMax = {1, 0};
    chips->Rect().pivot = {0.5f, 0};
    chips->Rect().anchoredPosition = {0, 236};
    chips->Rect().sizeDelta = {0, 80};
    BuildList(root, *page);
    BuildHomeTabBar(root, *page);

    // The panel is built into the scene and not under this root, as it is stacked as a page of its
    // own.
    page->filterPanel = Engine::Ref<FilterPanel>(BuildFilterPanel(scene, *controller));
    root->SetActive(false);
    return page;
}

}  // namespace Zorvik::Lobby
