#include "NumberEdit.h"

#include "CEdit.h"
#include "NumberText.h"

#include <cmath>

namespace {

bool FitsField(double value)
{
    return std::isfinite(value) && std::fabs(value) < kFieldValueLimit;
}

} // namespace

double ReadNumberFromEdit(int decimals, CEdit& edit, bool thousandsPoints)
{
    char text[128] = {};
    edit.GetWindowText(text, sizeof text);
    const double value = ReadNumberFromText(text, decimals, thousandsPoints);
    return FitsField(value) ? value : 0.0;
}

void WriteNumberToEdit(double value, int decimals, CEdit& edit, bool thousandsPoints)
{
    if (!FitsField(value)) {
        edit.SetWindowText("");
        return;
    }
    edit.SetWindowText(FormatNumberForEdit(value, decimals, thousandsPoints));
}
