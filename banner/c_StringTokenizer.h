// Cuts a string into fields at one delimiter character: the banner list into lines, and each
// line into its semicolon-separated fields.
#pragma once

#include "CArray.h"
#include "CString.h"

class c_StringTokenizer {
public:
    // Strips text in place of white space at both ends, then cuts it at every delimiter, up to its
    // end or its first zero character. Each field loses the spaces at its two ends (tabs inside
    // the text stay). Consecutive delimiters give empty fields, a text ending in the delimiter an
    // empty last field, an empty or all-white text no fields at all.
    c_StringTokenizer(CString& text, char delimiter);
    virtual ~c_StringTokenizer();

    CArray<CString, CString> m_fields;
};
