// 8-bit text with the operations the program's code uses. The text is UTF-8 on this platform.
// Like the class library's string, it converts to a C string and stops at no embedded zero of
// its own: text built from a C string ends at that string's first zero.
#pragma once

#include "WinTypes.h"

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* text) : m_str(text != nullptr ? text : "") {}
    CString(const char* text, int length);
    CString(char ch, int repeat = 1) : m_str(repeat > 0 ? std::size_t(repeat) : 0, ch) {}
    CString(std::string text) : m_str(std::move(text)) {}
    explicit CString(std::string_view text) : m_str(text) {}

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }

    const char* GetString() const { return m_str.c_str(); }
    operator const char*() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }

    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }

    CString& operator=(const char* text);
    CString& operator=(char ch);
    CString& operator+=(const CString& text);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);

    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }

    // printf-style formatting; %f, %F, %e, %E, %g and %G go through the run-time's exact fixed-point
    // rules so that results are the same on every machine and in every locale.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Loads a text of the program's string table; FALSE (text unchanged) when there is none.
    BOOL LoadString(UINT id);

    // Replaces every occurrence; returns how many were replaced.
    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    // Removes every occurrence of the character; returns how many were removed.
    int Remove(char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    // Without an argument white space (space, \t, \n, \v, \f, \r) is removed.
    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* chars);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* chars);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* chars);

    // Positions count from 0; -1 when not found.
    int Find(char ch, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* chars) const;

    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;

    CString& MakeUpper();
    CString& MakeLower();

    // Direct access to the characters: GetBuffer makes room for at least minLength characters;
    // ReleaseBuffer ends the text at the given length, or at its first zero when -1.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    std::string m_str;
};

// Formats like CString::Format into a std::string: the one printf engine of the layer.
std::string FormatString(const char* format, va_list args);
