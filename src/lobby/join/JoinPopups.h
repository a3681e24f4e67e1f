#pragma once

#include <functional>

#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "l10n/CharReplacerHindi.h"
#include "ui/Page.h"

namespace Zorvik::GamePlay {
struct MatchState;
}  // namespace Zorvik::GamePlay

namespace Zorvik::Lobby {

// A popup of the registration flow: a title, a message and up to two buttons. The texts follow the
// player's language each time it opens; a button without an action closes the popup.
class RegistrationPopup : public UI::Page {
public:
    struct Text {
        const char* english;
        const char* hindi;
    };

    Engine::Ref<Engine::Label> title;
    Engine::Ref<Engine::Label> message;
    Engine::Ref<Engine::Label> confirmLabel;
    Engine::Ref<Engine::Label> closeLabel;
    Engine::Ref<Engine::Button> confirmButton;
    Engine::Ref<Engine::Button> closeButton;

    RegistrationPopup();

    void Open();
    void Close();
    void OnPageOpened() override;

protected:
    void Awake() override;
    // The texts: title, message, confirm caption, close caption.
    virtual Text TitleText() const = 0;
    virtual Text MessageText() const = 0;
    virtual Text ConfirmText() const { return {"OKAY", "ठीक है"}; }
    virtual Text CloseText() const { return {"CLOSE", "बंद करें"}; }
    virtual void OnConfirm() { Close(); }
    virtual void OnCloseButton() { Close(); }

private:
    void Put(const Engine::Ref<Engine::Label>& label, Text text);

    Localization::CharReplacerHindi charReplacer_;
};

// The wallet cannot pay the entry fee: confirm asks for the wallet, close only closes.
class LowWalletBalancePopup : public RegistrationPopup {
public:
    // The home screen answers by opening the balance screen.
    Engine::Event<> OnOpenWallet;

protected:
    Text TitleText() const override { return {"LOW BALANCE", "कम बैलेंस"}; }
    Text MessageText() const override {
        return {"You don't have enough money in your wallet to join this tournament. Add money to play.",
                "इस टूर्नामेंट में शामिल होने के लिए आपके वॉलेट में पर्याप्त पैसे नहीं हैं। खेलने के लिए पैसे जोड़ें।"};
    }
    Text ConfirmText() const override { return {"ADD MONEY", "पैसे जोड़ें"}; }
    void OnConfirm() override;
};

// Asks whether to withdraw the registration; confirm runs onConfirm.
class CancelTournamentPopup : public RegistrationPopup {
public:
    std::function<void()> onConfirm;

protected:
    Text TitleText() const override { return {"CANCEL", "रद्द करें"}; }
    Text MessageText() const override {
        return {"Do you want to cancel your registration? The entry fee goes back to your wallet.",
                "क्या आप अपना पंजीकरण रद्द करना चाहते हैं? प्रवेश शुल्क आपके वॉलेट में वापस आ जाएगा।"};
    }
    Text ConfirmText() const override { return {"YES", "हाँ"}; }
    Text CloseText() const override { return {"NO", "नहीं"}; }
    void OnConfirm() override;
};

// The player's withdrawal went through.
class CanceledTournamentPopup : public RegistrationPopup {
protected:
    Text TitleText() const override { return {"CANCELLED", "रद्द हो गया"}; }
    Text MessageText() const override {
        return {"Your registration has been cancelled and the entry fee refunded.",
                "आपका पंजीकरण रद्द कर दिया गया है और प्रवेश शुल्क वापस कर दिया गया है।"};
    }
};

// The server cancelled the tournament the player was registered in.
class TournamentCancelledPanel : public RegistrationPopup {
public:
    explicit TournamentCancelledPanel(GamePlay::MatchState& match) : match_(match) {}

    void OnPageOpened() override;

protected:
    Text TitleText() const override { return {"TOURNAMENT CANCELLED", "टूर्नामेंट रद्द"}; }
    Text MessageText() const override {
        return {"Not enough players joined this tournament. Your entry fee has been refunded.",
                "इस टूर्नामेंट में पर्याप्त खिलाड़ी शामिल नहीं हुए। आपका प्रवेश शुल्क वापस कर दिया गया है।"};
    }

private:
    GamePlay::MatchState& match_;
};

}  // namespace Zorvik::Lobby
