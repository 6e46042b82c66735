#include "Crt.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

using U128 = unsigned __int128;

constexpr std::uint64_t kPow10[20] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};
constexpr std::uint64_t kTen16 = kPow10[16];
constexpr std::uint64_t kTen17 = kPow10[17];

// 5^k for k = 0..27: the largest powers that keep mantissa * 5^k inside 128 bits.
constexpr int kMaxPow5 = 27;
constexpr auto kPow5 = [] {
    std::array<std::uint64_t, kMaxPow5 + 1> table{};
    table[0] = 1;
    for (int i = 1; i <= kMaxPow5; ++i)
        table[std::size_t(i)] = table[std::size_t(i - 1)] * 5;
    return table;
}();

U128 Pow10Wide(int n)
{
    U128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// floor(log10(2^b)), exact for |b| <= 1650.
int FloorLog10Pow2(int b) { return (b * 78913) >> 18; }

// Finishes the 17-digit rounding from a digit string that is one digit too long or exact:
// floorDigits is floor(value * 10^(16-q)), roundUp whether the rest is at least one half.
Decimal17 Finish(U128 floorDigits, bool roundUp, int q)
{
    if (floorDigits >= kTen17) {
        // One digit too many: the dropped digit decides alone, the rest below it is under one unit.
        roundUp = (floorDigits % 10) >= 5;
        floorDigits /= 10;
        ++q;
    }
    std::uint64_t digits = std::uint64_t(floorDigits) + (roundUp ? 1 : 0);
    if (digits == kTen17) {
        digits = kTen16;
        ++q;
    }
    return {digits, q};
}

// value = m * 2^e. Works in 128-bit integers for magnitudes from about 1e-11 to 1e38, the range
// every amount lives in; answers false outside it.
bool FastDecimal17(std::uint64_t m, int e, Decimal17& out)
{
    const int b = e + std::bit_width(m) - 1; // floor(log2(value))
    const int q0 = FloorLog10Pow2(b);        // floor(log10(value)) is q0 or q0 + 1
    const int k = 16 - q0;                   // value * 10^k has 17 or 18 integer digits
    U128 floorDigits = 0;
    bool roundUp = false;
    if (k >= 0) {
        if (k > kMaxPow5)
            return false;
        const U128 p = U128(m) * kPow5[std::size_t(k)]; // value * 10^k = p * 2^(k+e)
        const int shift = -(k + e);
        if (shift <= 0) {
            floorDigits = p << -shift;
        } else {
            if (shift >= 127)
                return false;
            floorDigits = p >> shift;
            const U128 rest = p - (floorDigits << shift);
            roundUp = rest >= (U128(1) << (shift - 1));
        }
    } else {
        if (b > 125 || e < 0)
            return false;
        const U128 n = U128(m) << e;
        const U128 divisor = Pow10Wide(-k);
        floorDigits = n / divisor;
        roundUp = (n % divisor) * 2 >= divisor;
    }
    out = Finish(floorDigits, roundUp, q0);
    return true;
}

// Multiplies a base-10^9 number (least significant limb first) by a factor below 2^32.
void MultiplyLimbs(std::vector<std::uint32_t>& limbs, std::uint64_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
        const std::uint64_t v = std::uint64_t(limb) * factor + carry;
        limb = std::uint32_t(v % 1000000000u);
        carry = v / 1000000000u;
    }
    while (carry != 0) {
        limbs.push_back(std::uint32_t(carry % 1000000000u));
        carry /= 1000000000u;
    }
}

// Exact decimal expansion with big integers, for every double the fast path does not take.
Decimal17 SlowDecimal17(std::uint64_t m, int e)
{
    std::vector<std::uint32_t> limbs;
    for (std::uint64_t v = m; v != 0; v /= 1000000000u)
        limbs.push_back(std::uint32_t(v % 1000000000u));
    int fractionDigits = 0;
    if (e >= 0) {
        for (int left = e; left > 0; left -= 29)
            MultiplyLimbs(limbs, std::uint64_t(1) << std::min(left, 29));
    } else {
        // m * 2^e = m * 5^-e / 10^-e
        fractionDigits = -e;
        for (int left = -e; left > 0; left -= 13)
            MultiplyLimbs(limbs, kPow5[std::size_t(std::min(left, 13))]);
    }
    std::string text = std::to_string(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
        char part[9];
        for (int i = 8, v = int(*it); i >= 0; --i, v /= 10)
            part[i] = char('0' + v % 10);
        text.append(part, sizeof part);
    }
    const int q = int(text.size()) - 1 - fractionDigits;
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 17; ++i)
        head = head * 10 + (i < text.size() ? std::uint64_t(text[i] - '0') : 0);
    const bool roundUp = text.size() > 17 && text[17] >= '5';
    return Finish(head, roundUp, q);
}

void AppendDigits(std::string& out, std::uint64_t v)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr);
}

// The fixed-point digits of |value| with p decimals, from its 17-digit form.
void AppendFixed(std::string& out, const Decimal17& d, int p)
{
    const std::size_t start = out.size();
    if (d.digits == 0) {
        out += '0';
    } else {
        const int kept = d.exponent + p + 1; // digits of the 17 that stay
        if (kept >= 17) {
            AppendDigits(out, d.digits);
            out.append(std::size_t(kept - 17), '0');
        } else if (kept > 0) {
            std::uint64_t head = d.digits / kPow10[17 - kept];
            if ((d.digits / kPow10[16 - kept]) % 10 >= 5)
                ++head;
            AppendDigits(out, head);
        } else if (kept == 0) {
            out += (d.digits / kTen16 >= 5) ? '1' : '0';
        } else {
            out += '0';
        }
    }
    // The digits written stand for an integer times 10^-p: make room for the point.
    const std::size_t written = out.size() - start;
    if (written < std::size_t(p) + 1)
        out.insert(start, std::size_t(p) + 1 - written, '0');
    if (p > 0)
        out.insert(out.size() - std::size_t(p), 1, '.');
}

std::string SignPrefix(bool negative, const std::string& flags)
{
    if (negative)
        return "-";
    if (flags.find('+') != std::string::npos)
        return "+";
    if (flags.find(' ') != std::string::npos)
        return " ";
    return "";
}

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

Decimal17 ToDecimal17(double value)
{
    value = std::fabs(value);
    if (value == 0 || !std::isfinite(value))
        return {};
    int e2 = 0;
    const double fraction = std::frexp(value, &e2); // value = fraction * 2^e2, fraction in [0.5, 1)
    const auto m = std::uint64_t(std::ldexp(fraction, 53));
    const int e = e2 - 53;
    Decimal17 d;
    if (FastDecimal17(m, e, d))
        return d;
    return SlowDecimal17(m, e);
}

std::string FormatFixed(double value, int decimals)
{
    return FormatDouble(value, 'f', std::max(decimals, 0), std::string());
}

std::string FormatDouble(double value, char conversion, int precision, const std::string& flags)
{
    if (precision < 0)
        precision = 6;
    precision = std::min(precision, kMaxPrecision);
    const bool upper = conversion == 'F' || conversion == 'E' || conversion == 'G';
    if (std::isnan(value))
        return SignPrefix(false, flags) + (upper ? "NAN" : "nan");
    if (std::isinf(value))
        return SignPrefix(value < 0, flags) + (upper ? "INF" : "inf");

    if (conversion == 'f' || conversion == 'F') {
        std::string text = SignPrefix(std::signbit(value), flags);
        text.reserve(text.size() + 24);
        AppendFixed(text, ToDecimal17(value), precision);
        if (precision == 0 && flags.find('#') != std::string::npos)
            text += '.';
        return text;
    }

    // Exponent and general forms come from the C library, under the "C" locale whatever the
    // process has chosen, so that the point stays a point.
    const std::string directive = "%" + flags + "." + std::to_string(precision) + conversion;
    const locale_t previous = uselocale(CLocale());
    const int n = std::snprintf(nullptr, 0, directive.c_str(), value);
    std::string text(std::size_t(std::max(n, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, directive.c_str(), value);
    uselocale(previous);
    return text;
}

double ParseLeadingNumber(const char* text)
{
    if (text == nullptr)
        return 0;
    const char* p = text;
    while (IsSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    const char* mantissa = p;
    std::size_t digits = 0;
    for (; IsDigit(*p); ++p)
        ++digits;
    if (*p == '.') {
        for (++p; IsDigit(*p); ++p)
            ++digits;
    }
    if (digits == 0)
        return 0;
    const char* mantissaEnd = p;

    // The exponent counts only when digits follow its letter (and sign).
    long long exponent = 0;
    bool hasExponent = false;
    if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
        const char* q = p + 1;
        bool negativeExponent = false;
        if (*q == '+' || *q == '-') {
            negativeExponent = *q == '-';
            ++q;
        }
        if (IsDigit(*q)) {
            hasExponent = true;
            // Beyond this bound every mantissa over- or underflows anyway; saturating keeps
            // the arithmetic defined for exponents of any length.
            const long long bound = static_cast<long long>(mantissaEnd - mantissa) + 400;
            for (; IsDigit(*q); ++q)
                exponent = std::min(exponent * 10 + (*q - '0'), bound);
            if (negativeExponent)
                exponent = -exponent;
        }
    }

    std::string number(mantissa, mantissaEnd);
    if (hasExponent) {
        number += 'e';
        number += std::to_string(exponent);
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size()) {
        // Out of range (or a form from_chars refuses): strtod gives +-HUGE_VAL, 0 or a denormal.
        value = strtod_l(number.c_str(), nullptr, CLocale());
    }
    return negative ? -value : value;
}

long ParseWholeNumber(const char* text)
{
    constexpr long long kMax = 2147483647LL;
    constexpr long long kMin = -2147483648LL;
    if (text == nullptr)
        return 0;
    const char* p = text;
    while (IsSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    long long magnitude = 0;
    for (; IsDigit(*p); ++p)
        magnitude = std::min(magnitude * 10 + (*p - '0'), kMax + 1);
    const long long value = negative ? -magnitude : magnitude;
    return static_cast<long>(std::clamp(value, kMin, kMax));
}

namespace {
std::uint32_t g_randState = 1;
} // namespace

int rand()
{
    g_randState = g_randState * 1103515245u + 12345u;
    return static_cast<int>((g_randState / 65536u) % 32768u);
}

void srand(unsigned int seed) { g_randState = seed; }

std::string ExecutablePath()
{
    std::vector<char> buffer(512);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        if (std::size_t(n) < buffer.size())
            return std::string(buffer.data(), std::size_t(n));
        if (buffer.size() >= 65536)
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

std::string ExecutableBaseName()
{
    const std::string path = ExecutablePath();
    if (path.empty())
        return "quorvel";
    const std::string name = path.substr(path.rfind('/') + 1);
    return name.substr(0, name.rfind('.'));
}

PathParts SplitPath(std::string_view path)
{
    PathParts parts;
    const std::size_t slash = path.rfind('/');
    std::string_view name = path;
    if (slash != std::string_view::npos) {
        parts.dir = path.substr(0, slash + 1);
        name = path.substr(slash + 1);
    }
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        parts.ext = name.substr(dot);
        name = name.substr(0, dot);
    }
    parts.fname = name;
    return parts;
}

bool AccessExists(const char* path) { return path != nullptr && ::access(path, F_OK) == 0; }

int OpenRegularFileForReading(const char* path)
{
    if (path == nullptr || *path == '\0') {
        errno = ENOENT;
        return -1;
    }
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st{};
    const int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? EINVAL : 0;
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::string ToNativePath(std::string_view path)
{
    std::string native(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

namespace {

// The locale name setlocale(LC_NUMERIC, "") would take: the first of LC_ALL, LC_NUMERIC and LANG
// that is set and not empty.
std::string NumericLocaleFromEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return std::string();
}

bool IsNeutralLocale(const std::string& name)
{
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// The first character of a UTF-8 text (one to four bytes), empty when there is none or it is
// not well formed.
std::string FirstCharacter(const char* text)
{
    if (text == nullptr || *text == '\0')
        return std::string();
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                       : lead >= 0xF0 && lead < 0xF5  ? 4
                                                                     : 0;
    if (length == 0)
        return std::string();
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return std::string();
    }
    return std::string(text, length);
}

std::mutex g_separatorMutex;
std::optional<std::string> g_separator;

} // namespace

std::string DecimalSeparatorOfLocale(const char* localeName)
{
    const std::string name =
        (localeName != nullptr && *localeName != '\0') ? localeName : NumericLocaleFromEnvironment();
    // Without a regional format of the user's own, the program's home convention applies.
    if (IsNeutralLocale(name))
        return ",";
    const locale_t locale = newlocale(LC_NUMERIC_MASK, name.c_str(), locale_t(nullptr));
    if (locale == locale_t(nullptr))
        return ",";
    std::string separator = FirstCharacter(nl_langinfo_l(RADIXCHAR, locale));
    freelocale(locale);
    return separator.empty() ? std::string(",") : separator;
}

std::string UserDecimalSeparator()
{
    const std::lock_guard lock(g_separatorMutex);
    if (!g_separator)
        g_separator = DecimalSeparatorOfLocale("");
    return *g_separator;
}

#ifdef QUORVEL_TEST_SEAMS
void SetUserDecimalSeparatorForTest(const char* separator)
{
    const std::lock_guard lock(g_separatorMutex);
    if (separator != nullptr)
        g_separator = separator;
    else
        g_separator.reset();
}
#endif

} // namespace platform
