#pragma once
// Small helpers the chart builders share: values handed over in single precision, and the row
// labels of the count axes.
#include <string>

namespace kel {

// `v` as the single-precision value a chart cell holds.
inline double Single(double v) { return static_cast<double>(static_cast<float>(v)); }

// Row label of true-count position i (count step 40 - i): the whole count, or, for a seat that
// keeps half counts, the half count with one decimal ("-0.5", "0.0", "2.5"). Count 0 reads "0"
// (or "0.0"), so the middle of the count axis is labelled.
std::string TrueCountLabel(int i, bool halfCounts);
// A whole count: a minus sign when negative, "0" for zero.
std::string Format3(int v);

} // namespace kel
