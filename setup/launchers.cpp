// The launchers of the set-up pages: their handlers, which buttons the program can offer, and the
// option dialogs, heat and hole-card strategies, shuffle windows and Indexes page buttons.
#include "setup/launchers.h"

#include <algorithm>

#include "base/text1252.h"
#include "records/strategyfile.h"
#include "setup/indexgrids.h"
#include "setup/pagelogic.h"
#include "strategy/play/library.h"

namespace kel::setup {

// The handlers' messages and the tooltips set by RefreshAvailability share this sentence, so both
// read alike. The window name is passed with its article: "The shuffle library" gives "The shuffle
// library is not available yet."
std::string NotAvailableYet(const std::string& window) { return window + " is not available yet."; }

namespace {

// The buttons this class handles, by name.
const char* const kButtons[] = {"cmdsys",   "cmdSC",      "cmdInf",     "cmddefine",  "cmdMultP", "cmdDefine2",
                                "cmddt",    "SSAttBet",   "cmddefinebet", "Command3D3", "cmdMultB", "cmdSCB",
                                "cmdCustTC", "cmdCopy",   "cmdClear",   "cmdFA",      "SSBonus",  "ChkIt",
                                "SSInd",    "SSShow",     "SSCommand1", "SSCommand2", "SSCommand3", "SSCommand4",
                                "SSCommand5", "SSSTSetup", "SSCommand6", "cmdHC"};

} // namespace

// Each handler captures this, so the object has to stay at one address and outlive its
// registrations, which the destructor withdraws. The control index is passed on only to the
// handlers that tell the buttons of an array apart; the others drop it.
Launchers::Launchers(SetupForm& form, PageLogic& logic, std::function<LaunchPorts()> ports)
    : form_(form), logic_(logic), portSource_(std::move(ports))
{
    SetupModel& mm = m();
    mm.on("cmdsys", [this](int) { cmdsys_Click(); });
    mm.on("cmdSC", [this](int) { cmdSC_Click(); });
    mm.on("cmdInf", [this](int) { cmdInf_Click(); });
    mm.on("cmddefine", [this](int) { cmddefine_Click(); });
    mm.on("cmdMultP", [this](int) { cmdMultP_Click(); });
    mm.on("cmdDefine2", [this](int) { cmdDefine2_Click(); });
    mm.on("cmddt", [this](int) { cmddt_Click(); });
    mm.on("SSAttBet", [this](int) { SSAttBet_Click(); });
    mm.on("cmddefinebet", [this](int) { cmddefinebet_Click(); });
    mm.on("Command3D3", [this](int i) { Command3D3_Click(i); });
    mm.on("cmdMultB", [this](int) { cmdMultB_Click(); });
    mm.on("cmdSCB", [this](int) { cmdSCB_Click(); });
    mm.on("cmdCustTC", [this](int) { cmdCustTC_Click(); });
    mm.on("cmdCopy", [this](int) { cmdCopy_Click(); });
    mm.on("cmdClear", [this](int i) { cmdClear_Click(i); });
    mm.on("cmdFA", [this](int) { cmdFA_Click(); });
    mm.on("SSBonus", [this](int) { SSBonus_Click(); });
    mm.on("ChkIt", [this](int i) { ChkIt_Click(i); });
    mm.on("SSInd", [this](int i) { SSInd_Click(i); });
    mm.on("SSShow", [this](int) { SSShow_Click(); });
    mm.on("SSCommand1", [this](int) { SSCommand1_Click(); });
    mm.on("SSCommand2", [this](int) { SSCommand2_Click(); });
    mm.on("SSCommand3", [this](int) { SSCommand3_Click(); });
    mm.on("SSCommand4", [this](int) { SSCommand4_Click(); });
    mm.on("SSCommand5", [this](int) { SSCommand5_Click(); });
    mm.on("SSSTSetup", [this](int) { SSSTSetup_Click(); });
    mm.on("SSCommand6", [this](int i) { SSCommand6_Click(i); });
    mm.on("cmdHC", [this](int i) { cmdHC_Click(i); });
    // Every page change looks again at which windows the program has.
    observer_ = mm.observe([this](const std::string& key) {
        if (key == "vtab1")
            RefreshAvailability();
    });
    // The observer reacts only to later changes of vtab1, so the first state of the buttons has to
    // be set here.
    RefreshAvailability();
}

// Undoes what the constructor installed on the model, which belongs to the form. A button added to
// the constructor must be added to kButtons too, or its handler would stay behind with a dangling
// this.
Launchers::~Launchers()
{
    SetupModel& mm = m();
    mm.unobserve(observer_);
    for (const char* name : kButtons)
        mm.on(name, nullptr);
}

// Fetches a fresh set of ports and then walks a table of buttons, enabling each by whether its
// window exists. The fetch replaces ports_ as a whole, so a port changed through ports() lasts
// only until the next refresh; without a port source, ports_ keeps what it holds.
void Launchers::RefreshAvailability()
{
    if (portSource_)
        ports_ = portSource_();
    const LaunchPorts& p = ports_;
    // Attaching takes two steps, choosing in the window and loading the choice, as
    // SSCommand6_Click and cmdHC_Click do, so the button needs both ports.
    const bool attach = p.frmsystems && p.LoadStrategy;
    struct Row {
        const char* name;
        int index;
        bool available;
        const char* window;
    };
    // An index of -1 stands for a button outside an array; elements of an array get a row each
    // because they can open different windows, as SSCommand6 does with 0 and 2 against 1 and 3.
    // Buttons that open no window, such as SSInd, have no row and are left alone here.
    const Row rows[] = {
        {"cmdsys", -1, attach, "The playing-strategy attach window"},
        {"cmdSC", -1, attach, "The playing-strategy attach window"},
        {"cmdInf", -1, bool(p.frmsystems), "The playing-strategy attach window"},
        {"cmddefine", -1, p.frmdefine && p.LoadStrategy, "The playing-strategy configurator"},
        {"cmdDefine2", -1, bool(p.frmdefine), "The playing-strategy configurator"},
        {"cmdMultP", -1, bool(p.frmMultP), "The multi-strategy window"},
        {"cmddt", -1, p.frmtabhn && p.LoadStrategy, "The strategy tables window"},
        {"SSAttBet", -1, bool(p.FRMSIMBET), "The betting-strategy window"},
        {"cmddefinebet", -1, bool(p.FRMSIMBET), "The betting-strategy window"},
        {"Command3D3", 0, bool(p.FRMSIMBET), "The betting-strategy window"},
        {"Command3D3", 1, bool(p.FRMSIMBET), "The betting-strategy window"},
        {"cmdMultB", -1, bool(p.frmMultB), "The multi-strategy window"},
        {"cmdSCB", -1, bool(p.frmBetSC), "The betting side-count window"},
        {"cmdCustTC", -1, bool(p.frmCustTC), "The custom true-count window"},
        {"cmdFA", -1, bool(p.frmFA), "The floating-advantage window"},
        {"SSBonus", -1, bool(p.frmBonusNew), "The custom rules window"},
        {"SSShow", -1, p.frmmodify && p.LoadStrategy, "The Modify Tables window"},
        {"SSCommand1", -1, bool(p.frmstdef), "The shuffle editor"},
        {"SSCommand2", -1, bool(p.frmstrip), "The shuffle fine-tuning window"},
        {"SSCommand3", -1, bool(p.frmstd), "The shuffle defaults window"},
        {"SSCommand4", -1, bool(p.frmSTSel), "The shuffle library"},
        {"SSCommand5", -1, bool(p.frmCustBP), "The big-player entry table"},
        {"SSSTSetup", -1, bool(p.frmSTSet), "The shuffle-tracking set-up window"},
        {"SSCommand6", 0, attach, "The playing-strategy attach window"},
        {"SSCommand6", 2, attach, "The playing-strategy attach window"},
        {"SSCommand6", 1, bool(p.FRMSIMBET), "The betting-strategy window"},
        {"SSCommand6", 3, bool(p.FRMSIMBET), "The betting-strategy window"},
        {"cmdHC", 0, attach, "The playing-strategy attach window"},
        {"cmdHC", 1, attach, "The playing-strategy attach window"},
    };
    SetupModel& mm = m();
    for (const Row& r : rows) {
        // A row whose control is not in the model is passed over, so the table may name more
        // buttons than the pages hold.
        if (!mm.has(r.name, r.index))
            continue;
        mm.setEnabled(r.name, r.index, r.available);
        // The empty text matters: it takes away the tooltip of an earlier refresh once the window
        // has become available.
        mm.setToolTip(r.name, r.index, r.available ? std::string() : NotAvailableYet(r.window));
    }
}

void Launchers::message(const std::string& text)
{
    if (form_.context().showMessage)
        form_.context().showMessage(text);
}

int Launchers::simType() const { return form_.context().simParam->i16(3717); }

// The seat of the Playing page's current tab, kept within 0..6. With three tabs and a current tab
// of 5 the result is 2; with no tabs the inner value is -1 and the clamp makes it 0.
int Launchers::playSeat() const
{
    const SetupModel& mm = form_.model();
    return std::clamp(std::min(mm.currentTab("vtab3"), mm.tabCount("vtab3") - 1), 0, 6);
}

// Follows the rule of playSeat on the Betting page's own tabs, so the two pages can stand on
// different seats.
int Launchers::betSeat() const
{
    const SetupModel& mm = form_.model();
    return std::clamp(std::min(mm.currentTab("vtab5"), mm.tabCount("vtab5") - 1), 0, 6);
}

void Launchers::doactivate()
{
    if (ports_.doactivate)
        ports_.doactivate();
}

// ---------------------------------------------------------------------------------------------
// Option dialogs

void Launchers::cmdFA_Click()
{
    // The button is disabled without its window, but the handler tests the port as well, since
    // calling an empty std::function throws. The other handlers that open a window test theirs for
    // the same reason.
    if (!ports_.frmFA)
        return message(NotAvailableYet("The floating-advantage window"));
    ports_.frmFA();
}

void Launchers::SSBonus_Click()
{
    if (!ports_.frmBonusNew)
        return message(NotAvailableYet("The custom rules window"));
    ports_.frmBonusNew();
    // The port returns nothing, so the configuration is saved and the display updated however the
    // window was left.
    form_.SaveConfig();
    logic_.DoBlink1();
}

void Launchers::SSCommand5_Click()
{
    if (!ports_.frmCustBP)
        return message(NotAvailableYet("The big-player entry table"));
    ports_.frmCustBP();
}

// ---------------------------------------------------------------------------------------------
// Shuffle windows: only with the Real Shuffle simulator, which alone enables the cut options.

bool Launchers::realShuffle()
{
    // The state of the first cut option stands in for the simulator type. On false the user has
    // already been told why, so callers just return without a message of their own.
    if (m().enabled("optCut", 0))
        return true;
    message(kRealShuffleOnly);
    return false;
}

void Launchers::SSCommand1_Click()
{
    if (!realShuffle())
        return;
    if (!ports_.frmstdef)
        return message(NotAvailableYet("The shuffle editor"));
    ports_.frmstdef();
}

void Launchers::SSCommand2_Click()
{
    if (!realShuffle())
        return;
    // The fine-tuning window stays open beside the pages; the panel shows the shuffle at once.
    if (ports_.frmstrip)
        ports_.frmstrip();
    // This runs with or without the fine-tuning window, which is why a missing window gives no
    // message here, unlike in the other shuffle handlers.
    form_.ShowCurrentShuffle();
}

void Launchers::SSCommand3_Click()
{
    if (!realShuffle())
        return;
    if (!ports_.frmstd)
        return message(NotAvailableYet("The shuffle defaults window"));
    ports_.frmstd();
}

void Launchers::SSCommand4_Click()
{
    if (!realShuffle())
        return;
    if (!ports_.frmSTSel)
        return message(NotAvailableYet("The shuffle library"));
    ports_.frmSTSel();
    form_.ShowCurrentShuffle();
    // Choosing from the library leads straight on to fine-tuning. The call repeats the Real
    // Shuffle test and opens the modeless window if there is one.
    SSCommand2_Click();
}

void Launchers::SSSTSetup_Click()
{
    if (!realShuffle())
        return;
    if (!ports_.frmSTSet)
        return message(NotAvailableYet("The shuffle-tracking set-up window"));
    ports_.frmSTSet();
    // The configuration is stored before the hint, so what was set up is kept even when the cut
    // option in use is not number 4, the one the hint asks for.
    form_.StoreConfig();
    if (m().selected("optCut") != 4)
        message(kUseStSetup);
}

// ---------------------------------------------------------------------------------------------
// Heat and hole-card strategies

void Launchers::SSCommand6_Click(int index)
{
    // Slots 0 and 2 hold playing strategies, 1 and 3 betting strategies. The two kinds differ in
    // who writes the slot: the betting window does it itself, while for a playing strategy this
    // method does it after a successful load.
    if (index < 0 || index > 3)
        return;
    const size_t slot = static_cast<size_t>(index);
    if (index == 1 || index == 3) {
        if (!ports_.FRMSIMBET)
            return message(NotAvailableYet("The betting-strategy window"));
        // The window stores its choice into the slot itself; the panel shows what the slot holds.
        BetHandOver h;
        h.seat = betSeat();
        h.betStratNo = static_cast<int16_t>(P().HeatStrat(slot));
        h.attach = true;
        h.userTree = true;
        h.heatSlot = index;
        ports_.FRMSIMBET(h);
        doactivate();
        // The name is read only now, after the window has closed, because the window may have
        // changed the slot. Its returned answer is not needed.
        m().setText("SSPanel10", index, P().HeatStratName(slot));
        return;
    }
    if (!ports_.frmsystems)
        return message(NotAvailableYet("The playing-strategy attach window"));
    // The settings record's StratNo is how the number reaches the window and the loader, so it is
    // borrowed here. Every way out from this point must put the old value back.
    const int16_t kept = U().StratNo();
    U().setStratNo(static_cast<int16_t>(P().HeatStrat(slot)));
    const int s = playSeat();
    // Entry 0 is the upper and entry 1 the lower limit, so the window starts on the widest range,
    // -99 to 99, and not on the limits used last.
    U().setIndexRange(0, 99);
    U().setIndexRange(1, -99);
    const PlayHandOver h{s, U().DeckClass(), S().i16(1465, s), PlayPick::Primary};
    const bool cancelled = ports_.frmsystems(h).cancelled;
    // Called before the answer is looked at, because the set-up window has given up its handle and
    // needs this call after a cancelled choice too.
    doactivate();
    if (cancelled) {
        U().setStratNo(kept);
        return;
    }
    // A strategy that cannot be loaded leaves the slot as it was.
    const PlayLoad got = load(nullptr, true);
    if (got.ok) {
        m().setText("SSPanel10", index, got.name);
        // The names lie 50 bytes apart: slot 0 starts at 8071 and slot 2 at 8071 + 100 = 8171.
        P().setText(8071 + 50 * slot, 50, got.name);
        // Must come before StratNo is put back below, since until then the settings record still
        // holds the number just chosen.
        P().setHeatStrat(slot, U().StratNo());
    }
    U().setStratNo(kept);
    form_.SaveConfig();
}

void Launchers::cmdHC_Click(int index)
{
    // Works like the playing half of SSCommand6_Click, on two hole-card slots: StratNo is
    // borrowed, the window asks, and the slot changes only after a successful load.
    if (index < 0 || index > 1)
        return;
    if (!ports_.frmsystems)
        return message(NotAvailableYet("The playing-strategy attach window"));
    const size_t i = static_cast<size_t>(index);
    const int16_t kept = U().StratNo();
    U().setStratNo(P().i16(8881, i));
    U().setIndexRange(0, 99);
    U().setIndexRange(1, -99);
    // The last field, fromSetup, is false, so the set-up window keeps its handle and no doactivate
    // is needed afterwards. The 0 before the pick asks for the full set of indexes.
    if (ports_.frmsystems(PlayHandOver{playSeat(), U().DeckClass(), 0, PlayPick::Primary, false}).cancelled) {
        U().setStratNo(kept);
        return;
    }
    const PlayLoad got = load(nullptr, true);
    if (got.ok) {
        m().setText("pnlHC", index, got.name);
        // Two name fields of 42 bytes follow each other, at 8885 and 8885 + 42 = 8927. The number
        // is stored separately, from 8881.
        P().setText(8885 + 42 * i, 42, got.name);
        P().setI16(8881, i, U().StratNo());
    }
    U().setStratNo(kept);
}

// ---------------------------------------------------------------------------------------------
// Indexes page

void Launchers::ChkIt_Click(int index)
{
    SetupModel& mm = m();
    // Buttons 0 and 1 check or clear every cell of the table shown in the grid; button 2 empties
    // the separate CD lists after a question.
    if (index == 0 || index == 1) {
        if (!mm.visible("GI"))
            return message(kSelectTable);
        const bool hc = P().i16(8971) != 0;
        const int kind = logic_.ShownIndexTable;
        if (kind < 1 || kind > 6)
            return;
        // Row 0 and column 0 of the grid are headings, hence the minus one and the loops from 1. A
        // grid of 7 rows therefore has 6 hands to write. The upper limits, 10 rows and 23 or 10
        // columns, keep a larger grid from writing outside the table.
        const int rows = std::min(mm.rows("GI") - 1, 10);
        const int cols = std::min(mm.get("GI").cols - 1, hc ? 23 : 10);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c)
                P().setByte(IndexSelectionOffset(hc, kind, r, c), index == 0 ? 255 : 0);
        // The loop changes only the record, so the grid has to be brought up to date from it
        // afterwards.
        logic_.DoIndMask();
        return;
    }
    if (index != 2)
        return;
    // Without a way to ask, nothing is cleared.
    if (!ports_.confirm || !ports_.confirm("Confirm Clear", "Are you sure you want to clear all entries?"))
        return;
    for (size_t r = 0; r < 18; ++r) {
        P().setCDDealer(r, 0);
        P().setCDKind(r, 0);
    }
    for (size_t k = 0; k < 108; ++k)
        P().setCDCards(k, 0);
    // The flag is raised just around the refill of the grid. A return added between these lines
    // would leave it set.
    logic_.CDGridBusy = -1;
    form_.DoIndMaskCD();
    logic_.CDGridBusy = 0;
}

void Launchers::SSInd_Click(int index)
{
    // The presets write only the normal selection table, so the buttons do nothing while the
    // hole-card flag at 8971 is set.
    if (index < 0 || index > 3 || P().i16(8971) != 0)
        return;
    ApplyIndexPreset(P(), index);
    const std::array<int, 7> boxes = IndexPresetTables(index);
    // Box 0 is left out because no preset has a value for it, and entries of -1 keep their box as
    // it is. Preset 1 checks 6, 1 and 3 and clears 5, 2 and 4.
    for (int k : {6, 1, 5, 2, 3, 4})
        if (boxes[static_cast<size_t>(k)] >= 0)
            m().setChecked("optType", k, boxes[static_cast<size_t>(k)] == 1);
    logic_.DoIndMask();
}

void Launchers::SSShow_Click()
{
    const std::string wanted = TrimField(m().text("Text3"));
    // Seat 0's strategy is the one put back once the looked-up strategy has been shown.
    const int16_t seat0 = S().i16(560, 0);
    if (const std::optional<int16_t> n = FindUserStrategy(form_.context().dataFolder, wanted)) {
        if (!ports_.frmmodify)
            return message(NotAvailableYet("The Modify Tables window"));
        U().setStratNo(*n);
        // The loader reports its own failure, and the window is then not opened. On success the
        // number is set first, because the program's frmmodify port ignores its argument.
        if (load(nullptr, true).ok) {
            if (ports_.setPlayStratNo)
                ports_.setPlayStratNo(*n);
            ports_.frmmodify(*n);
        }
        // Reached after a failed load as well, so neither the settings record nor the windows'
        // shared number stays on the strategy that was looked up.
        U().setStratNo(seat0);
        if (ports_.setPlayStratNo)
            ports_.setPlayStratNo(seat0);
    } else {
        message("Strategy " + wanted + " not found.");
    }
    // Loading replaced the program's current strategy, so seat 0's is read back into it. When the
    // name was not found this merely reads it again.
    if (ports_.ReadStrategy)
        ports_.ReadStrategy(seat0);
}

// ---------------------------------------------------------------------------------------------
// Presets and the strategy search

std::vector<IndexCell> IndexPresetCells(int preset)
{
    // Hand rows as the grid lays them out: Hard H/S and Surrender 17, 16, 15, 14, 13, 12 are rows
    // 0..5; Hard DD 11, 10, 9, 8 rows 0..3; "A8" and "X,X" row 1. Dealer 2..9 are columns 0..7,
    // X column 8, A column 9.
    constexpr int kHardHS = 6, kHardDD = 1, kSoftDD = 2, kSplit = 3, kSurrender = 5;
    constexpr int X = 8, A = 9;
    // Row 1 is 16 and column 7 is dealer 9, so the first cell is 16 against 9. The others are 16
    // and 15 against ten, 13 against 2 and 3, and 12 against 2 to 6.
    const std::vector<IndexCell> hardHS = {{kHardHS, 1, 7}, {kHardHS, 1, X}, {kHardHS, 2, X}, {kHardHS, 4, 0},
                                           {kHardHS, 4, 1}, {kHardHS, 5, 0}, {kHardHS, 5, 1}, {kHardHS, 5, 2},
                                           {kHardHS, 5, 3}, {kHardHS, 5, 4}};
    // 11 against ace, 10 against ten and ace, 9 against 2 and 7.
    const std::vector<IndexCell> hardDD = {{kHardDD, 0, A}, {kHardDD, 1, X}, {kHardDD, 1, A}, {kHardDD, 2, 0},
                                           {kHardDD, 2, 5}};
    const std::vector<IndexCell> eights = {{kHardDD, 3, 3}, {kHardDD, 3, 4}};
    const std::vector<IndexCell> softDD = {{kSoftDD, 1, 3}, {kSoftDD, 1, 4}};
    const std::vector<IndexCell> tens = {{kSplit, 1, 3}, {kSplit, 1, 4}};
    // 15 against 9, ten and ace, and 14 against ten.
    const std::vector<IndexCell> fab4 = {{kSurrender, 2, 7}, {kSurrender, 2, X}, {kSurrender, 2, A},
                                         {kSurrender, 3, X}};
    std::vector<IndexCell> out;
    auto add = [&out](const std::vector<IndexCell>& cells) { out.insert(out.end(), cells.begin(), cells.end()); };
    // The groups add up to 21, 17 and 15 cells for presets 0, 1 and 2, none of them for insurance,
    // and to 4 for preset 3. Any other number gives an empty list.
    switch (preset) {
    case 0: add(hardHS); add(hardDD); add(eights); add(softDD); add(tens); break;
    case 1: add(hardHS); add(hardDD); add(tens); break;
    case 2: add(hardHS); add(hardDD); break;
    case 3: add(fab4); break;
    default: break;
    }
    return out;
}

void ApplyIndexPreset(SimParamRecord& P, int preset)
{
    if (preset < 0 || preset > 3)
        return;
    // Preset 3 is an addition: it clears only table 5, surrender, so the cells of a preset applied
    // before it survive. The others start from an empty selection.
    if (preset == 3) {
        for (int r = 1; r <= 10; ++r)
            for (int c = 1; c <= 10; ++c)
                P.setByte(IndexSelectionOffset(false, 5, r, c), 0);
    } else {
        std::fill_n(P.raw().begin() + kIndexSelection, 700, uint8_t{0});
    }
    // Cells count from 0 and the table from 1, so {6, 1, 7} is written at row 2, column 8. The
    // value 255 is the same mark that ChkIt_Click uses.
    for (const IndexCell& cell : IndexPresetCells(preset))
        P.setByte(IndexSelectionOffset(false, cell.kind, cell.row + 1, cell.col + 1), 255);
}

// A 1 has to stand for every table in which IndexPresetCells has cells for the preset. If cells of
// a new kind are added there, this list must follow.
std::array<int, 7> IndexPresetTables(int preset)
{
    //                 -, HardDD, SoftDD, Split, SoftHS, Surr, HardHS
    switch (preset) {
    case 0: return {-1, 1, 1, 1, 0, 0, 1};
    case 1: return {-1, 1, 0, 1, 0, 0, 1};
    case 2: return {-1, 1, 0, 0, 0, 0, 1};
    case 3: return {-1, -1, -1, -1, -1, 1, -1};
    default: return {-1, -1, -1, -1, -1, -1, -1};
    }
}

std::optional<int16_t> FindUserStrategy(const std::filesystem::path& folder, const std::string& name)
{
    // Files are read one after another until a name fits, so the first of two strategies with the
    // same name wins.
    for (const play::StrategyFileEntry& e : play::ListStrategyFiles(folder, play::StrategyFileKind::Playing)) {
        if (e.number < 100 || e.number >= 20000)
            continue;
        StrategyRecord rec;
        // An unreadable file is skipped and does not end the search.
        if (!ReadStrategy(folder, e.number, rec))
            continue;
        if (rec.NamedAs(name))
            return e.number;
    }
    return std::nullopt;
}

} // namespace kel::setup
