// The controls of the set-up pages, page by page, in the order the view lays them out.
#include "records/configfields.h"
#include "setup/masks.h"
#include "setup/setupform.h"

namespace kel::setup {

namespace {

// Holds the current page, sub-tab and group and stamps them on each control it adds, so where a
// control lands depends on the last page() call before it. The helpers first store the control in
// the model and then finish it through the returned reference. That reference is used only before
// the next add, here and in the calls below, so nothing relies on it staying valid longer.
class Declarer {
public:
    explicit Declarer(SetupModel& m) : m_(m) {}

    // Replaces all three values at once. A call without subTab sets it back to -1, so every group
    // on a sub-tab has to name its sub-tab again.
    void page(int p, std::string group, int subTab = -1)
    {
        page_ = p;
        group_ = std::move(group);
        sub_ = subTab;
    }
    Control& add(CtlKind kind, std::string name, int index, std::string label)
    {
        Control c;
        c.kind = kind;
        c.name = std::move(name);
        c.index = index;
        c.label = std::move(label);
        c.page = page_;
        c.subTab = sub_;
        c.group = group_;
        // Item positions count from 0, so -1 leaves a new combo with nothing chosen instead of its
        // first item.
        if (kind == CtlKind::Combo)
            c.value = -1;
        return m_.add(std::move(c));
    }
    Control& check(std::string name, int index, std::string label) { return add(CtlKind::Check, std::move(name), index, std::move(label)); }
    Control& option(std::string name, int index, std::string label) { return add(CtlKind::Option, std::move(name), index, std::move(label)); }
    // Most spins share the name "sp" and are told apart by index alone. A spin whose index would
    // clash with one of those passes its own name.
    Control& spin(int index, std::string label, int min = 0, int max = 32767, std::string name = "sp")
    {
        Control& c = add(CtlKind::Spin, std::move(name), index, std::move(label));
        c.min = min;
        c.max = max;
        // Starts at 0, or at min when 0 would be too low: Decks (1 to 8) starts at 1, while a
        // range from -32768 starts at 0. This relies on max being no less than the start value,
        // which holds for the calls below.
        c.value = min > 0 ? min : 0;
        return c;
    }
    Control& combo(std::string name, int index, std::string label, std::vector<std::string> items)
    {
        Control& c = add(CtlKind::Combo, std::move(name), index, std::move(label));
        c.items = std::move(items);
        return c;
    }
    Control& text(std::string name, int index, std::string label, int maxLength = 0, std::string initial = "")
    {
        Control& c = add(CtlKind::Text, std::move(name), index, std::move(label));
        c.maxLength = maxLength;
        c.text = std::move(initial);
        return c;
    }
    // The label is the fixed wording beside the panel and the caption is its content, kept in
    // text. " Shuffle Point/%" is a label and "100%" is its first caption.
    Control& panel(std::string name, int index, std::string label, std::string caption = "")
    {
        Control& c = add(CtlKind::Panel, std::move(name), index, std::move(label));
        c.text = std::move(caption);
        return c;
    }
    // The three arrays are parallel and flat, one entry per cell, so they must keep the same
    // length: the 3 by 10 shoe grid gets 30 of each. A grid takes no label here; a caller that
    // wants one sets it on the result.
    Control& grid(std::string name, int rows, int cols)
    {
        Control& c = add(CtlKind::Grid, std::move(name), -1, "");
        c.rows = rows;
        c.cols = cols;
        c.cells.assign(static_cast<size_t>(rows * cols), "");
        c.cellCheck.assign(static_cast<size_t>(rows * cols), 0);
        c.cellTyped.assign(static_cast<size_t>(rows * cols), 0);
        return c;
    }
    // The caption holds all the tabs in one string, separated by bars.
    Control& tabs(std::string name, std::string caption)
    {
        Control& c = add(CtlKind::Tabs, std::move(name), -1, "");
        c.text = std::move(caption);
        return c;
    }
    Control& button(std::string name, int index, std::string label) { return add(CtlKind::Button, std::move(name), index, std::move(label)); }

private:
    SetupModel& m_;
    int page_ = -1;
    int sub_ = -1;
    std::string group_;
};

const std::vector<std::string> kTcrItems = {"Full Deck", "Half Deck", "Quarter Deck", "Exact Card"};

} // namespace

// Declares every control once, and the order of the calls is the order of the layout. Name and
// index together identify a control, and the members of one name can be spread over pages: cmdCopy
// has 3 on Playing, 1 on Betting, 2 on TC Calc and a hidden 0. Keep existing pairs when moving a
// control, and give a new one a pair not yet in use.
void DeclareSetupControls(SetupModel& m)
{
    Declarer d(m);

    d.page(-1, "");
    // Counted from 0, the bars after Archive leave entries 6 to 8 empty, which puts TC Calc at 9,
    // the index generator at 10 and Complex Settings at 11. HelpContextForPage uses the same
    // numbers, so dropping the empty entries would shift the later tabs against it.
    d.tabs("vtab1", "Configuration|Rules|Payoffs|Playing|Betting|Archive|||| TC Calc|     ZeZurir Index Generator|     Complex Settings");

    // Configuration page.
    d.page(kConfigPage, "Players");
    // The upper limit of 7 matches the seven "#" tabs of the Playing, Betting and TC Calc pages
    // and the clamp in SeatTabCaption.
    d.spin(9, " Total number of Players", 1, 7);
    d.spin(14, " Players that come and go", 0, 6);
    d.spin(82, " Your Seat", 0, 7);
    d.check("opte", 255, "Remove seat effect");
    // Same caption as the box above but a separate control, so the two can be told apart only by
    // index, 255 and 179.
    d.check("opte", 179, "Remove seat effect").visible = false;
    d.check("opte", 2, "Define/Track Multiple Players").visible = false;
    d.page(kConfigPage, "Shoe");
    d.spin(0, " Decks", 1, 8);
    d.spin(10, " Shuffle Point/Cards", 0, 32767);
    d.panel("Panel3D8", -1, " Shuffle Point/%", "100%");
    d.panel("Panel3D9", -1, " Shuffle Point/Decks", "100%");
    d.check("optnr", -1, "Fixed Number of Rounds");
    d.spin(13, " Rounds/Shoe", 0, 32767);
    // RuleOfX combines this box with the two spins around it: with Rounds/Shoe above 0 and the
    // rule on, the result is Rounds+Players less the players, so 12 with 3 players gives 9.
    d.check("optrox", -1, "Rule of X");
    d.spin(16, " Rounds+Players", 0, 32767);
    d.spin(12, " Burn Cards", 0, 32767);
    d.page(kConfigPage, "Dealing");
    d.check("optx", 7, "Cards dealt face down");
    d.check("optx", 8, "Dealer shows burn cards");
    d.check("opte", 174, "Bottom card dealt");
    d.check("optx", 79, "Burn card after each round");
    d.page(kConfigPage, "Simulator");
    // The order of the items matters: positions 1 and 4 are Multi-Tracking and Real Shuffle, the
    // two numbers IsMultiSeatType accepts.
    d.combo("cmbSim", -1, " Simulator", {"Standard", "Multi-Tracking", "Vantor It!", "ZeZurir", "Real Shuffle"});
    d.page(kConfigPage, "Data Collection");
    // ParseRounds repeats this label word for word in its notes, so a change of wording belongs in
    // both places.
    d.text("Text2", -1, " Rounds (Millions)");
    d.spin(1, " Hands per Hour", 0, 32767);
    d.check("opte", 1, "Massive Data");
    d.check("opte", 188, "Keep a log");
    d.check("opte", 0, "Inference Data");
    d.check("opte", 3, "Shoe Depth");
    d.button("cmdFA", -1, "Set Up Floating Advantage");

    // Rules page.
    d.page(kRulesPage, "Doubling");
    d.combo("cmbHDD", -1, " Hard DD on ", {"No hard hand", "11 only", "11 or 10", "11, 10 or 9", "11, 10, 9 or 8", "Any hard hand"});
    d.combo("cmbSDD", -1, " Soft DD on ", {"No soft hand", "A8 and A9 only", "Any soft hand"});
    d.spin(3, "  Max cards to Double down", 0, 32767);
    d.check("optx", 0, "Double down after split");
    d.check("optx", 1, "Soft DD counts as Hard Hand");
    d.page(kRulesPage, "Splitting");
    d.spin(2, " Split to how many hands", 0, 32767);
    d.check("optx", 5, "Resplit Aces");
    d.check("optx", 4, "No Ace splits");
    d.check("optx", 13, "Multiple draws after Ace split");
    d.check("optx", 52, "Split tens must be same value");
    d.page(kRulesPage, "Dealer");
    d.check("optx", 6, "Dealer hits soft 17");
    d.check("optx", 23, "No dealer hole card dealt");
    d.option("OptNH", 0, "Blackjack Wins All");
    d.option("OptNH", 1, "Original Bets & Busted (OBBO)");
    d.option("OptNH", 2, "Original Bets Only (OBO)");
    d.option("OptNH", 3, "Busted Bets + 1 (BB+1)");
    // This box and the next make one code through PeekCode: both give 1, Ace alone gives 2, and 10
    // alone gives 0, the same as no peek.
    d.check("optx", 17, "Dealer peeks on 10");
    d.check("optx", 18, "Dealer peeks on Ace");
    d.page(kRulesPage, "Insurance and Surrender");
    d.check("optx", 20, "Insurance");
    // Late Surrender and the box below it share one code through SurrenderCode, where early wins
    // if both are checked. The other surrender boxes of this group have no part in that code.
    d.check("optx", 2, "Late Surrender ");
    d.check("optx", 34, "Early Surrender vs. 10");
    d.check("optx", 200, "Surrender after Double");
    d.check("optx", 201, "Multi-Card Surrender");
    d.check("optx", 202, "Early Surrender vs. Ace");

    // Payoffs page.
    d.page(kPayoffsPage, "Bonuses");
    // One run of 24 boxes, optx 80 to 103, is cut into three groups on the way: k 0 to 13 are
    // Bonuses, 14 to 22 Payoffs and 23 Shoe Contents. kPayoffBoxCaptions must therefore hold at
    // least 24 captions in this order.
    for (int k = 0; k <= 23; ++k) {
        // The group changes before the box is added, so box 14 itself already belongs to Payoffs;
        // the same goes for 23 below.
        if (k == 14)
            d.page(kPayoffsPage, "Payoffs");
        if (k == 23)
            d.page(kPayoffsPage, "Shoe Contents");
        d.check("optx", 80 + k, kPayoffBoxCaptions[k]);
        // Only boxes 0 to 13 and 15 have an amount beside them, and 14 is skipped, so BonusP has
        // no member 14.
        if (k <= 15 && k != 14) {
            // Amounts are in tenths of the bet: the 15 set for BonusP(15) reads "15 :10" on the
            // row and pays 1.5 times the bet. The other amounts start empty.
            d.text("BonusP", k, "", 0, k == 15 ? "15" : "").sameRow = true;
            // The ":10" labels are numbered without a gap: the one beside BonusP(15) is SSHalf(14).
            d.panel("SSHalf", k == 15 ? 14 : k, "", ":10").sameRow = true;
        }
    }
    // Still in the Shoe Contents group that the last pass of the loop opened. Rows 0 and 1 get
    // their fixed labels at the end of this function, and row 2 starts blank.
    d.grid("GShoe", 3, 10);
    d.button("SSBonus", -1, "Set Custom Bonuses");

    // Playing page.
    d.page(kPlayingPage, "");
    d.tabs("vtab3", "#1|#2|#3|#4|#5|#6|#7");
    // SSPanel2 recurs as 15 on the Betting page and as 2 on the Shuffling sub-tab, so code that
    // writes to it must give the index.
    d.panel("SSPanel2", 11, "", "Player #1 Playing Strategies");
    d.panel("pnlbased", -1, "Primary Strategy:");
    d.button("cmdsys", -1, "Attach a Strategy").sameRow = true;
    d.panel("pnlSC", -1, "Side Count Strategy:");
    d.button("cmdSC", -1, "Attach a SC Strategy").sameRow = true;
    d.button("cmdClear", 0, "Clear").sameRow = true;
    d.panel("pnlInf", -1, "Counting by Inference:");
    d.button("cmdInf", -1, "Attach Inference Tables").sameRow = true;
    d.button("cmdClear", 1, "Clear").sameRow = true;
    // Shown under the simulators that never read inference tables (the simulator's mask).
    d.panel("lblInfNote", -1, "", kInferenceUnusedNote).visible = false;
    d.button("cmddefine", -1, "Define/Edit Strategies");
    d.button("cmdMultP", -1, "Assemble Multi-Strategy").sameRow = true;
    d.button("cmddt", -1, "Display Tables").sameRow = true;
    d.button("cmdCopy", 3, "Copy").sameRow = true;
    d.spin(7, " Playing Errors per Hour:", 0, 32767);
    d.check("OptTenSC", -1, "Insurance Side Count");
    d.check("optPeekRL", 0, "Peek to the left");
    d.check("optPeekRL", 1, "Peek to the right");
    d.check("optvary", -1, "Use specified tables even if not correct for rules");
    d.panel("pnlres", -1, "").visible = false;
    // Being a combo, it starts at -1 even though it is hidden, so no kind of other player is
    // chosen until something sets one.
    d.combo("cmbOther", -1, "", {"Average Players", "Mimic Dealer", "Never Bust"}).visible = false;

    // Betting page.
    d.page(kBettingPage, "");
    d.tabs("vtab5", "#1|#2|#3|#4|#5|#6|#7");
    d.panel("SSPanel2", 15, "", "Player #1 Betting Strategy");
    d.panel("pnlbbbased", -1, "Primary Strategy:");
    d.button("SSAttBet", -1, "Attach a Strategy").sameRow = true;
    d.button("cmddefinebet", -1, "Define/Edit Strategies");
    d.button("Command3D3", 0, "Modify Current Strategy").sameRow = true;
    d.button("Command3D3", 1, "Display Current Strategy").sameRow = true;
    d.button("cmdMultB", -1, "Assemble Multi-Strategy").sameRow = true;
    d.check("optTrueEdge", -1, "Doro Zuru Zoradid ").visible = false; // kept per seat, never shown
    d.spin(5, " Unit Size:", 0, 500);
    d.spin(6, " Betting Errors per Hour:", 0, 32767);
    // The only spin whose range goes below 0. It covers the whole 16-bit range and starts at 0,
    // not at its lowest value.
    d.spin(15, " Ace Side Count Adjustment:", -32768, 32767);
    d.panel("pnlh", -1, " Maximum Hands in Strategy:");
    d.panel("pnlSCB", -1, "Side Count Strategy:");
    d.button("cmdSCB", -1, "Betting Side Counts").sameRow = true;
    d.button("cmdClear", 2, "Clear").sameRow = true;
    d.button("cmdCopy", 1, "Copy");

    // TC Calc page.
    d.page(kTcCalcPage, "");
    d.tabs("VTab9", "#1|#2|#3|#4|#5|#6|#7");
    d.page(kTcCalcPage, "Count Recalculations");
    d.check("optCalc", 0, "Before betting");
    d.check("optCalc", 1, "Before Insurance");
    d.check("optCalc", 2, "Before first decision");
    d.check("optCalc", 3, "Before every close decision");
    d.page(kTcCalcPage, "True Count Divisor");
    d.option("optseen", 0, "Cards seen");
    d.option("optseen", 1, "Cards in tray");
    d.option("optseen", 2, "Cards dealt");
    d.page(kTcCalcPage, "True Count Division");
    d.option("opttcd", 0, "Round");
    d.option("opttcd", 1, "Truncate");
    d.option("opttcd", 2, "Floor");
    d.page(kTcCalcPage, "Deck Estimate");
    d.option("opttde", 0, "Round");
    d.option("opttde", 1, "Truncate");
    d.option("opttde", 2, "95th percentile");
    d.page(kTcCalcPage, "Deck Estimation Resolution");
    // Three rows, each with a label and a resolution combo; only the first two have a number
    // between them. Those numbers are spins 8 and 4, so the spin index can't be worked out from
    // the row, while LBLC and cmbTCR do follow it.
    d.panel("LBLC", 0, "", "1 -");
    d.spin(8, "", 0, 32767).sameRow = true;
    d.combo("cmbTCR", 0, "", kTcrItems).sameRow = true;
    d.panel("LBLC", 1, "", "");
    d.spin(4, "", 0, 32767).sameRow = true;
    d.combo("cmbTCR", 1, "", kTcrItems).sameRow = true;
    d.panel("LBLC", 2, "", "");
    d.combo("cmbTCR", 2, "", kTcrItems).sameRow = true;
    d.page(kTcCalcPage, "Custom TC Calc");
    d.check("optCustTCOn", -1, "Custom TC On");
    d.check("optRoundCount", -1, "Count by Round");
    d.button("cmdCustTC", -1, "Set Custom");
    d.page(kTcCalcPage, "");
    // The group was emptied just before, which keeps this button out of the Custom TC Calc group.
    d.button("cmdCopy", 2, "Copy");

    // Indexes page.
    d.page(kIndexesPage, "Speed/Accuracy");
    // The indexes are 0, 1, 2 and 5, so an option's index is not its position in the list: the
    // fourth one is 5.
    d.option("optSpeed", 0, "Quick & Dirty");
    d.option("optSpeed", 1, "Standard");
    d.option("optSpeed", 2, "Greater Accuracy");
    d.option("optSpeed", 5, "Beat to Death");
    d.page(kIndexesPage, "Table Sets");
    d.check("optSets", 0, "S17 & H17");
    d.check("optSets", 1, "SD & Shoe");
    d.check("optSets", 2, "Add DAS");
    d.check("optSets", 3, "Add ENH");
    d.page(kIndexesPage, "Index Selection Tables");
    static const char* const types[] = {"Hard DD", "Soft DD", "Split", "Soft H/S", "Surrender", "Hard H/S"};
    // The boxes count from 1 and the array from 0, hence i - 1: optType(1) is "Hard DD" and
    // optType(6) is "Hard H/S".
    for (int i = 1; i <= 6; ++i)
        d.check("optType", i, types[i - 1]);
    d.page(kIndexesPage, "Indexes");
    // The indexes 0 to 7 of optIndOpt are shared out over the Indexes, Options and Risk Aversion
    // groups in display order. Moving a box must not renumber it.
    d.check("optIndOpt", 4, "All");
    d.check("optIndOpt", 3, "Add Ins.");
    d.check("optIndOpt", 1, "Comp-Dependent");
    d.page(kIndexesPage, "Options");
    d.check("optIndOpt", 2, "Full Report");
    d.check("optIndOpt", 7, "Auto Sim");
    d.spin(19, "Start Card:", 0, 32767);
    d.page(kIndexesPage, "Risk Aversion");
    d.check("optIndOpt", 0, "RA Indexes");
    d.check("optIndOpt", 5, "Skip RA PreSim");
    d.check("optIndOpt", 6, "Multi-Pass (iRA)");
    // The text of this box is made by RatioText and read back by RatioOfBox, which keeps a stored
    // ratio that has more decimals than the box shows.
    d.text("Text5", -1, "Ratio:");
    d.spin(20, "Max bet @", 0, 32767);
    d.page(kIndexesPage, "Strategy");
    d.check("optCreate", -1, "Create");
    d.text("Text3", -1, "", 30);
    d.button("SSShow", -1, "Show").sameRow = true;
    d.page(kIndexesPage, "Composition Dependent Indexes");
    d.spin(11, "Number:", 1, 18);
    d.grid("GCD", 2, 4);
    d.button("ChkIt", 2, "Clear All");

    // Complex page, one sub-tab of VTABD each.
    d.page(kComplexPage, "");
    // The last argument of the page() calls below is the position in this caption, from 0 for
    // Sessions to 5 for Hole Card. Several groups can share a sub-tab, as the four with 2 do, and
    // a new entry in the middle would mean renumbering the calls after it.
    d.tabs("VTABD", "Sessions|Dealer Errs|Shuffling|Team Play|Heat|Hole Card");
    d.page(kComplexPage, "Sessions", 0);
    static const char* const sess[] = {"No Session Target", "No Maximum Session Length", "Count skipped rounds",
                                       "Shuffle after bankruptcy", "Shuffle at Max session length",
                                       "Shuffle after target hit", "Disallow big bet with low bankroll"};
    // The bound 7 repeats the length of the array, so a new caption needs both changed; the same
    // holds for the dealer errors.
    for (int i = 0; i < 7; ++i)
        d.check("SessOpt1", i, sess[i]);
    d.text("SessText", 0, "Session Bankroll", 8);
    d.text("SessText", 1, "Session Target", 9);
    d.text("SessText", 2, "Max Session Length", 14);
    d.page(kComplexPage, "Dealer Errors", 1);
    static const char* const errs[] = {"Pay Pushes", "Push Losing Hands", "Pay Early Bets", "Bust on Long Hand 21",
                                       "Lose Pushes", "Push Winning Hands", "No Bust on Dealer 22"};
    for (int i = 0; i < 7; ++i) {
        d.check("OptDlrErr", i, errs[i]);
        // These spins run from 0 to 6, numbers that "sp" already uses for Decks, Hands per Hour
        // and others, so they need the separate name spDE.
        d.spin(i, "", 0, 32767, "spDE").sameRow = true;
        d.panel("DEOutOf", i, "", "out of 1000").sameRow = true;
    }
    d.page(kComplexPage, "Shuffling", 2);
    d.text("TextShuf", -1, "Shuffles before new decks");
    d.option("optCut", 0, "Random Cut");
    d.option("optCut", 1, "No Cut");
    d.option("optCut", 2, "Cut at %:");
    // Belongs to the "Cut at %:" option on the same row, hence the limit of 100.
    d.spin(18, "", 0, 100).sameRow = true;
    d.option("optCut", 3, "Cut to First Ace");
    d.option("optCut", 4, "Use ST Setup >>>>>");
    d.page(kComplexPage, "Shuffle Precision", 2);
    d.option("optP", 0, "as Defined");
    d.option("optP", 1, "Sloppy");
    d.option("optP", 2, "Exact");
    d.page(kComplexPage, "Current Shuffle", 2);
    d.panel("SSPanel2", 2, "");
    d.page(kComplexPage, "Shuffles", 2);
    d.button("SSCommand3", -1, "Shuffle Defaults");
    d.button("SSCommand4", -1, "Create/Open Shuffle").sameRow = true;
    d.button("SSCommand1", -1, "Shuffle Editor");
    d.button("SSCommand2", -1, "Shuffle Fine-Tuning").sameRow = true;
    d.button("SSSTSetup", -1, "Shuffle Tracking Setup");
    d.page(kComplexPage, "Team Play", 3);
    d.check("optTeam", -1, "Team Play On");
    d.option("optCall", 0, "After all hands played");
    d.option("optCall", 1, "After any hand played");
    d.option("optCall", 2, "After first two cards dealt");
    // Column 0 is for the row caption and columns 1 to 5 for the values, which makes six columns.
    d.grid("G10", 2, 6).label = "Number of rounds to entry";
    d.page(kComplexPage, "Big Player", 3);
    d.button("SSCommand5", -1, "Set BP Entry Points");
    d.page(kComplexPage, "Level 1 Heat", 4);
    // HeatOn 0 and 1 switch the two heat levels, but 2 is the hole-carding switch on the next
    // sub-tab, so a loop over the levels must stop at 1.
    d.check("HeatOn", 0, "Enabled");
    d.text("HeatText", 0, "Every x Hands");
    d.text("HeatText", 1, "For y Hands");
    d.panel("SSPanel10", 0, "Playing Strategy:");
    d.button("SSCommand6", 0, "Attach a Strategy").sameRow = true;
    d.panel("SSPanel10", 1, "Betting Strategy:");
    d.button("SSCommand6", 1, "Attach a Strategy").sameRow = true;
    // The second level continues the numbering of the first: with levels counted from 0, level n
    // has the texts, panels and buttons 2n and 2n + 1. In each pair of panels and buttons the even
    // one is playing and the odd one betting.
    d.page(kComplexPage, "Level 2 Heat", 4);
    d.check("HeatOn", 1, "Enabled");
    d.text("HeatText", 2, "Every x Hands");
    d.text("HeatText", 3, "For y Hands");
    d.panel("SSPanel10", 2, "Playing Strategy:");
    d.button("SSCommand6", 2, "Attach a Strategy").sameRow = true;
    d.panel("SSPanel10", 3, "Betting Strategy:");
    d.button("SSCommand6", 3, "Attach a Strategy").sameRow = true;
    d.page(kComplexPage, "Hole Card", 5);
    d.check("HeatOn", 2, "Hole-Carding Enabled");
    // The two percentages have names of their own, so they carry no index.
    d.spin(-1, "HC Seen Percentage", 0, 100, "HCHands");
    d.spin(-1, "Win Insurance Percentage", 0, 100, "HCInsure");
    d.option("OptHCPeak", 0, "Always Peak");
    d.option("OptHCPeak", 1, "Peak when Ace or Ten upcard");
    d.option("OptHCPeak", 2, "Peek when Ace upcard only");
    d.page(kComplexPage, "Hole Carding Strategies", 5);
    d.panel("pnlHC", 0, "HC High Strategy:");
    d.button("cmdHC", 0, "Attach Strategy").sameRow = true;
    d.panel("pnlHC", 1, "HC Low Strategy:");
    d.button("cmdHC", 1, "Attach Strategy").sameRow = true;

    // Buttons the pages do not show.
    d.page(-1, "");
    // Page -1 also holds the main tab strip, so the page alone does not hide a control; the
    // visible flag does.
    d.button("cmdCopy", 0, "&Copy").visible = false;
    d.button("cmdDefine2", -1, "Define Strategy").visible = false;

    // Fixed labels of the grids.
    m.setCell("GShoe", 0, 0, "Shoe Contents");
    // The column is the card's value less one: column 0 is the aces and column 9 everything worth
    // ten. The cells are set by grid name, so this part has to come after the grids are declared.
    static const char* const ranks[] = {"As", "2s", "3s", "4s", "5s", "6s", "7s", "8s", "9s", "10s"};
    for (int c = 0; c < 10; ++c)
        m.setCell("GShoe", 1, c, ranks[c]);
    m.setCell("G10", 1, 0, "Percent");
    // Starts at 1 because column 0 holds the row caption "Percent".
    for (int c = 1; c <= 5; ++c)
        m.setCell("G10", 0, c, std::to_string(c));
    // Fills only row 0; row 1 of the grid stays blank for the hand itself.
    static const char* const cdHead[] = {"Dealer", "Player Cards", "Table", "Suited"};
    for (int c = 0; c < 4; ++c)
        m.setCell("GCD", 0, c, cdHead[c]);
}

} // namespace kel::setup
