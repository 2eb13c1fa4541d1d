#include "strategy/play/inference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/boxnumber.h"

namespace kel::play {

namespace {

// The value a typed text stands for; false when it is not a number.
bool Value(const std::string& text, int& out)
{
    const std::optional<double> d = BoxNumber(text);
    if (!d)
        return false;
    out = static_cast<int>(std::nearbyint(std::clamp(*d, -50.0, 50.0)));
    return true;
}

} // namespace

InferenceForm::InferenceForm(const InferenceRecord& rec)
{
    method = std::clamp<int>(rec.InferenceMethod(), kMethodA, kMethodAB);
    for (int u = 1; u <= 10; ++u) {
        for (int k = 0; k < 7; ++k)
            a[static_cast<size_t>(u)][static_cast<size_t>(k)] = rec.InferenceTableA(u, k);
        for (int d = 0; d < 10; ++d)
            b[static_cast<size_t>(u)][static_cast<size_t>(d)] = rec.InferenceTableB(u, d);
    }
}

bool InferenceForm::UsedA(int k) const
{
    if (method == kMethodB)
        return false;
    return method == kMethodA || (k != 1 && k != 2);
}

std::string InferenceForm::EditA(int u, int k, const std::string& text)
{
    if (u < 1 || u > 10 || k < 0 || k > 6)
        return {};
    if (!UsedA(k))
        return kCellNotUsed;
    int v = 0;
    if (!Value(text, v))
        return kNotNumeric;
    a[static_cast<size_t>(u)][static_cast<size_t>(k)] = v;
    return {};
}

std::string InferenceForm::EditB(int u, int d, const std::string& text)
{
    if (u < 1 || u > 10 || d < 0 || d > 9)
        return {};
    if (!UsedB())
        return kCellNotUsed;
    int v = 0;
    if (!Value(text, v))
        return kNotNumeric;
    b[static_cast<size_t>(u)][static_cast<size_t>(d)] = v;
    return {};
}

void InferenceForm::cmdSave_Click(InferenceRecord& rec) const
{
    for (int u = 1; u <= 10; ++u) {
        for (int k = 0; k < 7; ++k)
            rec.setInferenceTableA(u, k, static_cast<int16_t>(a[static_cast<size_t>(u)][static_cast<size_t>(k)]));
        for (int d = 0; d < 10; ++d)
            rec.setInferenceTableB(u, d, static_cast<int16_t>(b[static_cast<size_t>(u)][static_cast<size_t>(d)]));
    }
    rec.setInferenceMethod(static_cast<int16_t>(method));
}

} // namespace kel::play
