/*
 * Looks up the help text of a control from the group of its window and its key, all held in one
 * constant table. A full lookup runs in three steps: BalloonGroupOf turns the window name into a
 * group, BalloonKeyOf turns an object name such as "cmdDo_0" into the table's spelling "cmdDo(0)",
 * and BalloonText finds the row and returns its text or std::nullopt. Rows without a stored text
 * are composed at the time of the call from the BalloonContext passed in. Nothing here changes
 * after it is set up, so an answer depends on the arguments and the caller's callback.
 */
#include "ui/balloontexts.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kel {

namespace {

// One row of the table. The rows are filled by position, so the order of the three fields must
// stay group, key, text; swapping the two pointers would still compile and exchange keys with
// texts. Both pointers refer to string literals, which live as long as the program, so a row owns
// nothing and needs no cleanup. A new row with a null text also needs its own branch in Built, or
// its control ends up with no balloon.
struct Entry {
    // Part of the row's identity, because the same key occurs in several groups with different
    // meanings. "Text3" is "Type the value." in Setup and "Enter the name of your sim." in Vantor,
    // so a search by key alone could return the text of the wrong window.
    BalloonGroup group;
    // Either a plain control name such as "Text2", or a name with an index in parentheses such as
    // "sp(13)". The form without an index is a key of its own: "Command3D3", "Command3D3(0)" and
    // "Command3D3(1)" are three separate Setup rows. Upper and lower case are mixed freely
    // ("XP(10)" beside "xp(8)" in Viewer), which is why keys are compared through SameKey. It must
    // not be null, since SameKey measures its length.
    const char* key;
    const char* text; // nullptr: built when asked (or, for "SSPanel2(4)" of the Vantor group, none)
};

// The table, group by group in table order.
const Entry kTable[] = {
    {BalloonGroup::Setup, "cmdPref", "Set your preferences."},
    {BalloonGroup::Setup, "cmdDo(0)", "Click to create a new simulation configuration."},
    {BalloonGroup::Setup, "cmdDo(2)", "Click to open a simulation configuration you saved before."},
    {BalloonGroup::Setup, "cmdDo(3)", "If the sim assistant is not present, click to invoke him and he will describe each page."},
    {BalloonGroup::Setup, "cmbSim", "Pick the simulator from the list."},
    {BalloonGroup::Setup, "Panel3D5(18)", "The settings of the true count calculation are grouped here."},
    {BalloonGroup::Setup, "cmbTCR(0)", "Pick the  from the list."},
    {BalloonGroup::Setup, "cmbTCR(1)", "Pick the  from the list."},
    {BalloonGroup::Setup, "cmbTCR(2)", "Pick the  from the list."},
    {BalloonGroup::Setup, "Text2", "The number of rounds (in millions) to be simulated can be set from 50 to 300,000 for 50 million to 300 billion rounds."},
    {BalloonGroup::Setup, "sp(13)", "Set \"Rounds/Shoe\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "XP(10)", "The range of rounds the simulation plays is shown here."},
    {BalloonGroup::Setup, "OptAuto", "When checked, finished simulations are archived automatically."},
    {BalloonGroup::Setup, "OptExtend", "When checked, an archived simulation can be extended with more rounds."},
    {BalloonGroup::Setup, "sp(12)", "Set \"Burn Cards\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "sp(10)", "Set \"Shuffle Point/Cards\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "sp(0)", "You may have from one to eight decks."},
    {BalloonGroup::Setup, "Command3D3(0)", "Click for \"Modify Current Strategy\"."},
    {BalloonGroup::Setup, "Command3D3(1)", "Click for \"Display Current Strategy\"."},
    {BalloonGroup::Setup, "sp(1)", "Set \"Hands per Hour\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "sp(2)", "Set \"Split to how many hands\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "sp(17)", "Set the number of rounds to play before the statistics are collected."},
    {BalloonGroup::Setup, "cmdSC", "Click for \"Attach a SC Strategy\"."},
    {BalloonGroup::Setup, "cmdInf", "Click for \"Attach Inference Tables\"."},
    {BalloonGroup::Setup, "cmdClear(0)", "Click for \"Clear\"."},
    {BalloonGroup::Setup, "cmdClear(1)", "Click for \"Clear\"."},
    {BalloonGroup::Setup, "cmdClear(2)", "Click for \"Clear\"."},
    {BalloonGroup::Setup, "optx(4)", "Check to use \"No Ace splits\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(80)", "Check to use \"AJ Blackjack\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(81)", "Check to use \"AJ Spades\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(82)", "Check to use \"AJ Black\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(83)", "Check to use \"AJ Suited\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(84)", "Check to use \"Suited BJ\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(85)", "Check to use \"Spades BJ\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(86)", "Check to use \"Five cards unbusted\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(87)", "Check to use \"Six cards unbusted\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(88)", "Check to use \"Five card 21\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(89)", "Check to use \"Six card 21\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(90)", "Check to use \"777\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(91)", "Check to use \"Suited 777\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(92)", "Check to use \"678\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(93)", "Check to use \"Suited 678\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "BonusP(0)", "Enter the payoff of \"AJ Blackjack\" in units for each ten units bet."},
    {BalloonGroup::Setup, "BonusP(1)", "Enter the payoff of \"AJ Spades\" in units for each ten units bet."},
    {BalloonGroup::Setup, "BonusP(2)", "Enter the payoff of \"AJ Black\" in units for each ten units bet."},
    {BalloonGroup::Setup, "BonusP(3)", "Enter the payoff of \"AJ Suited\" in units for each ten units bet."},
    {BalloonGroup::Setup, "BonusP(4)", "Enter the payoff of \"Suited BJ\" in units for each ten units bet."},
    {BalloonGroup::Setup, "BonusP(5)", "Enter the payoff of \"Spades BJ\" in units for each ten units bet."},
    {BalloonGroup::Setup, "BonusP(6)", "Enter the payoff of \"Five cards unbusted\" in units for each ten units bet."},
    {BalloonGroup::Setup, "BonusP(7)", "Enter the payoff of \"Six cards unbusted\" in units for each ten units bet."},
    {BalloonGroup::Setup, "BonusP(8)", "Enter the payoff of \"Five card 21\" in units for each ten units bet."},
    {BalloonGroup::Setup, "BonusP(9)", "Enter the payoff of \"Six card 21\" in units for each ten units bet."},
    {BalloonGroup::Setup, "BonusP(10)", "Enter the payoff of \"777\" in units for each ten units bet."},
    {BalloonGroup::Setup, "BonusP(11)", "Enter the payoff of \"Suited 777\" in units for each ten units bet."},
    {BalloonGroup::Setup, "BonusP(12)", "Enter the payoff of \"678\" in units for each ten units bet."},
    {BalloonGroup::Setup, "BonusP(13)", "Enter the payoff of \"Suited 678\" in units for each ten units bet."},
    {BalloonGroup::Setup, "optx(94)", "Check to use \"Bonus must win to pay\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(95)", "Check to use \"Blackjack pays\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "BonusP(15)", "Enter the payoff of \"Blackjack pays\" in units for each ten units bet."},
    {BalloonGroup::Setup, "optx(103)", "Check to use \"Use modified shoe\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "GShoe", "The number of cards of each rank in the shoe. Check Use modified shoe to change them."},
    {BalloonGroup::Setup, "sspanel2(4)", "Shows the cards of the shoe as they will be dealt."},
    {BalloonGroup::Setup, "optx(96)", "Check to use \"Tied Blackjack Wins\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(97)", "Check to use \"Tied Blackjack Loses\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(98)", "Check to use \"Dealer wins tied 17\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(99)", "Check to use \"Dealer wins tied 18\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(100)", "Check to use \"Dealer wins tied 19\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(101)", "Check to use \"Dealer wins tied 20\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(102)", "Check to use \"Dealer wins tied 21\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "cmbHDD", "Pick the hard dd on from the list."},
    {BalloonGroup::Setup, "cmbSDD", "Pick the soft dd on from the list."},
    {BalloonGroup::Setup, "sp(9)", "Set \"Total number of Players\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "sp(16)", "Set \"Rounds+Players\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "opte(173)", "When checked, the other players at the table play as the simulated player does."},
    {BalloonGroup::Setup, "optx(7)", "Check to use \"Cards dealt face down\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(8)", "Check to use \"Dealer shows burn cards\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(5)", "Check to use \"Resplit Aces\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optskips", "When checked, rounds the player sits out are counted in the statistics."},
    {BalloonGroup::Setup, "optTrueEdge", "Check to use \"Doro Zuru Zoradid\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "opte(174)", "Check to use \"Bottom card dealt\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "opte(178)", "When checked, the simulated player's seat is chosen at random for each shoe."},
    {BalloonGroup::Setup, "pnlsim", "Shows the name of the simulation configuration that is open."},
    {BalloonGroup::Setup, "optc(0)", "Choose the counting system used to track the cards."},
    {BalloonGroup::Setup, "optc(1)", "Choose the counting system used to track the cards."},
    {BalloonGroup::Setup, "optc(2)", "Choose the counting system used to track the cards."},
    {BalloonGroup::Setup, "optc(3)", "Choose the counting system used to track the cards."},
    {BalloonGroup::Setup, "optc(4)", "Choose the counting system used to track the cards."},
    {BalloonGroup::Setup, "optc(5)", "Choose the counting system used to track the cards."},
    {BalloonGroup::Setup, "optc(6)", "Choose the counting system used to track the cards."},
    {BalloonGroup::Setup, "optc(7)", "Choose the counting system used to track the cards."},
    {BalloonGroup::Setup, "optc(8)", "Choose the counting system used to track the cards."},
    {BalloonGroup::Setup, "optc(9)", "Choose the counting system used to track the cards."},
    {BalloonGroup::Setup, "cmdsim", "This button initiates the simulation. However, first you need to fill in the first five folders."},
    {BalloonGroup::Setup, "cmdWiz", nullptr},
    {BalloonGroup::Setup, "optx(20)", "Check to use \"Insurance\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(2)", "Check to use \"Late Surrender\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(16)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(34)", "Check to use \"Early Surrender vs. 10\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(202)", "Check to use \"Early Surrender vs. Ace\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(79)", "Check to use \"Burn card after each round\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(3)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(13)", "Check to use \"Multiple draws after Ace split\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "cmbOther", "Pick the  from the list."},
    {BalloonGroup::Setup, "optx(52)", "Check to use \"Split tens must be same value\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(17)", "Check to use \"Dealer peeks on 10\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(18)", "Check to use \"Dealer peeks on Ace\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(0)", "Check to use \"Double down after split\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(1)", "Check to use \"Soft DD counts as Hard Hand\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(22)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(24)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(36)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(33)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "sp(3)", "Set \"Max cards to Double down\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "optx(15)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(6)", "Check to use \"Dealer hits soft 17\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(23)", "Check to use \"No dealer hole card dealt\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "Command3D1", "Click to define or edit playing strategies."},
    {BalloonGroup::Setup, "cmdimport", "Click to import a playing strategy from a file."},
    {BalloonGroup::Setup, "optx(26)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(27)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(43)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(72)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(41)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(42)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(30)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(9)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(12)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(53)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "optx(19)", "Check to apply this house rule in the simulation; clear it to leave the rule out."},
    {BalloonGroup::Setup, "pnlname", "The name of the playing strategy attached to this seat."},
    {BalloonGroup::Setup, "pnlbased", "Shows the primary strategy."},
    {BalloonGroup::Setup, "cmdsys", "Click for \"Attach a Strategy\"."},
    {BalloonGroup::Setup, "Panel3D8", "Shows the shuffle point/%."},
    {BalloonGroup::Setup, "Panel3D9", "Shows the shuffle point/decks."},
    {BalloonGroup::Setup, "cmdMultP", "Click for \"Assemble Multi-Strategy\"."},
    {BalloonGroup::Setup, "cmdMultB", "Click for \"Assemble Multi-Strategy\"."},
    {BalloonGroup::Setup, "OptTenSC", "Check to use \"Insurance Side Count\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optPeekRL(0)", "Check to use \"Peek to the left\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optPeekRL(1)", "Check to use \"Peek to the right\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "cmddefine", "Click for \"Define/Edit Strategies\"."},
    {BalloonGroup::Setup, "cmddt", "Click for \"Display Tables\"."},
    {BalloonGroup::Setup, "optvary", "Check to use \"Use specified tables even if not correct for rules\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "sp(15)", "Set \"Ace Side Count Adjustment\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "sp(14)", "Set \"Players that come and go\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "sp(7)", "Set \"Playing Errors per Hour\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "sp(82)", "Set \"Your Seat\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "opte(1)", "Check to use \"Massive Data\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "opte(188)", "Check to use \"Keep a log\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "opte(0)", "Check to use \"Inference Data\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "cmdFA", "Click for \"Set Up Floating Advantage\"."},
    {BalloonGroup::Setup, "opttcd(0)", "Choose \"Round\"."},
    {BalloonGroup::Setup, "cmdTC(0)", "Click to set the true count calculation of the count's first range."},
    {BalloonGroup::Setup, "cmdTC(1)", "Click to set the true count calculation of the count's second range."},
    {BalloonGroup::Setup, "opttcd(1)", "Choose \"Truncate\"."},
    {BalloonGroup::Setup, "opttcd(2)", "Choose \"Floor\"."},
    {BalloonGroup::Setup, "SSPanel2(6)", "The true count settings of the seat shown are grouped here."},
    {BalloonGroup::Setup, "optseen(0)", "Choose \"Cards seen\"."},
    {BalloonGroup::Setup, "optseen(1)", "Choose \"Cards in tray\"."},
    {BalloonGroup::Setup, "optseen(2)", "Choose \"Cards dealt\"."},
    {BalloonGroup::Setup, "opttde(0)", "Choose \"Round\"."},
    {BalloonGroup::Setup, "opttde(1)", "Choose \"Truncate\"."},
    {BalloonGroup::Setup, "opttde(2)", "Choose \"95th percentile\"."},
    {BalloonGroup::Setup, "opttcx(0)", "Choose how the decks remaining are estimated for the true count."},
    {BalloonGroup::Setup, "opttcx(1)", "Choose how the decks remaining are estimated for the true count."},
    {BalloonGroup::Setup, "opttcx(2)", "Choose how the decks remaining are estimated for the true count."},
    {BalloonGroup::Setup, "vtab3", "Click on a tab to show the playing strategy of that seat or player."},
    {BalloonGroup::Setup, "vtab5", "Click on a tab to show the betting strategy of that seat or player."},
    {BalloonGroup::Setup, "pnlbbname", "The name of the betting strategy attached to this seat."},
    {BalloonGroup::Setup, "pnlbbbased", "Shows the primary strategy."},
    {BalloonGroup::Setup, "Command3D3", "Click to attach a betting strategy to this seat."},
    {BalloonGroup::Setup, "SSAttBet", "Click for \"Attach a Strategy\"."},
    {BalloonGroup::Setup, "cmdSCB", "Click for \"Betting Side Counts\"."},
    {BalloonGroup::Setup, "Command3D2", "Click to define or edit betting strategies."},
    {BalloonGroup::Setup, "sp(5)", "Set \"Unit Size\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "sp(6)", "Set \"Betting Errors per Hour\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "pnlh", "Shows the maximum hands in strategy."},
    {BalloonGroup::Setup, "lstbet", "The betting strategies you can attach. Click on one to select it."},
    {BalloonGroup::Setup, "Command3D4", "Click to show the betting strategy attached to this seat."},
    {BalloonGroup::Setup, "Command3D5", "Click to clear the betting strategy of this seat."},
    {BalloonGroup::Setup, "cmddelete", "Click to delete the selected archived simulations."},
    {BalloonGroup::Setup, "cmddeleteall", "Click to delete every archived simulation."},
    {BalloonGroup::Setup, "cmddefinebet", "Click for \"Define/Edit Strategies\"."},
    {BalloonGroup::Setup, "cmdselectabove", "Click to select every simulation above the one selected."},
    {BalloonGroup::Setup, "cmdload", "Click to load the configuration of the selected archived simulation."},
    {BalloonGroup::Setup, "cmdst", "If you select a row and then press this button, the statistics screen will be displayed using the output from the selected sim."},
    {BalloonGroup::Setup, "cmdext", "Click to extend the selected archived simulation with more rounds."},
    {BalloonGroup::Setup, "cmdexpimp(0)", "Click to export the selected simulation to a file for another computer."},
    {BalloonGroup::Setup, "cmdexpimp(1)", "Click to import a simulation exported on another computer."},
    {BalloonGroup::Setup, "cmdcopy", "Click to copy the seat's settings to every seat."},
    {BalloonGroup::Setup, "cmdexit", "Click to leave this screen."},
    {BalloonGroup::Setup, "cmdball", "Click to turn Help Balloons off."},
    {BalloonGroup::Setup, "cmdhelp", "Click for additional help."},
    {BalloonGroup::Setup, "vtab2", "Click on a tab to switch between the lists of archived simulations."},
    {BalloonGroup::Setup, "optrox", "Check to use \"Rule of X\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optnr", "Check to use \"Fixed Number of Rounds\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "opttype(6)", "Check to use \"Hard H/S\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "opttype(1)", "Check to use \"Hard DD\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "opttype(4)", "Check to use \"Soft H/S\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "opttype(2)", "Check to use \"Soft DD\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "opttype(3)", "Check to use \"Split\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "opttype(5)", "Check to use \"Surrender\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "ChkIt(0)", "Click to select every index table."},
    {BalloonGroup::Setup, "ChkIt(1)", "Click to select the index tables most often used."},
    {BalloonGroup::Setup, "ChkIt(2)", "Click for \"Clear All\"."},
    {BalloonGroup::Setup, "optCreate", "Check to use \"Create\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "Text3", "Type the value."},
    {BalloonGroup::Setup, "SSShow", "Click for \"Show\"."},
    {BalloonGroup::Setup, "OptIndOpt(0)", "Check to use \"RA Indexes\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptIndOpt(1)", "Check to use \"Comp-Dependent\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptIndOpt(2)", "Check to use \"Full Report\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptIndOpt(3)", "Check to use \"Add Ins.\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptIndOpt(4)", "Check to use \"All\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptIndOpt(5)", "Check to use \"Skip RA PreSim\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptIndOpt(6)", "Check to use \"Multi-Pass (iRA)\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptIndOpt(7)", "Check to use \"Auto Sim\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptSpeed(0)", "Choose \"Quick & Dirty\"."},
    {BalloonGroup::Setup, "OptSpeed(1)", "Choose \"Standard\"."},
    {BalloonGroup::Setup, "OptSpeed(2)", "Choose \"Greater Accuracy\"."},
    {BalloonGroup::Setup, "Label2", "The number of index tables is set here."},
    {BalloonGroup::Setup, "Text5", "Type the ratio."},
    {BalloonGroup::Setup, "Panel3D5(30)", "The options of the index generator are grouped here."},
    {BalloonGroup::Setup, "sp(20)", "Set \"Max Bet\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "Panel3D5(25)", "The range of counts the index generator searches is set here."},
    {BalloonGroup::Setup, "sp(19)", "Set \"Start Card\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "SSInd(0)", "Click to choose the hands whose indexes are generated."},
    {BalloonGroup::Setup, "SSInd(1)", "Click to choose the hands whose indexes are generated."},
    {BalloonGroup::Setup, "SSInd(2)", "Click to choose the hands whose indexes are generated."},
    {BalloonGroup::Setup, "SSInd(3)", "Click to choose the hands whose indexes are generated."},
    {BalloonGroup::Setup, "sp(11)", "Set \"Number\" with the arrows or by typing a number."},
    {BalloonGroup::Setup, "OptSets(0)", "Check to use \"S17 & H17\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptSets(1)", "Check to use \"SD & Shoe\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptSets(2)", "Check to use \"Add DAS\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptSets(3)", "Check to use \"Add ENH\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptNH(0)", "Choose \"Blackjack Wins All\"."},
    {BalloonGroup::Setup, "OptNH(1)", "Choose \"Original Bets & Busted (OBBO)\"."},
    {BalloonGroup::Setup, "OptNH(2)", "Choose \"Original Bets Only (OBO)\"."},
    {BalloonGroup::Setup, "OptNH(3)", "Choose \"Busted Bets + 1 (BB+1)\"."},
    {BalloonGroup::Setup, "optx(200)", "Check to use \"Surrender after Double\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optx(201)", "Check to use \"Multi-Card Surrender\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "SSBonus", "Click for \"Set Custom Bonuses\"."},
    {BalloonGroup::Setup, "optCustTCOn", "Check to use \"Custom TC On\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "cmdCustTC", "Click for \"Set Custom\"."},
    {BalloonGroup::Setup, "optp(0)", "Choose \"as Defined\"."},
    {BalloonGroup::Setup, "optp(1)", "Choose \"Sloppy\"."},
    {BalloonGroup::Setup, "optp(2)", "Choose \"Exact\"."},
    {BalloonGroup::Setup, "optCut(0)", "Choose \"Random Cut\"."},
    {BalloonGroup::Setup, "optCut(3)", "Choose \"Cut to First Ace\"."},
    {BalloonGroup::Setup, "optCut(1)", "Choose \"No Cut\"."},
    {BalloonGroup::Setup, "optCut(2)", "Choose \"Cut at %\"."},
    {BalloonGroup::Setup, "TextShuf", "Type the shuffles before new decks."},
    {BalloonGroup::Setup, "SSCommand3", "Click for \"Shuffle Defaults\"."},
    {BalloonGroup::Setup, "SSCommand4", "Click for \"Create/Open Shuffle\"."},
    {BalloonGroup::Setup, "SSCommand1", "Click for \"Shuffle Editor\"."},
    {BalloonGroup::Setup, "SSCommand2", "Click for \"Shuffle Fine-Tuning\"."},
    {BalloonGroup::Setup, "OptDlrErr(0)", "Check to use \"Pay Pushes\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptDlrErr(1)", "Check to use \"Push Losing Hands\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptDlrErr(2)", "Check to use \"Pay Early Bets\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptDlrErr(3)", "Check to use \"Bust on Long Hand 21\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptDlrErr(4)", "Check to use \"Lose Pushes\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptDlrErr(5)", "Check to use \"Push Winning Hands\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "OptDlrErr(6)", "Check to use \"No Bust on Dealer 22\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "optTeam", "Check to use \"Team Play On\"; clear the box to leave it off."},
    {BalloonGroup::Setup, "SSCommand5", "Click for \"Set BP Entry Points\"."},
    {BalloonGroup::Setup, "optCall(0)", "Choose \"After all hands played\"."},
    {BalloonGroup::Setup, "optCall(1)", "Choose \"After any hand played\"."},
    {BalloonGroup::Setup, "optCall(2)", "Choose \"After first two cards dealt\"."},
    {BalloonGroup::Setup, "G10", "Enter the percentage of rounds each team member plays."},
    {BalloonGroup::Vantor, "cmdDo(0)", "Click to open an archived Vantor It! sim and view its tables."},
    {BalloonGroup::Vantor, "cmdDo(2)", "Click to create a Vantor It! sim of your own."},
    {BalloonGroup::Vantor, "cmdDo(3)", "Click to set your preferences."},
    {BalloonGroup::Vantor, "cmdDo(1)", "Ask the assistant to describe each page"},
    {BalloonGroup::Vantor, "OptDecks(1)", "Check to include games of 1 deck in the sim."},
    {BalloonGroup::Vantor, "OptDecks(2)", "Check to include games of 2 decks in the sim."},
    {BalloonGroup::Vantor, "OptDecks(4)", "Check to include games of 4 decks in the sim."},
    {BalloonGroup::Vantor, "OptDecks(6)", "Check to include games of 6 decks in the sim."},
    {BalloonGroup::Vantor, "OptDecks(8)", "Check to include games of 8 decks in the sim."},
    {BalloonGroup::Vantor, "xp(1)", "The rules of the 1-deck games are set here."},
    {BalloonGroup::Vantor, "xp(2)", "The rules of the 2-deck games are set here."},
    {BalloonGroup::Vantor, "xp(4)", "The rules of the 4-deck games are set here."},
    {BalloonGroup::Vantor, "xp(6)", "The rules of the 6-deck games are set here."},
    {BalloonGroup::Vantor, "xp(8)", "The rules of the 8-deck games are set here."},
    {BalloonGroup::Vantor, "cmdhelp(0)", "Launch the Help Window for this page."},
    {BalloonGroup::Vantor, "cmdhelp(1)", "Launch the Help Window for this page."},
    {BalloonGroup::Vantor, "cmdhelp(2)", "Launch the Help Window for this page."},
    {BalloonGroup::Vantor, "Text3", "Enter the name of your sim."},
    {BalloonGroup::Vantor, "CmdInit", "Click to start the sim of the chosen decks and rules."},
    {BalloonGroup::Vantor, "CmdWeb", "Click to download more sims from the Web."},
    {BalloonGroup::Vantor, "CmdNote", "Click to add or edit a note about the selected sim."},
    {BalloonGroup::Vantor, "CmdDel", "Remove one or more files. You can select multiple files by using ctrl-click or a range of files using shift-click"},
    {BalloonGroup::Vantor, "CmdImp(0)", "Click to export the selected sim to a file."},
    {BalloonGroup::Vantor, "CmdImp(1)", "Click to import a sim from a file."},
    {BalloonGroup::Vantor, "cmdAbort", "Click to stop the sim that is running."},
    {BalloonGroup::Vantor, "cmdExit2", "Click to leave the Vantor It! screen."},
    {BalloonGroup::Vantor, "Text2", "Enter the number of rounds (in millions) to simulate for each game."},
    {BalloonGroup::Vantor, "SSPanel2(4)", nullptr},
    {BalloonGroup::Stats, "g1", nullptr},
    {BalloonGroup::Stats, "g2", nullptr},
    {BalloonGroup::Stats, "cmdcancel", "Click to close the report options without printing."},
    {BalloonGroup::Stats, "vtab2", "Click on a tab to switch between the statistics and the report options."},
    {BalloonGroup::Stats, "ppb(0)", "Click on a button to display the data for the appropriate seat or player."},
    {BalloonGroup::Stats, "ppb(1)", "Click on a button to display the data for the appropriate seat or player."},
    {BalloonGroup::Stats, "ppb(2)", "Click on a button to display the data for the appropriate seat or player."},
    {BalloonGroup::Stats, "ppb(3)", "Click on a button to display the data for the appropriate seat or player."},
    {BalloonGroup::Stats, "ppb(4)", "Click on a button to display the data for the appropriate seat or player."},
    {BalloonGroup::Stats, "ppb(5)", "Click on a button to display the data for the appropriate seat or player."},
    {BalloonGroup::Stats, "ppb(6)", "Click on a button to display the data for the appropriate seat or player."},
    {BalloonGroup::Stats, "ppb(8)", "If the \"+\" button is down, data for a multi-hand player is summed. If it is up, data is shown by seat"},
    {BalloonGroup::Stats, "ppb(7)", "If the \"T\" button is down, all data is summed for all seats. Click on 1-7 to reverse this action"},
    {BalloonGroup::Stats, "cmdprint", "Click to print the report with the data sets selected."},
    {BalloonGroup::Stats, "cmddata", "Click to choose the data sets of the report."},
    {BalloonGroup::Stats, "optrep(0)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optrep(1)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optrep(2)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optrep(3)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optrep(4)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optrep(5)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optrep(6)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optrep(7)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optrep(8)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optrep(9)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optrep(10)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optrep(11)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optrep(12)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optrep(13)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optrep(14)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optrep(15)", "There are 24 sets of data that can be included in a report. You can select any number of these data sets."},
    {BalloonGroup::Stats, "optsort(0)", "Choose to print the data sets in the order shown."},
    {BalloonGroup::Stats, "optsort(1)", "Choose to print the data sets sorted by name."},
    {BalloonGroup::Stats, "optps(0)", "Choose to print the report on the printer."},
    {BalloonGroup::Stats, "optps(1)", "Choose to show the report in the print preview first."},
    {BalloonGroup::Stats, "optnn(0)", "Choose the font size of the printed report."},
    {BalloonGroup::Stats, "optnn(1)", "Choose the font size of the printed report."},
    {BalloonGroup::Stats, "optnn(2)", "Choose the font size of the printed report."},
    {BalloonGroup::Stats, "optnn(3)", "Choose the font size of the printed report."},
    {BalloonGroup::Stats, "optnn(4)", "Choose the font size of the printed report."},
    {BalloonGroup::Stats, "optnn(5)", "Choose the font size of the printed report."},
    {BalloonGroup::Stats, "optnn(6)", "Choose the font size of the printed report."},
    {BalloonGroup::Stats, "optnn(7)", "Choose the font size of the printed report."},
    {BalloonGroup::Stats, "optland(0)", "Choose to print in portrait orientation."},
    {BalloonGroup::Stats, "optland(1)", "Choose to print in landscape orientation."},
    {BalloonGroup::Stats, "optfont", "Click to choose the font of the report."},
    {BalloonGroup::Stats, "optdoc", "Check to send the report to the word processor instead of the printer."},
    {BalloonGroup::Stats, "cmdclear", "Click to clear every data set selected for the report."},
    {BalloonGroup::Stats, "cmdprint2(0)", "Click to save the report as an HTML file."},
    {BalloonGroup::Stats, "cmdprint2(1)", "Click to copy the report to the clipboard."},
    {BalloonGroup::Stats, "cmdprint2(3)", "Click to preview the report before printing."},
    {BalloonGroup::Stats, "cmdexit2", "Click to close the statistics screen."},
    {BalloonGroup::Stats, "Panel3D3(0)", "The rounds simulated so far."},
    {BalloonGroup::Stats, "Panel3D3(2)", "The shoes dealt so far."},
    {BalloonGroup::Stats, "Panel3D3(3)", "The hours of play the rounds stand for."},
    {BalloonGroup::Stats, "Panel3D3(4)", "The time the simulation has run."},
    {BalloonGroup::Stats, "Panel3D3(1)", "The hands played so far."},
    {BalloonGroup::Stats, "pnlprog", "Shows how far the simulation has come."},
    {BalloonGroup::Stats, "cmdabort", "Click to stop the simulation after the current block of rounds."},
    {BalloonGroup::Stats, "cmdgrapphs", "Click to chart the statistics."},
    {BalloonGroup::Stats, "cmdball", "Click to turn Help Balloons off."},
    {BalloonGroup::Stats, "cmdhelp", "Click for additional help."},
    {BalloonGroup::Viewer, "OptAuto(0)", "Check to compute the optimal bets automatically."},
    {BalloonGroup::Viewer, "txtKelly", "Enter the Kelly fraction used for the optimal bets."},
    {BalloonGroup::Viewer, "XP(11)", "The Kelly settings are grouped here."},
    {BalloonGroup::Viewer, "txtFake(1)", "Shows the Kelly fraction in use."},
    {BalloonGroup::Viewer, "txtRisk", "Enter the risk of ruin you accept."},
    {BalloonGroup::Viewer, "XP(10)", "The risk settings are grouped here."},
    {BalloonGroup::Viewer, "txtFake(0)", "Shows the risk of ruin in use."},
    {BalloonGroup::Viewer, "txtBankroll", "Enter your bankroll in units."},
    {BalloonGroup::Viewer, "XP(9)", "The bankroll settings are grouped here."},
    {BalloonGroup::Viewer, "OptSimp(3)", "Choose to show the score in the simple table."},
    {BalloonGroup::Viewer, "OptSimp(2)", "Choose to show the N0 in the simple table."},
    {BalloonGroup::Viewer, "OptSimp(0)", "Choose to show the win rate in the simple table."},
    {BalloonGroup::Viewer, "OptSimp(1)", "Choose to show the standard deviation in the simple table."},
    {BalloonGroup::Viewer, "GSimp", "The simple table of the chosen measure by true count."},
    {BalloonGroup::Viewer, "OptFunc(0)", "Choose to show the optimal bets."},
    {BalloonGroup::Viewer, "OptFunc(1)", "Choose to show the custom bets."},
    {BalloonGroup::Viewer, "OptFunc(2)", "Choose to show the bet ramp."},
    {BalloonGroup::Viewer, "OptFunc(3)", "Choose to show the risk of ruin."},
    {BalloonGroup::Viewer, "cmsSP", "Choose the spread of the bets."},
    {BalloonGroup::Viewer, "SSCommand3", "Click to recompute the tables with the settings shown."},
    {BalloonGroup::Viewer, "SSCommand1", "Click to reset the settings to those of the file."},
    {BalloonGroup::Viewer, "G11", "The table of results by true count for the settings chosen."},
    {BalloonGroup::Viewer, "cmdSumm", "Click to show the summary pages."},
    {BalloonGroup::Viewer, "cmdChart(1)", "Click to chart the table shown."},
    {BalloonGroup::Viewer, "cmdRoR(0)", "Transfer Win Rate and Standard Deviation to the Risk of Ruin/Bankroll calculator and display it."},
    {BalloonGroup::Viewer, "Bets(2)", "Enter the bet in units for this true count."},
    {BalloonGroup::Viewer, "Bets(3)", "Enter the bet in units for this true count."},
    {BalloonGroup::Viewer, "Bets(4)", "Enter the bet in units for this true count."},
    {BalloonGroup::Viewer, "Bets(5)", "Enter the bet in units for this true count."},
    {BalloonGroup::Viewer, "Bets(6)", "Enter the bet in units for this true count."},
    {BalloonGroup::Viewer, "Bets(7)", "Enter the bet in units for this true count."},
    {BalloonGroup::Viewer, "Bets(8)", "Enter the bet in units for this true count."},
    {BalloonGroup::Viewer, "Bets(9)", "Enter the bet in units for this true count."},
    {BalloonGroup::Viewer, "Bets(10)", "Enter the bet in units for this true count."},
    {BalloonGroup::Viewer, "Bets(11)", "Enter the bet in units for this true count."},
    {BalloonGroup::Viewer, "Bets(12)", "Enter the bet in units for this true count."},
    {BalloonGroup::Viewer, "Bets(13)", "Enter the bet in units for this true count."},
    {BalloonGroup::Viewer, "Combo1", "Pick the table to show from the list."},
    {BalloonGroup::Viewer, "optrules3", "Choose the rules of the game shown."},
    {BalloonGroup::Viewer, "optDecks", "Choose the number of decks of the game shown."},
    {BalloonGroup::Viewer, "optDecks2", "Choose the number of decks of the second game compared."},
    {BalloonGroup::Viewer, "optDecks3", "Choose the number of decks of the third game compared."},
    {BalloonGroup::Viewer, "XP(0)", "The settings of this group choose the game and the tables shown."},
    {BalloonGroup::Viewer, "XPx", "The settings of this group choose the game and the tables shown."},
    {BalloonGroup::Viewer, "XP(13)", "The settings of this group choose the game and the tables shown."},
    {BalloonGroup::Viewer, "optBC", "Check to back-count: play only when the count is high enough."},
    {BalloonGroup::Viewer, "optBC2", "Check to back-count in the second game compared."},
    {BalloonGroup::Viewer, "optBC3", "Check to back-count in the third game compared."},
    {BalloonGroup::Viewer, "XP(1)", "The settings of this group choose the game and the tables shown."},
    {BalloonGroup::Viewer, "XP(6)", "The settings of this group choose the game and the tables shown."},
    {BalloonGroup::Viewer, "xp(8)", "The settings of this group choose the game and the tables shown."},
    {BalloonGroup::Viewer, "XP(2)", "The settings of this group choose the game and the tables shown."},
    {BalloonGroup::Viewer, "XP(3)", "The settings of this group choose the game and the tables shown."},
    {BalloonGroup::Viewer, "XP(4)", "The settings of this group choose the game and the tables shown."},
    {BalloonGroup::Viewer, "XP(7)", "The settings of this group choose the game and the tables shown."},
    {BalloonGroup::Viewer, "XP(5)", "The settings of this group choose the game and the tables shown."},
    {BalloonGroup::Viewer, "OptTable", "Choose the kind of table shown."},
    {BalloonGroup::Viewer, "CmdPrint(1)", "Click to preview the table before printing."},
    {BalloonGroup::Viewer, "CmdPrint(0)", "Click to print the table shown."},
    {BalloonGroup::Viewer, "Opt2", "Check to compare two games side by side."},
    {BalloonGroup::Viewer, "OptSimp", "Choose the measure the simple table shows."},
    {BalloonGroup::Viewer, "cmdMore", "Click to show more settings."},
    {BalloonGroup::Viewer, "cmdBack(0)", "Click to go back to the previous page."},
    {BalloonGroup::Viewer, "cmdBack(1)", "Click to go back to the main page."},
    {BalloonGroup::Viewer, "cmdhelp(0)", "Click for screen help"},
    {BalloonGroup::Viewer, "cmdhelp(1)", "Click for screen help"},
    {BalloonGroup::Viewer, "cmdhelp(2)", "Click for screen help"},
    {BalloonGroup::Viewer, "cmdBets", "Click to edit the custom bets."},
    {BalloonGroup::Viewer, "cmdTW", "Click to look up the conditions of a casino online."},
    {BalloonGroup::Viewer, "cmdPQA(0)", "Click to show the optimal bets by penetration."},
    {BalloonGroup::Viewer, "CmbFiles", "Pick the Vantor It! file to view."},
    {BalloonGroup::Viewer, "cmdCustCol", "Click to choose the columns of the custom table."},
    {BalloonGroup::Viewer, "cmdAll", "Click to show the tables of every game of the file."},
};

// Compares a caller's key with a table key without regard to case, so "CMDDO(0)" equals
// "cmdDo(0)". Everything else must agree exactly, including the parentheses and the digits:
// "sp(1)" and "sp(01)" are different keys. `b` must point to a terminated string; a null pointer
// is not handled. It is used both for finding rows and for recognising the special keys in Built
// and BalloonText, so the two always agree on what counts as the same key.
bool SameKey(const std::string& a, const char* b)
{
    // The view measures the literal once and gives it a size and iterators without copying it.
    // That matters a little because this runs for each row of the right group that a search
    // passes.
    const std::string_view bv(b);
    // The size test has to come first. std::equal is given just the start of the second range and
    // trusts it to be as long as the first, so a longer `a` would read past the end of the
    // literal. A shorter `a` would match as a prefix: "cmdprint" would equal "cmdprint2(0)", and a
    // control would show its neighbour's text. With sizes 8 and 12 the comparison ends here.
    return a.size() == bv.size() &&
           std::equal(a.begin(), a.end(), bv.begin(), [](char x, char y) {
               // The casts to unsigned char are required: std::tolower is undefined for negative
               // values other than EOF, and a plain char above 127, as in a UTF-8 object name, can
               // be negative. Folding works byte by byte, which is enough for the ASCII keys of
               // the table; a multi-byte letter is not folded as a whole.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns the row of exactly this group, or nullptr when the group has none; falling back from one
// group to another is left to BalloonText. The pointer leads into the constant table and so stays
// valid for the whole run. A row that was found may still have a null text, so "no row" and "row
// without a stored text" are different results, and callers pass the second on to Built.
const Entry* Find(BalloonGroup group, const std::string& key)
{
    // A plain scan in table order, so if a group ever held two keys that differ in case alone, the
    // first would win and the second could not be reached. The group is compared before the key
    // because it is the cheaper test and rules out the rows of the other groups without touching
    // their strings.
    for (const Entry& e : kTable)
        if (e.group == group && SameKey(key, e.key))
            return &e;
    // Reached for an unknown or empty key, and for BalloonGroup::None, which no row carries.
    return nullptr;
}

// Turns a row into the text to show. `key` must be the key that found `e`: the branches below test
// the caller's key and not the row's, which works because both are equal under SameKey. The order
// of the tests goes from stored text to the composed ones, and a row that none of them covers
// gives std::nullopt. The result is a string of its own, so the caller may keep it after the
// context has changed.
std::optional<std::string> Built(const Entry& e, const std::string& key, const BalloonContext& ctx)
{
    // A stored text ends the matter here, and the context is not looked at. Because of this,
    // giving "cmdWiz", "g1" or "g2" a literal in the table would silently switch off the composed
    // text for that key.
    if (e.text)
        return std::string(e.text);
    // The wizard button's text follows its state at the time of the call: with wizardOn set it
    // speaks of leaving the wizard, otherwise of starting it, with the application's title placed
    // in the sentence. A caller that stored the string would show the wrong one after the wizard
    // is toggled, so the text has to be asked for again. Both variants are non-empty, even when
    // appTitle is empty.
    if (SameKey(key, "cmdWiz"))
        return ctx.wizardOn ? std::string("Hitting this button will exit the Wizard and allow manual sim definition.")
                            : "Hitting this button will start the " + ctx.appTitle +
                                  " Wizard. Thw Wizard will guide you step-by-step through a simulation setup.";
    // Picks the table type whose help is wanted. "g2" stands for type 0 whatever table is
    // selected, while "g1" follows the context: with statsTableType 22, "g1" asks for type 22 and
    // "g2" still for type 0. The value has no meaning for other keys, which pass through here and
    // fall to the last return.
    const int type = SameKey(key, "g2") ? 0 : ctx.statsTableType;
    // Both grid keys share the path that fetches the help, and differ in the type chosen above and
    // in the introduction, which belongs to "g1" alone.
    if (SameKey(key, "g1") || SameKey(key, "g2")) {
        // Stays empty unless the table is one of the cumulative types below, so that joining it to
        // the help is harmless for every other type.
        std::string lead;
        // "g2" is kept out explicitly. Its type is fixed at 0, which is in neither list, but the
        // test keeps the introduction away from it even if that fixed type were changed to a
        // cumulative one.
        if (SameKey(key, "g1")) {
            // The two kinds of cumulative table need different introductions. Types 18 to 21, both
            // ends included, can have their direction changed with the arrow, so the text explains
            // the arrow; types 22, 23, 116 and 117 add each row to the one before, and no arrow is
            // mentioned. Type 19 gets the first text, 116 the second, 24 none. Each introduction
            // ends in a space because the help is appended directly after it. A new cumulative
            // type has to be added to one of these conditions to be announced as such.
            if (type >= 18 && type <= 21)
                lead = "This is a Cumulative table. Click on the arrow in the upper left to change the direction of "
                       "acumulation. ";
            else if (type == 22 || type == 23 || type == 116 || type == 117)
                lead = "This is a Cumulative table. Each row includes the data in the row before. ";
        }
        // The callback is optional, and calling an unset one would fail, so without it the help
        // counts as empty. The type is handed over unchecked, which leaves it to the callback to
        // deal with numbers it has no text for; returning an empty string is the way to say so. It
        // runs on each request, so its cost is paid each time the balloon of a grid is looked up.
        const std::string help = ctx.statsTableHelp ? ctx.statsTableHelp(type) : std::string();
        // The introduction goes first. For "g1" with type 22 and a help of "Hands by count." the
        // result is "This is a Cumulative table. Each row includes the data in the row before.
        // Hands by count." When the help is empty, a cumulative table still gets its introduction,
        // with the trailing space left on it.
        const std::string text = lead + help;
        // Only when both halves are empty is there no balloon: "g2" without a callback, or "g1"
        // with type 5 and an empty help. The check turns that into std::nullopt, since an optional
        // holding "" would tell the caller that the control has a text and lead to a blank
        // balloon.
        if (text.empty())
            return std::nullopt;
        return text;
    }
    // Where a null-text row with no rule of its own ends up. In the table that is "SSPanel2(4)" of
    // the Vantor group.
    return std::nullopt;
}

} // namespace

// The lookup itself, for a key already in the table's form; an object name has to go through
// BalloonKeyOf first. `owner` is the group of the window, which is not always the group of the row
// that answers, because a Vantor window also draws on the Setup rows. std::nullopt means that the
// control has no balloon text. No row holds an empty literal and Built filters empty composed
// texts, so a returned string has content.
std::optional<std::string> BalloonText(BalloonGroup owner, const std::string& key, const BalloonContext& ctx)
{
    // There is no default label, which lets a compiler warn when a new BalloonGroup value is not
    // handled here. Such a value would go on to the return after the switch and yield no text.
    switch (owner) {
    case BalloonGroup::Setup:
    // Setup and Vantor share this block because Vantor is layered over Setup: its own rows come
    // first in effect, and the Setup rows fill the gaps. The braces are needed, as `text` is
    // initialised inside and the later case labels may not jump past an initialisation in the same
    // scope.
    case BalloonGroup::Vantor: {
        // Starts without a value, so a key found in neither group leaves the block as
        // std::nullopt.
        std::optional<std::string> text;
        // The Setup row is taken first for both owners, as the final answer for Setup and as the
        // fallback for Vantor. "cmdPref" in a Vantor window has no row there and therefore gets
        // "Set your preferences." from Setup; "cmdWiz" likewise gets its composed text through
        // this step.
        if (const Entry* e = Find(BalloonGroup::Setup, key))
            text = Built(*e, key, ctx);
        // The Vantor layer must come after the Setup lookup, since it works by overwriting `text`.
        // In the reverse order the Setup text would win for each key that both groups have, such
        // as "cmdDo(0)", "Text2" and "Text3".
        if (owner == BalloonGroup::Vantor) {
            // This key is the exception to the fallback. Setup has the same key, spelled
            // "sspanel2(4)", with a text about the cards of the shoe, and the lookup above has
            // just stored it in `text`. Returning here drops it, so the panel in a Vantor window
            // stays without a balloon and does not show a text written for a different control.
            if (SameKey(key, "SSPanel2(4)"))
                return std::nullopt;
            // A Vantor row replaces the Setup text completely, and a missing one leaves it alone.
            // For "cmdDo(0)" the first lookup gives "Click to create a new simulation
            // configuration." and this one puts "Click to open an archived Vantor It! sim and view
            // its tables." in its place. The assignment also takes over an empty result: a Vantor
            // row for which Built returns std::nullopt clears the fallback.
            if (const Entry* e = Find(BalloonGroup::Vantor, key))
                text = Built(*e, key, ctx);
        }
        return text;
    }
    case BalloonGroup::Stats:
    // Statistics and viewer windows know their own rows alone. A key shared with Setup therefore
    // has to be repeated in the group: "cmdball" has a row in Stats as well, while Viewer has none
    // and gives no text for it, although Setup does.
    case BalloonGroup::Viewer:
        // `owner` can be used directly as the group to search, because for these two the window's
        // group and the row's group are the same. A row that is found decides the answer, even if
        // Built has nothing to say for it, as with "g2" when the help is empty.
        if (const Entry* e = Find(owner, key))
            return Built(*e, key, ctx);
        return std::nullopt;
    // A window outside the list of BalloonWindows has this group. Naming it keeps the switch
    // complete without a default label; it leaves the switch and shares the return below.
    case BalloonGroup::None: break;
    }
    return std::nullopt;
}

// Lists the keys that a group has rows for, in table order and with the table's spelling and case.
// It reports the group's own rows and not what BalloonText can answer: the Setup keys that serve a
// Vantor window as fallback are not in the Vantor list. A listed key does not promise a text
// either, since "SSPanel2(4)" of Vantor is included and "g1" and "g2" depend on the context.
// BalloonGroup::None gives an empty list.
std::vector<std::string> BalloonKeys(BalloonGroup group)
{
    std::vector<std::string> keys;
    // The whole table is read, without relying on the rows of a group standing together. Each key
    // is copied into a string of its own, so the caller may change or keep the list without any
    // tie to the table.
    for (const Entry& e : kTable)
        if (e.group == group)
            keys.push_back(e.key);
    return keys;
}

// The one list that ties window names to groups; BalloonGroupOf reads it, so a new window needs an
// entry here before its controls can have balloon texts. The caller gets a reference to the shared
// list and not a copy.
const std::vector<BalloonWindow>& BalloonWindows()
{
    // Built on the first call and kept until the program ends, which is what makes returning a
    // reference possible. The language guarantees that the initialisation happens once, even if
    // two threads make the first call together, and being const the list can be read from several
    // places afterwards.
    static const std::vector<BalloonWindow> windows = {
        {"frmsim", BalloonGroup::Setup},
        {"frmVantor", BalloonGroup::Vantor},
        {"frmsimout", BalloonGroup::Stats},
        {"frmVantorb", BalloonGroup::Viewer},
    };
    return windows;
}

// Gives the group whose texts apply to a window, or None when the window has no balloon texts.
// None can be passed straight on to BalloonText, which answers it with std::nullopt, so a caller
// need not treat unknown windows separately.
BalloonGroup BalloonGroupOf(const std::string& windowName)
{
    // Window names are compared in full and with case, unlike the control keys: "FRMSIM" is not
    // found. The full comparison matters because some names begin with another one: a prefix test
    // would take "frmsimout" for "frmsim" and "frmVantorb" for "frmVantor", and give those windows
    // the wrong group.
    for (const BalloonWindow& w : BalloonWindows())
        if (windowName == w.name)
            return w.group;
    return BalloonGroup::None;
}

// Rewrites an object name with a numeric suffix into the indexed form of the table keys: "sp_13"
// becomes "sp(13)". Names without such a suffix come back unchanged, so "Text2" and "cmdPref" can
// be passed through as well. Case is left as it is, because SameKey ignores it later, and so are
// the digits: "sp_013" becomes "sp(013)", which matches no row. The function does not check
// whether the key exists.
std::string BalloonKeyOf(const std::string& objectName)
{
    // The last underscore is the one that counts, so a name may contain others: "a_b_3" becomes
    // "a_b(3)". Searching from the front would find "b_3" as the suffix, see that it is not a
    // number and leave the name as it was.
    const size_t us = objectName.rfind('_');
    // The three tests depend on their order. Without the npos test, us + 1 would wrap to 0 and a
    // name such as "123" would turn into "123(123)". The size test refuses a trailing underscore:
    // std::all_of is true for an empty range, so "sp_" would otherwise become "sp()". The last
    // test wants digits to the very end, which leaves "sp_1a" alone. The cast gives the iterator a
    // signed offset, and the one to unsigned char keeps std::isdigit within its allowed range.
    if (us != std::string::npos && us + 1 < objectName.size() &&
        std::all_of(objectName.begin() + static_cast<long>(us) + 1, objectName.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
        return objectName.substr(0, us) + "(" + objectName.substr(us + 1) + ")";
    // Covers names with no underscore, with nothing after it, or with something other than digits
    // there. An empty name also comes back empty, and then finds no row in BalloonText.
    return objectName;
}

} // namespace kel
