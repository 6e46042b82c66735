#include "CString.h"

#include "Crt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kWhiteSpace = " \t\n\v\f\r";

int ClampIndex(int index, int length) { return std::clamp(index, 0, length); }

} // namespace

CString::CString(const char* text, int length)
{
    if (text != nullptr && length > 0)
        m_str.assign(text, static_cast<std::size_t>(length));
}

char CString::GetAt(int index) const
{
    return (index >= 0 && index < GetLength()) ? m_str[std::size_t(index)] : '\0';
}

void CString::SetAt(int index, char ch)
{
    if (index >= 0 && index < GetLength())
        m_str[std::size_t(index)] = ch;
}

CString& CString::operator=(const char* text)
{
    m_str = text != nullptr ? text : "";
    return *this;
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& text)
{
    m_str += text.m_str;
    return *this;
}

CString& CString::operator+=(const char* text)
{
    if (text != nullptr)
        m_str += text;
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_str += ch;
    return *this;
}

CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const char* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}

int CString::Compare(const char* text) const
{
    return std::strcmp(m_str.c_str(), text != nullptr ? text : "");
}

int CString::CompareNoCase(const char* text) const
{
    return strcasecmp(m_str.c_str(), text != nullptr ? text : "");
}

std::string FormatString(const char* format, va_list args)
{
    std::string out;
    if (format == nullptr)
        return out;
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        // Collect one conversion: flags, width, precision, length, conversion letter.
        const char* start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        std::string flags;
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr)
            flags += *p++;
        int width = -1;
        if (*p == '*') {
            width = va_arg(args, int);
            ++p;
        } else if (std::isdigit(static_cast<unsigned char>(*p))) {
            width = 0;
            while (std::isdigit(static_cast<unsigned char>(*p)))
                width = std::min(width * 10 + (*p++ - '0'), 4096);
        }
        int precision = -1;
        if (*p == '.') {
            ++p;
            precision = 0;
            if (*p == '*') {
                precision = va_arg(args, int);
                ++p;
            } else {
                while (std::isdigit(static_cast<unsigned char>(*p)))
                    precision = std::min(precision * 10 + (*p++ - '0'), 4096);
            }
        }
        std::string length;
        while (*p != '\0' && std::strchr("hlLqjzt", *p) != nullptr)
            length += *p++;
        const char conv = *p;
        if (conv == '\0') {
            out.append(start);
            break;
        }
        ++p;
        std::string directive = "%" + flags;
        if (width >= 0)
            directive += std::to_string(width);
        if (precision >= 0) {
            // Appended in two steps: GCC 12 warns falsely (-Wrestrict) on "." + std::string.
            directive += '.';
            directive += std::to_string(precision);
        }

        char buffer[128];
        switch (conv) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
        case 'c': {
            directive += length + conv;
            std::string text;
            if (length == "ll" || length == "q" || length == "j") {
                long long v = va_arg(args, long long);
                text.resize(std::size_t(std::snprintf(nullptr, 0, directive.c_str(), v)));
                std::snprintf(text.data(), text.size() + 1, directive.c_str(), v);
            } else if (length == "l" || length == "z" || length == "t") {
                long v = va_arg(args, long);
                text.resize(std::size_t(std::snprintf(nullptr, 0, directive.c_str(), v)));
                std::snprintf(text.data(), text.size() + 1, directive.c_str(), v);
            } else {
                int v = va_arg(args, int);
                text.resize(std::size_t(std::snprintf(nullptr, 0, directive.c_str(), v)));
                std::snprintf(text.data(), text.size() + 1, directive.c_str(), v);
            }
            out += text;
            break;
        }
        case 's': {
            const char* s = va_arg(args, const char*);
            std::string_view text = s != nullptr ? s : "(null)";
            if (precision >= 0 && text.size() > std::size_t(precision))
                text = text.substr(0, std::size_t(precision));
            std::string field(text);
            if (width > 0 && field.size() < std::size_t(width)) {
                const std::size_t pad = std::size_t(width) - field.size();
                if (flags.find('-') != std::string::npos)
                    field.append(pad, ' ');
                else
                    field.insert(0, pad, ' ');
            }
            out += field;
            break;
        }
        case 'p': {
            void* v = va_arg(args, void*);
            std::snprintf(buffer, sizeof buffer, "%p", v);
            out += buffer;
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G': {
            const double v = (length == "L") ? double(va_arg(args, long double)) : va_arg(args, double);
            std::string text = platform::FormatDouble(v, conv, precision < 0 ? 6 : precision, flags);
            if (width > 0 && text.size() < std::size_t(width)) {
                const std::size_t pad = std::size_t(width) - text.size();
                if (flags.find('-') != std::string::npos)
                    text.append(pad, ' ');
                else if (flags.find('0') != std::string::npos && std::isfinite(v)) {
                    const std::size_t signLen = (text[0] == '-' || text[0] == '+' || text[0] == ' ') ? 1 : 0;
                    text.insert(signLen, pad, '0');
                } else
                    text.insert(0, pad, ' ');
            }
            out += text;
            break;
        }
        default:
            // Unknown conversion: copied as written, consuming no argument.
            out.append(start, p);
            break;
        }
    }
    return out;
}

void CString::FormatV(const char* format, va_list args)
{
    m_str = FormatString(format, args);
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_str += FormatString(format, args);
    va_end(args);
}

int CString::Replace(char from, char to)
{
    int count = 0;
    for (char& c : m_str) {
        if (c == from) {
            c = to;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const char* from, const char* to)
{
    if (from == nullptr || *from == '\0')
        return 0;
    const std::string_view f(from);
    const std::string_view t(to != nullptr ? to : "");
    std::string result;
    int count = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = m_str.find(f, pos);
        if (hit == std::string::npos)
            break;
        result.append(m_str, pos, hit - pos);
        result.append(t);
        pos = hit + f.size();
        ++count;
    }
    if (count > 0) {
        result.append(m_str, pos, std::string::npos);
        m_str = std::move(result);
    }
    return count;
}

int CString::Remove(char ch)
{
    const auto before = m_str.size();
    std::erase(m_str, ch);
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int index, const char* text)
{
    m_str.insert(std::size_t(ClampIndex(index, GetLength())), text != nullptr ? text : "");
    return GetLength();
}

int CString::Delete(int index, int count)
{
    if (index >= 0 && index < GetLength() && count > 0)
        m_str.erase(std::size_t(index), std::size_t(count));
    return GetLength();
}

CString& CString::TrimLeft(const char* chars)
{
    m_str.erase(0, std::min(m_str.find_first_not_of(chars != nullptr ? chars : ""), m_str.size()));
    return *this;
}

CString& CString::TrimRight(const char* chars)
{
    const std::size_t last = m_str.find_last_not_of(chars != nullptr ? chars : "");
    m_str.erase(last == std::string::npos ? 0 : last + 1);
    return *this;
}

CString& CString::Trim(const char* chars) { return TrimRight(chars).TrimLeft(chars); }
CString& CString::Trim() { return Trim(kWhiteSpace); }
CString& CString::TrimLeft() { return TrimLeft(kWhiteSpace); }
CString& CString::TrimRight() { return TrimRight(kWhiteSpace); }

CString& CString::Trim(char ch)
{
    const char set[2] = {ch, '\0'};
    return Trim(set);
}

CString& CString::TrimLeft(char ch)
{
    const char set[2] = {ch, '\0'};
    return TrimLeft(set);
}

CString& CString::TrimRight(char ch)
{
    const char set[2] = {ch, '\0'};
    return TrimRight(set);
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const std::size_t hit = m_str.find(ch, std::size_t(start));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(const char* text, int start) const
{
    if (text == nullptr || start < 0 || start > GetLength())
        return -1;
    const std::size_t hit = m_str.find(text, std::size_t(start));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::ReverseFind(char ch) const
{
    const std::size_t hit = m_str.rfind(ch);
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::FindOneOf(const char* chars) const
{
    const std::size_t hit = m_str.find_first_of(chars != nullptr ? chars : "");
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

CString CString::Left(int count) const
{
    return CString(m_str.substr(0, std::size_t(ClampIndex(count, GetLength()))));
}

CString CString::Mid(int first) const
{
    return CString(m_str.substr(std::size_t(ClampIndex(first, GetLength()))));
}

CString CString::Mid(int first, int count) const
{
    const int from = ClampIndex(first, GetLength());
    return CString(m_str.substr(std::size_t(from), std::size_t(ClampIndex(count, GetLength() - from))));
}

CString CString::Right(int count) const
{
    const int n = ClampIndex(count, GetLength());
    return CString(m_str.substr(m_str.size() - std::size_t(n)));
}

CString& CString::MakeUpper()
{
    for (char& c : m_str)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_str)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

char* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_str.resize(std::size_t(minLength));
    return m_str.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_str.resize(std::size_t(std::max(length, 0)));
    return m_str.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        m_str.resize(std::strlen(m_str.c_str()));
    else
        m_str.resize(std::size_t(std::min(newLength, GetLength())));
}
