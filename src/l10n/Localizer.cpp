/*
 * Loads the texts of one language into a map and answers lookups by key, with case change and
 * Hindi shaping applied to the result. A single live instance is tracked in instance_: Instance
 * finds or creates it, Awake claims the place, loads the shaping rules and sets the start
 * language, and OnDestroy gives it up. Setting a language records it, clears the ready flag,
 * raises the change event and only then reads the file. A failed load still ends in the ready
 * state, with the earlier texts in place.
 */
#include "l10n/Localizer.h"

#include <nlohmann/json.hpp>

#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace Zorvik::Localization {

namespace {

// Key of the text that is shaped even while English is current; the language screen uses it for
// its Hindi option.
constexpr std::string_view ShapedInEveryLanguage = "HINDI";
constexpr std::string_view Blanks = " \t\r\n\f\v";

// The result is a view into the caller's bytes, which must outlive it. For " AB " the first
// non-blank is at 1 and the last at 2, so the length is 2 - 1 + 1 = 2.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// ASCII only: Devanagari has no case, and the bytes of other scripts stay as they are.
std::string ChangeCase(std::string text, TextFormat options) {
    if (options == TextFormat::DEFAULT) return text;
    const bool upper = options == TextFormat::ALL_UPPERCASE;
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

const char* LanguageName(Localizer::SupportedLanguage language) {
    return language == Localizer::SupportedLanguage::Hindi ? "Hindi" : "English";
}

const char* LanguageName(Core::Language language) {
    switch (language) {
        case Core::Language::English:
            return "English";
        case Core::Language::Hindi:
            return "Hindi";
        case Core::Language::None:
            break;
    }
    return "None";
}

}  // namespace

Localizer* Localizer::Instance() {
    // An instance waiting to be destroyed counts as gone, so a replacement can be found or made
    // before it disappears.
    if (Localizer* live = instance_.Get(); live && !live->IsDestroyPending()) return live;
    if (!Engine::Engine::HasCurrent()) return nullptr;
    Engine::SceneManager& scenes = Engine::Engine::Current().Scenes();
    if (Localizer* found = scenes.FindObjectOfType<Localizer>()) {
        instance_ = found;
        return found;
    }
    // Without an active scene the object starts in the persistent one; otherwise Awake moves it
    // there.
    Engine::Scene* active = scenes.ActiveScene();
    Engine::Scene& scene = active ? *active : scenes.PersistentScene();
    Localizer* created = scene.CreateRoot("Localizer")->AddComponent<Localizer>();
    // Inside a build scope its Awake comes later; until then it is the instance all the same.
    instance_ = created;
    return created;
}

bool Localizer::HasInstance() {
    const Localizer* live = instance_.Get();
    return live && !live->IsDestroyPending();
}

bool Localizer::IsHindi() {
    return HasInstance() && instance_->CurrentLanguage() == SupportedLanguage::Hindi;
}

std::optional<Localizer::SupportedLanguage> Localizer::ParseLanguageName(std::string_view name) {
    const std::string lower = ChangeCase(std::string(name), TextFormat::ALL_LOWERCASE);
    if (lower == "english") return SupportedLanguage::English;
    if (lower == "hindi") return SupportedLanguage::Hindi;
    return std::nullopt;
}

std::string Localizer::FileName(SupportedLanguage language) {
    return language == SupportedLanguage::Hindi ? "hindi" : "english";
}

std::optional<Localizer::Dictionary> Localizer::DecodeLanguageFile(std::string_view text,
                                                                   std::string& error) {
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value.
    const nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Dictionary dictionary;
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_string()) {
            dictionary.emplace(key, value.get<std::string>());
        } else if (!value.is_null()) {
            Engine::Log::Warning("language file: the text of ", key, " is not a string; skipped");
        }
    }
    return dictionary;
}

// A listener may call this again from the event. If it picks Hindi during a switch to English, the
// inner call loads Hindi, and the outer call then loads Hindi once more, not English.
void Localizer::SetCurrentLanguage(SupportedLanguage language) {
    currentLanguage_ = language;
    // Before the change is raised: a label told of it must not take the old texts for the new.
    isReady_ = false;
    OnLanguageChanged.Invoke();
    // A listener may have chosen again; the last choice is the one to load.
    LoadLocalizedData(currentLanguage_);
}

void Localizer::UpdateUserLanguage(Core::Language language) {
    const SupportedLanguage chosen =
        language == Core::Language::Hindi ? SupportedLanguage::Hindi : SupportedLanguage::English;
    Engine::Log::Info("Language Set to : ", LanguageName(language));
    if (currentLanguage_ != chosen) SetCurrentLanguage(chosen);
}

std::string Localizer::GetLocalizedValue(std::string_view key, TextFormat options) const {
    if (!localizedText_) return std::string(Trim(key));
    const auto found = localizedText_->find(key);
    if (found == localizedText_->end()) {
        Engine::Log::Warning("Key: '", key, "' not found!");
        return "Key: '" + std::string(key) + "' not found!";
    }
    // Case changes before shaping, so it acts on the file's text and never on the shaper's output.
    std::string value = ChangeCase(found->second, options);
    if (currentLanguage_ == SupportedLanguage::Hindi || key == ShapedInEveryLanguage)
        value = charReplacer_.UpdateHindiText(value);
    return value;
}

void Localizer::LoadLocalizedData(SupportedLanguage language) {
    isReady_ = false;
    Engine::Log::Info("Loading language ", LanguageName(language));
    const std::string path = "Languages/" + FileName(language);
    Engine::Log::Info(path);
    if (const auto file = Engine::Resources::Current().LoadText(path)) {
        std::string error;
        if (auto dictionary = DecodeLanguageFile(*file, error)) {
            localizedText_ = std::move(*dictionary);
            Engine::Log::Info("Data loaded, dictionary contains: ", localizedText_->size(), " entries");
        } else {
            Engine::Log::Error("Language file ", path, " is ", error, "; the previous texts stay");
        }
    } else {
        Engine::Log::Error("Cannot find file!");
    }
    // Set after a failed load too, or listeners waiting for IsReady would wait on.
    isReady_ = true;
}

void Localizer::Awake() {
    // A second localiser destroys its whole object and returns before it loads anything, so the
    // live one is not disturbed. The test against this is needed because Instance may have stored
    // this very object before its Awake ran.
    if (Localizer* live = instance_.Get(); live && live != this && !live->IsDestroyPending()) {
        Engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    Engine::SceneManager& scenes = Engine::Engine::Current().Scenes();
    if (gameObject()->GetScene() != &scenes.PersistentScene()) scenes.DontDestroyOnLoad(gameObject());
    // The shaping rules come before the language, since a text may be asked for as soon as the
    // file has loaded.
    charReplacer_.LoadAttributes();
    SetCurrentLanguage(StartLanguage());
}

void Localizer::OnDestroy() {
    // A duplicate that Awake turned away must not clear the reference to the live instance.
    if (instance_.Get() == this) instance_ = nullptr;
}

Localizer::SupportedLanguage Localizer::StartLanguage() const {
    if (startLanguage) return *startLanguage;
    constexpr std::string_view key = Core::PlayerPrefsConstants::LANGUAGE;
    if (!Core::SecuredPlayerPrefs::HasKey(key)) return SupportedLanguage::English;
    // The stored number is compared with the enum value, so 2 gives Hindi, while 1 or any other
    // number gives English.
    return Core::SecuredPlayerPrefs::GetInt(key) == static_cast<int>(SupportedLanguage::Hindi)
               ? SupportedLanguage::Hindi
               : SupportedLanguage::English;
}

}  // namespace Zorvik::Localization
