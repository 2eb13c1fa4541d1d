#pragma once
// The index generator run behind the index window: the window's loading (an empty index report),
// its first activation (engine set-up, shoe checks, the table-set passes with their tables, the
// insurance cells, the end of the run) or the composition-dependent run, the abort and the
// closing that files the report in the archive. Everything the window shows lives in
// `IndexWindowState`; the window draws it when a hook says what changed, so a test can run the
// whole generator, with a fake or the real engine, without a widget.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "engine/izrg.h"
#include "index/indexcodes.h"
#include "index/indexplan.h"
#include "index/indexreport.h"
#include "index/indexstrategy.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/strategy.h"
#include "records/usersettings.h"

namespace kel::ind {

// The results grid G1: text, background and text colour per cell; row 0 the dealer headers,
// column 0 the hand labels.
class IndexGrid {
public:
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Fewer rows drop the rows below; more rows come empty.
    void setRows(int n);
    void setCols(int n);
    const std::string& text(int r, int c) const { return text_[idx(r, c)]; }
    void setText(int r, int c, std::string t) { text_[idx(r, c)] = std::move(t); }
    CellColour back(int r, int c) const { return back_[idx(r, c)]; }
    void setBack(int r, int c, CellColour k) { back_[idx(r, c)] = k; }
    bool whiteText(int r, int c) const { return white_[idx(r, c)] != 0; }
    void setWhiteText(int r, int c, bool on) { white_[idx(r, c)] = on ? 1 : 0; }

private:
    size_t idx(int r, int c) const { return static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c); }
    int rows_ = 1, cols_ = 1;
    std::vector<std::string> text_{1};
    std::vector<CellColour> back_{1, CellColour::Default};
    std::vector<uint8_t> white_{0};
};

// One hand of the composition-dependent list GCD.
struct CompDepRow {
    std::string dealer, player;
    int kind = 0;
    CellColour colour = CellColour::Default;
    std::string result;
};

// One table as it was generated: what the window showed for it.
struct GeneratedTable {
    std::string caption;
    std::array<std::string, 4> legends;
    bool legend0Visible = false;
    IndexGrid grid;
};

// What the window shows.
struct IndexWindowState {
    std::string caption = "Form1";
    std::array<std::string, 4> legends;    // BoxT(4), BoxT(5), BoxT(6), BoxT(0)
    bool legendsVisible = true;            // all four (hidden in composition-dependent mode)
    bool legend0Visible = true;            // BoxT(0)
    bool compDep = false;                  // GCD shown instead of G1
    IndexGrid grid;
    std::vector<CompDepRow> hands;
    // Every table of the run so far, in the order generated (a pass's tables, then insurance);
    // after the run any of them can be shown again (`shownTable`, -1 while none was chosen).
    std::vector<GeneratedTable> tables;
    int shownTable = -1;
    bool abortVisible = true, reportVisible = false, tablesVisible = false, exitVisible = false;
};

// The program's state the run reads and writes.
struct IndexRunContext {
    std::filesystem::path dataFolder;
    SimParamRecord& param;
    SimSetupRecord& setup;
    UserSettingsRecord& settings;
    OpenRecordFile& settingsFile;
    StrategyRecord& strategy;        // the current playing strategy; the new one once created
    MultiParamRecord& multiParam;
    int16_t indexStrategyNumber = 0; // n of the RUZ<n>.dat to create
    int16_t& simRunning;
    int16_t& simAbort;
    int16_t multiPassDone = 0;
    std::string& lastMessage;        // cleared so that "Done" always shows
};

struct IndexRunHooks {
    // The index-generator engine (created on first use and kept); nullptr with a reason.
    std::function<IZrG*(std::string* error)> engine;
    std::function<void()> yield;                  // the message loop, once
    std::function<void(double seconds)> pause;    // waits, yielding; unset: no wait
    std::function<void(const std::string&)> showMessage;
    std::function<void()> changed;                // caption, legends, buttons or the whole grid
    std::function<void(int row, int col)> cellChanged;
    std::function<void(int hand)> handChanged;    // a row of GCD
    std::function<void()> closeWindow;
    std::function<void()> showReport;             // the printed index report (print preview)
};

enum class RunEnd { NotRun, Completed, Aborted, CardCountRefused, StartCardClosed, Failed, ClosedForCaller, NothingChosen };

class IndexRun {
public:
    IndexRun(IndexRunContext ctx, IndexRunHooks hooks);
    ~IndexRun();

    // Form_Load: the layout mode, the hand list, a new empty temp.rep.
    Status Load();
    // Form_Activate: the run, once per window.
    RunEnd Activate();
    // Shows table `i` of `state().tables` again (after the run; false while it runs or for a
    // table that does not exist).
    bool ShowTable(int i);
    // The Abort button after the user confirmed: the running search returns at its next check.
    void RequestAbort();
    // Form_Unload: refused (false) while a run is in progress, after `askAbort` (true = abort,
    // which then asks the Abort button's question once more through `askAbort`). Otherwise
    // closes temp.rep and files it as sl<N>.REP (`archiveNumber`, 0 when that failed).
    bool Unload(const std::function<bool()>& askAbort, int32_t* archiveNumber = nullptr);

    IndexWindowState& state() { return st_; }
    const IndexWindowState& state() const { return st_; }
    bool holeCard() const { return holeCard_; }
    bool activated() const { return activated_; }
    RunEnd end() const { return end_; }
    long reportRecords() const { return report_.records(); }
    const std::string& failure() const { return failure_; }

private:
    bool StartEngine();
    bool LoadSeatStrategy(std::array<int32_t, 11>& tags, std::array<int32_t, 11>& tags2, bool& redBlack,
                          MultiParamRecord& record2);
    void SetupGridHeader();
    bool CreateStrategy(const MultiParamRecord& record2);
    bool WriteTemp2();
    bool RunPass(const PassSpec& pass);
    bool RunTable(TableKind kind, const PassSpec& pass);
    bool RunInsurance();
    bool Search(Search s);
    void ShowCell(int row, int col, int code, const std::string& hand, const std::string& dealer);
    void Store(int row, int col, int code);
    void SetLegends(const LegendTexts& texts);
    void SetDecks(int decks);
    void Finish();
    // The table in the grid kept as the last entry of `state().tables` (a new entry when `start`).
    void KeepTable(bool start);
    // Ends the run early with a message: Abort hidden, the other buttons shown.
    RunEnd Stop(const std::string& message, RunEnd end);
    RunEnd Aborted();
    RunEnd Fail(const std::string& why);
    RunEnd RunCompDep();
    void Message(const std::string& text);
    void Changed();

    IndexRunContext ctx_;
    IndexRunHooks hooks_;
    IndexWindowState st_;
    IZrG* z_ = nullptr;
    bool holeCard_ = false;
    bool activated_ = false;
    bool noCount_ = false;
    TableKind tableKind_ = kHardHS;
    int tableCode_ = 1;
    int tableSetIndex_ = 0;
    float dealt_ = 0;
    RunEnd end_ = RunEnd::NotRun;
    std::string failure_;
    IndexReportFile report_;
    IndexReportRecord reportRecord_;
    std::unique_ptr<StrategyOutput> out_;
};

} // namespace kel::ind
