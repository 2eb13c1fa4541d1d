#include "shuffle/validate.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "inputs/shuffle/steps.h"
#include "records/fieldrows.h"

namespace kel {

namespace {

using Kind = ShuffleStepKind;
using SR = ShuffleRecord;
namespace lim = shufflelimits;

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

bool Executed(int s) { return s >= SR::kFirstStep && s <= SR::kLastStep; }

bool Composite(char k) { return k == '&' || k == 'L'; }

// The kinds a slot may hold besides an empty slot: START in slot 1 only, the work letter in the
// work slot only.
bool KindOfSlot(int s, char c)
{
    if (s == 1)
        return c == static_cast<char>(Kind::Start);
    if (!IsShuffleStepKind(c) || c == static_cast<char>(Kind::Start))
        return false;
    return c != static_cast<char>(Kind::Work) || s == SR::kWorkSlot;
}

// "Step 3 of the shuffle (PLUG pile 3 30000% into 2)".
std::string Named(const ShuffleRecord& sh, int s)
{
    const std::string text = ShuffleStepText(sh, s);
    if (s == 1 && sh.StepKind(1) == static_cast<char>(Kind::Start))
        return "The START step of the shuffle";
    return text.empty() ? StepName(s) : StepName(s) + " (" + text + ")";
}

// ---- The piles of an executed step -------------------------------------------------------------

// The fields that decide which piles a step takes from and builds on, apart, so that one can be
// tried at other values.
struct Piles {
    char kind = 0;
    int from = 0, to = 0, grabs = 0, toHand = 0;
    int handBefore = 0; // ToHand of the slot before
};

Piles PilesOf(const ShuffleRecord& sh, int s)
{
    return {sh.StepKind(s), sh.FromPile(s), sh.ToPile(s), sh.Grabs(s), sh.ToHand(s), s > 1 ? sh.ToHand(s - 1) : 0};
}

// RIFFLE, TOP, BOTTOM and PLUG take the hand when the slot before kept its grab there.
bool FromHand(const Piles& p)
{
    return p.handBefore != 0 && (p.kind == 'R' || p.kind == 'T' || p.kind == 'B' || p.kind == 'P');
}

struct PileFault {
    enum What { None, NoPairs, NotOnTable, SamePile, Over } what = None;
    int pile = 0, first = 0, last = 0;
};

// The first fault of the piles an executed step names. Pairs of grabs past their range are the
// table's to refuse, as its other amounts.
PileFault FaultOf(const Piles& p)
{
    switch (p.kind) {
    case 'G': case 'R': case 'T': case 'B': case 'P': case 'S': case 'M': case '&': case 'L': break;
    default: return {};
    }
    const bool hand = FromHand(p);
    if (Composite(p.kind) && p.grabs == 0)
        return {PileFault::NoPairs};
    if (!hand && !TablePile(p.from))
        return {PileFault::NotOnTable, p.from};
    if (p.to < 0 || p.to > kTopPile)
        return {PileFault::NotOnTable, p.to};
    switch (p.kind) {
    case 'G':
        if (p.toHand != 0)
            break;
        [[fallthrough]];
    case 'R': case 'T': case 'B': case 'P':
        if (!TablePile(p.to))
            return {PileFault::NotOnTable, p.to};
        if (!hand && p.from == p.to)
            return {PileFault::SamePile};
        break;
    case '&': case 'L': {
        // The top half is split off onto the pile below ToPile; the pairs of grabs are riffled on
        // new piles from ToPile up.
        const int pairs = std::abs(p.grabs);
        if (pairs > lim::kMaxPairs)
            break;
        if (!TablePile(p.to - 1))
            return {PileFault::NotOnTable, p.to - 1};
        const int top = CompositeTopPile(p.kind == 'L', p.to, pairs);
        if (!TablePile(top))
            return {PileFault::NotOnTable, top};
        if (p.from >= p.to - 1 && p.from <= top)
            return {PileFault::Over, p.from, p.to - 1, top};
        break;
    }
    default:
        break;
    }
    return {};
}

Status PileProblem(const ShuffleRecord& sh, int s)
{
    const PileFault f = FaultOf(PilesOf(sh, s));
    switch (f.what) {
    case PileFault::None: return Status::Ok();
    case PileFault::NoPairs: return Status::Error(Named(sh, s) + " has no pairs of grabs.");
    case PileFault::NotOnTable:
        return Status::Error(Named(sh, s) + " names pile " + std::to_string(f.pile) + ", which is not a pile on the table.");
    case PileFault::SamePile: return Status::Error(Named(sh, s) + " takes from and puts on the same pile.");
    case PileFault::Over:
        return Status::Error(Named(sh, s) + " builds its piles " + std::to_string(f.first) + " to " +
                             std::to_string(f.last) + " over pile " + std::to_string(f.pile) + ", the pile it takes from.");
    }
    return Status::Ok();
}

// The stretch of values of one pile field, around the one it holds, that keeps the step's piles
// sound with the others as they are; the whole of lo..hi when the value it holds is not sound.
std::pair<int, int> SoundStretch(Piles p, int Piles::*field, int lo, int hi)
{
    const int held = p.*field;
    auto sound = [&](int v) {
        p.*field = v;
        return FaultOf(p).what == PileFault::None;
    };
    if (held < lo || held > hi || !sound(held))
        return {lo, hi};
    int a = held, b = held;
    while (a > lo && sound(a - 1))
        --a;
    while (b < hi && sound(b + 1))
        ++b;
    return {a, b};
}

// ---- The fields of a step ----------------------------------------------------------------------

// The per-step fields, each an array of 80 slots, in the order a step's rows are checked (the kind
// last: a known kind whose other fields are sound is sound itself).
enum StepField : int {
    kByCards, kAmount, kAmount2, kPlusMinus, kGrabsPlusMinus, kGrabs,
    kRiffle1, kRiffle2, kRiffle3, kRiffle4, kFromPile, kToPile, kToHand, kKind, kStepFields
};

size_t FieldOffset(int f)
{
    switch (f) {
    case kByCards: return SR::kByCards;
    case kAmount: return SR::kAmount;
    case kAmount2: return SR::kAmount2;
    case kPlusMinus: return SR::kPlusMinus;
    case kGrabsPlusMinus: return SR::kGrabsPlusMinus;
    case kGrabs: return SR::kGrabs;
    case kRiffle1: case kRiffle2: case kRiffle3: case kRiffle4: return SR::kRifflePercent + 160 * size_t(f - kRiffle1);
    case kFromPile: return SR::kFromPile;
    case kToPile: return SR::kToPile;
    case kToHand: return SR::kToHand;
    default: return SR::kStepKind;
    }
}

// One field of one step: reserved (not read for the step's kind), a range, or a set of codes.
struct Cell {
    bool read = false;
    double lo = 0, hi = 0;
    std::vector<double> codes;
    std::string label; // "its \"Number of cards\""

    bool Takes(double v) const
    {
        if (!read)
            return true;
        if (!codes.empty())
            return std::find(codes.begin(), codes.end(), v) != codes.end();
        return v >= lo && v <= hi;
    }
    bool operator==(const Cell& o) const { return read == o.read && lo == o.lo && hi == o.hi && codes == o.codes && label == o.label; }
};

Cell Range(std::string label, double lo, double hi) { return {true, lo, hi, {}, std::move(label)}; }
Cell Codes(std::string label, std::vector<double> codes) { return {true, 0, 0, std::move(codes), std::move(label)}; }

double Value(const ShuffleRecord& sh, int s, int f)
{
    if (f == kKind)
        return static_cast<unsigned char>(sh.StepKind(s));
    return sh.i16(FieldOffset(f), size_t(s - 1));
}

constexpr const char* kPlaceAcross = "its place on the Video Editor's table, across";
constexpr const char* kPlaceDown = "its place on the Video Editor's table, down";
constexpr const char* kDropLabels[4] = {"its \"Cards Dropped\" percent of 1 card", "its \"Cards Dropped\" percent of 2 cards",
                                        "its \"Cards Dropped\" percent of 3 cards",
                                        "its \"Cards Dropped\" percent of 4 cards"};

// The codes of a two-way switch that keep the field depending on it in range; both when that field
// is out of range either way, so the fault is told by that field's own row.
std::vector<double> SwitchCodes(bool zeroTakes, bool oneTakes, int held)
{
    if ((held == 0 && !zeroTakes) || (held == 1 && !oneTakes) || (!zeroTakes && !oneTakes))
        return {0, 1};
    std::vector<double> c;
    if (zeroTakes)
        c.push_back(0);
    if (oneTakes)
        c.push_back(1);
    return c;
}

// The amounts a step of kind `kind` in slot s is run or shown with (its piles apart), as the
// editors write them; what the kind does not read stays reserved.
std::array<Cell, kStepFields> AmountCells(const ShuffleRecord& sh, int s, char kind)
{
    std::array<Cell, kStepFields> c;
    const int byCards = sh.ByCards(s);
    auto riffles = [&] {
        for (int d = 0; d < 4; ++d)
            c[size_t(kRiffle1 + d)] = Range(kDropLabels[d], lim::kMinDropPercent, lim::kMaxDropPercent);
    };
    switch (kind) {
    case 'Z':
        c[kAmount] = Range("its \"Number of Decks\"", 1, lim::kMaxDecks);
        c[kAmount2] = Range("its \"Avg. Penetration %\"", 0, lim::kMaxPenetration);
        c[kPlusMinus] = Range("its \"Plus or Minus\"", 0, lim::kMaxStartSpread);
        break;
    case 'G':
    case 'P': {
        const bool grab = kind == 'G';
        auto takes = [&](int unit) { return sh.Amount(s) >= 0 && sh.Amount(s) <= (unit == 1 ? lim::kMaxCards : lim::kMaxPercent); };
        c[kByCards] = Codes("its unit (0 percent of the pile, 1 cards)", SwitchCodes(takes(0), takes(1), byCards));
        c[kAmount] = byCards == 1 ? Range("its \"Number of cards\"", 0, lim::kMaxCards)
                                  : Range("its \"Percentage of pile\"", 0, lim::kMaxPercent);
        c[kPlusMinus] = Range("its \"Plus or Minus\"", 0, grab ? lim::kMaxDefaultSpread : lim::kMaxPlugSpread);
        if (grab) {
            c[kGrabsPlusMinus] = Range(kPlaceAcross, -32768, 32767);
            c[kGrabs] = Range(kPlaceDown, -32768, 32767);
        }
        break;
    }
    case 'S': {
        const bool bottomsTake = sh.Amount2(s) >= 1 && sh.Amount2(s) <= lim::kMaxStripCards;
        c[kByCards] = Codes("its strips (0 from the top, 1 from the top and the bottom)", SwitchCodes(true, bottomsTake, byCards));
        c[kAmount] = Range("its \"Cards per top strip\"", 1, lim::kMaxStripCards);
        if (byCards == 1)
            c[kAmount2] = Range("its \"Cards per bottom strip\"", 1, lim::kMaxStripCards);
        c[kPlusMinus] = Range("its \"Plus or Minus\"", 0, lim::kMaxStripSpread);
        break;
    }
    case 'M':
        c[kGrabsPlusMinus] = Range(kPlaceAcross, -32768, 32767);
        c[kGrabs] = Range(kPlaceDown, -32768, 32767);
        break;
    case 'R':
        riffles();
        break;
    case '&':
    case 'L':
        c[kGrabs] = Range("its \"Pairs of Grabs\" (negative: \"Top First\")", -lim::kMaxPairs, lim::kMaxPairs);
        c[kGrabsPlusMinus] = Range("its \"Plus or Minus Grabs\"", 0, lim::kMaxDefaultSpread);
        c[kAmount2] = Range("its \"Plus or Minus Split\"", 0, lim::kMaxDefaultSpread);
        riffles();
        break;
    default:
        break;
    }
    return c;
}

constexpr const char* kHandLabel = "its hand code (0 onto its pile, -1 kept in the hand for the next step)";

// The hand codes slot s may hold: -1 keeps a grab in the hand for the next step, which then takes
// the hand instead of its own pile. Each code must leave the step and the next one sound; both
// when neither does (the fault is another field's).
std::vector<double> HandCodes(const ShuffleRecord& sh, int s)
{
    if (s == 1)
        return {0};
    std::vector<double> codes;
    for (int code : {-1, 0}) {
        bool sound = true;
        if (Executed(s)) {
            Piles p = PilesOf(sh, s);
            p.toHand = code;
            sound = FaultOf(p).what == PileFault::None;
        }
        if (sound && Executed(s + 1)) {
            Piles next = PilesOf(sh, s + 1);
            next.handBefore = code;
            sound = FaultOf(next).what == PileFault::None;
        }
        if (sound)
            codes.push_back(code);
    }
    return codes.empty() ? std::vector<double>{-1, 0} : codes;
}

// Whether slot s is sound as a step of kind `kind`, all its other fields as they are.
bool SoundAs(const ShuffleRecord& sh, int s, char kind)
{
    const std::array<Cell, kStepFields> c = AmountCells(sh, s, kind);
    for (int f = 0; f < kStepFields; ++f)
        if (!c[size_t(f)].Takes(Value(sh, s, f)))
            return false;
    if (s == 1)
        return sh.ToHand(1) == 0;
    if (sh.ToHand(s) != 0 && sh.ToHand(s) != -1)
        return false;
    // A kind that can take the hand reads the hand code of the slot before.
    const bool takesHand = kind == 'R' || kind == 'T' || kind == 'B' || kind == 'P';
    if (takesHand && s > 2 && sh.ToHand(s - 1) != 0 && sh.ToHand(s - 1) != -1)
        return false;
    if (!Executed(s))
        return true;
    Piles p = PilesOf(sh, s);
    p.kind = kind;
    return FaultOf(p).what == PileFault::None;
}

// Every field of slot s.
std::array<Cell, kStepFields> SlotCells(const ShuffleRecord& sh, int s)
{
    const char kind = sh.StepKind(s);
    std::array<Cell, kStepFields> c = AmountCells(sh, s, kind);

    // Its piles: a step that runs takes from and builds on piles of the table; one that is only
    // shown names any.
    const Piles p = PilesOf(sh, s);
    const bool step = kind != 0 && kind != ' ' && kind != 'Z' && kind != 'X' && IsShuffleStepKind(kind);
    if (step && Executed(s)) {
        if (!FromHand(p)) {
            const auto [lo, hi] = SoundStretch(p, &Piles::from, 1, kTopPile);
            c[kFromPile] = Range("its pile to take from", lo, hi);
        }
        const auto [lo, hi] = SoundStretch(p, &Piles::to, 0, kTopPile);
        c[kToPile] = Range(Composite(kind) ? "its first new pile" : "its pile to put on", lo, hi);
        if (Composite(kind)) {
            const auto [glo, ghi] = SoundStretch(p, &Piles::grabs, -lim::kMaxPairs, lim::kMaxPairs);
            c[kGrabs].lo = glo;
            c[kGrabs].hi = ghi;
        }
    } else if (step) {
        c[kFromPile] = Range("its pile to take from", -32768, 32767);
        c[kToPile] = Range("its pile to put on", -32768, 32767);
    }
    // Its hand code, read for a step (the editors join a grab kept in the hand to the step after
    // it) and for the slot before a step that can take the hand.
    const char next = s < SR::kSlots ? sh.StepKind(s + 1) : 0;
    if (s == 1 || (kind != 0 && kind != ' ' && kind != 'X') || next == 'R' || next == 'T' || next == 'B' || next == 'P')
        c[kToHand] = Codes(kHandLabel, HandCodes(sh, s));

    // Its kind: an empty slot, or a kind its fields are sound for.
    std::vector<double> kinds = {0, ' '};
    static constexpr char kKinds[] = {'&', 'B', 'G', 'L', 'M', 'P', 'R', 'S', 'T', 'X', 'Z'};
    for (char k : kKinds)
        if (KindOfSlot(s, k) && SoundAs(sh, s, k))
            kinds.push_back(static_cast<unsigned char>(k));
    c[kKind] = Codes("its kind (the code of its letter)", kinds);
    return c;
}

bool EmptySlot(const ShuffleRecord& sh, int s) { return IsEmptyStep(sh.StepKind(s)); }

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

FieldTable ShuffleFields(const ShuffleRecord& sh)
{
    FieldTable table = {
        fieldrows::Reserved(SR::kReserved1, SR::kReserved1Width, "the first reserved stretch"),
        fieldrows::Reserved(SR::kReserved2, SR::kReserved23Width, "the second reserved stretch"),
        fieldrows::Reserved(SR::kReserved3, SR::kReserved23Width, "the third reserved stretch"),
        fieldrows::Reserved(SR::kStepReserved, SR::kStepReservedWidth * SR::kSlots,
                            "the reserved text of each step"),
        FileField{.name = "the name of the shuffle", .type = FieldType::Text, .offset = SR::kName, .width = SR::kNameWidth},
        fieldrows::Reserved(SR::kStepReserved2, 2 * SR::kSlots, "the reserved number of each step"),
        fieldrows::Reserved(SR::kReserved4, SR::kReserved4Width, "the last reserved stretch"),
    };

    std::array<std::array<Cell, kStepFields>, SR::kSlots + 1> cells;
    for (int s = 1; s <= SR::kSlots; ++s)
        cells[size_t(s)] = SlotCells(sh, s);

    // Each field of each step, in the order of the steps; a run of slots that are empty, or whose
    // field is reserved, shares one row.
    struct Run {
        int first, last, field;
    };
    std::vector<Run> runs;
    for (int f = 0; f < kStepFields; ++f)
        for (int s = 1; s <= SR::kSlots;) {
            int e = s;
            const Cell& c = cells[size_t(s)][size_t(f)];
            const bool shares = !c.read || EmptySlot(sh, s);
            while (shares && e < SR::kSlots && cells[size_t(e + 1)][size_t(f)] == c && (!c.read || EmptySlot(sh, e + 1)))
                ++e;
            runs.push_back({s, e, f});
            s = e + 1;
        }
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.first != b.first ? a.first < b.first : a.field < b.field;
    });

    for (const Run& r : runs) {
        const Cell& c = cells[size_t(r.first)][size_t(r.field)];
        const size_t width = r.field == kKind ? 1 : 2;
        const size_t offset = FieldOffset(r.field) + width * size_t(r.first - 1);
        const size_t count = size_t(r.last - r.first + 1);
        const std::string label = c.read ? c.label : "a field its kind does not read";
        const std::string name = count == 1 ? Named(sh, r.first) + ": " + label
                                            : "Steps " + std::to_string(r.first) + " to " + std::to_string(r.last) +
                                                  " of the shuffle: " + label;
        if (!c.read) {
            table.push_back(fieldrows::Reserved(offset, width, name, count, width));
            continue;
        }
        FileField f{name, r.field == kKind ? FieldType::C1 : FieldType::I16, offset, count, c.lo, c.hi, c.codes};
        if (count > 1) {
            const int first = r.first;
            f.element = [first](size_t i) { return "step " + std::to_string(first + int(i)); };
        }
        table.push_back(std::move(f));
    }
    return table;
}

Status ValidateShuffle(const ShuffleRecord& sh)
{
    // A letter no step has, or one out of its place, in the words of the editors.
    for (int s = 1; s <= SR::kSlots; ++s) {
        const char c = sh.StepKind(s);
        if (IsEmptyStep(c) || KindOfSlot(s, c))
            continue;
        if (s == 1)
            return Status::Error("Step 1 of the shuffle must be START, not " + KindText(c) + ".");
        return Status::Error(StepName(s) + " has an unknown kind " + KindText(c) + ".");
    }
    // The piles every step that runs takes from and builds on.
    for (int s = SR::kFirstStep; s <= SR::kLastStep; ++s)
        if (Status st = PileProblem(sh, s); !st)
            return st;
    // Every field in its range.
    if (const std::string why = FieldTableProblem(ShuffleFields(sh), sh.raw()); !why.empty())
        return Status::Error(why + ".");
    return Status::Ok();
}

} // namespace kel
