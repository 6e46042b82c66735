// The four linked amount fields, typed into as a user does.
#include "DialogFixture.h"

#include "NumberText.h"
#include "resource.h"

#include <map>
#include <utility>
#include <vector>

namespace {

struct TypedRow {
    const char* name;
    std::vector<std::pair<int, const char*>> typed; // field, text, in this order
    std::map<int, const char*> expected;            // field, text afterwards
};

void PrintTo(const TypedRow& row, std::ostream* os)
{
    *os << row.name;
}

CEdit& Field(CQuorvelDlg& dlg, int id)
{
    switch (id) {
    case IDC_EDIT_NET:
        return dlg.m_editNet;
    case IDC_EDIT_RATE:
        return dlg.m_editRate;
    case IDC_EDIT_VAT:
        return dlg.m_editVat;
    case IDC_EDIT_GROSS:
        return dlg.m_editGross;
    default:
        return dlg.m_editCountryRate;
    }
}

constexpr int N = IDC_EDIT_NET, P = IDC_EDIT_RATE, V = IDC_EDIT_VAT, G = IDC_EDIT_GROSS;

// Every row starts from a first start: empty amounts, "16,0" in the percentage field.
const TypedRow kRows[] = {
    {"Gross116At16", {{G, "116"}}, {{N, "100,00"}, {V, "16,00"}, {G, "116"}, {P, "16,0"}}},
    {"Net100At16", {{N, "100"}}, {{G, "116,00"}, {V, "16,00"}, {N, "100"}}},
    {"Gross100At16", {{G, "100"}}, {{N, "86,21"}, {V, "13,79"}}},
    {"Vat13_79At16", {{V, "13,79"}}, {{N, "86,19"}, {G, "99,98"}, {V, "13,79"}}},
    {"Net0_78At16VatRoundsDown", {{N, "0,78"}}, {{V, "0,12"}, {G, "0,90"}}},
    {"Rate19TypedWithNet100", {{N, "100"}, {P, "19"}}, {{V, "19,00"}, {G, "119,00"}, {N, "100"}, {P, "19"}}},
    {"Rate7_25IsReadAs7_3", {{N, "100"}, {P, "7,25"}}, {{V, "7,30"}, {G, "107,30"}}},
    {"Rate0VatTypedTakesGrossAsNet", {{P, "0"}, {G, "100"}, {V, "5"}}, {{N, "100,00"}, {G, "105,00"}, {V, "5"}}},
    {"EmptyNet", {{N, "5"}, {N, ""}}, {{G, "0,00"}, {V, "0,00"}, {N, ""}}},
    {"FirstDigitOfGrossAlreadyCounts", {{G, "1"}}, {{N, "0,86"}, {V, "0,14"}}},
    {"PointsOffSecondPointEndsNumber", {{G, "1.234.567,89"}}, {{N, "1,06"}, {V, "0,17"}}},
    {"NoNumberCountsAsZero", {{N, "abc"}}, {{G, "0,00"}, {V, "0,00"}, {N, "abc"}}},
    // A percentage of -100 leaves no net amount for a gross one: 0 net, all of it VAT.
    {"RateMinus100FromGross", {{P, "-100"}, {G, "100"}}, {{N, "0,00"}, {V, "100,00"}}},
    {"RateMinus100FromVat", {{P, "-100"}, {V, "10"}}, {{N, "-10,00"}, {G, "0,00"}}},
    // A number beyond what a field can hold counts as no number.
    {"OverflowingNetCountsAsZero", {{N, "1e400"}}, {{G, "0,00"}, {V, "0,00"}, {N, "1e400"}}},
    {"OverflowingGrossCountsAsZero", {{G, "-1e400"}}, {{N, "0,00"}, {V, "0,00"}}},
    {"NetAtFieldLimitCountsAsZero", {{N, "1e60"}}, {{G, "0,00"}, {V, "0,00"}}},
    // A result too large for a field is left out rather than shown in exponent form.
    {"GrossBeyondFieldLimitStaysEmpty", {{N, "9e59"}, {P, "50"}}, {{G, ""}}},
};

class TypedRowTest : public DialogTest, public ::testing::WithParamInterface<TypedRow> {};

TEST_P(TypedRowTest, OtherFieldsFollow)
{
    const TypedRow& row = GetParam();
    RunDialog([&](CQuorvelDlg& dlg) {
        for (const auto& [id, text] : row.typed)
            Type(Field(dlg, id), text);
        for (const auto& [id, text] : row.expected)
            EXPECT_STREQ(Text(Field(dlg, id)), text) << "field " << id;
    });
}

INSTANTIATE_TEST_SUITE_P(Calculation, TypedRowTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever is typed, no field ever shows an infinity, a NaN or an exponent.
TEST_F(DialogTest, HostileNumbersNeverShowGarbage)
{
    const char* const inputs[] = {"1e400", "-1e400", "9e59", "-9e59", "1e59", "nan", "inf", "1e-400", "-100",
                                  "99999999999999999999999999999999999999999999999999999999999"};
    RunDialog([&](CQuorvelDlg& dlg) {
        CEdit* fields[] = {&dlg.m_editNet, &dlg.m_editRate, &dlg.m_editVat, &dlg.m_editGross};
        for (CEdit* typedInto : fields) {
            for (const char* input : inputs) {
                for (CEdit* other : fields)
                    Type(*other, "");
                Type(dlg.m_editRate, "16");
                Type(*typedInto, input);
                for (CEdit* shown : fields) {
                    if (shown == typedInto || (shown == &dlg.m_editRate && typedInto != &dlg.m_editRate))
                        continue;
                    const CString text = Text(*shown);
                    EXPECT_EQ(text.FindOneOf("einafINAF"), -1)
                        << "'" << input << "' typed into " << typedInto->GetDlgCtrlID() << " shows '" << text.GetString()
                        << "' in " << shown->GetDlgCtrlID();
                    EXPECT_LE(text.GetLength(), 80);
                }
            }
        }
    });
}

TEST_F(DialogTest, ThousandsPointsTypedGross)
{
    RunDialog([&](CQuorvelDlg& dlg) {
        ClickThousands(dlg, true);
        EXPECT_TRUE(g_thousandsPoints);
        Type(dlg.m_editGross, "1234567,89");
        EXPECT_STREQ(Text(dlg.m_editNet), "1.064.282,66");
        EXPECT_STREQ(Text(dlg.m_editVat), "170.285,23");
        EXPECT_STREQ(Text(dlg.m_editGross), "1234567,89");
    });
}

TEST_F(DialogTest, ThousandsPointsClickRecomputesFromGross)
{
    RunDialog([&](CQuorvelDlg& dlg) {
        Type(dlg.m_editGross, "1234567,89");
        EXPECT_STREQ(Text(dlg.m_editNet), "1064282,66");
        ClickThousands(dlg, true);
        EXPECT_STREQ(Text(dlg.m_editNet), "1.064.282,66");
        EXPECT_STREQ(Text(dlg.m_editVat), "170.285,23");
        EXPECT_STREQ(Text(dlg.m_editGross), "1234567,89");
        // Points on: a grouped gross amount reads whole.
        Type(dlg.m_editGross, "1.234.567,89");
        EXPECT_STREQ(Text(dlg.m_editNet), "1.064.282,66");
        ClickThousands(dlg, false);
        EXPECT_FALSE(g_thousandsPoints);
        EXPECT_STREQ(Text(dlg.m_editNet), "1,06");
        EXPECT_STREQ(Text(dlg.m_editVat), "0,17");
    });
}

} // namespace
