#include "VatComputation.h"

#include "NumberText.h"

bool g_inRecalculation = false;

VatAmounts ComputeVat(RecalcMode mode, double gross, double net, double vat, double rate)
{
    // The factor is always formed as rate × 0.01 first, never rate ÷ 100: the last digit of
    // some results depends on it.
    VatAmounts result{gross, net, vat};
    switch (mode) {
    case FromGross: {
        const double divisor = rate * 0.01 + 1;
        // At −100 % every net amount gives a gross amount of 0, so no net amount fits a given
        // gross one: show 0 net and the whole gross amount as VAT instead of dividing by zero.
        result.net = divisor == 0 ? 0.0 : RoundNumber(gross / divisor, 2);
        result.vat = gross - result.net;
        break;
    }
    case FromNet:
    case FromRate: {
        const double newVat = RoundNumber(rate * 0.01 * net, 2);
        result.gross = net + newVat;
        result.vat = result.gross - net;
        break;
    }
    case FromVat:
        result.net = RoundNumber(rate, 1) == 0 ? gross : RoundNumber(vat / (rate * 0.01), 2);
        result.gross = vat + result.net;
        break;
    }
    return result;
}
