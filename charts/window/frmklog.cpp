/*
 * Shows the win/loss log as a chart of blocks, an overview of the whole log and a table of the
 * exact block figures. DrawLogChart does all the work: it checks the two entry fields, reads the
 * log file anew and fills the three panes from the same records. It runs on the Chart button and
 * on a resize of the visible window. Two flags keep drawings from overlapping: one shared with the
 * other chart window through st_.Charts, and one of this dialog alone.
 */
#include "charts/window/frmklog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/datafolder.h"
#include "charts/window/chartview.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/theme.h"

namespace kel {

// Only builds the widgets; the log is not read here. The fields start at block size 1000 and block
// number 1, so the first drawing has values to work with.
frmKLog::frmKLog(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmKLog"));
    setWindowTitle(QStringLiteral("View Log"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* split = new QSplitter(Qt::Vertical, this);
    VTC = new ChartView(split);
    VTC->setObjectName(QStringLiteral("VTC"));
    Overview = new ChartView(split);
    Overview->setObjectName(QStringLiteral("Overview"));
    Blocks = new QTableWidget(split);
    Blocks->setObjectName(QStringLiteral("Blocks"));
    Blocks->setColumnCount(5);
    Blocks->setHorizontalHeaderLabels({QStringLiteral("Block"), QStringLiteral("First Round"), QStringLiteral("Last Round"),
                                       QStringLiteral("Lowest Total (units)"), QStringLiteral("Highest Total (units)")});
    Blocks->verticalHeader()->setVisible(false);
    Blocks->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Blocks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VTC->setMinimumHeight(260);
    // Below its title and above its axis of rounds and its legend, the overview's plot keeps room
    // for the four labels of its value axis, each written whole.
    Overview->setMinimumHeight(230);
    // The stretch factors share out later changes of height in the same 5:3:2 ratio that setSizes
    // gives the panes at the start.
    split->setStretchFactor(0, 5);
    split->setStretchFactor(1, 3);
    split->setStretchFactor(2, 2);
    split->setSizes({500, 300, 200});
    layout->addWidget(split, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("SSPanel1"));
    auto* row = new QHBoxLayout(panel);
    auto* label1 = new QLabel(QStringLiteral("Block Size:"), panel);
    label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(QStringLiteral("1000"), panel);
    Text1->setObjectName(QStringLiteral("Text1"));
    auto* label2 = new QLabel(QStringLiteral("Block Number:"), panel);
    label2->setObjectName(QStringLiteral("Label2"));
    Text2 = new QLineEdit(QStringLiteral("1"), panel);
    Text2->setObjectName(QStringLiteral("Text2"));
    for (QLineEdit* t : {Text1, Text2}) {
        t->setAlignment(Qt::AlignCenter);
        t->setFixedWidth(80);
    }
    for (QLabel* l : {label1, label2}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    cmdChart = new QPushButton(QStringLiteral("&Chart"), panel);
    cmdChart->setObjectName(QStringLiteral("cmdSave1"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), panel);
    cmdExit->setObjectName(QStringLiteral("cmdSave0"));
    row->addStretch(1);
    // The list type is spelled out because labels, edits and buttons are different pointer types,
    // from which no common one is deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{label1, Text1, label2, Text2, cmdChart, cmdExit})
        row->addWidget(w);
    row->addStretch(1);
    layout->addWidget(panel);

    connect(cmdChart, &QPushButton::clicked, this, [this] { DrawLogChart(); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);
    ApplyTheme(this, st_);
    resize(1000, 700);
    setWindowState(Qt::WindowMaximized);
}

// Does nothing while hidden or minimized, where the width the charts are drawn for would mean
// little, nor while a chart window is already redrawing on a resize.
void frmKLog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (st_.Charts.ChartResizeBusy != 0 || isMinimized() || !isVisible())
        return;
    st_.Charts.ChartResizeBusy = -1;
    DrawLogChart();
    st_.Charts.ChartResizeBusy = 0;
}

// Returns true only when all three panes were redrawn. Every failure returns before the first of
// them is touched, so the previous charts and table stay in view.
bool frmKLog::DrawLogChart()
{
    // The Chart button does not set the shared resize flag, so this second guard stops a resize or
    // another click from starting a drawing inside a running one, for instance while a message is
    // open.
    if (drawing_)
        return false;
    drawing_ = true;
    // The destructor clears the flag on every way out, including the early returns.
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{drawing_};

    const LogFields f = CheckLogFields(Text1->text().toStdString(), Text2->text().toStdString());
    // The corrected texts go back into the fields before any message appears, so the user reads it
    // beside the values it is about.
    if (f.rewritten) {
        Text1->setText(QString::fromStdString(f.sizeText));
        Text2->setText(QString::fromStdString(f.numberText));
    }
    if (!f.message.empty()) {
        ShowMessage(f.message, this);
        return false;
    }
    std::vector<int32_t> records;
    if (Status s = ReadWinLossLog(ResolveInFolder(st_.DataFolder, "KLog.ZR"), records, mostPerRound_); !s) {
        ShowMessage(s.message(), this);
        return false;
    }
    // Set only after the last early return, so that it is always matched by the restore at the
    // end; override cursors stack, and an unmatched one would stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    rows_ = LogRows(records, f.blockSize, f.blockNumber);
    LookInputs look;
    look.flat = st_.UserSettings.ChartFlat() != 0;
    look.windowWidthPx = width();
    look.twipsPerPixel = st_.TwipsPerPixel;
    FindTitlePicture(look, st_.AppFolder);
    VTC->draw(LogChartSpec(rows_, look));

    // The whole log, one lowest and highest running total per pixel column of the overview.
    const int columns = std::max(Overview->width(), 100);
    const std::vector<MinMax> reduced = DecimateMinMax(records, columns);
    ChartSpec all;
    all.look = DefaultLook(look);
    all.type = ChartType::Line2D;
    all.title = LogOverviewTitle(static_cast<int64_t>(records.size()));
    // The two series must exist before they are labelled; the rows below fill them as 0 for the
    // lowest and 1 for the highest total.
    all.setSeries(2);
    all.series[0].label = "Lowest";
    all.series[1].label = "Highest";
    all.legend = LegendPlace::BottomLeft;
    // Each column stands at the round that ends it, along an axis of round numbers of rounds.
    all.rowsAtLabelValues = true;
    for (const MinMax& m : reduced) {
        // Records count from 0 and rounds from 1: a column whose last record is 999 is labelled
        // "1000". The label also sets its place on the axis, so it must remain a plain number.
        const int r = all.addRow(std::to_string(m.last + 1));
        all.set(r, 0, ChartedLogValue(static_cast<int32_t>(m.min)));
        all.set(r, 1, ChartedLogValue(static_cast<int32_t>(m.max)));
    }
    Overview->draw(all);

    // The exact figures of every block, in units, as the chart plots them.
    Blocks->setRowCount(static_cast<int>(rows_.size()));
    // The row count is set first because setItem needs an existing row. It also deletes the item
    // it replaces, so drawing again leaves none behind.
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const LogRow& row = rows_[static_cast<size_t>(r)];
        // Cell c goes into column c, so the cells must keep the order of the five headers set in
        // the constructor.
        const std::vector<std::string> cells = LogTableCells(row, static_cast<int>(row.block));
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            Blocks->setItem(r, c, new QTableWidgetItem(QString::fromStdString(cells[static_cast<size_t>(c)])));
    }
    QApplication::restoreOverrideCursor();
    return true;
}

} // namespace kel
