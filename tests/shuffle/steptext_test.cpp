/*
 * Checks the one-line text that ShuffleStepText gives for a slot of a shuffle. PutStep writes a
 * step into a record, and the text is compared exactly, spaces included. The text depends on the
 * step's own fields and, for some kinds, on whether the slot before left its packet in the hand.
 * Slots that describe no step to list give an empty string.
 */
#include "inputs/shuffle/steps.h"

#include <gtest/gtest.h>

#include <functional>

#include "interpreter_fixture.h"

namespace kel {
namespace {

using shuffletest::PutStep;
using Step = shuffletest::StepSpec;

// One step and the line expected for it. The steps are given by position as kind, from, to,
// byCards, amount, or by member name where toHand or grabs matters.
struct TextCase {
    const char* what;
    int slot;
    Step step;
    bool afterHandGrab; // the slot before is a GRAB whose packet stays in the hand
    const char* text;
};

// With a grab in hand, the first pile of a RIFFLE, TOP, BOTTOM or PLUG is replaced by the word
// "grab". Slot 2 differs by kind: after a hand grab in slot 1, RIFFLE says "grab", while TOP and
// PLUG still name the pile.
TEST(ShuffleStepText, EveryKind)
{
    // Only -1 in toHand means the hand; 1 still prints the target pile. A grab count of -3 keeps
    // its sign for '&' but prints as 3 for 'L'. The trailing and doubled spaces in the texts are
    // part of what is compared.
    const TextCase cases[] = {
        {"start", 1, {'Z', 0, 0, 0, 6}, false, "START "},
        {"grab percent", 3, {'G', 2, 3, 0, 50}, false, "GRAB 50% from pile 2 to 3"},
        {"grab cards", 3, {'G', 2, 3, 1, 26}, false, "GRAB 26 cards from pile 2 to 3"},
        {"grab into hand", 3, {.kind = 'G', .from = 1, .to = 4, .byCards = 1, .amount = 26, .toHand = -1}, false, "GRAB 26 cards from pile 1"},
        {"grab, hand flag other than -1", 3, {.kind = 'G', .from = 1, .to = 4, .byCards = 1, .amount = 26, .toHand = 1}, false, "GRAB 26 cards from pile 1 to 4"},
        {"riffle", 4, {'R', 4, 3}, false, "RIFFLE pile 4 and pile 3"},
        {"riffle the grab", 4, {'R', 4, 3}, true, "RIFFLE grab and pile 3"},
        {"riffle in slot 2 after slot 1's hand", 2, {'R', 4, 3}, true, "RIFFLE grab and pile 3"},
        {"riffle and restack", 5, {.kind = '&', .from = 2, .to = 5, .grabs = 4}, false, "RIFFLE & RESTACK 4 Grabs "},
        {"riffle and restack keeps the sign", 5, {.kind = '&', .from = 2, .to = 5, .grabs = -3}, false, "RIFFLE & RESTACK -3 Grabs "},
        {"stepladder top first", 5, {.kind = 'L', .from = 2, .to = 5, .grabs = -3}, false, "STEPLADDER 3 Grabs "},
        {"top", 6, {'T', 4, 5}, false, "TOP pile 4 on pile 5"},
        {"top of the grab", 6, {'T', 4, 5}, true, "TOP grab on pile 5"},
        {"top in slot 2 after slot 1's hand", 2, {'T', 4, 5}, true, "TOP pile 4 on pile 5"},
        {"bottom", 6, {'B', 1, 2}, false, "BOTTOM pile 1 under pile 2"},
        {"bottom of the grab", 6, {'B', 1, 2}, true, "BOTTOM grab under pile 2"},
        {"plug percent", 7, {'P', 3, 2, 0, 25}, false, "PLUG pile 3 25% into 2"},
        {"plug the grab", 7, {'P', 3, 2, 1, 10}, true, "PLUG grab 10 cards into pile 2"},
        {"plug in slot 2 after slot 1's hand", 2, {'P', 3, 2, 0, 25}, true, "PLUG pile 3 25% into 2"},
        {"strip", 8, {'S', 2, 0, 1, 13}, false, "STRIP  pile 2"},
        {"move", 9, {'M', 7, 0, 0, 52}, false, "MOVE pile 7"},
        {"negative amount", 3, {'G', 2, 3, 1, -5}, false, "GRAB -5 cards from pile 2 to 3"},
        {"work slot", 78, {'X', 2, 3, 1, 26}, false, ""},
        {"lower-case letter", 3, {'g', 2, 3, 1, 26}, false, ""},
        {"unknown letter", 3, {'Q', 2, 3}, false, ""},
        {"blank", 3, {' ', 2, 3}, false, ""},
        {"zero byte", 3, {'\0', 2, 3}, false, ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShuffleRecord r;
        // The hand grab goes into the neighbouring slot, so slot 1, which has none before it, is
        // left out.
        if (c.afterHandGrab && c.slot >= 2)
            PutStep(r, c.slot - 1, {.kind = 'G', .from = 1, .byCards = 1, .amount = 10, .toHand = -1});
        PutStep(r, c.slot, c.step);
        EXPECT_EQ(ShuffleStepText(r, c.slot), c.text);
    }
}

TEST(ShuffleStepText, BlankShuffleShowsNothingAndTheWorkSlotChangesNoListing)
{
    ShuffleRecord blank;
    for (int s = 1; s <= ShuffleRecord::kSlots; ++s)
        EXPECT_EQ(ShuffleStepText(blank, s), "") << s;

    ShuffleRecord r;
    PutStep(r, 1, {'Z', 0, 0, 0, 6});
    PutStep(r, 2, {'G', 2, 3, 0, 50});
    PutStep(r, 3, {'R', 3, 2});
    // The copy differs from r in slot 78 alone. The loop includes that slot, so the work step must
    // itself read as blank besides leaving the other lines alone.
    ShuffleRecord withWork = r;
    PutStep(withWork, 78, {'X', 2, 4, 0, 50});
    for (int s = 1; s <= ShuffleRecord::kSlots; ++s)
        EXPECT_EQ(ShuffleStepText(withWork, s), ShuffleStepText(r, s)) << s;
}

} // namespace
} // namespace kel
