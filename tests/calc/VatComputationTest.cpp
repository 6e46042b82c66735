// The VAT arithmetic without a dialog: each row gives the amounts as read and the texts the
// dialog would write for the two recomputed fields. Rows at 17,5 %, 49,6 % and 133,6 % pin the
// factor rate × 0.01: formed as rate ÷ 100 it moves the last digit of those results.
#include "Crt.h"
#include "NumberText.h"
#include "RowName.h"
#include "VatComputation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct VatCase {
    RecalcMode mode;
    double rate;
    double gross;
    double net;
    double vat;
    // The texts written into the two fields the mode recomputes, in the order they are written.
    const char* firstWritten;
    const char* secondWritten;
};

const char* ModeName(RecalcMode mode)
{
    switch (mode) {
    case FromGross: return "FromGross";
    case FromNet: return "FromNet";
    case FromVat: return "FromVat";
    case FromRate: return "FromRate";
    }
    return "?";
}

// The amount the mode starts from, and the names of the fields it writes.
double Typed(const VatCase& c) { return c.mode == FromGross ? c.gross : c.mode == FromVat ? c.vat : c.net; }
const char* Written(RecalcMode mode) { return mode == FromGross ? "net, vat" : mode == FromVat ? "net, gross" : "gross, vat"; }

void PrintTo(const VatCase& c, std::ostream* os)
{
    *os << ModeName(c.mode) << " at " << rowname::Number(c.rate) << " %, gross " << rowname::Number(c.gross)
        << ", net " << rowname::Number(c.net) << ", vat " << rowname::Number(c.vat) << " -> " << Written(c.mode)
        << " " << rowname::Quoted(c.firstWritten) << ", " << rowname::Quoted(c.secondWritten);
}

class VatRows : public ::testing::TestWithParam<VatCase> {
protected:
    void SetUp() override
    {
        platform::SetUserDecimalSeparatorForTest(",");
        g_decimalSeparator.Empty();
    }
    void TearDown() override
    {
        g_decimalSeparator.Empty();
        platform::SetUserDecimalSeparatorForTest(nullptr);
    }
    // As the dialog writes an amount: 2 decimals, the user's separator, thousands points off.
    static std::string Text(double value) { return FormatNumberForEdit(value, 2, false).GetString(); }
};

TEST_P(VatRows, WritesTheRecomputedFields)
{
    const VatCase& c = GetParam();
    const VatAmounts result = ComputeVat(c.mode, c.gross, c.net, c.vat, c.rate);
    switch (c.mode) {
    case FromGross:
        EXPECT_EQ(result.gross, c.gross) << "the field that changed keeps its value";
        EXPECT_EQ(Text(result.net), c.firstWritten);
        EXPECT_EQ(Text(result.vat), c.secondWritten);
        break;
    case FromNet:
    case FromRate:
        EXPECT_EQ(result.net, c.net) << "the field that changed keeps its value";
        EXPECT_EQ(Text(result.gross), c.firstWritten);
        EXPECT_EQ(Text(result.vat), c.secondWritten);
        break;
    case FromVat:
        EXPECT_EQ(result.vat, c.vat) << "the field that changed keeps its value";
        EXPECT_EQ(Text(result.net), c.firstWritten);
        EXPECT_EQ(Text(result.gross), c.secondWritten);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calc, VatRows,
    ::testing::Values(
        // The factor: rate ÷ 100 would give 0,03 / 0,17 / 0,63 / 0,63 here.
        VatCase{FromNet, 17.5, 0, 0.20, 0, "0,24", "0,04"},
        VatCase{FromRate, 17.5, 0, 1.00, 0, "1,18", "0,18"},
        VatCase{FromVat, 49.6, 0, 0, 0.31, "0,62", "0,93"},
        VatCase{FromGross, 133.6, 1.46, 0, 0, "0,62", "0,84"},
        // Everyday amounts.
        VatCase{FromGross, 16.0, 116, 0, 0, "100,00", "16,00"},
        VatCase{FromNet, 16.0, 0, 100, 0, "116,00", "16,00"},
        VatCase{FromGross, 16.0, 100, 0, 0, "86,21", "13,79"},
        VatCase{FromVat, 16.0, 0, 0, 13.79, "86,19", "99,98"},
        VatCase{FromNet, 16.0, 0, 0.78, 0, "0,90", "0,12"},
        VatCase{FromRate, 19.0, 0, 100, 0, "119,00", "19,00"},
        VatCase{FromNet, 16.0, 0, 0, 0, "0,00", "0,00"},
        VatCase{FromGross, 16.0, 1234567.89, 0, 0, "1064282,66", "170285,23"},
        // A rate of 0: from the VAT amount the gross amount as read becomes the net amount.
        VatCase{FromVat, 0.0, 100, 0, 5, "100,00", "105,00"},
        VatCase{FromGross, 0.0, 100, 0, 0, "100,00", "0,00"},
        // At -100 % no net amount fits a gross amount: 0 net, the whole gross amount as VAT.
        VatCase{FromGross, -100.0, 50, 0, 0, "0,00", "50,00"}),
    rowname::Names([](const VatCase& c) {
        return rowname::Name(ModeName(c.mode), rowname::Number(c.rate) + "pct", rowname::Number(Typed(c)), "to",
                             c.firstWritten, c.secondWritten);
    }));

} // namespace
