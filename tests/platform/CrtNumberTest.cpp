// Fixed-point formatting, the leading-number parse and atol's whole-number parse.
#include "CString.h"
#include "Crt.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

// The rounding rule computed independently, on decimal strings: the C library prints a double's
// exact decimal expansion when asked for enough decimals (every double has at most 1074), then
// the two half-up steps are done digit by digit.
std::string ReferenceFixed(double value, int decimals)
{
    int e2 = 0;
    std::frexp(value, &e2);
    const int exactDecimals = std::max(0, 53 - e2) + 1;
    std::string exact(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", exactDecimals, std::fabs(value))), '\0');
    std::snprintf(exact.data(), exact.size() + 1, "%.*f", exactDecimals, std::fabs(value));
    const std::size_t point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1);
    int integerLength = static_cast<int>(point);
    // Room for the cut below and for a carry in front.
    digits.append(std::size_t(decimals) + 2, '0');
    digits.insert(0, 1, '0');
    ++integerLength;

    auto addOneAt = [&digits](std::size_t last) {
        for (std::size_t i = last + 1; i-- > 0;) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                return;
            }
        }
    };
    const std::size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos) {
        // Step 1: 17 significant digits, half up; everything after them becomes 0.
        const bool up = first + 17 < digits.size() && digits[first + 17] >= '5';
        for (std::size_t i = first + 17; i < digits.size(); ++i)
            digits[i] = '0';
        if (up)
            addOneAt(first + 16);
    }
    // Step 2: cut after the requested decimal, half up.
    const std::size_t cut = std::size_t(integerLength + decimals);
    const bool up = digits[cut] >= '5';
    digits.resize(cut);
    if (up)
        addOneAt(cut - 1);
    std::string integer = digits.substr(0, std::size_t(integerLength));
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    std::string text = (std::signbit(value) ? "-" : "") + integer;
    if (decimals > 0)
        text += "." + digits.substr(std::size_t(integerLength));
    return text;
}

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

void PrintTo(const FixedCase& c, std::ostream* os)
{
    *os << rowname::Number(c.value) << " with " << rowname::Decimals(c.decimals) << " -> "
        << rowname::Quoted(c.text);
}

class FixedPoint : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedPoint, RoundsHalfUpAfterSeventeenDigits)
{
    const FixedCase& c = GetParam();
    EXPECT_EQ(platform::FormatDouble(c.value, 'f', c.decimals, ""), c.text);
    EXPECT_EQ(ReferenceFixed(c.value, c.decimals), c.text) << "reference disagrees with the table";
}

INSTANTIATE_TEST_SUITE_P(
    Crt, FixedPoint,
    ::testing::Values(FixedCase{0.125, 2, "0.13"}, FixedCase{-0.125, 2, "-0.13"}, FixedCase{2.675, 2, "2.67"},
                      FixedCase{999.995, 2, "1000.00"}, FixedCase{999.994, 2, "999.99"}, FixedCase{7.25, 1, "7.3"},
                      FixedCase{86.20689655172414, 2, "86.21"}, FixedCase{1.005, 2, "1.00"},
                      FixedCase{0.5, 0, "1"}, FixedCase{1.5, 0, "2"}, FixedCase{2.5, 0, "3"}, FixedCase{-2.5, 0, "-3"},
                      FixedCase{0.05, 1, "0.1"}, FixedCase{0.0, 2, "0.00"}, FixedCase{-0.0, 2, "-0.00"},
                      FixedCase{-0.001, 2, "-0.00"}, FixedCase{0.004, 2, "0.00"}, FixedCase{0.006, 2, "0.01"},
                      FixedCase{16, 1, "16.0"}, FixedCase{1234.5, 2, "1234.50"}, FixedCase{3, 0, "3"},
                      // An exact tie in the 18th digit goes up where round-half-even would go down.
                      FixedCase{1234567890123456.25, 1, "1234567890123456.3"},
                      // Digits beyond the 17th are 0, not the binary value's digits.
                      FixedCase{0.1, 20, "0.10000000000000001000"},
                      FixedCase{123456789012345678.0, 0, "123456789012345680"},
                      FixedCase{1e23, 1, "99999999999999992000000.0"},
                      FixedCase{0.000999, 3, "0.001"}, FixedCase{0.0005, 3, "0.001"}, FixedCase{0.00049, 3, "0.000"}),
    rowname::Names([](const FixedCase& c) {
        return rowname::Name(rowname::Number(c.value), std::to_string(c.decimals) + "dec");
    }));

TEST(FixedPointLimits, HugeTinyAndNonFiniteValuesStaySane)
{
    const std::string huge = platform::FormatDouble(1e300, 'f', 2, "");
    // 1e300 is held as 1.0000000000000000525…e300: 17 digits 10000000000000001, then zeros.
    EXPECT_EQ(huge, "10000000000000001" + std::string(284, '0') + ".00");
    EXPECT_EQ(platform::FormatDouble(-DBL_MAX, 'f', 0, ""), "-17976931348623157" + std::string(292, '0'));

    const double denormal = std::numeric_limits<double>::denorm_min(); // 4.9406564584124654e-324
    EXPECT_EQ(platform::FormatDouble(denormal, 'f', 340, ""),
              "0." + std::string(323, '0') + "49406564584124654");
    EXPECT_EQ(platform::FormatDouble(denormal, 'f', 2, ""), "0.00");

    EXPECT_EQ(platform::FormatDouble(INFINITY, 'f', 2, ""), "inf");
    EXPECT_EQ(platform::FormatDouble(-INFINITY, 'f', 2, ""), "-inf");
    EXPECT_EQ(platform::FormatDouble(NAN, 'f', 2, ""), "nan");
    EXPECT_EQ(platform::FormatDouble(-NAN, 'F', 2, ""), "NAN");
    EXPECT_EQ(platform::FormatDouble(INFINITY, 'e', 2, ""), "inf");

    const std::string capped = platform::FormatDouble(1.0, 'f', 1 << 30, "");
    EXPECT_EQ(capped.size(), std::size_t(2 + platform::kMaxPrecision));
    EXPECT_EQ(platform::FormatDouble(1.0, 'f', -1, ""), "1.000000") << "a negative precision means the default";
}

TEST(FixedPointFlags, SignSpaceAndPointFlags)
{
    EXPECT_EQ(platform::FormatDouble(1.5, 'f', 1, "+"), "+1.5");
    EXPECT_EQ(platform::FormatDouble(-1.5, 'f', 1, "+"), "-1.5");
    EXPECT_EQ(platform::FormatDouble(1.5, 'f', 1, " "), " 1.5");
    EXPECT_EQ(platform::FormatDouble(2.0, 'f', 0, "#"), "2.");
    EXPECT_EQ(platform::FormatDouble(1234.5, 'e', 2, ""), "1.23e+03");
    EXPECT_EQ(platform::FormatDouble(0.0001234, 'g', 3, ""), "0.000123");
}

TEST(FixedPointProperty, MatchesTheExactReferenceForRandomDoubles)
{
    std::mt19937_64 random(20240615);
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        // Every bit pattern is a candidate, so all magnitudes, denormals included, come up.
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value))
            continue;
        // Cut somewhere around the 17 significant digits, where the rounding happens.
        const int magnitude = value == 0 ? 0 : int(std::floor(std::log10(std::fabs(value))));
        const int decimals = std::clamp(-magnitude + int(random() % 24) - 2, 0, 360);
        ASSERT_EQ(platform::FormatDouble(value, 'f', decimals, ""), ReferenceFixed(value, decimals))
            << "value " << std::hexfloat << value << " decimals " << decimals;
        ++checked;
    }
    EXPECT_GT(checked, 19000);
}

TEST(FixedPointProperty, MatchesTheExactReferenceForAmounts)
{
    std::mt19937_64 random(4711);
    std::uniform_real_distribution<double> amount(-1e7, 1e7);
    for (int i = 0; i < 20000; ++i) {
        const double value = (i % 2 == 0) ? amount(random) : std::round(amount(random) * 1000) / 1000;
        for (int decimals : {0, 1, 2, 3})
            ASSERT_EQ(platform::FormatDouble(value, 'f', decimals, ""), ReferenceFixed(value, decimals))
                << "value " << value << " decimals " << decimals;
    }
}

TEST(FixedPointProperty, EveryThousandthUpToOneHundredThousand)
{
    // k/1000 lies exactly on a tie for two decimals whenever k ends in 5: the place where a
    // round-half-even formatter and a formatter without the 17-digit step go wrong.
    for (int k = -1000; k <= 100000000; k += (k < 200000 ? 1 : 997)) {
        const double value = k / 1000.0;
        ASSERT_EQ(platform::FormatDouble(value, 'f', 2, ""), ReferenceFixed(value, 2)) << k;
    }
}

TEST(FixedPointFormat, CStringFormatUsesTheSameRounding)
{
    CString s;
    s.Format("%.2f|%.1f|%8.2f|%-7.1f|%08.2f|%.0f", 0.125, 7.25, 2.675, 1.25, -3.14159, 2.5);
    EXPECT_EQ(s, "0.13|7.3|    2.67|1.3    |-0003.14|3");
}

// ---- Parsing ----

struct ParseCase {
    const char* text;
    double value;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << rowname::Quoted(c.text) << " -> " << rowname::Number(c.value);
}

class LeadingNumber : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LeadingNumber, TakesTheLongestNumberAtTheStart)
{
    const ParseCase& c = GetParam();
    const double got = platform::ParseLeadingNumber(c.text);
    EXPECT_EQ(got, c.value) << '"' << c.text << '"';
    EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Crt, LeadingNumber,
    ::testing::Values(ParseCase{"1e3", 1000}, ParseCase{"1d3", 1000}, ParseCase{"1D3", 1000}, ParseCase{"1E3", 1000},
                      ParseCase{".5", 0.5}, ParseCase{"5.", 5}, ParseCase{"-.5", -0.5}, ParseCase{"+7", 7},
                      ParseCase{"  12.5xyz", 12.5}, ParseCase{"\t\n\v\f\r 3", 3}, ParseCase{"abc", 0},
                      ParseCase{"", 0}, ParseCase{".", 0}, ParseCase{"-", 0}, ParseCase{"--1", 0},
                      ParseCase{"- 1", 0}, ParseCase{"1e", 1}, ParseCase{"1e+", 1}, ParseCase{"2d-", 2},
                      ParseCase{"1e+2x", 100}, ParseCase{"1.5e-1", 0.15}, ParseCase{"1.2.3", 1.2},
                      ParseCase{"1,5", 1}, ParseCase{"-0", -0.0}, ParseCase{"0.1", 0.1},
                      ParseCase{"2.675", 2.675}, ParseCase{"12345678901234567890123", 1.2345678901234568e22},
                      ParseCase{"1e400", HUGE_VAL}, ParseCase{"-1d400", -HUGE_VAL}, ParseCase{"1e-400", 0},
                      ParseCase{"4.9406564584124654e-324", 4.9406564584124654e-324},
                      ParseCase{"1e99999999999999999999999999", HUGE_VAL},
                      ParseCase{"0e99999999999999999999999999", 0}, ParseCase{"1e-99999999999999999999999999", 0},
                      ParseCase{"inf", 0}, ParseCase{"nan", 0}, ParseCase{"0x10", 0}),
    rowname::Names([](const ParseCase& c) { return rowname::Name(c.text); }));

TEST(LeadingNumberLimits, LongMantissaWithFarExponent)
{
    // A thousand zeros after the point, then a 1, scaled back by an exponent: exactly 1.
    const std::string text = "0." + std::string(1000, '0') + "1e1001";
    EXPECT_EQ(platform::ParseLeadingNumber(text.c_str()), 1.0);
    const std::string digits = std::string(5000, '9') + "junk";
    EXPECT_EQ(platform::ParseLeadingNumber(digits.c_str()), HUGE_VAL);
    EXPECT_EQ(platform::ParseLeadingNumber(nullptr), 0);
}

TEST(LeadingNumberRoundTrip, SeventeenDigitTextReadsBackToTheSameDouble)
{
    std::mt19937_64 random(99);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value))
            continue;
        const std::string text = platform::FormatDouble(value, 'e', 16, "");
        ASSERT_EQ(platform::ParseLeadingNumber(text.c_str()), value) << text;
    }
}

struct WholeCase {
    const char* text;
    long value;
};

void PrintTo(const WholeCase& c, std::ostream* os)
{
    *os << rowname::Quoted(c.text) << " -> " << c.value;
}

class WholeNumber : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumber, ReadsLikeAtolClampedToThirtyTwoBits)
{
    EXPECT_EQ(platform::ParseWholeNumber(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Crt, WholeNumber,
                         ::testing::Values(WholeCase{"1500ms", 1500}, WholeCase{" \t-42", -42}, WholeCase{"+7", 7},
                                           WholeCase{"12.9", 12}, WholeCase{"abc", 0}, WholeCase{"", 0},
                                           WholeCase{"-", 0}, WholeCase{"1e3", 1}, WholeCase{nullptr, 0},
                                           WholeCase{"2147483647", 2147483647L},
                                           WholeCase{"2147483648", 2147483647L},
                                           WholeCase{"-2147483648", -2147483647L - 1},
                                           WholeCase{"-2147483649", -2147483647L - 1},
                                           WholeCase{"99999999999999999999999999", 2147483647L},
                                           WholeCase{"-99999999999999999999999999", -2147483647L - 1}),
                         rowname::Names([](const WholeCase& c) {
                             return c.text != nullptr ? rowname::Name(c.text) : "Null";
                         }));

} // namespace
