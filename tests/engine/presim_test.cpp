/*
 * Checks how PreSim turns the two configuration records, sp and ss, into the engine's run state:
 * shoe, deck class, rule flags, bonus chances, the other players' tables and the win/loss log. A
 * test edits the records held by its ConfigFolder, Load writes them to disk, and PreSim reads them
 * back by name from the folder in Path, so an edit has no effect until the next write. Several
 * tests load repeatedly on one engine and so also show that a later load replaces what an earlier
 * one left. Engine flags read -1 for on and 0 for off.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "config_fixture.h"
#include "engine/zrg.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// One engine and one pair of records serve all the loads of a test, so a setting made for one case
// stays in force for the next unless that case overwrites it.
class PreSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        z = std::make_unique<ZrG>();
        z->InitSeeded(1);
        z->Path = cfg.Path();
    }
    // Writes the configuration and loads it.
    bool Load(const std::string& name = "conf")
    {
        // Writing first makes the load see the current records. Tests about absent or renamed
        // configuration files call z->PreSim directly, since this write would put the files back.
        cfg.Write(name);
        return z->PreSim(name);
    }
    test::ConfigFolder cfg;
    std::unique_ptr<ZrG> z;
};

// The class steps up only once a bound is passed: above 100 cards it is 2, above 150 it is 3,
// above 196 it is 4, above 300 it is 6 and above 400 it is 8. Each bound is tried with a shoe of
// exactly that size and with one a single card larger.
TEST_F(PreSimTest, DeckClassFollowsTheLargestBoundExceeded)
{
    struct Case { int each; int tens; int32_t decks; };
    // Nine values of `each` plus `tens`: 9 x each + tens cards.
    for (Case c : {Case{4, 64, 1},      // 100 cards
                   {4, 65, 2},          // 101
                   {5, 105, 2},         // 150
                   {5, 106, 3},         // 151
                   {16, 52, 3},         // 196
                   {16, 53, 4},         // 197
                   {20, 120, 4},        // 300
                   {20, 121, 6},        // 301
                   {30, 130, 6},        // 400
                   {30, 131, 8},        // 401
                   {32, 128, 8}}) {     // 416
        cfg.SetShoe(c.each, c.tens);
        ASSERT_TRUE(Load()) << z->LastError();
        EXPECT_EQ(z->Decks, c.decks) << 9 * c.each + c.tens << " cards";
        EXPECT_EQ(z->config.ShoeSize, 9 * c.each + c.tens);
    }
    // An empty shoe leaves the deck class as it was.
    cfg.SetShoe(0, 0);
    // The 8 expected below was left by the last row of the table, so reordering the rows changes
    // what this check must expect.
    ASSERT_TRUE(Load());
    EXPECT_EQ(z->Decks, 8);
    EXPECT_EQ(z->config.ShoeSize, 0);
}

TEST_F(PreSimTest, RefusesAShoeLargerThanTheShoeArray)
{
    cfg.SetShoe(32, 129);  // 417 cards
    EXPECT_FALSE(Load());
    EXPECT_NE(z->LastError().find("416"), std::string::npos) << z->LastError();
    cfg.SetShoe(24, 96);
    // The total would be -1 + 8 x 24 + 96 = 287 cards, well within the limit, so the refusal has
    // to come from the negative count itself.
    cfg.sp.setI16(3620, -1);
    EXPECT_FALSE(Load());
}

TEST_F(PreSimTest, FillsTheShoeInRankOrder)
{
    cfg.sp.setI16(3620, 2);       // two aces
    cfg.sp.setI16(3620 + 2, 0);   // no twos
    ASSERT_TRUE(Load());
    // ShoeCards counts from 1. Two aces fill slots 1 and 2, the 24 threes fill 3 to 26 and the
    // fours start at 27. Of the 266 cards, the last nine is in slot 170 and the 96 tens fill 171
    // to 266.
    const auto& s = z->shoe.ShoeCards;
    EXPECT_EQ(z->config.ShoeSize, 2 + 7 * 24 + 96);
    EXPECT_EQ(s[1], 1);
    EXPECT_EQ(s[2], 1);
    EXPECT_EQ(s[3], 3);
    EXPECT_EQ(s[26], 3);
    EXPECT_EQ(s[27], 4);
    EXPECT_EQ(s[z->config.ShoeSize - 96], 9);
    EXPECT_EQ(s[z->config.ShoeSize - 95], 10);
    EXPECT_EQ(s[z->config.ShoeSize], 10);
    EXPECT_EQ(s[kShoeSlots], 10);  // above the shoe Init's tens remain
    EXPECT_EQ(z->config.ShoeSizeScaled, 246);  // 266 x 48 / 52 = 245.54
}

TEST_F(PreSimTest, CutPositionAndRoundsPerShoe)
{
    struct Case { int16_t fixedRounds; int16_t shufflePoint; int32_t roundsPerShoe; int32_t cut; };
    // With 312 cards, a shuffle point of 78 puts the cut at 235 and one of 52 puts it at 261. A
    // count of zero or below means no fixed number and gives 1000 rounds; a fixed number puts the
    // cut one past the last card.
    for (Case c : {Case{0, 78, 1000, 312 - 78 + 1},
                   {-3, 52, 1000, 312 - 52 + 1},
                   {5, 78, 5, 313},     // a fixed number of rounds ignores the shuffle point
                   {1, 0, 1, 313}}) {
        cfg.sp.setI16(1401, c.fixedRounds);
        cfg.sp.setI16(1148, c.shufflePoint);
        ASSERT_TRUE(Load());
        EXPECT_EQ(z->config.RoundsPerShoe, c.roundsPerShoe) << c.fixedRounds;
        EXPECT_EQ(z->config.CutPosition, c.cut) << c.fixedRounds;
    }
}

TEST_F(PreSimTest, DepthStepIsTheRoundedQuarterDeck)
{
    ASSERT_TRUE(Load());
    struct Case { int cards; int16_t step; };
    // The step is cards / 13 rounded to the nearest whole number: 6 / 13 = 0.46 gives 0, 7 / 13 =
    // 0.54 gives 1, 19 / 13 = 1.46 gives 1 and 20 / 13 = 1.54 gives 2. The table reaches beyond
    // the 416 cards of the largest shoe.
    for (Case c : {Case{0, 0}, {6, 0}, {7, 1}, {19, 1}, {20, 2}, {500, 38}})
        EXPECT_EQ(z->config.DepthStep[c.cards], c.step) << c.cards;
}

TEST_F(PreSimTest, RuleSettings)
{
    struct Case {
        const char* what;
        std::function<void(SimParamRecord&, SimSetupRecord&)> set;
        // Where a case concerns two settings, this folds them into one number.
        std::function<int32_t(const SimConfig&)> get;
        int32_t expected;
    };
    // For the tray divisor, -1 + 2 x 0 = -1; the seen flag alone would give -2 and both flags -3.
    // For the dealt divisor, 0 from the OR means that both flags are off. Come and go has 6
    // players, 2 of whom may leave, so 10 x 4 + 6 = 46. Four hands read as 3 because it takes
    // three splits to make them.
    const Case cases[] = {
        {"double after split", [](auto& sp, auto&) { sp.setByte(1155, 1); }, [](auto& c) { return c.DoubleAfterSplit; }, -1},
        {"double after split, odd byte", [](auto& sp, auto&) { sp.setByte(1155, 2); }, [](auto& c) { return c.DoubleAfterSplit; }, 0},
        {"resplit aces", [](auto& sp, auto&) { sp.setByte(1264, 1); }, [](auto& c) { return c.ResplitAces; }, -1},
        {"draw after ace split", [](auto& sp, auto&) { sp.setByte(3693, 1); }, [](auto& c) { return c.DrawAfterAceSplit; }, -1},
        {"hits soft 17", [](auto& sp, auto&) { sp.setByte(1162, 1); }, [](auto& c) { return c.DealerSoftStop; }, 8},
        {"stands on soft 17", [](auto&, auto&) {}, [](auto& c) { return c.DealerSoftStop; }, 7},
        {"face down", [](auto& sp, auto&) { sp.setByte(1151, 1); }, [](auto& c) { return c.FaceDownDeal; }, -1},
        {"burn each round", [](auto& sp, auto&) { sp.setByte(3714, 3); }, [](auto& c) { return c.BurnEachRound; }, -3},
        {"split tens same value", [](auto& sp, auto&) { sp.setByte(1158, 1); }, [](auto& c) { return c.SplitTensSameValue; }, -1},
        {"split to four hands", [](auto&, auto&) {}, [](auto& c) { return c.MaxSplits; }, 3},
        {"burn cards", [](auto& sp, auto&) { sp.setI16(1356, 5); }, [](auto& c) { return c.BurnCards; }, 5},
        {"divisor: cards seen", [](auto&, auto& ss) { ss.setI16(1555, 0); }, [](auto& c) { return c.DivisorCardsSeen; }, -1},
        {"divisor: tray", [](auto&, auto& ss) { ss.setI16(1555, 1); }, [](auto& c) { return c.DivisorCardsInTray + 2 * c.DivisorCardsSeen; }, -1},
        {"divisor: dealt", [](auto&, auto& ss) { ss.setI16(1555, 2); }, [](auto& c) { return c.DivisorCardsInTray | c.DivisorCardsSeen; }, 0},
        {"come and go", [](auto& sp, auto& ss) { ss.setI16(1084, 6); sp.setI16(3715, 2); }, [](auto& c) { return 10 * c.MinPlayers + c.PlayersNow; }, 46},
        {"heat", [](auto& sp, auto&) { sp.setI16(8053, 1); }, [](auto& c) { return c.HeatOn + c.Heat1On; }, -1},
        {"bj pays on, 3:2", [](auto& sp, auto&) { sp.setI16(3568, -1); sp.setI16(3670, 15); }, [](auto& c) { return c.BlackjackPayoff; }, 15},
        {"bj pays on, 6:5", [](auto& sp, auto&) { sp.setI16(3568, -1); sp.setI16(3670, 12); }, [](auto& c) { return c.BlackjackPayoff; }, 12},
        // Switched off, a blackjack pays the standard 3 to 2, not the configured amount.
        {"bj pays off", [](auto& sp, auto&) { sp.setI16(3568, 0); sp.setI16(3670, 12); }, [](auto& c) { return c.BlackjackPayoff; }, 15},
        {"any tie rule", [](auto& sp, auto&) { sp.setI16(3578, -1); }, [](auto& c) { return c.DealerWinsAnyTie; }, -1},
    };
    for (const Case& c : cases) {
        // The records are new for each case but the engine is shared, so a flag turned on by one
        // case, such as double after split, must be cleared by the load of the next.
        test::ConfigFolder fresh;
        c.set(fresh.sp, fresh.ss);
        fresh.Write();
        // The fixture pointed the engine at its own folder; without this the load would not read
        // the case's records.
        z->Path = fresh.Path();
        ASSERT_TRUE(z->PreSim("conf")) << c.what << ": " << z->LastError();
        EXPECT_EQ(c.get(z->config), c.expected) << c.what;
    }
}

TEST_F(PreSimTest, CardBonusesAndTheirChances)
{
    // A bonus numbered n has its switch at 3538 + 2n and its payoff at 3640 + 2n.
    cfg.sp.setI16(3538 + 2 * 4, -1);   // suited blackjack on
    cfg.sp.setI16(3640 + 2 * 4, 25);
    cfg.sp.setI16(3538 + 2 * 11, -1);  // suited 777 on
    cfg.sp.setI16(3640 + 2 * 11, 500);
    cfg.sp.setI16(3640 + 2 * 6, 30);   // five cards: payoff set, switch off
    cfg.sp.setByte(1158, 1);
    ASSERT_TRUE(Load());
    const SimConfig& c = z->config;
    EXPECT_EQ(c.BonusesOn, 2);
    EXPECT_EQ(c.BonusPay[SuitedBJPay], 25);
    EXPECT_EQ(c.BonusPay[Suited777Pay], 500);
    EXPECT_EQ(c.BonusPay[FiveCardPay], 0);
    EXPECT_FLOAT_EQ(c.SuitedBJChance, 0.25f);
    EXPECT_EQ(c.SpadesBJChance, 0.0f);
    // The 24 sevens are 6 of each suit. After the first, 5 of the other 23 share its suit, then 4
    // of the last 22, which makes about 0.0395.
    EXPECT_FLOAT_EQ(c.Suited777Chance, (4.0f / 22) * (5.0f / 23));  // 24 sevens
    // The 96 tens are 24 of each of four ranks, so a second ten has the rank of the first in 23 of
    // 95 cases.
    EXPECT_FLOAT_EQ(c.TenPairOdds, 23.0f / 95);                     // 312 cards
}

TEST_F(PreSimTest, PeekingNeedsAFaceDownGameAndANeighbour)
{
    struct Case { uint8_t faceDown; int16_t seat; int16_t players; int32_t right, left, any; };
    // Both peeks are requested in every row, so a 0 comes from the deal or the seating. PeekAny is
    // on as soon as one side is.
    for (Case c : {Case{1, 3, 5, -1, -1, -1},
                   {1, 1, 5, 0, -1, -1},   // nobody sits to the right of seat 1
                   {1, 5, 5, -1, 0, -1},   // nor to the left of the last seat
                   {1, 1, 1, 0, 0, 0},
                   {0, 3, 5, 0, 0, 0}}) {  // cards dealt face up
        cfg.sp.setByte(1151, c.faceDown);
        cfg.sp.setI16(3719, c.seat);
        cfg.ss.setI16(1084, c.players);
        cfg.ss.setI16(2148, -1);
        cfg.ss.setI16(2162, -1);
        ASSERT_TRUE(Load());
        EXPECT_EQ(z->config.PeekRight, c.right) << c.seat << "/" << c.players;
        EXPECT_EQ(z->config.PeekLeft, c.left) << c.seat << "/" << c.players;
        EXPECT_EQ(z->config.PeekAny, c.any) << c.seat << "/" << c.players;
    }
}

TEST_F(PreSimTest, CountingByInferenceNeedsFaceDownCards)
{
    cfg.ss.setI16(2120, 7);  // inference strategy 7
    cfg.ss.setI16(1641, -1);
    // Face up: nothing is read, so the missing USC7.dat does not matter.
    z->CBI = -1;
    // CBI was set to -1 beforehand so that the 0 below proves that the load cleared it.
    ASSERT_TRUE(Load()) << z->LastError();
    EXPECT_EQ(z->CBI, 0);
    EXPECT_EQ(z->config.InferenceData, 0);

    // Face down: the inference file is read, and a missing one is an error naming it.
    cfg.sp.setByte(1151, 1);
    EXPECT_FALSE(Load());
    EXPECT_NE(z->LastError().find("USC7.dat"), std::string::npos) << z->LastError();
    EXPECT_FALSE(fs::exists(cfg.dir / "USC7.dat"));

    InferenceRecord rec;
    // A marker value: finding it in infRec shows that the file's contents were loaded, not just
    // that the file was found.
    rec.setI16(0, 1234);
    ASSERT_TRUE(WriteRecord(cfg.dir / "USC7.dat", 1, rec).ok());
    ASSERT_TRUE(Load()) << z->LastError();
    EXPECT_EQ(z->CBI, -1);
    EXPECT_EQ(z->config.InferenceData, -1);
    EXPECT_EQ(z->infRec.i16(0), 1234);
}

TEST_F(PreSimTest, MissingConfigurationFilesAreReportedNotCreated)
{
    EXPECT_FALSE(z->PreSim("nothere"));
    EXPECT_NE(z->LastError().find("nothere.zra"), std::string::npos) << z->LastError();
    EXPECT_FALSE(fs::exists(cfg.dir / "nothere.zra"));

    // With only the .zra in place, the load must get past the first file and fail on the second,
    // naming that one.
    ASSERT_TRUE(WriteRecord(cfg.dir / "half.zra", 1, cfg.sp).ok());
    EXPECT_FALSE(z->PreSim("half"));
    EXPECT_NE(z->LastError().find("half.cfa"), std::string::npos) << z->LastError();
    EXPECT_FALSE(fs::exists(cfg.dir / "half.cfa"));

    for (const char* bad : {"../conf", "a/b", ""})
        EXPECT_FALSE(z->PreSim(bad)) << bad;
}

TEST_F(PreSimTest, FindsConfigurationFilesWhateverTheirCase)
{
    cfg.sp.setI16(3694, 1);
    cfg.Write("MyConf");
    // Only one file of the pair is renamed, so "myconf" has to match both MYCONF.ZRA and
    // MyConf.cfa.
    fs::rename(cfg.dir / "MyConf.zra", cfg.dir / "MYCONF.ZRA");
    ASSERT_TRUE(z->PreSim("myconf")) << z->LastError();
    EXPECT_EQ(z->Mass, 1);
}

TEST_F(PreSimTest, ReplacesTheSwitchesTheCallerSet)
{
    cfg.sp.setI16(3694, -1);
    z->Mass = 0;
    z->Abort = -1;  // left by an aborted run
    ASSERT_TRUE(Load());
    EXPECT_EQ(z->Mass, -1);
    EXPECT_EQ(z->Abort, 0);
}

TEST_F(PreSimTest, WinLossLogIsOpenedEmptyExceptForTheSeatSwitchConfiguration)
{
    const fs::path logFile = cfg.dir / "KLog.ZR";
    struct Case { const char* name; int16_t keepLog; bool logged; };
    // The excluded name is matched by exact case: "Temp" gets no log, "temp" does. Logged and
    // unlogged rows alternate, so a LogRemaining left over from the row before would show.
    for (Case c : {Case{"conf", -1, true}, {"Temp", -1, false}, {"temp", -1, true}, {"conf", 0, false}}) {
        // Whatever an earlier run left in the log.
        std::FILE* f = std::fopen(logFile.c_str(), "wb");
        std::fputs("old records", f);
        std::fclose(f);
        cfg.sp.setI16(5455, c.keepLog);
        ASSERT_TRUE(Load(c.name)) << z->LastError();
        EXPECT_EQ(z->log.LogRemaining, c.logged ? kLogRounds : 0) << c.name;
        // The old text is 11 bytes long, so 11 means the file was left alone and 0 that it was
        // emptied.
        EXPECT_EQ(fs::file_size(logFile), c.logged ? 0u : 11u) << c.name;
    }
}

TEST_F(PreSimTest, OtherPlayersTablesFollowTheStyleAndAreRebuiltEachRun)
{
    // Each up card owns 30 cells with columns counted from 1: hard 12 against a 4 is 30 x 3 + 12 =
    // 102, and the highest cell, 30 x 9 + 30 = 300, still fits the 301 entries.
    auto cell = [](int up, int col) { return 30 * (up - 1) + col; };
    // Any hard total from 12 up can bust on one card, so this style hits none of 12 to 16,
    // whatever the up card.
    cfg.sp.setI16(3721, 2);  // never bust
    ASSERT_TRUE(Load());
    for (int up = 1; up <= 10; ++up)
        for (int col = 12; col <= 16; ++col)
            EXPECT_EQ(z->others.OtherHardHit[cell(up, col)], 0) << up << "/" << col;

    cfg.sp.setI16(3721, 1);  // mimic the dealer
    ASSERT_TRUE(Load());
    for (int up = 1; up <= 10; ++up) {
        for (int col = 12; col <= 16; ++col)
            EXPECT_EQ(z->others.OtherHardHit[cell(up, col)], -1);
        for (int col = 1; col <= 8; ++col)
            EXPECT_EQ(z->others.OtherSoftHit[cell(up, col)], -1);
    }

    // Average players after a mimic-the-dealer run: only the average player's cells.
    cfg.sp.setI16(3721, 0);
    ASSERT_TRUE(Load());
    // The table is held by reference into z->others, so the rows read the engine's own tables, not
    // copies.
    struct Case { const std::array<int16_t, 301>& table; int up; int col; int16_t v; };
    const auto& o = z->others;
    // Up card 1 is the ace, and split columns go by the card of the pair. Hard 12 against 4 and
    // hard 16 against 6 were -1 after the mimic run, as were both soft cells expected to be 0, so
    // tables that were not cleared first would fail here.
    for (Case c : {Case{o.OtherSoftHit, 5, 8, 0}, {o.OtherSoftHit, 9, 8, -1}, {o.OtherSoftHit, 1, 8, -1},
                   {o.OtherSoftHit, 2, 1, 0}, {o.OtherSoftHit, 2, 7, -1},
                   {o.OtherHardHit, 4, 12, 0}, {o.OtherHardHit, 3, 12, -1}, {o.OtherHardHit, 6, 16, 0},
                   {o.OtherHardHit, 1, 16, -1}, {o.OtherHardHit, 6, 11, -1},
                   {o.OtherHardDouble, 10, 11, -1}, {o.OtherHardDouble, 1, 11, 0}, {o.OtherHardDouble, 10, 10, 0},
                   {o.OtherHardDouble, 2, 9, 0}, {o.OtherHardDouble, 6, 9, -1},
                   {o.OtherSplit, 1, 1, -1}, {o.OtherSplit, 10, 8, -1}, {o.OtherSplit, 7, 9, 0},
                   {o.OtherSplit, 9, 9, -1}, {o.OtherSplit, 8, 2, 0}, {o.OtherSplit, 4, 3, -1},
                   {o.OtherSplit, 2, 7, -1}, {o.OtherSplit, 2, 6, 0}, {o.OtherSplit, 5, 5, 0}})
        EXPECT_EQ(c.table[cell(c.up, c.col)], c.v) << c.up << "/" << c.col;
}

} // namespace
} // namespace kel
