// The multi-strategy windows: the checks and slots of Save, the rows of a stored strategy, the
// picks, and the switch points a saved strategy gives the engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../engine/config_fixture.h"
#include "base/recordfile.h"
#include "engine/zrg.h"
#include "records/betstrategy.h"
#include "records/strategy.h"
#include "records/strategyfile.h"
#include "records/usersettings.h"
#include "state/programstate.h"
#include "strategy/bet/multistrat.h"
#include "inputs/play/playloader.h"

namespace kel {
namespace {

using bet::kByBankroll;
using bet::kByCards;
using bet::kByStartCard;
using bet::MultiForm;
using bet::MultiKind;
using bet::MultiRow;
using bet::MultiSlots;

// Rows with strategies 11.. attached to the rows named; start cards and bankrolls as given.
std::array<MultiRow, bet::kMultiRows> Rows(std::vector<int> attached, std::vector<int> cards = {},
                                           std::vector<std::string> banks = {})
{
    // Rows not named in `attached` stay as DefaultMultiRows made them. `i` counts only the
    // attached rows above 0, so `cards` and `banks` are dealt out in order of attachment and not
    // by row number: Rows({0, 1, 3}, {53, 105}) puts 105 in row 3. Where a list is too short, the
    // row keeps its default start card or bankroll.
    auto rows = bet::DefaultMultiRows();
    size_t i = 0;
    for (int k : attached) {
        MultiRow& r = rows[static_cast<size_t>(k)];
        r.name = "S" + std::to_string(k);
        r.stratNo = static_cast<int16_t>(11 + k);
        // Row 0 holds the starting strategy and is left with `enabled` false. The slot cases below
        // still expect its number 11 in the first slot, so the builder does not rely on this flag
        // for row 0.
        r.enabled = k > 0;
        if (k > 0 && i < cards.size())
            r.startCard = cards[i];
        if (k > 0 && i < banks.size())
            r.bankroll = banks[i];
        if (k > 0)
            ++i;
    }
    return rows;
}

TEST(MultiSlotsTest, ChecksInTheirOrder)
{
    // An empty `refusal` means that the save is accepted. The other texts are compared whole, so a
    // change of wording in BuildMultiSlots has to be made here too.
    struct Case {
        const char* what;
        std::vector<int> rows;
        std::vector<int> cards;
        std::vector<std::string> banks;
        int mode;
        std::string name;
        MultiKind kind;
        std::string refusal;
    } cases[] = {
        {"equal start cards", {0, 1, 2}, {53, 53}, {}, kByStartCard, "M", MultiKind::Betting, "Start cards are not in order."},
        {"start cards backwards", {0, 1, 2}, {105, 53}, {}, kByStartCard, "M", MultiKind::Playing, "Start cards are not in order."},
        {"first bankroll 0", {0, 1}, {}, {"0"}, kByBankroll, "M", MultiKind::Betting, "Bankrolls are not in order."},
        {"an empty bankroll counts as 0", {0, 1}, {}, {""}, kByBankroll, "M", MultiKind::Betting, "Bankrolls are not in order."},
        {"bankroll order unchecked by shoe depth", {0, 1, 2}, {53, 105}, {"200", "50"}, kByStartCard, "M", MultiKind::Betting, ""},
        // Bankrolls beyond 16 bits keep their order (40000 read as 16 bits would be negative).
        {"bankrolls above 32767", {0, 1, 2}, {53, 105}, {"32767", "40000"}, kByBankroll, "M", MultiKind::Betting, ""},
        {"bankroll at the end marker", {0, 1}, {}, {"999999999"}, kByBankroll, "M", MultiKind::Betting,
         "A bankroll must be a whole number below 999999999."},
        {"empty name", {0, 1}, {53}, {}, kByStartCard, "", MultiKind::Betting, "You must supply a strategy name."},
        {"blank name", {0, 1}, {53}, {}, kByStartCard, "  ", MultiKind::Betting, ""},
        {"one strategy", {0}, {}, {}, kByStartCard, "M", MultiKind::Betting, "Must have at least two strategies."},
        {"no starting strategy", {1, 2}, {53, 105}, {}, kByStartCard, "M", MultiKind::Betting, "No starting strategy."},
        {"six by start card", {0, 1, 2, 3, 4, 5}, {53, 105, 157, 209, 261}, {}, kByStartCard, "M", MultiKind::Playing,
         "A strategy that switches by start card or bankroll combines at most five strategies. Remove one of them."},
        {"six by bankroll", {0, 1, 2, 3, 4, 5}, {}, {"1", "2", "3", "4", "5"}, kByBankroll, "M", MultiKind::Betting,
         "A strategy that switches by start card or bankroll combines at most five strategies. Remove one of them."},
        {"cards with one row", {0}, {}, {}, kByCards, "M", MultiKind::Playing, ""},
        {"cards with an empty name", {0, 1}, {}, {}, kByCards, "", MultiKind::Playing, "You must supply a strategy name."},
    };
    for (const Case& c : cases) {
        // Rows and slots are made anew for each case because BuildMultiSlots can write into the
        // rows it is given: saving by cards fills the rows that are free. Shared rows would carry
        // one case into the next.
        auto rows = Rows(c.rows, c.cards, c.banks);
        MultiSlots made;
        EXPECT_EQ(bet::BuildMultiSlots(rows, c.mode, c.name, c.kind, made), c.refusal) << c.what;
    }
}

TEST(MultiSlotsTest, SlotsAndEndMarker)
{
    // The expected arrays show the layout of the slots: the strategies in use first, then one end
    // marker (9999 for start cards, 999999999 for bankrolls), then zeros. Three further rows use
    // slots 0 to 3, so the marker stands in slot 4. Start cards and bankrolls are both filled,
    // whichever of them the strategy switches by.
    struct Case {
        const char* what;
        std::vector<int> rows;
        int mode;
        MultiKind kind;
        std::array<int16_t, 8> number, card;
        std::array<int32_t, 8> bank;
    } cases[] = {
        {"three further rows", {0, 1, 2, 3}, kByStartCard, MultiKind::Betting,
         {11, 12, 13, 14, 0, 0, 0, 0}, {1, 53, 105, 157, 9999, 0, 0, 0}, {1, 50, 200, 1000, 999999999, 0, 0, 0}},
        {"a removed row closes the gap", {0, 1, 3}, kByBankroll, MultiKind::Betting,
         {11, 12, 14, 0, 0, 0, 0, 0}, {1, 53, 157, 9999, 0, 0, 0, 0}, {1, 50, 1000, 999999999, 0, 0, 0, 0}},
        {"cards: row 1 fills the rest", {0, 1}, kByCards, MultiKind::Playing,
         {11, 12, 12, 12, 12, 12, 0, 0}, {1, 53, 105, 157, 209, 9999, 0, 0}, {1, 50, 200, 1000, 2000, 999999999, 0, 0}},
        {"cards: the start in every row", {0}, kByCards, MultiKind::Playing,
         {11, 11, 11, 11, 11, 11, 0, 0}, {1, 53, 105, 157, 209, 9999, 0, 0}, {1, 50, 200, 1000, 2000, 999999999, 0, 0}},
        // A gap takes the row above it; the row after the gap keeps its own strategy.
        {"cards with a gap", {0, 1, 3}, kByCards, MultiKind::Playing,
         {11, 12, 12, 14, 14, 14, 0, 0}, {1, 53, 105, 157, 209, 9999, 0, 0}, {1, 50, 200, 1000, 2000, 999999999, 0, 0}},
    };
    for (const Case& c : cases) {
        // No cards or bankrolls are passed, so the numbers expected here are the defaults of the
        // rows. Removing row 2 therefore leaves 1, 53, 157, and the values move up together with
        // the strategy.
        auto rows = Rows(c.rows);
        MultiSlots s;
        ASSERT_EQ(bet::BuildMultiSlots(rows, c.mode, "M", c.kind, s), "") << c.what;
        EXPECT_EQ(s.number, c.number) << c.what;
        EXPECT_EQ(s.startCard, c.card) << c.what;
        EXPECT_EQ(s.bankroll, c.bank) << c.what;
    }
    // A refused Cards save keeps the rows filled and in use.
    auto rows = Rows({0, 1});
    // The text returned is not looked at, since the refusal of an empty name is covered by the
    // first test. What counts here is the side effect on the caller's rows: row 1's number 12 is
    // in every further row although nothing was saved.
    MultiSlots s;
    bet::BuildMultiSlots(rows, kByCards, "", MultiKind::Playing, s);
    for (size_t k = 1; k < bet::kMultiRows; ++k) {
        EXPECT_TRUE(rows[k].enabled);
        EXPECT_EQ(rows[k].stratNo, 12);
    }
}

// A data folder with strategies a form can attach and the engine can run.
class MultiFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data folder has to be set and the settings file open before a form is loaded,
        // because loading a new form takes a number and stores it in the settings.
        st = std::make_unique<ProgramState>();
        st->DataFolder = cfg.dir;
        ASSERT_TRUE(st->SettingsFile.open(cfg.dir / kSettingsFileName, UserSettingsRecord::kLength, true));
        for (int n : {100, 101, 102}) {
            // Strategy n gets n - 99 as its hand count and in every cell of both tables, so 100,
            // 101 and 102 can be told apart by the values 1, 2 and 3 wherever they turn up later,
            // even in the engine's tables.
            BetStrategyRecord b;
            b.setTablesConverted(-1);
            b.setStratName("Bet " + std::to_string(n));
            b.setMaxHands(static_cast<int16_t>(n - 99));
            for (int k = 0; k < 201; ++k)
                for (int c = 0; c < 22; ++c) {
                    b.setWonTable(k, c, static_cast<int16_t>(n - 99));
                    b.setLostTable(k, c, static_cast<int16_t>(n - 99));
                }
            ASSERT_TRUE(WriteBetStrategy(cfg.dir, n, b).ok());
        }
        // Number 0 is needed because the playing picker can return it as a real choice. File 103
        // exists only for playing strategies, and a new betting form still gets number 103, so the
        // two kinds of file do not block each other's numbers.
        for (int n : {0, 5, 101, 102, 103}) {
            StrategyRecord s;
            s.setStrategyName("Play " + std::to_string(n));
            ASSERT_TRUE(WriteRecord(cfg.dir / ("RUZ" + std::to_string(n) + ".dat"), 1, s).ok());
        }
    }

    MultiForm& Form(MultiKind kind)
    {
        // The hooks stand in for the windows the form would open. They capture the fixture, so a
        // test steers a pick through `nextBet` and `nextPlay` beforehand and reads `messages`,
        // `rowsPicked` and `windowModes` afterwards.
        bet::MultiHooks h;
        h.message = [this](const std::string& t) { messages.push_back(t); };
        h.betWindow = [this] { betWindow(); };
        h.pickPlay = [this](int row) {
            rowsPicked.push_back(row);
            return nextPlay;
        };
        h.seatCaption = [this] { return caption; };
        h.setSeatCaption = [this](const std::string& t) { caption = t; };
        // The fixture owns one form at a time. A second call to Form destroys the first form, so a
        // reference from an earlier call must not be used after it; tests copy what they still
        // need, such as the strategy number.
        form = std::make_unique<MultiForm>(*st, kind, 0, h);
        form->Form_Load();
        return *form;
    }
    // The betting window as a picker: picks `nextBet` into the seat, or is cancelled at 0.
    void betWindow()
    {
        // The state is noted before anything is changed, in the order AttachMode, BetAttachFlag,
        // DefBetStratNo, BetDisplayOnly. With AttachMode 0 the window was opened to modify a
        // strategy, so nothing is picked.
        windowModes.push_back({st->AttachMode, st->BetAttachFlag, st->DefBetStratNo, st->BetDisplayOnly});
        if (st->AttachMode == 0)
            return;
        if (nextBet == 0) {
            // A cancelled pick is reported through this field alone; the seat and its caption stay
            // untouched.
            st->AttachCancelled = -99;
            return;
        }
        // The pick travels through seat 0 and its caption, which belong to the user's setup. The
        // form has to read the number from there and then put both back, as the tests check.
        st->SimSetup.setBetStrat(0, nextBet);
        caption = "picked";
    }

    test::ConfigFolder cfg;
    std::unique_ptr<ProgramState> st;
    std::unique_ptr<MultiForm> form;
    std::vector<std::string> messages;
    std::vector<int> rowsPicked;
    std::vector<std::array<int16_t, 4>> windowModes;
    int16_t nextBet = 0, nextPlay = 0;
    std::string caption = "seat's strategy";
};

TEST_F(MultiFormTest, NewNumbersAreUsedUpAndCancelHandsBackNothing)
{
    MultiForm& b = Form(MultiKind::Betting);
    EXPECT_EQ(b.MultiStratNo, 103); // 100..102 have files
    EXPECT_EQ(st->UserSettings.LastBetStratNo(), 103);
    b.cmdExit_Click();
    EXPECT_EQ(st->DefBetStratNo, 0);
    EXPECT_TRUE(b.closed);

    MultiForm& p = Form(MultiKind::Playing);
    EXPECT_EQ(p.MultiStratNo, 20001);
    // The form before this one saved nothing, yet the number moves on from 20001 to 20002. A
    // number is used up when the form loads, not when it is saved.
    MultiForm& p2 = Form(MultiKind::Playing);
    EXPECT_EQ(p2.MultiStratNo, 20002);
    // The settings are read back from the disk and not from `st`, which shows that the number
    // outlives the program run.
    UserSettingsRecord saved;
    ASSERT_TRUE(ReadRecord(cfg.dir / kSettingsFileName, 1, saved).ok());
    EXPECT_EQ(saved.LastMultiStratNo(), 20002);
}

// The playing-strategy picker has no cancel: the composite basic strategy 0 it leaves is a choice;
// only a picker that could not be shown (-1) leaves the row as it was.
TEST_F(MultiFormTest, PicksThatChooseNothingLeaveTheRow)
{
    MultiForm& p = Form(MultiKind::Playing);
    // The seat gets a strategy of its own so that the test can see it unchanged after the picks
    // below.
    st->SimSetup.setPlayStrat(0, 101);
    nextPlay = -1; // no attach window to show
    p.cmdAtt_Click(2);
    EXPECT_EQ(rowsPicked, std::vector<int>{2});
    EXPECT_EQ(p.rows[2].stratNo, 0);
    EXPECT_TRUE(p.rows[2].name.empty());
    EXPECT_FALSE(p.rows[2].enabled);
    nextPlay = 0; // Composite Basic Strategy
    // `stratNo` is 0 both for an empty row and for this choice. Only the name and `enabled` tell
    // them apart, which is why all three are checked.
    p.cmdAtt_Click(2);
    EXPECT_EQ(p.rows[2].name, "Play 0");
    EXPECT_EQ(p.rows[2].stratNo, 0);
    EXPECT_TRUE(p.rows[2].enabled);
    nextPlay = 102;
    p.cmdAtt_Click(2);
    EXPECT_EQ(p.rows[2].name, "Play 102");
    EXPECT_TRUE(p.rows[2].enabled);
    EXPECT_EQ(st->SimSetup.PlayStrat(0), 101); // the seat keeps its strategy
    EXPECT_EQ(st->UserStratTree, 0);

    MultiForm& b = Form(MultiKind::Betting);
    st->SimSetup.setBetStrat(0, 100);
    nextBet = 0;
    b.cmdAtt_Click(1);
    EXPECT_TRUE(b.rows[1].name.empty());
    nextBet = 102;
    b.cmdAtt_Click(1);
    EXPECT_EQ(b.rows[1].name, "Bet 102");
    // Strategy 102 was written with 102 - 99 = 3 hands, and the form's seat limit takes that value
    // over.
    EXPECT_EQ(b.rows[1].hands, 3);
    EXPECT_EQ(b.MaxSeats(), 3);
    EXPECT_EQ(st->SimSetup.BetStrat(0), 100);
    EXPECT_EQ(caption, "seat's strategy");
    // Modify: a user component opens for editing, an included one only for display.
    b.SSMod_Click(1);
    // No file has this number. It is put straight into the row because the hook only records how
    // the window was opened.
    b.rows[2].stratNo = 30001;
    b.SSMod_Click(2);
    // The four openings are the cancelled pick, the pick of 102 and the two modifications, so the
    // last two are entries 2 and 3. They differ in the strategy number and in the display-only
    // flag, which is back at 0 once the window has closed.
    ASSERT_EQ(windowModes.size(), 4u);
    EXPECT_EQ(windowModes[2], (std::array<int16_t, 4>{0, -1, 102, 0}));
    EXPECT_EQ(windowModes[3], (std::array<int16_t, 4>{0, -1, 30001, -1}));
    EXPECT_EQ(messages.back().substr(0, 47), "You cannot modify one of the included strategie");
    EXPECT_EQ(st->BetDisplayOnly, 0);
}

TEST_F(MultiFormTest, SavedStrategiesReopenAsTheyWereSaved)
{
    MultiForm& p = Form(MultiKind::Playing);
    // The number is copied because `p` is gone as soon as Form is called again.
    const int16_t n = p.MultiStratNo;
    nextPlay = 101;
    p.cmdAtt_Click(0);
    nextPlay = 102;
    p.cmdAtt_Click(1);
    p.optSpeed_Click(kByCards);
    p.name = "Cards";
    p.cmdSave_Click();
    ASSERT_TRUE(p.saved) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(st->DefBetStratNo, n);
    EXPECT_EQ(st->SimSetup.PlayStrat(0), n);
    EXPECT_EQ(caption, "Cards");

    // With this flag at -1 the form reopens the strategy named by DefBetStratNo. With the flag at
    // 0, as in the forms before, it starts a new strategy under a new number.
    st->BetAttachFlag = -1;
    st->DefBetStratNo = n;
    MultiForm& again = Form(MultiKind::Playing);
    EXPECT_EQ(again.mode, kByCards);
    EXPECT_EQ(again.SwitchHeading(), "Cards");
    EXPECT_EQ(again.name, "Cards");
    // Only row 1 was picked before the save by cards; the rows after it come back with the same
    // strategy because the save filled them.
    for (size_t k = 1; k < bet::kMultiRows; ++k)
        EXPECT_EQ(again.rows[k].name, "Play 102") << k;

    // Left at -1, the flag would make the betting form look for the playing strategy's number
    // instead of taking a new one.
    st->BetAttachFlag = 0;
    MultiForm& b = Form(MultiKind::Betting);
    const int16_t m = b.MultiStratNo;
    for (int k : {0, 1, 2}) {
        nextBet = static_cast<int16_t>(100 + k);
        b.cmdAtt_Click(k);
    }
    b.rows[1].startCard = 100;
    b.rows[2].startCard = 200;
    b.name = "Depth";
    b.cmdSave_Click();
    ASSERT_TRUE(b.saved);
    BetStrategyRecord rec;
    ASSERT_TRUE(ReadBetStrategy(cfg.dir, m, rec).ok());
    // -1 records that the strategy switches by shoe depth. The three components allow 1, 2 and 3
    // hands, and the stored limit is 3.
    EXPECT_EQ(rec.MultiDepth(), -1);
    EXPECT_EQ(rec.MaxHands(), 3);
    EXPECT_EQ(rec.ShortName(), "Depth");
    st->BetAttachFlag = -1;
    st->DefBetStratNo = m;
    MultiForm& b2 = Form(MultiKind::Betting);
    EXPECT_EQ(b2.rows[2].startCard, 200);
    EXPECT_EQ(b2.rows[2].name, "Bet 102");
    EXPECT_FALSE(b2.rows[3].enabled);
}

// What the windows save is what the engine switches by.
TEST_F(MultiFormTest, SwitchPointsReachTheEngine)
{
    // Strategy 102 is written again with a single index that 101 does not have. That cell lets the
    // engine's tables show which strategy ended up in which set.
    StrategyRecord second;
    second.setStrategyName("Play 102");
    second.setIndexTables(0, play::kHardStand, 1, 8, 6); // hard 16 against a ten: stand from +6
    ASSERT_TRUE(WriteRecord(cfg.dir / "RUZ102.dat", 1, second).ok());

    MultiForm& p = Form(MultiKind::Playing);
    const int16_t playNo = p.MultiStratNo;
    nextPlay = 101;
    p.cmdAtt_Click(0);
    nextPlay = 102;
    p.cmdAtt_Click(1);
    p.rows[1].startCard = 120;
    p.name = "Two depths";
    p.cmdSave_Click();
    ASSERT_TRUE(p.saved);

    MultiForm& b = Form(MultiKind::Betting);
    const int16_t betNo = b.MultiStratNo;
    for (int k : {0, 1, 2}) {
        nextBet = static_cast<int16_t>(100 + k);
        b.cmdAtt_Click(k);
    }
    b.optSpeed_Click(kByBankroll);
    // Both bankrolls lie above 32767, so a step between the form, the file and the engine that
    // narrowed them to 16 bits would show in the thresholds below.
    b.rows[1].bankroll = "40000";
    b.rows[2].bankroll = "90000";
    b.name = "Bankrolls";
    b.cmdSave_Click();
    ASSERT_TRUE(b.saved) << (messages.empty() ? "" : messages.back());

    // The engine reads its setup from files: the two saved numbers go into the configuration
    // records, cfg.Write stores them, and only then can NewSim load them.
    auto z = std::make_unique<ZrG>();
    z->InitSeeded(1);
    z->Path = cfg.Path();
    cfg.sp.setI16(3532, 5);
    cfg.sp.setI16(3534, 2);
    cfg.sp.setByte(1147, 6);
    cfg.ss.setI16(560, playNo);
    cfg.ss.setI16(994, betNo);
    cfg.Write();
    ASSERT_TRUE(z->NewSim("conf")) << z->LastError();
    const SetupTables& t = z->tables;
    EXPECT_EQ(t.MultiDepthPlay, -1);
    // The table is indexed by card number. The second strategy starts at card 120, so card 119
    // still belongs to set 0 and card 120 is the first of set 1.
    EXPECT_EQ(t.DepthSetNumbers[119], 0);
    EXPECT_EQ(t.DepthSetNumbers[120], 1);
    // Each set takes 300 entries and each up card 30, so the hand lies at 300 + 270 + 16 = 586.
    // The saved index of 6 is held there as 46.
    EXPECT_EQ(t.HardHitTable[static_cast<size_t>(300 + 30 * 9 + 16)], 46); // set 1 is strategy 102's
    EXPECT_EQ(t.MultiByBankroll, -1);
    EXPECT_EQ(t.MultiByStartCard, 0);
    EXPECT_EQ(t.BankrollThresholds[1], 40000);
    EXPECT_EQ(t.BankrollThresholds[2], 90000);
    EXPECT_EQ(t.BankrollThresholds[3], 999999999);
    // Each component bets its own ramp in its own columns.
    EXPECT_EQ(t.WonBetTable[BetCell(0, 7)], 1);
    // Each component has 22 columns, so the blocks start at 0, 22 and 44. The values 1, 2 and 3
    // are those SetUp wrote for strategies 100, 101 and 102.
    EXPECT_EQ(t.WonBetTable[BetCell(22, 7)], 2);
    EXPECT_EQ(t.WonBetTable[BetCell(44, 7)], 3);
}

} // namespace
} // namespace kel
