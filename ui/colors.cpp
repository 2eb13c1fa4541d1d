/*
 * Turns preferences, display state and page numbers into colours and transition values.
 * SetColorScheme copies the colours picked by SchemeFor into the program state; the transition
 * rules keep no state, so the previous rank is passed in to them.
 */
#include "ui/colors.h"

#include <algorithm>

namespace kel {

uint32_t ColorMinus(uint32_t c, uint32_t d)
{
    // Channels are subtracted as signed ints and clamped one by one: 10 - 30 gives 0, not a
    // negative that would spill into the other channels.
    return RGB(std::max(0, RedOf(c) - RedOf(d)), std::max(0, GreenOf(c) - GreenOf(d)),
               std::max(0, BlueOf(c) - BlueOf(d)));
}

ColorScheme SchemeFor(bool greyColours, bool lowColour)
{
    if (greyColours || lowColour)
        return {RGB(192, 192, 192), RGB(192, 192, 192), 0, true};
    return {RGB(240, 232, 208), RGB(255, 224, 192), RGB(184, 48, 56), false};
}

void SetColorScheme(ProgramState& st)
{
    // Both flags count as set only at -1.
    const ColorScheme s = SchemeFor(st.UserSettings.GreyColours() == -1, st.LowColour == -1);
    st.ColorBack = s.back;
    st.ColorAccent = s.accent;
    st.ColorDark = s.dark;
}

int16_t TransitionTimeFor(int16_t noTransitions)
{
    return noTransitions == -1 ? 0 : 800;
}

int16_t PageRankFor(int page, int16_t previousRank)
{
    switch (page) {
    case PageStart: return 1;
    case PageLibrary: return 5;
    case PageSetup: return 8;
    case PageRules: return 10;
    case PagePayoffs: return 20;
    case PagePlaying: return 30;
    case PageBetting: return 40;
    case PageTCCalc: return 50;
    case PageIndexes: return 55;
    case PageArchive: return 60;
    case PageOpening: return 80;
    default: return previousRank;
    }
}

TransitionEffect EffectFor(int16_t previousRank, int16_t rank)
{
    if (previousRank == 0)
        return TransitionEffect::First;
    // Equal ranks give Right, as for a page that kept the previous rank; library (5) to rules (10)
    // is Right, the way back Left.
    return rank < previousRank ? TransitionEffect::Left : TransitionEffect::Right;
}

int16_t ScreenForPage(int page, const std::string& currentTool)
{
    if (page == PageLibrary && currentTool == "open")
        return 50;
    return static_cast<int16_t>(page);
}

} // namespace kel
