// The VAT computation that keeps the four amount fields consistent: which field a
// recomputation starts from, its re-entry guard, and the arithmetic itself, apart from the
// fields so that it can be checked without a dialog.
#pragma once

// The field whose change started a recomputation.
enum RecalcMode {
    FromGross = 0,
    FromNet = 1,
    FromVat = 2,
    FromRate = 3,
};

// On while a recomputation writes the fields (and while the dialog restores them at start-up),
// so that the change notifications of those writes start no second recomputation.
extern bool g_inRecalculation;

// The amounts after a change: the two fields that a recomputation rewrites get their new
// values here; the field that changed keeps the value it was read with.
struct VatAmounts {
    double gross;
    double net;
    double vat;
};

// gross, net and vat as read with 2 decimals, rate (percent) with 1 decimal.
VatAmounts ComputeVat(RecalcMode mode, double gross, double net, double vat, double rate);
