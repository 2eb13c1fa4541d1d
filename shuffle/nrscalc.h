#pragma once
// The tracking-zone calculator: from the shoe size d, the tracking-zone size k, the play-zone size q
// and the slug left outside the play zone b (all in cards or all in decks) it gives the
// pseudo-decks n, the multiplier r and the adjustment f of a tracking set-up.
#include <string>

namespace kel {

enum class NrsSituation { CutPoorSlugOut = 0, CutRichSlugToMiddle = 1, CutRichSlugToTop = 2 };

struct NrsInputs {
    float d = 0, k = 0, q = 0, b = 0;
};

struct NrsResult {
    float n = 0, r = 0, f = 0;
};

NrsResult NrsCalculate(NrsSituation situation, NrsInputs in);

// A result as shown ("0.000"); a division by zero or another non-finite result shows
// kNrsUndefined instead of a number.
inline constexpr const char* kNrsUndefined = "undefined";
std::string NrsText(float value);

// A text box's value: a text that is not a number counts as 0.
float NrsInput(const std::string& text);

} // namespace kel
