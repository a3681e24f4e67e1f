/*
 * Checks the language files that ship with the game against each other and against the keys the
 * code uses. Shipped decodes a real file into a dictionary, KeysOf and KeysInSources reduce
 * dictionaries and source text to key sets, and the plain tests compare those sets. The
 * fixture-based tests instead swap the shipped assets in as the current resources, so that the
 * live localizer and the language screen run on the real texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "L10nFixture.h"
#include "app/CommandLine.h"
#include "core/PlayerSettings.h"
#include "l10n/BaseLocText.h"
#include "l10n/LanguageScreenView.h"
#include "l10n/LocaliserKeyConstants.h"
#include "l10n/Localizer.h"

namespace Zorvik::Localization {
namespace {

using Testing::HasDevanagari;
namespace fs = std::filesystem;
using Language = Localizer::SupportedLanguage;

fs::path ShippedAssets() { return App::AssetsFolder(App::ProcessEnvironment); }

Localizer::Dictionary Shipped(Language language) {
    const Engine::Resources assets(ShippedAssets());
    const auto text = assets.LoadText("Languages/" + Localizer::FileName(language));
    if (!text) {
        ADD_FAILURE() << "no language file for " << Localizer::FileName(language);
        // The failure is recorded without aborting, because the fatal ASSERT macros need a
        // function that returns void. Callers then go on with an empty dictionary.
        return {};
    }
    std::string error;
    auto dictionary = Localizer::DecodeLanguageFile(*text, error);
    if (!dictionary) ADD_FAILURE() << error;
    return dictionary.value_or(Localizer::Dictionary{});
}

std::set<std::string> KeysOf(const Localizer::Dictionary& dictionary) {
    std::set<std::string> keys;
    for (const auto& [key, text] : dictionary) keys.insert(key);
    return keys;
}

// Keys written into the game's sources: `key = "X"` on a label, or GetLocalizedValue("X").
std::set<std::string> KeysInSources() {
    // Two spellings lead to one captured key: key = "SELECT_LANGUAGE" and
    // GetLocalizedValue("SELECT_LANGUAGE" both yield SELECT_LANGUAGE. The key must start with a
    // capital letter, and the word boundary keeps a longer name that merely ends in "key" from
    // matching.
    static const std::regex pattern(R"re((?:\bkey\s*=\s*|GetLocalizedValue\(\s*)"([A-Z][A-Z0-9_]*)")re");
    std::set<std::string> keys;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(LUDO_SOURCE_ASSETS).parent_path() / "src")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream in(entry.path());
        const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::sregex_iterator it(source.begin(), source.end(), pattern), end; it != end; ++it)
            keys.insert((*it)[1].str());
    }
    // NoKey can be matched like a real key, but the language files are not asked to hold it.
    keys.erase(BaseLocText::NoKey);
    return keys;
}

TEST(LanguageFiles, BothFilesHoldTheSameKeys) {
    const auto english = Shipped(Language::English);
    const auto hindi = Shipped(Language::Hindi);
    // Two files that both failed to load would give equal, empty key sets, so one of them must be
    // shown to have content first.
    ASSERT_FALSE(english.empty());
    EXPECT_EQ(KeysOf(english), KeysOf(hindi));
}

TEST(LanguageFiles, EveryKeyTheCodeAsksForIsInBothFiles) {
    std::set<std::string> wanted(LocaliserKeyConstants::Keys().begin(), LocaliserKeyConstants::Keys().end());
    // The set collapses repeated keys, so a duplicate among the getters lowers the count. Adding
    // or removing a getter means changing this number too.
    EXPECT_EQ(wanted.size(), 127u) << "one getter per key, no key twice";
    const std::set<std::string> inSources = KeysInSources();
    // Guards against a scan that silently finds nothing, for instance after the pattern or the
    // source folder changes.
    EXPECT_TRUE(inSources.contains("SELECT_LANGUAGE")) << "the source scan finds the keys of labels";
    wanted.insert(inSources.begin(), inSources.end());
    for (const Language language : {Language::English, Language::Hindi}) {
        const auto dictionary = Shipped(language);
        for (const std::string& key : wanted)
            EXPECT_TRUE(dictionary.contains(key)) << key << " missing from " << Localizer::FileName(language);
    }
}

TEST(LanguageFiles, EveryTextIsFilledAndEveryHindiTextIsDevanagari) {
    for (const auto& [key, text] : Shipped(Language::English)) EXPECT_FALSE(text.empty()) << key;
    for (const auto& [key, text] : Shipped(Language::Hindi))
        EXPECT_TRUE(HasDevanagari(text)) << key << ": " << text;
}

class KeyGetterTest : public Testing::L10nFixture {};

TEST_F(KeyGetterTest, GettersReadTheLiveLocaliserByTheirOwnName) {
    Engine::Resources shipped(ShippedAssets());
    // The swap has to come before the first Localizer::Instance(), which loads the language file
    // from whatever resources are current.
    Engine::Resources::SetCurrent(&shipped);
    Localizer* localizer = Localizer::Instance();
    const auto english = Shipped(Language::English);
    EXPECT_EQ(LocaliserKeyConstants::REQUEST_NOT_COMPLETED(), english.at("REQUEST_NOT_COMPLETED"));
    EXPECT_EQ(LocaliserKeyConstants::FOLLOWERS_TEXT(), english.at("FOLLOWERS_TEXT"));
    localizer->SetCurrentLanguage(Language::Hindi);
    EXPECT_EQ(LocaliserKeyConstants::ERROR(), Shipped(Language::Hindi).at("ERROR"));
    // The local resources object dies at the end of the test while the engine lives on until
    // TearDown, so the fixture's own resources are put back first.
    Engine::Resources::SetCurrent(resources_.get());
}

TEST_F(KeyGetterTest, TheLanguageScreenAsksOnlyForKeysTheFilesHold) {
    Engine::Resources shipped(ShippedAssets());
    Engine::Resources::SetCurrent(&shipped);
    Localizer* localizer = Localizer::Instance();
    Core::PlayerSettings settings;
    BuildLanguageScreen(engine_->Scenes().PersistentScene().CreateRoot("Canvas"), settings, localizer);
    Frame();
    const auto english = Shipped(Language::English);
    const auto labels = engine_->Scenes().FindObjectsOfType<BaseLocText>();
    ASSERT_FALSE(labels.empty());
    // Checking the English file is enough here, since another test holds both files to the same
    // keys.
    for (const BaseLocText* label : labels) EXPECT_TRUE(english.contains(label->key)) << label->key;
    Engine::Resources::SetCurrent(resources_.get());
}

}  // namespace
}  // namespace Zorvik::Localization
