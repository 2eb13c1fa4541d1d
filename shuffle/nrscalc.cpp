/*
 * Computes the three NRS figures n, r and f from the inputs of a situation, and converts such
 * figures to and from box text.
 */
#include "shuffle/nrscalc.h"

#include <cmath>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/vbnum.h"

namespace kel {

NrsResult NrsCalculate(NrsSituation situation, NrsInputs in)
{
    if (situation == NrsSituation::CutPoorSlugOut)
        in.k = 0;
    if (situation == NrsSituation::CutRichSlugToTop)
        in.b = 0;
    const float s = in.d - in.b, q = in.q, k = in.k;
    NrsResult out;
    // With d 6, b 1, q 2 and k 1, s is 5 and n is 4 * 4 / (1 + 4) = 3.2. A zero divisor gives an
    // infinity or NaN, which NrsText shows as kNrsUndefined.
    out.n = q * q * (s - k) / ((q - k) * (q - k) + k * (s - k));
    out.r = -(out.n / q) * (1.0f - (q - k) / (s - k));
    out.f = (q - k) / (s - q);
    if (situation == NrsSituation::CutPoorSlugOut)
        out.r = -out.r * out.f;
    return out;
}

std::string NrsText(float value)
{
    if (!std::isfinite(value))
        return kNrsUndefined;
    return FormatSingle(value, "####0.000");
}

// Read as every box reads a number (base/boxnumber.h), so the figure NrsText shows reads back.
float NrsInput(const std::string& text) { return IsBoxNumeric(text) ? static_cast<float>(BoxVal(text)) : 0.0f; }

} // namespace kel
