/*
 * Turns a set of simulated game results between its on-disk form, fixed-length records numbered
 * from one, and `VantorGame` values in memory. For reading, `Load` or `FromImage` takes in the
 * bytes and tests their length; `ReadGame`, `ReadHeader` and `ReadConfig` then decode from that
 * image, test what they decoded and only then hand it to the caller. For writing,
 * `WriteVantorSetStart` must first create the full-length file, after which `WriteVantorGame`
 * replaces one game's records in place. `VantorGameSums` gathers the engine's counts in doubles
 * and stores them as floats into a game. The record arithmetic and the field tables are shared by
 * all of this, so a change in a layout has to reach both the reading and the writing side.
 */
#include "vantor/resultsfile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/format.h"
#include "base/lefield.h"
#include "base/recordfile.h"
#include "records/configfiles.h"
#include "vantor/run.h"

namespace kel {

namespace {

// Indexed by rule slot, not by rule choice. Slot 8 has an empty name that only holds the place, so
// that "H17 D10" stands at 9; `CheckVantorGame` must accept a slot before it is used as an index
// here.
constexpr std::array<const char*, 10> kRuleNames{"S17", "S17 DAS", "S17 LS", "S17 DAS LS", "H17",
                                                 "H17 DAS", "H17 LS", "H17 DAS LS", "", "H17 D10"};
// Indexed by deck index, which runs from the most decks to the fewest, whereas the header's
// per-deck entries are indexed by the deck count itself.
constexpr std::array<const char*, 5> kDeckNames{"eight decks", "six decks", "four decks", "two decks", "one deck"};
// The header entries that stand for the five deck counts.
constexpr std::array<int, 5> kDeckEntries{1, 2, 4, 6, 8};

// `what` is a clause without a full stop, because the full stop is added here; callers append the
// place of the damage to it.
Status Damaged(const std::string& what)
{
    return Status::Error("The Vantor results file is damaged: " + what + ".");
}

// Histogram slices of the normal and extended layouts: blocks of 6000 entries from entry 0, and
// the header's tail from entry 6000 x (P - 1).
constexpr size_t kBlockEntries = VantorBlockRecord::kCount;

// `tailStart` is the histogram entry at which the header's share begins, and `game.hist` must
// reach `kTailCount` entries beyond it. `bytes` must hold at least `Header::kLength` bytes, since
// the copy does not test it.
template <class Header>
void DecodeHeader(std::span<const uint8_t> bytes, VantorGame& game, size_t tailStart)
{
    auto rec = std::make_unique<Header>();
    std::memcpy(rec->raw().data(), bytes.data(), Header::kLength);
    for (size_t i = 0; i < Header::kTailCount; ++i)
        game.hist[tailStart + i] = rec->HistTail(i);
    for (size_t i = 0; i < Header::kCells; ++i) {
        game.occ[i] = rec->Occ(i);
        game.winLoss[i] = rec->WinLoss(i);
    }
}

// Decodes only the small fields and leaves the cells alone, so `ReadHeader` can describe a set
// without unpacking a game.
template <class Header>
VantorHeaderFields FieldsOf(std::span<const uint8_t> bytes)
{
    auto rec = std::make_unique<Header>();
    std::memcpy(rec->raw().data(), bytes.data(), Header::kLength);
    return rec->Fields();
}

// The inverse of `DecodeHeader` and `FieldsOf` together: both must use the same `tailStart`, or
// the histogram comes back shifted. `out` needs room for `Header::kLength` bytes.
template <class Header>
void EncodeHeader(const VantorGame& game, size_t tailStart, uint8_t* out)
{
    auto rec = std::make_unique<Header>();
    for (size_t i = 0; i < Header::kTailCount; ++i)
        rec->setHistTail(i, game.hist[tailStart + i]);
    for (size_t i = 0; i < Header::kCells; ++i) {
        rec->setOcc(i, game.occ[i]);
        rec->setWinLoss(i, game.winLoss[i]);
    }
    rec->setFields(game.header);
    std::memcpy(out, rec->raw().data(), Header::kLength);
}

// An old game: 12 rows of 79 depth cells, histogram entry bin x 948 + old cell, the first 7000
// entries in the block and the rest at the front of the header.
void DecodeOldGame(std::span<const uint8_t> header, std::span<const uint8_t> block, VantorGame& game)
{
    using namespace vantorgame;
    auto head = std::make_unique<VantorOldHeaderRecord>();
    auto blk = std::make_unique<VantorOldBlockRecord>();
    std::memcpy(head->raw().data(), header.data(), VantorOldHeaderRecord::kLength);
    std::memcpy(blk->raw().data(), block.data(), VantorOldBlockRecord::kLength);
    // Joins the two stored pieces into one index. For example bin 2, old cell 84 is entry 2 x 948
    // + 84 = 1980, in the block; bin 7, old cell 500 is entry 7136, which is entry 136 of the
    // header's tail.
    auto oldHist = [&](size_t i) {
        return i < VantorOldBlockRecord::kCount ? blk->Hist(i) : head->HistTail(i - VantorOldBlockRecord::kCount);
    };
    const int cells = game.cells();
    for (int r = 0; r < kOldRows; ++r)
        for (int c = 0; c < kOldDepthCells; ++c) {
            const size_t old = static_cast<size_t>(r * kOldDepthCells + c);
            // Row and depth are kept while the flat index changes, because the two grids differ in
            // their row length. The histogram stride changes too: `kOldCells` per bin on the old
            // side, `cells` on the new one. Cells with no old counterpart keep what the new game
            // started with.
            const size_t cell = static_cast<size_t>(VantorGame::Cell(r, c));
            game.occ[cell] = head->Occ(old);
            game.winLoss[cell] = head->WinLoss(old);
            for (int b = 0; b < kBins; ++b)
                game.hist[static_cast<size_t>(b * cells) + cell] = oldHist(static_cast<size_t>(b * kOldCells) + old);
        }
}

const char* LayoutName(VantorLayout layout)
{
    switch (layout) {
    case VantorLayout::Extended: return "extended";
    case VantorLayout::Old: return "old";
    case VantorLayout::Normal: break;
    }
    return "normal";
}

// Names a cell of a game by its count row and depth cell.
std::function<std::string(size_t)> CellNames(int depthCells)
{
    return [depthCells](size_t i) {
        const auto d = static_cast<size_t>(depthCells);
        return "count row " + std::to_string(i / d) + ", depth cell " + std::to_string(i % d);
    };
}

// Entries are named from one: with `first` at 7000, index 0 reads "entry 7001", so a message about
// the header's tail continues the numbering of the blocks.
std::function<std::string(size_t)> EntryNames(size_t first)
{
    return [first](size_t i) { return "entry " + std::to_string(first + i + 1); };
}

// A round's result is at most kVantorMaxRoundHalfUnits, and a cell holds at most
// kVantorMaxCellRounds rounds.
constexpr double kVantorMaxCellWinLoss = kVantorMaxRoundHalfUnits * kVantorMaxCellRounds;

// Describes a header record by field, with the range or the codes each may hold, and enters the
// gaps between fields as reserved. `histFirst` and `depthCells` only affect how a bad element is
// named in a message, not what is accepted.
template <class L>
FieldTable HeaderTable(size_t histFirst, int depthCells)
{
    using R = VantorHeaderRecordOf<L>;
    FieldTable t;
    t.push_back({.name = "the histogram", .type = FieldType::F32, .offset = R::kHistTail, .count = R::kTailCount,
                 .lo = 0, .hi = kVantorMaxCellRounds, .element = EntryNames(histFirst)});
    t.push_back({.name = "the rounds", .type = FieldType::F32, .offset = R::kOcc, .count = R::kCells, .lo = 0,
                 .hi = kVantorMaxCellRounds, .element = CellNames(depthCells)});
    t.push_back({.name = "the win/loss in half units", .type = FieldType::F32, .offset = R::kWinLoss,
                 .count = R::kCells, .lo = -kVantorMaxCellWinLoss, .hi = kVantorMaxCellWinLoss,
                 .element = CellNames(depthCells)});
    // An empty gap adds nothing. The test also keeps `to - from` from wrapping round, as both are
    // unsigned, so one template serves layouts with and without a given gap.
    auto reserved = [&t](size_t from, size_t to) {
        if (to > from)
            t.push_back({.name = "unused", .type = FieldType::Reserved, .offset = from, .width = to - from});
    };
    reserved(R::kWinLoss + 4 * R::kCells, L::kRules);
    for (int choice = 0; choice <= kVantorD10Choice; ++choice)
        t.push_back({.name = std::string("the mark of rule set ") +
                             kRuleNames[static_cast<size_t>(VantorSlotOfRuleChoice(choice))] + " as left out",
                     .type = FieldType::I16, .offset = L::kRules + 2 * static_cast<size_t>(choice), .codes = {0, -1}});
    // The rule marks have 20 bytes, room for ten marks of two bytes; what follows the last rule
    // choice is reserved.
    reserved(L::kRules + 2 * (static_cast<size_t>(kVantorD10Choice) + 1), L::kRules + 20);
    // The players and the decks' marks are kept for the entries 1, 2, 4, 6 and 8 (deck counts).
    auto perDeck = [&](size_t at, const std::string& what, const std::string& after, FileField field) {
        // The entry number is the deck count, so six decks lie at `at` + 12. Entries 0, 3, 5 and 7
        // stand for no deck count on offer and are reserved.
        for (size_t e = 0; e < 9; ++e) {
            const bool deck = std::find(kDeckEntries.begin(), kDeckEntries.end(), static_cast<int>(e)) != kDeckEntries.end();
            if (!deck) {
                reserved(at + 2 * e, at + 2 * e + 2);
                continue;
            }
            FileField f = field;
            f.name = what + std::to_string(e) + (e == 1 ? " deck" : " decks") + after;
            f.offset = at + 2 * e;
            t.push_back(f);
        }
    };
    perDeck(L::kPlayers, "the players at the table with ", "", {.type = FieldType::I16, .lo = 0, .hi = kVantorMaxPlayers});
    t.push_back({.name = "the layout mark", .type = FieldType::I16, .offset = L::kLayoutMark, .lo = 0,
                 .hi = vantorgame::kLayoutMark});
    reserved(L::kLayoutMark + 2, L::kLowestTCIndex);
    t.push_back({.name = "the index of the lowest count tracked", .type = FieldType::I16, .offset = L::kLowestTCIndex,
                 .lo = 0, .hi = kVantorMaxLowestTCIndex});
    perDeck(L::kDecks, "the mark of ", " as included", {.type = FieldType::I16, .codes = {0, -1}});
    // Nine entries of two bytes each make the 18.
    size_t end = L::kDecks + 18;
    // An offset of 0 marks a layout that has no such field; the reserved range then starts right
    // after the deck marks.
    if constexpr (L::kRoundsM != 0) {
        // Sets made before the field was written hold 0.
        t.push_back({.name = "the rounds of each game in millions", .type = FieldType::I32, .offset = L::kRoundsM,
                      .lo = 0, .hi = kVantorRoundsMax});
        end = L::kRoundsM + 4;
    }
    reserved(end, L::kLength);
    return t;
}

// `length` must be at least 4 x `count`, or the width of the unused rest would wrap round. A block
// of 6000 entries uses 24,000 bytes.
FieldTable BlockTable(size_t length, size_t count)
{
    FieldTable t;
    t.push_back({.name = "the histogram", .type = FieldType::F32, .offset = 0, .count = count, .lo = 0,
                 .hi = kVantorMaxCellRounds, .element = EntryNames(0)});
    t.push_back({.name = "unused", .type = FieldType::Reserved, .offset = 4 * count, .width = length - 4 * count});
    return t;
}

std::string CellText(float v)
{
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "+infinity" : "-infinity";
    return SingleText(v);
}

// The first cell of `game` whose win/loss is more than its rounds can win or lose; empty when
// there is none. The cells' own ranges are the header's field table's. Both figures are stored as
// floats, to seven digits: the bound gives them that much room.
std::string CellProblem(const VantorGame& game)
{
    for (int cell = 0; cell < game.cells(); ++cell) {
        const size_t i = static_cast<size_t>(cell);
        // The comparison is written negated so that a NaN, for which every ordered comparison is
        // false, is reported as well. With no rounds the bound is 0, so a cell that has a win/loss
        // but no rounds is reported too.
        if (!(std::fabs(game.winLoss[i]) <= kVantorMaxRoundHalfUnits * game.occ[i] * (1 + 1e-6)))
            return "its win/loss of " + CellText(game.winLoss[i]) + " half units in count row " +
                   std::to_string(cell / vantorgame::kDepthCells) + ", depth cell " +
                   std::to_string(cell % vantorgame::kDepthCells) + " is more than " + CellText(game.occ[i]) +
                   " rounds can win or lose";
    }
    return {};
}

} // namespace

std::optional<int> VantorDeckIndex(int deckCount)
{
    for (size_t i = 0; i < kVantorDeckCounts.size(); ++i)
        if (kVantorDeckCounts[i] == deckCount)
            return static_cast<int>(i);
    return std::nullopt;
}

// Choices other than the D10 one are their own slot. The header's marks go by choice, the records
// and names by slot, so the two must not be mixed.
int VantorSlotOfRuleChoice(int choice)
{
    return choice == kVantorD10Choice ? kVantorD10Slot : choice;
}

// The kind is tested first, so for an old set the extended flag is not consulted.
VantorLayout VantorLayoutOf(const ArchiveLogRecord& log)
{
    if (log.Kind() == 'C')
        return VantorLayout::Old;
    return log.ExtendedRange() != 0 ? VantorLayout::Extended : VantorLayout::Normal;
}

// Records and parts count from one, and part 1 is the header. With P parts to a game, deck index
// 1, slot 3, part 2 is record (8 + 3) x P + 2 = 11P + 2.
long VantorRecordNumber(VantorLayout layout, int deckIndex, int slot, int part)
{
    const long p = InfoOf(layout).parts;
    return (static_cast<long>(deckIndex) * 8 + slot) * p + part;
}

// The two configuration records follow the last game directly: the setup first, the parameters
// after it.
long VantorSetupRecordNumber(VantorLayout layout)
{
    return static_cast<long>(kVantorGameSlots) * InfoOf(layout).parts + 1;
}

long VantorParamRecordNumber(VantorLayout layout)
{
    return VantorSetupRecordNumber(layout) + 1;
}

Status CheckVantorGame(int deckIndex, int slot)
{
    if (deckIndex < 0 || deckIndex >= static_cast<int>(kVantorDeckCounts.size()))
        return Status::Error("There is no Vantor game for deck index " + std::to_string(deckIndex) + ".");
    // Each deck has a stride of eight slots, so the D10 slot, being above 7, would reach into the
    // next deck's records for any deck but the last. It is tested before the general slot range to
    // give its own message.
    if (slot == kVantorD10Slot && deckIndex != kVantorOneDeckIndex)
        return Status::Error("H17, D10 rules only available for single deck.");
    if (slot < 0 || (slot > 7 && slot != kVantorD10Slot))
        return Status::Error("There is no Vantor game for rule slot " + std::to_string(slot) + ".");
    return Status::Ok();
}

std::string VantorGameName(int deckIndex, int slot)
{
    // Falls back to bare numbers for a game that does not exist, which keeps the two name tables
    // from being read out of range.
    if (!CheckVantorGame(deckIndex, slot))
        return "deck index " + std::to_string(deckIndex) + ", rule slot " + std::to_string(slot);
    return std::string(kDeckNames[static_cast<size_t>(deckIndex)]) + ", " + kRuleNames[static_cast<size_t>(slot)];
}

bool VantorSetHolds(const VantorHeaderFields& header, VantorGameChoice choice)
{
    // The deck is tested before it indexes `kVantorDeckCounts`, and a D10 choice with more than
    // one deck counts as not held, whatever the header's marks say.
    if (choice.deckChoice < 0 || choice.deckChoice >= static_cast<int>(kVantorDeckCounts.size()) ||
        !CheckVantorGame(choice.deckChoice, VantorSlotOfRuleChoice(choice.ruleChoice)))
        return false;
    return VantorGameSimulated(header, kVantorDeckCounts[static_cast<size_t>(choice.deckChoice)], choice.ruleChoice);
}

// Finds the nearest held game, with the deck weighing more than the rules. Wanting deck index 2,
// rule 5 from a set that holds {2, 1} and {0, 5} gives {2, 1}; without {2, 1} it gives {0, 5}.
// Empty when the set holds no game at all.
std::optional<VantorGameChoice> VantorHeldGame(const VantorHeaderFields& header, VantorGameChoice wanted)
{
    if (VantorSetHolds(header, wanted))
        return wanted;
    auto firstRule = [&](int deck) -> std::optional<int> {
        for (int rule = 0; rule <= kVantorD10Choice; ++rule)
            if (VantorSetHolds(header, {deck, rule}))
                return rule;
        return std::nullopt;
    };
    // The wanted deck goes first and the others follow by index, thus from eight decks down. It
    // turns up a second time in the list, which changes nothing, as the loop returns at the first
    // deck with a held game.
    std::vector<int> decks{wanted.deckChoice};
    for (int d = 0; d < static_cast<int>(kVantorDeckCounts.size()); ++d)
        decks.push_back(d);
    for (int deck : decks)
        if (const std::optional<int> rule = firstRule(deck)) {
            // Another deck may hold the wanted rules although its lowest held rule is a different
            // one, so the wanted rules are tried before `firstRule`'s answer is used.
            if (VantorSetHolds(header, {deck, wanted.ruleChoice}))
                return VantorGameChoice{deck, wanted.ruleChoice};
            return VantorGameChoice{deck, *rule};
        }
    return std::nullopt;
}

// Each table is built once, on first use, and returned by reference. The first entry number is
// where the blocks end: 6000 x (P - 1) for the normal and extended layouts, 7000 for the old one.
const FieldTable& VantorHeaderFieldTable(VantorLayout layout)
{
    static const FieldTable normal = HeaderTable<VantorNormalHeaderLayout>(
        static_cast<size_t>(InfoOf(VantorLayout::Normal).parts - 1) * kBlockEntries, vantorgame::kDepthCells);
    static const FieldTable extended = HeaderTable<VantorExtendedHeaderLayout>(
        static_cast<size_t>(InfoOf(VantorLayout::Extended).parts - 1) * kBlockEntries, vantorgame::kDepthCells);
    static const FieldTable old =
        HeaderTable<VantorOldHeaderLayout>(VantorOldBlockRecord::kCount, vantorgame::kOldDepthCells);
    return layout == VantorLayout::Extended ? extended : layout == VantorLayout::Old ? old : normal;
}

const FieldTable& VantorBlockFieldTable(VantorLayout layout)
{
    static const FieldTable blocks = BlockTable(VantorBlockRecord::kLength, VantorBlockRecord::kCount);
    static const FieldTable old = BlockTable(VantorOldBlockRecord::kLength, VantorOldBlockRecord::kCount);
    return layout == VantorLayout::Old ? old : blocks;
}

Status VantorResultsFile::Load(const fs::path& file, VantorLayout layout, VantorResultsFile& out)
{
    std::string bytes;
    if (Status s = ReadWholeFile(file, bytes); !s)
        return s;
    return FromImage(std::vector<uint8_t>(bytes.begin(), bytes.end()), layout, out);
}

Status VantorResultsFile::FromImage(std::vector<uint8_t> image, VantorLayout layout, VantorResultsFile& out)
{
    // Every set holds all its game records from the start of its run, and at most the two
    // configuration records after them: a length outside that is a damaged file, or a file of
    // another layout than its catalogue record names.
    const VantorLayoutInfo info = InfoOf(layout);
    const size_t games = static_cast<size_t>(kVantorGameSlots * info.parts);
    // The lower bound guarantees that each game's records are present; the configuration may be
    // absent or cut short, which is why `ReadConfig` tests the length again. `out` is not changed
    // when the length is refused.
    if (image.size() < games * info.recordLength || image.size() > (games + 2) * info.recordLength)
        return Damaged("its length of " + std::to_string(image.size()) + " bytes does not fit a set of the " +
                       LayoutName(layout) + " layout");
    out.layout_ = layout;
    out.image_ = std::move(image);
    return Status::Ok();
}

// Everything is decoded into a game of its own and moved into `game` as the last step, so a failed
// read leaves the caller's game as it was.
Status VantorResultsFile::ReadGame(int deckIndex, int slot, VantorGame& game, VantorReadOptions options) const
{
    if (Status s = CheckVantorGame(deckIndex, slot); !s)
        return s;
    const VantorLayoutInfo info = InfoOf(layout_);
    const long first = VantorRecordNumber(layout_, deckIndex, slot, 1);
    const long last = first + info.parts - 1;
    const size_t len = info.recordLength;
    // `record` below takes its slices without a test of its own, so the whole game must be known
    // to lie inside the image first.
    if (image_.size() < static_cast<size_t>(last) * len)
        return Damaged("it ends before the records " + std::to_string(first) + " to " + std::to_string(last) + " of " +
                       VantorGameName(deckIndex, slot));
    auto record = [&](int part) {
        // Both `first` and `part` count from one, hence the two subtractions. For deck index 0,
        // slot 1 with P parts, `first` is P + 1 and part 1 starts at byte P x `len`.
        return std::span<const uint8_t>(image_).subspan(static_cast<size_t>(first - 1 + part - 1) * len, len);
    };

    auto g = std::make_unique<VantorGame>();
    g->layout = layout_;
    switch (layout_) {
    case VantorLayout::Normal: g->header = FieldsOf<VantorHeaderRecord>(record(1)); break;
    case VantorLayout::Extended: g->header = FieldsOf<VantorHeaderExtRecord>(record(1)); break;
    case VantorLayout::Old: g->header = FieldsOf<VantorOldHeaderRecord>(record(1)); break;
    }
    if (const std::string problem = FieldTableProblem(VantorHeaderFieldTable(layout_), record(1)); !problem.empty())
        return Damaged(problem + ", in the header of " + VantorGameName(deckIndex, slot));

    if (layout_ == VantorLayout::Old) {
        DecodeOldGame(record(1), record(2), *g);
    } else {
        for (int part = 2; part <= info.parts; ++part) {
            const std::span<const uint8_t> blk = record(part);
            // Part 2 carries entries 0 to 5999, part 3 starts at 6000, and so on; the header's
            // tail takes over where the last block ends.
            const size_t at = static_cast<size_t>(part - 2) * kBlockEntries;
            for (size_t i = 0; i < kBlockEntries; ++i)
                g->hist[at + i] = le::F32(blk.data() + 4 * i);
        }
        const size_t tail = static_cast<size_t>(info.parts - 1) * kBlockEntries;
        if (layout_ == VantorLayout::Extended)
            DecodeHeader<VantorHeaderExtRecord>(record(1), *g, tail);
        else
            DecodeHeader<VantorHeaderRecord>(record(1), *g, tail);
    }
    // A game without rounds (one the run left out or never reached) has counted nothing: its
    // block records still hold the copies of the header that the set's start wrote there, which
    // are no histogram. Any other game must hold only cells the engine can have written.
    const auto none = [](const std::vector<float>& v) { return std::all_of(v.begin(), v.end(), [](float x) { return x == 0; }); };
    if (none(g->occ) && none(g->winLoss)) {
        std::fill(g->hist.begin(), g->hist.end(), 0.0f);
    } else {
        // The raw records are tested rather than the decoded histogram, so the message can name
        // the block record, counted from one after the header.
        for (int part = 2; part <= info.parts; ++part)
            if (const std::string problem = FieldTableProblem(VantorBlockFieldTable(layout_), record(part));
                !problem.empty())
                return Damaged(problem + ", in block record " + std::to_string(part - 1) + " of " +
                               VantorGameName(deckIndex, slot));
        if (const std::string problem = CellProblem(*g); !problem.empty())
            return Damaged(problem + ", in the cells of " + VantorGameName(deckIndex, slot));
    }
    // The halving must come after `CellProblem`: fewer rounds mean a lower bound, and a sound cell
    // could then be refused. It touches only the first `kOldCells` cells by flat index, and only
    // the decoded copy, so a later read of the same image starts again from the stored rounds.
    if (options.halveMark78Rounds && layout_ == VantorLayout::Normal &&
        g->header.layoutMark == vantorgame::kDeepShufflePointsMark)
        for (int i = 0; i < vantorgame::kOldCells; ++i)
            g->occ[static_cast<size_t>(i)] /= 2;
    game = std::move(*g);
    return Status::Ok();
}

// The set is described by the header of its first game. `WriteVantorSetStart` gives each game the
// same header, so one is enough.
Status VantorResultsFile::ReadHeader(VantorHeaderFields& header) const
{
    const size_t len = InfoOf(layout_).recordLength;
    if (image_.size() < len)
        return Damaged("it ends before the records of " + VantorGameName(0, 0));
    const std::span<const uint8_t> first = std::span<const uint8_t>(image_).first(len);
    VantorHeaderFields h;
    switch (layout_) {
    case VantorLayout::Normal: h = FieldsOf<VantorHeaderRecord>(first); break;
    case VantorLayout::Extended: h = FieldsOf<VantorHeaderExtRecord>(first); break;
    case VantorLayout::Old: h = FieldsOf<VantorOldHeaderRecord>(first); break;
    }
    if (const std::string problem = FieldTableProblem(VantorHeaderFieldTable(layout_), first); !problem.empty())
        return Damaged(problem + ", in the header of " + VantorGameName(0, 0));
    header = h;
    return Status::Ok();
}

Status VantorResultsFile::ReadConfig(SimSetupRecord& setup, SimParamRecord& param) const
{
    if (layout_ == VantorLayout::Old)
        return Status::Error("Sorry, old sims do not support this feature.");
    const size_t len = InfoOf(layout_).recordLength;
    const size_t setupAt = static_cast<size_t>(VantorSetupRecordNumber(layout_) - 1) * len;
    const size_t paramAt = static_cast<size_t>(VantorParamRecordNumber(layout_) - 1) * len;
    // The last record may end with its own length rather than the file's record length.
    if (image_.size() < paramAt + SimParamRecord::kLength)
        return Damaged("it ends before the configuration the set was run with");
    auto stored = std::make_unique<std::pair<SimSetupRecord, SimParamRecord>>();
    std::memcpy(stored->first.raw().data(), image_.data() + setupAt, SimSetupRecord::kLength);
    std::memcpy(stored->second.raw().data(), image_.data() + paramAt, SimParamRecord::kLength);
    // The configuration is checked as Configuration Open checks one, before any of it is shown.
    if (const std::string why = ConfigFieldDamage(stored->second, &stored->first); !why.empty())
        return Damaged("the configuration the set was run with: " + why);
    setup = stored->first;
    param = stored->second;
    return Status::Ok();
}

// Gives the game's P records in file order, header first. An old game gives an empty result, so
// both writers turn that layout away before they call this.
std::vector<uint8_t> EncodeVantorGame(const VantorGame& game)
{
    const VantorLayoutInfo info = InfoOf(game.layout);
    if (game.layout == VantorLayout::Old)
        return {};
    // The buffer starts as zeros, so the bytes behind a block's floats, which `BlockTable` lists
    // as unused, stay 0.
    std::vector<uint8_t> out(static_cast<size_t>(info.parts) * info.recordLength, 0);
    const size_t tail = static_cast<size_t>(info.parts - 1) * kBlockEntries;
    if (game.layout == VantorLayout::Extended)
        EncodeHeader<VantorHeaderExtRecord>(game, tail, out.data());
    else
        EncodeHeader<VantorHeaderRecord>(game, tail, out.data());
    for (int part = 2; part <= info.parts; ++part) {
        uint8_t* blk = out.data() + static_cast<size_t>(part - 1) * info.recordLength;
        const size_t at = static_cast<size_t>(part - 2) * kBlockEntries;
        for (size_t i = 0; i < kBlockEntries; ++i)
            le::PutF32(blk + 4 * i, game.hist[at + i]);
    }
    return out;
}

// Lays out the whole set before any game is run. Later writes depend on it, because
// `WriteVantorGame` accepts only a file of exactly this length.
Status WriteVantorSetStart(const fs::path& file, VantorLayout layout, const VantorHeaderFields& header,
                           const SimSetupRecord& setup, const SimParamRecord& param)
{
    if (layout == VantorLayout::Old)
        return Status::Error("Vantor sets are no longer written in the old layout.");
    const VantorLayoutInfo info = InfoOf(layout);
    auto empty = std::make_unique<VantorGame>();
    empty->layout = layout;
    empty->header = header;
    const std::vector<uint8_t> game = EncodeVantorGame(*empty);
    const size_t len = info.recordLength;
    const long games = static_cast<long>(kVantorGameSlots) * info.parts;
    // Both configuration records get the full record length, padded with zeros, which makes the
    // size equal to `VantorParamRecordNumber` x `len`.
    std::vector<uint8_t> image(static_cast<size_t>(games + 2) * len, 0);
    // Only the first record of the encoded game, its header, is copied, and it goes into block
    // records as well. `ReadGame` therefore clears the histogram of a game that has no rounds.
    for (long r = 0; r < games; ++r)
        std::memcpy(image.data() + static_cast<size_t>(r) * len, game.data(), len);
    std::memcpy(image.data() + static_cast<size_t>(games) * len, setup.raw().data(), SimSetupRecord::kLength);
    std::memcpy(image.data() + static_cast<size_t>(games + 1) * len, param.raw().data(), SimParamRecord::kLength);
    return WriteFileAtomic(file, image);
}

// Replaces one game in a set that already exists. The header is written along with the cells, so
// `game.header` must be filled in by the caller.
Status WriteVantorGame(const fs::path& file, int deckIndex, int slot, const VantorGame& game)
{
    if (Status s = CheckVantorGame(deckIndex, slot); !s)
        return s;
    if (game.layout == VantorLayout::Old)
        return Status::Error("Vantor sets are no longer written in the old layout.");
    const VantorLayoutInfo info = InfoOf(game.layout);
    const size_t setLength = static_cast<size_t>(VantorParamRecordNumber(game.layout)) * info.recordLength;
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // The length must match exactly, which is stricter than `FromImage`. A file that is absent
    // sets `ec` and gets the same message.
    if (ec || size != setLength)
        return Status::Error("The Vantor results file " + file.filename().string() +
                             " does not hold a set of this layout; the game " + VantorGameName(deckIndex, slot) +
                             " was not written.");
    // A game's records follow one another, so they are written as one record of P times the
    // length.
    return WriteRecord(file, static_cast<size_t>(info.parts) * info.recordLength, deckIndex * 8L + slot + 1,
                       EncodeVantorGame(game));
}

// The sums are doubles because a float can no longer count up by one beyond 16,777,216. `occ_` and
// `winLoss_` take their size from `cells_`, so `cells_` has to be declared before them in the
// class.
VantorGameSums::VantorGameSums(VantorLayout layout)
    : layout_(layout),
      cells_(InfoOf(layout).cells),
      hist_(static_cast<size_t>(InfoOf(layout).histEntries()), 0.0),
      occ_(static_cast<size_t>(cells_), 0.0),
      winLoss_(static_cast<size_t>(cells_), 0.0)
{
}

// Sets the sums to zero but keeps their sizes, so the object can be used again for another game of
// the same layout.
void VantorGameSums::Clear()
{
    std::fill(hist_.begin(), hist_.end(), 0.0);
    std::fill(occ_.begin(), occ_.end(), 0.0);
    std::fill(winLoss_.begin(), winLoss_.end(), 0.0);
}

// Adds to what is already there, so several engines or several stretches of a run can be combined.
// Calling it twice on unchanged engine cells counts them twice. The engine must have at least as
// many entries and cells as this layout.
void VantorGameSums::AddEngineCells(const IZrG& engine)
{
    for (size_t i = 0; i < hist_.size(); ++i)
        hist_[i] += engine.zQVNwlsq(static_cast<int32_t>(i));
    for (size_t i = 0; i < occ_.size(); ++i) {
        occ_[i] += engine.zQVNocc(static_cast<int32_t>(i));
        winLoss_[i] += engine.zQVNwl(static_cast<int32_t>(i));
    }
}

// Narrows the sums to floats of about seven digits, the rounding that `CellProblem` leaves room
// for. The sums themselves stay, so a running total can be stored again later, and the header
// fields are not set here.
void VantorGameSums::StoreInto(VantorGame& game) const
{
    game.layout = layout_;
    game.ClearCells();
    for (size_t i = 0; i < hist_.size(); ++i)
        game.hist[i] = static_cast<float>(hist_[i]);
    for (size_t i = 0; i < occ_.size(); ++i) {
        game.occ[i] = static_cast<float>(occ_[i]);
        game.winLoss[i] = static_cast<float>(winLoss_[i]);
    }
}

} // namespace kel
