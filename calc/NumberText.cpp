#include "NumberText.h"

#include "Crt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

CString g_decimalSeparator;
bool g_thousandsPoints = false;

namespace {

// Every decimal beyond this one is 0 for every double (the smallest denormal's 17 digits end near
// the 340th), so larger counts round nothing more.
constexpr int kMaxRoundingDecimals = 400;

const CString& DecimalSeparator()
{
    if (g_decimalSeparator.IsEmpty())
        g_decimalSeparator = platform::UserDecimalSeparator().c_str();
    // An empty setting would glue integer and fraction digits together: fall back to the default.
    if (g_decimalSeparator.IsEmpty())
        g_decimalSeparator = ",";
    return g_decimalSeparator;
}

// The mark between thousands: "." as the German convention has it, "," when the user's decimal
// separator is itself the point, so that the two never mix.
char ThousandsMark(const CString& separator) { return separator == "." ? ',' : '.'; }

// Groups the integer digits of a plain fixed-point text ('-1234567.89') by threes and puts the
// separator in place of its point.
std::string GroupWith(const std::string& plain, const std::string& separator, char mark, bool group)
{
    std::size_t signLength = (!plain.empty() && (plain[0] == '-' || plain[0] == '+')) ? 1 : 0;
    const std::size_t point = plain.find('.');
    const std::string digits = plain.substr(signLength, point == std::string::npos ? std::string::npos
                                                                                     : point - signLength);
    std::string out = plain.substr(0, signLength);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (group && i > 0 && (digits.size() - i) % 3 == 0)
            out += mark;
        out += digits[i];
    }
    if (point != std::string::npos)
        out += separator + plain.substr(point + 1);
    return out;
}

char* CopyOut(char* destination, const std::string& text)
{
    const std::size_t length = std::min(text.size(), std::size_t(kNumberTextSize - 1));
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
    return destination;
}

} // namespace

double RoundNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const std::string text = platform::FormatFixed(value, std::clamp(decimals, 0, kMaxRoundingDecimals));
    // The text is plain fixed-point, which from_chars reads exactly; the general rule is the fallback.
    double result = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), result);
    if (parsed.ec == std::errc() && parsed.ptr == text.data() + text.size())
        return result;
    return platform::ParseLeadingNumber(text.c_str());
}

char* FormatNumber(char* destination, double value, int decimals, bool userSeparator, bool thousandsPoints)
{
    destination[0] = '\0';
    decimals = std::clamp(decimals, 0, kNumberTextSize);
    std::string text = platform::FormatFixed(value, decimals);
    const CString* separator = nullptr;
    if (userSeparator) {
        // For the separator "," this is exactly "." replaced by "," followed by GroupThousands
        // (the grouping splits at the one ","), done on the plain text without the detour.
        separator = &DecimalSeparator();
        text = GroupWith(text, separator->str(), ThousandsMark(*separator), thousandsPoints);
    }
    if (text.size() >= std::size_t(kNumberTextSize)) {
        // Too long for the field: the exponent form keeps the value readable and reads back.
        text = platform::FormatDouble(value, 'e', std::min(decimals, 16), std::string());
        if (separator != nullptr) {
            CString converted(text);
            converted.Replace(".", separator->GetString());
            text = converted.str();
        }
    }
    return CopyOut(destination, text);
}

void GroupThousands(CString& text)
{
    text.Trim();
    if (text.IsEmpty())
        return;
    const CString saved = text;

    // The sign is not a digit: it stays in front instead of forming a group of its own.
    const int signLength = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const CString sign = text.Left(signLength);
    const CString body = text.Mid(signLength);
    const int comma = body.Find(',');
    const CString integer = comma < 0 ? body : body.Left(comma);
    const CString fraction = comma < 0 ? CString() : body.Mid(comma + 1);

    const int length = integer.GetLength();
    const int groups = length / 3;
    const int rest = length % 3;
    CString result = integer.Left(rest);
    for (int i = 0; i < groups; ++i) {
        if (!result.IsEmpty())
            result += '.';
        result += integer.Mid(rest + 3 * i, 3);
    }
    if (!fraction.IsEmpty())
        result += "," + fraction;
    result = sign + result;

    // Grouping must only add points; a text that would lose characters ('123,') is kept instead.
    CString before = saved;
    CString after = result;
    before.Remove('.');
    after.Remove('.');
    text = (before == after) ? result : before;
}

double ReadNumberFromText(const char* text, int decimals, bool thousandsPoints)
{
    const char* source = text != nullptr ? text : "";
    CString field(source, int(strnlen(source, kNumberTextSize - 1)));
    const CString& separator = DecimalSeparator();
    if (thousandsPoints)
        field.Remove(ThousandsMark(separator));
    field.Replace(',', '.');
    if (separator != "," && separator != ".")
        field.Replace(separator.GetString(), ".");
    return RoundNumber(platform::ParseLeadingNumber(field.GetString()), decimals);
}

CString FormatNumberForEdit(double value, int decimals, bool thousandsPoints)
{
    char buffer[kNumberTextSize];
    return CString(FormatNumber(buffer, value, decimals, true, thousandsPoints));
}
