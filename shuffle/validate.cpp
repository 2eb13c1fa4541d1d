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

namespace lim = shufflelimits;

// "Step 3 of the shuffle (PLUG pile 3 30000% into 2)".
std::string Named(const ShuffleRecord& sh, int s) { return StepName(s) + " (" + ShuffleStepText(sh, s) + ")"; }

Status Outside(const std::string& step, const std::string& what, int v, int lo, int hi)
{
    return Status::Error(step + " has " + what + " of " + std::to_string(v) + "; it must lie between " +
                         std::to_string(lo) + " and " + std::to_string(hi) + ".");
}

// The amounts a step is run with, by its kind; the fields a kind does not use are not looked at.
Status CheckAmounts(const ShuffleRecord& sh, int s, ShuffleStepKind kind)
{
    // The step is named only in a refusal: a sound shuffle is checked without building its texts.
    auto step = [&] { return Named(sh, s); };
    auto range = [&](const std::string& what, int v, int lo, int hi) {
        return v >= lo && v <= hi ? Status::Ok() : Outside(step(), what, v, lo, hi);
    };
    auto unit = [&](const char* zero, const char* one) {
        const int code = sh.ByCards(s);
        if (code == 0 || code == 1)
            return Status::Ok();
        return Status::Error(step() + " is measured with the code " + std::to_string(code) + "; it must be 0 (" + zero +
                             ") or 1 (" + one + ").");
    };
    Status st;
    auto then = [&](Status next) {
        if (st.ok())
            st = std::move(next);
    };
    switch (kind) {
    case ShuffleStepKind::Grab:
    case ShuffleStepKind::Plug: {
        const bool grab = kind == ShuffleStepKind::Grab;
        then(unit("by percentage of pile", "by number of cards"));
        if (!st.ok())
            return st;
        if (sh.ByCards(s) == 1)
            then(range("a \"Number of cards\"", sh.Amount(s), 0, lim::kMaxCards));
        else
            then(range("a \"Percentage of pile\"", sh.Amount(s), 0, lim::kMaxPercent));
        then(range("a \"Plus or Minus\"", sh.PlusMinus(s), 0, grab ? lim::kMaxDefaultSpread : lim::kMaxPlugSpread));
        break;
    }
    case ShuffleStepKind::Strip:
        then(unit("from the top", "from the top and bottom"));
        then(range("a \"Cards per top strip\"", sh.Amount(s), 1, lim::kMaxStripCards));
        if (st.ok() && sh.ByCards(s) == 1)
            then(range("a \"Cards per bottom strip\"", sh.Amount2(s), 1, lim::kMaxStripCards));
        then(range("a \"Plus or Minus\"", sh.PlusMinus(s), 0, lim::kMaxStripSpread));
        break;
    case ShuffleStepKind::RiffleRestack:
    case ShuffleStepKind::Stepladder: {
        const int pairs = std::abs(static_cast<int>(sh.Grabs(s)));
        if (pairs == 0)
            return Status::Error(step() + " has no pairs of grabs.");
        then(range("\"Pairs of Grabs\"", pairs, 1, lim::kMaxPairs));
        then(range("a \"Plus or Minus Grabs\"", sh.GrabsPlusMinus(s), 0, lim::kMaxDefaultSpread));
        then(range("a \"Plus or Minus Split\"", sh.Amount2(s), 0, lim::kMaxDefaultSpread));
        break;
    }
    default:
        break;
    }
    if (st.ok() && sh.ToHand(s) != 0 && sh.ToHand(s) != -1)
        st = Status::Error(step() + " hands its cards on with the code " + std::to_string(sh.ToHand(s)) +
                           "; it must be 0 (onto its pile) or -1 (kept in the hand for the next step).");
    return st;
}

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
        if (sh.Amount(1) < 1 || sh.Amount(1) > lim::kMaxDecks)
            return Status::Error("The START step of the shuffle asks for " + std::to_string(sh.Amount(1)) +
                                 " decks; a shuffle has 1 to " + std::to_string(lim::kMaxDecks) + " decks.");
        if (sh.Amount2(1) < 0 || sh.Amount2(1) > lim::kMaxPenetration)
            return Status::Error("The START step of the shuffle has a penetration of " + std::to_string(sh.Amount2(1)) +
                                 "%; it must lie between 0 and " + std::to_string(lim::kMaxPenetration) + ".");
        if (sh.PlusMinus(1) < 0 || sh.PlusMinus(1) > lim::kMaxStartSpread)
            return Outside("The START step of the shuffle", "a \"Plus or Minus\"", sh.PlusMinus(1), 0,
                           lim::kMaxStartSpread);
        if (sh.ToHand(1) != 0)
            return Status::Error("The START step of the shuffle hands its cards on with the code " +
                                 std::to_string(sh.ToHand(1)) + "; it must be 0.");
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
        if (Status st = CheckAmounts(sh, s, kind); !st)
            return st;
        const bool fromHand = sh.ToHand(s - 1) != 0 &&
                              (kind == Kind::Riffle || kind == Kind::Top || kind == Kind::Bottom || kind == Kind::Plug);
        const int from = sh.FromPile(s), to = sh.ToPile(s);
        auto badPile = [&](int k) {
            return Status::Error(Named(sh, s) + " names pile " + std::to_string(k) +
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
                return Status::Error(Named(sh, s) + " takes from and puts on the same pile.");
            break;
        case Kind::RiffleRestack:
        case Kind::Stepladder: {
            // The top half is split off onto the pile below ToPile; the pairs of grabs are
            // riffled on new piles from ToPile up.
            const int pairs = std::abs(static_cast<int>(sh.Grabs(s)));
            if (!TablePile(to - 1))
                return badPile(to - 1);
            const int top = CompositeTopPile(kind == Kind::Stepladder, to, pairs);
            if (!TablePile(top))
                return badPile(top);
            if (from >= to - 1 && from <= top)
                return Status::Error(Named(sh, s) + " builds its piles " +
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
