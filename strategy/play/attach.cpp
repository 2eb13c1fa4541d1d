/*
 * Translates between the settings of the strategy window and the values the table loader takes,
 * with no state of its own. A stored mode is spread over the index-limit boxes, a click is
 * answered with a corrected set of boxes, and the boxes are folded back into a mode. Both
 * functions that return boxes end in Settled, so the Fab 4 rule holds whichever way a set came
 * about. Typed range texts are turned into bounds, and the resulting mode, deck class, rules and
 * range go into one load request.
 */
#include "strategy/play/attach.h"

#include <cmath>

#include "base/boxnumber.h"
#include "base/vbnum.h"

namespace kel::play {

namespace {

// Fab 4 goes with Illustrious 18 and Sweet 16 only.
IndexLimitBoxes Settled(IndexLimitBoxes b)
{
    // fab4Enabled is derived here from the two choices, so a caller's value for it does not
    // matter. Clearing the tick as well keeps a disabled box from adding 100 to the mode later.
    b.fab4Enabled = b.illustrious || b.sweet;
    if (!b.fab4Enabled)
        b.fab4 = false;
    return b;
}

} // namespace

// Mode 102 gives m = 2, so Sweet 16 with Fab 4. Mode 100 gives m = 0, so full indexes, and Settled
// then drops the Fab 4 tick.
IndexLimitBoxes IndexLimitsForMode(int mode)
{
    IndexLimitBoxes b;
    b.fab4 = mode > 50;
    const int m = b.fab4 ? mode - 100 : mode;
    b.illustrious = m == 1;
    b.sweet = m == 2;
    b.full = !b.illustrious && !b.sweet;
    return Settled(b);
}

int IndexLimitModeOf(const IndexLimitBoxes& b, int previous)
{
    // The Fab 4 part of the previous mode is taken off first, since the 100 is added again from
    // the box alone: previous 102 with no box ticked gives 2, or 102 if fab4 is set.
    int m = previous > 50 ? previous - 100 : previous;
    if (b.full)
        m = 0;
    else if (b.illustrious)
        m = 1;
    else if (b.sweet)
        m = 2;
    return b.fab4 ? m + 100 : m;
}

// Keeps one of the three choices ticked: unticking full indexes falls back to Illustrious 18, and
// unticking either of the others falls back to full. Moving between Illustrious 18 and Sweet 16
// leaves the Fab 4 tick as it was, while a return to full loses it in Settled.
IndexLimitBoxes IndexLimitChanged(IndexLimitBoxes b, int box, bool ticked)
{
    switch (box) {
    case kFullIndexes:
        b.full = ticked;
        if (ticked)
            b.illustrious = b.sweet = b.fab4 = false;
        else
            b.illustrious = true;
        break;
    case kIllustrious18:
        b.illustrious = ticked;
        if (ticked)
            b.full = b.sweet = false;
        else
            b.full = true;
        break;
    case kSweet16:
        b.sweet = ticked;
        if (ticked)
            b.full = b.illustrious = false;
        else
            b.full = true;
        break;
    case kFab4:
        // A tick on the disabled box is dropped, so the mode cannot gain 100 under full indexes.
        if (b.fab4Enabled)
            b.fab4 = ticked;
        break;
    default:
        break;
    }
    return Settled(b);
}

std::string RangeText(int16_t bound) { return " " + std::to_string(bound); }

// The signs typed do not matter: "To:" becomes 0..99 and "From:" becomes -99..0, so "-12" and "5"
// give 12 and -5. The result starts from the bounds and texts passed in, so a refused box keeps
// both its old bound and its text.
IndexRangeCheck CheckIndexRange(std::string_view toText, std::string_view fromText, int16_t upper, int16_t lower)
{
    IndexRangeCheck r;
    r.upper = upper;
    r.lower = lower;
    r.toText = std::string(toText);
    r.fromText = std::string(fromText);
    if (!IsBoxNumeric(toText)) {
        r.refusedBox = 0;
        r.message = kRangeNotNumeric;
        return r;
    }
    const double up = std::fabs(Fix(BoxVal(toText)));
    // Limited while still a double, because a large number would not fit the cast to int16_t; 250
    // becomes 99.
    r.upper = static_cast<int16_t>(up >= 100 ? 99 : up);
    r.toText = RangeText(r.upper);
    // Set before "From:" is looked at, so a caller can keep the new upper bound even when ok stays
    // false.
    r.upperTaken = true;
    if (!IsBoxNumeric(fromText)) {
        r.refusedBox = 1;
        r.message = kRangeNotNumeric;
        return r;
    }
    const double low = -std::fabs(Fix(BoxVal(fromText)));
    r.lower = static_cast<int16_t>(low < -99 ? -99 : low);
    r.fromText = RangeText(r.lower);
    r.ok = true;
    return r;
}

int16_t DeckClassAfterMultipleDeck(int16_t deckClass, bool ticked)
{
    // A class that already agrees with the box is returned as it is, so ticking on class 4 keeps 4
    // instead of going to 6.
    if (deckClass == 1 && ticked)
        return 6;
    if (deckClass >= 2 && !ticked)
        return 1;
    return deckClass;
}

std::optional<std::string> StrategyDescription(int n)
{
    // Later rows win where two apply (30112..30114 are also above 100).
    switch (n) {
    // These three must be tested before the n >= 100 row, which would otherwise answer for them.
    case 30112: return "A poor strategy of playing the way a dealer plays.";
    case 30113: return "A poor strategy of never risking a bust.";
    case 30114: return "Typical player strategy. Not quite as good as Basic Strategy.";
    default: break;
    }
    if (n >= 100)
        return "Any number of user strategies may be created.";
    if (n == 99)
        return "A sample hole-carding strategy.";
    if (n >= 73 && n <= 77)
        return "The KO systems are explained in the book their two authors published on them.";
    if ((n >= 70 && n <= 72) || n == 78 || n == 79)
        return "The Silver Fox systems can be obtained from the publisher of their author.";
    if (n >= 60 && n <= 69)
        return "The Unbalanced Zen 11 strategy can be bought from the publisher of its author.";
    if (n >= 40 && n <= 49)
        return "The Expert strategy is explained in the book its author published on it.";
    if (n >= 30 && n <= 39)
        return "The High-Low strategies are explained in the book their author published on them.";
    if (n == 22)
        return "The Hi-Opt II strategy is a proprietary system of its author.";
    if (n == 20)
        return "The Hi-Opt I strategy is explained in the book its two authors published on it.";
    if (n == 6 || n == 7)
        return "The Omega II strategies are explained in the book their author published on them.";
    if ((n >= 1 && n <= 3) || (n >= 80 && n <= 83))
        return "The Red Seven, Zen and Hi-Lo Lite strategies are explained in the book their author published on them.";
    if (n == 0 || n == 5)
        return std::string(kBasicDescription);
    return std::nullopt;
}

LoadRequest ProgramLoadRequest(int indexLimitMode, int deckClass, bool das, bool h17, bool noHole, int upper, int lower)
{
    // Starts from ProgramRequest, so any field not assigned below keeps the value set there. Deck
    // classes 1 to 8 pass unchanged, and others such as 0 or 9 become 6.
    LoadRequest r = ProgramRequest();
    r.mode = indexLimitMode;
    // Any class other than single deck loads the multiple-deck tables.
    r.deckClass = deckClass == 1 ? 1 : (deckClass >= 2 && deckClass <= 8 ? deckClass : 6);
    r.das = das;
    r.h17 = h17;
    r.noHoleCard = noHole;
    r.indexUpper = upper;
    r.indexLower = lower;
    return r;
}

} // namespace kel::play
