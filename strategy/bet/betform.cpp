// The betting window's frame: load, activation and its modes, the command dispatcher with its
// refusals, page moves, the Basic/Advanced presentation, and the library page's commands.
#include "strategy/bet/betform.h"

#include <algorithm>
#include <optional>

#include "base/datafolder.h"
#include "records/betramps.h"
#include "records/betstrategy.h"
#include "state/programstate.h"
#include "strategy/bet/betlibrary.h"
#include "strategy/play/configurator.h"

namespace kel::bet {

// The first string of each entry is the key the constructor puts into `tools`, and the same names
// are used by press and DoFlip2. Renaming one here means renaming it there too.
const std::array<ToolSpec, 11> kBetTools = {{
    {"Wizard", "Sim Asst", "Invoke the Sim Assistant"},
    {"new", "&New", "Create a new strategy"},
    {"open", "&Open", "Open an existing strategy"},
    {"Basic", "Basic", "Basic Strategy"},
    {"Advanced", "&Advanced", "Advanced strategy"},
    {"Rules", "&Rules", "Rules"},
    {"Wonging", "Sit Out", "Backcounting/Wonging"},
    {"Bets", "&Bets", "Bet Table"},
    {"Last Hand", "&Last Hand", "Last Hand Status table"},
    {"Help", "&Help", "Help"},
    {"Exit", "E&xit", "Exit"},
}};

namespace {

constexpr const char* kAttachInstruction =
    "Click on the strategy that you wish to attach and hit ATTACH EXISTING STRATEGY. If you wish to create or modify "
    "a user strategy, click on DEFINE/EDIT STRATEGIES.";
constexpr const char* kWizardInstruction = "Click on the strategy that you wish to attach and hit NEXT.";
constexpr const char* kDefineCaption = "Define Betting Strategy";

// Ranks the pages from left to right for DoTran1, which compares the new rank with the last one to
// pick the transition. The start page and the null page rank 0, before the others.
int PageOrderOf(int page)
{
    switch (page) {
    case kBasicPage: return 20;
    case kLastHandPage: return 50;
    case kBetTablePage: return 40;
    case kLibraryPage: return 10;
    case kWongingPage: return 30;
    default: return 0;
    }
}

} // namespace

// ---- TextGrid ----

void TextGrid::setRows(int rows)
{
    // Cells are stored row after row, so a change of the row count moves nothing: from 2 to 6 rows
    // of 3 columns, cells 0 to 5 stay and 12 empty ones follow. A negative count becomes 0.
    rows = std::max(rows, 0);
    cells_.resize(static_cast<size_t>(rows * cols_));
    rows_ = rows;
}

void TextGrid::setCols(int cols)
{
    cols = std::max(cols, 0);
    std::vector<std::string> next(static_cast<size_t>(rows_ * cols));
    // The column count is the stride, so each kept cell gets a new index: going from 2 to 3
    // columns moves cell (1, 0) from 2 to 3. Columns beyond the new count are dropped.
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < std::min(cols, cols_); ++c)
            next[static_cast<size_t>(r * cols + c)] = std::move(cells_[static_cast<size_t>(r * cols_ + c)]);
    cells_ = std::move(next);
    cols_ = cols;
}

std::string TextGrid::cell(int row, int col) const
{
    // A position outside the grid reads as empty text, and setCell ignores it, so callers need no
    // bounds check of their own.
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        return {};
    return cells_[static_cast<size_t>(row * cols_ + col)];
}

void TextGrid::setCell(int row, int col, std::string text)
{
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        return;
    cells_[static_cast<size_t>(row * cols_ + col)] = std::move(text);
}

// ---- Modes and texts ----

BetMode ModeOf(int16_t attachMode, int16_t wizardOn, int16_t defBetStratNo, int16_t betAttachFlag,
               int16_t betDisplayOnly)
{
    // Attaching takes precedence: the wizard flag counts only there, and the display flag only
    // once a strategy was given for definition.
    if (attachMode != 0)
        return wizardOn != 0 ? BetMode::WizardAttach : BetMode::Attach;
    if (defBetStratNo == 0 || betAttachFlag == 0)
        return BetMode::DefineStart;
    return betDisplayOnly != 0 ? BetMode::Display : BetMode::DefineGiven;
}

std::string PageHeader(int page)
{
    switch (page) {
    case kBasicPage: return "     Basic Strategy Table";
    case kLastHandPage: return "     Last Hand Status Table";
    case kBetTablePage: return "     Advanced Strategy Table";
    case kLibraryPage: return "     Create/Open Betting Strategy";
    case kStartPage: return "     Betting Strategies";
    case kWongingPage: return "     Wonging/Backcounting/Partial Shoe Strategies";
    default: return {};
    }
}

// ---- The form ----

BetForm::BetForm(ProgramState& st, BetFormHooks hooks, BetSetupLink link)
    : st_(st), hooks_(std::move(hooks)), link_(std::move(link))
{
    for (const ToolSpec& t : kBetTools)
        tools[t.name] = Tool{};
    // These two pages exist for advanced strategies only; SetStrategyKind enables their tools when
    // one is shown.
    tools["Bets"].enabled = false;
    tools["Last Hand"].enabled = false;
    for (int i : {0, 3, 4, 16})
        sp[i] = Spin{0, -50, 50, true};
    for (int i : {2, 6})
        sp[i] = Spin{1, 1, 7, true};
    for (int i : {5, 19})
        sp[i] = Spin{1, 1, 50, true};
    sp[10] = Spin{0, -5, 5, true};
    for (int i : {50, 51})
        sp[i] = Spin{0, 0, 100, false};
    for (const char* b : {"opta", "optb", "opte", "optf", "optf2", "optr", "optr2", "optrun", "optrun2", "optOnce",
                          "OptForce"})
        boxes[b] = Box{};
    comb[3] = List{};
    comb[4] = List{};
    for (const char* c : {"Frame3D1(4)", "cmdInit", "CmdDel", "cmdRename", "cmdAttach", "cmdDefine", "cmdExit2",
                          "wiz(0)", "wiz(1)", "WizTxt3", "text1(2)", "SSPanel1(2)", "SSPanel1(1)", "FCnt(10)",
                          "FCnt(11)", "Panel3D5(5)", "Panel3D5(7)", "Panel3D5(11)", "Panel3D5(2)"})
        ctls[c] = Ctl{};
    ctls["optname"] = Ctl{true, true, " "};
    ctls["cmdInit"].text = "Init";
    ctls["FCnt(10)"].visible = ctls["FCnt(11)"].visible = false;
    // The grids need their size before Form_Load fills them, since setCell drops text for cells
    // that do not exist. The six rows of G2 are two heading rows and four activities.
    GB.setCols(3);
    GB.setRows(2);
    G1.setCols(3);
    G1.setRows(2);
    G2.setCols(3);
    G2.setRows(6);
}

int BetForm::Seat() const
{
    // The set-up window's answer wins over BetSeat when it is linked. The clamp keeps the result
    // usable as an index for the seven seats.
    const int s = link_.seat ? link_.seat() : st_.BetSeat;
    return std::clamp(s, 0, 6);
}

bool BetForm::TrueEdge() const
{
    return link_.trueEdge ? link_.trueEdge() : st_.SimSetup.TrueEdge(static_cast<size_t>(Seat()));
}

bool BetForm::isBasic() const { return st_.BetStrategy.IsBasic() != 0; }

void BetForm::message(const std::string& text)
{
    if (hooks_.message)
        hooks_.message(text);
}

void BetForm::message2(const std::string& text)
{
    // Without a handler of its own, this second kind of message still reaches the user through the
    // plain one.
    if (hooks_.message2)
        hooks_.message2(text);
    else
        message(text);
}

void BetForm::say(int screen)
{
    if (hooks_.assistantSay)
        hooks_.assistantSay(screen);
}

void BetForm::press(const std::string& tool, bool pressed)
{
    // Looks the tool up without inserting it, so an unknown or empty name changes nothing and adds
    // no entry.
    if (auto it = tools.find(tool); it != tools.end())
        it->second.pressed = pressed;
}

void BetForm::setPage(int p)
{
    page = p;
    // Library and null page share topic 34; the others take 30 plus their page number. A caller
    // that wants another topic must set it after this call.
    helpTopic = p == kLibraryPage || p == kNullPage ? 34 : 30 + p;
    G2inVisible = false;
}

void BetForm::Form_Load()
{
    // Clearing this lets the next Form_Activate do its work. Loading and Activating stay set until
    // that call has finished filling the window.
    ActivateDone = false;
    Loading = Activating = true;
    SpinBusy = false;
    setPage(kNullPage);
    G2.setCell(0, 1, "Last Hand Activity Table");
    G2.setCell(0, 2, "Last Hand Activity Table");
    const char* row1[] = {"Last Hand", "Count <Pivot", "Count =>Pivot"};
    for (int c = 0; c < 3; ++c)
        G2.setCell(1, c, row1[c]);
    const char* activities[] = {"Split", "Double", "Surrender", "Tie"};
    for (int r = 0; r < 4; ++r)
        G2.setCell(2 + r, 0, activities[r]);
    GB.setCell(0, 0, "Count");
    GB.setCell(0, 1, "Units");
    GB.setCell(0, 2, "Hands");
    G1.setCell(1, 1, "Last Hand");
    Dog1();
}

// Chooses what the window opens with: the library for attaching, the start page when no strategy
// is given, or the given strategy on its first page. It runs once per load; cmdDefine_Click clears
// ActivateDone to run it again in the other mode.
void BetForm::Form_Activate()
{
    if (ActivateDone)
        return;
    ActivateDone = true;
    ctls["cmdExit2"].visible = false;
    const bool attach = st_.AttachMode != 0;
    TipNo = attach ? 49 : 41;
    // A strategy given for definition gets tip 30 without the assistant speaking; the other cases
    // announce their tip at once.
    if (!attach && st_.DefBetStratNo != 0)
        TipNo = 30;
    else
        say(TipNo);
    ctls["text1(2)"].visible = st_.BetDisplayOnly != 0;
    bandVisible = !attach;
    Loading = Activating = true;
    StratOpen = false;
    caption = kDefineCaption;
    press("Advanced", false);
    press("Basic", false);
    ctls["cmdInit"].visible = !attach;
    const bool wizardStep = st_.WizardOn != 0 && attach;
    for (const char* c : {"wiz(0)", "wiz(1)", "WizTxt3"})
        ctls[c].visible = wizardStep;
    if (wizardStep)
        ctls["WizTxt3"].text = "Seat " + std::to_string(Seat() + 1);
    if (attach)
        caption = "Attach Betting Strategy";
    ctls["cmdDefine"].visible = false;
    ctls["cmdAttach"].visible = false;

    if (attach) {
        ctls["SSPanel1(2)"].text = wizardStep ? kWizardInstruction : kAttachInstruction;
        // In a wizard step the two wiz buttons move on or back, so the attach and exit buttons
        // appear only outside it.
        if (!wizardStep)
            ctls["cmdAttach"].visible = ctls["cmdExit2"].visible = true;
        ctls["cmdDefine"].visible = true;
        ctls["CmdDel"].visible = ctls["cmdRename"].visible = ctls["Frame3D1(4)"].visible = false;
        setPage(kLibraryPage);
        // Must follow setPage, which has just set the library's usual topic 34.
        helpTopic = 21;
        // Emptied before LoadSST3, which passes the mode to BetTree along with the attach flag.
        libraryMode.clear();
        LoadSST3();
        libraryHeader = kAttachHeader;
        Loading = Activating = false;
        return;
    }

    if (st_.DefBetStratNo == 0) {
        setPage(kStartPage);
    } else if (st_.BetAttachFlag != 0) {
        // DefBetStratNo is the strategy's number only when CallerStratEdit[1] is set. Otherwise it
        // merely says that something is to be defined, and the number comes from the seat's
        // set-up.
        const int16_t n = st_.CallerStratEdit[1] != 0 ? st_.DefBetStratNo
                                                      : st_.SimSetup.BetStrat(static_cast<size_t>(Seat()));
        st_.BetStratNo[0] = n;
        // A failed read leaves StratOpen false, so later commands do not store or save the record
        // in memory under this number.
        if (Status s = readStrategy(n); !s) {
            message(s.message());
            setPage(kStartPage);
        } else {
            SetStrategyKind(isBasic());
            setPage(isBasic() ? kBasicPage : kBetTablePage);
            StratOpen = true;
            const std::string name = st_.BetStrategy.StratNameField();
            caption = (st_.BetDisplayOnly != 0 ? "Display Betting Strategy: " : "Define Betting Strategy: ") + name;
        }
    }
    // The boxes are filled while Loading is still set. ShowStrategy then runs with Loading cleared
    // but Activating set, so the order of these steps matters to code that tests either flag.
    coverBoxesFromRecord();
    Loading = false;
    if (st_.DefBetStratNo != 0)
        ShowStrategy();
    Activating = false;
}

Status BetForm::readStrategy(int n)
{
    // Reads into a local record first, so a failure leaves the strategy in memory as it was.
    BetStrategyRecord rec;
    if (Status s = ReadBetStrategy(st_.DataFolder, n, rec); !s)
        return Status::Error("Betting strategy " + std::to_string(n) + " could not be read: " + s.message());
    st_.BetStrategy = rec;
    return Status::Ok();
}

Status BetForm::writeStrategy()
{
    const int n = st_.BetStratNo[0];
    // Built-in strategies and display mode (-1) are never written, yet the result is Ok. A caller
    // cannot take success as proof that a file was saved.
    if (n >= kFirstBuiltInBetNo || st_.BetDisplayOnly == -1)
        return Status::Ok();
    if (Status s = WriteBetStrategy(st_.DataFolder, n, st_.BetStrategy); !s)
        return Status::Error("Betting strategy " + std::to_string(n) + " could not be saved: " + s.message());
    return Status::Ok();
}

// Runs a toolbar command by name, ignoring case. An open strategy is stored and saved first,
// whatever the command, Help included; a failed save is reported and the command still goes on.
// Page commands then set TargetPage and leave the move to DoTran1.
void BetForm::DoFlip2(const std::string& name)
{
    CurCommand = name;
    if (StratOpen) {
        StoreStrategy();
        if (Status s = writeStrategy(); !s)
            message(s.message());
    }
    auto is = [&name](const char* n) { return EqualsNoCase(name, n); };
    auto mustBeOpen = [this] {
        if (StratOpen)
            return true;
        message(play::kMustOpenFirst);
        return false;
    };
    // A conversion does nothing while its tool shows the kind already, and needs a strategy open
    // for editing.
    auto conversionRefused = [&](const char* tool) {
        // The order decides what the user is told: nothing when the kind is already shown, then
        // the display refusal, then the request to open a strategy first.
        if (tools[tool].pressed)
            return true;
        if (st_.BetDisplayOnly != 0) {
            message(kDisplayRefused);
            return true;
        }
        return !mustBeOpen();
    };

    if (is("Help")) {
        cmdhelp_Click();
    } else if (is("Wizard")) {
        if (st_.BetDisplayOnly != 0 || st_.NoAgent != 0)
            return;
        if (hooks_.assistantAssist) {
            hooks_.assistantAssist(TipNo);
        } else {
            st_.AgentActive = -1;
            if (hooks_.yield)
                hooks_.yield();
            // TipNo serves as an index here, so it is checked against the size of TipShown before
            // that entry is cleared.
            if (TipNo >= 0 && TipNo < static_cast<int>(st_.TipShown.size()))
                st_.TipShown[static_cast<size_t>(TipNo)] = 0;
            say(TipNo);
        }
    } else if (is("new") || is("open")) {
        if (st_.BetDisplayOnly != 0) {
            message(kDisplayRefused);
            return;
        }
        // A strategy that does not pass keeps the user on the current page, before anything of the
        // library is touched.
        if (!ValidateStrategy())
            return;
        const bool create = is("new");
        // Set before LoadSST3 below, because the tree is built for this mode.
        libraryMode = create ? "new" : "open";
        ctls["SSPanel1(2)"].text = create ? play::kNewInstruction : play::kOpenInstruction;
        ctls["cmdInit"].visible = true;
        LoadSST3();
        ctls["cmdInit"].text = create ? "Init" : "Open";
        ctls["CmdDel"].visible = !create;
        ctls["cmdRename"].visible = ctls["CmdDel"].visible;
        ctls["Frame3D1(4)"].visible = create;
        if (create)
            ctls["optname"].text = " ";
        UnCheck();
        TargetPage = kLibraryPage;
        DoTran1();
        press(create ? "new" : "open", true);
    } else if (is("Rules") || is("Wonging") || is("Last Hand") || is("Bets")) {
        if (!mustBeOpen())
            return;
        TargetPage = is("Rules") ? kBasicPage : is("Wonging") ? kWongingPage : is("Last Hand") ? kLastHandPage : kBetTablePage;
        DoTran1();
        // UnCheck has to come before press. Choosing "Bets" twice makes it release "Bets" as the
        // tool pressed last, and the next line puts it down again.
        UnCheck();
        press(CurCommand, true);
    } else if (is("Advanced")) {
        if (conversionRefused("Advanced"))
            return;
        UnCheck();
        // The flag is -1 for basic and 0 for advanced, and ~ swaps the two. It is flipped before
        // ConvertAndShow runs; SetStrategyKind afterwards writes the final 0.
        st_.BetStrategy.setIsBasic(static_cast<int16_t>(~st_.BetStrategy.IsBasic()));
        ConvertAndShow();
        SetStrategyKind(false);
        TargetPage = kBetTablePage;
        DoTran1();
    } else if (is("Basic")) {
        if (conversionRefused("Basic"))
            return;
        UnCheck();
        // Only a strategy that is not basic yet needs the question. Without a question handler the
        // answer counts as no.
        if (st_.BetStrategy.IsBasic() != -1 &&
            !(hooks_.question && hooks_.question("Confirm", kConvertQuestion)))
            return;
        st_.BetStrategy.setIsBasic(static_cast<int16_t>(~st_.BetStrategy.IsBasic()));
        SetStrategyKind(true);
        TargetPage = kBasicPage;
        DoTran1();
    } else if (is("Exit")) {
        if (hooks_.yield)
            hooks_.yield();
        SaveAndClose();
    }
}

void BetForm::DoTran1()
{
    PageOrder = PageOrderOf(TargetPage);
    // The library has its own tip, 57, when reached by "open"; otherwise the tip is 30 plus the
    // page number.
    TipNo = EqualsNoCase(CurCommand, "open") && TargetPage == kLibraryPage ? 57 : 30 + TargetPage;
    say(TipNo);
    // A move to a lower rank uses effect 9, and a move to the same or a higher rank 27: from the
    // bet table (40) to Wonging (30) gives 9, to the last hand page (50) gives 27. LastPageOrder
    // must be read before it is updated.
    const int effect = PageOrder < LastPageOrder ? 9 : 27;
    LastPageOrder = PageOrder;
    setPage(TargetPage);
    if (hooks_.transition)
        hooks_.transition(TargetPage, effect);
    if (st_.UserSettings.SoundOff() != -1 && hooks_.playSound)
        hooks_.playSound();
}

void BetForm::UnCheck()
{
    if (!PressedTool.empty())
        press(PressedTool, false);
    // "Advanced" is not remembered, because its button shows the strategy's kind rather than a
    // page. Were it remembered, the next page command would release it and conversionRefused would
    // no longer see it pressed.
    if (!EqualsNoCase(CurCommand, "Advanced"))
        PressedTool = CurCommand;
}

// Brings tabs, tools, boxes and the record's flag in line with one kind. The current command's
// tool is set first, and the later presses override it where needed: after "Basic" it is released
// here, then pressed again as the opposite of "Advanced".
void BetForm::SetStrategyKind(bool basic)
{
    tabCaptions = basic ? "Basic" : "Basic|Parameters|Bet Table|Last Hand Table";
    if (!CurCommand.empty())
        press(CurCommand, !basic);
    press(basic ? "Rules" : "Bets", true);
    press("Advanced", !basic);
    press("Basic", !tools["Advanced"].pressed);
    tools["Last Hand"].enabled = tools["Bets"].enabled = !basic;
    if (basic) {
        tools["Rules"].enabled = true;
    } else {
        press("Rules", false);
        tools["Rules"].enabled = false;
    }
    // The kind's first page counts as the tool pressed last, so the next UnCheck releases that
    // one.
    PressedTool = basic ? "Rules" : "Bets";
    st_.BetStrategy.setIsBasic(basic ? -1 : 0);
    for (const char* b : {"opta", "optb", "opte", "optf", "optf2", "optr"})
        boxes[b].enabled = basic;
    ctls["SSPanel1(1)"].enabled = basic;
}

// ---- Library page ----

void BetForm::LoadSST3()
{
    const bool attach = st_.AttachMode != 0;
    nodes = BetTree(st_.DataFolder, {libraryMode, attach, st_.UserStratTree != 0, st_.ShowStratFiles != 0});
    // The selection is an index into the old tree and means nothing in the new one.
    selectedNode = -1;
    if (!attach)
        return;
    // With a heat or zone slot being filled, BetStratNo[0] keeps its number. Otherwise the seat's
    // own strategy is the one to select in the tree.
    if (st_.HeatBetSlot == 0 && st_.ZoneBetSlot == 0)
        st_.BetStratNo[0] = st_.SimSetup.BetStrat(static_cast<size_t>(Seat()));
    ctls["Frame3D1(4)"].visible = false;
    selectedNode = BetNodeOfNumber(nodes, st_.BetStratNo[0]);
}

void BetForm::SelectNode(int node)
{
    // Any index outside the tree becomes -1, which stands for no selection.
    selectedNode = node >= 0 && node < static_cast<int>(nodes.size()) ? node : -1;
}

// Gives the chosen strategy, or false with the outputs untouched when nothing is selected or the
// node's key yields no number. The `caption` here is the parameter and hides the window's own
// caption.
bool BetForm::selected(int16_t& number, std::string& key, std::string& caption) const
{
    if (selectedNode < 0 || selectedNode >= static_cast<int>(nodes.size()))
        return false;
    const play::TreeNode& n = nodes[static_cast<size_t>(selectedNode)];
    const std::optional<int16_t> v = BetKey(n.key);
    if (!v)
        return false;
    number = *v;
    key = n.key;
    caption = n.text;
    return true;
}

// One button with three jobs: attach in attach mode, open the selected strategy, or in "new" mode
// create a strategy as a copy of the selected one under the typed name.
void BetForm::cmdInit_Click()
{
    int16_t n = 0;
    std::string key, text;
    if (!selected(n, key, text)) {
        message(play::kMustSelect);
        return;
    }
    if (st_.AttachMode != 0) {
        attachSelected();
        return;
    }
    if (libraryMode != "new") {
        st_.BetStratNo[0] = n;
        openForEditing();
        return;
    }
    const std::optional<std::string> name = play::NewStrategyName(ctls["optname"].text);
    if (!name) {
        message(play::kFillName);
        return;
    }
    // The base is read and a number taken before anything changes, so a failure leaves the
    // strategy in memory and the files as they were.
    BetStrategyRecord base;
    if (Status s = ReadBetStrategy(st_.DataFolder, n, base); !s) {
        message("Betting strategy " + std::to_string(n) + " could not be read: " + s.message());
        LoadSST3();
        return;
    }
    int16_t last = st_.UserSettings.LastBetStratNo();
    if (Status s = NextBetStrategyNo(st_.DataFolder, last); !s) {
        message(s.message());
        return;
    }
    // The new number is recorded before the strategy file is written. If the settings cannot be
    // saved, the user is told and the creation goes on.
    st_.UserSettings.setLastBetStratNo(last);
    if (Status s = st_.SaveSettings(); !s)
        message(s.message());
    base.setStratName(*name);
    // writeStrategy takes both the record and its number from the program state, so the two must
    // be set before the call.
    st_.BetStrategy = base;
    st_.BetStratNo[0] = last;
    if (Status s = writeStrategy(); !s) {
        message(s.message());
        LoadSST3();
        return;
    }
    openForEditing();
}

// Opens the strategy whose number the caller has put into BetStratNo[0]. It is read from its file
// even when just created, so the window shows what was saved.
void BetForm::openForEditing()
{
    st_.BetStratDirty = -1;
    // Acts as if Rules had been chosen, so UnCheck releases the New or Open tool. For an advanced
    // strategy SetStrategyKind later moves the press from Rules to Bets.
    CurCommand = "Rules";
    UnCheck();
    press("Rules", true);
    StratOpen = true;
    LoadSST3();
    if (Status s = readStrategy(st_.BetStratNo[0]); !s) {
        StratOpen = false;
        message(s.message());
        return;
    }
    ShowStrategy();
    caption = "Define Betting Strategy: " +
              st_.BetStrategy.StratNameField();
    const bool basic = isBasic();
    SetStrategyKind(basic);
    TargetPage = basic ? kBasicPage : kBetTablePage;
    DoTran1();
}

void BetForm::attachSelected()
{
    int16_t n = 0;
    std::string key, text;
    if (!selected(n, key, text))
        return;
    // A strategy that cannot be read is not attached: the window says why and stays open, so the
    // seat keeps its strategy and its caption.
    BetStrategyRecord rec;
    // The record read here serves only as a test; what gets attached is the number and the tree's
    // text.
    if (Status s = ReadBetStrategy(st_.DataFolder, n, rec); !s) {
        message("Betting strategy " + std::to_string(n) + " cannot be attached: " + s.message());
        return;
    }
    st_.BetStratNo[0] = n;
    // The target is chosen in this order: heat slots 1 to 3, then zone slots 2 and 3, and the
    // current seat for any other values.
    if (st_.HeatBetSlot > 0 && st_.HeatBetSlot <= 3) {
        const auto slot = static_cast<size_t>(st_.HeatBetSlot);
        st_.SimParam.setHeatStrat(slot, n);
        st_.SimParam.setHeatStratName(slot, text);
        if (link_.heatCaption)
            link_.heatCaption(st_.HeatBetSlot, text);
    } else if (st_.ZoneBetSlot >= 2 && st_.ZoneBetSlot <= 3) {
        const auto slot = static_cast<size_t>(st_.ZoneBetSlot);
        st_.SimParam.setTrackStrat(slot, n);
        st_.SimParam.setTrackStratName(slot, text);
        if (link_.zoneCaption)
            link_.zoneCaption(st_.ZoneBetSlot - 2, text);
    } else {
        st_.SimSetup.setBetStrat(static_cast<size_t>(Seat()), n);
        if (link_.seatCaption)
            link_.seatCaption(text);
    }
    setPage(kNullPage);
    unloaded = true;
    if (hooks_.close)
        hooks_.close();
}

void BetForm::CmdDel_Click()
{
    int16_t n = 0;
    std::string key, text;
    if (!selected(n, key, text)) {
        message(play::kSelectBeforeDelete);
        return;
    }
    // Without a question handler nothing is deleted, since nobody could confirm it.
    if (!hooks_.question || !hooks_.question("Delete Confirm", "Are you sure you want to delete strategy " + text))
        return;
    if (Status s = DeleteBetStrategy(st_.DataFolder, key); !s)
        message(s.message());
    LoadSST3();
}

void BetForm::cmdRename_Click()
{
    int16_t n = 0;
    std::string key, text;
    if (!selected(n, key, text)) {
        message(play::kSelectBeforeRename);
        return;
    }
    if (!hooks_.rename)
        return;
    // The rename hook takes no arguments, so the key and kind are handed over through the program
    // state and must be set before it is called.
    st_.RenameName = key;
    st_.RenameKind = 1;
    hooks_.rename();
    if (hooks_.yield)
        hooks_.yield();
    LoadSST3();
    // With the strategy closed, the next DoFlip2 does not write the copy in memory, which may
    // still carry the old name. The page tools ask for a strategy to be opened again.
    StratOpen = false;
}

void BetForm::cmdDefine_Click()
{
    st_.DefineFromAttach = -1;
    st_.AttachMode = 0;
    st_.DefBetStratNo = 0;
    // Without this Form_Activate would return at once. With attach mode and DefBetStratNo cleared,
    // it now leads to the start page.
    ActivateDone = false;
    Form_Activate();
    if (hooks_.yield)
        hooks_.yield();
}

void BetForm::cmdExit2_Click()
{
    st_.AttachCancelled = -99;
    unloaded = true;
    if (hooks_.close)
        hooks_.close();
}

bool BetForm::Escape_Click()
{
    // Escape closes the window only while attaching; false tells the caller that the key was not
    // used.
    if (st_.AttachMode == 0)
        return false;
    cmdExit2_Click();
    return true;
}

void BetForm::wiz_Click(int index)
{
    // Going back needs no selection and attaches nothing; moving on requires a chosen strategy.
    if (index == 0) {
        st_.WizardStep = static_cast<int16_t>(st_.WizardStep - 1);
        return;
    }
    int16_t n = 0;
    std::string key, text;
    if (!selected(n, key, text)) {
        message(play::kMustSelect);
        return;
    }
    st_.WizardStep = static_cast<int16_t>(st_.WizardStep + 1);
    attachSelected();
}

void BetForm::cmdReset_Click()
{
    resetLastHand();
    ShowStrategy();
}

void BetForm::resetLastHand()
{
    BetStrategyRecord& r = st_.BetStrategy;
    for (int i = 0; i < 6; ++i)
        r.setLastHandTable(i, BetStrategyRecord::kLastHandStatus);
    // Rows 0 to 5 always get the same status. The last two depend on this box: when it is checked
    // both take the last bet, otherwise row 6 counts as lost and row 7 as won.
    const bool push = boxes["opte"].checked;
    r.setLastHandTable(6, push ? BetStrategyRecord::kLastBet : BetStrategyRecord::kCountAsLost);
    r.setLastHandTable(7, push ? BetStrategyRecord::kLastBet : BetStrategyRecord::kCountAsWon);
}

void BetForm::cmdhelp_Click()
{
    if (hooks_.help)
        hooks_.help(helpTopic);
}

void BetForm::cmdDo_Click(int index)
{
    if (index == 0) {
        DoFlip2("new");
    } else if (index == 2) {
        DoFlip2("open");
    } else if (index == 3) {
        // The Wizard command speaks about the current TipNo, so the start page's tip has to be set
        // before the call.
        TipNo = 41;
        DoFlip2("Wizard");
    }
}

} // namespace kel::bet
