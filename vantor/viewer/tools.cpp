#include "vantor/viewer/tools.h"

#include <algorithm>
#include <optional>

#include "base/vbnum.h"

namespace kel {

int VantorRuleChoiceOf(int decks, bool das, bool ls, bool h17, bool doubleOn9)
{
    if (decks == 1 && !doubleOn9 && !das && !ls)
        return kVantorD10Choice;
    return 4 * (h17 ? 1 : 0) + 2 * (ls ? 1 : 0) + (das ? 1 : 0);
}

bool ApplyTablewiseGame(VantorViewer& v, int16_t penetration, UserSettingsRecord& settings)
{
    if (penetration == 0)
        return false;
    if (settings.DeckClass() == 0)
        settings.setDeckClass(1);
    const int decks = settings.DeckClass();
    // A deck count the runs hold no games of (three decks, say) leaves the deck choice as it is.
    if (const std::optional<int> deckChoice = VantorDeckIndex(decks))
        v.optDecks_Click(*deckChoice);
    const bool das = settings.GetFlag(0) != 0, ls = settings.GetFlag(2) != 0, h17 = settings.GetFlag(6) != 0;
    v.Combo1_Click(VantorRuleChoiceOf(decks, das, ls, h17, settings.GetFlag(24) != 0));

    const VantorSpin& box = v.XP(vantorxp::ShufflePoint);
    // The shuffle point is the game's penetration of the game's own shoe, held to the box.
    double n = RoundHalfEven((100.0 - penetration) * decks * 52 / 100);
    n = std::clamp(n, box.min, box.max);
    v.SetXP(vantorxp::ShufflePoint, n);
    return true;
}

int VantorHelpTopic(const VantorViewer& v)
{
    if (v.summVisible)
        return 103;
    return v.betsVisible ? 104 : 102;
}

const char* VantorHelpPage(int topic)
{
    switch (topic) {
    case 103: return "vantorsummaries.html";
    case 104: return "vantorbetreport.html";
    default: return "vantorviewer.html";
    }
}

} // namespace kel
