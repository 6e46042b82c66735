// Banner texts as they are shown: UTF-8 stays, anything else is read as Windows-1252.
#include "DisplayText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct TextCase {
    const char* name;
    std::string in;
    std::string shown;
};

void PrintTo(const TextCase& row, std::ostream* os)
{
    *os << row.name << ": " << ::testing::PrintToString(row.in);
}

class DisplayTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DisplayTextTest, ConvertsOnlyWhatIsNotUtf8)
{
    EXPECT_EQ(ConvertToDisplayText(CString(GetParam().in)).str(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DisplayTextTest,
    ::testing::Values(TextCase{"Ascii", "Kestrum's Homepage", "Kestrum's Homepage"},
                      TextCase{"Utf8Umlauts", "Grüße für Ihr Büro", "Grüße für Ihr Büro"},
                      TextCase{"Utf8FourBytes", "ok \xF0\x9F\x98\x80", "ok \xF0\x9F\x98\x80"},
                      TextCase{"Cp1252Umlauts", "Gr\xFC\xDF" "e f\xFCr \xC4rger", "Grüße für Ärger"},
                      TextCase{"Cp1252EuroAndDashes", "\x80 \x96 \x97 \x84x\x93", "€ – — „x“"},
                      TextCase{"Cp1252Unassigned", "a\x81" "b", "a\xEF\xBF\xBD" "b"},
                      TextCase{"OverlongSlashIsNotUtf8", "\xC0\xAF", "À¯"},
                      TextCase{"SurrogateIsNotUtf8", "\xED\xA0\x80", "í\xC2\xA0\xE2\x82\xAC"},
                      TextCase{"TruncatedSequence", "Stra\xC3", "StraÃ"},
                      TextCase{"AboveUnicode", "\xF4\x90\x80\x80", "ô\xEF\xBF\xBD€€"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

} // namespace
