/*
 * Shapes Hindi text with a set of replacement rules, either for a caller or for the label, input
 * field or dropdown beside it. The element's unshaped text is remembered, so repeated shaping
 * starts from that and not from its own output. Rules are loaded in Start; until then, or if
 * loading fails, the set is empty and texts pass through unchanged.
 */
#include "l10n/CharReplacerHindi.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "l10n/Localizer.h"

namespace Zorvik::Localization {

std::string CharReplacerHindi::UpdateHindiText(std::string_view value) const {
    return rules_.Apply(std::string(value));
}

bool CharReplacerHindi::LoadAttributes() {
    // Emptied first, so a failed reload does not leave the previous rules in force.
    rules_ = HindiRuleSet();
    const auto file = Engine::Resources::Current().LoadText(fontFile);
    if (!file) {
        Engine::Log::Warning("Hindi rule file ", fontFile, " not found; Hindi texts are shown unshaped");
        return false;
    }
    auto parsed = HindiRuleSet::Parse(*file);
    // Index 1 of the variant is the error message, index 0 the rule set.
    if (parsed.index() == 1) {
        Engine::Log::Error("Hindi rule file ", fontFile, ": ", std::get<1>(parsed));
        return false;
    }
    rules_ = std::get<0>(std::move(parsed));
    return true;
}

void CharReplacerHindi::UpdateMe() {
    const std::string current = ElementText();
    // Our own output comes back as input on the next shaping; rules that reorder would garble it.
    if (!shaped_ || current != convertedValue_) originalText_ = current;
    convertedValue_ = UpdateHindiText(originalText_);
    shaped_ = true;
    WriteBack(convertedValue_);
    AdjustOutline();
}

void CharReplacerHindi::UpdateTextRuntime(const std::string& value) {
    if (text) {
        text->SetText(value);
    } else if (inputField) {
        inputField->SetTextWithoutNotify(value);
    } else if (dropDown && dropDown->captionText) {
        dropDown->captionText->SetText(value);
    }
    UpdateMe();
}

void CharReplacerHindi::Awake() {
    if (!text) text = GetComponent<Engine::Label>();
    if (!inputField) inputField = GetComponent<Engine::InputField>();
    if (!dropDown) dropDown = GetComponent<Engine::Dropdown>();
    RememberOutline();
}

void CharReplacerHindi::Start() {
    // Rules must be in place before shaping. If OnEnable shaped earlier with none, UpdateMe still
    // holds the unshaped text and starts from it.
    LoadAttributes();
    UpdateMe();
    StartRoutine(ShapeAtEndOfFrame());
}

void CharReplacerHindi::OnEnable() {
    UpdateMe();
    StartRoutine(ShapeAtEndOfFrame());
}

Engine::Routine CharReplacerHindi::ShapeAtEndOfFrame() {
    // Catches a text that another component sets later in the same frame.
    co_await Engine::EndOfFrame{};
    UpdateMe();
}

// Reads the first element present, whereas WriteBack writes to all of them: with a label and an
// input field, the label's text ends up in both.
std::string CharReplacerHindi::ElementText() const {
    if (text) return text->Text();
    if (inputField) return inputField->Text();
    if (dropDown && dropDown->captionText) return dropDown->captionText->Text();
    return {};
}

void CharReplacerHindi::WriteBack(const std::string& shaped) {
    if (text) text->SetText(shaped);
    if (inputField) inputField->SetTextWithoutNotify(shaped);
    if (dropDown && dropDown->captionText) dropDown->captionText->SetText(shaped);
}

void CharReplacerHindi::RememberOutline() {
    // Taken only once, before AdjustOutline changes the label. Reading it again would divide an
    // already thinned outline: 0.26, then 0.2, then about 0.15.
    if (outlineRemembered_ || !text) return;
    outlineColor_ = text->outlineColor;
    outlineThickness_ = text->outlineWidth;
    outlineRemembered_ = true;
}

void CharReplacerHindi::AdjustOutline() {
    RememberOutline();
    if (!text) return;
    if (Localizer::IsHindi()) {
        // Computed from the remembered values, so switching languages back and forth does not
        // drift; a width of 0.26 gives 0.2 in Hindi and 0.26 again after.
        text->outlineColor = outlineColor_.WithAlpha(0);
        text->outlineWidth = outlineThickness_ / HindiOutlineDivisor;
    } else {
        text->outlineColor = outlineColor_.WithAlpha(1);
        text->outlineWidth = outlineThickness_;
    }
}

}  // namespace Zorvik::Localization
