// The countries of the country list with their standard VAT percentages. The two tables are
// parallel and indexed by the position in the list, which is filled in table order and never
// sorted.
#pragma once

constexpr int COUNTRY_COUNT = 17;

// The country that a first start selects ("Deutschland").
constexpr int DEFAULT_COUNTRY = 2;

extern const char* const g_countryNames[COUNTRY_COUNT];
extern const double g_countryDefaultRates[COUNTRY_COUNT];

// True for an index that may be used with the tables.
inline bool IsValidCountryIndex(int index)
{
    return index >= 0 && index < COUNTRY_COUNT;
}
