/*
 * Puts the index run on screen: it builds the widgets, hands the run a set of hooks, and redraws
 * from the run's state whenever a drawing hook fires, so the widgets hold no results of their own.
 * The first window activation queues the run, whose yield and pause hooks pump the message loop,
 * so button clicks can be handled while it is still working. Closing through closeEvent or done
 * passes Form_Unload, which can refuse while the run is busy and lets the report be filed once.
 */
#include "index/window/frmind.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "platform/dialogs.h"
#include "platform/enginelib.h"
#include "records/strategyfile.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "index/indexprint.h"
#include "print/window/ppv.h"
#include "ui/messages.h"
#include "ui/theme.h"

namespace kel {

namespace {

constexpr int kIndexEngineKind = 4;
constexpr const char* kModifyMissing = "The Modify Tables window is not part of this program yet.";

QColor Colour(ind::CellColour k)
{
    return ToQColor(ind::ColourNumber(k));
}

// Twips of the window's design, at 15 twips to the pixel.
QRect Twips(int x, int y, int w, int h)
{
    return {x / 15, y / 15, w / 15, h / 15};
}

QTableWidget* Grid(QWidget* parent, const char* name, const QRect& at)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(at);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    return g;
}

} // namespace

frmInd::frmInd(ProgramState& st, QWidget* parent, EngineSource engine) : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmInd"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setFixedSize(9540 / 15, 4425 / 15);

    G1 = Grid(this, "G1", Twips(75, 45, 9405, 3375));
    GCD = Grid(this, "GCD", Twips(75, 60, 5925, 4320));
    // Slot 3 holds BoxT(0), which is why DrawState treats index 3 apart. Names, rectangles, legend
    // colours and the state's legends share this order.
    static const char* kBoxNames[] = {"BoxT(4)", "BoxT(5)", "BoxT(6)", "BoxT(0)"};
    static const QRect kBoxes[] = {Twips(75, 3500, 1875, 315), Twips(75, 3900, 1875, 315),
                                   Twips(2130, 3500, 1875, 315), Twips(2130, 3900, 1875, 315)};
    for (size_t i = 0; i < BoxT.size(); ++i) {
        BoxT[i] = new QLabel(this);
        BoxT[i]->setObjectName(QString::fromLatin1(kBoxNames[i]));
        BoxT[i]->setGeometry(kBoxes[i]);
        BoxT[i]->setAlignment(Qt::AlignCenter);
        BoxT[i]->setFrameShape(QFrame::Panel);
        BoxT[i]->setAutoFillBackground(true);
    }
    auto button = [this](const char* name, const QString& caption, const QRect& at) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(at);
        return b;
    };
    cmdPrint = button("cmdPrint", QStringLiteral("&Report"), Twips(6525, 3525, 1170, 360));
    cmdAbort = button("cmdAbort", QStringLiteral("&Abort"), Twips(7995, 3525, 1170, 360));
    cmdTables = button("cmdTables", QStringLiteral("&Tables"), Twips(6525, 3960, 1170, 360));
    cmdExit = button("cmdExit", QStringLiteral("E&xit"), Twips(7995, 3960, 1170, 360));
    cmbTables = new QComboBox(this);
    cmbTables->setObjectName(QStringLiteral("cmbTables"));
    cmbTables->setGeometry(Twips(4110, 3525, 2295, 360));
    cmbTables->setToolTip(QStringLiteral("Show a table of this run again"));
    cmbTables->hide();
    // The activated signal fires for a user's choice, not for setCurrentIndex, so DrawState can
    // move the selection without calling ShowTable.
    connect(cmbTables, &QComboBox::activated, this, &frmInd::cmbTables_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmInd::cmdPrint_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &frmInd::cmdAbort_Click);
    connect(cmdTables, &QPushButton::clicked, this, &frmInd::cmdTables_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmInd::cmdExit_Click);

    // The initialisers follow the field order of IndexRunContext. Its reference fields point into
    // ProgramState, which must therefore outlive the run, but indexStrategyNumber and
    // multiPassDone are copied, so later changes to them in ProgramState do not reach the run.
    ind::IndexRunContext ctx{st.DataFolder, st.SimParam, st.SimSetup, st.UserSettings, st.SettingsFile,
                             st.Strategy, st.MultiParam, st.IndexStrategyNumber, st.SimRunning, st.SimAbort,
                             st.MultiPassDone, st.LastMessage};
    ind::IndexRunHooks hooks;
    hooks.engine = engine ? std::move(engine) : EngineSource([](std::string* error) { return EngineObject(kIndexEngineKind, error); });
    hooks.yield = [] { QCoreApplication::processEvents(); };
    hooks.pause = [](double seconds) { PauseSeconds(seconds); };
    hooks.showMessage = [this](const std::string& text) { ShowMessage(text, this); };
    hooks.changed = [this] { DrawState(); };
    hooks.cellChanged = [this](int r, int c) { DrawCell(r, c); };
    hooks.handChanged = [this](int i) { DrawHand(i); };
    hooks.closeWindow = [this] { close(); };
    hooks.showReport = [this] { cmdPrint_Click(); };
    // The drawing hooks read run_, which stays null until this assignment, so the run's
    // constructor must not fire them. Form_Load needs run_ as well and comes after.
    run_ = std::make_unique<ind::IndexRun>(std::move(ctx), std::move(hooks));
    Form_Load();
}

frmInd::~frmInd() = default;

void frmInd::Form_Load()
{
    ApplyTheme(this, st_);
    QPalette gp = G1->palette();
    gp.setColor(QPalette::Base, QColor(196, 196, 196));
    G1->setPalette(gp);
    for (size_t i = 0; i < BoxT.size(); ++i) {
        static const ind::CellColour kLegend[] = {ind::CellColour::Green, ind::CellColour::Red, ind::CellColour::Cyan,
                                                  ind::CellColour::Blue};
        QPalette p = BoxT[i]->palette();
        p.setColor(QPalette::Window, Colour(kLegend[i]));
        // Black on the light colours, white on the blue.
        p.setColor(QPalette::WindowText, kLegend[i] == ind::CellColour::Blue ? Qt::white : Qt::black);
        BoxT[i]->setPalette(p);
        KeepOwnColours(BoxT[i]);
    }
    if (Status s = run_->Load(); !s)
        ShowMessage("The index report could not be created: " + s.message(), this);

    GCD->setColumnCount(4);
    // Row 0 carries the headings, so hand i sits in row i + 1; DrawHand relies on this.
    GCD->setRowCount(static_cast<int>(run_->state().hands.size()) + 1);
    static const char* kHeads[] = {"Dlr", "Player", "Decision", "Result"};
    const int w = GCD->width();
    for (int c = 0; c < 4; ++c) {
        GCD->setItem(0, c, new QTableWidgetItem(QString::fromLatin1(kHeads[c])));
        GCD->setColumnWidth(c, c == 0 ? w * 7 / 100 : w * 31 / 100);
    }
    for (int i = 0; i < static_cast<int>(run_->state().hands.size()); ++i)
        DrawHand(i);
    DrawState();
}

// Called from the timer set in event. The flag covers only the time in the queue; from then on
// activated() keeps the run from starting again.
void frmInd::Form_Activate()
{
    activationQueued_ = false;
    if (run_->activated())
        return;
    run_->Activate();
}

bool frmInd::event(QEvent* e)
{
    // The window can be activated several times before the timer fires, and the flag keeps that to
    // one queued call. The zero timer lets this event finish first, because Activate returns only
    // when the run has ended.
    if (e->type() == QEvent::WindowActivate && !run_->activated() && !activationQueued_) {
        activationQueued_ = true;
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
    }
    return QDialog::event(e);
}

// Waits without freezing the window: events are handled in slices of up to 50 ms until the time is
// over, so 0.25 waits at least 250 ms and zero or less returns at once.
void frmInd::PauseSeconds(double seconds)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < static_cast<qint64>(seconds * 1000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void frmInd::cmdAbort_Click()
{
    if (AskAbort(this) != 0)
        run_->RequestAbort();
}

void frmInd::cmdExit_Click()
{
    close();
}

void frmInd::cmdPrint_Click()
{
    // The printed index report, drawn from temp.rep as it stands; without it there is nothing to
    // print.
    std::vector<ind::IndexReportRecord> records;
    if (Status s = ind::ReadFolderReport(st_.DataFolder, records); !s) {
        ShowMessage(s.message(), this);
        return;
    }
    // The records are captured by value, so the callback does not depend on this function's vector
    // still being there.
    rep::ShowPrintPreview(this, rep::kIndexReport, true, [records](rep::ReportDocument& doc) {
        rep::PrintIndexReport(doc, records, rep::CurrentReportContext());
    });
}

// The combo box was filled in the order of state().tables, so its index is the table number.
void frmInd::cmbTables_Click(int index)
{
    run_->ShowTable(index);
}

void frmInd::cmdTables_Click()
{
    // CreateStrategy is a flag with -1 for yes. DrawState leaves the button enabled in the other
    // case so that this message can explain.
    if (st_.SimParam.CreateStrategy() != -1) {
        Dialogs().information(this, QString::fromStdString(st_.AppTitle), QStringLiteral("No strategy file created."));
        return;
    }
    if (!Entries().frmmodify) {
        ShowMessage(kModifyMissing, this);
        return;
    }
    // The Modify Tables window works on the strategy the run created, in the program's records.
    const int16_t n = st_.IndexStrategyNumber;
    // Loading works directly on the program's current strategy records. The number and name are
    // set only after it succeeds, so a failed load leaves those two as they were.
    if (Status s = LoadStrategy(st_.DataFolder, n, st_.Strategy, st_.MultiParam); !s) {
        ShowMessage(s.message(), this);
        return;
    }
    st_.PlayStratNo[0] = n;
    st_.CurStratName = st_.Strategy.StrategyName();
    Entries().frmmodify();
}

// Reached from both closeEvent and done, and an accepted close can call the two in turn:
// QDialog::closeEvent rejects a visible dialog, which ends in done. unloaded_ makes the later call
// return true without filing the report again. A refusal leaves it false, so the next attempt goes
// through the run again.
bool frmInd::Form_Unload()
{
    if (unloaded_)
        return true;
    if (!run_->Unload([this] { return AskAbort(this) != 0; }, &archiveNumber_))
        return false;
    unloaded_ = true;
    if (!run_->failure().empty() && archiveNumber_ == 0)
        ShowMessage(run_->failure(), this);
    return true;
}

void frmInd::closeEvent(QCloseEvent* e)
{
    if (!Form_Unload()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Esc ends a dialog here without a close event, so the same check is needed; returning early
// leaves the dialog open.
void frmInd::done(int r)
{
    if (!Form_Unload())
        return;
    QDialog::done(r);
}

void frmInd::DrawState()
{
    const ind::IndexWindowState& s = run_->state();
    setWindowTitle(QString::fromStdString(s.caption));
    for (size_t i = 0; i < BoxT.size(); ++i) {
        BoxT[i]->setText(QString::fromStdString(s.legends[i]));
        BoxT[i]->setVisible(s.legendsVisible && (i != 3 || s.legend0Visible));
    }
    G1->setVisible(!s.compDep);
    GCD->setVisible(s.compDep);
    cmdAbort->setVisible(s.abortVisible);
    cmdPrint->setVisible(s.reportVisible);
    cmdTables->setVisible(s.tablesVisible);
    cmdExit->setVisible(s.exitVisible);
    const bool creating = st_.SimParam.CreateStrategy() == -1;
    const bool modify = !creating || Entries().frmmodify;
    cmdTables->setEnabled(modify);
    cmdTables->setToolTip(modify ? QString() : QString::fromLatin1(kModifyMissing));
    // The chooser of the generated tables, once the run is over and made more than one.
    const bool choose = !s.compDep && !s.abortVisible && s.tables.size() > 1;
    if (choose && cmbTables->count() != static_cast<int>(s.tables.size())) {
        cmbTables->clear();
        const std::string prefix = "ZeZurir Results: ";
        for (const ind::GeneratedTable& t : s.tables)
            cmbTables->addItem(QString::fromStdString(t.caption.rfind(prefix, 0) == 0 ? t.caption.substr(prefix.size())
                                                                                       : t.caption));
    }
    // With shownTable at -1 the last table generated is selected: three tables give index 2.
    if (choose)
        cmbTables->setCurrentIndex(s.shownTable >= 0 ? s.shownTable : static_cast<int>(s.tables.size()) - 1);
    cmbTables->setVisible(choose);
    DrawGrid();
}

void frmInd::DrawGrid()
{
    const ind::IndexGrid& g = run_->state().grid;
    // The counts are set before any DrawCell, which calls back here when they differ; otherwise
    // the two would recurse without end.
    G1->setRowCount(g.rows());
    G1->setColumnCount(g.cols());
    // At 627 pixels, 24 columns get 26 each; max keeps an empty grid from dividing by zero.
    const int w = G1->width() / std::max(g.cols(), 1);
    for (int c = 0; c < g.cols(); ++c)
        G1->setColumnWidth(c, w);
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            DrawCell(r, c);
}

void frmInd::DrawCell(int row, int col)
{
    const ind::IndexGrid& g = run_->state().grid;
    if (row >= g.rows() || col >= g.cols())
        return;
    if (G1->rowCount() != g.rows() || G1->columnCount() != g.cols()) {
        DrawGrid();
        return;
    }
    QTableWidgetItem* item = G1->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        G1->setItem(row, col, item);
    }
    item->setText(QString::fromStdString(g.text(row, col)));
    // Items are reused between tables, so a default cell must clear the colour left by an earlier
    // one; an empty QVariant hands it back to the grid's palette.
    if (g.back(row, col) == ind::CellColour::Default)
        item->setData(Qt::BackgroundRole, QVariant());
    else
        item->setBackground(Colour(g.back(row, col)));
    if (g.whiteText(row, col))
        item->setForeground(Qt::white);
    else
        item->setData(Qt::ForegroundRole, QVariant());
}

void frmInd::DrawHand(int hand)
{
    const auto& hands = run_->state().hands;
    if (hand < 0 || hand >= static_cast<int>(hands.size()))
        return;
    static const char* kKinds[] = {"- - - Select - - -", "Hard DD", "Soft DD", "Split", "Soft H/S", "Surrender",
                                   "Hard H/S", "Insurance"};
    const ind::CompDepRow& h = hands[static_cast<size_t>(hand)];
    // A kind outside 0 to 7 shows an empty text instead of reading past kKinds.
    const QString texts[] = {QString::fromStdString(h.dealer), QString::fromStdString(h.player),
                             QString::fromLatin1(h.kind >= 0 && h.kind <= 7 ? kKinds[h.kind] : ""),
                             QString::fromStdString(h.result)};
    // setItem takes ownership and deletes the item it replaces, so fresh items also shed the old
    // colours and need no reset as in DrawCell.
    for (int c = 0; c < 4; ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        item->setTextAlignment(Qt::AlignCenter);
        if (c == 2)
            item->setData(Qt::UserRole, h.kind);
        if (c == 3 && h.colour != ind::CellColour::Default)
            item->setBackground(Colour(h.colour));
        if (c == 3 && h.colour == ind::CellColour::Blue)
            item->setForeground(Qt::white);
        GCD->setItem(hand + 1, c, item);
    }
}

} // namespace kel
