/*
 * Implements an editable text field. The text is held twice: chars_ as code points, which the
 * caret indexes, and text_ as UTF-8 for listeners and labels. Typed text passes through Insert and
 * Validate, and Changed then updates the labels and notifies; text set from code takes the same
 * route through Replace. Editing follows the selection: a click asks the EventSystem to select the
 * object, OnSelect starts editing, and OnDeselect ends it and reports the value.
 */
#include "engine/InputField.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"

namespace Zorvik::Engine {

namespace {

// Drops malformed input instead of replacing it. After a bad lead or continuation byte it moves on
// one byte and tries again, so the valid characters that follow survive.
std::u32string DecodeUtf8(std::string_view text) {
    // Indexed by sequence length: the lowest code point that needs that many bytes. It rejects
    // overlong forms: C0 AF decodes to 0x2F, below the 0x80 required for two bytes.
    static constexpr std::array<char32_t, 5> smallest{0, 0, 0x80, 0x800, 0x10000};
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if ((lead >> 5) == 0x6) {
            length = 2;
            cp = lead & 0x1f;
        } else if ((lead >> 4) == 0xe) {
            length = 3;
            cp = lead & 0x0f;
        } else if ((lead >> 3) == 0x1e) {
            length = 4;
            cp = lead & 0x07;
        } else {
            ++i;
            continue;
        }
        // A sequence cut off at the end of the text is dropped.
        if (i + length > text.size()) break;
        bool wellFormed = true;
        for (std::size_t k = 1; k < length && wellFormed; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            wellFormed = (next & 0xc0) == 0x80;
            cp = (cp << 6) | (next & 0x3f);
        }
        if (!wellFormed) {
            ++i;
            continue;
        }
        i += length;
        if (cp < smallest[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) continue;
        out.push_back(cp);
    }
    return out;
}

// Expects valid code points, as DecodeUtf8 yields them. U+00E9 becomes C3 A9: 0xc0 | 3, then 0x80
// | 0x29.
std::string EncodeUtf8(std::u32string_view chars) {
    std::string out;
    for (const char32_t cp : chars) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xc0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xe0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        }
    }
    return out;
}

// Covers the codes below the space, DEL, and the second control block up to 0x9f.
bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7f && ch < 0xa0); }
bool IsDigit(char32_t ch) { return ch >= '0' && ch <= '9'; }
bool IsUpperAscii(char32_t ch) { return ch >= 'A' && ch <= 'Z'; }
bool IsLowerAscii(char32_t ch) { return ch >= 'a' && ch <= 'z'; }
bool IsAsciiLetter(char32_t ch) { return IsUpperAscii(ch) || IsLowerAscii(ch); }

// Letters of the scripts names are typed in here: Latin (with its accented forms) and Devanagari,
// whose vowel signs are needed to spell a name.
bool IsNameLetter(char32_t ch) {
    if (IsAsciiLetter(ch)) return true;
    // The multiplication and division signs sit among the accented letters.
    if (ch >= 0xc0 && ch <= 0x24f) return ch != 0xd7 && ch != 0xf7;
    return ch >= 0x900 && ch <= 0x97f;
}

// Returns the character to insert, or 0 to refuse it, as the other filters here do. In "5" with
// the caret at 0 a minus is accepted and gives "-5"; in "1.5" a second point is refused.
char32_t NumberChar(std::u32string_view text, std::size_t pos, char32_t ch, bool decimal) {
    // Nothing may go in front of the sign.
    if (pos == 0 && !text.empty() && text.front() == '-') return 0;
    if (IsDigit(ch)) return ch;
    if (ch == '-') return pos == 0 ? ch : 0;
    if (ch == '.' && decimal && text.find(U'.') == std::u32string_view::npos) return ch;
    return 0;
}

char32_t NameChar(std::u32string_view text, std::size_t pos, char32_t ch) {
    // The start of the text counts as following a space, so the first letter is capitalised too.
    const char32_t before = pos > 0 ? text[pos - 1] : U' ';
    const char32_t after = pos < text.size() ? text[pos] : 0;
    if (IsNameLetter(ch)) {
        // Only ASCII letters change case: typing "mary ANN" gives "Mary Ann". After an apostrophe
        // the typed case is kept, so both "O'Brien" and "O'brien" can be entered.
        if (before == U' ' && IsLowerAscii(ch)) return ch - 'a' + 'A';
        if (before != U' ' && before != U'\'' && IsUpperAscii(ch)) return ch - 'A' + 'a';
        return ch;
    }
    if (ch == U'\'') {
        const bool hasApostrophe = text.find(U'\'') != std::u32string_view::npos;
        // One apostrophe per name, and it has to follow a letter.
        return before != U' ' && before != U'\'' && after != U'\'' && !hasApostrophe ? ch : 0;
    }
    // Refuses leading and doubled spaces, and a space right after an apostrophe.
    if (ch == U' ') return before != U' ' && before != U'\'' && after != U' ' ? ch : 0;
    return 0;
}

// Judges one character at its place, not the whole address, so unfinished text such as "a@" is
// accepted. It admits a single @ and no two dots side by side.
char32_t EmailChar(std::u32string_view text, std::size_t pos, char32_t ch) {
    static constexpr std::u32string_view allowed = U"!#$%&'*+-/=?^_`{|}~";
    if (IsAsciiLetter(ch) || IsDigit(ch)) return ch;
    if (ch == U'@') return text.find(U'@') == std::u32string_view::npos ? ch : 0;
    if (allowed.find(ch) != std::u32string_view::npos) return ch;
    if (ch == U'.') {
        const char32_t before = pos > 0 ? text[pos - 1] : U' ';
        const char32_t after = pos < text.size() ? text[pos] : U' ';
        return before != U'.' && after != U'.' ? ch : 0;
    }
    return 0;
}

}  // namespace

void InputField::SetText(const std::string& text) { Replace(DecodeUtf8(text), true); }

void InputField::SetTextWithoutNotify(const std::string& text) { Replace(DecodeUtf8(text), false); }

std::string InputField::ShownText() const {
    if (contentType == ContentType::Password || contentType == ContentType::Pin)
        return std::string(chars_.size(), '*');
    return text_;
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // Editing starts in OnSelect. If the field is already selected, SetSelected returns early and
    // the caret stays where it is.
    Engine::Current().Events().SetSelected(gameObject());
}

void InputField::OnSelect() {
    editing_ = true;
    caret_ = static_cast<int>(chars_.size());
}

void InputField::OnDeselect() {
    if (!editing_) return;
    editing_ = false;
    // Listeners get a copy, since one of them may change the text while the event is running.
    const std::string value = text_;
    OnEndEdit.Invoke(value);
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!editing_ || readOnly || !IsInteractable()) return;
    bool changed = false;
    // Insert stands first so that || cannot skip it after an earlier success. The whole batch then
    // raises a single change event.
    for (const char32_t ch : DecodeUtf8(utf8)) changed = Insert(ch) || changed;
    if (changed) Changed(true);
}

void InputField::OnKey(Key key) {
    if (!editing_) return;
    const int length = static_cast<int>(chars_.size());
    // A read-only field still handles caret movement, Enter and Tab; just the two deleting keys
    // test this.
    const bool editable = !readOnly && IsInteractable();
    switch (key) {
        case Key::Enter:
            Submit();
            break;
        case Key::Tab:
            SelectNextField();
            break;
        case Key::Left:
            caret_ = std::max(0, caret_ - 1);
            break;
        case Key::Right:
            caret_ = std::min(length, caret_ + 1);
            break;
        case Key::Home:
            caret_ = 0;
            break;
        case Key::End:
            caret_ = length;
            break;
        case Key::Backspace:
            if (!editable || caret_ == 0) break;
            // The caret stands between characters: at 3, it steps back to 2 and the character at
            // index 2 goes.
            chars_.erase(static_cast<std::size_t>(--caret_), 1);
            Changed(true);
            break;
        case Key::Delete:
            if (!editable || caret_ == length) break;
            chars_.erase(static_cast<std::size_t>(caret_), 1);
            Changed(true);
            break;
        case Key::Back:
            break;
    }
}

void InputField::Describe(WidgetInfo& info) const {
    Selectable::Describe(info);
    info.type = "InputField";
    info.text = ShownText();
}

void InputField::Start() { Refresh(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Ends editing without OnEndEdit; a later OnDeselect finds the flag off and returns.
    editing_ = false;
}

bool InputField::Insert(char32_t ch) {
    // A limit of 0 or less means no limit. It counts code points, not bytes.
    if (characterLimit > 0 && static_cast<int>(chars_.size()) >= characterLimit) return false;
    const char32_t accepted = Validate(ch);
    if (accepted == 0) return false;
    chars_.insert(static_cast<std::size_t>(caret_), 1, accepted);
    ++caret_;
    // Updated for every character because onValidateInput is given text_ and has to see those
    // inserted before it.
    text_ = EncodeUtf8(chars_);
    return true;
}

char32_t InputField::Validate(char32_t ch) const {
    if (IsControl(ch)) return 0;
    // A custom validator replaces the content type's rule, but control characters have already
    // been refused. The caret it receives counts code points, not bytes of the UTF-8 text.
    if (onValidateInput) return onValidateInput(text_, caret_, ch);
    const auto pos = static_cast<std::size_t>(caret_);
    switch (contentType) {
        case ContentType::IntegerNumber:
            return NumberChar(chars_, pos, ch, false);
        case ContentType::DecimalNumber:
            return NumberChar(chars_, pos, ch, true);
        case ContentType::Pin:
            return IsDigit(ch) ? ch : 0;
        case ContentType::Alphanumeric:
            return IsAsciiLetter(ch) || IsDigit(ch) ? ch : 0;
        case ContentType::Name:
            return NameChar(chars_, pos, ch);
        case ContentType::EmailAddress:
            return EmailChar(chars_, pos, ch);
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Password:
            return ch;
    }
    return 0;
}

void InputField::Replace(const std::u32string& text, bool notify) {
    const std::string before = text_;
    chars_.clear();
    text_.clear();
    caret_ = 0;
    // Goes through the same filter as typing, so the result may be shorter than the request: "12a"
    // in an integer field becomes "12". Starting from an empty text makes the limit and position
    // rules apply afresh.
    for (const char32_t ch : text) Insert(ch);
    Changed(notify && text_ != before);
}

void InputField::Changed(bool notify) {
    caret_ = std::min(caret_, static_cast<int>(chars_.size()));
    text_ = EncodeUtf8(chars_);
    // The labels are brought up to date before listeners run, so these see the field as it is
    // shown.
    Refresh();
    if (!notify) return;
    const std::string value = text_;
    OnValueChanged.Invoke(value);
}

void InputField::Submit() {
    const std::string value = text_;
    OnSubmit.Invoke(value);
    EventSystem& events = Engine::Current().Events();
    // A submit listener may already have moved the selection, which must then be left alone.
    // Otherwise deselecting ends the edit, so OnEndEdit follows OnSubmit.
    if (events.Selected() == gameObject()) events.SetSelected(nullptr);
}

void InputField::SelectNextField() {
    const auto fields = Engine::Current().Scenes().FindObjectsOfType<InputField>();
    const auto self = std::find(fields.begin(), fields.end(), this);
    if (self == fields.end()) return;
    const auto index = static_cast<std::size_t>(self - fields.begin());
    // Tries the other fields once, wrapping at the end: from index 2 of 3, step 1 gives 0.
    // Stopping before fields.size() keeps it from coming back to this field; if no other is
    // usable, the selection stays.
    for (std::size_t step = 1; step < fields.size(); ++step) {
        InputField* next = fields[(index + step) % fields.size()];
        if (!next->IsActiveAndEnabled() || !next->IsInteractable()) continue;
        Engine::Current().Events().SetSelected(next->gameObject());
        return;
    }
}

void InputField::Refresh() {
    if (Label* label = textComponent.Get()) {
        // Typed markup is to appear as plain characters, not be interpreted.
        label->richText = false;
        label->SetText(ShownText());
    }
    // The hint shows while the real text is empty.
    if (Label* hint = placeholder.Get()) hint->SetEnabled(text_.empty());
}

}  // namespace Zorvik::Engine
