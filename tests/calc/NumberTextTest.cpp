// Number text: rounding, formatting, grouping and reading field texts.
#include "Crt.h"
#include "NumberText.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>

namespace {

// Every test starts with the separator not yet read and the user's setting pinned to ",", and
// leaves no trace for the next one.
class NumberText : public ::testing::Test {
protected:
    void SetUp() override { UseSeparator(","); }
    void TearDown() override
    {
        g_decimalSeparator.Empty();
        platform::SetUserDecimalSeparatorForTest(nullptr);
    }
    static void UseSeparator(const char* separator)
    {
        platform::SetUserDecimalSeparatorForTest(separator);
        // The separator is cached after its first use, so a new setting takes effect only once the
        // cache is empty again.
        g_decimalSeparator.Empty();
    }
};

// Returns a std::string, so the caller owns a copy of the text and nothing points into the local
// buffer after the return.
std::string Format(double value, int decimals, bool userSeparator, bool thousandsPoints)
{
    char buffer[kNumberTextSize];
    return FormatNumber(buffer, value, decimals, userSeparator, thousandsPoints);
}

// The user's decimal separator as a piece of a row's name.
const char* SeparatorName(const char* separator)
{
    // Test names can't hold punctuation or the two bytes of U+066B, hence the words. A separator
    // missing from this table becomes "Other"; two such rows that are otherwise alike would get
    // the same name.
    const std::pair<const char*, const char*> names[] = {
        {",", "Comma"}, {".", "Point"}, {"'", "Apostrophe"}, {"\xd9\xab", "U066B"}};
    for (const auto& [text, name] : names)
        if (std::strcmp(text, separator) == 0)
            return name;
    return "Other";
}

// How a row names the user's setting in failure output and in CTest.
std::string SettingText(const char* separator, bool userSeparator, bool thousandsPoints)
{
    // The separator is shown even if the row doesn't use it, marked "unused", because it is still
    // set while the row runs.
    return ", separator " + rowname::Quoted(separator) + (userSeparator ? "" : " unused") +
           (thousandsPoints ? ", thousands points" : "");
}

// ---- RoundNumber ----

struct RoundCase {
    double value;
    int decimals;
    // The expected result. Its sign counts even for zero, and NAN stands for any NaN.
    double rounded;
};

void PrintTo(const RoundCase& c, std::ostream* os)
{
    *os << rowname::Number(c.value) << " with " << rowname::Decimals(c.decimals) << " -> "
        << rowname::Number(c.rounded);
}

// Takes the parameter through WithParamInterface because NumberText already derives from Test;
// TestWithParam would bring in a second Test base.
class RoundNumberRows : public NumberText, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(RoundNumberRows, RoundsLikeTheFixedPointText)
{
    const RoundCase& c = GetParam();
    const double got = RoundNumber(c.value, c.decimals);
    // NaN is unequal to itself, so EXPECT_EQ could not pass for it.
    if (std::isnan(c.rounded)) {
        EXPECT_TRUE(std::isnan(got));
        return;
    }
    EXPECT_EQ(got, c.rounded);
    // 0.0 and -0.0 compare equal, so only the sign bit tells whether -0.001 became -0.0 as
    // expected.
    EXPECT_EQ(std::signbit(got), std::signbit(c.rounded));
}

// The fixed-point rule itself is tabled with the C run-time part (FixedPoint); two rows show that
// RoundNumber follows it (half up, after 17 digits), the rest what it adds: reading the text back,
// the sign of zero, counts out of range, values without a fixed-point text.
INSTANTIATE_TEST_SUITE_P(
    Calc, RoundNumberRows,
    ::testing::Values(RoundCase{0.125, 2, 0.13}, RoundCase{999.995, 2, 1000.0}, RoundCase{19.0 * 0.01 * 100.0, 2, 19.0},
                      RoundCase{1234.5678, 0, 1235.0}, RoundCase{1.5, -3, 2.0},
                      RoundCase{1234.5678, 1000, 1234.5678}, RoundCase{-0.001, 2, -0.0},
                      RoundCase{5e-324, 2, 0.0}, RoundCase{1e300, 2, 1e300}, RoundCase{-DBL_MAX, 2, -DBL_MAX},
                      RoundCase{HUGE_VAL, 2, HUGE_VAL}, RoundCase{-HUGE_VAL, 2, -HUGE_VAL}, RoundCase{NAN, 2, NAN}),
    rowname::Names([](const RoundCase& c) {
        // The decimals belong in the name: 1234.5678 occurs with 0 and with 1000 of them, and test
        // names must be unique.
        return rowname::Name(rowname::Number(c.value), std::to_string(c.decimals) + "dec");
    }));

// ---- FormatNumber ----

struct FormatCase {
    // The user's setting while the row runs, even where userSeparator is false and the text
    // doesn't show it.
    const char* separator;
    double value;
    int decimals;
    bool userSeparator;
    bool thousandsPoints;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << rowname::Number(c.value) << " with " << rowname::Decimals(c.decimals)
        << SettingText(c.separator, c.userSeparator, c.thousandsPoints) << " -> " << rowname::Quoted(c.text);
}

class FormatNumberRows : public NumberText, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatNumberRows, WritesTheUsersFormat)
{
    const FormatCase& c = GetParam();
    // Replaces the comma that SetUp pinned, and must come before the first call that formats with
    // the user's separator.
    UseSeparator(c.separator);
    EXPECT_EQ(Format(c.value, c.decimals, c.userSeparator, c.thousandsPoints), c.text);
}

// Rounding comes before grouping: 999.995 becomes 1000.00 and only then has a fourth digit to
// mark, giving "1.000,00". An exact half such as 0.125 goes up to "0,13", but 2.675 is held as
// 2.6749999999999998 to 17 digits and gives "-2.67" for the negative value. With 200 decimals even
// 1.5 is too long for the field, and the exponent form shows 16 decimals instead.
INSTANTIATE_TEST_SUITE_P(
    Calc, FormatNumberRows,
    ::testing::Values(
        FormatCase{",", 1234.5, 2, true, false, "1234,50"}, FormatCase{",", 1234.5, 2, true, true, "1.234,50"},
        FormatCase{",", 16, 1, true, false, "16,0"}, FormatCase{",", 20.6, 1, true, false, "20,6"},
        FormatCase{",", 3, 2, true, false, "3,00"}, FormatCase{",", 1234567.891, 2, true, true, "1.234.567,89"},
        FormatCase{",", 999.994, 2, true, false, "999,99"}, FormatCase{",", 999.995, 2, true, false, "1000,00"},
        FormatCase{",", 999.995, 2, true, true, "1.000,00"}, FormatCase{",", 0.125, 2, true, false, "0,13"},
        FormatCase{",", 7.25, 1, true, true, "7,3"}, FormatCase{",", 123, 0, true, true, "123"},
        FormatCase{",", 1234, 0, true, true, "1.234"},
        // Without the user's separator the text is plain and the thousands flag is ignored.
        FormatCase{",", 1234.5, 2, false, true, "1234.50"}, FormatCase{",", -2.675, 2, false, false, "-2.67"},
        // The sign stays in front of the digits instead of forming a group of its own.
        FormatCase{",", -123456, 0, true, true, "-123.456"}, FormatCase{",", -1234.5, 2, true, true, "-1.234,50"},
        FormatCase{",", -123.5, 2, true, true, "-123,50"}, FormatCase{",", -0.001, 2, true, true, "-0,00"},
        // A point as the user's separator: groups are marked with commas.
        FormatCase{".", 1234567.891, 2, true, true, "1,234,567.89"},
        FormatCase{".", 1234567.891, 2, true, false, "1234567.89"},
        FormatCase{".", -1234.5, 1, true, true, "-1,234.5"},
        // Any other separator, here U+066B: groups are marked with points.
        FormatCase{"\xd9\xab", 1234.5, 2, true, true, "1.234\xd9\xab" "50"},
        FormatCase{"'", 1234.5, 2, true, false, "1234'50"},
        // Beyond the field's size: exponent form; non-finite values in printf's words.
        FormatCase{",", 1e300, 2, true, true, "1,00e+300"}, FormatCase{",", -1e300, 2, false, false, "-1.00e+300"},
        FormatCase{",", 1.5, 200, true, false, "1,5000000000000000e+00"},
        FormatCase{",", HUGE_VAL, 2, true, true, "inf"}, FormatCase{",", -HUGE_VAL, 2, true, false, "-inf"},
        FormatCase{",", NAN, 2, true, true, "nan"}),
    rowname::Names([](const FormatCase& c) {
        // 1234.5 with 2 decimals occurs under several settings, so separator and grouping must be
        // in the name to keep it unique. "Plain" stands for a row that doesn't use the user's
        // separator.
        return rowname::Name(rowname::Number(c.value), std::to_string(c.decimals) + "dec",
                             c.userSeparator ? SeparatorName(c.separator) : "Plain",
                             c.thousandsPoints ? "Grouped" : nullptr);
    }));

// Checks two routes to the same text against each other: FormatNumber grouping by itself, and
// GroupThousands applied to the ungrouped text.
TEST_F(NumberText, GroupedTextIsGroupThousandsOfTheCommaText)
{
    // The fixed seed gives the same values in each run, so a failure can be repeated.
    std::mt19937_64 random(77);
    std::uniform_real_distribution<double> amount(-1e15, 1e15);
    for (int i = 0; i < 20000; ++i) {
        // Dividing by 1 up to 1e15 spreads the sizes from 15 digits before the separator down to
        // amounts below 1, so texts with several marks and with none both occur.
        const double value = amount(random) / std::pow(10.0, double(i % 16));
        const int decimals = i % 4;
        CString expected(Format(value, decimals, false, false));
        // GroupThousands takes the comma as the end of the whole digits. With the point left in,
        // the decimals would be counted into the groups.
        expected.Replace('.', ',');
        GroupThousands(expected);
        ASSERT_EQ(Format(value, decimals, true, true), expected.str()) << value;
    }
}

TEST_F(NumberText, LargestAmountsThatFitStayInFixedPoint)
{
    // 1e60 is held as 9.99999999999999949…e59: 17 digits, then zeros; 82 characters with points.
    const std::string text = Format(1e60, 2, true, true);
    // Six groups of four characters: 17 significant digits, filled up with a zero. The whole text
    // has 60 digits, 19 points, the comma and 2 decimals, which makes the 82 characters checked
    // next.
    EXPECT_EQ(text.substr(0, 24), "999.999.999.999.999.950.");
    EXPECT_EQ(text.size(), 82u);
    // 17 significant digits identify a double, so reading the text gives back exactly 1e60.
    EXPECT_EQ(ReadNumberFromText(text.c_str(), 2, true), 1e60);
    // The longest fixed-point text that fits has 127 characters.
    EXPECT_EQ(Format(1e124, 2, false, false).size(), 127u);
    // At least 125 digits, the point and 2 decimals make 128 characters, one more than fits, so
    // the exponent form takes over.
    EXPECT_EQ(Format(1e125, 2, false, false), "1.00e+125");
}

TEST_F(NumberText, NeverWritesPastTheBuffer)
{
    // The values around 1e123 to 1e125 lie where fixed point stops fitting; the others add both
    // zeros, the extremes of double and the non-finite values.
    const double values[] = {0, -0.0, 1, -1, 0.125, 1e60, -1e60, 9.99e122, 1e123, 1e124, -1e124, 1e125, 1e300,
                             DBL_MAX, -DBL_MAX, 5e-324, HUGE_VAL, -HUGE_VAL, NAN};
    // U+066B takes two bytes, so a text that just fits with a point would be one byte longer with
    // it.
    for (const char* separator : {",", ".", "\xd9\xab"}) {
        UseSeparator(separator);
        for (double value : values) {
            // Runs from negative counts to more decimals than the buffer has room for.
            for (int decimals = -2; decimals <= 140; ++decimals) {
                // Bit 0 is the user's separator, bit 1 the thousands points, so 0 to 3 covers the
                // four combinations.
                for (int flags = 0; flags < 4; ++flags) {
                    char buffer[2 * kNumberTextSize];
                    // The second half of the buffer is a guard area: a byte written past
                    // kNumberTextSize shows up as something other than 'Z'.
                    std::memset(buffer, 'Z', sizeof buffer);
                    FormatNumber(buffer, value, decimals, flags & 1, flags & 2);
                    // strnlen stops at the end of the array. Without a terminating zero it returns
                    // the full size, and the next check fails instead of reading on.
                    const std::size_t length = strnlen(buffer, sizeof buffer);
                    ASSERT_LT(length, std::size_t(kNumberTextSize)) << value << " " << decimals;
                    for (std::size_t i = kNumberTextSize; i < sizeof buffer; ++i)
                        ASSERT_EQ(buffer[i], 'Z') << value << " " << decimals;
                }
            }
        }
    }
}

TEST_F(NumberText, SeparatorIsReadOnFirstUseAndKept)
{
    UseSeparator(".");
    Format(1, 2, false, false);
    EXPECT_TRUE(g_decimalSeparator.IsEmpty()) << "formatting without the separator does not read it";
    EXPECT_EQ(Format(1.5, 2, true, false), "1.50");
    EXPECT_EQ(g_decimalSeparator, ".");
    // Changes the setting directly rather than through UseSeparator, which would also empty the
    // cached separator and so hide what is tested.
    platform::SetUserDecimalSeparatorForTest(",");
    EXPECT_EQ(Format(1.5, 2, true, false), "1.50") << "a changed setting waits for the next start";
}

TEST_F(NumberText, EmptySettingFallsBackToTheComma)
{
    UseSeparator("");
    EXPECT_EQ(Format(1234.5, 2, true, true), "1.234,50");
    // The comma itself is stored, since an empty g_decimalSeparator means that the setting has not
    // been read yet.
    EXPECT_EQ(g_decimalSeparator, ",");
}

// ---- GroupThousands ----

struct GroupCase {
    const char* before;
    const char* after;
};

void PrintTo(const GroupCase& c, std::ostream* os)
{
    *os << rowname::Quoted(c.before) << " -> " << rowname::Quoted(c.after);
}

// Runs without the NumberText fixture: no separator is pinned, so the expected texts must hold
// whatever the user's setting is.
class GroupThousandsRows : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupThousandsRows, PointsBetweenGroupsOfThree)
{
    CString text(GetParam().before);
    GroupThousands(text);
    EXPECT_EQ(text, GetParam().after);
}

// White space at the ends goes, a leading sign is set aside, and the characters before the first
// comma are grouped from the right. "-123456" thus counts six characters and gets one point, not
// one behind the sign as well. What follows the comma stays as it is, and the characters need not
// be digits: "abcd" becomes "a.bcd".
INSTANTIATE_TEST_SUITE_P(
    Calc, GroupThousandsRows,
    ::testing::Values(GroupCase{"1234567,89", "1.234.567,89"}, GroupCase{"1234567", "1.234.567"},
                      GroupCase{"1234,5", "1.234,5"}, GroupCase{"123,45", "123,45"}, GroupCase{"12", "12"},
                      GroupCase{"123456", "123.456"}, GroupCase{"123,", "123,"}, GroupCase{"1234567,", "1234567,"},
                      GroupCase{"", ""}, GroupCase{" \t ", ""}, GroupCase{"  1234 \n", "1.234"},
                      GroupCase{"-123456", "-123.456"}, GroupCase{"-12", "-12"}, GroupCase{"+1234", "+1.234"},
                      GroupCase{"-", "-"}, GroupCase{",5", ",5"}, GroupCase{"1234,5678", "1.234,5678"},
                      GroupCase{"1,2,3", "1,2,3"}, GroupCase{"abcd", "a.bcd"}),
    rowname::Names([](const GroupCase& c) { return rowname::Name(c.before); }));

// ---- Reading ----

struct ReadCase {
    const char* separator;
    const char* text;
    // The value read is also rounded to this many decimals, so "12,345" with 2 gives 12.35.
    int decimals;
    // Decides whether marks between groups are skipped or end the number.
    bool thousandsPoints;
    double value;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << rowname::Quoted(c.text) << " with " << rowname::Decimals(c.decimals)
        << SettingText(c.separator, true, c.thousandsPoints) << " -> " << rowname::Number(c.value);
}

class ReadRows : public NumberText, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadRows, ReadsTheGermanConventions)
{
    const ReadCase& c = GetParam();
    UseSeparator(c.separator);
    EXPECT_EQ(ReadNumberFromText(c.text, c.decimals, c.thousandsPoints), c.value) << '"' << c.text << '"';
}

// "1.234,56" shows the flag's effect: with it the point is dropped and the value is 1234.56;
// without it the point is the decimal mark, reading ends at the comma, and 1.234 rounds to 1.23.
// Text after the number is ignored, text without a number gives 0, and a value too large for a
// double gives infinity. A d works as exponent letter like e, so "1,5d2" is 150.
INSTANTIATE_TEST_SUITE_P(
    Calc, ReadRows,
    ::testing::Values(
        ReadCase{",", "", 2, false, 0}, ReadCase{",", "abc", 2, false, 0}, ReadCase{",", "  12,5xyz", 2, false, 12.5},
        ReadCase{",", "1.234,56", 2, false, 1.23}, ReadCase{",", "1.234,56", 2, true, 1234.56},
        ReadCase{",", "12,345", 2, false, 12.35}, ReadCase{",", "7,25", 1, false, 7.3},
        ReadCase{",", "0,125", 2, false, 0.13}, ReadCase{",", "-1.234,565", 2, true, -1234.57},
        ReadCase{",", "1e3", 2, false, 1000}, ReadCase{",", "1,5d2", 2, false, 150},
        ReadCase{",", "1.000.000", 2, true, 1000000}, ReadCase{",", "1.000.000", 2, false, 1},
        ReadCase{",", "1e400", 2, false, HUGE_VAL}, ReadCase{",", "-1e400", 2, false, -HUGE_VAL},
        // Under a point as the user's separator, commas are the thousands marks when they are on.
        ReadCase{".", "1,234,567.89", 2, true, 1234567.89}, ReadCase{".", "1,234,567.89", 2, false, 1.23},
        ReadCase{".", "1234,5", 2, false, 1234.5},
        // Any other separator also reads as a decimal point.
        ReadCase{"\xd9\xab", "1.234\xd9\xab" "5", 2, true, 1234.5}, ReadCase{"'", "12'5", 1, false, 12.5}),
    rowname::Names([](const ReadCase& c) {
        // "1.234,56" and "1.000.000" each occur with and without thousands points, so the flag
        // must be part of the name.
        return rowname::Name(c.text, std::to_string(c.decimals) + "dec", SeparatorName(c.separator),
                             c.thousandsPoints ? "Grouped" : nullptr);
    }));

TEST_F(NumberText, ReadingTakesAtMost127Characters)
{
    const std::string digits(127, '1');
    // Were the three extra digits read too, the value would be about a thousand times larger.
    const std::string longer = digits + "999";
    EXPECT_EQ(ReadNumberFromText(longer.c_str(), 2, false), ReadNumberFromText(digits.c_str(), 2, false));
    EXPECT_EQ(ReadNumberFromText(nullptr, 2, true), 0);
}

TEST_F(NumberText, PointsAreThousandsMarksOnlyWhenTheFlagIsOn)
{
    EXPECT_EQ(ReadNumberFromText("1.5", 1, false), 1.5);
    // The point is dropped as a mark although no group of three follows it, so the text reads as
    // "15".
    EXPECT_EQ(ReadNumberFromText("1.5", 1, true), 15);
}

// The round trip holds only if the text is read with the same decimals, flag and separator as it
// was written with.
TEST_F(NumberText, WrittenTextReadsBackToTheRoundedValue)
{
    std::mt19937_64 random(1234);
    std::uniform_real_distribution<double> amount(-1e9, 1e9);
    for (const char* separator : {",", ".", "\xd9\xab"}) {
        UseSeparator(separator);
        for (int i = 0; i < 3000; ++i) {
            // Each third amount is scaled to below 1000, so that texts without a thousands mark
            // are covered as well.
            const double value = (i % 3 == 0) ? amount(random) / 1e6 : amount(random);
            for (int decimals : {1, 2}) {
                for (bool points : {false, true}) {
                    const CString text = FormatNumberForEdit(value, decimals, points);
                    // Compared with the rounded value, since the text no longer holds the digits
                    // beyond its decimals. The comparison is exact, so RoundNumber and the text
                    // must round alike.
                    ASSERT_EQ(ReadNumberFromText(text, decimals, points), RoundNumber(value, decimals))
                        << separator << " " << text.GetString();
                }
            }
        }
    }
}

// What happens when writer and reader disagree on the flag: the first point is taken as the
// decimal mark, the second ends the number, and 1.234 rounds to 1.23.
TEST_F(NumberText, PointedTextReadWithoutPointsEndsAtTheFirstPoint)
{
    const CString text = FormatNumberForEdit(1234567.891, 2, true);
    EXPECT_EQ(text, "1.234.567,89");
    EXPECT_EQ(ReadNumberFromText(text, 2, false), 1.23);
}

} // namespace
