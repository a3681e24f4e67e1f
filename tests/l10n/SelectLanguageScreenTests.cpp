/*
 * Exercises the language page from construction to closing, through its toggles and its continue
 * button. Open builds the page under a hidden canvas, connects a listener to the controller and
 * shows it, after which the tests flip toggles or press continue. They compare four places that
 * must agree: the toggles, the localizer, the stored preference and the player settings. The
 * stored value is 1 for English and 2 for Hindi.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "L10nFixture.h"
#include "core/Enums.h"
#include "core/PlayerSettings.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Toggle.h"
#include "l10n/LanguageScreenView.h"
#include "l10n/Localizer.h"
#include "l10n/SelectLanguageScreenController.h"

namespace Zorvik::Localization {
namespace {

using Core::Language;
using Engine::GameObject;

class LanguageScreenTest : public Testing::L10nFixture {
protected:
    void SetUp() override {
        L10nFixture::SetUp();
        WriteLanguages(R"({"SELECT_LANGUAGE": "Choose", "HINDI": "हिन्दी", "CONTINUE": "Continue"})",
                       R"({"SELECT_LANGUAGE": "चुनें", "HINDI": "हिन्दी", "CONTINUE": "जारी रखें"})");
        // With an empty rule list the Hindi texts come out as written, so labels can be compared
        // with the file's texts directly.
        Write("HindiReplacement.json", "[]");
    }

    // Opens the page the way a page stack does: built hidden, then shown.
    void Open() {
        canvas_ = engine_->Scenes().PersistentScene().CreateRoot("Canvas");
        canvas_->SetActive(false);
        screen_ = BuildLanguageScreen(canvas_, settings_, Localizer::Instance());
        controller_ = screen_->GetComponent<SelectLanguageScreenController>();
        // The listener is connected while the page is still hidden, so nothing raised from the
        // moment it is shown is missed. It receives true for English and false for Hindi.
        controller_->OnContinue.Add([this](bool english) { continued_.push_back(english); });
        canvas_->SetActive(true);
        Frame();
    }

    Engine::Toggle* Toggle(const char* name) const {
        return screen_->Find(name)->GetComponent<Engine::Toggle>();
    }
    const std::string& Title() const { return screen_->Find("Title")->GetComponent<Engine::Label>()->Text(); }
    std::optional<int> Stored() const {
        // The key is tested first so that "nothing stored" stays distinct from any stored number.
        if (!Core::SecuredPlayerPrefs::HasKey("language")) return std::nullopt;
        return Core::SecuredPlayerPrefs::GetInt("language");
    }

    Core::PlayerSettings settings_;
    GameObject* canvas_ = nullptr;
    GameObject* screen_ = nullptr;
    SelectLanguageScreenController* controller_ = nullptr;
    std::vector<bool> continued_;
};

TEST_F(LanguageScreenTest, IsBuiltWithNamedOptionsAndLocalisedLabels) {
    Open();
    for (const char* path : {"Title", "EnglishButton/Label", "EnglishButton/Checkmark", "HindiButton/Label",
                             "HindiButton/Checkmark", "ContinueButton/Label"})
        EXPECT_NE(screen_->Find(path), nullptr) << path;
    EXPECT_EQ(screen_->Path(), "Init/Canvas/LanguageScreen");
    EXPECT_EQ(Title(), "Choose");
    EXPECT_EQ(screen_->Find("HindiButton/Label")->GetComponent<Engine::Label>()->Text(), "हिन्दी");
    EXPECT_EQ(screen_->Find("ContinueButton/Label")->GetComponent<Engine::Label>()->Text(), "Continue");
}

TEST_F(LanguageScreenTest, OpeningShowsTheStoredChoiceWithoutStoringOne) {
    struct Case {
        std::optional<int> stored;
        bool hindiOn;
        Language selected;
    };
    // With nothing stored the page shows English as on, yet selectedLanguage stays None: a default
    // on display is not a choice.
    for (const Case c : {Case{std::nullopt, false, Language::None}, Case{1, false, Language::English},
                         Case{2, true, Language::Hindi}}) {
        SCOPED_TRACE(c.stored.value_or(-1));
        // Destroying the engine leaves canvas_, screen_ and controller_ pointing at dead objects
        // until Open assigns them again.
        engine_.reset();
        engine_ = std::make_unique<Engine::Engine>();
        prefs_.DeleteAll();
        // The settings belong to the fixture and not to the engine, so the previous case's
        // selection has to be cleared by hand.
        settings_.selectedLanguage = Language::None;
        if (c.stored) Core::SecuredPlayerPrefs::SetInt("language", *c.stored);

        Open();
        EXPECT_EQ(Toggle("HindiButton")->IsOn(), c.hindiOn);
        EXPECT_EQ(Toggle("EnglishButton")->IsOn(), !c.hindiOn);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(settings_.selectedLanguage, c.selected);
        EXPECT_EQ(Localizer::Instance()->CurrentLanguage(),
                  c.hindiOn ? Localizer::SupportedLanguage::Hindi : Localizer::SupportedLanguage::English);
    }
}

TEST_F(LanguageScreenTest, TheTogglesSwitchAtOnceAndStoreTheChoice) {
    Open();
    Toggle("HindiButton")->SetIsOn(true);
    // The two toggles exclude each other: turning one on turns the other off without a second
    // call.
    EXPECT_FALSE(Toggle("EnglishButton")->IsOn());
    EXPECT_EQ(Localizer::Instance()->CurrentLanguage(), Localizer::SupportedLanguage::Hindi);
    EXPECT_EQ(Stored(), 2);
    // The language and the stored value are checked right after the toggle, but the title only
    // after a frame has run.
    Frame();
    EXPECT_EQ(Title(), "चुनें");

    Toggle("EnglishButton")->SetIsOn(true);
    EXPECT_EQ(Stored(), 1);
    Frame();
    EXPECT_EQ(Title(), "Choose");
}

TEST_F(LanguageScreenTest, ContinueClosesThePageAndStoresEnglishWhenNothingWasChosen) {
    Open();
    screen_->Find("ContinueButton")->GetComponent<Engine::Button>()->OnClick.Invoke();
    EXPECT_FALSE(screen_->ActiveSelf());
    // English was merely displayed until now; pressing continue turns it into a stored choice of
    // 1.
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(settings_.selectedLanguage, Language::English);
    // Comparing the whole list also proves that the event was raised exactly once.
    EXPECT_EQ(continued_, std::vector<bool>{true});
}

TEST_F(LanguageScreenTest, ContinueKeepsAChoiceMade) {
    Open();
    Toggle("HindiButton")->SetIsOn(true);
    // Calls the controller's handler directly, so this case does not depend on the button's
    // wiring, which the previous test covers.
    controller_->OnClickContinue();
    // The fallback to English must not overwrite a language the player picked before continuing.
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(continued_, std::vector<bool>{false});
}

}  // namespace
}  // namespace Zorvik::Localization
