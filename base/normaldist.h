#pragma once
// The standard normal distribution's inverse, shared by the calculators and the worksheet.

namespace kel {

// The z up to which the standard normal distribution has probability p, for 0 < p < 1.
double NormalQuantile(double p);

} // namespace kel
