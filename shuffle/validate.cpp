#include "shuffle/validate.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "inputs/shuffle/steps.h"

namespace kel {

namespace {

using Kind = ShuffleStepKind;

constexpr int kTopPile = kLastShufflePile;

std::string KindText(char c)
{
    if (c > ' ' && c < 127)
        return "\"" + std::string(1, c) + "\"";
    char code[16];
    std::snprintf(code, sizeof code, "code %d", static_cast<unsigned char>(c));
    return code;
}

std::string StepName(int s) { return "Step " + std::to_string(s) + " of the shuffle"; }

bool TablePile(int k) { return k >= 1 && k <= kTopPile; }

} // namespace

// RIFFLE & RESTACK takes two new piles from `base` on for each pair of grabs but the last, which is
// riffled on the two halves; a STEPLADDER makes 2 x pairs - 1 passes, each on two new piles but the
// last two, which take one each.
int CompositeTopPile(bool stepladder, int base, int pairs)
{
    if (stepladder)
        return pairs < 2 ? base : base + 4 * pairs - 5;
    return base + 2 * pairs - 3;
}

Status ValidateShuffle(const ShuffleRecord& sh)
{
    const char start = sh.StepKind(1);
    if (start == static_cast<char>(Kind::Start)) {
        if (sh.Amount(1) < 1 || sh.Amount(1) > 8)
            return Status::Error("The START step of the shuffle asks for " + std::to_string(sh.Amount(1)) +
                                 " decks; a shuffle has 1 to 8 decks.");
        if (sh.Amount2(1) < 0 || sh.Amount2(1) > 100)
            return Status::Error("The START step of the shuffle has a penetration of " + std::to_string(sh.Amount2(1)) +
                                 "%; it must lie between 0 and 100.");
    } else if (!IsEmptyStep(start)) {
        return Status::Error("Step 1 of the shuffle must be START, not " + KindText(start) + ".");
    }

    for (int s = 2; s <= ShuffleRecord::kSlots; ++s) {
        const char c = sh.StepKind(s);
        if (IsEmptyStep(c))
            continue;
        const bool known = IsShuffleStepKind(c) && c != static_cast<char>(Kind::Start) &&
                           (c != static_cast<char>(Kind::Work) || s == ShuffleRecord::kWorkSlot);
        if (!known)
            return Status::Error(StepName(s) + " has an unknown kind " + KindText(c) + ".");
        if (s > ShuffleRecord::kLastStep)
            continue; // shown by the editors, never run

        const Kind kind = static_cast<Kind>(c);
        const bool fromHand = sh.ToHand(s - 1) != 0 &&
                              (kind == Kind::Riffle || kind == Kind::Top || kind == Kind::Bottom || kind == Kind::Plug);
        const int from = sh.FromPile(s), to = sh.ToPile(s);
        auto badPile = [&](int k) {
            return Status::Error(StepName(s) + " (" + ShuffleStepText(sh, s) + ") names pile " + std::to_string(k) +
                                 ", which is not a pile on the table.");
        };
        if (!fromHand && !TablePile(from))
            return badPile(from);
        if (to < 0 || to > kTopPile)
            return badPile(to);
        switch (kind) {
        case Kind::Grab:
            if (sh.ToHand(s) != 0)
                break;
            [[fallthrough]];
        case Kind::Riffle:
        case Kind::Top:
        case Kind::Bottom:
        case Kind::Plug:
            if (!TablePile(to))
                return badPile(to);
            if (!fromHand && from == to)
                return Status::Error(StepName(s) + " (" + ShuffleStepText(sh, s) + ") takes from and puts on the same pile.");
            break;
        case Kind::RiffleRestack:
        case Kind::Stepladder: {
            // The top half is split off onto the pile below ToPile; the pairs of grabs are
            // riffled on new piles from ToPile up.
            const int pairs = std::abs(static_cast<int>(sh.Grabs(s)));
            if (pairs == 0)
                return Status::Error(StepName(s) + " (" + ShuffleStepText(sh, s) + ") has no pairs of grabs.");
            if (!TablePile(to - 1))
                return badPile(to - 1);
            const int top = CompositeTopPile(kind == Kind::Stepladder, to, pairs);
            if (!TablePile(top))
                return badPile(top);
            if (from >= to - 1 && from <= top)
                return Status::Error(StepName(s) + " (" + ShuffleStepText(sh, s) + ") builds its piles " +
                                     std::to_string(to - 1) + " to " + std::to_string(top) + " over pile " +
                                     std::to_string(from) + ", the pile it takes from.");
            break;
        }
        default:
            break;
        }
    }
    return Status::Ok();
}

} // namespace kel
