#pragma once

#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Selectable.h"

namespace Zorvik::Engine {

// A single-line text box. A click selects it through the event system; while selected it takes the
// frame's typed text and editing keys at its caret. Text is UTF-8; positions and characterLimit count
// code points. textComponent shows the text (masked for Password and Pin), placeholder shows while the
// text is empty.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public ITextInputHandler {
public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,  // digits, one leading '-'
        DecimalNumber,  // as IntegerNumber plus one '.'
        Alphanumeric,   // ASCII letters and digits
        Name,           // letters, single spaces and one apostrophe; each word capitalised
        EmailAddress,   // ASCII letters, digits, one '@' and the other characters addresses allow
        Password,       // anything, shown as '*'
        Pin,            // digits, shown as '*'
    };
    // Returns the character to insert, or 0 to refuse it. When set it replaces the content type's check.
    using Validator = std::function<char32_t(const std::string& text, int pos, char32_t ch)>;

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit
    bool readOnly = false;
    Ref<Label> textComponent;
    Ref<Label> placeholder;
    Validator onValidateInput;
    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;
    Event<const std::string&> OnSubmit;

    const std::string& Text() const { return text_; }
    // Keeps what the content type, validator and limit accept, and moves the caret to the end.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    // The text as displayed.
    std::string ShownText() const;
    bool IsFocused() const { return editing_; }
    // Caret position in code points.
    int CaretPosition() const { return caret_; }

    void OnPointerClick(const PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    void OnKey(Key key) override;
    void Describe(WidgetInfo& info) const override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    bool Insert(char32_t ch);
    char32_t Validate(char32_t ch) const;
    void Replace(const std::u32string& text, bool notify);
    void Changed(bool notify);
    void Submit();
    void SelectNextField();
    void Refresh();

    std::u32string chars_;
    std::string text_;
    int caret_ = 0;
    bool editing_ = false;
};

}  // namespace Zorvik::Engine
