// Names and printed values for the rows of value-parameterised tests, so that CTest and failure
// output say what a row holds instead of "row3" and a dump of the row's bytes.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace rowname {

// The shortest text that reads back to the same double: 2.675, not 2.6749999999999998; 0.0005
// and 1000000 as written in the tables, only far larger and smaller values in exponent form.
inline std::string Number(double value)
{
    char buffer[32];
    const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (fixed.ec == std::errc() && fixed.ptr - buffer <= 20)
        return std::string(buffer, fixed.ptr);
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// "2 decimals", "1 decimal".
inline std::string Decimals(int decimals)
{
    return std::to_string(decimals) + (decimals == 1 ? " decimal" : " decimals");
}

// Text in double quotes with C escapes, on one line and in ASCII: the printed row becomes part
// of the test's name in CTest, which reads GoogleTest's list of tests line by line.
inline std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\v': out += "\\v"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20 || c >= 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else {
                out += ch;
            }
        }
    }
    return out + '"';
}

inline std::string Quoted(const char* text)
{
    return text != nullptr ? Quoted(std::string_view(text)) : "null";
}

// Text as a piece of a test name, which may hold only letters, digits and '_'. Signs become words
// glued to what follows ("-0.125" -> "Minus0_125"), slashes and white space words of their own
// ("/a/b" -> "Slash_a_Slash_b"), so that rows differing only there keep different names. German
// letters are spelt out, other bytes written in hex, anything else is a '_'.
inline std::string Identifier(std::string_view text)
{
    static const std::map<std::string_view, const char*> german = {
        {"\xc3\xa4", "ae"}, {"\xc3\xb6", "oe"}, {"\xc3\xbc", "ue"}, {"\xc3\x84", "Ae"},
        {"\xc3\x96", "Oe"}, {"\xc3\x9c", "Ue"}, {"\xc3\x9f", "ss"}};
    static const std::map<char, const char*> spaced = {{'/', "Slash"}, {'\\', "Backslash"}, {' ', "Space"},
                                                       {'\t', "Tab"},  {'\n', "Newline"},   {'\r', "Return"},
                                                       {'\v', "VTab"}, {'\f', "FormFeed"}};
    std::string out;
    bool afterWord = false; // a spaced word is set off from whatever comes next
    auto glued = [&](std::string_view piece) {
        if (afterWord)
            out += '_';
        out += piece;
        afterWord = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            glued(std::string_view(&text[i], 1));
        } else if (c == '-' || c == '+') {
            glued(c == '-' ? "Minus" : "Plus");
        } else if (const auto word = spaced.find(c); word != spaced.end()) {
            if (!out.empty() && out.back() != '_')
                out += '_';
            out += word->second;
            afterWord = true;
        } else if (const auto letter = german.find(text.substr(i, 2)); letter != german.end()) {
            glued(letter->second);
            ++i;
        } else if (byte >= 0x80) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "x%02X", byte);
            glued(hex);
        } else {
            if (out.empty() || out.back() != '_')
                out += '_';
            afterWord = false;
        }
    }
    return out.empty() ? "Empty" : out;
}

// Pieces made identifiers and joined with '_'; a null piece is left out, so that a flag that is
// off adds nothing: Name(Number(0.125), "2dec", grouped ? "Grouped" : nullptr).
inline void AppendPiece(std::string& name, std::string_view piece)
{
    name += (name.empty() ? "" : "_") + Identifier(piece);
}

inline void AppendPiece(std::string& name, const char* piece)
{
    if (piece != nullptr)
        AppendPiece(name, std::string_view(piece));
}

template <class... Pieces>
std::string Name(const Pieces&... pieces)
{
    std::string name;
    (AppendPiece(name, pieces), ...);
    return name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P, from a function giving a row's name (usually
// built with Name). An earlier row's name taken again gets this row's index added. A name of
// digits alone gets a leading '_': CTest would take it for a row index and name the test by its
// printed value instead. GoogleTest asks again for every test of the suite, so the names given
// the first time are remembered and given again; one generator serves one instantiation.
template <class Describe>
auto Names(Describe describe)
{
    return [describe](const auto& info) {
        static std::map<std::size_t, std::string> given;
        if (const auto known = given.find(info.index); known != given.end())
            return known->second;
        std::string name = describe(info.param);
        if (name.find_first_not_of("0123456789") == std::string::npos)
            name.insert(0, "_");
        for (const auto& [index, earlier] : given) {
            if (earlier == name) {
                name += "_" + std::to_string(info.index);
                break;
            }
        }
        return given[info.index] = name;
    };
}

} // namespace rowname
