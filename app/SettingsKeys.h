// The keys of the settings store. Every value of the program lives in the one section "MAIN".
#pragma once

#include "CString.h"

constexpr const char* SETTINGS_SECTION = "MAIN";

// Written when the dialog ends, never read.
constexpr const char* KEY_THOUSANDS_POINTS = "KP";
// The selected country's index, -1 when none is selected.
constexpr const char* KEY_COUNTRY = "CURRENCY_IN";
// The texts of the four amount fields, exactly as shown.
constexpr const char* KEY_GROSS = "BRUTTO";
constexpr const char* KEY_NET = "NETTO";
constexpr const char* KEY_VAT = "MWST";
constexpr const char* KEY_RATE = "MWST_PROZ";

constexpr const char* DEFAULT_RATE_TEXT = "16,0";

// The key of a country's own percentage: "UST" followed by the country's index.
inline CString FormatCountryRateKey(int index)
{
    CString key;
    key.Format("UST%d", index);
    return key;
}
