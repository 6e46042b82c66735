// Cutting the banner list into lines and lines into fields.
#include "c_StringTokenizer.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the fields into a plain vector, so that one EXPECT_EQ checks their number, order and text
// together.
std::vector<std::string> Fields(const c_StringTokenizer& tokenizer)
{
    std::vector<std::string> fields;
    for (INT_PTR i = 0; i < tokenizer.m_fields.GetSize(); ++i)
        fields.push_back(tokenizer.m_fields[i].str());
    return fields;
}

// The name becomes the last part of the test's name, so it must be unique among the rows and made
// of letters, digits or underscores.
struct TokenCase {
    const char* name;
    // A std::string rather than a char pointer, since some rows carry zero bytes and give their
    // length explicitly.
    std::string text;
    char delimiter;
    std::vector<std::string> fields;
};

void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << rowname::Quoted(c.text) << " cut at " << rowname::Quoted(std::string_view(&c.delimiter, 1))
        << " -> {";
    for (std::size_t i = 0; i < c.fields.size(); ++i)
        *os << (i == 0 ? "" : ", ") << rowname::Quoted(c.fields[i]);
    *os << "}";
}

class StringTokenizer : public ::testing::TestWithParam<TokenCase> {};

TEST_P(StringTokenizer, CutsAtEveryDelimiter)
{
    // The tokenizer strips the string it is given, so it needs a modifiable copy; the parameter is
    // const.
    CString text(GetParam().text);
    const c_StringTokenizer tokenizer(text, GetParam().delimiter);
    EXPECT_EQ(Fields(tokenizer), GetParam().fields);
}

// Two kinds of stripping meet here. The text as a whole loses white space of any kind at its ends,
// a field only spaces: "a; \tb\t ;c" keeps the tabs of its middle field, "\ta;b" loses its tab. A
// text with nothing left gives no fields, but ";" gives two empty ones.
INSTANTIATE_TEST_SUITE_P(
    Banner, StringTokenizer,
    ::testing::Values(
        TokenCase{"ThreeFields", "a;b;c", ';', {"a", "b", "c"}},
        TokenCase{"SpacesAroundFields", " a ; b ; c ", ';', {"a", "b", "c"}},
        TokenCase{"InnerSpacesStay", "x y ;  z", ';', {"x y", "z"}},
        TokenCase{"EmptyMiddleField", "a;;c", ';', {"a", "", "c"}},
        TokenCase{"TrailingDelimiter", "a;b;", ';', {"a", "b", ""}},
        TokenCase{"LoneDelimiter", ";", ';', {"", ""}},
        TokenCase{"SpacesOnlyField", "a;   ;c", ';', {"a", "", "c"}},
        TokenCase{"EmptyText", "", ';', {}},
        TokenCase{"ThreeSpaces", "   ", ';', {}},
        TokenCase{"WhiteOnly", " \t\r\n\v\f", ';', {}},
        TokenCase{"NoDelimiter", "one field", ';', {"one field"}},
        TokenCase{"EmptyLineBetween", "x\n\ny", '\n', {"x", "", "y"}},
        TokenCase{"OuterEmptyLinesVanish", "\n\nx\n\ny\n\n", '\n', {"x", "", "y"}},
        TokenCase{"WindowsLineEnds", "x\r\ny\r\n", '\n', {"x\r", "y"}},
        TokenCase{"InnerTabStays", "a\tb;c", ';', {"a\tb", "c"}},
        TokenCase{"TabAroundInnerFieldStays", "a; \tb\t ;c", ';', {"a", "\tb\t", "c"}},
        TokenCase{"LeadingTabOfTextGoes", "\ta;b", ';', {"a", "b"}},
        TokenCase{"StopsAtEmbeddedZero", std::string("a;b\0;c", 6), ';', {"a", "b"}},
        TokenCase{"ZeroAfterDelimiter", std::string("a;\0b", 4), ';', {"a", ""}},
        // Found by the tokenizer fuzz target: spaces between the last delimiter and a zero.
        TokenCase{"SpacesBeforeZeroKeepTheEmptyLastField", std::string(" a ; \0\0b ; c ", 13), ';', {"a", ""}},
        TokenCase{"WhiteDelimiterBeforeZeroIsStripped", std::string("a\t\0b", 4), '\t', {"a"}},
        TokenCase{"BannerLine", "kasse.jpg; http://www.kestrum.example/ ;5000; Kasse & Co", ';',
                  {"kasse.jpg", "http://www.kestrum.example/", "5000", "Kasse & Co"}}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

TEST(StringTokenizerText, CallersStringIsStrippedInPlace)
{
    CString text("  a;b \r\n");
    const c_StringTokenizer tokenizer(text, ';');
    EXPECT_EQ(text, "a;b");
    // Stops the test here on a wrong count, before the next line indexes the second field.
    ASSERT_EQ(tokenizer.m_fields.GetCount(), 2);
    EXPECT_EQ(tokenizer.m_fields[1], "b");
}

TEST(StringTokenizerText, LinesThenFieldsAsTheBannerListIsRead)
{
    CString list("\n a.jpg;http://a.example/;1500 \r\n\n\tb.jpg;http://b.example/;2000;B\n");
    const c_StringTokenizer lines(list, '\n');
    ASSERT_EQ(lines.m_fields.GetSize(), 3);
    // The third line still begins with its tab, because cutting lines removes only spaces around
    // them. The second tokenizer drops it as leading white space of its own text, and strips this
    // copy, not the const list.
    CString second = lines.m_fields[2];
    const c_StringTokenizer fields(second, ';');
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Fields(fields), (std::vector<std::string>{"b.jpg", "http://b.example/", "2000", "B"}));
}

} // namespace
