/*
 * Runs an input field inside an Engine and checks how typed, tapped and scripted changes reach its
 * text, its label, the selection and its callbacks. The helpers queue pointer, text or key events
 * and then run one frame, so effects are read after that Step. Typed text goes to the selected
 * field, which is why the tests tap a field before typing. The fixture keeps raw pointers to scene
 * objects, so a test that destroys one must not use it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Label.h"

using namespace Zorvik::Engine;

namespace {

using Type = InputField::ContentType;

class InputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = engine_.Scenes().PersistentScene().CreateRoot("Root");
        root_->Rect().Stretch();
        field_ = MakeField("Field", {0, -200});
    }
    // Needs root_ to exist, since the new object is parented to it. The text and placeholder
    // labels are children assigned to the field by hand.
    InputField* MakeField(const std::string& name, Vec2 offset) {
        GameObject* object = GameObject::Create(name, root_);
        object->Rect().Center({400, 80}, offset);
        object->AddComponent<Image>();
        auto* input = object->AddComponent<InputField>();
        GameObject* text = GameObject::Create("Text", object);
        text->Rect().Stretch();
        input->textComponent = text->AddComponent<Label>();
        GameObject* hint = GameObject::Create("Placeholder", object);
        hint->Rect().Stretch();
        input->placeholder = hint->AddComponent<Label>();
        input->placeholder->SetText("Enter text");
        return input;
    }
    void Step() { engine_.Frame(1.0 / 60); }
    void TapAt(Vec2 at) {
        // Down and Up at the same point go into one frame and together make a tap.
        engine_.GetInput().QueuePointer({PointerEvent::Type::Down, at, {}});
        engine_.GetInput().QueuePointer({PointerEvent::Type::Up, at, {}});
        Step();
    }
    void Focus(InputField* input) { TapAt(input->gameObject()->ScreenRect().Center()); }
    // Shares its name with the ContentType alias. Type("x") calls this method, while in Type::Pin
    // the lookup before :: ignores functions and finds the alias.
    void Type(const std::string& text) {
        engine_.GetInput().QueueText(text);
        Step();
    }
    void Press(Key key) {
        engine_.GetInput().QueueKey(key);
        Step();
    }

    Engine engine_;
    GameObject* root_ = nullptr;
    InputField* field_ = nullptr;
};

struct ValidationCase {
    Type type;
    const char* typed;
    const char* text;
    const char* shown;
};

TEST_F(InputFieldTest, EachContentTypeKeepsOnlyWhatItAllows) {
    // Rejected characters vanish without stopping the rest: "-12-3a4.5" as an integer loses the
    // second minus, the a and the dot, giving "-12345". Name drops leading and doubled spaces and
    // the second apostrophe, and fixes the case of letters. The password is 10 bytes but 7 code
    // points, so 7 asterisks show.
    const std::vector<ValidationCase> cases = {
        {Type::Standard, "Hello, World!", "Hello, World!", "Hello, World!"},
        {Type::Standard, "tab\there", "tabhere", "tabhere"},
        {Type::Autocorrected, "it's ok", "it's ok", "it's ok"},
        {Type::IntegerNumber, "-12-3a4.5", "-12345", "-12345"},
        {Type::IntegerNumber, "7-", "7", "7"},
        {Type::DecimalNumber, "-1.2.3", "-1.23", "-1.23"},
        {Type::DecimalNumber, ".5x", ".5", ".5"},
        {Type::Pin, "12-ab34", "1234", "****"},
        {Type::Alphanumeric, "ab_12 \xc3\xbc!Z", "ab12Z", "ab12Z"},
        {Type::Name, "  john  o'ne'il", "John O'neil", "John O'neil"},
        {Type::Name, "mARY sMITH1", "Mary Smith", "Mary Smith"},
        {Type::EmailAddress, "a b@c@d..e+f", "ab@cd.e+f", "ab@cd.e+f"},
        {Type::Password, "p\xc3\xa4ss w\xe2\x82\xac", "p\xc3\xa4ss w\xe2\x82\xac", "*******"},
    };
    for (const ValidationCase& c : cases) {
        SCOPED_TRACE(c.typed);
        field_->contentType = c.type;
        field_->SetTextWithoutNotify("");
        Focus(field_);
        // Queues single bytes, so the two bytes of \xc3\xbc arrive as separate chunks and have to
        // be joined again before validation.
        for (const char ch : std::string(c.typed)) engine_.GetInput().QueueText(std::string(1, ch));
        Step();
        EXPECT_EQ(field_->Text(), c.text);
        EXPECT_EQ(field_->textComponent->Text(), c.shown);
        WidgetInfo info;
        // Describe must report the masked form, "****" for the Pin case, and not the stored
        // digits.
        field_->Describe(info);
        EXPECT_EQ(info.type, "InputField");
        EXPECT_EQ(info.text, c.shown);
    }
}

TEST_F(InputFieldTest, CharacterLimitAndEditingCountCodePoints) {
    field_->characterLimit = 4;
    Focus(field_);
    // Four code points in 13 bytes fill the limit of 4, so xyz is dropped.
    Type("\xe0\xa4\xa8\xe0\xa4\xae\xe2\x82\xac\xf0\x9f\x98\x80xyz");  // न म € 😀 then ASCII
    EXPECT_EQ(field_->Text(), "\xe0\xa4\xa8\xe0\xa4\xae\xe2\x82\xac\xf0\x9f\x98\x80");
    EXPECT_EQ(field_->CaretPosition(), 4);

    Press(Key::Backspace);
    EXPECT_EQ(field_->Text(), "\xe0\xa4\xa8\xe0\xa4\xae\xe2\x82\xac");
    Press(Key::Home);
    Press(Key::Delete);
    EXPECT_EQ(field_->Text(), "\xe0\xa4\xae\xe2\x82\xac");
    // Home and Delete left the caret at 0, so Right puts it between the two remaining characters,
    // where the a is inserted.
    Press(Key::Right);
    Type("a");
    // The literal is split because a is a hex digit and would otherwise be read as part of the
    // \xae escape.
    EXPECT_EQ(field_->Text(),
              "\xe0\xa4\xae"
              "a\xe2\x82\xac");
    Press(Key::End);
    Press(Key::Backspace);
    Press(Key::Backspace);
    EXPECT_EQ(field_->Text(), "\xe0\xa4\xae");

    // Switching the type keeps the existing character; with the typed one that makes two
    // asterisks.
    field_->contentType = Type::Password;
    Type("\xe2\x82\xac");
    EXPECT_EQ(field_->ShownText(), "**");
}

TEST_F(InputFieldTest, EnterSubmitsEndsTheEditAndDeselects) {
    std::vector<std::string> events;
    // The callbacks share one list, so the comparison also checks their order.
    field_->OnValueChanged.Add([&](const std::string& t) { events.push_back("changed " + t); });
    field_->OnSubmit.Add([&](const std::string& t) { events.push_back("submit " + t); });
    field_->OnEndEdit.Add([&](const std::string& t) { events.push_back("end " + t); });

    Type("ignored while not selected");
    Focus(field_);
    EXPECT_EQ(engine_.Events().Selected(), field_->gameObject());
    // Both letters come in one chunk and raise a single change event, "changed ok".
    Type("ok");
    Press(Key::Enter);
    EXPECT_EQ(events, (std::vector<std::string>{"changed ok", "submit ok", "end ok"}));
    EXPECT_EQ(engine_.Events().Selected(), nullptr);
    Type("more");
    EXPECT_EQ(field_->Text(), "ok");
}

TEST_F(InputFieldTest, TapElsewhereEndsTheEditWithoutSubmitting) {
    std::vector<std::string> events;
    field_->OnSubmit.Add([&](const std::string& t) { events.push_back("submit " + t); });
    field_->OnEndEdit.Add([&](const std::string& t) { events.push_back("end " + t); });
    InputField* other = MakeField("Other", {0, 200});
    other->OnEndEdit.Add([&](const std::string& t) { events.push_back("end " + t); });
    GameObject* send = GameObject::Create("Send", root_);
    send->Rect().Center({200, 80}, {0, 400});
    send->AddComponent<Image>();
    send->AddComponent<Button>()->OnClick.Add([&] { events.push_back("send"); });

    Focus(field_);
    Type("a");
    // Tapping the field that is already selected must not end its edit.
    Focus(field_);
    EXPECT_TRUE(events.empty());
    Focus(other);
    EXPECT_EQ(engine_.Events().Selected(), other->gameObject());
    Type("b");
    TapAt(send->ScreenRect().Center());
    EXPECT_EQ(engine_.Events().Selected(), nullptr);
    // "end b" comes before "send", so a click handler runs after the edit has ended.
    EXPECT_EQ(events, (std::vector<std::string>{"end a", "end b", "send"}));
    EXPECT_EQ(field_->Text(), "a");
    EXPECT_EQ(other->Text(), "b");
}

TEST_F(InputFieldTest, SelectedFieldThatGoesAwayIsDropped) {
    Focus(field_);
    field_->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(engine_.Events().Selected(), nullptr);
    // Reactivating the object does not bring its selection back, so the x goes nowhere.
    field_->gameObject()->SetActive(true);
    Type("x");
    EXPECT_EQ(field_->Text(), "");

    Focus(field_);
    Destroy(field_->gameObject());
    Step();
    Type("x");
    EXPECT_EQ(engine_.Events().Selected(), nullptr);
}

TEST_F(InputFieldTest, ProgrammaticTextPassesTheSameRules) {
    std::vector<std::string> changes;
    field_->OnValueChanged.Add([&](const std::string& t) { changes.push_back(t); });
    field_->contentType = Type::IntegerNumber;
    field_->characterLimit = 3;
    // The a is refused before it counts towards the limit, so 1, 2 and 3 fit.
    field_->SetText("12a345");
    EXPECT_EQ(field_->Text(), "123");
    // Setting the same text again raises no event, which leaves one entry in changes.
    field_->SetText("123");
    field_->SetTextWithoutNotify("9");
    EXPECT_EQ(changes, std::vector<std::string>{"123"});
    Step();
    EXPECT_EQ(field_->textComponent->Text(), "9");
    EXPECT_FALSE(field_->placeholder->Enabled());
    // No Step follows, so SetText itself has to bring the placeholder back.
    field_->SetText("");
    EXPECT_TRUE(field_->placeholder->Enabled());
}

TEST_F(InputFieldTest, CustomValidatorReplacesTheContentTypeCheck) {
    field_->contentType = Type::Pin;
    field_->onValidateInput = [](const std::string& text, int pos, char32_t ch) -> char32_t {
        // Returning 0 drops the character, and another value is inserted in its place. Comparing
        // pos with the byte count works because the text here is ASCII.
        if (ch == 'x' || pos != static_cast<int>(text.size())) return 0;
        return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch;
    };
    Focus(field_);
    Type("abx1");
    EXPECT_EQ(field_->Text(), "AB1");
}

TEST_F(InputFieldTest, ReadOnlyOrDisabledFieldRefusesTyping) {
    field_->SetText("fixed");
    field_->readOnly = true;
    Focus(field_);
    Type("x");
    Press(Key::Backspace);
    EXPECT_EQ(field_->Text(), "fixed");

    field_->readOnly = false;
    field_->interactable = false;
    // Taps away from the field first, so that a selection left from the read-only half does not
    // blur the check below.
    TapAt({10, 10});
    Focus(field_);
    EXPECT_EQ(engine_.Events().Selected(), nullptr);
}

TEST_F(InputFieldTest, TabMovesToTheNextField) {
    InputField* other = MakeField("Other", {0, 200});
    Focus(field_);
    Press(Key::Tab);
    EXPECT_EQ(engine_.Events().Selected(), other->gameObject());
    // With two fields, the second Tab has to wrap round to the first.
    Press(Key::Tab);
    EXPECT_EQ(engine_.Events().Selected(), field_->gameObject());
}

}  // namespace
