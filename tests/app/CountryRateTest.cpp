// The country list and the per-country percentage that the user may override.
#include "DialogFixture.h"

#include "CountryTable.h"
#include "RowName.h"
#include "SettingsKeys.h"

namespace {

constexpr int kFrance = 4;
constexpr int kNetherlands = 10;
constexpr int kSwitzerland = 15;

// Leaves the country's percentage field the way a user does: the focus moves on.
void LeaveCountryRate(CQuorvelDlg& dlg)
{
    dlg.m_editNet.SetFocus();
}

TEST_F(DialogTest, ListHoldsTheCountriesInTableOrder)
{
    RunDialog([&](CQuorvelDlg& dlg) {
        ASSERT_EQ(dlg.m_comboCountry.GetCount(), COUNTRY_COUNT);
        for (int i = 0; i < COUNTRY_COUNT; ++i) {
            CString name;
            dlg.m_comboCountry.GetLBText(i, name);
            EXPECT_STREQ(name, g_countryNames[i]);
        }
        // Unsorted: the umlauts stay where the table puts them.
        const std::pair<int, const char*> spots[] = {{1, "Dänemark"}, {6, "Großbritannien"}, {12, "Österreich"}};
        for (const auto& [index, expected] : spots) {
            CString name;
            dlg.m_comboCountry.GetLBText(index, name);
            EXPECT_STREQ(name, expected);
        }
        EXPECT_EQ(dlg.m_comboCountry.GetStyle() & 0x3, CBS_DROPDOWNLIST);
    });
}

TEST_F(DialogTest, PickingFranceCopiesItsRateIntoTheCalculation)
{
    RunDialog([&](CQuorvelDlg& dlg) {
        Type(dlg.m_editNet, "100");
        PickCountry(dlg, kFrance);
        EXPECT_STREQ(Text(dlg.m_editCountryRate), "20,6");
        EXPECT_STREQ(Text(dlg.m_editRate), "20,6");
        EXPECT_STREQ(Text(dlg.m_editVat), "20,60");
        EXPECT_STREQ(Text(dlg.m_editGross), "120,60");
    });
}

struct PickRow {
    int country;
    const char* shown;
};

void PrintTo(const PickRow& row, std::ostream* os)
{
    *os << "country " << row.country << " (" << g_countryNames[row.country] << ") -> "
        << rowname::Quoted(row.shown);
}

class PickRowTest : public DialogTest, public ::testing::WithParamInterface<PickRow> {};

TEST_P(PickRowTest, ShowsStandardRate)
{
    RunDialog([&](CQuorvelDlg& dlg) {
        PickCountry(dlg, GetParam().country);
        EXPECT_STREQ(Text(dlg.m_editCountryRate), GetParam().shown);
        EXPECT_STREQ(Text(dlg.m_editRate), GetParam().shown);
    });
}

INSTANTIATE_TEST_SUITE_P(Countries, PickRowTest,
                         ::testing::Values(PickRow{0, "21,0"}, PickRow{2, "16,0"}, PickRow{6, "17,5"},
                                           PickRow{kNetherlands, "17,5"}, PickRow{12, "20,0"},
                                           PickRow{kSwitzerland, "6,5"}, PickRow{16, "16,0"}),
                         rowname::Names([](const PickRow& row) {
                             return rowname::Name(g_countryNames[row.country], row.shown);
                         }));

TEST_F(DialogTest, OverrideIsRememberedPerCountry)
{
    RunDialog([&](CQuorvelDlg& dlg) {
        PickCountry(dlg, kFrance);
        Type(dlg.m_editCountryRate, "19,6");
        LeaveCountryRate(dlg);
        EXPECT_STREQ(Stored("UST4"), "19,6");
        EXPECT_STREQ(Text(dlg.m_editRate), "20,6"); // only a pick reaches the calculation
        PickCountry(dlg, kSwitzerland);
        EXPECT_STREQ(Text(dlg.m_editCountryRate), "6,5");
        PickCountry(dlg, kFrance);
        EXPECT_STREQ(Text(dlg.m_editCountryRate), "19,6");
        EXPECT_STREQ(Text(dlg.m_editRate), "19,6");
    });
    // And from one run to the next.
    Store(KEY_COUNTRY, "4");
    RunDialog([&](CQuorvelDlg& dlg) {
        EXPECT_EQ(dlg.m_comboCountry.GetCurSel(), kFrance);
        EXPECT_STREQ(Text(dlg.m_editCountryRate), "19,6");
    });
}

struct OverrideRow {
    const char* typed;
    const char* stored;
};

void PrintTo(const OverrideRow& row, std::ostream* os)
{
    *os << rowname::Quoted(row.typed) << " typed -> " << rowname::Quoted(row.stored) << " stored";
}

class OverrideRowTest : public DialogTest, public ::testing::WithParamInterface<OverrideRow> {};

TEST_P(OverrideRowTest, StoredNormalised)
{
    RunDialog([&](CQuorvelDlg& dlg) {
        PickCountry(dlg, kNetherlands);
        Type(dlg.m_editCountryRate, GetParam().typed);
        LeaveCountryRate(dlg);
        EXPECT_STREQ(Stored("UST10"), GetParam().stored);
        EXPECT_STREQ(Text(dlg.m_editCountryRate), GetParam().typed); // the field keeps what was typed
    });
}

INSTANTIATE_TEST_SUITE_P(Overrides, OverrideRowTest,
                         ::testing::Values(OverrideRow{"19.6", "19,6"}, OverrideRow{"7,25", "7,3"},
                                           OverrideRow{"abc", "0,0"}, OverrideRow{"1e400", "0,0"}),
                         rowname::Names([](const OverrideRow& row) { return rowname::Name(row.typed); }));

TEST_F(DialogTest, PassingThroughCountryRateStoresIt)
{
    RunDialog([&](CQuorvelDlg& dlg) {
        dlg.m_editCountryRate.SetFocus();
        LeaveCountryRate(dlg);
        EXPECT_STREQ(Stored("UST2"), "16,0");
    });
}

// A stored selection outside the list: nothing selected, no country percentage shown, and a
// percentage typed then belongs to no country.
class StoredCountryOutsideListTest : public DialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoredCountryOutsideListTest, NoSelectionAndNothingStored)
{
    StoreInt(KEY_COUNTRY, GetParam());
    Store(KEY_RATE, "19,0");
    RunDialog([&](CQuorvelDlg& dlg) {
        EXPECT_EQ(dlg.m_comboCountry.GetCurSel(), CB_ERR);
        EXPECT_STREQ(Text(dlg.m_editCountryRate), "");
        EXPECT_STREQ(Text(dlg.m_editRate), "19,0");
        Type(dlg.m_editCountryRate, "12");
        LeaveCountryRate(dlg);
        Type(dlg.m_editNet, "100");
        EXPECT_STREQ(Text(dlg.m_editGross), "119,00");
    });
    for (int i = 0; i < COUNTRY_COUNT; ++i)
        EXPECT_STREQ(Stored(FormatCountryRateKey(i)), "<none>") << i;
    EXPECT_EQ(StoredInt(KEY_COUNTRY), -1);
    // Picking a country puts everything right again.
    RunDialog([&](CQuorvelDlg& dlg) { PickCountry(dlg, kFrance); });
    EXPECT_EQ(StoredInt(KEY_COUNTRY), kFrance);
}

INSTANTIATE_TEST_SUITE_P(Countries, StoredCountryOutsideListTest, ::testing::Values(17, -1, -5, 1000000),
                         rowname::Names([](int country) {
                             return rowname::Name("Country", std::to_string(country));
                         }));

} // namespace
