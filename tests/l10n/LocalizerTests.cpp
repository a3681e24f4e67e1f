/*
 * Drives the localizer through its whole life: choosing a start language, loading a file, looking
 * up keys, switching and surviving scene unloads. The fixture writes small language files and one
 * replacement rule before the localizer is created, and each test then asks for the instance,
 * changes the language or the files, and checks texts, events and log lines. Most table-driven
 * tests share one localizer between cases, so each case sets its language itself. The start-up
 * test needs a new engine per case instead.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "L10nFixture.h"
#include "core/Enums.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "l10n/Localizer.h"

namespace Zorvik::Localization {
namespace {

using Engine::LogLevel;
using Language = Localizer::SupportedLanguage;

// Hindi lookups pass the shaper; this rule makes its work visible.
constexpr const char* VisibleRule =
    R"([{"Character": "ki", "CharacterCombinations": ["कि"], "CharName": "<ki>"}])";

class LocalizerTest : public Testing::L10nFixture {
protected:
    // RAW and HINDI hold the same Devanagari text in both files. A difference between languages in
    // what RAW returns therefore comes from the shaper and not from the file.
    void SetUp() override {
        L10nFixture::SetUp();
        WriteLanguages(R"({"GREETING": "Hello Player", "HINDI": "कि", "RAW": "कि", "MIXED": "Otp Code"})",
                       R"({"GREETING": "कितने otp", "HINDI": "कि", "RAW": "कि", "MIXED": "Otp कोड"})");
        Write("HindiReplacement.json", VisibleRule);
    }
};

TEST_F(LocalizerTest, StartsInTheStoredLanguageUnlessAStartLanguageIsSet) {
    struct Case {
        std::optional<int> stored;
        std::optional<Language> start;
        Language expected;
    };
    // A start language wins over the stored one, whichever way they differ. With none set, stored
    // 1 gives English and 2 gives Hindi, while a missing value or the unknown 7 falls back to
    // English.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, Language::English},
        {1, std::nullopt, Language::English},
        {2, std::nullopt, Language::Hindi},
        {7, std::nullopt, Language::English},
        {1, Language::Hindi, Language::Hindi},
        {2, Language::English, Language::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored.value_or(-1) << " start "
                                        << (c.start ? static_cast<int>(*c.start) : -1));
        // Assigning a new engine directly would construct it while the old one still exists, so
        // the old one is destroyed first.
        engine_.reset();
        engine_ = std::make_unique<Engine::Engine>();
        // Preferences and log lines belong to the fixture and outlive the engine. Left alone, the
        // previous case's stored language or load message could satisfy this one.
        prefs_.DeleteAll();
        lines_.clear();
        if (c.stored) Core::SecuredPlayerPrefs::SetInt("language", *c.stored);
        Localizer* localizer = nullptr;
        {
            // startLanguage has to be set before this scope closes. The checks that follow it
            // expect the language to be chosen and its file loaded already.
            const Engine::BuildScope scope;
            localizer = Localizer::Instance();
            ASSERT_NE(localizer, nullptr);
            localizer->startLanguage = c.start;
        }
        EXPECT_EQ(localizer->CurrentLanguage(), c.expected);
        EXPECT_TRUE(localizer->IsReady());
        EXPECT_EQ(localizer->GetLocalizedValue("RAW"), c.expected == Language::Hindi ? "<ki>" : "कि");
        EXPECT_TRUE(
            Logged(LogLevel::Info, c.expected == Language::Hindi ? "Languages/hindi" : "Languages/english"));
        // A language taken from the default or from startLanguage must not look like a choice the
        // user made.
        EXPECT_EQ(Core::SecuredPlayerPrefs::HasKey("language"), c.stored.has_value())
            << "starting stores nothing";
    }
}

TEST_F(LocalizerTest, OneInstanceLivesInInitAcrossSceneUnloads) {
    engine_->Scenes().RegisterScene("Menu", [](Engine::Scene&) {});
    engine_->Scenes().LoadScene("Menu");
    Localizer* first = Localizer::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->Path(), "Init/Localizer");
    EXPECT_EQ(Localizer::Instance(), first);

    // A second localizer placed in an ordinary scene must not replace the first, neither while
    // that scene is loaded nor after it has gone.
    Engine::GameObject* second = engine_->Scenes().GetSceneByName("Menu")->CreateRoot("SecondLocalizer");
    second->AddComponent<Localizer>();
    engine_->Scenes().UnloadSceneAsync("Menu");
    // The unload is spread over frames, so the test steps past AsyncFrames before it counts the
    // localizers that remain.
    Frame(Engine::SceneManager::AsyncFrames + 1);

    EXPECT_EQ(Localizer::Instance(), first);
    EXPECT_EQ(engine_->Scenes().FindObjectsOfType<Localizer>().size(), 1u);
}

TEST_F(LocalizerTest, LookupAppliesTheFormatAndShapesHindi) {
    struct Case {
        Language language;
        const char* key;
        TextFormat options;
        std::string expected;
    };
    // The case change comes before the shaping: "कितने otp" in upper case gives "<ki>तने OTP",
    // where the opposite order would give "<KI>". The message for an unknown key is left out of
    // the formatting, so NOPE keeps its lower-case "not found!" even under ALL_UPPERCASE.
    const std::vector<Case> cases = {
        {Language::English, "GREETING", TextFormat::DEFAULT, "Hello Player"},
        {Language::English, "GREETING", TextFormat::ALL_UPPERCASE, "HELLO PLAYER"},
        {Language::English, "GREETING", TextFormat::ALL_LOWERCASE, "hello player"},
        {Language::English, "RAW", TextFormat::DEFAULT, "कि"},
        // "HINDI" names the Hindi language in Devanagari, so it is shaped in English too.
        {Language::English, "HINDI", TextFormat::DEFAULT, "<ki>"},
        {Language::English, "NOPE", TextFormat::DEFAULT, "Key: 'NOPE' not found!"},
        // Blanks are only trimmed while no file has loaded.
        {Language::English, " GREETING ", TextFormat::DEFAULT, "Key: ' GREETING ' not found!"},
        {Language::English, "greeting", TextFormat::DEFAULT, "Key: 'greeting' not found!"},
        {Language::Hindi, "GREETING", TextFormat::DEFAULT, "<ki>तने otp"},
        {Language::Hindi, "GREETING", TextFormat::ALL_UPPERCASE, "<ki>तने OTP"},
        {Language::Hindi, "MIXED", TextFormat::ALL_LOWERCASE, "otp कोड"},
        {Language::Hindi, "NOPE", TextFormat::ALL_UPPERCASE, "Key: 'NOPE' not found!"},
    };
    Localizer* localizer = Localizer::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        localizer->SetCurrentLanguage(c.language);
        EXPECT_EQ(localizer->GetLocalizedValue(c.key, c.options), c.expected);
    }
    EXPECT_TRUE(Logged(LogLevel::Warning, "Key: 'NOPE' not found!"));
}

TEST_F(LocalizerTest, BeforeAnyFileLoadsTheTrimmedKeyComesBack) {
    // The file must be gone before the instance is created, because creation is what tries to load
    // it.
    Remove("Languages/english.json");
    Localizer* localizer = Localizer::Instance();
    EXPECT_TRUE(Logged(LogLevel::Error, "Cannot find file!"));
    // A failed load still ends in the ready state, so code that waits for IsReady does not wait
    // forever.
    EXPECT_TRUE(localizer->IsReady());
    EXPECT_EQ(localizer->GetLocalizedValue("  GREETING \t"), "GREETING");
    // The requested format is not applied to a key handed back this way: ALL_LOWERCASE still
    // returns GREETING in capitals.
    EXPECT_EQ(localizer->GetLocalizedValue("GREETING", TextFormat::ALL_LOWERCASE), "GREETING");
}

TEST_F(LocalizerTest, AFileThatCannotBeReadKeepsThePreviousTexts) {
    Localizer* localizer = Localizer::Instance();
    // The entries stand for a missing file, valid JSON of the wrong kind, JSON cut off midway, and
    // bytes that are not valid UTF-8. The empty entry removes the file instead of writing it.
    for (const char* hindi : {"", "[\"not\", \"an object\"]", "{\"GREETING\": ", "\xff\xfe{}"}) {
        SCOPED_TRACE(hindi);
        // Going back to English first makes the English texts the previous ones in every round.
        localizer->SetCurrentLanguage(Language::English);
        if (*hindi)
            Write("Languages/hindi.json", hindi);
        else
            Remove("Languages/hindi.json");
        // Cleared after the switch to English, so the error checked below can come from the Hindi
        // load alone.
        lines_.clear();

        localizer->SetCurrentLanguage(Language::Hindi);
        EXPECT_TRUE(localizer->IsReady());
        EXPECT_TRUE(Logged(LogLevel::Error, *hindi ? "Languages/hindi" : "Cannot find file!"));
        // The language is Hindi by now but the dictionary is still the English one, so a failed
        // switch leaves readable text instead of bare keys.
        EXPECT_EQ(localizer->GetLocalizedValue("GREETING"), "Hello Player");
    }
}

TEST_F(LocalizerTest, MembersThatAreNotTextsAreSkipped) {
    std::string error;
    const auto decoded =
        Localizer::DecodeLanguageFile(R"({"A": "a", "B": 2, "C": null, "D": ["d"], "E": ""})", error);
    ASSERT_TRUE(decoded);
    // An empty string is still a text and stays, while the number, the null and the array are
    // dropped without failing the file.
    EXPECT_EQ(*decoded, (Localizer::Dictionary{{"A", "a"}, {"E", ""}}));
    EXPECT_TRUE(Logged(LogLevel::Warning, "B"));
    // The text parses as JSON, but a root that is not an object gives no dictionary at all and
    // sets the error.
    EXPECT_FALSE(Localizer::DecodeLanguageFile("[]", error));
    EXPECT_EQ(error, "not a JSON object");
}

// A listener told of the change may only trust the texts once IsReady holds again; reading while
// IsReady still shows the old file would keep the old language on screen.
TEST_F(LocalizerTest, TheChangeIsRaisedWithIsReadyFalseAndTheNewLanguageSet) {
    Localizer* localizer = Localizer::Instance();
    struct Seen {
        bool ready;
        Language language;
    };
    std::vector<Seen> seen;
    const auto token = localizer->OnLanguageChanged.Add([&] {
        seen.push_back({localizer->IsReady(), localizer->CurrentLanguage()});
    });

    localizer->SetCurrentLanguage(Language::Hindi);
    localizer->OnLanguageChanged.Remove(token);

    // The listener has run by the time SetCurrentLanguage returns, and exactly once for one
    // switch.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].ready);
    EXPECT_EQ(seen[0].language, Language::Hindi);
    EXPECT_TRUE(localizer->IsReady());
    EXPECT_EQ(localizer->GetLocalizedValue("GREETING"), "<ki>तने otp");
}

TEST_F(LocalizerTest, AChoiceMadeWhileTheChangeIsRaisedIsTheOneLoaded) {
    Localizer* localizer = Localizer::Instance();
    bool switchedBack = false;
    const auto token = localizer->OnLanguageChanged.Add([&] {
        if (switchedBack) return;
        // Set before the nested call, because that call can raise the event again and would
        // otherwise recurse without end.
        switchedBack = true;
        localizer->SetCurrentLanguage(Language::English);
    });
    localizer->SetCurrentLanguage(Language::Hindi);
    localizer->OnLanguageChanged.Remove(token);

    // The outer switch to Hindi continues after the listener returns. It must not load the Hindi
    // file over the English one chosen in the meantime.
    EXPECT_EQ(localizer->CurrentLanguage(), Language::English);
    EXPECT_EQ(localizer->GetLocalizedValue("GREETING"), "Hello Player");
}

TEST_F(LocalizerTest, UpdateUserLanguageSwitchesOnlyWhenTheLanguageDiffers) {
    struct Case {
        Language current;
        Core::Language requested;
        Language expected;
        int changes;
        const char* logged;
    };
    // None counts as English: from Hindi it causes one change, from English none. The log line
    // names the requested value and is written even when nothing changes.
    const std::vector<Case> cases = {
        {Language::English, Core::Language::Hindi, Language::Hindi, 1, "Language Set to : Hindi"},
        {Language::Hindi, Core::Language::Hindi, Language::Hindi, 0, "Language Set to : Hindi"},
        {Language::Hindi, Core::Language::English, Language::English, 1, "Language Set to : English"},
        {Language::Hindi, Core::Language::None, Language::English, 1, "Language Set to : None"},
        {Language::English, Core::Language::None, Language::English, 0, "Language Set to : None"},
    };
    Localizer* localizer = Localizer::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // The starting language is set before the listener is added, so this switch is not counted
        // among the changes.
        localizer->SetCurrentLanguage(c.current);
        int changes = 0;
        const auto token = localizer->OnLanguageChanged.Add([&] { ++changes; });
        lines_.clear();
        localizer->UpdateUserLanguage(c.requested);
        localizer->OnLanguageChanged.Remove(token);
        EXPECT_EQ(localizer->CurrentLanguage(), c.expected);
        EXPECT_EQ(changes, c.changes);
        EXPECT_TRUE(Logged(LogLevel::Info, c.logged));
    }
}

TEST_F(LocalizerTest, LanguageNamesParseInAnyCase) {
    EXPECT_EQ(Localizer::ParseLanguageName("english"), Language::English);
    EXPECT_EQ(Localizer::ParseLanguageName("Hindi"), Language::Hindi);
    // An abbreviation is refused, not matched as a prefix, and the empty name gives no language
    // either.
    EXPECT_EQ(Localizer::ParseLanguageName("hi"), std::nullopt);
    EXPECT_EQ(Localizer::ParseLanguageName(""), std::nullopt);
}

}  // namespace
}  // namespace Zorvik::Localization
