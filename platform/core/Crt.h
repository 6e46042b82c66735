// The C run-time rules the program relies on, implemented here so that they hold the same way
// on every machine and never depend on the process locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// ---- Numbers as text ----

// Formats a double for one printf conversion (f, F, e, E, g, G) with the given precision and
// flags ("-+ #0"; width is the caller's business). Fixed-point text (f, F) takes the value to 17
// significant digits rounded half up, then rounds half up at the last kept digit, exactly for
// every double: 0.125 gives "0.13", 2.675 gives "2.67". Infinities and NaN come out as "inf",
// "-inf" and "nan" ("INF", "NAN" for F). A negative precision means 6, as in printf; the
// precision is capped at kMaxPrecision.
std::string FormatDouble(double value, char conversion, int precision, const std::string& flags);

// Fixed-point text of a value ("%.*f" under the rounding rule above), without flags.
std::string FormatFixed(double value, int decimals);

constexpr int kMaxPrecision = 4096;

// A finite value as 17 significant decimal digits rounded half up: value = digits * 10^(exponent-16)
// with digits in [10^16, 10^17), or digits == 0 for zero. The sign is not part of it.
struct Decimal17 {
    std::uint64_t digits = 0;
    int exponent = 0;
};
Decimal17 ToDecimal17(double value);

// The leading-number rule: white space, an optional sign, digits with at most one "." (digits
// may be missing on one side of it, not on both), an optional exponent (e, E, d or D, an optional
// sign and digits). Parsing stops at the first character that does not fit; text that does not
// begin with a number gives 0. The result is the double nearest to the decimal text; magnitudes
// beyond the double range give +-HUGE_VAL (infinity), tiny ones 0 or a denormal. Null reads as "".
double ParseLeadingNumber(const char* text);

// atol's whole-number rule: white space, an optional sign, decimal digits; no digits give 0.
// The result is clamped to the 32-bit range of the long integer the program was written for,
// so an absurdly long number reads as the largest (or smallest) value instead of wrapping.
long ParseWholeNumber(const char* text);

// ---- Pseudo-random numbers ----

// The program's generator, a classic linear congruential generator, so that a fixed seed always
// gives the same sequence on every machine. It stays apart from the C library's rand/srand;
// call it as platform::rand() / platform::srand(seed), or bring it into a function with
// "using platform::rand;". Without a seed it behaves as if seeded with 1.
constexpr int kRandMax = 32767;
int rand();
void srand(unsigned int seed);

// ---- The program's files ----

// The full path of the running executable, empty when the system does not tell it.
std::string ExecutablePath();
// The executable's file name without its last extension ("quorvel"); "quorvel" when the system
// does not tell the path. It names the settings file.
std::string ExecutableBaseName();

// A path cut into drive, directory (up to and including the last "/"), file name and extension
// (from the last "." of the file name). On this platform there are no drive letters: the drive
// is always empty, and a path such as //server/share is an ordinary path.
struct PathParts {
    std::string drive;
    std::string dir;
    std::string fname;
    std::string ext;
};
PathParts SplitPath(std::string_view path);

// The existence-only access test: whether the name exists (file, directory or anything else),
// without asking for read or write permission.
bool AccessExists(const char* path);

// Opens a file for reading without ever waiting: a FIFO or a device could block the open or
// never end, so only a regular file is accepted. Returns the descriptor (close-on-exec, in
// blocking mode again) or -1 with errno set: EISDIR for a directory, EINVAL for anything else
// that is no regular file.
int OpenRegularFileForReading(const char* path);

// The program may name files with "\" as a separator; on this platform it is "/".
std::string ToNativePath(std::string_view path);

// ---- The user's decimal separator ----

// The decimal separator of the user's number format (LC_ALL, LC_NUMERIC, LANG as setlocale would
// consult them): its first character, which may be several bytes of UTF-8. "," when the user
// has chosen no regional format (C or POSIX), when the locale is not installed, or when it names
// no separator. Read once, then kept for the life of the process; the process locale plays no part.
std::string UserDecimalSeparator();

// The same answer for a named locale ("" = the one the environment selects), not cached.
std::string DecimalSeparatorOfLocale(const char* localeName);

#ifdef QUORVEL_TEST_SEAMS
// Test seam, only in builds made with QUORVEL_TEST_SEAMS: makes UserDecimalSeparator() answer the
// given separator; nullptr forgets it, so that the next call reads the user's setting again.
void SetUserDecimalSeparatorForTest(const char* separator);
#endif

} // namespace platform
