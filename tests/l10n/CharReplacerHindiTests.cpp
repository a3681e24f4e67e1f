/*
 * Checks the component that rewrites Hindi text by replacement rules and puts the result into the
 * label, input field or dropdown caption beside it. Most tests use one rule that turns "कि" into
 * the sign followed by the consonant. Because applying it twice gives a wrong result, the shaper
 * has to keep the original text and start from it each time. Rules come from the file named in
 * fontFile, which must be set before they are loaded. Outline handling and failing rule files are
 * covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "L10nFixture.h"
#include "app/CommandLine.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "l10n/CharReplacerHindi.h"
#include "l10n/DropDownHindi.h"
#include "l10n/Localizer.h"

namespace Zorvik::Localization {
namespace {

using Engine::LogLevel;
using Language = Localizer::SupportedLanguage;

// Moves the short-i sign in front of its consonant, the way a font without reordering needs it.
// Shaped output that is shaped again moves the sign once more.
constexpr const char* ReorderRule =
    R"([{"AppendBefore": true, "CharName": "क", "CharacterHexValue2": "93F", "CharacterCombinations": ["कि"]}])";

// Both language files are empty because these tests set their texts directly and need the language
// just as a switch.
class CharReplacerTest : public Testing::L10nFixture {
protected:
    void SetUp() override {
        L10nFixture::SetUp();
        WriteLanguages("{}", "{}");
        Write("Rules.json", ReorderRule);
    }

    Engine::GameObject* Object(const char* name) {
        return engine_->Scenes().PersistentScene().CreateRoot(name);
    }

    // A label with the shaper beside it, reading the fixture rules.
    CharReplacerHindi* ShapedLabel(const std::string& text, float outline = 0) {
        Engine::GameObject* object = Object("Label");
        auto* label = object->AddComponent<Engine::Label>();
        // The text and the outline are set before the shaper is added, so it finds the label in
        // its starting state.
        label->SetText(text);
        label->outlineColor = Engine::Color::Rgb(0x112233);
        label->outlineWidth = outline;
        auto* shaper = object->AddComponent<CharReplacerHindi>();
        // Set after AddComponent but before the first Frame(), by whose end the tests expect the
        // rules to be loaded.
        shaper->fontFile = "Rules";
        return shaper;
    }
};

TEST_F(CharReplacerTest, ShapingAgainGivesTheSameTextAsShapingOnce) {
    // The input is क, क, sign. The rule matches the last two and swaps them, giving क, sign, क.
    // That output contains the sequence again, at its start, so a second pass would give sign, क,
    // क.
    CharReplacerHindi* shaper = ShapedLabel("ककि");
    Frame(3);
    ASSERT_EQ(shaper->CharacterAttributes().size(), 1u);
    EXPECT_EQ(shaper->text->Text(), "किक");
    EXPECT_EQ(shaper->UpdateHindiText("किक"), "िकक") << "the fixture garbles shaped text fed back in";

    // The label holds shaped text by now. Repeated updates and a disable and enable must both
    // recognise it as the shaper's own output and leave OriginalText alone.
    for (int i = 0; i < 3; ++i) shaper->UpdateMe();
    shaper->gameObject()->SetActive(false);
    shaper->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(shaper->text->Text(), "किक");
    EXPECT_EQ(shaper->OriginalText(), "ककि");
    EXPECT_EQ(shaper->ConvertedValue(), "किक");
}

TEST_F(CharReplacerTest, ANewTextIsShapedFromItself) {
    CharReplacerHindi* shaper = ShapedLabel("कि");
    Frame();
    // This text differs from the shaper's last output, so it counts as a new original and replaces
    // the old one.
    shaper->text->SetText("किताब");
    shaper->UpdateMe();
    EXPECT_EQ(shaper->text->Text(), "िकताब");
    EXPECT_EQ(shaper->OriginalText(), "किताब");

    // The first sign follows ब, which the rule does not mention, and stays put. Just the closing
    // "कि" is swapped, so two signs end up side by side.
    shaper->UpdateTextRuntime("बिकि");
    EXPECT_EQ(shaper->text->Text(), "बििक");
}

TEST_F(CharReplacerTest, TextSetLaterInTheFrameIsShapedAtItsEnd) {
    CharReplacerHindi* shaper = ShapedLabel("");
    // Sets the label from its own Start(), on an object created after the shaper's. The label is
    // empty until then, so the shaper has to look at it again later in the same frame.
    struct Setter : Engine::Component {
        Engine::Label* label = nullptr;
        void Start() override { label->SetText("कि"); }
    };
    Engine::GameObject* other = Object("Other");
    // The pointer has to be filled in before Frame(), because Start() uses it unchecked.
    other->AddComponent<Setter>()->label = shaper->text.Get();
    Frame();
    EXPECT_EQ(shaper->text->Text(), "िक");
}

TEST_F(CharReplacerTest, TheElementIsTheLabelElseTheInputElseTheDropdownCaption) {
    struct Case {
        bool label;
        bool input;
        bool dropdown;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, true}, Case{false, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.label << c.input << c.dropdown);
        // The elements go onto the object before the shaper does, so they are there when it looks
        // for them.
        Engine::GameObject* object = Object("Element");
        Engine::Label* label = c.label ? object->AddComponent<Engine::Label>() : nullptr;
        auto* input = c.input ? object->AddComponent<Engine::InputField>() : nullptr;
        Engine::Label* caption = nullptr;
        if (c.dropdown) {
            auto* dropdown = object->AddComponent<Engine::Dropdown>();
            // The caption sits on a child object, which keeps it from being taken for the label on
            // the shaper's own object.
            caption = Engine::GameObject::Create("Caption", object)->AddComponent<Engine::Label>();
            dropdown->captionText = caption;
        }
        auto* shaper = object->AddComponent<CharReplacerHindi>();
        auto* picker = object->AddComponent<DropDownHindi>();
        picker->hindiText = Engine::GameObject::Create("Shown", object)->AddComponent<Engine::Label>();
        picker->hindiDropdown = shaper;
        shaper->fontFile = "Rules";
        // Called by hand because no frame has run for this object yet.
        shaper->LoadAttributes();

        shaper->UpdateTextRuntime("कि");
        // Every element present gets the result.
        if (label) {
            EXPECT_EQ(label->Text(), "िक");
        }
        if (input) {
            EXPECT_EQ(input->Text(), "िक");
        }
        if (caption) {
            EXPECT_EQ(caption->Text(), "िक");
        }

        // Copies the shaped text into the picker's own label, whichever kind of element the shaper
        // works on.
        picker->GetHindiText();
        EXPECT_EQ(picker->hindiText->Text(), "िक");
        // Removes the element before the next pass creates one with the same name.
        Engine::Destroy(object);
        Frame();
    }
}

TEST_F(CharReplacerTest, HindiHidesTheOutlineAndEnglishRestoresIt) {
    Localizer* localizer = Localizer::Instance();
    CharReplacerHindi* shaper = ShapedLabel("कि", 6.5f);
    Frame();
    // With English current the outline is left as the label had it.
    EXPECT_FLOAT_EQ(shaper->text->outlineWidth, 6.5f);
    EXPECT_FLOAT_EQ(shaper->text->outlineColor.a, 1);

    localizer->SetCurrentLanguage(Language::Hindi);
    shaper->UpdateMe();
    // Hindi makes the outline transparent and divides its width by 1.3, so 6.5 becomes 5. The
    // colour channels stay, and the original width must be kept so that English restores 6.5
    // without dividing again.
    EXPECT_FLOAT_EQ(shaper->text->outlineColor.a, 0);
    EXPECT_FLOAT_EQ(shaper->text->outlineWidth, 6.5f / 1.3f);
    EXPECT_FLOAT_EQ(shaper->text->outlineColor.r, Engine::Color::Rgb(0x112233).r);

    localizer->SetCurrentLanguage(Language::English);
    shaper->UpdateMe();
    EXPECT_FLOAT_EQ(shaper->text->outlineColor.a, 1);
    EXPECT_FLOAT_EQ(shaper->text->outlineWidth, 6.5f);
}

TEST_F(CharReplacerTest, AMissingOrMalformedRuleFileLeavesTextsUnshaped) {
    struct Case {
        const char* file;
        const char* content;
        LogLevel level;
        const char* logged;
    };
    // A file that is absent is a warning, while one that is present but unusable is an error. A
    // null content means that no file is written.
    const std::vector<Case> cases = {
        {"Absent", nullptr, LogLevel::Warning, "Absent not found"},
        {"Broken", R"([{"CharacterHexValue": "zz", "CharacterCombinations": ["कि"]}])", LogLevel::Error,
         "CharacterHexValue \"zz\""},
        {"NotRules", R"({"CharName": "x"})", LogLevel::Error, "not a JSON array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.content) Write(std::string(c.file) + ".json", c.content);
        CharReplacerHindi shaper;
        // Starts with working rules so that the failed load has to clear them. If they survived,
        // "किताब" below would come out reordered.
        shaper.SetAttributes(std::get<0>(HindiRuleSet::Parse(ReorderRule)));
        shaper.fontFile = c.file;
        EXPECT_FALSE(shaper.LoadAttributes());
        EXPECT_TRUE(shaper.CharacterAttributes().empty());
        EXPECT_EQ(shaper.UpdateHindiText("किताब"), "किताब");
        EXPECT_TRUE(Logged(c.level, c.logged));
    }
}

TEST_F(CharReplacerTest, TheShippedRuleFileIsEmptySoHarfBuzzDoesTheShaping) {
    Engine::Resources shipped(App::AssetsFolder(App::ProcessEnvironment));
    // The current resources are a static pointer, and shipped is a local object, so the fixture's
    // resources must be put back before the test returns.
    Engine::Resources::SetCurrent(&shipped);
    CharReplacerHindi shaper;
    // An empty rule list counts as a successful load, unlike a missing file, and leaves the text
    // as it was.
    EXPECT_TRUE(shaper.LoadAttributes());
    EXPECT_TRUE(shaper.CharacterAttributes().empty());
    EXPECT_EQ(shaper.UpdateHindiText("हिन्दी"), "हिन्दी");
    Engine::Resources::SetCurrent(resources_.get());
}

}  // namespace
}  // namespace Zorvik::Localization
