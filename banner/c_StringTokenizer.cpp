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
    const std::string copy = text.str();
    std::string field;
    bool endsWithDelimiter = false;
    for (const char ch : copy) {
        if (ch == '\0')
            break;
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
