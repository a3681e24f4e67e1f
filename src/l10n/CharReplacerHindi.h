#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Dropdown.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Types.h"
#include "l10n/CharacterAttributesHindi.h"

namespace Zorvik::Localization {

// Rewrites Hindi text with the rules of the rule file. Used two ways: as a plain object that other
// code asks to shape a text (UpdateHindiText), and as a component beside a label, input field or
// dropdown that shapes that element's own text when it starts, when it is enabled and at the end of
// those frames.
class CharReplacerHindi : public Engine::Component {
public:
    static constexpr const char* DefaultRuleFile = "HindiReplacement";
    // Hindi labels draw their outline this much thinner (and transparent).
    static constexpr float HindiOutlineDivisor = 1.3f;

    // The rule file resource.
    std::string fontFile = DefaultRuleFile;
    // The elements shaped by UpdateMe; found on the same object when left empty.
    Engine::Ref<Engine::Label> text;
    Engine::Ref<Engine::InputField> inputField;
    Engine::Ref<Engine::Dropdown> dropDown;

    // The text with every rule applied; the own element is not touched.
    std::string UpdateHindiText(std::string_view value) const;
    // Reads the rule file. A missing file leaves the rules empty; a malformed one is logged as an
    // error and leaves them empty too. False in both cases.
    bool LoadAttributes();
    void SetAttributes(HindiRuleSet rules) { rules_ = std::move(rules); }
    const std::vector<CharacterAttributesHindi>& CharacterAttributes() const { return rules_.Records(); }

    // Shapes the element's unshaped text and writes the result to every element present. The
    // element's text is taken as unshaped unless it is still what the last shaping wrote, so
    // shaping again gives the same text as shaping once.
    void UpdateMe();
    void UpdateText() { UpdateMe(); }
    // Puts `value` into the label, else the input field, else the dropdown's caption, then shapes.
    void UpdateTextRuntime(const std::string& value);

    // The text before and after the last shaping.
    const std::string& OriginalText() const { return originalText_; }
    const std::string& ConvertedValue() const { return convertedValue_; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    Engine::Routine ShapeAtEndOfFrame();
    std::string ElementText() const;
    void WriteBack(const std::string& shaped);
    void RememberOutline();
    void AdjustOutline();

    HindiRuleSet rules_;
    std::string originalText_;
    std::string convertedValue_;
    bool shaped_ = false;
    bool outlineRemembered_ = false;
    Engine::Color outlineColor_ = Engine::Color::Black();
    float outlineThickness_ = 0;
};

}  // namespace Zorvik::Localization
