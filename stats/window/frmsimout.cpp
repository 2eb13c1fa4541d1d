#include "stats/window/frmsimout.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <optional>

#include "state/entries.h"
#include "ui/helpers.h"
#include "ui/messages.h"
#include "state/programstate.h"
#include "ui/simwindows.h"
#include "ui/theme.h"
#include "archive/catalogue.h"
#include "base/datafolder.h"
#include "base/fieldtable.h"
#include "base/format.h"
#include "base/oledate.h"
#include "base/vbnum.h"
#include "platform/browser.h"
#include "platform/enginelib.h"
#include "platform/printer.h"
#include "configlib/batch.h"
#include "run/rundriver.h"
#include "stats/summary.h"
#include "stats/widgets/statsgridmodel.h"
#include "stats/window/catalogue.h"
#include "stats/window/commands.h"
#include "stats/window/frmcols2.h"
#include "stats/window/message3.h"
#include "stats/report/sheetlink.h"
#include "stats/window/reportpanel.h"
#include "stats/window/windowstate.h"

namespace kel {

const char* StatsHelpPage(int context)
{
    return context == 79 ? "reportoptions.html" : "statistics.html";
}

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

int TPP() { return State().TwipsPerPixel > 0 ? State().TwipsPerPixel : 15; }
int Px(double twips) { return static_cast<int>(RoundHalfEven(twips / TPP())); }

constexpr int kRowPx = 17;

// Bands that may hold a table tool; the previous choice is unchecked in each.
const char* const kTableBands[] = {"Dealt", "Percent", "Won/Lost", "Cumulative", "Bets", "Hands",
                                   "MP", "Seat", "Streaks", "Distribution"};

TableModel Heading(int rows, int cols)
{
    TableModel t;
    t.setBandLook(1, 0, HeadingLook());
    t.resize(rows, cols);
    t.setFixed(1, 0);
    return t;
}

// Fits the summary columns to their contents and hides the empty ones and those switched off.
void HideSummaryColumns(TableModel& t, const UserSettingsRecord& settings)
{
    for (int c = 0; c < t.cols(); ++c) {
        bool hidden = (c < 20 && settings.SummaryColumns(c) != 0) || t.columnEmpty(c, 2, std::min(8, t.rows() - 1));
        t.setColWidth(c, hidden ? 0 : TableModel::kAutoWidth);
    }
}

// The table built for a view: the table on view, or nothing while no statistics exist.
std::optional<StatsDisplay> Render(const StatsTableRegistry& registry, const ResultSet& results,
                                   const StatsConfig& config, const StatsView& view)
{
    return ShowStats(registry, results, config, view);
}

} // namespace

frmsimout::frmsimout(Hooks hooks, QWidget* parent)
    : QMainWindow(parent), hooks_(std::move(hooks)), registry_(StatsTableRegistry::Core())
{
    setObjectName(QStringLiteral("frmsimout"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    Form_Load();
}

frmsimout::~frmsimout() = default;

// ---------------------------------------------------------------------------------------------
// Command bar

QMenu* frmsimout::AddPopup(const QString& name, const QString& caption)
{
    auto* m = new QMenu(caption, this);
    m->setObjectName(name);
    popups_[name] = m;
    bands_[name] = m;
    return m;
}

QAction* frmsimout::AddTool(QWidget* band, const QString& bandName, const QString& name, const QString& caption,
                            const QString& tip, QMenu* sub)
{
    auto* a = new QAction(caption, band);
    a->setObjectName(name);
    a->setProperty("band", bandName);
    if (!tip.isEmpty())
        a->setToolTip(tip);
    if (sub)
        a->setMenu(sub);
    band->addAction(a);
    if (auto* tb = qobject_cast<QToolBar*>(band); tb && sub)
        if (auto* b = qobject_cast<QToolButton*>(tb->widgetForAction(a)))
            b->setPopupMode(QToolButton::InstantPopup);
    tools_.emplace(name, a);
    if (!sub)
        connect(a, &QAction::triggered, this, [this, a] {
            clicked_ = a;
            OBar_ToolClick(a->objectName());
            clicked_ = nullptr;
        });
    return a;
}

std::vector<QAction*> frmsimout::Tools(const QString& name) const
{
    std::vector<QAction*> out;
    auto [b, e] = tools_.equal_range(name);
    for (auto it = b; it != e; ++it)
        out.push_back(it->second);
    return out;
}

QAction* frmsimout::Tool(const QString& band, const QString& name) const
{
    for (QAction* a : Tools(name))
        if (a->property("band").toString() == band)
            return a;
    return nullptr;
}

QWidget* frmsimout::Band(const QString& name) const
{
    auto it = bands_.find(name);
    return it == bands_.end() ? nullptr : it->second;
}

void frmsimout::SetChecked(const QString& name, bool on)
{
    for (QAction* a : Tools(name)) {
        a->setCheckable(true);
        a->setChecked(on);
    }
}

void frmsimout::BuildCommandBar()
{
    // Popup bands of table tools first, so the menus and the toolbar can open them.
    for (const TablePopup& p : TablePopups()) {
        QMenu* m = AddPopup(QString::fromLatin1(p.band), QString::fromLatin1(p.caption));
        for (const std::string& tool : p.tools) {
            QString name = Q(tool);
            if (tool == "Reverse") {
                m->addSeparator();
                AddTool(m, m->objectName(), name, QStringLiteral("Reverse"), QStringLiteral("Reverse Accumulation Data"));
                continue;
            }
            const TableEntry* e = FindTableTool(tool);
            QAction* a = AddTool(m, m->objectName(), name, name, Q(TableToolTip(tool)));
            a->setData(e ? e->type : 0);
            a->setCheckable(true);
        }
    }
    QMenu* sa = AddPopup(QStringLiteral("SA"), QStringLiteral("Sort Ascending"));
    QMenu* sb = AddPopup(QStringLiteral("SB"), QStringLiteral("Sort Descending"));
    for (int c = 0; c <= 12; ++c) {
        QString n = QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
        AddTool(sa, QStringLiteral("SA"), QStringLiteral("cccc") + n, QStringLiteral("cccc") + n);
        AddTool(sb, QStringLiteral("SB"), QStringLiteral("dddd") + n, QStringLiteral("dddd") + n);
    }

    // Menu bar.
    QMenuBar* menu = menuBar();
    menu->setObjectName(QStringLiteral("Menu"));
    bands_[QStringLiteral("Menu")] = menu;
    QMenu* file = AddPopup(QStringLiteral("File"), QStringLiteral("&File"));
    file->addSeparator();
    AddTool(file, "File", "Abort Sim", "Abort Sim");
    AddTool(file, "File", "Pause Sim", "Pause Sim");
    AddTool(file, "File", "Parameters", "&Parameters");
    AddTool(file, "File", "exit", "E&xit", "Exit");

    QMenu* tables = AddPopup(QStringLiteral("mnuTables"), QStringLiteral("Ta&bles"));
    QAction* sum = AddTool(tables, "mnuTables", "Summary Chart", "&Summary Tables", "Summary Chart");
    sum->setData(0);
    sum->setCheckable(true);
    for (const TablePopup& p : TablePopups())
        AddTool(tables, "mnuTables", QString::fromLatin1(p.menuOpener), QString::fromLatin1(p.menuCaption), {},
                popups_[QString::fromLatin1(p.band)]);

    QMenu* seat = AddPopup(QStringLiteral("Seat"), QStringLiteral("&Seat"));
    seat->addSeparator();
    SeatPlayerx = new QComboBox(seat);
    SeatPlayerx->setObjectName(QStringLiteral("Seat/Playerx"));
    SeatPlayerx->setToolTip(QStringLiteral("Seat/Player"));
    auto* wa = new QWidgetAction(seat);
    wa->setObjectName(QStringLiteral("Seat/Playerx"));
    wa->setDefaultWidget(SeatPlayerx);
    seat->addAction(wa);
    AddTool(seat, "Seat", "Sum Multi-Hand Players", "Sum Multi-Hand Players")->setVisible(false);

    QMenu* sortsub = AddPopup(QStringLiteral("Sortsub"), QStringLiteral("So&rt"));
    AddTool(sortsub, "Sortsub", "SortA", "Sort Ascending", {}, sa);
    AddTool(sortsub, "Sortsub", "SortD", "Sort Descending", {}, sb);

    QMenu* toolsMenu = AddPopup(QStringLiteral("mnuTools"), QStringLiteral("&Tools"));
    AddTool(toolsMenu, "mnuTools", "Reports", "Re&ports");
    AddTool(toolsMenu, "mnuTools", "Charts", "Charts", "Display Charts");
    AddTool(toolsMenu, "mnuTools", "Unlock", "Unlock", "Unlock to copy tp VaVized");
    AddTool(toolsMenu, "mnuTools", "RaVavuvo", "RaVavuvo", "Launch RaVavuvo");
    AddTool(toolsMenu, "mnuTools", "Calculator", "RoR Calculator");
    AddTool(toolsMenu, "mnuTools", "View Log", "View Log");

    QMenu* help = AddPopup(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    AddTool(help, "mnuHelp", "Help", "Screen &Help");
    AddTool(help, "mnuHelp", "miHContents", "&Contents", "Help Contents");
    AddTool(help, "mnuHelp", "miHSearch", "&Search")->setVisible(false);
    help->addSeparator();
    AddTool(help, "mnuHelp", "Show Balloon Help", "Show &Balloon Help");

    AddTool(menu, "Menu", "File", "&File", {}, file);
    AddTool(menu, "Menu", "Tables", "Ta&bles", {}, tables);
    AddTool(menu, "Menu", "Seat", "&Seat", {}, seat);
    AddTool(menu, "Menu", "Sort", "So&rt", "Sort by Column", sortsub);
    AddTool(menu, "Menu", "mnuTools", "&Tools", {}, toolsMenu);
    AddTool(menu, "Menu", "Help", "&Help", {}, help);
    // The menu bar places its corner widget by the widget's size hint, so the field sits in a
    // holder whose hint is the field's fixed width; otherwise its right part falls off the bar.
    auto* tableHolder = new QWidget(menu);
    auto* holderLayout = new QHBoxLayout(tableHolder);
    holderLayout->setContentsMargins(0, 1, 2, 1);
    CurrentTable = new QLineEdit(tableHolder);
    CurrentTable->setObjectName(QStringLiteral("Current Table"));
    CurrentTable->setReadOnly(true);
    CurrentTable->setFixedWidth(200);
    CurrentTable->setFocusPolicy(Qt::NoFocus);
    holderLayout->addWidget(CurrentTable);
    // The stored name is padded with blanks: keep its start in view, not the padding.
    connect(CurrentTable, &QLineEdit::textChanged, CurrentTable, [this] { CurrentTable->setCursorPosition(0); });
    menu->setCornerWidget(tableHolder, Qt::TopRightCorner);

    // Toolbar GBar.
    auto* gbar = addToolBar(QStringLiteral("GBar"));
    gbar->setObjectName(QStringLiteral("GBar"));
    gbar->setMovable(false);
    bands_[QStringLiteral("GBar")] = gbar;
    QAction* gsum = AddTool(gbar, "GBar", "Summary Chart", "&Summary", "Summary Chart");
    gsum->setData(kSummaryTag);
    gsum->setCheckable(true);
    for (const TablePopup& p : TablePopups())
        AddTool(gbar, "GBar", QString::fromLatin1(p.barOpener), QString::fromLatin1(p.barCaption),
                QString::fromLatin1(p.barOpener), popups_[QString::fromLatin1(p.band)]);
    gbar->addSeparator();
    AddTool(gbar, "GBar", "Reverse", "Reverse", "Reverse Accumulation Data");
    gbar->addSeparator();
    SeatLabel = new QLabel(QStringLiteral("Seat:"), gbar);
    SeatLabel->setObjectName(QStringLiteral("Seat"));
    SeatLabel->setContentsMargins(4, 0, 4, 0);
    gbar->addWidget(SeatLabel);
    SeatPlayer = new QComboBox(gbar);
    SeatPlayer->setObjectName(QStringLiteral("Seat/Player"));
    SeatPlayer->setToolTip(QStringLiteral("Seat/Player"));
    gbar->addWidget(SeatPlayer);
    AddTool(gbar, "GBar", "Sum Multi-Hand Players", "Sum Multi-Hand Players", "Sum Multi-Hand Players")
        ->setVisible(false);
    gbar->addSeparator();
    AddTool(gbar, "GBar", "DozAvade", "DozAvade", "DozAvade");

    // Toolbar SBar.
    auto* sbar = addToolBar(QStringLiteral("SBar"));
    sbar->setObjectName(QStringLiteral("SBar"));
    sbar->setMovable(false);
    bands_[QStringLiteral("SBar")] = sbar;
    sbar->addSeparator();
    AddTool(sbar, "SBar", "SortA", "Sort", "Sort Ascending", sa);
    AddTool(sbar, "SBar", "SortD", "Sort Col", "Sort Descending", sb);
    sbar->addSeparator();
    AddTool(sbar, "SBar", "Abort Sim", "Abort Sim", "Abort Sim");
    sbar->addSeparator();
    AddTool(sbar, "SBar", "Reports", "Re&ports", "Reports");
    AddTool(sbar, "SBar", "Charts", "Charts", "Display Charts");
    AddTool(sbar, "SBar", "Unlock", "Unlock", "Unlock to copy to RaVavuvo");
    AddTool(sbar, "SBar", "RaVavuvo", "RaVavuvo", "Launch RaVavuvo");
    AddTool(sbar, "SBar", "Calculator", "RoR", "RoR Calculator");
    AddTool(sbar, "SBar", "Link", "Excel", "Link Table to Excel");
    sbar->addSeparator();
    AddTool(sbar, "SBar", "sidebyside", "SidebySide", "sidebyside");
    sbar->addSeparator();
    AddTool(sbar, "SBar", "Show Balloon Help", "Show &Balloon Help", "Show Balloon Help");
    AddTool(sbar, "SBar", "Help", "&Help", "Help");

    // The report band belongs to the report options panel and stays hidden with it.
    auto* pbar = addToolBar(QStringLiteral("PBar"));
    pbar->setObjectName(QStringLiteral("PBar"));
    pbar->setMovable(false);
    bands_[QStringLiteral("PBar")] = pbar;
    AddTool(pbar, "PBar", "printsetup", "Setup", "Print Setup");
    AddTool(pbar, "PBar", "Print2", "Print...", "Print");
    pbar->addSeparator();
    AddTool(pbar, "PBar", "WWW", "&WWW", "Output in HTML");
    AddTool(pbar, "PBar", "Post-It", "Post-It", "Post-It");
    AddTool(pbar, "PBar", "MS Word", "&MS Word", "Copt to MS Word");
    pbar->addSeparator();
    AddTool(pbar, "PBar", "Help", "&Help", "Help");
    pbar->addSeparator();
    AddTool(pbar, "PBar", "Exit2", "E&xit", "Exit");
    pbar->hide();

    for (QAction* a : {Tool("GBar", "Reverse"), Tool("Cumulative", "Reverse"), Tool("SBar", "Unlock"),
                       Tool("mnuTools", "Unlock"), Tool("SBar", "Link"), Tool("SBar", "sidebyside"),
                       Tool("SBar", "Show Balloon Help"), Tool("mnuHelp", "Show Balloon Help"),
                       Tool("GBar", "Sum Multi-Hand Players"), Tool("Seat", "Sum Multi-Hand Players")})
        if (a)
            a->setCheckable(true);
    // Descriptions, shown in the status bar while the pointer rests on the tool.
    static const char* const kDescriptions[][3] = {
        {"PBar", "printsetup", "Set up printer properties"},
        {"PBar", "Print2", "Print current file"},
        {"PBar", "Exit2", "Closes active file"},
        {"File", "exit", "Close all documents and exit"},
    };
    for (const auto& [band, name, text] : kDescriptions)
        if (QAction* a = Tool(QString::fromUtf8(band), QString::fromUtf8(name)))
            a->setStatusTip(QString::fromUtf8(text));

    connect(SeatPlayer, &QComboBox::textActivated, this, [this] { OBar_ComboChange(QStringLiteral("Seat/Player")); });
    connect(SeatPlayerx, &QComboBox::textActivated, this, [this] { OBar_ComboChange(QStringLiteral("Seat/Playerx")); });
    if (TPP() != 15) {
        QFont f = menu->font();
        f.setPointSize(8);
        for (auto* w : std::initializer_list<QWidget*>{menu, gbar, sbar, pbar})
            w->setFont(f);
        // Large fonts: the print bar's tools widen by the same quarter as the font.
        for (QAction* a : pbar->actions())
            if (QWidget* tool = pbar->widgetForAction(a))
                tool->setFixedWidth(54);
    }
}

// Tools whose window or service is not in the program are disabled; table tools whose table is
// not built yet are listed but disabled.
void frmsimout::RefreshToolAvailability()
{
    const std::map<QString, bool> services = {
        {"Charts", bool(hooks_.frmgraphs)},       {"View Log", bool(hooks_.frmKLog)},
        {"Calculator", bool(hooks_.frmDS16)},     {"Parameters", bool(hooks_.frmParm)},
        {"RaVavuvo", bool(hooks_.MainFrame)},     {"Reports", true},
        {"Link", bool(hooks_.sheet)},             {"printsetup", true},
        {"Print2", true},                         {"WWW", true},
        {"Post-It", true},                        {"MS Word", true},
    };
    for (const auto& [name, on] : services)
        for (QAction* a : Tools(name))
            a->setEnabled(on);
    // Tools whose window is built elsewhere say so.
    if (!hooks_.sheet)
        for (QAction* a : Tools(QStringLiteral("Link")))
            a->setToolTip(QStringLiteral("The spreadsheet window is not available yet."));
    const bool detailed = FiguresParam().MassData() == -1;
    for (const auto& [name, a] : tools_) {
        if (ClassifyTool(S(name)) != ToolKind::Table || a->menu())
            continue;
        const TableEntry* e = FindTableTool(S(name));
        if (!e)
            continue;
        bool built = registry_.find(e->type) != nullptr;
        // A run without the detailed statistics, played here or loaded from the archive, has
        // nothing to show in the detailed tables.
        bool allowed = !(e->detailedOnly && !detailed);
        a->setEnabled(built && allowed);
    }
}

// ---------------------------------------------------------------------------------------------
// Grids and panels

void frmsimout::BuildGrids()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    setCentralWidget(central);
    central->installEventFilter(this);
    auto grid = [&](QWidget* parent, const char* name) {
        auto* g = new StatsGrid(parent);
        g->setObjectName(QString::fromLatin1(name));
        g->verticalHeader()->setDefaultSectionSize(kRowPx);
        g->verticalHeader()->setMinimumSectionSize(12);
        g->setWordWrap(false);
        KeepOwnColours(g);
        return g;
    };
    auto fixed = [](StatsGrid* g) {
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setFocusPolicy(Qt::NoFocus);
    };
    G1 = grid(central, "G1");
    G1A = grid(central, "G1A");
    G1A->hide();
    connect(G1, &QAbstractItemView::clicked, this, [this] { G1_Click(); });
    connect(G1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (StatsShared().SideBySide == 2)
            G1A->verticalScrollBar()->setValue(v);
    });
    connect(G1A->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (StatsShared().SideBySide == 2)
            G1->verticalScrollBar()->setValue(v);
    });

    SSPanel1 = new QWidget(central);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setAutoFillBackground(true);
    Panel3D4 = new QFrame(SSPanel1);
    Panel3D4->setObjectName(QStringLiteral("Panel3D4"));
    static_cast<QFrame*>(Panel3D4)->setFrameShape(QFrame::Panel);
    static_cast<QFrame*>(Panel3D4)->setFrameShadow(QFrame::Raised);
    Panel3D4->resize(Px(10995), Px(5610));
    Panel3D2 = new QLabel(Panel3D4);
    Panel3D2->setObjectName(QStringLiteral("Panel3D2_0"));
    Panel3D2->setAlignment(Qt::AlignCenter);
    Panel3D2->setFrameShape(QFrame::Panel);
    Panel3D2->setFrameShadow(QFrame::Sunken);
    G2b = grid(Panel3D4, "G2b");
    G4 = grid(Panel3D4, "G4");
    cmdCustCol = new QPushButton(QStringLiteral("Customize Columns"), Panel3D4);
    cmdCustCol->setObjectName(QStringLiteral("cmdCustCol"));
    connect(cmdCustCol, &QPushButton::clicked, this, &frmsimout::cmdCustCol_Click);
    G2 = grid(Panel3D4, "G2");
    connect(G2, &QAbstractItemView::clicked, this, [this] { G2_Click(); });
    G2sbs = grid(Panel3D4, "G2sbs");
    G2sbs->hide();
    for (size_t i = 0; i < lblSbs.size(); ++i) {
        lblSbs[i] = new QLabel(i < 2 ? central : Panel3D4);
        lblSbs[i]->setObjectName(QStringLiteral("lblSbs(%1)").arg(i));
        lblSbs[i]->setAlignment(Qt::AlignCenter);
        lblSbs[i]->setFrameShape(QFrame::Panel);
        lblSbs[i]->setFrameShadow(QFrame::Sunken);
        QFont f = lblSbs[i]->font();
        f.setBold(true);
        lblSbs[i]->setFont(f);
        lblSbs[i]->hide();
    }
    for (StatsGrid* g : {G2b, G4}) {
        fixed(g);
        // The frame may be wider than the design: the last column takes the room left.
        g->horizontalHeader()->setStretchLastSection(true);
    }

    Panel3D1 = new QWidget(central);
    Panel3D1->setObjectName(QStringLiteral("Panel3D1"));
    Panel3D1->setAutoFillBackground(true);
    G3 = grid(Panel3D1, "G3");
    fixed(G3);
    Panel3D1->hide();

    pnlActive = new QLabel(central);
    pnlActive->setObjectName(QStringLiteral("pnlActive"));
    pnlActive->resize(Px(6000), Px(300));
    pnlActive->hide();
    SSPreSim = new QLabel(central);
    SSPreSim->setObjectName(QStringLiteral("SSPreSim"));
    SSPreSim->hide();

    // Seat buttons: seats 1..7, all seats ("T") and the multi-hand players ("+"), in a band at the
    // foot of the window, so they never cover the table's last cells or its scroll bars.
    Frame3D1 = new QFrame;
    Frame3D1->setObjectName(QStringLiteral("Frame3D1"));
    static_cast<QFrame*>(Frame3D1)->setFrameShape(QFrame::StyledPanel);
    Frame3D1->setAutoFillBackground(true);
    for (int i = 0; i < 9; ++i) {
        auto* b = new QToolButton(Frame3D1);
        b->setObjectName(QStringLiteral("ppb_%1").arg(i));
        b->setText(i < 7 ? QString::number(i + 1) : i == 7 ? QStringLiteral("T") : QStringLiteral("+"));
        b->setToolTip(i < 7 ? QStringLiteral("Seat %1").arg(i + 1)
                      : i == 7 ? QStringLiteral("All Seats") : QStringLiteral("Sum Multi-Hand Players"));
        b->setCheckable(true);
        b->setAutoRaise(false);
        b->setFixedSize(24, 22);
        b->move(4 + i * 26, 3);
        b->hide();
        connect(b, &QToolButton::clicked, this, [this, i] {
            ppb[i]->setChecked(seats_.looks[i] == kLookDown); // the click's own toggle is not the choice
            ppb_Click(i);
        });
        ppb[i] = b;
    }
    Frame3D1->setFixedSize(4 + 9 * 26, 28);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addPermanentWidget(Frame3D1);

    for (int i = 0; i < 4; ++i) {
        auto* p = new QToolButton(central);
        p->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        p->setArrowType(i == 0 ? Qt::UpArrow : i == 2 ? Qt::DownArrow : Qt::RightArrow);
        p->setAutoRaise(true);
        p->setFixedSize(16, 16);
        p->hide();
        connect(p, &QToolButton::clicked, this, [this, i] { Picture1_Click(i); });
        Picture1[i] = p;
    }
}

void frmsimout::FillSeatNames()
{
    const SimParamRecord& param = FiguresParam();
    const SimSetupRecord& setup = FiguresSetup();
    const int simType = param.SimType();
    const int n = (simType == 1 || simType == 4) ? std::clamp<int>(param.Players(), 1, kSeats) : 1;

    TableModel b = Heading(8, 3);
    b.setText(0, 0, "Seat");
    b.setText(0, 1, "Playing Strategy");
    b.setText(0, 2, "Betting Strategy");
    b.setColAlign(0, CellAlign::CenterCenter);
    b.setColAlign(1, CellAlign::LeftCenter);
    b.setColAlign(2, CellAlign::LeftCenter);
    for (int s = 1; s <= 7; ++s)
        b.setText(s, 0, std::to_string(s));
    TableModel g3 = Heading(n + 1, 2);
    g3.setText(0, 0, "Playing Strategy");
    g3.setText(0, 1, "Betting Strategy");
    g3.setColAlign(0, CellAlign::LeftCenter);
    g3.setColAlign(1, CellAlign::LeftCenter);
    // The names an archived run keeps are shown as they stand, control bytes pasted into them
    // replaced.
    for (int s = 1; s <= n; ++s) {
        b.setText(s, 1, ShownLine(setup.PlayStratName(s - 1)));
        b.setText(s, 2, ShownLine(setup.BetStratName(s - 1)));
        g3.setText(s, 0, ShownLine(setup.PlayStratName(s - 1)));
        g3.setText(s, 1, ShownLine(setup.BetStratName(s - 1)));
    }
    const int wb = Px(7875);
    // The seat column is at least as wide as its heading in the window's font.
    const int c0 = std::max(Px(6700.0 / 14 - TPP()), G2b->fontMetrics().horizontalAdvance(QStringLiteral("Seat")) + 10);
    const int c1 = static_cast<int>(RoundHalfEven((wb - c0) / 2.1));
    b.setColWidth(0, c0 * TPP());
    b.setColWidth(1, c1 * TPP());
    b.setColWidth(2, (wb - c0 - c1 - 4) * TPP());
    G2b->showTable(std::move(b), TPP());
    G3->resize(Px(9285), kRowPx * (n + 1) + 4);
    g3.setColWidth(0, (G3->width() / 2 - 2) * TPP());
    g3.setColWidth(1, (G3->width() / 2 - 2) * TPP());
    G3->showTable(std::move(g3), TPP());
}

void frmsimout::SetCaption()
{
    ProgramState& st = State();
    // The stored name without the blanks that pad it to its field.
    const std::string t = st.SimSetup.ConfigName();
    std::string caption = "Statistics: " + t;
    if (st.UserSettings.BatchOn() != 0)
        caption = "Statistics: " + t + ": Batch " + std::to_string(st.UserSettings.BatchOn()) + " of " +
                  std::to_string(st.UserSettings.BatchCount());
    const int multi = MultiSimCount(st.SimParam);
    if (multi > 1) {
        if (StatsShared().SimRunning == -1)
            caption = "Statistics: " + t + ": MultiSim " + std::to_string(st.UserSettings.BatchIndex()) + " of " +
                      std::to_string(multi) + ": " + st.SimSetup.Title();
        else
            caption = "Statistics: " + t + ": MultiSim: " + st.SimSetup.Title();
    }
    StatsWindowState& sw = StatsShared();
    if (figuresOfRecords_) {
        sw.FiguresCaption = caption;
        sw.FiguresName = t;
        sw.FiguresRun = recordsRun_;
        sw.FiguresRecords = StatsWindowState::FiguresSetUp{st.SimParam, st.SimSetup};
    } else if (EarlierFigures()) {
        caption = (sw.FiguresCaption.empty() ? std::string("Statistics: an earlier run") : sw.FiguresCaption);
        if (!sw.FiguresCaption.empty() && EarlierRunName() != sw.FiguresName)
            caption += ", " + sw.FiguresRun;
        caption += NotRun();
    }
    setWindowTitle(Q(caption));
}

std::string frmsimout::EarlierRunName() const
{
    // Figures of the configuration that did not run are told apart from the run that did not by
    // which of its runs they are.
    const StatsWindowState& sw = StatsShared();
    if (!sw.FiguresRun.empty() && sw.FiguresName == State().SimSetup.ConfigName())
        return sw.FiguresName + ", " + sw.FiguresRun;
    return sw.FiguresName;
}

bool frmsimout::EarlierFigures() const
{
    // Without figures (no run made yet) there is no earlier run on view.
    const StatsWindowState& sw = StatsShared();
    return !figuresOfRecords_ && sw.SimRunning != -1 && sw.Results && sw.Results->Result004 > 0;
}

std::string frmsimout::NotRun() const
{
    const std::string t = State().SimSetup.ConfigName();
    return " (" + (t.empty() ? std::string("this run") : t) + " did not run)";
}

const SimParamRecord& frmsimout::FiguresParam() const
{
    const StatsWindowState& sw = StatsShared();
    return EarlierFigures() && sw.FiguresRecords ? sw.FiguresRecords->param : State().SimParam;
}

const SimSetupRecord& frmsimout::FiguresSetup() const
{
    const StatsWindowState& sw = StatsShared();
    return EarlierFigures() && sw.FiguresRecords ? sw.FiguresRecords->setup : State().SimSetup;
}

std::string frmsimout::EarlierFiguresRefusal() const
{
    if (!EarlierFigures())
        return {};
    std::string figures = EarlierRunName();
    if (figures.empty())
        figures = "an earlier run";
    const std::string open = State().SimSetup.ConfigName();
    return "The figures on view are those of " + figures + NotRun() + ", and the set-up open is that of " +
           (open.empty() ? std::string("another configuration") : open) +
           ": the two would be given together. Open the run of " + figures +
           " from Archives to see its figures with its own set-up.";
}

// The seat buttons and the band that holds them come and go together.
void frmsimout::ShowSeatPanel(bool shown)
{
    Frame3D1->setVisible(shown);
    statusBar()->setVisible(shown);
}

// While a run computes its first statistics only the progress panel is shown.
void frmsimout::SetProgressLook(bool running)
{
    for (const char* band : {"GBar", "SBar"})
        Band(QString::fromLatin1(band))->setVisible(!running);
    menuBar()->setVisible(!running);
    Panel3D1->setVisible(running);
    pnlActive->setVisible(running);
    if (running) {
        ShowSeatPanel(false);
        Panel3D1->raise();
        pnlActive->raise();
    }
}

void frmsimout::Form_Load()
{
    ProgramState& st = State();
    StatsWindowState& sw = StatsShared();
    sw.SideBySide = 0;
    BuildCommandBar();
    OptionsLoading = -1;
    st.UserSettings.setReportBySeat(0);
    BuildGrids();
    ReportPanel::Hooks reportHooks;
    reportHooks.setupSnapshot = hooks_.setupSnapshot;
    reportHooks.openFile = hooks_.openReport ? hooks_.openReport
                                             : std::function<bool(const QString&)>([](const QString& f) { return OpenLocalFile(f); });
    reports_ = new ReportPanel(*this, std::move(reportHooks));
    ApplyTheme(this);
    seats_ = SeatSelection();
    sw.PrintStatsGrid = 0;

    setWindowTitle(QStringLiteral("VaVER High Speed Simulator - Statistics"));
    State().SimAbort = 0;
    seats_.StatsReady = -1;
    // A window opened on results shows them with the records in memory from the start: the seat
    // names and the seat controls filled below must not take the set-up an earlier window kept
    // for its own figures.
    figuresOfRecords_ = sw.SimRunning != -1;

    sw.ChartKey = st.UserSettings.LastChartKey();

    // A run zeroes the results itself once its set-up succeeded; one that cannot be set up leaves
    // the results on view.
    if (sw.SimRunning != -1)
        readcfg();
    if (figuresOfRecords_)
        FindRecordsRun();
    // The seats' strategies are those of the figures on view, known only now: before, the figures
    // of the run shown last would pass for earlier figures and lend it their strategy names.
    FillSeatNames();
    sw.StatsTableShown = st.UserSettings.StatsTableType();
    SetCaption();

    seats_.seats = std::clamp<int>(FiguresParam().Players(), 1, kSeats);
    seats_.simType = FiguresParam().SimType();
    RefreshSeatControls();
    CurrentTable->setText(Q(st.UserSettings.text(507, 50)));
    SetChecked(Q(sw.ChartKey), true);
    SetChecked(QStringLiteral("Unlock"), sw.SpreadLink != 0);
    if (sw.SpreadLink != 0)
        UnLockIt();
    for (QAction* a : Tools(QStringLiteral("SortA")))
        a->setEnabled(sw.ChartKey != "Summary Chart");
    for (QAction* a : Tools(QStringLiteral("SortD")))
        a->setEnabled(sw.ChartKey != "Summary Chart");
    SetChecked(QStringLiteral("Show Balloon Help"), st.UserSettings.GetFlag(165) == 0);
    SetChecked(QStringLiteral("Reverse"), sw.AccumReverse != 0);
    SetChecked(QStringLiteral("sidebyside"), false);
    RefreshToolAvailability();

    if (sw.SimRunning != 0) {
        seats_.looks[0] = kLookUp;
        SetProgressLook(true);
    } else {
        SetProgressLook(false);
    }
    SSPreSim->setVisible(st.IndexGenRun != 0);

    resize(1000, 680);
    CenterForm(this);
    // The window opens maximised (which also covers the small-screen display preference).
    setWindowState(windowState() | Qt::WindowMaximized);
    if (Entries().AssistantSay)
        Entries().AssistantSay(45, this);
}

// ---------------------------------------------------------------------------------------------
// Layout

void frmsimout::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

// The client area also changes size when the bands are shown or hidden.
bool frmsimout::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == centralWidget() && e->type() == QEvent::Resize)
        Form_Resize();
    return QMainWindow::eventFilter(watched, e);
}

// Lays the window out without the redraw a resize brings; the caller redraws.
void frmsimout::Relayout()
{
    const int16_t keep = OptionsLoading;
    OptionsLoading = -1;
    Form_Resize();
    OptionsLoading = keep;
}

void frmsimout::Form_Resize()
{
    if (!isMinimized() && OptionsLoading == 0 && State().UserSettings.GetFlag(162) && !isMaximized()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && screen->geometry().width() < 650)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    if (isMinimized() || !G1)
        return;
    StatsWindowState& sw = StatsShared();
    QWidget* client = centralWidget();
    const int W = client->width();
    const int H = client->height();
    const bool sbs = sw.SideBySide == 2;

    G3->move((W - G3->width()) / 2, static_cast<int>(RoundHalfEven(0.6 * H)));
    // Side by side each pane is captioned with the run it shows.
    const int captionH = lblSbs[0]->sizeHint().height() + 4;
    const bool tableSbs = sbs && sw.StatsTableShown != kSummaryTable;
    lblSbs[0]->setVisible(tableSbs);
    lblSbs[1]->setVisible(tableSbs);
    if (sbs) {
        const int top = captionH;
        lblSbs[0]->setGeometry(0, 0, W / 2, captionH);
        lblSbs[1]->setGeometry(W / 2, 0, W - W / 2, captionH);
        G1->setGeometry(0, top, W / 2, H - top);
        G1A->setGeometry(W / 2, top, W - W / 2, H - top);
        G1A->setVisible(tableSbs);
        G1A->raise();
        lblSbs[0]->raise();
        lblSbs[1]->raise();
    } else if (differenceShown_) {
        lblSbs[0]->setGeometry(0, 0, W, captionH);
        lblSbs[0]->show();
        lblSbs[0]->raise();
        G1->setGeometry(0, captionH, W, H - captionH);
        G1A->hide();
    } else {
        G1->setGeometry(0, 0, W, H);
        G1A->hide();
    }
    G2sbs->setVisible(sbs);
    SSPanel1->setGeometry(0, 0, W, H);
    Panel3D1->setGeometry(0, 0, W, H);
    if (reports_)
        reports_->setGeometry(0, 0, W, H);

    PlaceSummaryGrids();
    if (sbs) {
        TableModel t = G2sbs->table();
        HideSummaryColumns(t, State().UserSettings);
        G2sbs->showTable(std::move(t), TPP());
        G2sbs->raise();
    }
    SSPreSim->move((W - SSPreSim->width()) / 2, 0);
    for (QToolButton* p : Picture1)
        p->move(G1->x() + 2, G1->y() + 2 + (2 * kRowPx - p->height()) / 2);

    if (OptionsLoading == 0)
        stats_output();
    KeepReportPanelOnTop();
}

void frmsimout::KeepReportPanelOnTop()
{
    if (reports_ && reports_->isOpen())
        reports_->raise();
}

// The summary frame holds, from the top: the title strip, the seat grid with the status grid
// beside it, the seat summary (and the archived run's summary under it side by side) and the
// column button. The frame is at least its design size, grows to hold the grids and stays
// centred in the client area.
void frmsimout::PlaceSummaryGrids()
{
    QWidget* client = centralWidget();
    const int W = client->width();
    const int H = client->height();
    const bool sbs = StatsShared().SideBySide == 2;
    constexpr int kMargin = 6;
    constexpr int kTitleHeight = 22;

    const int row = std::max(kRowPx, G2->verticalHeader()->defaultSectionSize());
    const int g2Rows = G2->table().rows() > 0 ? G2->table().rows() : kSummaryRows;
    const int g2Height = g2Rows * row + 2 * G2->frameWidth() + 5;
    int content = 2 * G2->frameWidth();
    for (int c = 0; c < G2->model()->columnCount(); ++c)
        if (!G2->isColumnHidden(c))
            content += G2->columnWidth(c);
    const int g2Width = std::max(0, std::min({W - 3, Px(13895), std::max(content, Px(7000))}));

    const int pw = std::max(0, std::min(W - 8, std::max(Px(10995), g2Width + 2 * kMargin)));
    const int g2Shown = std::max(0, std::min(g2Width, pw - 2 * kMargin)); // a narrow window scrolls it
    Panel3D2->setGeometry(kMargin, kMargin, std::max(0, pw - 2 * kMargin), kTitleHeight);
    const int gridsTop = kMargin + kTitleHeight + 4;
    const int seatRow = std::max(kRowPx, G2b->verticalHeader()->defaultSectionSize());
    const int g4Width = std::min(Px(2970), std::max(0, pw - 3 * kMargin) / 3);
    const int g2bWidth = std::max(0, pw - g4Width - 3 * kMargin);
    G2b->setGeometry(kMargin, gridsTop, g2bWidth, 8 * seatRow + 2 * G2b->frameWidth());
    G4->setGeometry(G2b->x() + g2bWidth + kMargin, gridsTop, g4Width, 8 * seatRow + 2 * G4->frameWidth());
    // The strategy columns share the seat grid's width as at design size; the last one stretches.
    if (G2b->model()->columnCount() == 3) {
        const int names = G2b->width() - 2 * G2b->frameWidth() - G2b->columnWidth(0);
        G2b->setColumnWidth(1, std::max(20, static_cast<int>(RoundHalfEven(names / 2.1))));
    }

    // Side by side each summary grid is captioned with the run it shows.
    const int captionH = sbs ? lblSbs[2]->sizeHint().height() + 2 : 0;
    const int g2Top = G2b->y() + G2b->height() + 2 + captionH;
    const int g2Bottom = g2Top + g2Height + (sbs ? 5 + captionH + g2Height : 0);
    cmdCustCol->adjustSize();
    cmdCustCol->move(pw - cmdCustCol->width() - kMargin - 2, g2Bottom + kMargin);
    const int designHeight = sbs ? g2Height + 379 : 374;
    const int ph = std::max(designHeight, cmdCustCol->y() + cmdCustCol->height() + kMargin + 2);
    Panel3D4->setGeometry((W - pw) / 2, std::max(0, (H - ph) / 2), pw, ph);

    G2->setGeometry((pw - g2Shown) / 2, g2Top, g2Shown, g2Height);
    G2sbs->setGeometry(G2->x(), G2->y() + G2->height() + 5 + captionH, g2Shown, g2Height);
    lblSbs[2]->setGeometry(G2->x(), G2->y() - captionH, g2Shown, captionH);
    lblSbs[3]->setGeometry(G2sbs->x(), G2sbs->y() - captionH, g2Shown, captionH);
    lblSbs[2]->setVisible(sbs);
    lblSbs[3]->setVisible(sbs);
    pnlActive->move((W - pnlActive->width()) / 2, std::max(0, Panel3D4->y() - pnlActive->height()));
}

// ---------------------------------------------------------------------------------------------
// Drawing

StatsConfig frmsimout::ConfigOf(const SimParamRecord& param, const SimSetupRecord& setup) const
{
    return StatsConfigFrom(param, setup, State().UserSettings);
}

StatsView frmsimout::CurrentView() const
{
    StatsWindowState& sw = StatsShared();
    StatsView v;
    v.tableType = sw.StatsTableShown;
    v.seat = seats_.seat();
    v.seatView = seats_.view();
    v.printing = sw.PrintStatsGrid == -1;
    v.chartKey = sw.ChartKey;
    v.gridWidthPx = G1->width();
    v.gridHeightPx = G1->height();
    v.windowWidthTwips = width() * TPP();
    v.twipsPerPixel = TPP();
    v.defaultRowHeightTwips = kRowPx * TPP();
    v.sortMode = sw.SortKind;
    v.sortCol = sw.SortColumn;
    v.reverseAccumulation = sw.AccumReverse != 0;
    return v;
}

void frmsimout::ShowDisplay(const StatsDisplay& d)
{
    StatsWindowState& sw = StatsShared();
    const int tpp = TPP();
    G1->showTable(d.main, tpp);
    const bool summary = !d.mainVisible;
    G1->setVisible(!summary);
    SSPanel1->setVisible(summary);
    if (summary)
        SSPanel1->raise();
    KeepReportPanelOnTop();
    if (d.summary) {
        TableModel t = *d.summary;
        HideSummaryColumns(t, State().UserSettings);
        G2->showTable(std::move(t), tpp);
        PlaceSummaryGrids();
    }
    // The band over the Summary names the run whose figures it shows.
    if (EarlierFigures()) {
        const std::string earlier = EarlierRunName();
        Panel3D2->setText(Q((earlier.empty() ? std::string("An earlier run") : earlier) + NotRun()));
    }
    else
        Panel3D2->setText(Q(State().SimSetup.ConfigName()));

    // Status grid.
    TableModel g4 = Heading(8, 1);
    g4.setText(0, 0, "Status");
    g4.setText(1, 0, "Stop at: " + Format(FiguresParam().Rounds(), "###,###,###,###,##0"));
    for (int i = 0; i < 4; ++i)
        g4.setText(2 + i, 0, d.totalsLines[i]);
    g4.setText(6, 0, "Progress");
    g4.setColours(6, 0, 65536, colour::Green);
    g4.setText(7, 0, d.progressText);
    if (d.progressFlood) {
        g4.setColours(7, 0, *d.progressFlood >= 100 ? colour::Green : colour::White, colour::Black);
        g4.cell(7, 0).flood = *d.progressFlood; // the bar of the rounds done
    }
    g4.setColAlign(0, CellAlign::CenterCenter);
    g4.setColWidth(0, (G4->width() - 4) * tpp);
    G4->showTable(std::move(g4), tpp);

    ShowSeatPanel(d.seatPanelVisible && !Panel3D1->isVisible());
    // The accumulation arrows sit centred over the table's first column.
    for (int i = 0; i < 4; ++i) {
        QToolButton* p = Picture1[i];
        if (d.main.cols() > 0 && d.main.colWidth(0) > 0)
            p->move(G1->x() + 1 + static_cast<int>(RoundHalfEven((double(d.main.colWidth(0)) / tpp - p->width()) / 2)),
                    p->y());
        p->setVisible(d.pictures[i] && !summary);
    }
    for (int c = 0; c < 13; ++c) {
        const QString n = QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
        for (const QString& prefix : {QStringLiteral("cccc"), QStringLiteral("dddd")})
            for (QAction* a : Tools(prefix + n)) {
                a->setVisible(d.sortTools[c].visible);
                a->setText(Q(d.sortTools[c].caption).replace(QLatin1Char('\r'), QLatin1Char(' ')));
            }
    }
    if (d.scrollRow && sw.SortKind == 0)
        G1->scrollTo(G1->model()->index(std::min(*d.scrollRow, G1->model()->rowCount() - 1), 0),
                     QAbstractItemView::PositionAtTop);
}

void frmsimout::stats_output()
{
    StatsWindowState& sw = StatsShared();
    if (differenceShown_) {
        // The redraw ends the difference view, and its caption with it.
        differenceShown_ = false;
        Relayout();
    }
    if (sw.SideBySide == 0) {
        if (auto d = Render(registry_, *sw.Results, ConfigOf(FiguresParam(), FiguresSetup()), CurrentView())) {
            ShowDisplay(*d);
            if (sheetLink_ && sw.ExcelLinkOn != 0)
                sheetLink_->Push(sw.StatsTableShown, G1->table());
        }
        return;
    }
    ShowSideBySide();
}

fs::path frmsimout::ScratchRunFile() const
{
    return fs::path(QDir::tempPath().toStdString()) /
           ("kelvane-compare-" + std::to_string(QCoreApplication::applicationPid()) + ".SZZ");
}

// The comparison run is drawn from its own records and results into G1A and G2sbs; the run on
// view stays loaded and is drawn into G1 and G2 as always.
void frmsimout::ShowSideBySide()
{
    StatsWindowState& sw = StatsShared();
    ProgramState& st = State();
    if (sw.DozAvadePath.empty()) {
        Message(kNoComparisonFile);
        return;
    }
    ArchivedRun other;
    if (Status s = LoadArchivedRun(st.DataFolder, sw.DozAvadePath, ScratchRunFile(), other); !s) {
        // Refused: the window goes back to the run on view alone, unsplit, with its tool up, and
        // no comparison is left over from an earlier redraw.
        sw.SideBySide = 0;
        SetChecked(QStringLiteral("sidebyside"), false);
        G1A->showTable(TableModel(), TPP());
        G2sbs->showTable(TableModel(), TPP());
        Relayout();
        if (auto d = Render(registry_, *sw.Results, ConfigOf(FiguresParam(), FiguresSetup()), CurrentView()))
            ShowDisplay(*d);
        Message(s.message());
        return;
    }
    StatsView view = CurrentView();
    StatsConfig otherConfig = ConfigOf(other.param, other.setup);
    auto theirs = Render(registry_, *other.results, otherConfig, view);
    auto mine = Render(registry_, *sw.Results, ConfigOf(FiguresParam(), FiguresSetup()), view);
    if (!theirs || !mine)
        return;
    ShowDisplay(*mine);
    NameSideBySideRuns();
    G1A->showTable(theirs->main, TPP());
    if (theirs->summary) {
        TableModel t = *theirs->summary;
        HideSummaryColumns(t, st.UserSettings);
        G2sbs->showTable(std::move(t), TPP());
    }
    G1A->verticalScrollBar()->setValue(G1->verticalScrollBar()->value());
    G1->resizeColumnsToContents();
    G1A->resizeColumnsToContents();
    G1A->setVisible(sw.StatsTableShown != kSummaryTable);
    G2sbs->setVisible(true);
}

namespace {

// An archived run's catalogue entry, when the catalogue holds a sound one: it may have been
// damaged since the run was chosen.
std::optional<ArchiveLogRecord> SoundEntry(const fs::path& folder, const std::string& key)
{
    const auto n = ArchiveNumberOf(key);
    ArchiveLogRecord log;
    if (!n || !ReadArchiveLogEntry(folder, *n, key, log))
        return std::nullopt;
    return log;
}

// An archived run by its catalogue entry: title, number and date; the bare key when the key
// names no archive or the catalogue holds no sound entry for it.
std::string ArchivedRunName(const fs::path& folder, const std::string& key)
{
    const auto log = SoundEntry(folder, key);
    return log ? ArchiveRunName(*log, ArchiveNumberOf(key).value_or(0)) : key;
}

// The run on view came from the archive when its results are an archived run file; otherwise it
// is the run made last, whose results stay in the data folder's results file.
bool RunOnViewArchived()
{
    const ProgramState& st = State();
    return !StatsShared().SideBySidePath.empty() && !st.ResultsPath.empty() &&
           !EqualsNoCase(st.ResultsPath.filename().string(), "zrsimout.dat");
}

// A date and time as the archive writes them, "26/12/15 13:20".
// A run as the archive tells it from the other runs of its configuration: "run 12 of 26/12/15
// 13:20", or "run of 26/12/15 13:20" without its archive number.
std::string RunOfText(int32_t number, double date)
{
    return (number > 0 ? "run " + std::to_string(number) + " of " : std::string("run of ")) + ArchiveDateTimeText(date);
}

// When a file of the data folder was last written, as a catalogue date; none for a missing file.
std::optional<double> WrittenAt(const fs::path& file)
{
    const QDateTime written = QFileInfo(QString::fromStdString(file.string())).lastModified();
    if (!written.isValid())
        return std::nullopt;
    const QDate d = written.date();
    const QTime t = written.time();
    return ToOleDate(CivilDateTime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()});
}

} // namespace

std::string frmsimout::RunOnViewName() const
{
    const ProgramState& st = State();
    return RunOnViewArchived() ? ArchivedRunName(st.DataFolder, StatsShared().SideBySidePath)
                               : "this run of " + FiguresSetup().ConfigName();
}

std::string frmsimout::LogOwner(std::string& refusal) const
{
    // The log on file is the one the last run that kept a log wrote (a run keeping none leaves it
    // as it was). So it is the run's on view when that run kept one and is the last run made; an
    // archived run keeps no log of its own.
    const SimParamRecord& param = FiguresParam();
    if (param.KeepLog() == 0) {
        refusal = "This run kept no log: \"Keep a log\" was off in its set-up.";
        return {};
    }
    if (ChooseEngineKind(param) != kEngineStandard) {
        refusal = "This run kept no log: only the Standard simulator keeps one, and not while it tracks shuffles.";
        return {};
    }
    const ProgramState& st = State();
    if (RunOnViewArchived()) {
        std::string whose = "the last run that kept a log";
        if (const auto written = WrittenAt(ResolveInFolder(st.DataFolder, "KLog.ZR")))
            whose += ", written " + ArchiveDateTimeText(*written);
        return whose + ", not this archived run";
    }
    const StatsWindowState& sw = StatsShared();
    const std::string name = sw.FiguresName.empty() ? FiguresSetup().ConfigName() : sw.FiguresName;
    return (name.empty() ? std::string("this run") : name) + (sw.FiguresRun.empty() ? std::string() : ", " + sw.FiguresRun);
}

void frmsimout::FindRecordsRun()
{
    const ProgramState& st = State();
    recordsRun_.clear();
    if (RunOnViewArchived()) {
        const std::string& key = StatsShared().SideBySidePath;
        if (const auto log = SoundEntry(st.DataFolder, key))
            recordsRun_ = RunOfText(ArchiveNumberOf(key).value_or(0), log->Date());
        return;
    }
    // The last run's results file is written when the run ends.
    if (const auto written = WrittenAt(st.ResultsPath))
        recordsRun_ = RunOfText(0, *written);
}

void frmsimout::NameSideBySideRuns()
{
    const ProgramState& st = State();
    const StatsWindowState& sw = StatsShared();
    const std::string mine = RunOnViewName();
    const std::string theirs = ArchivedRunName(st.DataFolder, sw.DozAvadePath);
    for (size_t i : {size_t{0}, size_t{2}})
        lblSbs[i]->setText(Q("Run on view: " + mine));
    for (size_t i : {size_t{1}, size_t{3}})
        lblSbs[i]->setText(Q("DozAvade run: " + theirs));
    // The table panes' captions stand with the tables, the summary's with the summary.
    const bool table = sw.StatsTableShown != kSummaryTable;
    lblSbs[0]->setVisible(table);
    lblSbs[1]->setVisible(table);
}

void frmsimout::DoDozAvade()
{
    StatsWindowState& sw = StatsShared();
    ProgramState& st = State();
    if (sw.DozAvadePath.empty()) {
        Message(kNoDifferenceFile);
        return;
    }
    // The Summary has no difference view: nothing is subtracted and no caption names one.
    if (sw.StatsTableShown == kSummaryTable) {
        Message(kNoSummaryDifferences);
        return;
    }
    ArchivedRun other;
    if (Status s = LoadArchivedRun(st.DataFolder, sw.DozAvadePath, ScratchRunFile(), other); !s) {
        Message(s.message());
        return;
    }
    const TableModel onView = G1->table();
    auto theirs = Render(registry_, *other.results, ConfigOf(other.param, other.setup), CurrentView());
    if (!theirs)
        return;
    // The differences stay until the next redraw of the table; a caption over the table names
    // the two runs they subtract for as long.
    G1->showTable(DifferenceTable(onView, theirs->main), TPP());
    lblSbs[0]->setText(Q("Differences: " + RunOnViewName() + " minus DozAvade run " +
                         ArchivedRunName(st.DataFolder, sw.DozAvadePath)));
    differenceShown_ = true;
    Relayout();
}

void frmsimout::readcfg()
{
    ProgramState& st = State();
    StatsWindowState& sw = StatsShared();
    if (!st.ResultsPath.empty()) {
        if (Status s = LoadResults(st.ResultsPath, st.DataFolder, *sw.Results); !s)
            Message(s.message());
    }
    if (sw.Results->Result004 > 0 && seats_.StatsReady != 0) {
        seats_.StatsReady = 0;
        SelectSeatPlayer();
    }
}

void frmsimout::SaveBatchRecord()
{
    ProgramState& st = State();
    StatsWindowState& sw = StatsShared();
    st.UserSettings.setStatsTableType(sw.StatsTableShown);
    st.UserSettings.setLastChartKey(sw.ChartKey);
    st.SaveSettings();
    // The table selector names the table on view, whoever chose it.
    CurrentTable->setText(Q(sw.ChartKey).trimmed());
    G1->scrollToTop();
    stats_output();
}

void frmsimout::UnLockIt()
{
    StatsWindowState& sw = StatsShared();
    sw.SpreadRow = 0;
    const bool link = sw.SpreadLink != 0;
    for (StatsGrid* g : {G1, G2}) {
        g->setSelectionMode(link ? QAbstractItemView::ExtendedSelection : QAbstractItemView::NoSelection);
        g->setFocusPolicy(link ? Qt::StrongFocus : Qt::NoFocus);
        g->setNoFixedColumns(link);
    }
}

void frmsimout::G1_Click() { CopyColumns(G1); }
void frmsimout::G2_Click() { CopyColumns(G2); }

// Every row of the columns the user chose goes to the next free column of the worksheet.
void frmsimout::CopyColumns(StatsGrid* grid)
{
    StatsWindowState& sw = StatsShared();
    if (sw.SpreadLink == 0)
        return;
    SheetTarget* sheet = hooks_.sheet ? hooks_.sheet() : nullptr;
    if (!sheet) {
        Message("The spreadsheet window is not available yet.");
        return;
    }
    std::vector<int> columns;
    for (const QModelIndex& i : grid->selectionModel()->selectedIndexes())
        if (std::find(columns.begin(), columns.end(), i.column()) == columns.end())
            columns.push_back(i.column());
    std::sort(columns.begin(), columns.end());
    if (columns.empty())
        return;
    // The columns go on the system clipboard, then from there into the worksheet.
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(Q(ColumnsClipText(grid->table(), columns)));
    if (!PasteIntoNextColumn(*sheet, clipboard->text().toStdString(), sw.SpreadRow))
        Message("Unable to create new worksheet.");
}

void frmsimout::ApplySummaryColumns()
{
    for (StatsGrid* g : {G2, G2sbs}) {
        TableModel t = g->table();
        HideSummaryColumns(t, State().UserSettings);
        g->showTable(std::move(t), TPP());
    }
    PlaceSummaryGrids();
}

void frmsimout::cmdCustCol_Click()
{
    frmCols2 chooser(this);
    chooser.exec();
    ApplySummaryColumns();
}

// ---------------------------------------------------------------------------------------------
// Commands

void frmsimout::Message(const std::string& text) { ShowMessage(text, this); }

void frmsimout::Yield() { QCoreApplication::processEvents(); }

void frmsimout::OBar_ToolClick(const QString& qname)
{
    QuickPost = 0;
    const std::string name = S(qname);
    StatsWindowState& sw = StatsShared();
    ProgramState& st = State();
    const bool running = sw.SimRunning == -1;
    switch (ClassifyTool(name)) {
    case ToolKind::SortAscending:
    case ToolKind::SortDescending:
        Sort(qname);
        return;
    case ToolKind::MenuOnly:
        return;
    case ToolKind::Table: {
        QAction* a = clicked_ && clicked_->objectName() == qname ? clicked_.data() : nullptr;
        if (!a && !Tools(qname).empty())
            a = Tools(qname).front();
        if (a)
            TableChoice(a);
        return;
    }
    case ToolKind::Command:
        break;
    }

    if (name == "Pause Sim") {
        Message3 pause(this);
        pause.exec();
    } else if (name == "View Log") {
        std::string refusal;
        const std::string whose = LogOwner(refusal);
        if (!refusal.empty())
            Message(refusal);
        else if (hooks_.frmKLog)
            hooks_.frmKLog(whose, RunOnViewArchived() ? nullptr : &FiguresParam());
    } else if (name == "Calculator") {
        if (hooks_.frmDS16)
            hooks_.frmDS16();
    } else if (name == "exit") {
        close();
    } else if (name == "sidebyside") {
        if (running) {
            Message("Cannot use Side by Side when sim is running");
            SetChecked(qname, sw.SideBySide == 2);
            return;
        }
        sw.SideBySide = sw.SideBySide != 0 ? 0 : 2;
        SetChecked(qname, sw.SideBySide == 2);
        Relayout();
        stats_output();
    } else if (name == "Link") {
        SheetTarget* sheet = hooks_.sheet ? hooks_.sheet() : nullptr;
        if (!sheet) {
            SetChecked(qname, false);
            Message("The spreadsheet window is not available yet.");
            return;
        }
        if (sw.ExcelLinkOn != 0) {
            sw.ExcelLinkOn = 0;
            sheetLink_.reset();
        } else {
            sw.ExcelLinkOn = -1;
            sheetLink_ = std::make_unique<SheetLink>(*sheet);
            sheetLink_->Push(sw.StatsTableShown, G1->table());
            summaryLinkNoted_ = false;
        }
        SetChecked(qname, sw.ExcelLinkOn != 0);
        NoteSummaryNotLinked();
    } else if (name == "Parameters") {
        if (const std::string no = EarlierFiguresRefusal(); !no.empty()) {
            Message(no);
            return;
        }
        if (hooks_.frmParm)
            hooks_.frmParm();
    } else if (name == "RaVavuvo") {
        if (Panel3D1->isVisible()) {
            Message("Please wait for first set of stats to display.");
            return;
        }
        if (hooks_.MainFrame)
            hooks_.MainFrame();
        if (st.SpreadOpen != -1 && hooks_.NewSheetWindow)
            hooks_.NewSheetWindow();
        st.SpreadOpen = -1;
    } else if (name == "Unlock") {
        sw.SpreadLink = sw.SpreadLink != 0 ? 0 : -1;
        SetChecked(qname, sw.SpreadLink != 0);
        UnLockIt();
    } else if (name == "Sum Multi-Hand Players") {
        ppb_Click(kMultiHandButton);
    } else if (name == "Reports") {
        if (running) {
            Message("Cannot print while simulation is running.");
            return;
        }
        if (const std::string no = EarlierFiguresRefusal(); !no.empty()) {
            Message(no);
            return;
        }
        reports_->ShowReportOptions();
    } else if (name == "Exit2") {
        reports_->cmdExit2_Click();
    } else if (name == "printsetup") {
        reports_->PrintSetup(); // the next print uses it
    } else if (name == "Print2") {
        reports_->cmdprint_Click(false);
    } else if (name == "WWW" || name == "Post-It" || name == "MS Word") {
        QuickPost = name == "Post-It" ? -1 : 0;
        reports_->cmdprint2_Click(name == "MS Word" ? 3 : 1, QuickPost != 0);
        QuickPost = 0;
    } else if (name == "Show Balloon Help") {
        ToggleBalloonHelp();
    } else if (name == "Charts") {
        ShowCharts();
    } else if (name == "DozAvade") {
        if (running) {
            Message("Cannot use DozAvade when sim is running");
            return;
        }
        if (sw.SideBySide == 2) {
            sw.SideBySide = 0;
            SetChecked(QStringLiteral("sidebyside"), false);
            Relayout();
            stats_output();
        }
        DoDozAvade();
    } else if (name == "Abort Sim") {
        if (running)
            AskAbort(this);
        if (st.AbortAnswer != 0)
            AbortSim();
    } else if (name == "Reverse") {
        sw.AccumReverse = sw.AccumReverse != 0 ? 0 : -1;
        SetChecked(QStringLiteral("Reverse"), sw.AccumReverse != 0);
        stats_output();
    } else if (name == "Help" || name == "miHContents" || name == "miHSearch") {
        // "Help" opens the topic of the window's help context (69 until the report panel first
        // changes it), the others the contents.
        const QVariant context = property("helpContext");
        const char* page = name != "Help" ? "index.html" : StatsHelpPage(context.isValid() ? context.toInt() : 69);
        const QString file = QDir(Q(st.AppFolder.string())).filePath(QStringLiteral("help/") + QString::fromUtf8(page));
        if (!OpenHelpFile(file))
            Message("The help page " + S(file) + " could not be opened.");
    }
}

void frmsimout::Sort(const QString& name)
{
    StatsWindowState& sw = StatsShared();
    auto col = SortToolColumn(S(name));
    if (!col)
        return;
    sw.SortKind = name.startsWith(QStringLiteral("dddd")) ? kSortDescending : kSortAscending;
    sw.SortColumn = static_cast<int16_t>(*col);
    stats_output();
    if (sw.SortKind == kSortDescending)
        G1->scrollToTop();
    else
        G1->scrollToBottom();
}

void frmsimout::TableChoice(QAction* tool)
{
    StatsWindowState& sw = StatsShared();
    const QString name = tool->objectName();
    sw.SortKind = 0;
    const QString previous = Q(sw.ChartKey).trimmed();
    for (const char* band : kTableBands)
        if (QAction* a = Tool(QString::fromLatin1(band), previous))
            a->setChecked(false);
    SetChecked(previous, false);
    for (const char* sortTool : {"SortA", "SortD"})
        for (QAction* a : Tools(QString::fromLatin1(sortTool)))
            a->setEnabled(name != QStringLiteral("Summary Chart"));
    sw.StatsTableShown = static_cast<int16_t>(TableTypeOfTag(tool->data().toInt()));
    CurrentTable->setText(name);
    sw.ChartKey = S(name);
    SetChecked(name, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveBatchRecord();
    QApplication::restoreOverrideCursor();
    NoteSummaryNotLinked();
}

void frmsimout::NoteSummaryNotLinked()
{
    const StatsWindowState& sw = StatsShared();
    if (sw.ExcelLinkOn == 0 || sw.StatsTableShown != 0 || sw.SideBySide != 0 || summaryLinkNoted_)
        return;
    summaryLinkNoted_ = true;
    Message(kSummaryNotLinkedText);
}

void frmsimout::AbortSim()
{
    StatsWindowState& sw = StatsShared();
    if (sw.SimRunning != -1) {
        Message("No simulation is running.");
        return;
    }
    State().SimAbort = -1;
    if (controller_)
        controller_->RequestAbort();
}

void frmsimout::ToggleBalloonHelp()
{
    ProgramState& st = State();
    st.UserSettings.SetFlag(165, st.UserSettings.GetFlag(165) ? 0 : -1);
    st.SaveSettings();
    SetChecked(QStringLiteral("Show Balloon Help"), st.UserSettings.GetFlag(165) == 0);
}

void frmsimout::ShowCharts()
{
    StatsWindowState& sw = StatsShared();
    if (sw.SimRunning == -1) {
        Message("You must wait until the simulation is complete before displaying graphs.");
        return;
    }
    const std::string key = sw.ChartKey;
    // The charts window opens on this window's seat and hands its own seat choice back.
    ChartWindowShared& charts = State().Charts;
    charts.StatsSeat = static_cast<int16_t>(seats_.seat());
    charts.StatsSeatState8 = static_cast<int16_t>(seats_.SeatButtonState[kMultiHandButton]);
    charts.SeatText.clear();
    if (hooks_.frmgraphs)
        hooks_.frmgraphs();
    sw.ChartKey = key;
    if (!charts.SeatText.empty())
        for (QComboBox* c : {SeatPlayer, SeatPlayerx}) {
            QSignalBlocker block(c);
            c->setCurrentText(Q(charts.SeatText));
        }
    const QString text = SeatPlayer->currentText();
    ppb_Click(text == QStringLiteral("All") ? kAllSeatsButton : std::max(0, text.toInt() - 1));
}

// ---------------------------------------------------------------------------------------------
// Seats

void frmsimout::RefreshSeatControls()
{
    const QString remembered = SeatPlayer->currentText();
    for (QComboBox* c : {SeatPlayer, SeatPlayerx}) {
        QSignalBlocker block(c);
        c->clear();
        for (int i = 1; i <= seats_.comboCount(); ++i)
            c->addItem(QString::number(i));
        c->addItem(QStringLiteral("All"));
        c->setEnabled(seats_.combosEnabled());
        c->setCurrentText(remembered.isEmpty() ? QStringLiteral("1") : remembered);
    }
    int x = 4;
    for (int i = 0; i < 9; ++i) {
        ppb[i]->setVisible(seats_.buttonShown(i));
        QSignalBlocker block(ppb[i]);
        ppb[i]->setChecked(seats_.looks[i] == kLookDown);
        if (seats_.buttonShown(i)) {
            ppb[i]->move(x, 3);
            x += 26;
        }
    }
    // The panel holds the buttons shown, at the right of the band.
    Frame3D1->setFixedSize(x + 2, 28);
    SeatLabel->setText(Q(seats_.seatLabel()));
    SeatPlayer->setFixedWidth(std::max(seats_.comboWidth(TPP()), 42));
    SetChecked(QStringLiteral("Sum Multi-Hand Players"), seats_.multiHandChecked());
}

void frmsimout::ppb_Click(int index)
{
    seats_.ppb_Click(index, *this);
    RefreshSeatControls();
    for (QComboBox* c : {SeatPlayer, SeatPlayerx}) {
        QSignalBlocker block(c);
        c->setCurrentText(Q(seats_.comboText()));
    }
}

void frmsimout::SelectSeatPlayer()
{
    seats_.seats = std::clamp<int>(FiguresParam().Players(), 1, kSeats);
    seats_.simType = FiguresParam().SimType();
    seats_.SelectSeatPlayer(*this);
    RefreshSeatControls();
}

void frmsimout::OBar_ComboChange(const QString& tool)
{
    QComboBox* from = tool == QStringLiteral("Seat/Player") ? SeatPlayer : tool == QStringLiteral("Seat/Playerx") ? SeatPlayerx : nullptr;
    if (!from)
        return;
    QComboBox* twin = from == SeatPlayer ? SeatPlayerx : SeatPlayer;
    const QString text = from->currentText();
    if (!seats_.ComboChange(S(text), *this))
        return;
    RefreshSeatControls();
    {
        QSignalBlocker block(twin);
        twin->setCurrentText(text);
    }
    for (QWidget* g : {static_cast<QWidget*>(G2), static_cast<QWidget*>(G3), static_cast<QWidget*>(G1)})
        if (g->isVisible())
            g->setFocus();
}

void frmsimout::Picture1_Click(int index)
{
    StatsWindowState& sw = StatsShared();
    if (index == 0 || index == 2) {
        sw.AccumReverse = sw.AccumReverse != 0 ? 0 : -1;
        SetChecked(QStringLiteral("Reverse"), sw.AccumReverse != 0);
    }
    stats_output();
}

// ---------------------------------------------------------------------------------------------
// Activation and the run

void frmsimout::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            Form_Activate();
    });
}

void frmsimout::Form_Activate()
{
    StatsWindowState& sw = StatsShared();
    sw.HaveResults = -1;
    OptionsLoading = 0;
    if (activating_ || controller_)
        return;
    activating_ = true;
    if (sw.SimRunning != -1)
        stats_output();
    else
        RunSimulation();
    activating_ = false;
    if (unloadAfterRun_) {
        unloadAfterRun_ = false;
        close();
    }
}

void frmsimout::OnChunk(const ChunkProgress& p)
{
    chunksDrawn_ = p.chunk;
    if (!firstStatsDrawn_) {
        firstStatsDrawn_ = true;
        figuresOfRecords_ = true;
        recordsRun_ = RunOfText(0, runBegan_);
        readcfg(); // fills the seat choice once the run has results
        SetProgressLook(false);
        seats_.StatsReady = 0;
    }
    stats_output();
    if (onChunk)
        onChunk(p);
}

void frmsimout::RunSimulation()
{
    ProgramState& st = State();
    StatsWindowState& sw = StatsShared();
    sw.SideBySide = 0;
    sw.TrackingRun = 0;
    firstStatsDrawn_ = false;
    figuresOfRecords_ = false;
    chunksDrawn_ = 0;
    ranRun_ = true;
    runBegan_ = ToOleDate(NowLocal());
    RefreshToolAvailability();

    RunContext ctx{st.DataFolder, st.UserSettings, st.SettingsFile, st.SimParam,   st.SimSetup,
                   *sw.Results,   st.ResultsPath,  st.BatchEntries,  sw.SimRunning, st.SimAbort,
                   st.IndexGenRun};
    RunHooks hooks;
    hooks.engineFor = hooks_.engineFor ? hooks_.engineFor
                                       : std::function<IZrG*(int, std::string*)>(
                                             [](int kind, std::string* error) { return EngineObject(kind, error); });
    hooks.yield = [] { QCoreApplication::processEvents(); };
    hooks.redraw = [this](const ChunkProgress& p) { OnChunk(p); };
    hooks.showMessage = [this](const std::string& text) {
        // A run that ends before its first statistics is told over the figures that stay on view.
        if (EarlierFigures())
            ShowEarlierFigures();
        Message(text);
    };
    hooks.unloadWindow = [this] { unloadAfterRun_ = true; };
    hooks.multiSimCount = [] { return static_cast<int>(MultiSimCount(State().SimParam)); };
    hooks.batchEntryRefusal = [folder = st.DataFolder](const std::string& name) {
        return BatchEntryRefusal(folder, name);
    };

    RunController controller(ctx, hooks);
    controller_ = &controller;
    RunOutcome out = controller.Run();
    sw.TrackingRun = controller.UseDravo5() ? -1 : 0;
    controller_ = nullptr;
    if (sw.SimRunning == -1)
        sw.SimRunning = 0;
    // The run's figures are on view: the archive now tells it by its number.
    if (firstStatsDrawn_ && out.archiveNumber > 0)
        recordsRun_ = RunOfText(out.archiveNumber, CatalogueEntry(st.DataFolder, out.archiveNumber).Date());
    if (!firstStatsDrawn_) {
        // No chunk was played: the results on view stay, shown as the window shows them without
        // a run.
        if (out.chunksPlayed == 0)
            readcfg();
        ShowEarlierFigures();
    }
    RefreshToolAvailability();
    SetCaption();
}

void frmsimout::ShowEarlierFigures()
{
    SetProgressLook(false);
    FillSeatNames();
    stats_output();
    SetCaption();
}

void OpenStatsWindow(bool modal, QWidget* startWindow, frmsimout::Hooks hooks)
{
    QPointer<QWidget> start(startWindow);
    hooks.closed = [start, after = std::move(hooks.closed)] {
        ProgramState& st = State();
        if (start && st.IndexGenRun != -1 && st.AutoSimAfter != -1)
            start->showNormal();
        if (after)
            after();
    };
    auto* w = new frmsimout(std::move(hooks));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    if (!modal) {
        w->show();
        return;
    }
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    loop.exec();
}

void frmsimout::closeEvent(QCloseEvent* e)
{
    StatsWindowState& sw = StatsShared();
    if (sw.SimRunning == -1) {
        // A run in progress is stopped only on the user's word; the window stays.
        if (AskAbort(this) != 0)
            AbortSim();
        e->ignore();
        return;
    }
    ProgramState& st = State();
    st.SaveSettings();
    sw.HaveResults = 0;
    sheetLink_.reset();
    // The start window's next activation continues a MultiSim set or a batch.
    st.ContinueJob = -1;
    QMainWindow::closeEvent(e);
    // Results of the outside simulator, outside a batch and a MultiSim set: the program's work is
    // done.
    if (MultiSimCount(st.SimParam) == 1 && st.UserSettings.BatchOn() == 0 && st.UserSettings.ExternalRun() != 0) {
        QCoreApplication::quit();
        return;
    }
    if (hooks_.closed)
        hooks_.closed();
}

} // namespace kel
