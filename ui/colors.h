#pragma once
// Colour schemes and the page-transition rules of the start window, without widgets.
#include <cstdint>
#include <string>

#include "state/programstate.h"

namespace kel {

// 24-bit colour value blue * 65536 + green * 256 + red.
constexpr uint32_t RGB(int r, int g, int b)
{
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}
constexpr int RedOf(uint32_t c) { return c & 0xFF; }
constexpr int GreenOf(uint32_t c) { return c >> 8 & 0xFF; }
constexpr int BlueOf(uint32_t c) { return c >> 16 & 0xFF; }
// Channel-wise c - d, each channel kept at 0 or more.
uint32_t ColorMinus(uint32_t c, uint32_t d);

struct ColorScheme {
    uint32_t back, accent, dark;
    bool grey;
};
// The grey scheme when the user chose it or the display shows few colours, else the warm one.
ColorScheme SchemeFor(bool greyColours, bool lowColour);

// Fills ColorBack, ColorAccent and ColorDark from the preferences and the display.
void SetColorScheme(ProgramState& st);

// Duration handed to a page transition: 0 when transitions are off, else 800 ms.
int16_t TransitionTimeFor(int16_t noTransitions);

// Rank of a page for the direction of a transition; the complex-settings page keeps the previous
// rank.
int16_t PageRankFor(int page, int16_t previousRank);

// Transition effects: a first transition, a move to the left, a move to the right.
enum class TransitionEffect { First = 19, Left = 9, Right = 27 };
TransitionEffect EffectFor(int16_t previousRank, int16_t rank);

// The assistant screen of a page: the page number, or 50 for the library page opened with "open".
int16_t ScreenForPage(int page, const std::string& currentTool);

} // namespace kel
