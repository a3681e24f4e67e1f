#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "l10n/CharReplacerHindi.h"

namespace Zorvik::Localization {

enum class TextFormat { DEFAULT = 0, ALL_UPPERCASE = 1, ALL_LOWERCASE = 2 };

// The texts of the chosen language, by key, from "Languages/english" or "Languages/hindi". One
// persistent instance lives for the run; labels re-read their texts when the language changes.
class Localizer : public Engine::Component {
public:
    enum class SupportedLanguage { English = 1, Hindi = 2 };
    using Dictionary = std::map<std::string, std::string, std::less<>>;

    // The live localiser: the first one in the loaded scenes, else a new "Localizer" object in the
    // active scene. Null only when no engine runs.
    static Localizer* Instance();
    // Whether a live localiser exists, without making one.
    static bool HasInstance();
    // Whether the live localiser shows Hindi; false when there is none.
    static bool IsHindi();

    // "english" or "hindi", in any case; nullopt for anything else.
    static std::optional<SupportedLanguage> ParseLanguageName(std::string_view name);
    // "english" or "hindi": the name of the language file.
    static std::string FileName(SupportedLanguage language);
    // A language file: one JSON object of key → text. Null members are skipped, members of any other
    // kind are skipped with a warning; nullopt (with the reason in `error`) when the text is not a
    // JSON object.
    static std::optional<Dictionary> DecodeLanguageFile(std::string_view text, std::string& error);

    // Raised when the language is set, before the new file is read. IsReady is false while it runs,
    // so a listener waits for IsReady before it reads a text.
    Engine::Event<> OnLanguageChanged;
    // The language to start in, in place of the stored choice; set before the localiser wakes.
    std::optional<SupportedLanguage> startLanguage;

    SupportedLanguage CurrentLanguage() const { return currentLanguage_; }
    // Stores the language, raises OnLanguageChanged and loads the language's file.
    void SetCurrentLanguage(SupportedLanguage language);
    // Logs the choice and switches to it unless it is already current: Hindi for Hindi, English for
    // any other value.
    void UpdateUserLanguage(Core::Language language);

    // The text of `key`: the trimmed key while no file has loaded, "Key: '<key>' not found!" when the
    // file lacks it. Hindi texts, and the text of "HINDI" in any language, come back shaped.
    std::string GetLocalizedValue(std::string_view key, TextFormat options = TextFormat::DEFAULT) const;
    // Reads the language's file without raising the change. A missing or malformed file keeps the
    // texts loaded before.
    void LoadLocalizedData(SupportedLanguage language);
    // False from the moment a language is set until its file has been read.
    bool IsReady() const { return isReady_; }

    const CharReplacerHindi& CharReplacer() const { return charReplacer_; }
    CharReplacerHindi& CharReplacer() { return charReplacer_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    SupportedLanguage StartLanguage() const;

    static inline Engine::Ref<Localizer> instance_;

    SupportedLanguage currentLanguage_ = SupportedLanguage::English;
    std::optional<Dictionary> localizedText_;
    bool isReady_ = false;
    CharReplacerHindi charReplacer_;
};

}  // namespace Zorvik::Localization
