/*
 * Runs a dialog that shows one statistics chart at a time. Its menus and tool bar hold actions
 * that report a click by name to GBar_ToolClick, where a name is either a command or, failing
 * that, the key of a chart to show. DrawChart then combines the key, the seat choice, the settings
 * and the results into a ChartSpec and hands it to the view. The command bar must be built before
 * Form_Load, which fills its combos and sets its check marks. Seat choice, smoothing and the
 * resize flag pass through st_.Charts, which other windows read too.
 */
#include "charts/window/frmgraphs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QResizeEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "charts/chartkeys.h"
#include "charts/window/chartview.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/widgets.h"

namespace kel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

} // namespace

// No chart is drawn here: the first one comes from resizeEvent once the window is shown. The 1024
// by 700 size set before maximizing is the one the window returns to when restored.
frmgraphs::frmgraphs(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmgraphs"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildCommandBar();
    layout->setMenuBar(Menu);
    layout->addWidget(GBar);
    VTC = new ChartView(this);
    VTC->setObjectName(QStringLiteral("VTC"));
    layout->addWidget(VTC, 1);
    resize(1024, 700);
    setWindowState(Qt::WindowMaximized);
    Form_Load();
}

frmgraphs::~frmgraphs() = default;

// Registers the action twice: in tools_ by name alone, where one name may have several actions,
// and in byBand_ by band and name. "Print" thus has two entries in tools_, and the separate keys
// File/Print and GBar/Print in byBand_. The action is a child of its band and goes with it, and
// the lambda keeps its own copy of the name.
QAction* frmgraphs::AddTool(QWidget* band, const QString& bandName, const QString& name, const QString& caption,
                            bool checkable)
{
    auto* a = new QAction(caption, band);
    a->setObjectName(name);
    a->setToolTip(Q(ChartToolTip(S(name), S(caption))));
    a->setCheckable(checkable);
    band->addAction(a);
    tools_.emplace(name, a);
    byBand_[{bandName, name}] = a;
    connect(a, &QAction::triggered, this, [this, name] { GBar_ToolClick(name); });
    return a;
}

// Finds only what AddTool registered, so the Help entry of the menu bar and the actions that open
// the pop-ups give null here.
QAction* frmgraphs::Tool(const QString& band, const QString& name) const
{
    auto it = byBand_.find({band, name});
    return it == byBand_.end() ? nullptr : it->second;
}

void frmgraphs::BuildCommandBar()
{
    Menu = new QMenuBar(this);
    Menu->setObjectName(QStringLiteral("Menu"));
    GBar = new QToolBar(this);
    GBar->setObjectName(QStringLiteral("GBar"));

    // The chart pop-ups, each shared by the tool bar's drop-down and the Charts menu.
    std::map<QString, QMenu*> popups;
    // The pop-ups must exist before the tools are dealt out. A band other than GBar that
    // ChartKeyTools names but ChartBandTools lacks would get a null menu from popups[], which
    // AddTool dereferences.
    for (const ChartBandTool& b : ChartBandTools()) {
        auto* m = new QMenu(Q(b.caption), this);
        m->setObjectName(Q(b.band));
        popups[Q(b.band)] = m;
    }
    for (const ChartKeyTool& t : ChartKeyTools()) {
        // GBar has no pop-up; the tool bar's own tools are added one by one further down.
        if (QString::fromLatin1(t.band) == QStringLiteral("GBar"))
            continue;
        QAction* a = AddTool(popups[Q(t.band)], Q(t.band), Q(t.name), Q(t.caption), true);
        // A hidden tool is still registered, so Tool and SetChecked reach it.
        a->setVisible(!t.hidden);
    }

    // Menu bar.
    QMenu* file = Menu->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File"));
    AddTool(file, "File", "printsetup", "Print Setup...");
    AddTool(file, "File", "Print", "&Print");
    AddTool(file, "File", "SavePicture", "Save Picture...");
    AddTool(file, "File", "CopyPicture", "Copy Picture");
    file->addSeparator();
    AddTool(file, "File", "Exit", "Exit");

    QMenu* charts = Menu->addMenu(QStringLiteral("&Charts"));
    charts->setObjectName(QStringLiteral("Charts"));
    AddTool(charts, "Charts", "Summary Chart", "&Summary Chart", true);
    for (const ChartBandTool& b : ChartBandTools()) {
        // The menu inserted here is the same object the tool button opens below, so a chart's
        // check mark needs setting only once for both places.
        QAction* sub = charts->addMenu(popups[Q(b.band)]);
        sub->setObjectName(Q(b.name));
    }

    QMenu* options = Menu->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("Options"));
    AddTool(options, "Options", "Backdrop", "&Backdrop", true);
    AddTool(options, "Options", "Three-D", "&Three-D", true);
    AddTool(options, "Options", "Smoothing", "Smoothing", true);
    AddTool(options, "Options", "Show Tool Bar", "Show Tool Bar", true);

    QMenu* seat = Menu->addMenu(QStringLiteral("&Seat"));
    seat->setObjectName(QStringLiteral("Seat"));
    // Created without a parent because setDefaultWidget hands it to the widget action, which then
    // owns it.
    SeatPlayerx = new QComboBox;
    SeatPlayerx->setObjectName(QStringLiteral("Seat/Playerx"));
    SeatPlayerx->setEditable(false);
    auto* comboAction = new QWidgetAction(seat);
    comboAction->setDefaultWidget(SeatPlayerx);
    seat->addAction(comboAction);
    AddTool(seat, "Seat", "Sum Multi-Hand Players", "Sum Multi-Hand Players", true)->setVisible(false);

    QAction* help = Menu->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help"));
    // This entry is not made by AddTool, so it needs its own connection to the shared click
    // handler.
    connect(help, &QAction::triggered, this, [this] { GBar_ToolClick(QStringLiteral("Help")); });

    // Tool bar, hidden until "Show Tool Bar".
    AddTool(GBar, "GBar", "Summary Chart", "&Summary Chart", true);
    for (const ChartBandTool& b : ChartBandTools()) {
        auto* button = new QToolButton(GBar);
        button->setObjectName(Q(b.name));
        button->setText(Q(b.caption));
        button->setToolTip(Q(b.caption));
        button->setMenu(popups[Q(b.band)]);
        button->setPopupMode(QToolButton::InstantPopup);
        GBar->addWidget(button);
    }
    GBar->addSeparator();
    SeatPlayer = new QComboBox(GBar);
    SeatPlayer->setObjectName(QStringLiteral("Seat/Player"));
    GBar->addWidget(SeatPlayer);
    AddTool(GBar, "GBar", "Sum Multi-Hand Players", "Sum Multi-Hand Players", true)->setVisible(false);
    GBar->addSeparator();
    AddTool(GBar, "GBar", "Backdrop", "&Backdrop", true);
    AddTool(GBar, "GBar", "Three-D", "&Three-D", true);
    AddTool(GBar, "GBar", "Smoothing", "Smoothing", true);
    AddTool(GBar, "GBar", "Show Tool Bar", "Show Tool Bar", true);
    GBar->addSeparator();
    AddTool(GBar, "GBar", "printsetup", "Print Setup...");
    AddTool(GBar, "GBar", "Print", "&Print");
    GBar->addSeparator();
    AddTool(GBar, "GBar", "Help", "&Help");
    GBar->setVisible(false);

    // textActivated fires only on a choice by the user, so the texts set by SetSeatText do not
    // come back as seat changes.
    connect(SeatPlayer, &QComboBox::textActivated, this, [this] { GBar_ComboChange(QStringLiteral("Seat/Player")); });
    connect(SeatPlayerx, &QComboBox::textActivated, this, [this] { GBar_ComboChange(QStringLiteral("Seat/Playerx")); });
}

// Brings the window to its starting state: the statistics configuration is read from the program
// state, the seat is taken over from the statistics window, and the summary chart is selected
// without being drawn.
void frmgraphs::Form_Load()
{
    ChartBackdrop = true;
    setWindowTitle(QStringLiteral("Orvantis - Kelvane Charts"));
    config_ = StatsConfigFrom(st_.SimParam, st_.SimSetup, st_.UserSettings);
    // Only these two kinds of simulation let the user pick a seat; otherwise both combos stay
    // visible but greyed.
    const bool multiSeat = config_.simType == 4 || config_.simType == 1;
    SeatPlayer->setEnabled(multiSeat);
    SeatPlayerx->setEnabled(multiSeat);
    // The seat tools show the seat charted: the seat the statistics window shows.
    seats_.Load(config_.seatCount, st_.Charts.StatsSeat);
    // Emptied on opening; Form_Unload writes the final choice here.
    st_.Charts.SeatText.clear();
    // The lists come before the text: a combo that is not editable can only select a text it
    // already holds.
    FillSeatLists();
    SetSeatText(Q(seats_.seatText()));
    ChartKey = "Summary Chart";
    SetChecked(Q(ChartKey), true);
    SetChecked(QStringLiteral("Backdrop"), ChartBackdrop);
    // The tool is the inverse of the stored setting: ChartFlat 0 means Three-D is checked.
    SetChecked(QStringLiteral("Three-D"), st_.UserSettings.ChartFlat() == 0);
}

// Gives every action of that name the same state, so menu and tool bar agree. A clicked checkable
// action has already toggled itself by the time its click is handled, so the handler calls this to
// impose the state the program holds. An unknown name does nothing.
void frmgraphs::SetChecked(const QString& name, bool on)
{
    auto [from, to] = tools_.equal_range(name);
    for (auto it = from; it != to; ++it) {
        QSignalBlocker block(it->second);
        it->second->setChecked(on);
    }
}

// Refills both combos from the seat choice, with "All" as the last entry. Clearing loses the
// selection, so a caller must follow with SetSeatText.
void frmgraphs::FillSeatLists()
{
    for (QComboBox* c : {SeatPlayer, SeatPlayerx}) {
        QSignalBlocker block(c);
        c->clear();
        for (const std::string& item : seats_.listItems())
            c->addItem(Q(item));
        c->addItem(QStringLiteral("All"));
    }
}

void frmgraphs::SetSeatText(const QString& text)
{
    for (QComboBox* c : {SeatPlayer, SeatPlayerx}) {
        QSignalBlocker block(c);
        c->setCurrentText(text);
    }
}

// Per seat, the run's results are returned as they are and any folded copy is dropped. For a
// combined view a folded copy is made once and reused until the view changes. The view is the only
// key, so the run must stay the same while a copy is held, and the returned reference must not be
// kept past the next call.
const ResultSet& frmgraphs::ChartResults()
{
    // Static because a reference to it is returned; it stands in when there is no run.
    static const ResultSet empty{};
    const ResultSet& run = st_.Results ? *st_.Results : empty;
    const SeatView view = seats_.view();
    if (view == SeatView::PerSeat) {
        folded_.reset();
        return run;
    }
    if (!folded_ || foldedView_ != view) {
        folded_ = FoldedResults(run, view, config_);
        foldedView_ = view;
    }
    return *folded_;
}

void frmgraphs::DrawChart()
{
    ChartInputs in{ChartResults(), config_};
    in.seat = seats_.ChartSeat;
    in.smoothing = st_.Charts.ChartSmoothing != 0;
    in.playerSeats.clear();
    // playerSeat is read from index 1: with playerCount 3, entries 1, 2 and 3 are passed on and
    // entry 0 is not.
    for (int p = 1; p <= seats_.playerCount; ++p)
        in.playerSeats.push_back(seats_.playerSeat[static_cast<size_t>(p)]);
    in.seatNames = st_.Charts.StatsSeatState8 != 0;
    LookInputs look;
    look.flat = st_.UserSettings.ChartFlat() != 0;
    look.backdrop = ChartBackdrop;
    look.windowWidthPx = width();
    look.twipsPerPixel = st_.TwipsPerPixel;
    FindTitlePicture(look, st_.AppFolder);
    // The spec is built before the backdrop flag is cleared below, so this drawing still uses the
    // value the flag had on entry and the next one sees it off.
    const ChartSpec spec = DrawChartSpec(ChartKey, in, look);
    // The flat look switches the backdrop off until the user switches it on again.
    if (look.flat)
        ChartBackdrop = false;
    VTC->draw(spec);
}

// Redraws at the new size. The busy flag lives in the shared state, so a resize set off while a
// chart window is already redrawing on a resize is ignored. A minimized window is not drawn, but
// the flag is still released.
void frmgraphs::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (st_.Charts.ChartResizeBusy != 0)
        return;
    st_.Charts.ChartResizeBusy = -1;
    if (!isMinimized())
        DrawChart();
    st_.Charts.ChartResizeBusy = 0;
}

// Nothing is redrawn when the seat choice turns the seat down. For kChartAllSeats and the codes
// above it the lists are filled anew first, since that loses the selection which SetSeatText then
// restores.
void frmgraphs::SelectChartSeat(int seat)
{
    if (!seats_.Select(seat, config_))
        return;
    if (seat >= kChartAllSeats)
        FillSeatLists();
    SetSeatText(Q(seats_.seatText()));
    SetChecked(QStringLiteral("Sum Multi-Hand Players"), seats_.multiHandOn());
    DrawChart();
}

void frmgraphs::GBar_ComboChange(const QString& name)
{
    QComboBox* c = name == QStringLiteral("Seat/Player") ? SeatPlayer : name == QStringLiteral("Seat/Playerx") ? SeatPlayerx : nullptr;
    if (!c)
        return;
    const std::string text = S(c->currentText());
    // Entries count seats from 1 and the code from 0: "3" becomes seat 2. A text that is no number
    // gives atoi 0, hence -1, and is rejected below.
    const int seat = text == "All" ? kChartAllSeats : std::atoi(text.c_str()) - 1;
    // A seat outside the run puts the combos back to the seat still charted. With a seatCount of
    // 5, "6" becomes 5 and is refused.
    if (seat < 0 || seat > kChartAllSeats || (seat < kChartAllSeats && seat >= seats_.seatCount)) {
        SetSeatText(Q(seats_.seatText()));
        return;
    }
    SelectChartSeat(seat);
    // Takes the focus off the combo, so that arrow keys no longer change the seat.
    VTC->setFocus();
}

void frmgraphs::GBar_ToolClick(const QString& name)
{
    static const char* const bandOpeners[] = {"Streaks", "Hand Types", "Multi-Player Charts", "Dealt Hands",
                                              "Percentage Charts", "Distribution Charts", "Bet Charts",
                                              "Cumulative Charts", "Won/Lost Charts"};
    // These names only open a pop-up. They must be caught first, because the last branch takes any
    // name it does not know for a chart key.
    for (const char* b : bandOpeners)
        if (name == QLatin1String(b))
            return;
    ChartWindowShared& cw = st_.Charts;
    if (name == QStringLiteral("Show Tool Bar")) {
        // The switch is -1 for on and 0 for off. On hides the menu bar and shows the tool bar, off
        // does the reverse, so one of them always remains, and each has the entry that switches
        // back.
        cw.ChartToolBar = cw.ChartToolBar == 0 ? -1 : 0;
        SetChecked(name, cw.ChartToolBar != 0);
        Menu->setVisible(cw.ChartToolBar != -1);
        GBar->setVisible(cw.ChartToolBar != 0);
    } else if (name == QStringLiteral("Print")) {
        // The program's printer: "Print Setup..." of any window serves this print.
        if (ChoosePrinter(this, QStringLiteral("Chart - %1").arg(Q(VTC->spec().title).trimmed()))) {
            // A copy of the spec gets the print look and is drawn in a separate view that is never
            // shown, so the chart on screen keeps its own look.
            ChartSpec printed = VTC->spec();
            SetPrintLook(printed);
            ChartView paper;
            paper.draw(printed);
            if (!paper.print(ProgramPrinter()))
                ShowMessage("The chart could not be printed: the printer could not start a page.", this);
        }
        DrawChart();
    } else if (name == QStringLiteral("Exit")) {
        close();
    } else if (name == QStringLiteral("printsetup")) {
        SetUpPage(this);
    } else if (name == QStringLiteral("SavePicture")) {
        SavePicture();
    } else if (name == QStringLiteral("CopyPicture")) {
        CopyPicture();
    } else if (name == QStringLiteral("Sum Multi-Hand Players")) {
        SelectChartSeat(kChartMultiHand);
    } else if (name == QStringLiteral("Three-D")) {
        // The new look is saved at once. If saving fails the user is told, but the look still
        // applies to this session.
        st_.UserSettings.setChartFlat(st_.UserSettings.ChartFlat() == 0 ? -1 : 0);
        SetChecked(name, st_.UserSettings.ChartFlat() == 0);
        if (Status s = st_.SaveSettings(); !s)
            ShowMessage(s.message(), this);
        DrawChart();
    } else if (name == QStringLiteral("Smoothing")) {
        cw.ChartSmoothing = cw.ChartSmoothing == 0 ? -1 : 0;
        SetChecked(name, cw.ChartSmoothing != 0);
        DrawChart();
    } else if (name == QStringLiteral("Backdrop")) {
        ChartBackdrop = !ChartBackdrop;
        SetChecked(name, ChartBackdrop);
        DrawChart();
    } else if (name == QStringLiteral("Help")) {
        ShowHelpPage(this, st_, "charts.html");
    } else {
        // Unchecking the old key before checking the new one matters when the same chart is chosen
        // again: in the reverse order it would end up unchecked.
        SetChecked(Q(ChartKey), false);
        ChartKey = S(name);
        SetChecked(name, true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DrawChart();
        QApplication::restoreOverrideCursor();
    }
    if (VTC)
        VTC->setFocus();
}

// An empty path means the dialog was cancelled. Declining to replace a file also returns false,
// without a message, while a failed write is reported.
bool frmgraphs::SavePicture()
{
    const QString suggested = QString::fromStdString((st_.DataFolder / "chart.png").string());
    QString path = Dialogs().saveFileName(this, QStringLiteral("Save Picture"), suggested,
                                          QStringLiteral("PNG pictures (*.png)"));
    if (path.isEmpty())
        return false;
    // The picture is a PNG file: a name typed without the extension gets it. The dialog asked
    // about overwriting the name as typed, so a file under the completed name is asked about here.
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        // The ending is added, never swapped: "chart" becomes "chart.png", "chart.bmp" becomes
        // "chart.bmp.png", and "chart.PNG" stays as typed.
        path += QStringLiteral(".png");
        if (QFileInfo::exists(path) &&
            !Dialogs().questionDefaultNo(this, QStringLiteral("Save Picture"),
                                         QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName())))
            return false;
    }
    if (!VTC->savePng(path)) {
        ShowMessage("The picture could not be written to " + S(path) + ".", this);
        return false;
    }
    return true;
}

void frmgraphs::CopyPicture() { VTC->copyToClipboard(); }

void frmgraphs::Form_Unload()
{
    // done can run more than once; only the first call hands the choice over, so a later one
    // cannot overwrite what another window has set since.
    if (unloaded_)
        return;
    unloaded_ = true;
    // The statistics window takes the seat choice over.
    st_.Charts.SeatText = S(SeatPlayerx->currentText());
    st_.Charts.SumMultiHand = seats_.multiHandOn();
    // Releases the shared flag so that no chart window is left ignoring its resizes.
    st_.Charts.ChartResizeBusy = 0;
}

// Closing the visible dialog also arrives here through reject. The state is handed over before
// QDialog::done, so code waiting for the dialog to finish already finds the seat choice written.
void frmgraphs::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

} // namespace kel
