#include "stats/window/frmparm.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "records/simarchive.h"
#include "records/strategyfile.h"
#include "state/programstate.h"
#include "stats/window/windowstate.h"
#include "ui/messages.h"
#include "ui/rangespinbox.h"
#include "ui/theme.h"

namespace kel {

namespace {

QTableWidget* Grid(QWidget* parent, const char* name)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setColumnCount(2);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->verticalHeader()->setDefaultSectionSize(18);
    return g;
}

// The grid is made wide enough to show every label of its first column whole beside the second
// column, with room for the vertical scroll bar.
void FitWidth(QTableWidget* g)
{
    int label = 0, second = 0;
    for (int r = 0; r < g->rowCount(); ++r) {
        const QTableWidgetItem* item = g->item(r, 0);
        if (!item || g->columnSpan(r, 0) > 1)
            continue;
        label = std::max(label, QFontMetrics(item->font()).horizontalAdvance(item->text()));
        if (const QTableWidgetItem* value = g->item(r, 1))
            second = std::max(second, QFontMetrics(value->font()).horizontalAdvance(value->text()));
    }
    // The second column: its values, or the check box of a rule.
    second = std::max(second, g->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, g) + 4);
    const int margin = 2 * g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 12;
    const int scroll = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    g->setMinimumWidth(label + second + 2 * margin + 2 * g->frameWidth() + scroll + 2);
}

QTableWidgetItem* Item(const QString& text, Qt::Alignment align)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

void Header(QTableWidget* g, const QString& text)
{
    g->setItem(0, 0, Item(text, Qt::AlignHCenter));
    g->setSpan(0, 0, 1, 2);
    QFont f = g->font();
    f.setBold(true);
    g->item(0, 0)->setFont(f);
}

} // namespace

frmParm::frmParm(Source source, std::function<void()> frmtabhn, QWidget* parent)
    : QDialog(parent), source_(std::move(source)), frmtabhn_(std::move(frmtabhn))
{
    setObjectName(QStringLiteral("frmParm"));
    setWindowTitle(QStringLiteral("Parameters for Current Sim"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    G8 = Grid(this, "G8");
    G9 = Grid(this, "G9");
    G8->setFixedHeight(9 * 18 + 4);
    layout->addWidget(G8);
    layout->addWidget(G9, 1);
    // The seat panel holds the seat choice and its strategy; Exit stands beside it, so a window
    // opened without the seat panel (from the Vantor viewer) still has its way out.
    auto* bottom = new QHBoxLayout;
    auto* pnlh = new QWidget(this);
    pnlh->setObjectName(QStringLiteral("pnlh"));
    auto* row = new QHBoxLayout(pnlh);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Seat:"), pnlh));
    sp15 = new BoxSpinBox(pnlh);
    sp15->setObjectName(QStringLiteral("sp_15"));
    sp15->setRange(1, 1);
    row->addWidget(sp15);
    CmdPlay = new QPushButton(QStringLiteral("&Strategy"), pnlh);
    CmdPlay->setObjectName(QStringLiteral("CmdPlay"));
    row->addWidget(CmdPlay);
    bottom->addWidget(pnlh);
    bottom->addStretch(1);
    cmdcancel = new QPushButton(QStringLiteral("E&xit"), this);
    cmdcancel->setObjectName(QStringLiteral("cmdcancel"));
    bottom->addWidget(cmdcancel);
    layout->addLayout(bottom);
    if (!frmtabhn_) {
        CmdPlay->setEnabled(false);
        CmdPlay->setToolTip(QStringLiteral("The strategy table window is not available yet."));
    }
    connect(CmdPlay, &QPushButton::clicked, this, &frmParm::CmdPlay_Click);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::close);
    resize(4005 / 15, 6975 / 15);
    Form_Activate();
}

bool frmParm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(e);
}

void frmParm::Form_Activate()
{
    ApplyTheme(this);
    G8->setUpdatesEnabled(false);
    G9->setUpdatesEnabled(false);
    const bool multiSeat = source_.simType == 1 || source_.simType == 4;
    sp15->setMaximum(multiSeat ? std::max(1, source_.players) : 1);

    const auto params = ParameterRows(source_.setup, source_.ruleOfX);
    G8->clearSpans();
    G8->setRowCount(1);
    G8->setRowCount(static_cast<int>(params.size()) + 1);
    Header(G8, QStringLiteral("Parameters"));
    for (size_t i = 0; i < params.size(); ++i) {
        G8->setItem(static_cast<int>(i) + 1, 0, Item(QString::fromStdString(params[i].label), Qt::AlignLeft));
        G8->setItem(static_cast<int>(i) + 1, 1, Item(QString::fromStdString(params[i].value), Qt::AlignRight));
    }

    const auto rules = ParameterRules(source_.setup);
    G9->clearSpans();
    G9->setRowCount(static_cast<int>(rules.size()) + 1);
    Header(G9, QStringLiteral("Rules"));
    for (size_t i = 0; i < rules.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        auto* label = Item(QString::fromStdString(rules[i].text), Qt::AlignLeft);
        label->setBackground(rules[i].on ? QColor(0, 255, 0) : QColor(192, 192, 192));
        G9->setItem(r, 0, label);
        auto* mark = Item(QString(), Qt::AlignHCenter);
        mark->setFlags(Qt::ItemIsEnabled);
        mark->setCheckState(rules[i].on ? Qt::Checked : Qt::Unchecked);
        G9->setItem(r, 1, mark);
    }
    FitWidth(G8);
    FitWidth(G9);
    G8->setUpdatesEnabled(true);
    G9->setUpdatesEnabled(true);
}

void frmParm::CmdPlay_Click()
{
    ProgramState& st = State();
    if (StatsShared().SimRunning != 0) {
        ShowMessage2("Cannot display while simulation is running.", this);
        return;
    }
    std::string image;
    StrategyRecord strategy;
    const fs::path file = ResolveInFolder(st.DataFolder, "temp.SZZ");
    Status s = ReadWholeFile(file, image);
    if (s)
        s = ReadSimArchiveStrategy(std::span(reinterpret_cast<const uint8_t*>(image.data()), image.size()),
                                   static_cast<size_t>(sp15->value() - 1), strategy);
    // A seat the run did not play may keep a strategy no window can show: it is refused as such.
    if (s)
        s = CheckStrategy(strategy);
    if (!s) {
        ShowMessage("The strategy of seat " + std::to_string(sp15->value()) +
                        " could not be read from the archived run file temp.SZZ: " + s.message(),
                    this);
        return;
    }
    // The strategy table window shows the program's strategy; the strategy in work comes back
    // afterwards, so looking at an archived strategy never replaces it.
    const StrategyRecord previous = st.Strategy;
    st.Strategy = strategy;
    st.TabhnEdit = 0;
    st.TabhnKind = 0;
    st.TabhnCount = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    QApplication::restoreOverrideCursor();
    // The table window's loader takes the archived strategy as it stands.
    st.StratPreloaded = -1;
    if (frmtabhn_)
        frmtabhn_();
    st.StratPreloaded = 0;
    QCoreApplication::processEvents();
    st.Strategy = previous;
}

} // namespace kel
