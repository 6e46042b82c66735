#include "CountryTable.h"

// Text is UTF-8 on this platform, so the umlauts are written as UTF-8.
const char* const g_countryNames[COUNTRY_COUNT] = {
    "Belgien",
    "Dänemark",
    "Deutschland",
    "Finnland",
    "Frankreich",
    "Griechenland",
    "Großbritannien",
    "Irland",
    "Italien",
    "Luxemburg",
    "Niederlande",
    "Norwegen",
    "Österreich",
    "Portugal",
    "Schweden",
    "Schweiz",
    "Spanien",
};

const double g_countryDefaultRates[COUNTRY_COUNT] = {
    21, 25, 16, 21, 20.6, 18, 17.5, 21, 19, 15, 17.5, 23, 20, 17, 25, 6.5, 16,
};
