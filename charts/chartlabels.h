#pragma once
// Small helpers the chart builders share: values handed over in single precision, and the row
// labels of the count axes.
#include <string>

namespace kel {

// `v` as the single-precision value a chart cell holds.
inline double Single(double v) { return static_cast<double>(static_cast<float>(v)); }

// Row label of true-count position i (count step 40 - i): "###" (no digit for zero), or, for a
// seat that keeps half counts, the half count in "###.0".
std::string TrueCountLabel(int i, bool halfCounts);
// A whole number in "###": a minus sign when negative, no digit for zero.
std::string Format3(int v);

} // namespace kel
