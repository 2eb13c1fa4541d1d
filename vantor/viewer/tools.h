#pragma once
// The viewer's small tool commands without their windows: the game the conditions lookup handed
// back applied to the viewer's deck count, rule set and shuffle point, and the viewer's help
// topic with its help page.
#include <cstdint>
#include <string>

#include "records/usersettings.h"
#include "vantor/viewer/viewer.h"

namespace kel {

// The rule-set position of a game: 4 x H17 + 2 x LS + DAS; a one-deck game without DAS and LS
// whose doubling is held to 10 and 11 (flag 24 clear) is "H17 D10".
int VantorRuleChoiceOf(int decks, bool das, bool ls, bool h17, bool doubleOn9);

// Applies the game the conditions lookup handed back: `penetration` is its penetration in percent
// (0: nothing was chosen, nothing changes); its deck count and rules are in `settings`
// (`DeckClass`, 0 read as 1, and option flags 0 DAS, 2 LS, 6 H17, 24 double on 9). Each change
// runs the viewer's own handlers. The shuffle point is the penetration of the game's shoe (deck
// count x 52 cards), held to the spin box's range. A deck count the viewer has no games of (three
// decks) keeps the deck choice; the shuffle point is still computed for its shoe. Returns false
// when nothing was chosen.
bool ApplyTablewiseGame(VantorViewer& v, int16_t penetration, UserSettingsRecord& settings);

// The viewer's help topic: 103 while the summaries panel is in front, 104 while the bet report
// is, else 102 (the main view).
int VantorHelpTopic(const VantorViewer& v);
// The help page of a topic of the viewer.
const char* VantorHelpPage(int topic);

} // namespace kel
