#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneSwitcher.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "ui/Page.h"

namespace Zorvik::Audio {
class AudioManager;
}  // namespace Zorvik::Audio

namespace Zorvik::GamePlay {
struct MatchCompleteData;

class GamePlaySocketEventsListenerManager;

class BoardEffect;
class GameplayUIController;
class PlayerItem;
struct MatchState;

enum class ShareTarget { Facebook, Whatsapp, SystemSheet };

// The result page: every player's rank badge, name, score, kills and prize, whether the local
// player won under the tournament's winner rule, sharing a boast when they did, and the way back to
// the lobby.
class GameOverPanel : public UI::Page {
public:
    // Plays the result over the paused music; set by the match's builder.
    Engine::Ref<Audio::AudioManager> audio;
    // Takes the player back to the lobby; its switches close the page. None in a test scene.
    Engine::Ref<Core::SceneSwitcher> sceneSwitcher;

    // Row parent; rows are created per result and dropped on leaving.
    Engine::Ref<Engine::GameObject> playerRankParent;
    Engine::Ref<Engine::Image> ribbon;
    Engine::Ref<Engine::Image> glow;
    Engine::Ref<Engine::Image> crown;
    // Asks the ads manager for an interstitial as the page closes; set by the scene's builder.
    std::function<void()> showInterstitialAd;
    Engine::SpritePtr ribbonWonSpite;
    Engine::SpritePtr ribbonLostSprite;
    Engine::SpritePtr yellowGlowSprite;
    Engine::SpritePtr redGlowSprite;
    Engine::SpritePtr goldCrownSprite;
    Engine::SpritePtr silverCrownSprite;
    Engine::Ref<Engine::Label> resultLabel;
    Engine::Ref<Engine::Label> amountText;
    Engine::Ref<Engine::GameObject> score;
    Engine::Ref<Engine::GameObject> prize;
    Engine::Ref<Engine::GameObject> killCount;
    Engine::Ref<Engine::GameObject> sharePanel;
    Engine::Ref<Engine::GameObject> glowRaysAndStars;
    Engine::Ref<BoardEffect> fireworks;
    // The board's header, whose confetti joins a win.
    Engine::Ref<GameplayUIController> gameplayUIController;
    std::vector<Engine::Ref<PlayerItem>> playerItems;
    std::string referLink;
    std::string amountWon;
    // The picture of the result while it is being shared.
    Engine::SpritePtr screenshot;

    explicit GameOverPanel(MatchState& match);
    ~GameOverPanel() override;

    // Won under the winner rule of the tournament kind: ranks 1-3 of the four-player kind (1), rank 1
    // of the two-player kind (2); any other kind or a rank below 1 is not a win.
    static bool IsWinner(std::int64_t tournamentType, int rank);
    // An amount as the server's number shows: "50", "12.5".
    static std::string AmountText(double amount);
    // "\nI just won 50coins in Ludo. ..." followed by the store link.
    static std::string ShareText(const std::string& amount, const std::string& link);

    void OnMatchComplete(const MatchCompleteData& result);
    bool HasWon() const { return won_; }
    void HideGameOver();
    void OnFacebookShareClicked();
    void OnWhatsappShareClicked();
    void OnShareClicked();
    void OnPageOpened() override;
    void OnPageClosed() override;

protected:
    void Awake() override;
    void Start() override;
    // The back key leaves as the lobby button does: the page is the only one open.
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine Share(ShareTarget target);
    void ClearRows();
    void ShowOutcome(bool won);
    void Celebrate();

    MatchState& match_;
    std::unique_ptr<GamePlaySocketEventsListenerManager> listeners_;
    bool won_ = false;
    bool leaving_ = false;
    bool switching_ = false;
    Engine::EventToken switchToken_ = 0;
};

// Gameplay/GameOverPanel/Page/{Backdrop, GlowRaysAndStars, Glow, Crown, Ribbon/ResultText,
//   Card/{Header/{Rank, Player, Score, Kills, Prize}, Rows/Row<k>/{GreenPanel, Badge/Number, Name,
//   Score, Kills, Prize}}, AmountPanel/{Caption, AmountText}, SharePanel/{FacebookShareButton,
//   WhatsappShareButton, ShareButton}, LobbyButton, Fireworks}, hidden until opened.
GameOverPanel* BuildGameOverPanel(Engine::Scene& scene, MatchState& match);

}  // namespace Zorvik::GamePlay
