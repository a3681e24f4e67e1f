/*
 * Runs the form parser over a table of bodies, each either read into exactly the listed fields or
 * refused as a whole, then checks the encoder by feeding its output back through the parser.
 */
#include <gtest/gtest.h>

#include "FormBody.h"

namespace Zorvik::Server {
namespace {

// `fields` is compared only when `ok` is set, so refused cases leave it empty.
struct FormCase {
    const char* body;
    bool ok;
    FormFields fields;
};

class FormBodyTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormBodyTest, ParsesOrRejectsWholeBody) {
    const FormCase& c = GetParam();
    const FormParse parsed = ParseForm(c.body);
    // Ends the test on a mismatch, because the next step dereferences `fields`.
    ASSERT_EQ(parsed.fields.has_value(), c.ok) << c.body << " -> " << parsed.error;
    if (c.ok) {
        EXPECT_EQ(*parsed.fields, c.fields);
    } else {
        EXPECT_FALSE(parsed.error.empty());
    }
}

// The refused escapes are a cut one, a non-hex one and two that decode to invalid UTF-8: 0xFF
// never occurs there, and C0 AF is an overlong slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormBodyTest,
    ::testing::Values(FormCase{"", true, {}},
                      // The client ends a body of several fields with "&".
                      FormCase{"a=1&b=2&", true, {{"a", "1"}, {"b", "2"}}},
                      FormCase{"phone=%2B919876543210", true, {{"phone", "+919876543210"}}},
                      FormCase{"name=A+B%20C", true, {{"name", "A B C"}}},
                      FormCase{"empty=", true, {{"empty", ""}}},
                      FormCase{"hindi=%E0%A4%B9", true, {{"hindi", "\xE0\xA4\xB9"}}},
                      FormCase{"a=%3D%26", true, {{"a", "=&"}}}, FormCase{"{\"a\":1}", false, {}},
                      FormCase{"noequals", false, {}}, FormCase{"=value", false, {}},
                      FormCase{"a=%4", false, {}}, FormCase{"a=%zz", false, {}}, FormCase{"a=%FF", false, {}},
                      FormCase{"a=%C0%AF", false, {}}, FormCase{"a=1&a=2", false, {}}));

TEST(FormEncodeTest, RoundTripsEveryByteItEncodes) {
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"phone", "+91 98"}, {"x&y", "a=b%c"}, {"hindi", "\xE0\xA4\xB9\xE0\xA4\xBF"}};
    const std::string encoded = FormEncode(fields);
    // The parser reads a bare plus as a space, so the encoder has to escape both.
    EXPECT_EQ(encoded.find('+'), std::string::npos);
    const FormParse parsed = ParseForm(encoded);
    ASSERT_TRUE(parsed.fields);
    for (const auto& [name, value] : fields) EXPECT_EQ(parsed.fields->at(name), value);
}

}  // namespace
}  // namespace Zorvik::Server
