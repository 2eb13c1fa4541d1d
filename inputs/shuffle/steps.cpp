/*
 * Checks step letters and turns one slot of a shuffle record into the line an editor shows. Both
 * functions switch on the stored letter cast to the step enum, and a letter outside it matches no
 * case and falls through to the result after the switch. The text also depends on the slot before,
 * since a grab into the hand replaces the source pile in the wording.
 */
#include "inputs/shuffle/steps.h"

#include <cstdlib>

namespace kel {

bool IsShuffleStepKind(char kind)
{
    // The work letter X passes here although its text is empty; a blank or zero byte gives false.
    switch (static_cast<ShuffleStepKind>(kind)) {
    case ShuffleStepKind::Start:
    case ShuffleStepKind::Grab:
    case ShuffleStepKind::Riffle:
    case ShuffleStepKind::RiffleRestack:
    case ShuffleStepKind::Stepladder:
    case ShuffleStepKind::Top:
    case ShuffleStepKind::Bottom:
    case ShuffleStepKind::Plug:
    case ShuffleStepKind::Strip:
    case ShuffleStepKind::Move:
    case ShuffleStepKind::Work:
        return true;
    }
    return false;
}

std::string ShuffleStepText(const ShuffleRecord& sh, int s)
{
    auto num = [](int v) { return std::to_string(v); };
    const std::string from = num(sh.FromPile(s));
    const std::string to = num(sh.ToPile(s));
    const std::string unit = sh.ByCards(s) != 0 ? " cards" : "%";
    // ToHand is -1 for a grab into the hand; the bound on s keeps slot 1 from reading a slot 0.
    const bool afterGrab = s >= 2 && sh.ToHand(s - 1) == -1;
    // TOP, BOTTOM and PLUG in slot 2 show their own pile even after a grab into the hand in slot 1.
    const bool fromHand = s >= 3 && afterGrab;

    switch (static_cast<ShuffleStepKind>(sh.StepKind(s))) {
    case ShuffleStepKind::Start:
        return "START ";
    case ShuffleStepKind::Grab: {
        std::string text = "GRAB " + num(sh.Amount(s)) + unit + " from pile " + from;
        return sh.ToHand(s) == -1 ? text : text + " to " + to;
    }
    case ShuffleStepKind::Riffle:
        // Tests afterGrab, not fromHand, so a riffle in slot 2 can already read "RIFFLE grab".
        return (afterGrab ? std::string("RIFFLE grab") : "RIFFLE pile " + from) + " and pile " + to;
    case ShuffleStepKind::RiffleRestack:
        return "RIFFLE & RESTACK " + num(sh.Grabs(s)) + " Grabs ";
    case ShuffleStepKind::Stepladder:
        // The sign of the count is dropped: -3 and 3 both show "3 Grabs".
        return "STEPLADDER " + num(std::abs(int(sh.Grabs(s)))) + " Grabs ";
    case ShuffleStepKind::Top:
        return (fromHand ? std::string("TOP grab") : "TOP pile " + from) + " on pile " + to;
    case ShuffleStepKind::Bottom:
        return (fromHand ? std::string("BOTTOM grab") : "BOTTOM pile " + from) + " under pile " + to;
    case ShuffleStepKind::Plug:
        if (fromHand)
            return "PLUG grab " + num(sh.Amount(s)) + unit + " into pile " + to;
        return "PLUG pile " + from + " " + num(sh.Amount(s)) + unit + " into " + to;
    case ShuffleStepKind::Strip:
        return "STRIP  pile " + from;
    case ShuffleStepKind::Move:
        return "MOVE pile " + from;
    case ShuffleStepKind::Work:
        break;
    }
    // Reached by the work slot, empty slots and unknown letters.
    return {};
}

} // namespace kel
