// The Vantor results file: record numbers of every layout, the byte layout of its records, a set
// written from a short run of the Vantor engine read back cell for cell and written again byte
// for byte (also out of its archive), the old layout moved into the current cells, and damaged
// files refused with a message.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/lefield.h"
#include "base/recordfile.h"
#include "engine/zrg.h"
#include "fixture.h"
#include "platform/zip.h"
#include "records/configfiles.h"
#include "vantor/archiveset.h"
#include "vantor/resultsfile.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// Reads a whole file as bytes for comparison. The read is checked with EXPECT because gtest's
// ASSERT macros need a function returning void; after a failed read the caller goes on with
// whatever reached the string.
std::vector<uint8_t> FileBytes(const fs::path& file)
{
    std::string s;
    EXPECT_TRUE(ReadWholeFile(file, s).ok()) << file;
    return {s.begin(), s.end()};
}

// The expected numbers follow one formula: with p records per game, part k of a game is record (8
// x deck index + slot) x p + k. Deck 4, slot 7 of the normal layout gives (32 + 7) x 3 + 1 = 118.
TEST(VantorResultsFile, RecordNumbersOfEveryLayout)
{
    // Expected numbers of the first and the last record of one game; parts count from 1, so the
    // last part equals the layout's number of parts.
    struct Case {
        VantorLayout layout;
        int deck, slot;
        long first, last;
    };
    // Slot 9 appears with deck index 4 alone: decks lie eight slots apart, so slot 9 of an earlier
    // deck would fall on slot 1 of the next one.
    const Case cases[] = {
        {VantorLayout::Normal, 0, 0, 1, 3},       {VantorLayout::Extended, 0, 0, 1, 4},
        {VantorLayout::Old, 0, 0, 1, 2},          {VantorLayout::Normal, 4, 7, 118, 120},
        {VantorLayout::Normal, 4, 9, 124, 126},   {VantorLayout::Extended, 4, 9, 165, 168},
        {VantorLayout::Old, 4, 9, 83, 84},        {VantorLayout::Normal, 1, 7, 46, 48},
        {VantorLayout::Normal, 2, 5, 64, 66},     {VantorLayout::Extended, 4, 7, 157, 160},
        {VantorLayout::Old, 1, 0, 17, 18},
    };
    for (const Case& c : cases) {
        const int parts = InfoOf(c.layout).parts;
        EXPECT_EQ(VantorRecordNumber(c.layout, c.deck, c.slot, 1), c.first) << c.deck << "/" << c.slot;
        EXPECT_EQ(VantorRecordNumber(c.layout, c.deck, c.slot, parts), c.last) << c.deck << "/" << c.slot;
    }
    // The configuration follows the games. Deck index 4 ends at slot 9, so there is room for 4 x 8
    // + 10 = 42 games: 42 x 3 = 126 records in the normal layout, 42 x 4 = 168 in the extended
    // one, then setup and parameters.
    EXPECT_EQ(VantorSetupRecordNumber(VantorLayout::Normal), 127);
    EXPECT_EQ(VantorParamRecordNumber(VantorLayout::Normal), 128);
    EXPECT_EQ(VantorSetupRecordNumber(VantorLayout::Extended), 169);
    EXPECT_EQ(VantorParamRecordNumber(VantorLayout::Extended), 170);
    // Slot 8 holds no game, so rule choice 8 moves on to slot 9, while choice 5 keeps its number.
    EXPECT_EQ(VantorSlotOfRuleChoice(8), 9);
    EXPECT_EQ(VantorSlotOfRuleChoice(5), 5);

    ArchiveLogRecord log;
    log.setKind('U');
    EXPECT_EQ(VantorLayoutOf(log), VantorLayout::Normal);
    log.setExtendedRange(-1);
    EXPECT_EQ(VantorLayoutOf(log), VantorLayout::Extended);
    // The extended flag is still -1 here, so this also shows that kind "C" means the old layout
    // whatever that flag says.
    log.setKind('C');
    EXPECT_EQ(VantorLayoutOf(log), VantorLayout::Old);
}

// Each header field written through the record lands at its offset in the file, and nothing else
// of the record changes.
template <class Rec>
void CheckHeaderLayout(size_t occ, size_t winLoss, size_t rules, size_t players, size_t mark, size_t lowest,
                       size_t decks, size_t roundsM)
{
    auto rec = std::make_unique<Rec>();
    // The three lists start at 100, 200 and 300, so a value that lands in the wrong list or at the
    // wrong index shows up in the comparison.
    VantorHeaderFields f;
    for (size_t i = 0; i < f.rules.size(); ++i)
        f.rules[i] = static_cast<int16_t>(100 + i);
    for (size_t i = 0; i < f.players.size(); ++i)
        f.players[i] = static_cast<int16_t>(200 + i);
    for (size_t i = 0; i < f.decks.size(); ++i)
        f.decks[i] = static_cast<int16_t>(300 + i);
    f.layoutMark = 79;
    f.lowestTCIndex = 39;
    // An offset of 0 stands for a header without this field, as in the old layout. The value then
    // has to stay 0, or the comparison of the fields read back would fail.
    f.roundsM = roundsM ? 123456 : 0;
    rec->setFields(f);
    rec->setHistTail(0, 1.5f);
    rec->setHistTail(Rec::kTailCount - 1, 2.5f);
    rec->setOcc(Rec::kCells - 1, 3.5f);
    rec->setWinLoss(0, -4.5f);
    // The expected image is built from the offsets alone, without the record's own setters,
    // starting from zeros. First and last elements are enough to pin where an array begins and how
    // far it reaches.
    std::vector<uint8_t> want(Rec::kLength, 0);
    le::PutF32(&want[0], 1.5f);
    le::PutF32(&want[4 * (Rec::kTailCount - 1)], 2.5f);
    // The histogram tail fills the header from byte 0 up to the rounds: 4 x 2,700 = 10,800 in the
    // normal layout.
    EXPECT_EQ(4 * Rec::kTailCount, occ);
    le::PutF32(&want[occ + 4 * (Rec::kCells - 1)], 3.5f);
    le::PutF32(&want[winLoss], -4.5f);
    for (size_t i = 0; i < 10; ++i)
        le::PutI16(&want[rules + 2 * i], static_cast<int16_t>(100 + i));
    for (size_t i = 0; i < 9; ++i) {
        le::PutI16(&want[players + 2 * i], static_cast<int16_t>(200 + i));
        le::PutI16(&want[decks + 2 * i], static_cast<int16_t>(300 + i));
    }
    le::PutI16(&want[mark], 79);
    le::PutI16(&want[lowest], 39);
    if (roundsM)
        le::PutI32(&want[roundsM], 123456);
    // All bytes of the record are compared, so a setter that also touched a neighbouring field
    // would fail here.
    EXPECT_TRUE(std::equal(want.begin(), want.end(), rec->raw().begin()));
    EXPECT_EQ(rec->Fields(), f);
}

TEST(VantorResultsFile, HeaderAndBlockRecordLayouts)
{
    // The offsets follow from the sizes. Normal: 2,700 tail entries, then 1,470 rounds (10,800 +
    // 5,880 = 16,680) and 1,470 win/loss cells (up to 22,560). The extended header has 1,950 tail
    // entries and 1,995 cells, the old one 2,480 and 948.
    CheckHeaderLayout<VantorHeaderRecord>(10800, 16680, 22560, 22580, 22598, 22600, 22602, 22620);
    CheckHeaderLayout<VantorHeaderExtRecord>(7800, 15780, 23760, 23780, 23798, 23800, 23802, 23820);
    CheckHeaderLayout<VantorOldHeaderRecord>(9920, 13712, 28100, 28120, 28138, 28142, 28144, 0);
    EXPECT_EQ(VantorHeaderRecord::kLength, 24004u);
    EXPECT_EQ(VantorOldHeaderRecord::kLength, 28162u);

    auto blk = std::make_unique<VantorBlockRecord>();
    // The last entry of a block: 4 x 5,999 = 23,996 here, 4 x 6,999 = 27,996 in the old block.
    blk->setHist(5999, 7.0f);
    EXPECT_EQ(le::F32(blk->raw().data() + 23996), 7.0f);
    auto old = std::make_unique<VantorOldBlockRecord>();
    old->setHist(6999, 8.0f);
    EXPECT_EQ(le::F32(old->raw().data() + 27996), 8.0f);
}

// An old set (kind "C"): 12 rows of 79 depth cells move into the current cells, row by row; the
// rest stays empty, and the set has no configuration.
TEST(VantorResultsFile, OldLayoutReadsIntoTheCurrentCells)
{
    constexpr size_t kLen = kVantorOldRecordLength;
    // An old set is 42 games of two records and nothing after them, which is why it has no
    // configuration to give.
    std::vector<uint8_t> image(84 * kLen, 0);
    auto head = std::make_unique<VantorOldHeaderRecord>();
    auto block = std::make_unique<VantorOldBlockRecord>();
    VantorHeaderFields fields = test::AllIncluded();
    fields.layoutMark = 60;
    fields.roundsM = 0;
    head->setFields(fields);
    // The value spells out its own place: index 435 is row 5, depth 40 (5 x 79 + 40) and holds
    // 5,041. A cell moved to the wrong row or depth is thus recognised at once, and the win/loss
    // is the same number negated.
    for (size_t i = 0; i < 948; ++i) {
        const float v = static_cast<float>(1000 * (i / 79) + i % 79 + 1);
        head->setOcc(i, v);
        head->setWinLoss(i, -v);
    }
    // Ten bins of 948 cells make 9,480 histogram entries. The first 7,000 fit the block record and
    // the other 2,480 go into the tail of the header record.
    for (size_t i = 0; i < 9480; ++i) {
        if (i < 7000)
            block->setHist(i, static_cast<float>(i) + 0.5f);
        else
            head->setHistTail(i - 7000, static_cast<float>(i) + 0.5f);
    }
    // Deck index 1, slot 0 starts at record 8 x 2 + 1 = 17, header first. Record numbers count
    // from 1 and the image from 0, hence 16 and 17 here.
    std::memcpy(&image[16 * kLen], head->raw().data(), kLen);  // six decks, S17: records 17 and 18
    std::memcpy(&image[17 * kLen], block->raw().data(), kLen);

    VantorResultsFile set;
    ASSERT_TRUE(VantorResultsFile::FromImage(image, VantorLayout::Old, set).ok());
    VantorGame g;
    ASSERT_TRUE(set.ReadGame(1, 0, g).ok());
    EXPECT_EQ(g.layout, VantorLayout::Old);
    // The game keeps the current table of 14 rows by 105 depth cells although the old set fills
    // only 12 rows by 79.
    EXPECT_EQ(g.lastRow(), 13);
    EXPECT_EQ(g.header.roundsM, 0);
    EXPECT_EQ(g.header.layoutMark, 60);
    for (int r : {0, 5, 11})
        for (int c : {0, 40, 78}) {
            // Old cell 435 (row 5, depth 40) must arrive at 5 x 105 + 40 = 565. Reading the 948
            // cells straight through instead of row by row would shift all rows but the first.
            const size_t cell = static_cast<size_t>(r * 105 + c);
            EXPECT_EQ(g.occ[cell], 1000 * r + c + 1) << r << "," << c;
            EXPECT_EQ(g.winLoss[cell], -(1000 * r + c + 1)) << r << "," << c;
            // Bin 0 comes from the block record and bin 9 from the header's tail. Bin 7 covers old
            // entries 6,636 to 7,583 and so crosses the join at 7,000.
            for (int b : {0, 7, 9})
                EXPECT_EQ(g.hist[static_cast<size_t>(b * 1470) + cell], static_cast<float>(b * 948 + r * 79 + c) + 0.5f)
                    << r << "," << c << " bin " << b;
        }
    // The room the old table does not have stays at zero: depth cells 79 to 104 of the first 12
    // rows, and rows 12 and 13 as a whole.
    for (int r = 0; r <= 13; ++r)
        for (int c = r < 12 ? 79 : 0; c < 105; ++c)
            ASSERT_EQ(g.occ[static_cast<size_t>(r * 105 + c)], 0) << r << "," << c;

    SimSetupRecord setup;
    SimParamRecord param;
    EXPECT_EQ(set.ReadConfig(setup, param).message(), "Sorry, old sims do not support this feature.");
}

// A normal set of layout mark 78 counted the first 948 cells twice: the viewer halves them.
TEST(VantorResultsFile, LayoutMark78HalvesTheFirstCellsForTheViewer)
{
    // Halving needs both the mark 78 and the caller's request; the second and third case each lack
    // one of the two and keep the stored 2.
    struct Case {
        int16_t mark;
        bool halve;
        float first, rest;
    };
    const Case cases[] = {{78, true, 1, 2}, {78, false, 2, 2}, {79, true, 2, 2}};
    for (const Case& c : cases) {
        VantorGame g;
        g.header = test::AllIncluded();
        g.header.layoutMark = c.mark;
        std::fill(g.occ.begin(), g.occ.begin() + 1470, 2.0f);
        VantorResultsFile set;
        std::vector<uint8_t> image(128 * kVantorRecordLength, 0);
        // The encoded records of one game go to the start of the image, which is the place of deck
        // index 0, slot 0. The rest of the full-length set of 128 records stays zero.
        const std::vector<uint8_t> rec = EncodeVantorGame(g);
        std::memcpy(image.data(), rec.data(), rec.size());
        ASSERT_TRUE(VantorResultsFile::FromImage(image, VantorLayout::Normal, set).ok());
        VantorGame read;
        ASSERT_TRUE(set.ReadGame(0, 0, read, {c.halve}).ok());
        EXPECT_EQ(read.occ[0], c.first) << c.mark << c.halve;
        // Cells 947 and 948 are the two sides of the limit. The 948 cells are counted straight
        // through the current table, so it falls inside row 9 (9 x 105 = 945), not at the end of a
        // row.
        EXPECT_EQ(read.occ[947], c.first) << c.mark << c.halve;
        EXPECT_EQ(read.occ[948], c.rest) << c.mark << c.halve;
    }
}

// Damaged sets: each refused with a message, the caller's game left as it was.
TEST(VantorResultsFile, DamagedSetsAreRefusedWithAMessage)
{
    test::ScratchFolder folder;
    const fs::path file = folder.dir / kVantorResultsFileName;
    ASSERT_TRUE(WriteVantorSetStart(file, VantorLayout::Normal, test::AllIncluded(), SimSetupRecord{}, SimParamRecord{}).ok());
    VantorGame game;
    game.header = test::AllIncluded();
    // A single marked cell, so that a read that works can be told from one that left the target
    // alone.
    game.occ[5] = 42;
    ASSERT_TRUE(WriteVantorGame(file, 1, 3, game).ok());
    const std::vector<uint8_t> good = FileBytes(file);
    // Six decks, S17 DAS LS: header record 1 x 24 + 3 x 3 + 1 = 34.
    constexpr size_t header = 33 * kVantorRecordLength;
    // Makes a damage step that overwrites one 16-bit field in the header of the game at deck index
    // 1, slot 3. The inner lambda has to capture by value, as it is called after put16 has
    // returned.
    auto put16 = [](size_t field, int16_t v) {
        return [=](std::vector<uint8_t>& b) { le::PutI16(&b[header + field], v); };
    };

    // One damaged or wrongly requested set. An empty damage leaves the good image as it is; there
    // the layout, deck or slot asked for is what must be refused.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        VantorLayout layout;
        int deck, slot;
        const char* message;  // a part of the message
    };
    using H = VantorNormalHeaderLayout;
    // The length cases come first, then single header fields, then places without a game. Flags
    // are 0 or -1: -1 marks a deck count as included, but a rule set as left out. Players and
    // decks are indexed by the number of decks, not by the deck index.
    const Case cases[] = {
        {"cut inside the games", [](auto& b) { b.resize(100 * kVantorRecordLength); }, VantorLayout::Normal, 1, 3,
         "length of 2400400 bytes does not fit a set of the normal layout"},
        {"longer than any set", [](auto& b) { b.resize(b.size() + 3 * kVantorRecordLength); }, VantorLayout::Normal,
         1, 3, "does not fit a set of the normal layout"},
        {"read as extended", {}, VantorLayout::Extended, 1, 3, "does not fit a set of the extended layout"},
        {"read as old", {}, VantorLayout::Old, 1, 3, "does not fit a set of the old layout"},
        {"layout mark", put16(H::kLayoutMark, 12345), VantorLayout::Normal, 1, 3, "the layout mark is 12345; it must be a number from 0 to 79"},
        {"negative layout mark", put16(H::kLayoutMark, -3), VantorLayout::Normal, 1, 3, "the layout mark is -3;"},
        {"lowest count", put16(H::kLowestTCIndex, 82), VantorLayout::Normal, 1, 3, "the index of the lowest count tracked is 82;"},
        {"negative lowest count", put16(H::kLowestTCIndex, -1), VantorLayout::Normal, 1, 3, "lowest count tracked is -1;"},
        {"deck count flag", put16(H::kDecks + 2 * 6, 1), VantorLayout::Normal, 1, 3, "the mark of 6 decks as included is 1; it must be one of 0 or -1"},
        {"rule set flag", put16(H::kRules + 2 * 8, 5), VantorLayout::Normal, 1, 3, "the mark of rule set H17 D10 as left out is 5;"},
        {"players", put16(H::kPlayers + 2 * 4, 8), VantorLayout::Normal, 1, 3, "the players at the table with 4 decks is 8; it must be a number from 0 to 7"},
        {"negative players", put16(H::kPlayers + 2 * 1, -1), VantorLayout::Normal, 1, 3, "the players at the table with 1 deck is -1;"},
        {"rule slot 8", {}, VantorLayout::Normal, 1, 8, "There is no Vantor game for rule slot 8."},
        {"H17 D10 of eight decks", {}, VantorLayout::Normal, 0, 9, "H17, D10 rules only available for single deck."},
        {"deck index 5", {}, VantorLayout::Normal, 5, 0, "There is no Vantor game for deck index 5."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> image = good;
        // Calling an empty std::function would throw, so the cases without damage skip this step.
        if (c.damage)
            c.damage(image);
        VantorResultsFile set;
        Status s = VantorResultsFile::FromImage(image, c.layout, set);
        VantorGame kept;
        kept.occ[0] = -7;
        // The load or the read may be the one to refuse. The read runs only after a load that
        // passed, and the status checked below is that of the last step taken.
        if (s)
            s = set.ReadGame(c.deck, c.slot, kept);
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.message().find(c.message), std::string::npos) << s.message();
        // The -7 must survive and the 42 of the stored game must not have arrived, so a refused
        // read has not filled the target even in part.
        EXPECT_EQ(kept.occ[0], -7);
        EXPECT_EQ(kept.occ[5], 0);
    }

    // A set cut inside its configuration still gives its games, but not the configuration.
    std::vector<uint8_t> image = good;
    // The games end with record 126, so this cut leaves them whole and breaks off 1,000 bytes into
    // the setup record.
    image.resize(126 * kVantorRecordLength + 1000);
    VantorResultsFile set;
    ASSERT_TRUE(VantorResultsFile::FromImage(image, VantorLayout::Normal, set).ok());
    VantorGame read;
    ASSERT_TRUE(set.ReadGame(1, 3, read).ok());
    EXPECT_EQ(read.occ[5], 42);
    SimSetupRecord setup;
    SimParamRecord param;
    EXPECT_EQ(set.ReadConfig(setup, param).message(),
              "The Vantor results file is damaged: it ends before the configuration the set was run with.");

    // A configuration Configuration Open would refuse is refused here too, and nothing of it is
    // handed over.
    image = good;
    // Only the parameter record is replaced, at record 128 of the image; the games and the setup
    // stay as written.
    SimParamRecord stored;
    stored.setDecks(9);
    std::memcpy(image.data() + static_cast<size_t>(VantorParamRecordNumber(VantorLayout::Normal) - 1) * kVantorRecordLength,
                stored.raw().data(), SimParamRecord::kLength);
    ASSERT_TRUE(VantorResultsFile::FromImage(image, VantorLayout::Normal, set).ok());
    // A known value in the target, which the refused read must leave in place.
    param.setDecks(6);
    EXPECT_EQ(set.ReadConfig(setup, param).message(),
              "The Vantor results file is damaged: the configuration the set was run with: " +
                  ConfigFieldDamage(stored, &setup) + ".");
    EXPECT_EQ(param.Decks(), 6);
}

// Cells the engine cannot write (a win/loss or count that is not finite, negative, or beyond what
// the rounds of its cell can hold) are refused with a message before any table computes with them.
TEST(VantorResultsFile, CellsOutsideTheEnginesRangeAreRefused)
{
    test::ScratchFolder folder;
    const fs::path file = folder.dir / kVantorResultsFileName;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Count row 4, depth cell 10 is cell 4 x 105 + 10 = 430 of the table.
    const size_t cell = static_cast<size_t>(VantorGame::Cell(4, 10));  // count row 4, depth cell 10
    struct Case {
        const char* what;
        std::function<void(VantorGame&)> damage;
        const char* message;  // a part of the message
    };
    // The same cell in the third bin: 2 x 1,470 + 430 = 3,370. The message counts entries from 1
    // and so says 3371, which lies in the first block record because that holds 6,000 entries.
    const size_t bin3 = 2 * static_cast<size_t>(VantorGame{}.cells()) + cell;
    // The limit of a win/loss depends on the rounds of its own cell: with 0 rounds even a 2 is
    // refused. In the cases with bad rounds the win/loss stays at 40, yet the message has to name
    // the rounds.
    const Case cases[] = {
        {"win/loss +inf", [&](VantorGame& g) { g.winLoss[cell] = inf; }, "the win/loss in half units, count row 4, depth cell 10 is infinite;"},
        {"win/loss -inf", [&](VantorGame& g) { g.winLoss[cell] = -inf; }, "depth cell 10 is minus infinite"},
        {"win/loss NaN", [&](VantorGame& g) { g.winLoss[cell] = nan; }, "win/loss in half units, count row 4, depth cell 10 is not a number"},
        {"win/loss 1e30", [&](VantorGame& g) { g.winLoss[cell] = 1e30f; }, "win/loss in half units, count row 4, depth cell 10 is 1e+30"},
        {"win/loss in a cell without rounds", [&](VantorGame& g) { g.winLoss[cell] = 2; g.occ[cell] = 0; },
         "is more than 0 rounds can win or lose"},
        {"rounds NaN", [&](VantorGame& g) { g.occ[cell] = nan; }, "the rounds, count row 4, depth cell 10 is not a number"},
        {"negative rounds", [&](VantorGame& g) { g.occ[cell] = -1; }, "the rounds, count row 4, depth cell 10 is -1;"},
        {"rounds 1e30", [&](VantorGame& g) { g.occ[cell] = 1e30f; }, "the rounds, count row 4, depth cell 10 is 1e+30"},
        {"histogram +inf", [&](VantorGame& g) { g.hist[bin3] = inf; }, "the histogram, entry 3371 is infinite; it must be a number from 0 to 1000000000000, in block record 1"},
        {"negative histogram", [&](VantorGame& g) { g.hist[bin3] = -5; }, "the histogram, entry 3371 is -5;"},
    };
    // The sound game is written and read first, so the refusal that follows can come from nothing
    // but the one changed cell. It is written anew for each case because the previous one left its
    // damaged game in the same records.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VantorGame game;
        game.header = test::AllIncluded();
        game.occ[cell] = 1000;
        game.winLoss[cell] = 40;
        game.hist[bin3] = 100;
        ASSERT_TRUE(WriteVantorSetStart(file, VantorLayout::Normal, game.header, SimSetupRecord{}, SimParamRecord{}).ok());
        ASSERT_TRUE(WriteVantorGame(file, 1, 0, game).ok());
        VantorResultsFile set;
        ASSERT_TRUE(VantorResultsFile::Load(file, VantorLayout::Normal, set).ok());
        VantorGame read;
        ASSERT_TRUE(set.ReadGame(1, 0, read).ok());  // the sound game reads
        EXPECT_TRUE(read == game);

        c.damage(game);
        // Writing and loading both accept the changed cell; the range check belongs to ReadGame,
        // which is where the refusal is expected.
        ASSERT_TRUE(WriteVantorGame(file, 1, 0, game).ok());
        ASSERT_TRUE(VantorResultsFile::Load(file, VantorLayout::Normal, set).ok());
        VantorGame kept;
        kept.occ[0] = -7;
        const Status s = set.ReadGame(1, 0, kept);
        ASSERT_FALSE(s.ok());
        // A search with rfind from position 0 tests that the message starts with this text.
        EXPECT_EQ(s.message().rfind("The Vantor results file is damaged: ", 0), 0u) << s.message();
        EXPECT_NE(s.message().find(c.message), std::string::npos) << s.message();
        EXPECT_NE(s.message().find("of six decks, S17."), std::string::npos) << s.message();
        EXPECT_EQ(kept.occ[0], -7);
    }

    // The largest win a cell's rounds can give still reads.
    VantorGame edge;
    edge.header = test::AllIncluded();
    edge.occ[cell] = 3;
    // The limit holds for losses as for wins, hence the minus sign. The factor 0.999 keeps the
    // value just inside it, so rounding to float cannot carry it over.
    edge.winLoss[cell] = static_cast<float>(-3 * kVantorMaxRoundHalfUnits * 0.999);
    edge.hist[bin3] = 3;
    ASSERT_TRUE(WriteVantorSetStart(file, VantorLayout::Normal, edge.header, SimSetupRecord{}, SimParamRecord{}).ok());
    ASSERT_TRUE(WriteVantorGame(file, 1, 0, edge).ok());
    VantorResultsFile set;
    ASSERT_TRUE(VantorResultsFile::Load(file, VantorLayout::Normal, set).ok());
    VantorGame read;
    EXPECT_TRUE(set.ReadGame(1, 0, read).ok());
}

TEST(VantorResultsFile, AGameIsWrittenOnlyIntoAStartedSetOfItsLayout)
{
    test::ScratchFolder folder;
    const fs::path file = folder.dir / kVantorResultsFileName;
    VantorGame game;
    game.header = test::AllIncluded();
    // Without a started set the write must fail and must not leave a new file behind.
    EXPECT_FALSE(WriteVantorGame(file, 0, 0, game).ok());
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(WriteVantorSetStart(file, VantorLayout::Normal, game.header, SimSetupRecord{}, SimParamRecord{}).ok());
    game.layout = VantorLayout::Extended;
    EXPECT_FALSE(WriteVantorGame(file, 0, 0, game).ok());
    EXPECT_FALSE(WriteVantorGame(file, 0, 9, game).ok());
    // The same game at the same place is accepted once its layout matches the set, so the layout
    // was the reason for the first refusal above.
    game.layout = VantorLayout::Normal;
    EXPECT_TRUE(WriteVantorGame(file, 0, 0, game).ok());
}

// A short Vantor set from the engine on the shipped Vantor configuration: two games, each one
// call of a million rounds, in the normal and the extended layout.
class VantorEngineSet : public ::testing::TestWithParam<VantorLayout> {
protected:
    // A game that was played, with its place in the set. The cells are held by pointer, so a Game
    // can be moved into the list but not copied.
    struct Game {
        int deckIndex, slot;
        std::unique_ptr<VantorGame> expected;  // the engine's cells as its getters give them
    };

    void SetUp() override
    {
        // The engine run works in a scratch copy of the shipped files, so the configurations
        // written for each game do not touch the source folder.
        for (const auto& entry : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), folder.dir / entry.path().filename());
        ASSERT_TRUE(ReadRecord(folder.dir / "QVd.zra", 1, param).ok());
        ASSERT_TRUE(ReadRecord(folder.dir / "QVd.cfa", 1, setup).ok());
        layout = GetParam();
        header = test::AllIncluded();
        // For rule sets -1 means left out, so everything is switched off and the two sets to be
        // played are set to 0. Decks work the other way round: -1 includes the deck count.
        header.rules.fill(-1);
        header.rules[1] = 0;  // S17 DAS
        header.rules[8] = 0;  // H17 D10
        header.decks.fill(0);
        header.decks[2] = header.decks[1] = -1;
        header.players[2] = 2;
        header.lowestTCIndex = 39;  // lowest true count tracked: -2
        param.setLowestTCIndex(39);
        // The engine's range has to agree with the layout of the set, as it decides how many count
        // rows there are to store.
        param.setExtendRange(layout == VantorLayout::Extended ? -1 : 0);
        param.setRoundsPerShoe(0);
        file = folder.dir / kVantorResultsFileName;
        // The header and the configuration go in before any game, since a game is only accepted by
        // a set already started.
        ASSERT_TRUE(WriteVantorSetStart(file, layout, header, setup, param).ok());
    }

    // Plays one game as the run does and writes it.
    void Play(int deckIndex, int slot)
    {
        const int decks = kVantorDeckCounts[static_cast<size_t>(deckIndex)];
        // Changes go into copies: param and setup are what the set was started with, and the test
        // later compares them with the configuration read back.
        SimParamRecord p = param;
        SimSetupRecord s = setup;
        p.setDecks(static_cast<uint8_t>(decks));
        // Nine ranks with four cards per deck and the tens with sixteen: two decks give 9 x 8 + 32
        // = 104 cards.
        for (size_t r = 0; r < 9; ++r)
            p.setShoeCounts(r, static_cast<int16_t>(4 * decks));
        p.setShoeCounts(9, static_cast<int16_t>(16 * decks));
        p.setFaceDown(decks <= 2 ? 1 : 0);
        const int players = header.players[static_cast<size_t>(decks)];
        s.setPlayers(static_cast<int16_t>(players));
        p.setYourSeat(static_cast<int16_t>(players));
        // The slot number packs the rules: 4 for H17, 2 for surrender, 1 for DAS. Slot 9 does not
        // fit this pattern (9 % 2 would switch DAS on), so it is treated as 4, H17 without DAS or
        // surrender, and differs by its doubling rules.
        const int rules = slot == kVantorD10Slot ? 4 : slot;
        p.setH17(rules / 4 ? 1 : 0);
        p.setDAS(rules % 2 ? 1 : 0);
        p.setSurrender((rules / 2) % 2 ? 1 : 0);
        p.setHardDouble(slot == kVantorD10Slot ? 2 : 5);
        if (slot == kVantorD10Slot)
            p.setSoftDouble(0);
        // The game's own configuration has to be on disk under the name QVt before NewSim is given
        // that name.
        ASSERT_TRUE(WriteRecord(folder.dir / "QVt.zra", 1, p).ok());
        ASSERT_TRUE(WriteRecord(folder.dir / "QVt.cfa", 1, s).ok());

        ZrG engine;
        // A fixed seed, so that the same rounds are played on each run of the test.
        engine.InitSeeded(11);
        engine.CBI = 0;
        engine.Path = folder.dir.string() + "/";
        engine.Mass = 0;
        ASSERT_TRUE(engine.NewSim("QVt")) << engine.LastError();
        engine.SDOn = 0;
        engine.QVNTop = 1;
        engine.FindBot = 0;
        VantorGameSums sums(layout);
        engine.DoSim();
        ASSERT_GT(engine.Rounds, 0);
        sums.AddEngineCells(engine);

        Game g{deckIndex, slot, std::make_unique<VantorGame>()};
        // The layout must be set before cells() is asked: it gives 1,470 cells for the normal
        // layout and 1,995 for the extended one.
        g.expected->layout = layout;
        g.expected->header = header;
        const int cells = g.expected->cells();
        // The expected game is filled straight from the engine's getters, cell by cell, as a check
        // on VantorGameSums that does not go through it.
        for (int i = 0; i < 10 * cells; ++i)
            g.expected->hist[static_cast<size_t>(i)] = static_cast<float>(engine.zQVNwlsq(i));
        for (int i = 0; i < cells; ++i) {
            g.expected->occ[static_cast<size_t>(i)] = static_cast<float>(engine.zQVNocc(i));
            g.expected->winLoss[static_cast<size_t>(i)] = static_cast<float>(engine.zQVNwl(i));
        }
        // Only the header is filled in by hand. The layout has to come from StoreInto, since
        // WriteVantorGame refuses a game whose layout differs from that of the set.
        VantorGame stored;
        stored.header = header;
        sums.StoreInto(stored);
        ASSERT_TRUE(stored == *g.expected);
        ASSERT_TRUE(WriteVantorGame(file, deckIndex, slot, stored).ok());
        games.push_back(std::move(g));
    }

    test::ScratchFolder folder;
    SimParamRecord param;
    SimSetupRecord setup;
    VantorLayout layout = VantorLayout::Normal;
    VantorHeaderFields header;
    fs::path file;
    std::vector<Game> games;
};

TEST_P(VantorEngineSet, ReadsBackCellForCellAndWritesAgainByteForByte)
{
    Play(3, 1);  // two decks, S17 DAS
    Play(4, 9);  // one deck, H17 D10
    const std::vector<uint8_t> written = FileBytes(file);
    const VantorLayoutInfo info = InfoOf(layout);
    // The file has its full length although two games were played: 42 x 3 + 2 = 128 records in the
    // normal layout, 42 x 4 + 2 = 170 in the extended one.
    EXPECT_EQ(written.size(), static_cast<size_t>(42 * info.parts + 2) * kVantorRecordLength);

    VantorResultsFile set;
    ASSERT_TRUE(VantorResultsFile::Load(file, layout, set).ok());
    for (const Game& g : games) {
        SCOPED_TRACE(VantorGameName(g.deckIndex, g.slot));
        VantorGame read;
        const Status s = set.ReadGame(g.deckIndex, g.slot, read);
        ASSERT_TRUE(s.ok()) << s.message();
        EXPECT_TRUE(read == *g.expected);
        // The run spread over the whole table: the open-ended rows at both ends hold rounds.
        double low = 0, high = 0;
        for (int d = 0; d < 105; ++d) {
            low += read.occ[static_cast<size_t>(VantorGame::Cell(0, d))];
            high += read.occ[static_cast<size_t>(VantorGame::Cell(read.lastRow(), d))];
        }
        EXPECT_GT(low, 0);
        EXPECT_GT(high, 0);
    }

    // A game the run left out holds the header copy and nothing else.
    VantorGame excluded;
    // Deck index 0 is the eight-deck shoe, which SetUp did not include. Its header was put there
    // when the set was started.
    ASSERT_TRUE(set.ReadGame(0, 0, excluded).ok());
    EXPECT_EQ(excluded.header, header);
    EXPECT_EQ(excluded.layout, layout);
    for (float v : excluded.occ)
        ASSERT_EQ(v, 0.0f);

    SimSetupRecord setupRead;
    SimParamRecord paramRead;
    ASSERT_TRUE(set.ReadConfig(setupRead, paramRead).ok());
    EXPECT_TRUE(setupRead == setup);
    EXPECT_TRUE(paramRead == param);

    // Written again from what was read, the set has the same bytes.
    const fs::path again = folder.dir / "again.SZZ";
    // The second set is built from nothing but values read out of the first, including the header
    // of the game that was left out. A field lost or changed in reading would therefore show in
    // the bytes.
    ASSERT_TRUE(WriteVantorSetStart(again, layout, excluded.header, setupRead, paramRead).ok());
    for (const Game& g : games) {
        VantorGame read;
        ASSERT_TRUE(set.ReadGame(g.deckIndex, g.slot, read).ok());
        ASSERT_TRUE(WriteVantorGame(again, g.deckIndex, g.slot, read).ok());
    }
    EXPECT_TRUE(FileBytes(again) == written);

    // Out of its archive: sl<N>.SZP, else ul<N>.SZP.
    const ZipMember member = ZipMember::FromFile(kVantorResultsFileName, file);
    ASSERT_TRUE(WriteZip(folder.dir / "sl7.SZP", {&member, 1}).ok());
    for (const char* name : {"sl7.SZP", "ul7.SZP"}) {
        SCOPED_TRACE(name);
        // The second pass renames the archive, so the sl name no longer exists and the lookup has
        // to fall back to the ul name.
        if (std::string(name) == "ul7.SZP")
            fs::rename(folder.dir / "sl7.SZP", folder.dir / name);
        EXPECT_EQ(VantorArchivePath(folder.dir, 7), folder.dir / name);
        VantorResultsFile archived;
        ASSERT_TRUE(ReadVantorArchive(folder.dir, 7, layout, archived).ok());
        // With both ends given, std::equal also compares the lengths, so a shorter or longer image
        // would fail.
        EXPECT_TRUE(std::equal(written.begin(), written.end(), archived.image().begin(), archived.image().end()));
    }
    fs::remove(folder.dir / "ul7.SZP");
    VantorResultsFile missing;
    // With neither archive present, the message names the sl file, the one looked for first.
    EXPECT_EQ(ReadVantorArchive(folder.dir, 7, layout, missing).message(), "The archive sl7.SZP was not found.");
}

// The engine fills these two layouts. The old one is covered by the test above that builds its
// image by hand.
INSTANTIATE_TEST_SUITE_P(Layouts, VantorEngineSet, ::testing::Values(VantorLayout::Normal, VantorLayout::Extended));

} // namespace
} // namespace kel
