// The betting window without widgets: the modes activation takes, the command dispatcher and its
// refusals, the checks before a strategy is written, the Basic ramp's conversion into won and lost
// tables, the Advanced grid, the settings' rules, and the round trip of every built-in strategy.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bet_fixture.h"
#include "data/catalogue.h"
#include "strategy/bet/betcodes.h"
#include "strategy/bet/betlibrary.h"
#include "strategy/play/configurator.h"

namespace kel {
namespace {

using bet::BetForm;
using test::BasicRamp;

// ---- Modes ----

struct ModeCase {
    const char* name;
    // The five inputs that choose the mode, as the program state holds them: -1 for on, 0 for off,
    // and a strategy number or 0 in defBetStratNo.
    int16_t attachMode, wizardOn, defBetStratNo, attachFlag, displayOnly;
    bet::BetMode mode;
    const char* caption; // the caption's start
    int page;
    bool band, warning;
    std::set<std::string> shown; // of the library's buttons and the guided set-up's controls
    int tip;                     // TipNo; spoken unless a strategy is given
    int helpTopic;
};

// Each of these controls is checked in each mode, for being visible when the case lists it and
// hidden when it doesn't, so a control left over from another mode is noticed too.
const std::vector<std::string> kLibraryControls = {"cmdAttach", "cmdDefine", "cmdExit2", "cmdInit", "wiz(0)", "wiz(1)",
                                                   "WizTxt3"};

// The five cases share one body; the parameter carries both the inputs and the expected picture.
class Modes : public test::BetFolder, public ::testing::WithParamInterface<ModeCase> {};

// The mode is checked twice, once from ModeOf on the bare flags and once through what the form
// shows after loading and activation, so the rule and its use can't drift apart.
TEST_P(Modes, ActivationShowsTheControlsOfItsMode)
{
    const ModeCase& c = GetParam();
    // The two cases that are given strategy 120 need its file, and the copy is a user strategy
    // with the contents of a built-in one. It is made for the other cases as well, where it is
    // harmless.
    fs::copy_file(dir / "sambet30000.zr", dir / "sambet120.zr");
    st->SimSetup.setBetStrat(0, 120);
    st->AttachMode = c.attachMode;
    st->WizardOn = c.wizardOn;
    st->DefBetStratNo = c.defBetStratNo;
    st->BetAttachFlag = c.attachFlag;
    st->BetDisplayOnly = c.displayOnly;
    EXPECT_EQ(bet::ModeOf(c.attachMode, c.wizardOn, c.defBetStratNo, c.attachFlag, c.displayOnly), c.mode);
    BetForm& f = NewForm();
    f.Form_Load();
    f.Form_Activate();
    // A search from position 0 that returns 0 is a prefix test; the padding of the name field
    // after a given strategy's name is left to GivenStrategyCaptionKeepsTheWholeNameField.
    EXPECT_EQ(f.caption.rfind(c.caption, 0), 0u) << f.caption;
    EXPECT_EQ(f.page, c.page);
    EXPECT_EQ(f.bandVisible, c.band);
    EXPECT_EQ(f.ctls["text1(2)"].visible, c.warning);
    for (const std::string& name : kLibraryControls)
        EXPECT_EQ(f.ctls[name].visible, c.shown.count(name) == 1) << name;
    EXPECT_EQ(f.TipNo, c.tip);
    // With a strategy given outside attach mode the tip number is set but not spoken, so the
    // recording has to stay empty; in the other cases the tip is spoken exactly once.
    EXPECT_EQ(tips, c.defBetStratNo != 0 && c.attachMode == 0 ? std::vector<int>{} : std::vector<int>{c.tip});
    EXPECT_EQ(f.helpTopic, c.helpTopic);
    EXPECT_FALSE(f.Loading);
    EXPECT_FALSE(f.Activating);
}

// Ten characters of name and sixteen blanks. The form's caption keeps these blanks, so a
// comparison with the trimmed name would fail.
const std::string kName120 = "1-6 Spread                "; // the 26-character field as stored

// The first two cases differ only in wizardOn, and the last two only in displayOnly, which turns
// the warning on and changes the caption's first word.
INSTANTIATE_TEST_SUITE_P(
    BetWindow, Modes,
    ::testing::Values(
        ModeCase{"Attach", -1, 0, 0, 0, 0, bet::BetMode::Attach, "Attach Betting Strategy", bet::kLibraryPage, false,
                 false, {"cmdAttach", "cmdDefine", "cmdExit2"}, 49, 21},
        ModeCase{"GuidedAttach", -1, -1, 0, 0, 0, bet::BetMode::WizardAttach, "Attach Betting Strategy",
                 bet::kLibraryPage, false, false, {"cmdDefine", "wiz(0)", "wiz(1)", "WizTxt3"}, 49, 21},
        ModeCase{"DefineStart", 0, 0, 0, 0, 0, bet::BetMode::DefineStart, "Define Betting Strategy", bet::kStartPage,
                 true, false, {"cmdInit"}, 41, 34},
        ModeCase{"DefineGiven", 0, 0, 120, -1, 0, bet::BetMode::DefineGiven, "Define Betting Strategy: 1-6 Spread",
                 bet::kBasicPage, true, false, {"cmdInit"}, 30, 30},
        ModeCase{"Display", 0, 0, 120, -1, -1, bet::BetMode::Display, "Display Betting Strategy: 1-6 Spread",
                 bet::kBasicPage, true, true, {"cmdInit"}, 30, 30}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

using BetWindow = test::BetFolder;

// Compares the caption for equality, blanks at the end included, where the mode cases compare only
// its start. The opened number must also have reached BetStratNo, from which later commands take
// the strategy in hand.
TEST_F(BetWindow, GivenStrategyCaptionKeepsTheWholeNameField)
{
    fs::copy_file(dir / "sambet30000.zr", dir / "sambet120.zr");
    BetForm& f = OpenGiven(120, true);
    EXPECT_EQ(f.caption, "Display Betting Strategy: " + kName120);
    EXPECT_TRUE(f.StratOpen);
    EXPECT_EQ(st->BetStratNo[0], 120);
}

// The link's first function returns the seat counted from 0, and the label counts from 1, so 0 is
// shown as "Seat 1".
TEST_F(BetWindow, GuidedAttachStepNamesTheSeat)
{
    st->AttachMode = -1;
    st->WizardOn = -1;
    BetForm& f = NewForm({[] { return 0; }});
    f.Form_Load();
    f.Form_Activate();
    EXPECT_EQ(f.ctls["WizTxt3"].text, "Seat 1");
    EXPECT_EQ(f.ctls["SSPanel1(2)"].text, "Click on the strategy that you wish to attach and hit NEXT.");
    EXPECT_EQ(f.libraryHeader, bet::kAttachHeader);
}

// Index 0 of cmdDo_Click is "new" and index 2 is "open". Both use the library page, so the second
// command has to undo what the first one showed: the name frame goes, Delete and Rename appear,
// and the pressed tool changes over.
TEST_F(BetWindow, LibraryCommandsShowTheirButtons)
{
    BetForm& f = NewForm();
    f.Form_Load();
    f.Form_Activate();
    f.cmdDo_Click(0);
    EXPECT_EQ(f.page, bet::kLibraryPage);
    EXPECT_EQ(f.TipNo, 33);
    EXPECT_EQ(f.helpTopic, 34);
    EXPECT_EQ(f.ctls["cmdInit"].text, "Init");
    EXPECT_TRUE(f.ctls["Frame3D1(4)"].visible);
    EXPECT_EQ(f.ctls["optname"].text, " ");
    EXPECT_FALSE(f.ctls["CmdDel"].visible);
    EXPECT_FALSE(f.ctls["cmdRename"].visible);
    EXPECT_TRUE(f.tools["new"].pressed);
    EXPECT_EQ(f.ctls["SSPanel1(2)"].text, play::kNewInstruction);

    f.cmdDo_Click(2);
    EXPECT_EQ(f.TipNo, 57);
    EXPECT_EQ(f.ctls["cmdInit"].text, "Open");
    EXPECT_FALSE(f.ctls["Frame3D1(4)"].visible);
    EXPECT_TRUE(f.ctls["CmdDel"].visible);
    EXPECT_TRUE(f.ctls["cmdRename"].visible);
    EXPECT_TRUE(f.tools["open"].pressed);
    EXPECT_FALSE(f.tools["new"].pressed);
    // 41 was spoken on activation, before either command.
    EXPECT_EQ(tips, (std::vector<int>{41, 33, 57}));
}

// Going from attaching to defining clears AttachMode and remembers the origin in DefineFromAttach.
// The library opened later still has the attach header, although AttachMode is 0 by then.
TEST_F(BetWindow, DefineFromAttachKeepsTheAttachHeader)
{
    st->AttachMode = -1;
    BetForm& f = NewForm();
    f.Form_Load();
    f.Form_Activate();
    f.cmdDefine_Click();
    EXPECT_EQ(st->DefineFromAttach, -1);
    EXPECT_EQ(st->AttachMode, 0);
    EXPECT_EQ(f.page, bet::kStartPage);
    EXPECT_EQ(f.caption, "Define Betting Strategy");
    EXPECT_TRUE(f.bandVisible);
    f.DoFlip2("open");
    EXPECT_EQ(f.libraryHeader, bet::kAttachHeader);
}

// Cancelling is reported through AttachCancelled with the value -99, and the seat keeps the
// strategy it had before the window opened.
TEST_F(BetWindow, CancelLeavesTheSeat)
{
    st->AttachMode = -1;
    st->SimSetup.setBetStrat(0, 30001);
    BetForm& f = NewForm();
    f.Form_Load();
    f.Form_Activate();
    f.cmdExit2_Click();
    EXPECT_EQ(st->AttachCancelled, -99);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(st->SimSetup.BetStrat(0), 30001);
}

// ---- Commands ----

TEST_F(BetWindow, CommandsRefusedWhileDisplaying)
{
    fs::copy_file(dir / "sambet30000.zr", dir / "sambet120.zr");
    // Taken before the window opens, so that a write on opening would show up as well as one on
    // exit.
    const std::string before = Bytes(dir / "sambet120.zr");
    BetForm& f = OpenGiven(120, true);
    for (const char* c : {"new", "open", "Advanced"}) {
        // Cleared for each command, so the comparison proves one refusal per command and not a
        // message left over from the one before.
        messages.clear();
        f.DoFlip2(c);
        EXPECT_EQ(messages, std::vector<std::string>{bet::kDisplayRefused}) << c;
    }
    // "Basic" on a Basic strategy: its tool is pressed already, nothing happens.
    messages.clear();
    f.DoFlip2("Basic");
    EXPECT_TRUE(messages.empty());
    // The page tools still move, and a change is discarded.
    f.DoFlip2("Wonging");
    // Moving between pages is allowed while displaying. The box is ticked only to have a change
    // that Exit must drop; the byte comparison at the end shows that it never reached the file.
    EXPECT_EQ(f.page, bet::kWongingPage);
    f.userCheck("optOnce", true);
    f.DoFlip2("Exit");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Bytes(dir / "sambet120.zr"), before);
}

// All six page commands are refused in the same way while no strategy is open: one message, and
// the window stays on the start page.
TEST_F(BetWindow, PageCommandsNeedAnOpenStrategy)
{
    BetForm& f = NewForm();
    f.Form_Load();
    f.Form_Activate();
    for (const char* c : {"Rules", "Wonging", "Last Hand", "Bets", "Basic", "Advanced"}) {
        messages.clear();
        f.DoFlip2(c);
        EXPECT_EQ(messages, std::vector<std::string>{play::kMustOpenFirst}) << c;
        EXPECT_EQ(f.page, bet::kStartPage) << c;
    }
}

// Takes one strategy from Advanced to Basic and back. The way to Basic asks first and can be
// declined; the way back asks nothing here and rebuilds the tables from the ramp.
TEST_F(BetWindow, BasicAndAdvancedConvert)
{
    fs::copy_file(dir / "sambet30005.zr", dir / "sambet120.zr"); // an Advanced strategy
    BetForm& f = OpenGiven(120);
    EXPECT_EQ(f.page, bet::kBetTablePage);
    EXPECT_TRUE(f.tools["Advanced"].pressed);
    // "Advanced" on an Advanced strategy only stores.
    f.DoFlip2("Advanced");
    EXPECT_EQ(st->BetStrategy.IsBasic(), 0);
    EXPECT_TRUE(questions.empty());
    // "Basic" asks first; No keeps it Advanced.
    yes = false;
    // The question is recorded as title and text, joined by a colon; with the answer No the
    // strategy has to stay Advanced.
    f.DoFlip2("Basic");
    EXPECT_EQ(questions, std::vector<std::string>{std::string("Confirm: ") + bet::kConvertQuestion});
    EXPECT_EQ(st->BetStrategy.IsBasic(), 0);
    yes = true;
    f.DoFlip2("Basic");
    EXPECT_EQ(st->BetStrategy.IsBasic(), -1);
    EXPECT_EQ(f.page, bet::kBasicPage);
    // A Basic strategy shows one tab and has the Bets and Last Hand tools off; after the return to
    // Advanced there are four tabs and the Rules tool is off instead.
    EXPECT_EQ(f.tabCaptions, "Basic");
    EXPECT_FALSE(f.tools["Bets"].enabled);
    EXPECT_FALSE(f.tools["Last Hand"].enabled);
    EXPECT_TRUE(f.tools["Rules"].pressed);
    EXPECT_TRUE(f.tools["Rules"].enabled);
    EXPECT_TRUE(f.tools["Basic"].pressed);
    EXPECT_TRUE(f.boxes["opta"].enabled);
    // Back to Advanced: the ramp becomes the tables and the Last Hand table its defaults.
    st->BetStrategy.setLastHandTable(0, 0);
    // Cell 0 was set to 0 just before, so finding 3 in it afterwards proves that the conversion
    // wrote the default and didn't merely leave the old value.
    f.DoFlip2("Advanced");
    EXPECT_EQ(st->BetStrategy.IsBasic(), 0);
    EXPECT_EQ(f.page, bet::kBetTablePage);
    EXPECT_EQ(f.tabCaptions, "Basic|Parameters|Bet Table|Last Hand Table");
    EXPECT_EQ(st->BetStrategy.LastHandTable(0), 3);
    EXPECT_FALSE(f.tools["Rules"].enabled);
    EXPECT_FALSE(f.boxes["opta"].enabled);
    EXPECT_TRUE(f.boxes["optr2"].enabled);
}

// Effect 27 is used for going forward or staying on a page, 9 for going back. Opening the strategy
// records no effect, so the first command gives the first entry.
TEST_F(BetWindow, TransitionsRunByPageOrder)
{
    fs::copy_file(dir / "sambet30005.zr", dir / "sambet120.zr");
    BetForm& f = OpenGiven(120);
    f.DoFlip2("Last Hand"); // 0 -> 50
    f.DoFlip2("Bets");      // 50 -> 40
    f.DoFlip2("Bets");      // 40 -> 40
    EXPECT_EQ(effects, (std::vector<int>{27, 9, 27}));
    // This asks the conversion question, which the fixture answers with yes, and only then moves
    // back to the Basic page.
    f.DoFlip2("Basic");     // 40 -> 20
    f.DoFlip2("Wonging");   // 20 -> 30
    EXPECT_EQ(effects, (std::vector<int>{27, 9, 27, 9, 27}));
    EXPECT_EQ(sounds, 0); // sound is off
    // SetUp turned the sound off; 0 turns it on, and the next page change must play exactly one
    // sound.
    st->UserSettings.setSoundOff(0);
    f.DoFlip2("Rules");
    EXPECT_EQ(sounds, 1);
}

// Help is shown only after the strategy has been stored and written, so the ticked box must be
// found in the file and not just in the record held in memory.
TEST_F(BetWindow, HelpStoresAndWritesFirst)
{
    fs::copy_file(dir / "sambet30000.zr", dir / "sambet120.zr");
    BetForm& f = OpenGiven(120);
    f.userCheck("optOnce", true); // no handler: taken by the next store
    f.DoFlip2("Help");
    EXPECT_EQ(helpTopics, std::vector<int>{30});
    EXPECT_EQ(Read(120).EnterShoeMultipleTimes(), -1);
}

// ---- Checks before writing ----

struct RampCheck {
    // Texts as they would be typed into the ramp, with the exact message expected. An empty
    // message stands for a ramp that passes, which fits LastMessage returning an empty text.
    const char* units;
    const char* hands;
    const char* message; // empty: passes
};

// The limit is on the whole round: 100 units on 2 hands make 200 and pass, 67 on 3 make 201 and
// don't. 4294967297 is 2^32 + 1 and would become a harmless 1 if it were cut to 32 bits.
TEST_F(BetWindow, BasicRampChecks)
{
    const RampCheck cases[] = {
        {"100", "2", ""},
        {"67", "3", "Cannot bet more than 200 units in one round."},
        {"5", "", "Non-numeric cell."},
        {"abc", "1", "Non-numeric cell."},
        {"0", "1", "Must bet at least one unit without using an advanced strategy."},
        {"4", "0", "Must play at least one hand without using an advanced strategy. Fill in the Hands column."},
        {"4294967297", "1", "Cannot bet more than 200 units in one round."},
    };
    Write(120, BasicRamp(1, {1, 2}));
    for (const RampCheck& c : cases) {
        BetForm& f = OpenGiven(120);
        // Row 0 is the heading, so row 2 is the second level; column 1 holds units and column 2
        // hands. setCell skips the edit handler, which would refuse most of these texts before
        // ValidateStrategy saw them.
        f.GB.setCell(2, 1, c.units);
        f.GB.setCell(2, 2, c.hands);
        // Cleared after opening, so only the validation's own message counts.
        messages.clear();
        EXPECT_EQ(f.ValidateStrategy(), std::string(c.message).empty()) << c.units << " x " << c.hands;
        EXPECT_EQ(LastMessage(), c.message) << c.units << " x " << c.hands;
    }
}

// G1 has two heading rows and then a won and a lost row for each last bet. With last bets from 1
// up, rows 4 and 5 belong to a last bet of 2.
TEST_F(BetWindow, AdvancedCellBelowOneIsFound)
{
    fs::copy_file(dir / "sambet30007.zr", dir / "sambet120.zr");
    BetForm& f = OpenGiven(120);
    f.G1.setCell(4, 3, "8x2"); // not a number: not checked here
    EXPECT_TRUE(f.ValidateStrategy());
    f.G1.setCell(5, 6, "0");
    EXPECT_FALSE(f.ValidateStrategy());
    EXPECT_EQ(LastMessage(), "Cannot bet less than one unit.");
    // Besides refusing, the check leaves the place of the offending cell in G1Row and G1Col: here
    // the lost row of last bet 2, in the column of the fifth level.
    EXPECT_EQ(f.G1Row, 5);
    EXPECT_EQ(f.G1Col, 6);
}

struct PlayCheck {
    // start and stop are positions in the two lists: 0 off, 1 shuffle, 2 hand number, 3 running
    // count, 4 true count. The values beside them go to the spinners 50 and 51.
    int start, startValue, stop, stopValue;
    const char* message;
};

// Values are compared only when both lists name the same method. Counts must fall from start to
// stop, so 5 and 4 pass while 5 and 5 fail; hand numbers must rise, so 10 and 11 pass. Hand 10
// with running count -3 mixes two methods and passes.
TEST_F(BetWindow, EntryAndExitChecks)
{
    const PlayCheck cases[] = {
        {0, 0, 2, 5, "If Start Play is set to OFF then Stop Play must be set to OFF."},
        {3, 2, 0, 0, "If Stop Play is set to OFF then Start Play must be set to OFF."},
        {1, 0, 1, 0, "Start Play and Stop Play cannot both be set to SHUFFLE."},
        {4, 2, 3, 0, "Start Play and Stop Play cannot bet set to different Count methods (RC vs. TC.)"},
        {3, 2, 4, 0, "Start Play and Stop Play cannot bet set to different Count methods (RC vs. TC.)"},
        {3, 5, 3, 5, "Stop Play must be set to a lower RC than Start Play."},
        {3, 5, 3, 4, ""},
        {4, 1, 4, 3, "Stop Play must be set to a lower TC than Start Play."},
        {2, 10, 2, 10, "Start Play must be set to a lower Hand Number than Stop Play."},
        {2, 10, 2, 11, ""},
        {2, 10, 3, -3, ""},
        {0, 0, 0, 0, ""},
    };
    Write(120, BasicRamp(1, {1, 2}));
    for (const PlayCheck& c : cases) {
        BetForm& f = OpenGiven(120);
        // The lists come before the spinners because choosing a method sets the spinner's range: a
        // value of -3 fits a count but not a hand number.
        f.userList(3, c.start);
        f.userList(4, c.stop);
        f.userSpin(50, c.startValue);
        f.userSpin(51, c.stopValue);
        messages.clear();
        const bool passes = std::string(c.message).empty();
        EXPECT_EQ(f.ValidateStrategy(), passes) << c.start << "/" << c.stop;
        EXPECT_EQ(LastMessage(), c.message) << c.start << "/" << c.stop;
        // A refusal also brings up the page that holds the two lists, wherever the user was.
        if (!passes) {
            EXPECT_EQ(f.page, bet::kWongingPage);
        }
    }
}

// Start play is moved to running count while stop play stays off, a pair that validation refuses,
// so Exit must not close the window.
TEST_F(BetWindow, ExitRefusedKeepsTheWindowAndTheFile)
{
    Write(120, BasicRamp(1, {1, 2}));
    const std::string before = Bytes(dir / "sambet120.zr");
    BetForm& f = OpenGiven(120);
    f.userList(3, 3);
    f.DoFlip2("Exit"); // stop play still "Off"
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(f.page, bet::kWongingPage);
    EXPECT_EQ(LastMessage(), "If Stop Play is set to OFF then Start Play must be set to OFF.");
    // Only the command's own store-and-write ran; the strategy is still open.
    EXPECT_TRUE(f.StratOpen);
    // Storing and writing come before the check that refuses the exit, so the file has already
    // changed at this point.
    EXPECT_NE(Bytes(dir / "sambet120.zr"), before);
}

// ---- Ramp conversion ----

class Conversion : public test::BetFolder {
protected:
    // Writes the ramp as strategy 120, opens it, ticks the cover boxes and converts. The boxes are
    // set directly, without their handlers, so DoConv alone is responsible for the tables the
    // tests then read.
    BetForm& Convert(const BetStrategyRecord& ramp, std::initializer_list<const char*> cover = {})
    {
        Write(120, ramp);
        BetForm& f = OpenGiven(120);
        for (const char* box : cover)
            f.boxes[box].checked = true;
        f.DoConv();
        return f;
    }
    std::vector<int> Won(int row, int levels) const { return Row(row, levels, true); }
    std::vector<int> Lost(int row, int levels) const { return Row(row, levels, false); }
    // Reads the first columns of one table row. The row is the total of the last bet in units, the
    // column counts levels from the lowest one, and the value is the bet code of the next round.
    std::vector<int> Row(int row, int levels, bool won) const
    {
        std::vector<int> out;
        for (int c = 0; c < levels; ++c)
            out.push_back(won ? st->BetStrategy.WonTable(row, c) : st->BetStrategy.LostTable(row, c));
        return out;
    }
};

// The levels bet 5, 5, 5 and 10 units, so the next round can only follow a total of 5 or 10, or
// the shuffle bet of 1. Rows 5 and 10 hold the whole ramp, both after a win and after a loss.
TEST_F(Conversion, PlainRampFillsTheRowOfEachLevel)
{
    Convert(BasicRamp(1, {5, 5, 5, 10}));
    const std::vector<int> ramp{5, 5, 5, 10};
    for (int row : {5, 10}) {
        EXPECT_EQ(Won(row, 4), ramp) << row;
        EXPECT_EQ(Lost(row, 4), ramp) << row;
    }
    // The shuffle bet's row (1 unit) takes the first level's bet in every column.
    EXPECT_EQ(Won(1, 22), std::vector<int>(22, 5));
    for (int row = 0; row <= 200; ++row)
        if (row != 1 && row != 5 && row != 10) {
            // The bitwise or of the two entries is 0 only when both are 0, so one comparison
            // covers both tables.
            for (int c = 0; c < 22; ++c)
                ASSERT_EQ(st->BetStrategy.WonTable(row, c) | st->BetStrategy.LostTable(row, c), 0) << row << "," << c;
        }
}

TEST_F(Conversion, CoverOptions)
{
    // opta caps the bet after a loss at the last bet: after a lost 5 the fourth level bets 5
    // instead of 10, while the row for a win keeps the plain ramp.
    Convert(BasicRamp(1, {5, 5, 5, 10}), {"opta"});
    EXPECT_EQ(Lost(5, 4), (std::vector<int>{5, 5, 5, 5}));
    EXPECT_EQ(Won(5, 4), (std::vector<int>{5, 5, 5, 10}));

    // optf caps the next bet at twice the last one, after a win as well as a loss. After 1 unit
    // the levels 2, 4, 8 become 2, 2, 2; after 2 units only the 8 is cut, to 4. After 8 units the
    // cap of 16 changes nothing.
    Convert(BasicRamp(1, {1, 2, 4, 8}), {"optf"});
    EXPECT_EQ(Won(1, 4), (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(Lost(2, 4), (std::vector<int>{1, 2, 4, 4}));
    EXPECT_EQ(Won(8, 4), (std::vector<int>{1, 2, 4, 8}));

    // optb keeps the bet after a win from falling below the last one: after a won 2 the first
    // level bets 2 instead of 1, and after a won 4 all levels bet 4. A loss leaves the ramp alone.
    Convert(BasicRamp(1, {1, 2, 4}), {"optb"});
    EXPECT_EQ(Won(2, 3), (std::vector<int>{2, 2, 4}));
    EXPECT_EQ(Won(4, 3), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(Lost(4, 3), (std::vector<int>{1, 2, 4}));

    // optf2 sets a floor at half the last bet: after 4 units the first level bets 2 instead of 1,
    // while after 2 units the floor is 1 and nothing changes.
    Convert(BasicRamp(1, {1, 2, 4}), {"optf2"});
    EXPECT_EQ(Lost(4, 3), (std::vector<int>{2, 2, 4}));
    EXPECT_EQ(Won(2, 3), (std::vector<int>{1, 2, 4}));
}

// Code 1001 is two hands of one unit, since a code is 1000 times the extra hands plus the units.
// Its total is 2, yet row 1 must also carry the full ramp here, not the first level's bet in each
// column as in the plain case.
TEST_F(Conversion, TwoHandsAtTheFirstLevelFillRowOne)
{
    BetForm& f = Convert(BasicRamp(0, {1, 2, 4}, {2, 1, 1}));
    const std::vector<int> ramp{1001, 2, 4};
    EXPECT_EQ(Won(1, 3), ramp);
    EXPECT_EQ(Won(2, 3), ramp);
    EXPECT_EQ(st->BetStrategy.MaxHands(), 2);
    // The grid shows both rows.
    EXPECT_EQ(f.G1.cell(2, 0), "1");
    EXPECT_EQ(f.G1.cell(2, 2), "2x1");
}

// One hand of 4 and two hands of 2 both make a total of 4, so both levels claim row 4. The entry
// of the second level stays, and the cap of opta is then that level's own bet: 1002 remains 1002.
TEST_F(Conversion, TheHigherLevelWinsASharedTotal)
{
    Convert(BasicRamp(0, {4, 2}, {1, 2}), {"opta"});
    EXPECT_EQ(Lost(4, 2), (std::vector<int>{4, 1002})); // capped at 1002 (second level), not at 4
}

// Totals of 0 and 300 have no row of their own. They still appear as bets inside the row of the
// valid level, just as typed, which is why row 2 reads 2, 0, 300.
TEST_F(Conversion, LevelsOutsideOneTo200UnitsFillNoRow)
{
    Write(120, BasicRamp(1, {2, 3, 4}));
    BetForm& f = OpenGiven(120);
    // The cells are changed in the grid behind the handler's back; the conversion has to take the
    // ramp from there and not from the record that was opened.
    f.GB.setCell(2, 1, "0");
    f.GB.setCell(3, 1, "300");
    f.DoConv();
    for (int c = 0; c < 22; ++c) {
        EXPECT_EQ(st->BetStrategy.WonTable(0, c), 0);
        EXPECT_EQ(st->BetStrategy.LostTable(0, c), 0);
    }
    EXPECT_EQ(Won(2, 3), (std::vector<int>{2, 0, 300}));
}

// ---- Grids ----

TEST_F(BetWindow, RampCellChecks)
{
    Write(120, BasicRamp(1, {5, 10}));
    BetForm& f = OpenGiven(120);
    const struct {
        int col;
        const char* text;
        const char* message;
    } cases[] = {
        {1, "x", "Invalid numeric"},
        {2, "8", "Cannot play more than seven hands"},
        {1, "0", "Must bet at least one unit without using an advanced strategy."},
        {1, "-70000", "Must bet at least one unit without using an advanced strategy."},
        {2, "0", "Must play at least one hand without using an advanced strategy. Fill in the Hands column."},
        {1, "201", "Cannot bet more than 200 units in one round."},
        {1, "4294967297", "Cannot bet more than 200 units in one round."},
        {2, "7", "Cannot bet more than 200 units in one round."}, // with 10 units... set below
    };
    // Only the grid gets 30, the record stays at 10. The check of the hands column multiplies by
    // the cell, so 7 hands make 210 and are refused.
    f.GB.setCell(2, 1, "30");
    for (const auto& c : cases) {
        messages.clear();
        f.GB_AfterEdit(2, c.col, c.text);
        EXPECT_EQ(LastMessage(), c.message) << c.text;
        // A refused entry empties its cell and asks, through reopen, for the cell to be edited
        // again. The record keeps its last accepted values, 10 units on 1 hand.
        EXPECT_EQ(f.GB.cell(2, c.col), "") << c.text;
        EXPECT_EQ(f.reopen.grid, "GB");
        EXPECT_EQ(st->BetStrategy.BasicUnits(1), 10) << c.text;
        EXPECT_EQ(st->BetStrategy.BasicHands(1), 1) << c.text;
        // The refusals in column 1 empty the units cell, and the next case needs it filled.
        f.GB.setCell(2, 1, "30");
    }
    messages.clear();
    // 6 hands of 30 units make 180, which is within the limit, so only now does the record change.
    f.GB_AfterEdit(2, 2, "6");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(st->BetStrategy.BasicHands(1), 6);
    // Halves are rounded to the even neighbour, so 2.5 is stored as 2.
    f.GB_AfterEdit(2, 1, "2.5");
    EXPECT_EQ(st->BetStrategy.BasicUnits(1), 2);
}

TEST_F(BetWindow, AdvancedCellsAndTheRowsTheyReach)
{
    fs::copy_file(dir / "sambet30005.zr", dir / "sambet120.zr"); // rows 1, 2, 3, 5
    BetForm& f = OpenGiven(120);
    // Two heading rows and a pair for each of the last bets 1, 2, 3 and 5.
    EXPECT_EQ(f.G1.rows(), 2 + 2 * 4);
    EXPECT_EQ(f.G1.cell(0, 2), "No Count");
    EXPECT_EQ(f.G1.cell(1, 2), "");
    // 2 heading rows plus 2 pairs give row 6 for a won round of 3 units and row 7 for a lost one.
    const int won3 = 6; // rows 1, 2 come first
    ASSERT_EQ(f.G1.cell(won3, 0), "3");
    // A won round of 3 units now goes to 10 instead of 5: still four rows, the layout stays.
    f.G1_AfterEdit(won3, 2, "2x5");
    EXPECT_TRUE(messages.empty());
    // 2x5 is stored as 1005, two hands of five units, and counts as a last bet of 10 for the rows.
    // The 10 takes the place of the 5, which nothing leads to any more, so the number of rows
    // stays the same.
    EXPECT_EQ(st->BetStrategy.WonTable(3, 0), 1005);
    EXPECT_EQ(f.G1.rows(), 2 + 2 * 4);
    // A lost round of 3 units going to 5 brings last bet 5 back: a pair of rows more.
    f.G1_AfterEdit(won3 + 1, 2, "5");
    EXPECT_EQ(st->BetStrategy.LostTable(3, 0), 5);
    // The last bets are now 1, 2, 3, 5 and 10, in rising order: the 5 is put in before the 10,
    // whose pair therefore starts at row 2 + 2 * 4 = 10.
    EXPECT_EQ(f.G1.rows(), 2 + 2 * 5);
    EXPECT_EQ(f.G1.cell(won3, 2), "2x5");
    EXPECT_EQ(f.G1.cell(2 + 2 * 4, 0), "10");

    const struct {
        const char* text;
        const char* message;
        bool reopened;
    } refused[] = {
        {"8x1", "Invalid input", false},
        {"0x5", "Invalid input", false},
        {"-3", "Invalid input", false},
        {"3x70", "Total bet in a round cannot exceed 200 units", true},
        {"250", "Total bet in a round cannot exceed 200 units", true},
        {"4294967297", "Total bet in a round cannot exceed 200 units", true},
    };
    for (const auto& c : refused) {
        // Reset for each case, since a total above the limit reopens the cell and input of the
        // wrong form does not.
        f.reopen = {};
        f.G1_AfterEdit(won3 + 1, 2, c.text);
        EXPECT_EQ(LastMessage(), c.message) << c.text;
        // In both kinds of refusal the cell is emptied and the table keeps the 5 entered before.
        EXPECT_EQ(f.G1.cell(won3 + 1, 2), "") << c.text;
        EXPECT_EQ(st->BetStrategy.LostTable(3, 0), 5) << c.text;
        EXPECT_EQ(f.reopen.grid == "G1", c.reopened) << c.text;
    }
}

TEST_F(BetWindow, StoreCompletesTheTablesAndCountsHands)
{
    fs::copy_file(dir / "sambet30007.zr", dir / "sambet120.zr"); // Advanced, levels 0..9, rows 1..10
    BetForm& f = OpenGiven(120);
    ASSERT_EQ(f.G1.cell(2, 0), "1");
    // Row 2 is the won row of last bet 1 and column 4 the third level, which is +2 here because
    // the levels start at 0.
    f.G1_AfterEdit(2, 4, "3x10"); // after a won round of 1 unit at +2: three hands of 10
    // The two boxes are twins on the two pages. They are set directly, so no handler brings them
    // into line and both must be ticked by hand.
    f.boxes["optr2"].checked = f.boxes["optr"].checked = true;
    f.userSpin(2, 4);
    f.StoreStrategy();
    const BetStrategyRecord& r = st->BetStrategy;
    // The largest number of hands in the tables is 3, from 3x10; the shuffle bet's 4 hands count
    // too and win.
    EXPECT_EQ(r.MaxHands(), 4);
    EXPECT_EQ(r.WonTable(1, 2), 2010);
    // Counts above the range bet like its highest level.
    for (int row = 1; row <= 10; ++row)
        for (int c = 0; c < 22; ++c) {
            // Each of the 22 columns has to be filled, also beyond the strategy's own ten levels;
            // columns 10 to 21 repeat column 9.
            ASSERT_GT(r.WonTable(row, c), 0) << row << "," << c;
            if (c > 9) {
                ASSERT_EQ(r.LostTable(row, c), r.LostTable(row, 9)) << row << "," << c;
            }
        }
    // The new last bet of 30 units has no bets yet: it can't be saved so.
    EXPECT_EQ(f.G1.cell(f.G1.rows() - 2, 0), "30");
    // Betting 3x10 makes 30 a possible last bet and adds a pair of rows for it at the end, still
    // empty. Validation stops at the first of the two, the won row, two from the bottom.
    EXPECT_FALSE(f.ValidateStrategy());
    EXPECT_EQ(LastMessage(), "Cannot bet less than one unit.");
    EXPECT_EQ(f.G1Row, f.G1.rows() - 2);
}

TEST_F(BetWindow, RowsWithoutBetsOfTheirOwnBetLikeTheNextHigherOne)
{
    fs::copy_file(dir / "sambet30005.zr", dir / "sambet120.zr"); // rows 1, 2, 3, 5
    BetForm& f = OpenGiven(120);
    // Only the record is cleared; the grid still shows the bets, so the store must bring rows 1,
    // 2, 3 and 5 back from it.
    for (int row = 1; row <= 5; ++row)
        for (int c = 0; c < 22; ++c) {
            st->BetStrategy.setWonTable(row, c, 0);
            st->BetStrategy.setLostTable(row, c, 0);
        }
    f.StoreStrategy();
    const BetStrategyRecord& r = st->BetStrategy;
    // Row 4 has no line in the grid because no bet leads to a total of 4. The store fills it from
    // row 5, the next row above it that has bets.
    EXPECT_EQ(r.WonTable(4, 0), r.WonTable(5, 0));
    EXPECT_EQ(r.WonTable(4, 0), 1);
    EXPECT_EQ(r.WonTable(3, 7), 5);
    EXPECT_EQ(r.WonTable(0, 0), 0); // row 0 stays as it was
}

TEST_F(BetWindow, LastHandTableAndItsDefaults)
{
    Write(120, BasicRamp(1, {1, 2}));
    BetForm& f = OpenGiven(120);
    // The table has two columns from row 2 on, so a picked cell is numbered (row - 2) * 2 + column
    // - 1: row 5, column 1 gives 6, and row 2, column 2 gives 1.
    f.G2_CellPicked(5, 1); // Tie below the pivot
    EXPECT_TRUE(f.G2inVisible);
    EXPECT_EQ(f.G2inItems, (std::vector<std::string>{"Won", "Lost", "Last bet"}));
    EXPECT_EQ(f.LastHandCell, 6);
    // The list opens on the value the cell holds, here the 1 that BasicRamp wrote. The value is
    // the position in the list, so picking position 2 stores 2.
    EXPECT_EQ(f.G2inIndex, 1);
    f.G2in_Click(2);
    EXPECT_EQ(st->BetStrategy.LastHandTable(6), 2);
    EXPECT_EQ(f.G2.cell(5, 1), "Last Bet");
    EXPECT_FALSE(f.G2inVisible);
    f.G2_CellPicked(2, 2);
    EXPECT_EQ(f.LastHandCell, 1);
    EXPECT_EQ(f.G2inItems.size(), 4u);
    // Picking a heading must leave the chosen cell as it was, otherwise a following choice in the
    // list would go to the wrong place.
    f.G2_CellPicked(1, 1); // a heading
    EXPECT_EQ(f.LastHandCell, 1);

    auto cells = [this] {
        std::vector<int> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(st->BetStrategy.LastHandTable(i));
        return v;
    };
    f.cmdReset_Click();
    // The first six cells have the same default either way; the box opte only turns the last two
    // from 1 and 0 into 2 and 2.
    EXPECT_EQ(cells(), (std::vector<int>{3, 3, 3, 3, 3, 3, 1, 0}));
    f.boxes["opte"].checked = true;
    f.cmdReset_Click();
    EXPECT_EQ(cells(), (std::vector<int>{3, 3, 3, 3, 3, 3, 2, 2}));
}

TEST_F(BetWindow, CountLabels)
{
    bool half = false;
    // Eight levels from -2 to 5. The lowest and the highest label carry a comparison sign, because
    // counts beyond the range bet like its ends.
    Write(120, BasicRamp(-2, {1, 1, 1, 1, 1, 1, 1, 2}));
    st->SimSetup.setBetStrat(0, 120);
    st->DefBetStratNo = 120;
    st->BetAttachFlag = -1;
    // The link's second function is asked for half points whenever labels are made. It captures
    // the variable by reference, so the test can switch it while the form is open; OpenGiven
    // passes no link and can't be used here.
    BetForm& f = NewForm({nullptr, [&half] { return half; }});
    f.Form_Load();
    f.Form_Activate();
    std::vector<std::string> labels;
    for (int i = 0; i < f.GB.rows(); ++i)
        labels.push_back(f.GB.cell(i, 0));
    EXPECT_EQ(labels, (std::vector<std::string>{"TC", "<=-2", "-1", "0", "1", "2", "3", "4", ">=5"}));
    EXPECT_EQ(f.G1.cell(1, 2), "-2<=");
    EXPECT_EQ(f.G1.cell(1, 9), "5>=");
    EXPECT_EQ(f.G1.cell(0, 5), "True Count");
    half = true;
    // In half points a level is shown divided by two, so -1 becomes minus one half and 5 becomes
    // two and a half; the levels themselves don't change.
    f.DoFcnt();
    EXPECT_EQ(f.GB.cell(2, 0), "-\xC2\xBD");
    EXPECT_EQ(f.GB.cell(8, 0), ">=2\xC2\xBD");

    // A range of a single level covers each count, so neither the heading nor the row has a label.
    Write(121, BasicRamp(3, {4}));
    BetForm& g = OpenGiven(121);
    EXPECT_EQ(g.GB.rows(), 2);
    EXPECT_EQ(g.GB.cell(0, 0), "");
    EXPECT_EQ(g.GB.cell(1, 0), "");
}

// ---- Settings ----

TEST_F(BetWindow, CountRangeSpinners)
{
    Write(120, BasicRamp(2, {3}));
    BetForm& f = OpenGiven(120);
    // The call returns true because 3 is within the spinner's own range; the handler then puts the
    // value back to 2, since Start may not pass End.
    EXPECT_TRUE(f.userSpin(4, 3)); // Start above End steps back
    EXPECT_EQ(f.sp[4].value, 2);
    EXPECT_EQ(st->BetStrategy.LowestLevel(), 2);

    // -10 to 11 are already 22 levels, the full width of the tables.
    Write(121, BasicRamp(-10, std::vector<int>(22, 1)));
    BetForm& g = OpenGiven(121);
    ASSERT_EQ(g.sp[3].value, 11);
    // End 12 with Start -10 would make 23 levels, so Start moves up to -9. The spinners 16 and 0
    // are the twins of 4 and 3 and must follow, and CountOffset, one above the lowest level,
    // becomes -8.
    g.userSpin(3, 12); // at most 22 levels: Start follows
    EXPECT_EQ(g.sp[4].value, -9);
    EXPECT_EQ(g.sp[16].value, -9);
    EXPECT_EQ(g.sp[0].value, 12);
    EXPECT_EQ(st->BetStrategy.CountOffset(), -8);
    EXPECT_EQ(st->BetStrategy.LevelBase(), -1);
    EXPECT_EQ(g.GB.rows(), 23);

    g.userSpin(16, -5); // the Advanced page's twin moves the Basic page's spinner
    EXPECT_EQ(g.sp[4].value, -5);
    EXPECT_EQ(st->BetStrategy.CountOffset(), -4);
    // A value outside the spinner's range is refused at once, and the false result says so.
    EXPECT_FALSE(g.userSpin(16, 51)); // outside the range
}

TEST_F(BetWindow, ShuffleBetSpinners)
{
    BetStrategyRecord r = BasicRamp(1, {1, 2});
    r.setResetAfterShuffle(-1);
    // Ten units on five hands make 50. One unit more would be 55 and one hand more 60; both are
    // stepped back, whichever page's spinner is used.
    r.setShuffleBet(10);
    r.setShuffleHands(5);
    Write(120, r);
    BetForm& f = OpenGiven(120);
    for (int i : {5, 6, 19, 2}) {
        const int before = f.sp[i].value;
        f.userSpin(i, before + 1);
        EXPECT_EQ(f.sp[i].value, before) << i;
    }
    // Spinner 2 is the twin of 6, so both show 4 hands. The shuffle code follows as 3 extra hands
    // times 1000 plus 10 units, 3010.
    f.userSpin(6, 4);
    EXPECT_EQ(f.sp[2].value, 4);
    EXPECT_EQ(st->BetStrategy.ShuffleHands(), 4);
    EXPECT_EQ(st->BetStrategy.ShuffleCode(), 3010);
    // Reset after shuffle off: one hand of one unit, spinners off on both pages.
    f.userCheck("optr2", false);
    // The box optr is the twin of optr2 and is cleared with it.
    EXPECT_FALSE(f.boxes["optr"].checked);
    for (int i : {5, 6, 19, 2}) {
        EXPECT_EQ(f.sp[i].value, 1) << i;
        EXPECT_FALSE(f.sp[i].enabled) << i;
    }
    EXPECT_EQ(st->BetStrategy.ShuffleBet(), 1);
    EXPECT_EQ(st->BetStrategy.ShuffleHands(), 1);
}

TEST_F(BetWindow, EntryAndExitLists)
{
    Write(120, BasicRamp(1, {1, 2}));
    bool half = false;
    st->SimSetup.setBetStrat(0, 120);
    st->DefBetStratNo = 120;
    st->BetAttachFlag = -1;
    BetForm& f = NewForm({nullptr, [&half] { return half; }});
    f.Form_Load();
    f.Form_Activate();
    // List 3 belongs to spinner 50 and list 4 to spinner 51. Hand numbers run from 1 to 100.
    f.userList(3, 2);
    EXPECT_TRUE(f.sp[50].enabled);
    EXPECT_EQ(f.sp[50].min, 1);
    EXPECT_EQ(f.sp[50].max, 100);
    f.userList(3, 1);
    // Choosing shuffle disables the spinner but leaves its range alone, while choosing off, as
    // list 4 shows below, disables it and sets 0 to 100.
    EXPECT_FALSE(f.sp[50].enabled);
    EXPECT_EQ(f.sp[50].min, 1);
    // A count is chosen first, so that off has a different range to replace.
    f.userList(4, 4);
    f.userList(4, 0);
    EXPECT_FALSE(f.sp[51].enabled);
    EXPECT_EQ(f.sp[51].min, 0);
    EXPECT_EQ(f.sp[51].max, 100);
    // The stop list must not touch the start spinner, which keeps its minimum of 1.
    EXPECT_EQ(f.sp[50].min, 1);
    f.userList(3, 4);
    EXPECT_EQ(f.sp[50].min, -40);
    EXPECT_EQ(f.sp[50].max, 40);
    half = true;
    f.userSpin(50, 5);
    EXPECT_TRUE(f.ctls["FCnt(10)"].visible);
    // The label beside the spinner shows 5 as two and a half, but the record below still holds the
    // plain 5.
    EXPECT_EQ(f.ctls["FCnt(10)"].text, "2\xC2\xBD");
    EXPECT_EQ(st->BetStrategy.StartPlayMode(), 4);
    EXPECT_EQ(st->BetStrategy.StartPlayValue(), 5);
}

TEST_F(BetWindow, RunningCountBoxes)
{
    Write(120, BasicRamp(1, {1, 2}));
    BetForm& f = OpenGiven(120);
    st->BetStrategy.setLastHandTable(0, 1);
    // Cell 0 was set to 1 so that the two boxes can be told apart: this one leaves the Last Hand
    // table alone, the Basic page's one writes the default 3 back. Both keep the twin box and the
    // headings in step.
    f.userCheck("optrun2", true); // the Advanced page's box: headings only
    EXPECT_TRUE(f.boxes["optrun"].checked);
    EXPECT_EQ(st->BetStrategy.RunningCount(), -1);
    EXPECT_EQ(f.G1.cell(0, 2), "Running Count");
    EXPECT_EQ(st->BetStrategy.LastHandTable(0), 1);
    f.userCheck("optrun", false); // the Basic page's box: defaults and fresh tables
    EXPECT_EQ(st->BetStrategy.RunningCount(), 0);
    EXPECT_EQ(st->BetStrategy.LastHandTable(0), 3);
    EXPECT_EQ(f.G1.cell(0, 2), "True Count");
}

// ---- Library ----

TEST_F(BetWindow, NewStrategyFromABase)
{
    BetForm& f = NewForm();
    f.Form_Load();
    f.Form_Activate();
    f.DoFlip2("new");
    // The missing selection is reported before the missing name, and neither refusal may leave a
    // file behind.
    f.cmdInit_Click();
    EXPECT_EQ(LastMessage(), play::kMustSelect);
    f.SelectNode(bet::BetNodeOfNumber(f.nodes, 30002));
    f.cmdInit_Click();
    EXPECT_EQ(LastMessage(), play::kFillName);
    EXPECT_FALSE(fs::exists(dir / "sambet100.zr"));
    f.setName("A name longer than twenty-six characters");
    f.cmdInit_Click();
    ASSERT_TRUE(fs::exists(dir / "sambet100.zr"));
    EXPECT_EQ(st->BetStratNo[0], 100);
    // The number given out is remembered in the settings and written to their file at once, so the
    // next new strategy goes on from there.
    EXPECT_EQ(st->UserSettings.LastBetStratNo(), 100);
    UserSettingsRecord stored;
    ASSERT_TRUE(st->SettingsFile.read(1, stored));
    EXPECT_EQ(stored.LastBetStratNo(), 100);
    // The name field takes 26 characters, so the typed name ends after "twenty-".
    EXPECT_EQ(Read(100).StratName(), "A name longer than twenty-");
    EXPECT_EQ(f.caption, "Define Betting Strategy: A name longer than twenty-");
    EXPECT_TRUE(f.StratOpen);
    EXPECT_EQ(st->BetStratDirty, -1);
    EXPECT_EQ(f.page, bet::kBasicPage);
    EXPECT_EQ(f.CurCommand, "Rules");
    // Everything but the name is the base's.
    BetStrategyRecord base = Read(30002), copy = Read(100);
    // The setter cuts this name to the same 26 characters the copy has; with the names equal, the
    // comparison covers the rest of the record.
    base.setStratName("A name longer than twenty-six");
    EXPECT_TRUE(base == copy);

    // An Advanced base opens on the bet table; the next number is 101.
    f.DoFlip2("new");
    f.SelectNode(bet::BetNodeOfNumber(f.nodes, 30005));
    // The name box starts with one blank, which is refused; a box emptied by the user passes and
    // gives an empty name.
    f.setName("");
    f.cmdInit_Click();
    EXPECT_EQ(st->BetStratNo[0], 101);
    EXPECT_EQ(f.page, bet::kBetTablePage);
    EXPECT_EQ(Read(101).StratName(), "");
}

TEST_F(BetWindow, NewNumbersPassOverFilesAndStopBeforeTheBuiltIns)
{
    Write(100, BasicRamp(1, {1}));
    Write(102, BasicRamp(1, {1}));
    int16_t last = 0;
    // Counting starts at 100 even when the last number is 0. 100 exists, so 101 is given; from 101
    // the file 102 is passed over and 103 follows.
    ASSERT_TRUE(bet::NextBetStrategyNo(dir, last));
    EXPECT_EQ(last, 101);
    ASSERT_TRUE(bet::NextBetStrategyNo(dir, last));
    EXPECT_EQ(last, 103);
    last = 29998;
    ASSERT_TRUE(bet::NextBetStrategyNo(dir, last));
    EXPECT_EQ(last, 29999);
    // 30000 is the first built-in number, so after 29999 nothing is left. The call fails and
    // leaves the last number as it was, so it can be repeated without harm.
    const Status none = bet::NextBetStrategyNo(dir, last);
    EXPECT_FALSE(none);
    EXPECT_EQ(last, 29999);
    // The largest 16-bit number, which can't be counted up without overflow, has to fail too.
    last = 32767;
    EXPECT_FALSE(bet::NextBetStrategyNo(dir, last));

    // The window refuses New then and writes nothing, built-in files included.
    const std::string builtIn = Bytes(dir / "sambet30000.zr");
    // The window takes the remembered number as its starting point, so this setting alone uses up
    // the range.
    st->UserSettings.setLastBetStratNo(29999);
    BetForm& f = NewForm();
    f.Form_Load();
    f.Form_Activate();
    f.DoFlip2("new");
    f.SelectNode(bet::BetNodeOfNumber(f.nodes, 30001));
    f.setName("Late");
    f.cmdInit_Click();
    EXPECT_EQ(LastMessage(), none.message());
    EXPECT_FALSE(f.StratOpen);
    EXPECT_EQ(st->UserSettings.LastBetStratNo(), 29999);
    EXPECT_EQ(Bytes(dir / "sambet30000.zr"), builtIn);
    EXPECT_EQ(f.page, bet::kLibraryPage);
}

TEST_F(BetWindow, BuiltInStrategiesAreNeverWritten)
{
    // Opening, editing, changing pages and leaving would each have a chance to write; the bytes
    // must still be the same at the end.
    const std::string before = Bytes(dir / "sambet30000.zr");
    BetForm& f = OpenGiven(30000);
    f.GB_AfterEdit(1, 1, "3");
    f.userCheck("optOnce", true);
    f.DoFlip2("Wonging");
    f.DoFlip2("Exit");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Bytes(dir / "sambet30000.zr"), before);
    BetStrategyRecord rec;
    // Writing to a built-in number reports success but does nothing: the empty record's name must
    // not turn up in the file.
    EXPECT_TRUE(WriteBetStrategy(dir, 30007, rec));
    EXPECT_NE(Read(30007).StratName(), "");
}

TEST_F(BetWindow, TreeListsTheLibrary)
{
    // Takes away the built-in files, so the folder holds just the files written below. The "new"
    // tree at the end must list the built-in strategies all the same.
    for (int n = 30000; n <= 30007; ++n)
        fs::remove(dir / ("sambet" + std::to_string(n) + ".zr"));
    auto named = [](const char* name, bool multi = false) {
        BetStrategyRecord r;
        r.setStratName(name);
        r.setMultiDepth(multi ? -1 : 0);
        r.setComponentNo(0, multi ? 151 : 0);
        return r;
    };
    Write(20, named("STRATEGY 20"));
    Write(21, named("Twenty-one"));
    Write(34, named("Strategy 34"));
    Write(16, named("Sixteen"));
    Write(30, named("Thirty"));
    Write(150, named("Multi", true));
    Write(151, named("beta"));
    Write(152, named("Alpha"));
    // A name without a number and a file too short for a record must both be passed over without
    // an error.
    ASSERT_TRUE(WriteFileAtomic(dir / "sambetabc.zr", std::string("x")));
    ASSERT_TRUE(WriteFileAtomic(dir / "sambet160.zr", std::string("short")));
    // The prefix and the extension are matched in either case, and the leading zero stays part of
    // the key.
    fs::copy_file(dir / "sambet151.zr", dir / "SAMBET0153.ZR");

    // Finds the node with the parent's key and returns the keys of its children in the order they
    // are shown.
    auto keys = [](const std::vector<play::TreeNode>& nodes, const std::string& parent) {
        std::vector<std::string> out;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].key == parent)
                for (int k : play::ShownChildren(nodes, static_cast<int>(i)))
                    out.push_back(nodes[static_cast<size_t>(k)].key);
        return out;
    };
    const auto open = bet::BetTree(dir, {"open", false, false, false});
    EXPECT_EQ(open.front().key, bet::kBetRootKey);
    EXPECT_EQ(keys(open, bet::kBetRootKey), std::vector<std::string>{bet::kUserFolder});
    // Sorted by name without regard to case: Alpha, beta, beta, Strategy 34, Twenty-one. The
    // multi-depth strategy 150 is left out here, and so are 16, 20 and 30.
    EXPECT_EQ(keys(open, bet::kUserFolder), (std::vector<std::string>{"152", "151", "0153", "34", "21"}));

    // With the last two switches on, multi-depth strategies get a folder of their own and the
    // entries show their file names.
    const auto multi = bet::BetTree(dir, {"open", false, true, true});
    EXPECT_EQ(keys(multi, bet::kBetRootKey), (std::vector<std::string>{bet::kMultiDepthFolder, bet::kUserFolder}));
    EXPECT_EQ(keys(multi, bet::kMultiDepthFolder), std::vector<std::string>{"150"});
    for (const auto& n : multi)
        if (n.key == "151") {
            EXPECT_EQ(n.text, "beta [sambet151.zr]");
        }

    const auto create = bet::BetTree(dir, {"new", false, false, false});
    EXPECT_EQ(keys(create, bet::kBetRootKey),
              (std::vector<std::string>{bet::kStandardFolder, bet::kAdvancedFolder, bet::kUserFolder}));
    EXPECT_EQ(keys(create, bet::kStandardFolder), (std::vector<std::string>{"30006", "30000", "30001", "30002", "30003"}));
    EXPECT_EQ(keys(create, bet::kAdvancedFolder), (std::vector<std::string>{"30004", "30005", "30007"}));
    // The position in the flat node list: the root, one folder with its five strategies, the
    // second folder and 30004 come first, which makes 0 to 8. An unknown number gives -1.
    EXPECT_EQ(bet::BetNodeOfNumber(create, 30005), 9);
    EXPECT_EQ(bet::BetNodeOfNumber(create, 777), -1);
}

TEST_F(BetWindow, AttachWritesTheTargetAndCloses)
{
    struct Target {
        int16_t heat, zone;
    };
    // One round each for the seat, a heat row and a zone. Where both slots are 0 the target is the
    // seat.
    for (const Target t : {Target{0, 0}, Target{1, 0}, Target{0, 3}}) {
        st->AttachMode = -1;
        st->HeatBetSlot = t.heat;
        st->ZoneBetSlot = t.zone;
        // Set again in each round, because the round before has written its choice into one of
        // these places.
        st->SimSetup.setBetStrat(2, 30003);
        st->SimParam.setHeatStrat(1, 30001);
        st->SimParam.setTrackStrat(3, 30001);
        st->BetStratNo[0] = t.heat || t.zone ? 30001 : 0; // as the heat row's and the zone's openers set it
        std::string seatCaption, heatCaption, zoneCaption;
        // The link's functions in order: the seat, half points (not needed here), and the captions
        // for seat, heat row and zone.
        BetForm& f = NewForm({[] { return 2; }, nullptr, [&](const std::string& s) { seatCaption = s; },
                              [&](int, const std::string& s) { heatCaption = s; },
                              [&](int k, const std::string& s) { zoneCaption = std::to_string(k) + s; }});
        f.Form_Load();
        f.Form_Activate();
        ASSERT_GE(f.selectedNode, 0);
        // Preselected: the strategy of the seat, heat row or zone.
        EXPECT_EQ(f.nodes[static_cast<size_t>(f.selectedNode)].key, t.heat || t.zone ? "30001" : "30003");
        f.SelectNode(bet::BetNodeOfNumber(f.nodes, 30004));
        const int before = closed;
        f.cmdInit_Click();
        EXPECT_EQ(closed, before + 1);
        // The window leaves the library page and closes; the chosen number is in BetStratNo
        // whatever the target was.
        EXPECT_EQ(f.page, bet::kNullPage);
        EXPECT_EQ(st->BetStratNo[0], 30004);
        if (t.heat) {
            EXPECT_EQ(st->SimParam.HeatStrat(1), 30004);
            EXPECT_EQ(st->SimParam.HeatStratName(1), "Depth Charging");
            EXPECT_EQ(heatCaption, "Depth Charging");
            // A choice for a heat row must not reach the seat, which keeps 30003.
            EXPECT_EQ(st->SimSetup.BetStrat(2), 30003);
        } else if (t.zone) {
            EXPECT_EQ(st->SimParam.TrackStrat(3), 30004);
            // The caption function gets 1 as its first argument although the zone slot is 3, so
            // the two numbers must not be taken for each other.
            EXPECT_EQ(zoneCaption, "1Depth Charging");
        } else {
            EXPECT_EQ(st->SimSetup.BetStrat(2), 30004);
            EXPECT_EQ(seatCaption, "Depth Charging");
        }
    }
}

TEST_F(BetWindow, GuidedStepsCountAndAttach)
{
    st->AttachMode = -1;
    st->WizardOn = -1;
    st->WizardStep = 4;
    st->SimSetup.setBetStrat(0, 777); // not in the tree: nothing preselected
    BetForm& f = NewForm();
    f.Form_Load();
    f.Form_Activate();
    EXPECT_EQ(f.selectedNode, -1);
    // Button 0 goes back: it counts the step down, needs no selection and leaves the close hook
    // alone. Button 1 goes on, and only with a strategy selected does it attach, count up and
    // close.
    f.wiz_Click(0);
    EXPECT_EQ(st->WizardStep, 3);
    EXPECT_EQ(closed, 0);
    f.wiz_Click(1);
    EXPECT_EQ(LastMessage(), play::kMustSelect);
    EXPECT_EQ(closed, 0);
    f.SelectNode(bet::BetNodeOfNumber(f.nodes, 30006));
    f.wiz_Click(1);
    EXPECT_EQ(st->WizardStep, 4);
    EXPECT_EQ(st->SimSetup.BetStrat(0), 30006);
    EXPECT_EQ(closed, 1);
}

TEST_F(BetWindow, DeleteAsksAndRemovesOneUserFile)
{
    Write(140, BasicRamp(1, {1}));
    Write(141, BasicRamp(1, {1}));
    BetForm& f = NewForm();
    f.Form_Load();
    f.Form_Activate();
    f.DoFlip2("open");
    // With nothing selected the command gives a message and asks no question.
    f.CmdDel_Click();
    EXPECT_EQ(LastMessage(), play::kSelectBeforeDelete);
    f.SelectNode(bet::BetNodeOfNumber(f.nodes, 140));
    yes = false;
    // The question names the strategy by its own name, Ramp, not by its number; No must leave the
    // file in place.
    f.CmdDel_Click();
    EXPECT_EQ(questions.back(), "Delete Confirm: Are you sure you want to delete strategy Ramp");
    EXPECT_TRUE(fs::exists(dir / "sambet140.zr"));
    yes = true;
    f.CmdDel_Click();
    EXPECT_FALSE(fs::exists(dir / "sambet140.zr"));
    EXPECT_TRUE(fs::exists(dir / "sambet141.zr"));
    // The deleted strategy is gone from the tree at once, and its neighbour 141 is untouched.
    EXPECT_EQ(bet::BetNodeOfNumber(f.nodes, 140), -1);
    // The library call refuses on its own, whatever the window does: a built-in number, a key that
    // is not a number, and a file that no longer exists.
    EXPECT_FALSE(bet::DeleteBetStrategy(dir, "30000"));
    EXPECT_FALSE(bet::DeleteBetStrategy(dir, "../x"));
    EXPECT_TRUE(fs::exists(dir / "sambet30000.zr"));
    EXPECT_FALSE(bet::DeleteBetStrategy(dir, "140")); // already gone: said so
}

// ---- Round trip ----

TEST_F(BetWindow, EveryBuiltInStrategyOpenedAndSavedIsUnchanged)
{
    // Built-in numbers are never written, so each strategy is copied to a user number from 200 up,
    // where saving really writes the file.
    int n = 200;
    for (const auto& e : catalogue::BettingStrategies()) {
        SCOPED_TRACE(e.number);
        const fs::path file = dir / ("sambet" + std::to_string(n) + ".zr");
        fs::copy_file(dir / ("sambet" + std::to_string(e.number) + ".zr"), file);
        const std::string before = Bytes(file);
        messages.clear();
        closed = 0;
        BetForm& f = OpenGiven(n);
        EXPECT_TRUE(f.StratOpen);
        // Goes to a page the strategy didn't open on, so the record is stored from the controls
        // and written at least once before Exit does it again.
        f.DoFlip2(f.page == bet::kBasicPage ? "Wonging" : "Last Hand");
        f.DoFlip2("Exit");
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(messages.empty()) << LastMessage();
        const std::string after = Bytes(file);
        // The sizes must match before the loop, which reads both texts up to the old length.
        // Comparing byte by byte names the first difference instead of printing two binary files.
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            ASSERT_EQ(after[i], before[i]) << "first difference at byte " << i;
        ++n;
    }
}

} // namespace
} // namespace kel
