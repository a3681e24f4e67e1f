/*
 * Checks that label components keep their text in step with the current language. AddLabel builds
 * a label together with a localising component, and a language change reaches the enabled ones
 * through the localiser's OnLanguageChanged event. The new language file is read after the change
 * is requested, so tests run a Frame() before they compare texts. Subscriptions must end when a
 * label is disabled or destroyed, and a label that missed a change has to catch up when enabled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "L10nFixture.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Lifecycle.h"
#include "engine/Scene.h"
#include "l10n/BaseLocText.h"
#include "l10n/Localizer.h"

namespace Zorvik::Localization {
namespace {

using Language = Localizer::SupportedLanguage;

// The two language files share the single key PLAY, and the empty replacement list keeps Hindi
// text exactly as written in them.
class LocTextTest : public Testing::L10nFixture {
protected:
    void SetUp() override {
        L10nFixture::SetUp();
        WriteLanguages(R"({"PLAY": "Play"})", R"({"PLAY": "खेलें"})");
        Write("HindiReplacement.json", "[]");
    }

    // Built the way view builders build: the component wakes with its key set.
    template <class T>
    T* AddLabel(const char* name, const char* key, bool bold = false) {
        // Waking is held back until the scope ends. Without it the component would wake inside
        // AddComponent, before the key and the label's weight are in place.
        Engine::BuildScope scope;
        Engine::GameObject* object = engine_->Scenes().PersistentScene().CreateRoot(name);
        auto* label = object->AddComponent<Engine::Label>();
        label->SetText("placeholder");
        label->bold = bold;
        auto* loc = object->AddComponent<T>();
        loc->key = key;
        return loc;
    }

    static const std::string& TextOf(const BaseLocText* loc) {
        return loc->gameObject()->GetComponent<Engine::Label>()->Text();
    }
};

TEST_F(LocTextTest, EnabledLabelsFollowTheLanguageOnceTheNewFileIsRead) {
    // Creates the localiser before the labels, which is why they can show "Play" right away with
    // no frame in between.
    Localizer* localizer = Localizer::Instance();
    auto* plain = AddLabel<LocText>("Plain", "PLAY", true);
    auto* rich = AddLabel<RichLocText>("Rich", "PLAY", true);
    auto* world = AddLabel<LocTextPro>("World", "PLAY", true);
    const std::vector<BaseLocText*> labels = {plain, rich, world};
    for (const BaseLocText* loc : labels) EXPECT_EQ(TextOf(loc), "Play");

    localizer->SetCurrentLanguage(Language::Hindi);
    Frame();
    for (const BaseLocText* loc : labels) EXPECT_EQ(TextOf(loc), "खेलें") << loc->gameObject()->Name();
    // The weight rule differs by component: LocText and RichLocText drop bold for Hindi,
    // LocTextPro leaves it alone. The label's own weight must be remembered, since it comes back
    // with English.
    EXPECT_FALSE(plain->text->bold) << "Hindi shows in the regular weight";
    EXPECT_FALSE(rich->text->bold);
    EXPECT_TRUE(world->text->bold) << "the world-space label keeps its weight";

    localizer->SetCurrentLanguage(Language::English);
    Frame();
    for (const BaseLocText* loc : labels) EXPECT_EQ(TextOf(loc), "Play");
    EXPECT_TRUE(plain->text->bold) << "English restores the label's own weight";
    EXPECT_TRUE(rich->text->bold);
}

TEST_F(LocTextTest, ALabelDisabledDuringAChangeShowsTheNewLanguageWhenEnabledAgain) {
    Localizer* localizer = Localizer::Instance();
    auto* loc = AddLabel<LocText>("Label", "PLAY");
    // Counts are compared with this starting value because other listeners may be subscribed as
    // well.
    const std::size_t listeners = localizer->OnLanguageChanged.Count();

    loc->gameObject()->SetActive(false);
    EXPECT_EQ(localizer->OnLanguageChanged.Count(), listeners - 1) << "disabling unsubscribes";
    localizer->SetCurrentLanguage(Language::Hindi);
    // Several frames pass so that a late update to the disabled label would be noticed.
    Frame(3);
    EXPECT_EQ(TextOf(loc), "Play");

    loc->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(TextOf(loc), "खेलें");

    // Now the component is disabled, not its object, and it is enabled again before the frame in
    // which the new file is read.
    loc->SetEnabled(false);
    localizer->SetCurrentLanguage(Language::English);
    loc->SetEnabled(true);
    Frame();
    EXPECT_EQ(TextOf(loc), "Play");
}

TEST_F(LocTextTest, ALabelWaitsForALocaliserToAppear) {
    auto* loc = AddLabel<LocText>("Label", "PLAY");
    Frame(3);
    EXPECT_EQ(TextOf(loc), "placeholder");

    // Must be stored before Instance() creates the localiser, which takes its starting language
    // from this preference. The value 2 leads to the Hindi text below.
    Core::SecuredPlayerPrefs::SetInt("language", 2);
    Localizer::Instance();
    Frame();
    EXPECT_EQ(TextOf(loc), "खेलें");
}

TEST_F(LocTextTest, LabelsBuiltTogetherWithTheLocaliserShowItsFirstFile) {
    LocText* loc = nullptr;
    {
        // This scope spans both objects, so the label cannot count on a localiser that was ready
        // before it.
        Engine::BuildScope scope;
        engine_->Scenes().PersistentScene().CreateRoot("Localizer")->AddComponent<Localizer>();
        loc = AddLabel<LocText>("Label", "PLAY");
    }
    Frame();
    EXPECT_EQ(TextOf(loc), "Play");
}

// The world label has no special case for NoKey: it looks up the text NO_KEY like any other key
// and shows the localiser's not-found message.
TEST_F(LocTextTest, NoKeyLeavesPlainLabelsAloneButWorldLabelsLookItUp) {
    Localizer::Instance();
    auto* plain = AddLabel<LocText>("Plain", BaseLocText::NoKey);
    auto* world = AddLabel<LocTextPro>("World", BaseLocText::NoKey);
    Frame();
    EXPECT_EQ(TextOf(plain), "placeholder");
    EXPECT_EQ(TextOf(world), "Key: 'NO_KEY' not found!");
}

TEST_F(LocTextTest, OptionsApplyToTheShownText) {
    Localizer::Instance();
    auto* upper = AddLabel<LocText>("Upper", "PLAY");
    upper->options = TextFormat::ALL_UPPERCASE;
    // The label has already shown its text when the option is set, so it needs another pass for
    // the option to take effect.
    upper->LocalizeText();
    EXPECT_EQ(TextOf(upper), "PLAY");
}

// Under AddressSanitizer a handler left behind by a destroyed label is a use after free.
TEST_F(LocTextTest, ADestroyedLabelIsNoLongerTold) {
    Localizer* localizer = Localizer::Instance();
    const std::size_t before = localizer->OnLanguageChanged.Count();
    auto* loc = AddLabel<LocText>("Label", "PLAY");
    EXPECT_EQ(localizer->OnLanguageChanged.Count(), before + 1);
    Engine::Destroy(loc->gameObject());
    // The count is read after a frame, by which time the destruction has taken effect.
    Frame();
    EXPECT_EQ(localizer->OnLanguageChanged.Count(), before);
    localizer->SetCurrentLanguage(Language::Hindi);
    Frame();
}

}  // namespace
}  // namespace Zorvik::Localization
