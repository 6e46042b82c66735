#include "c_StringTokenizer.h"

#include <string>

namespace {

void AddField(CArray<CString, CString>& fields, std::string& field)
{
    CString stripped(std::move(field));
    stripped.Trim(' ');
    fields.Add(stripped);
    field.clear();
}

} // namespace

c_StringTokenizer::c_StringTokenizer(CString& text, char delimiter)
{
    text.Trim();
    // The text ends at its first zero character. White space before that zero is the end of the
    // text as read, so it is stripped like the end of the whole text: otherwise 'a; ' followed by
    // a zero would lose its empty last field.
    CString scanned(text.str().substr(0, text.str().find('\0')));
    scanned.TrimRight();
    const std::string copy = scanned.str();
    std::string field;
    bool endsWithDelimiter = false;
    for (const char ch : copy) {
        if (ch == delimiter) {
            AddField(m_fields, field);
            endsWithDelimiter = true;
        } else {
            field += ch;
            endsWithDelimiter = false;
        }
    }
    CString last(field);
    last.Trim(' ');
    if (!last.IsEmpty() || endsWithDelimiter)
        m_fields.Add(last);
}

c_StringTokenizer::~c_StringTokenizer() = default;
