/*
 * Runs one index generation for the window that owns it: Load prepares the state, Activate does
 * the work, and Unload files the report. Activate checks the choices and the shoe, then sends each
 * rule pass through its tables, cell by cell, or goes through the list of composition hands
 * instead. For each cell the engine's input fields are set, a search runs, and its result goes to
 * the grid, the report and, if asked for, the new strategy. The passes change the run's own
 * parameters, which Finish reads back from disk. An abort is seen when a search returns.
 */
#include "index/indexrun.h"

#include <algorithm>
#include <system_error>

#include "base/datafolder.h"
#include "records/configfiles.h"
#include "records/strategyfile.h"
#include "inputs/play/playloader.h"

namespace kel::ind {

namespace {

// The report cuts this prefix off by its length of 17 characters, so the two must change together.
constexpr const char* kCaptionPrefix = "ZeZurir Results: ";
// The passes are written under this working name, so the configuration's own files stay as they
// were for Finish to read back.
constexpr const char* kWorkName = "temp2";
constexpr int kHands = 18;

// Plain function for the engine's callback; the context is the address of the run's hooks, handed
// over in StartEngine.
void EngineYield(void* context)
{
    auto* hooks = static_cast<IndexRunHooks*>(context);
    if (hooks->yield)
        hooks->yield();
}

// The cards are stored position by position, not hand by hand: the second card of hand 3 (both
// counted from 0 as k = 1, hand = 3) is entry 1 * 18 + 3 = 21.
int CardOf(const SimParamRecord& p, int hand, int k)
{
    return p.CDCards(static_cast<size_t>(k * kHands + hand));
}

} // namespace

// The cells lie row after row, so a change of the row count leaves the remaining rows in place.
// Shrinking to one row and growing again is how the tables clear all but the header.
void IndexGrid::setRows(int n)
{
    n = std::max(n, 1);
    const size_t cells = static_cast<size_t>(n) * static_cast<size_t>(cols_);
    text_.resize(cells);
    back_.resize(cells, CellColour::Default);
    white_.resize(cells, 0);
    // Rows that come back are empty.
    for (size_t i = static_cast<size_t>(rows_) * static_cast<size_t>(cols_); i < cells; ++i) {
        text_[i].clear();
        back_[i] = CellColour::Default;
        white_[i] = 0;
    }
    rows_ = n;
}

// The column count is the stride of the cell arrays, so each cell has to move: row 1, column 2 is
// cell 13 with 11 columns and cell 11 with 9. Columns cut off are lost, and new ones are empty.
void IndexGrid::setCols(int n)
{
    n = std::max(n, 1);
    IndexGrid g;
    g.rows_ = rows_;
    g.cols_ = n;
    const size_t cells = static_cast<size_t>(rows_) * static_cast<size_t>(n);
    g.text_.assign(cells, {});
    g.back_.assign(cells, CellColour::Default);
    g.white_.assign(cells, 0);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < std::min(n, cols_); ++c) {
            g.setText(r, c, text(r, c));
            g.setBack(r, c, back(r, c));
            g.setWhiteText(r, c, whiteText(r, c));
        }
    *this = std::move(g);
}

IndexRun::IndexRun(IndexRunContext ctx, IndexRunHooks hooks) : ctx_(std::move(ctx)), hooks_(std::move(hooks)) {}

// The engine holds the address of this object's hooks and must let go of it before they are
// destroyed.
IndexRun::~IndexRun()
{
    if (z_)
        z_->SetYield(nullptr, nullptr);
}

void IndexRun::Message(const std::string& text)
{
    if (hooks_.showMessage)
        hooks_.showMessage(text);
}

void IndexRun::Changed()
{
    if (hooks_.changed)
        hooks_.changed();
}

// Has to come before Activate, which relies on the hole-card switch, the hand list and the open
// report made here. It also replaces a report left from an earlier run.
Status IndexRun::Load()
{
    const SimParamRecord& p = ctx_.param;
    holeCard_ = p.HoleCarding() != 0;
    st_.compDep = p.CompDependent() != 0;
    if (st_.compDep) {
        // An unset count becomes one hand, so the list has a row to show; the clamp below keeps a
        // damaged count within the 18 stored hands.
        if (ctx_.param.CDHandCount() == 0)
            ctx_.param.setCDHandCount(1);
        const int n = std::clamp<int>(ctx_.param.CDHandCount(), 0, kHands);
        st_.hands.assign(static_cast<size_t>(n), {});
        for (int i = 0; i < n; ++i) {
            CompDepRow& h = st_.hands[static_cast<size_t>(i)];
            h.dealer = CardText(p.CDDealer(static_cast<size_t>(i)));
            std::array<int, 5> cards{};
            for (int k = 0; k < 5; ++k)
                cards[static_cast<size_t>(k)] = CardOf(p, i, k);
            h.player = HandText(cards);
            h.kind = p.CDKind(static_cast<size_t>(i));
        }
    }
    return report_.create(ctx_.dataFolder);
}

// Asks for the engine once and keeps it. A refusal leaves the reason in failure_ for the caller to
// show.
bool IndexRun::StartEngine()
{
    if (z_)
        return true;
    std::string why;
    z_ = hooks_.engine ? hooks_.engine(&why) : nullptr;
    if (!z_) {
        failure_ = why.empty() ? "The index generator engine is not available." : why;
        return false;
    }
    // The engine keeps this address, so the object must stay where it is while attached.
    z_->SetYield(&EngineYield, &hooks_);
    return true;
}

// Common ending for failed and aborted runs: shows the message, swaps the buttons and clears the
// running mark, without which neither Unload nor ShowTable would go ahead.
RunEnd IndexRun::Stop(const std::string& message, RunEnd end)
{
    Message(message);
    st_.abortVisible = false;
    st_.reportVisible = st_.exitVisible = true;
    st_.tablesVisible = !st_.compDep;
    ctx_.simRunning = 0;
    Changed();
    return end_ = end;
}

RunEnd IndexRun::Fail(const std::string& why)
{
    failure_ = why;
    return Stop(why, RunEnd::Failed);
}

RunEnd IndexRun::Aborted()
{
    // Refreshes the last snapshot. With no snapshot yet there is no table to keep, and KeepTable
    // would add one.
    if (!st_.compDep && !st_.tables.empty())
        KeepTable(false); // the table in hand as far as it got
    return Stop("Aborted.", RunEnd::Aborted);
}

// Loads the first seat's strategy and passes on its two sets of point values. The run's strategy
// is replaced after a successful load only; the second record is needed later to start a new
// strategy file.
bool IndexRun::LoadSeatStrategy(std::array<int32_t, 11>& tags, std::array<int32_t, 11>& tags2, bool& redBlack,
                                MultiParamRecord& record2)
{
    play::LoadResult lr;
    StrategyRecord rec;
    record2.clear();
    const int n = ctx_.setup.PlayStrat(0);
    if (Status s = play::LoadStrategyFromFolder(ctx_.dataFolder, n, play::ProgramRequest(), lr, &rec, &record2); !s) {
        failure_ = s.message();
        return false;
    }
    ctx_.strategy = rec;
    tags = lr.tags;
    tags2 = lr.tags2;
    redBlack = rec.RedBlack() != 0;
    return true;
}

// Does its work on the first call and afterwards returns how that ended, until Unload resets it.
// The order is: choices, engine, strategy, count offset, engine start, shoe check, new strategy
// file, passes, insurance. Each step can end the run with its own result.
RunEnd IndexRun::Activate()
{
    if (activated_)
        return end_;
    // Once per window, also when the engine cannot be had.
    activated_ = true;
    // A table run that would make nothing of what was chosen says so before anything starts.
    if (ctx_.param.CompDependent() == 0) {
        if (const std::string why = NothingToGenerate(ctx_.param, holeCard_); !why.empty()) {
            st_.abortVisible = false;
            st_.exitVisible = true;
            st_.legendsVisible = false; // no table, no legend
            Changed();
            Message(why);
            return end_ = RunEnd::NothingChosen;
        }
    }
    if (!StartEngine())
        return Fail(failure_);
    IZrG& z = *z_;
    z.On88 = 0;
    z.On77 = 0;
    ctx_.settings.setDeckClass(ctx_.param.Decks());

    std::array<int32_t, 11> tags{}, tags2{};
    bool redBlack = false;
    MultiParamRecord record2;
    if (!LoadSeatStrategy(tags, tags2, redBlack, record2))
        return Fail(failure_);
    // Cleared first, then set to the offset between the shoe's starting count and the strategy's
    // own, which the report also uses to find its engine rows.
    z.IRCAdjust = 0;
    const int32_t irc = InitialRunningCount(ctx_.param, tags, tags2, redBlack);
    z.IRCAdjust = RunningCountAdjust(irc, ctx_.strategy, ctx_.settings.DeckClass());
    // With a zero here the run counts as having no count: report lines show count 0 alone, and the
    // index codes are made accordingly.
    noCount_ = ctx_.strategy.PointValues(10) == 0;
    z.CDOn = ctx_.param.CompDependent();
    // Cleared before the window gets its turn, so that an abort asked for during the yield still
    // stands when the first search returns.
    ctx_.simAbort = 0;
    if (hooks_.yield)
        hooks_.yield();
    // Appending an empty name gives the path its trailing separator.
    z.Path = (ctx_.dataFolder / "").string();
    z.Init();
    // Composition hands need none of the passes, the shoe check or the new strategy file below.
    if (ctx_.param.CompDependent() != 0)
        return RunCompDep();

    SetupGridHeader();
    const TableSetOptions opt = OptionsOf(ctx_.param);
    // The order differs from the set-up's: flag 0 comes from entry 2 and flag 2 from entry 0,
    // while 1 and 3 keep their places.
    const int16_t flags[4] = {ctx_.param.IndexSets(2), ctx_.param.IndexSets(1), ctx_.param.IndexSets(0),
                              ctx_.param.IndexSets(3)};
    // The shoe is checked before the new strategy is started: a refused run leaves a strategy of
    // the same name as it was.
    dealt_ = DealtFraction(ctx_.param.ShufflePoint(), ctx_.param.Decks());
    const ShoeCheck check = CheckShoe(ctx_.param, dealt_);
    if (!check.ok()) {
        Message(check.message);
        // A start card too near the shuffle point closes the window; a wrong number of cards
        // leaves it open with its message.
        if (check.closeWindow) {
            end_ = RunEnd::StartCardClosed;
            if (hooks_.closeWindow)
                hooks_.closeWindow();
            return end_;
        }
        return end_ = RunEnd::CardCountRefused;
    }
    if (ctx_.param.CreateStrategy() != 0) {
        // The file is written at once, before any index exists, so a folder that cannot be written
        // to stops the run before the long searches.
        out_ = std::make_unique<StrategyOutput>();
        out_->file = ctx_.dataFolder / ("RUZ" + StrategyFileNumber(ctx_.indexStrategyNumber) + ".dat");
        out_->holeCard = holeCard_;
        StartStrategy(*out_, ctx_.strategy, &record2, ctx_.param.IndexStrategyName(), flags);
        ctx_.strategy = out_->strategy;
        ctx_.multiParam = out_->multi;
        if (Status s = WriteStrategyFile(*out_); !s)
            return Fail("The new strategy file could not be written: " + s.message());
    }
    for (int i = 0; i < 4; ++i)
        ctx_.strategy.setTableSetFlags(i, flags[i]);

    const int startDecks = ctx_.settings.DeckClass();
    tableSetIndex_ = 0;
    // The added rules start switched off, so that passes which leave them alone (-1) run without
    // them until a later pass turns them on.
    if (opt.addDAS)
        ctx_.param.setDAS(0);
    if (opt.addENH)
        ctx_.param.setNoHoleCard(0);
    // From here until the run ends, Unload refuses to close and ShowTable to switch tables.
    ctx_.simRunning = -1;
    // False means either a failure, already shown by Fail, or an abort, which still has to be
    // announced.
    for (const PassSpec& pass : PlanPasses(opt, startDecks))
        if (!RunPass(pass))
            return end_ == RunEnd::Failed ? end_ : Aborted();
    // Comes after the passes and works with the rules the last of them left in the parameters.
    if (ctx_.param.AddInsurance() != 0 && !RunInsurance())
        return end_ == RunEnd::Failed ? end_ : Aborted();
    Finish();
    return end_;
}

void IndexRun::SetupGridHeader()
{
    IndexGrid& g = st_.grid;
    // Column 0 holds the row labels, so 9 data columns make a grid of 11, and the header list must
    // have an entry for each grid column.
    const int dataCols = holeCard_ ? 22 : 9;
    g.setCols(dataCols + 2);
    const std::vector<std::string> headers = DealerHeaders(holeCard_);
    for (int c = 1; c < g.cols(); ++c)
        g.setText(0, c, headers[static_cast<size_t>(c)]);
    st_.legend0Visible = false;
    Changed();
}

// A null entry keeps the text of the table before.
void IndexRun::SetLegends(const LegendTexts& texts)
{
    for (size_t i = 0; i < 4; ++i)
        if (texts[i])
            st_.legends[i] = texts[i];
}

// The deck number and the shuffle point change together. The dealt share was taken once from the
// configured shoe, so rounding does not build up from pass to pass.
void IndexRun::SetDecks(int decks)
{
    ctx_.settings.setDeckClass(static_cast<int16_t>(decks));
    ctx_.param.setShufflePoint(ShufflePointFor(dealt_, decks));
}

// The engine reads the rules from these files, so this has to follow every change of the
// parameters and precede the searches that depend on it. On false, Fail has already shown the
// reason and set the end.
bool IndexRun::WriteTemp2()
{
    if (Status s = WriteConfigRecords(ctx_.dataFolder, kWorkName, ctx_.param, ctx_.setup); !s) {
        Fail("The working configuration could not be written: " + s.message());
        return false;
    }
    if (!z_->NewSim(kWorkName)) {
        Fail("The index generator could not read its configuration: " + z_->LastError());
        return false;
    }
    return true;
}

// Applies the pass's rules on top of those left by the passes before, writes them for the engine,
// and then runs the tables that are both chosen in the set-up and part of this pass.
bool IndexRun::RunPass(const PassSpec& pass)
{
    if (pass.h17 >= 0)
        ctx_.param.setH17(static_cast<uint8_t>(pass.h17));
    if (pass.das >= 0)
        ctx_.param.setDAS(static_cast<uint8_t>(pass.das));
    if (pass.enhc >= 0)
        ctx_.param.setNoHoleCard(static_cast<uint8_t>(pass.enhc));
    // Has to precede the reading of the deck number below, which the shoe and the written
    // configuration use.
    if (pass.decks > 0)
        SetDecks(pass.decks);
    tableSetIndex_ = pass.tableSetIndex;
    const int decks = ctx_.settings.DeckClass();
    if (ctx_.param.PayoffSwitch(23) == 0) // "Use modified shoe" off
        SetStandardShoe(ctx_.param, decks);
    ctx_.param.setDecks(static_cast<uint8_t>(decks));
    SwitchOffLastCustomRules(ctx_.param);
    if (!WriteTemp2())
        return false;
    for (TableKind kind : kPassTables)
        if (ctx_.param.IndexTables(static_cast<size_t>(kind)) != 0 && TableInPass(kind, pass.flags))
            if (!RunTable(kind, pass))
                return false;
    return true;
}

// Runs the engine search for the table and leaves the result in the engine's fields. On false the
// run was aborted, and those fields must not be taken for an index.
bool IndexRun::Search(ind::Search s)
{
    IZrG& z = *z_;
    switch (s) {
    case Search::HitStand: z.DoIndexHitStand(); break;
    case Search::HitStandSoft: z.DoIndexHitStandSoft(); break;
    case Search::Surrender: z.DoIndexSurr(); break;
    case Search::Double: z.DoIndexDouble(); break;
    case Search::SplitTable: z.DoIndexSplitxxx(); break;
    case Search::SplitCD: z.DoIndexSplit(); break;
    case Search::Insurance: z.DoIndexIns(); break;
    }
    return ctx_.simAbort != -1;
}

// Paints one result and appends its report line. The report reads the engine's rows directly, so
// this has to run before the next search replaces them.
void IndexRun::ShowCell(int row, int col, int code, const std::string& hand, const std::string& dealer)
{
    IndexGrid& g = st_.grid;
    const CellLook look = LookOf(tableKind_, code, st_.legends);
    g.setBack(row, col, look.colour);
    // Some looks carry a colour without a text of their own; the cell then keeps the text it had.
    if (look.setsText)
        g.setText(row, col, look.text);
    if (look.whiteText)
        g.setWhiteText(row, col, true);
    if (hooks_.cellChanged)
        hooks_.cellChanged(row, col);

    ReportLineInput in;
    in.kind = tableKind_;
    in.code = code;
    in.look = look;
    in.caption = st_.caption;
    in.hand = hand;
    in.dealer = dealer;
    in.legends = st_.legends;
    in.fullReport = ctx_.param.FullReport() != 0;
    in.noCount = noCount_;
    in.ircAdjust = z_->IRCAdjust;
    IZrG* z = z_;
    in.report1 = [z](int r) { return z->GetReport1(r); };
    in.report2 = [z](int r) { return z->GetReport2(r); };
    in.report3 = [z](int r) { return z->GetReport3(r); };
    ComposeReportLine(in, reportRecord_);
    // A failed write does not stop the run. The first reason is kept and shown when the run
    // finishes.
    if (Status s = report_.append(reportRecord_); !s && failure_.empty())
        failure_ = "The index report could not be written: " + s.message();
}

// Writes one index into the new strategy, when there is one, and copies the updated records back
// so that the run's strategy matches the file's.
void IndexRun::Store(int row, int col, int code)
{
    if (!out_ || ctx_.param.CreateStrategy() != -1)
        return;
    if (Status s = StoreIndex(*out_, tableSetIndex_, tableCode_, row, col, code); !s && failure_.empty())
        failure_ = "The new strategy file could not be written: " + s.message();
    ctx_.strategy = out_->strategy;
    ctx_.multiParam = out_->multi;
}

// Works in two rounds: first every chosen cell is marked white, then each is searched and
// coloured. The table is saved at the start and again at the end, so an aborted table can still be
// shown.
bool IndexRun::RunTable(TableKind kind, const PassSpec& pass)
{
    IZrG& z = *z_;
    const TableSpec& spec = Spec(kind);
    tableKind_ = kind;
    tableCode_ = spec.tableCode;
    st_.caption = std::string(kCaptionPrefix) + spec.title + pass.suffix;
    SetLegends(spec.legends);
    // The blue legend only with the tables that have reversed-direction indexes.
    st_.legend0Visible = spec.showLegend0;

    const TableLayout layout = LayoutOf(kind, holeCard_);
    IndexGrid& g = st_.grid;
    // Down to the header row and up again, which empties the cells of the table before.
    g.setRows(1);
    g.setRows(layout.gridRows);
    for (const RowSpec& r : layout.rows)
        g.setText(r.gridRow, 0, r.label);
    Changed();
    // A star stands for the two split sets and is settled by the rule in force in this pass; a
    // table without a set name leaves the engine's as it is.
    if (spec.tableSet)
        z.TableSet = std::string(spec.tableSet) == "*" ? (ctx_.param.DAS() == 0 ? "nDAS" : "DAS") : spec.tableSet;

    auto chosen = [&](const RowSpec& r, int col) {
        return r.generated && CellChosen(ctx_.param, kind, r.gridRow, col, holeCard_);
    };
    // Cells due are marked first (the hard hit/stand rows from the bottom up).
    std::vector<RowSpec> marking = layout.rows;
    if (kind == kHardHS)
        std::reverse(marking.begin(), marking.end());
    for (const RowSpec& r : marking)
        for (int c = layout.firstCol; c <= layout.lastCol; ++c)
            if (chosen(r, c)) {
                g.setBack(r.gridRow, c, CellColour::White);
                if (hooks_.cellChanged)
                    hooks_.cellChanged(r.gridRow, c);
            }
    KeepTable(true);

    bool pairsStarted = false;
    for (const RowSpec& r : layout.rows) {
        // From the first pair row on, the engine works with the two cards instead of a total. This
        // is not switched back between rows, so the layout has to put the pair rows last.
        if (r.pairCard != 0 && !pairsStarted) {
            pairsStarted = true;
            z.CDOn = -1;
        }
        for (int c = layout.firstCol; c <= layout.lastCol; ++c) {
            if (!chosen(r, c))
                continue;
            z.iPlayer = r.player;
            z.iDealer = DealerCode(c, holeCard_);
            // For totals 16 and 14 the engine is told whether grid row 8 or row 9 is chosen too in
            // the same column. A chosen row 8 sets On88 to -1 while 16 is searched; for other
            // totals both are 0.
            if (kind == kSurrender && r.pairCard == 0 && !holeCard_) {
                z.On88 = z.iPlayer == 16 && CellChosen(ctx_.param, kind, 8, c, false) ? -1 : 0;
                z.On77 = z.iPlayer == 14 && CellChosen(ctx_.param, kind, 9, c, false) ? -1 : 0;
            }
            if (r.pairCard != 0)
                z.CD1 = z.CD2 = r.pairCard;
            // Copied before the search, so that the tests after it use the hand that was asked
            // for, whatever the engine leaves in its fields.
            const int player = z.iPlayer, dealer = z.iDealer;
            // A chosen cell that is no part of this pass stays white, and Finish turns it grey.
            if (!CellInPass(kind, pass.flags, player, dealer))
                continue;
            if (!Search(spec.search))
                return false;
            // The split of 8 against 10 is passed as a case of its own.
            const int code = IndexCode(kind, {z.iIndex, z.AdVan}, noCount_, z.IRCAdjust, ReversedCell(kind, player, dealer),
                                       kind == kSplit && player == 8 && dealer == 10);
            ShowCell(r.gridRow, c, code, g.text(r.gridRow, 0), g.text(0, c));
            Store(StoreRow(kind, r.gridRow), c, code);
        }
    }
    // Takes back the switch made for the pair rows, so that the tables after this one start
    // without it.
    if (kind == kSurrender)
        z.CDOn = 0;
    KeepTable(false);
    if (hooks_.yield)
        hooks_.yield();
    if (hooks_.pause)
        hooks_.pause(1.0);
    return true;
}

// Fills a single row with one cell per deck number. With all indexes chosen, each deck number gets
// its own shoe and configuration; otherwise the engine searches with what the last pass wrote.
bool IndexRun::RunInsurance()
{
    IZrG& z = *z_;
    const TableSpec& spec = Spec(kInsurance);
    st_.caption = std::string(kCaptionPrefix) + spec.title;
    SetLegends(spec.legends);
    st_.legend0Visible = false;
    IndexGrid& g = st_.grid;
    // Leaves the label of row 1 empty as well, which is how the report recognises a deck cell and
    // titles it "6 decks" instead of a hand against a card.
    g.setRows(1);
    g.setRows(2);
    g.setCols(9);
    for (int c = 1; c <= 8; ++c)
        g.setText(0, c, std::to_string(c));
    const bool all = ctx_.param.AllIndexes() != 0;
    const std::vector<int> decks = InsuranceDecks(all, ctx_.settings.DeckClass());
    for (int d : decks)
        g.setBack(1, std::clamp(d, 1, 8), CellColour::White);
    Changed();
    KeepTable(true);
    // Each deck number is searched with a standard shoe of its own, so a modified shoe is replaced
    // here when all are chosen.
    for (int d : decks) {
        if (all) {
            SetDecks(d);
            SetStandardShoe(ctx_.param, d);
            ctx_.param.setDecks(static_cast<uint8_t>(d));
            if (!WriteTemp2())
                return false;
        }
        tableKind_ = kInsurance;
        if (!Search(spec.search))
            return false;
        const int code = IndexCode(kInsurance, {z.iIndex, z.AdVan}, noCount_, z.IRCAdjust, false);
        const int col = std::clamp(d, 1, 8);
        ShowCell(1, col, code, g.text(1, 0), g.text(0, col));
        if (out_ && ctx_.param.CreateStrategy() == -1) {
            if (Status s = StoreInsurance(*out_, d, InsuranceStoreValue(code)); !s && failure_.empty())
                failure_ = "The new strategy file could not be written: " + s.message();
            ctx_.strategy = out_->strategy;
        }
    }
    KeepTable(false);
    return true;
}

// Copies the shown table into the list: a new entry at the start of a table, otherwise over the
// last one. The copies are whole, so clearing the grid for the next table does not touch them.
void IndexRun::KeepTable(bool start)
{
    if (start || st_.tables.empty())
        st_.tables.emplace_back();
    GeneratedTable& t = st_.tables.back();
    t.caption = st_.caption;
    t.legends = st_.legends;
    t.legend0Visible = st_.legend0Visible;
    t.grid = st_.grid;
}

// Refused during a run, because the run writes its results into the same grid that this replaces.
bool IndexRun::ShowTable(int i)
{
    if (ctx_.simRunning != 0 || i < 0 || i >= static_cast<int>(st_.tables.size()))
        return false;
    const GeneratedTable& t = st_.tables[static_cast<size_t>(i)];
    st_.caption = t.caption;
    st_.legends = t.legends;
    st_.legend0Visible = t.legend0Visible;
    st_.grid = t.grid;
    st_.shownTable = i;
    Changed();
    return true;
}

// Ends a completed run: greys what was left undone, restores the configuration, resets the buttons
// and then either closes the window, opens the report or says that it is done.
void IndexRun::Finish()
{
    // White still marks a cell as due, so what is white now was chosen but not searched in that
    // pass.
    auto grey = [](IndexGrid& g) {
        for (int r = 1; r < g.rows(); ++r)
            for (int c = 1; c < g.cols(); ++c)
                if (g.back(r, c) == CellColour::White)
                    g.setBack(r, c, CellColour::Grey);
    };
    grey(st_.grid);
    for (GeneratedTable& t : st_.tables)
        grey(t.grid);
    // The configuration as it was before the passes changed it.
    const std::string name = ctx_.settings.SimName();
    ctx_.settings.setSimName(name);
    SimParamRecord param;
    SimSetupRecord setup;
    // Both records are read into locals and taken over together, so a failed read does not leave
    // the new parameters beside the old set-up.
    Status s = ReadRecord(ResolveInFolder(ctx_.dataFolder, name + ".zra"), 1, param);
    if (s)
        s = ReadRecord(ResolveInFolder(ctx_.dataFolder, name + ".cfa"), 1, setup);
    if (s) {
        ctx_.param = param;
        ctx_.setup = setup;
    }
    st_.abortVisible = false;
    st_.tablesVisible = st_.reportVisible = st_.exitVisible = true;
    // Cleared before the hooks below are called, since Unload turns down a close while a run is
    // marked as going.
    ctx_.simRunning = 0;
    end_ = RunEnd::Completed;
    Changed();
    if (!s)
        Message("The configuration could not be read back: " + s.message());
    if (!failure_.empty())
        Message(failure_);
    // Tested on the restored parameters. A calling sequence that goes on by itself gets the window
    // closed without a message to answer.
    if (ctx_.param.AutoSim() != 0 ||
        (ctx_.param.MultiPassRA() != 0 && ctx_.param.RAIndexes() != 0 && ctx_.multiPassDone == 0)) {
        end_ = RunEnd::ClosedForCaller;
        if (hooks_.closeWindow)
            hooks_.closeWindow();
        return;
    }
    if (ctx_.param.FullReport() != 0 && hooks_.showReport) {
        hooks_.showReport();
        return;
    }
    ctx_.lastMessage.clear();
    Message("Done");
}

// Searches the listed hands one after another with a single configuration. Every result passes
// through cell 1, 1 of a small working grid, and what lasts is the colour and text in the hand
// list and the report line.
RunEnd IndexRun::RunCompDep()
{
    IZrG& z = *z_;
    SimParamRecord& p = ctx_.param;
    ctx_.simRunning = -1;
    st_.legendsVisible = false;
    st_.grid.setCols(10);
    st_.grid.setRows(2);
    Changed();
    if (!WriteTemp2())
        return end_;
    const int n = static_cast<int>(st_.hands.size());
    for (int i = 0; i < n; ++i) {
        const size_t hi = static_cast<size_t>(i);
        // A hand of 10 and ace becomes ace and 10. The reversed-cell test below looks at the first
        // card, so it depends on this order; the configuration was written before the swap.
        if (CardOf(p, i, 1) == 1) { // the ace comes first
            const int16_t first = p.CDCards(hi);
            p.setCDCards(hi, p.CDCards(kHands + hi));
            p.setCDCards(kHands + hi, first);
        }
        z.CD1 = CardOf(p, i, 0);
        z.CD2 = CardOf(p, i, 1);
        z.CD3 = CardOf(p, i, 2);
        z.CD4 = CardOf(p, i, 3);
        z.CD5 = CardOf(p, i, 4);
        z.SuitedCDOn = p.CDSuited(hi) == -1 ? -1 : 0;
        z.iDealer = p.CDDealer(hi);
        // A row without a valid kind is passed over and keeps its empty result.
        const int kind = p.CDKind(hi);
        if (kind < 1 || kind > 7)
            continue;
        tableKind_ = static_cast<TableKind>(kind);
        const TableSpec& spec = CompDepSpec(tableKind_);
        st_.caption = std::string(kCaptionPrefix) + spec.title;
        SetLegends(spec.legends);
        if (spec.tableSet)
            z.TableSet = spec.tableSet;
        Changed();
        if (!Search(spec.search))
            return Aborted();
        const int code = IndexCode(tableKind_, {z.iIndex, z.AdVan}, noCount_, z.IRCAdjust,
                                   ReversedCompDepCell(tableKind_, z.iDealer, z.CD1));
        const std::string hand = HandText({z.CD1, z.CD2, z.CD3, z.CD4, z.CD5});
        ShowCell(1, 1, code, hand, CardText(z.iDealer));
        const CellLook look = LookOf(tableKind_, code, st_.legends);
        st_.hands[hi].colour = look.colour;
        st_.hands[hi].result = look.legend;
        if (hooks_.handChanged)
            hooks_.handChanged(i);
    }
    st_.abortVisible = false;
    st_.exitVisible = st_.reportVisible = true;
    ctx_.simRunning = 0;
    Changed();
    if (!failure_.empty())
        Message(failure_);
    return end_ = RunEnd::Completed;
}

// Sets both marks: one for the engine at work and one that Search reads when the engine returns.
// The run itself ends later, so the window must not take it as stopped after this call.
void IndexRun::RequestAbort()
{
    if (z_)
        z_->Abort = -1;
    ctx_.simAbort = -1;
}

// Returns whether the window may close. During a run it does not, even if the user agrees to
// abort: the request is made, and the close has to be tried again once the run has ended.
bool IndexRun::Unload(const std::function<bool()>& askAbort, int32_t* archiveNumber)
{
    if (archiveNumber)
        *archiveNumber = 0;
    if (z_)
        z_->IRCAdjust = 0;
    if (ctx_.simRunning != 0) {
        // The same question as the Abort button, which asks it once more.
        if (askAbort && askAbort() && askAbort())
            RequestAbort();
        return false;
    }
    activated_ = false;
    // Closed before it is renamed or removed, as an open file can block both.
    report_.close();
    if (end_ == RunEnd::NothingChosen || end_ == RunEnd::CardCountRefused || end_ == RunEnd::StartCardClosed) {
        // A refused run generated nothing: no archive entry for an empty report.
        std::error_code ec;
        fs::remove(ResolveInFolder(ctx_.dataFolder, kReportFileName), ec);
        return true;
    }
    // Aborted and failed runs are filed as well, with the lines they got as far as writing.
    int32_t n = 0;
    const Status s = FileIndexReport(ctx_.dataFolder, ctx_.settings, ctx_.settingsFile, ctx_.setup.ConfigName(), n);
    if (archiveNumber)
        *archiveNumber = n;
    if (!s && n == 0)
        failure_ = s.message();
    return true;
}

} // namespace kel::ind
