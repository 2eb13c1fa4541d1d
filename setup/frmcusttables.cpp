/*
 * Edits the custom true-count table and the big-player entry table in grids that share one base
 * class. The base builds the spin box and grid, keeps the two derived columns up to date and
 * handles table files; frmCustTC and frmCustBP supply the fill, the check and the conversion to
 * and from a file's record. A subclass constructor calls build before fill, since fill needs the
 * spin box and the grid. Both OK and Save go through ChkSave, which stores a valid grid into the
 * configuration. filling_ marks changes made by code, so that the itemChanged handler skips them.
 */
#include "setup/frmcusttables.h"

#include <algorithm>

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "records/customtable.h"
#include "setup/customtables.h"
#include "state/programstate.h"
#include "ui/helpers.h"
#include "ui/messages.h"
#include "ui/rangespinbox.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.trimmed().toStdString(); }

// Leaving the current cell ends an edit under way with the text typed so far.
void CommitEdit(QTableWidget* grid)
{
    const QModelIndex at = grid->currentIndex();
    grid->setCurrentItem(nullptr);
    grid->setCurrentIndex(at);
}

QString TablePath(const std::filesystem::path& folder)
{
    return QString::fromStdString(folder.string());
}

} // namespace

CustomTableWindow::CustomTableWindow(ProgramState& st, int columns, const char* help, QWidget* parent)
    : QDialog(parent), st_(st), columns_(columns), help_(help)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
}

// Called by the subclass constructors, which pass their own hint and, for the true count, the
// Calculation Type box placed above the grid.
void CustomTableWindow::build(const QString& hint, QWidget* extra)
{
    auto* outer = new QVBoxLayout(this);
    auto* panel = new QLabel(hint, this);
    panel->setObjectName(QStringLiteral("Panel3D2(2)"));
    panel->setWordWrap(true);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMargin(6);
    outer->addWidget(panel);
    if (extra)
        outer->addWidget(extra);

    auto* rows = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("How many rows do you want?"), this);
    label->setObjectName(QStringLiteral("LBLC(0)"));
    sp_ = new BoxSpinBox(this);
    sp_->setObjectName(QStringLiteral("sp(8)"));
    sp_->setRange(custom::kMinRows, custom::kMaxRows);
    rows->addWidget(label);
    rows->addWidget(sp_);
    rows->addStretch();
    outer->addLayout(rows);

    // Starts with the heading row alone; sp_Change adds the data rows.
    G10_ = new QTableWidget(1, columns_, this);
    G10_->setObjectName(QStringLiteral("G10"));
    G10_->horizontalHeader()->hide();
    G10_->verticalHeader()->hide();
    G10_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    G10_->setMinimumSize(420, 300);
    outer->addWidget(G10_, 1);

    auto* buttons = new QHBoxLayout;
    auto* cmdhelp = new QPushButton(QStringLiteral("?"), this);
    cmdhelp->setObjectName(QStringLiteral("cmdhelp"));
    cmdhelp->setFixedWidth(32);
    KeepOwnColours(cmdhelp);
    buttons->addWidget(cmdhelp);
    buttons->addStretch();
    const std::pair<const char*, const char*> named[] = {
        {"SSLoad", "&Load"}, {"SSSave", "&Save"}, {"ssCancel", "&Cancel"}, {"cmdOptOK", "&OK"}};
    QPushButton* b[4];
    for (int i = 0; i < 4; ++i) {
        b[i] = new QPushButton(QString::fromUtf8(named[i].second), this);
        b[i]->setObjectName(QString::fromUtf8(named[i].first));
        buttons->addWidget(b[i]);
    }
    outer->addLayout(buttons);

    connect(b[0], &QPushButton::clicked, this, &CustomTableWindow::SSLoad_Click);
    connect(b[1], &QPushButton::clicked, this, &CustomTableWindow::SSSave_Click);
    connect(b[2], &QPushButton::clicked, this, &QDialog::reject);
    connect(b[3], &QPushButton::clicked, this, &CustomTableWindow::cmdOptOK_Click);
    connect(cmdhelp, &QPushButton::clicked, this, [this] { ShowHelpPage(this, st_, help_); });
    connect(sp_, &QSpinBox::valueChanged, this, [this] { sp_Change(); });
    connect(G10_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_)
            return;
        // A refused Set Decks is emptied first, so the ranges are then derived without it.
        if (item->column() == 0)
            RefuseSetDecks(item);
        // Columns 1 and 2 are results of DoStuff, so a change there starts no new run.
        if (item->column() == 0 || item->column() >= 3)
            DoStuff();
    });
    ApplyTheme(this, st_);
}

QString CustomTableWindow::cell(int row, int col) const
{
    const QTableWidgetItem* it = G10_->item(row, col);
    return it ? it->text() : QString();
}

void CustomTableWindow::setCell(int row, int col, const QString& text)
{
    QTableWidgetItem* it = G10_->item(row, col);
    // Items are made at the first write and belong to the grid from setItem on.
    if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignCenter);
        G10_->setItem(row, col, it);
    }
    it->setText(text);
}

void CustomTableWindow::setRows(int rows)
{
    // setValue emits nothing when the value stays the same, so its signal is blocked and sp_Change
    // is called once by hand in either case. The spin box holds the count within its range: 0 rows
    // become 2.
    const QSignalBlocker block(sp_);
    sp_->setValue(rows);
    sp_Change();
}

void CustomTableWindow::sp_Change()
{
    filling_ = true;
    // The heading is a grid row too: 5 table rows take 6 grid rows. Shrinking drops rows from the
    // bottom with their texts.
    const int rows = sp_->value() + 1;
    G10_->setRowCount(rows);
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < columns_; ++c) {
            // Writing a cell's own text back creates the item where a new row has none, so the
            // pointer taken next is not null.
            setCell(r, c, cell(r, c));
            QTableWidgetItem* it = G10_->item(r, c);
            const bool entry = c == 0 || c >= 3;
            it->setFlags(entry ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::ItemIsEnabled);
            // The entry columns are white; Count 2 keeps the grid's own colour.
            if (c == 0 || c == 3)
                it->setBackground(Qt::white);
        }
    for (int c = 0; c < columns_; ++c)
        if (QTableWidgetItem* h = G10_->item(0, c))
            h->setFlags(Qt::ItemIsEnabled);
    filling_ = false;
    G10_->setCurrentCell(1, 0);
    // A row's range depends on the row below it, so adding or removing rows can change the range
    // of a row that was kept.
    DoStuff();
}

void CustomTableWindow::DoStuff()
{
    // decks[0] is grid row 1, and the derived rows come back in the same order, which is why 1 is
    // added below.
    std::vector<std::string> decks;
    for (int r = 1; r < G10_->rowCount(); ++r)
        decks.push_back(S(cell(r, 0)));
    const std::vector<custom::DerivedRow> derived = custom::DoStuff(decks);
    // filling_ is a plain flag and not a count: it is false after this loop, so callers clear
    // their own before calling.
    filling_ = true;
    for (size_t i = 0; i < derived.size(); ++i) {
        setCell(static_cast<int>(i) + 1, 1, Q(derived[i].deckRange));
        setCell(static_cast<int>(i) + 1, 2, Q(derived[i].cardRange));
    }
    filling_ = false;
}

void CustomTableWindow::RefuseSetDecks(QTableWidgetItem* item)
{
    // A number such as 9 is refused here at once; text that is no number stays and is left to
    // ChkSave.
    if (!custom::SetDecksOutOfRange(S(item->text())))
        return;
    // Emptying the cell is itself a change and would call this handler again.
    filling_ = true;
    item->setText(QString());
    filling_ = false;
    fail(custom::kDecksRange, item->row(), 0);
}

void CustomTableWindow::fail(const std::string& message, int row, int col)
{
    G10_->setCurrentCell(row, col);
    ShowMessage(message, this);
}

QString CustomTableWindow::choose(bool save)
{
    const QString filter = QStringLiteral("*.") + fileKind();
    const QString folder = TablePath(st_.DataFolder);
    QString path = save ? Dialogs().saveFileName(this, saveTitle(), folder, filter)
                        : Dialogs().openFileName(this, openTitle(), folder, filter);
    if (path.isEmpty()) {
        ShowMessage("Canceled", this);
        return {};
    }
    // Only a name without an extension gets one: table gains the file kind, while table.old stays
    // as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".") + fileKind();
    return path;
}

void CustomTableWindow::SSLoad_Click()
{
    const QString path = choose(false);
    if (path.isEmpty())
        return;
    CustomTableRecord rec;
    const std::filesystem::path file = path.toStdString();
    Status s = ReadCustomTable(file, rec);
    if (s)
        s = loadRecord(rec, file.filename().string());
    if (!s)
        return ShowMessage(s.message(), this);
    // The grid is refilled from the configuration, where loadRecord put the table; after a failure
    // it keeps its texts.
    fill();
}

void CustomTableWindow::SSSave_Click()
{
    // ChkSave comes first because savedRecord builds the file from the configuration and not from
    // the grid. The grid is therefore stored there even when the file dialog is canceled.
    if (!ChkSave())
        return;
    const QString path = choose(true);
    if (path.isEmpty())
        return;
    const Status s = WriteCustomTable(path.toStdString(), savedRecord());
    ShowMessage(s ? std::string("Saved") : s.message(), this);
}

void CustomTableWindow::cmdOptOK_Click()
{
    if (ChkSave())
        accept();
}

// ---------------------------------------------------------------------------------------------

frmCustTC::frmCustTC(ProgramState& st, int seat, QWidget* parent)
    : CustomTableWindow(st, 4, "tccalc.html", parent), seat_(std::clamp(seat, 0, 6))
{
    setObjectName(QStringLiteral("frmCustTC"));
    setWindowTitle(QStringLiteral("Custom True Count Calculation"));
    st_.ChartSeat = static_cast<int16_t>(seat_);

    auto* type = new QGroupBox(QStringLiteral("Calculation Type"), this);
    type->setObjectName(QStringLiteral("SSPanel1(0)"));
    auto* h = new QHBoxLayout(type);
    // The index is the value of the choice in the record, 1 for Divide and 0 for Multiply.
    opttde_[1] = new QRadioButton(QStringLiteral("Divide"), type);
    opttde_[1]->setObjectName(QStringLiteral("opttde(1)"));
    opttde_[0] = new QRadioButton(QStringLiteral("Multiply"), type);
    opttde_[0]->setObjectName(QStringLiteral("opttde(0)"));
    h->addWidget(opttde_[1]);
    h->addStretch();
    h->addWidget(opttde_[0]);
    build(QStringLiteral("Create a detailed custom method of calculating True Counts here. Click on the ? for Help."), type);
    for (QRadioButton* o : opttde_)
        connect(o, &QRadioButton::clicked, this, &frmCustTC::opttde_Click);

    // No rows means no table yet, so the default one is written into the record before fill reads
    // it.
    if (st_.SimParam.CustomTCRows(static_cast<size_t>(seat_)) == 0)
        StoreDefaultTrueCountTable(seat_, st_.SimParam);
    fill();
}

void frmCustTC::fill()
{
    const SimParamRecord& p = st_.SimParam;
    const auto s = static_cast<size_t>(seat_);
    // The engines take every calculation type but 1 as Multiply, and so does the window.
    opttde_[p.CustomTCMode(s) == 1 ? 1 : 0]->setChecked(true);
    const int n = std::clamp<int>(p.CustomTCRows(s), 0, custom::kMaxRows);
    setRows(n);
    filling_ = true;
    // As the spin box does not go below kMinRows, the grid can have more rows than n; the loop
    // fills the stored ones.
    for (int i = 0; i < n && i + 1 < G10_->rowCount(); ++i) {
        // Seven seats share each table row, so row i of seat s is at 7 * i + s: row 3 of seat 2 is
        // element 23.
        setCell(i + 1, 0, Q(custom::CellText(p.CustomTCDecks(static_cast<size_t>(7 * i) + s))));
        setCell(i + 1, 3, Q(custom::CellText(p.CustomTCFactor(static_cast<size_t>(7 * i) + s))));
    }
    filling_ = false;
    // Called by hand because setChecked does not emit clicked; it writes the headings for the type
    // just set.
    opttde_Click();
    DoStuff();
}

void frmCustTC::opttde_Click()
{
    filling_ = true;
    setCell(0, 0, QStringLiteral("Set Decks"));
    setCell(0, 1, QStringLiteral("Deck Range"));
    setCell(0, 2, QStringLiteral("Card Range"));
    setCell(0, 3, opttde_[0]->isChecked() ? QStringLiteral("Multiplier") : QStringLiteral("Divisor"));
    for (int c = 0; c < 4; ++c)
        G10_->item(0, c)->setFlags(Qt::ItemIsEnabled);
    filling_ = false;
}

bool frmCustTC::ChkSave()
{
    // Takes in a cell still being edited, whose typed text is not in its item yet.
    CommitEdit(G10_);
    std::vector<custom::TrueCountRow> rows;
    for (int r = 1; r <= sp_->value(); ++r)
        rows.push_back({S(cell(r, 0)), S(cell(r, 3))});
    // The failure's row already counts the heading, so it goes to fail unchanged.
    if (auto f = custom::ChkSaveTrueCount(rows, opttde_[1]->isChecked(), seat_, st_.SimParam)) {
        fail(f->message, f->row, f->col);
        return false;
    }
    return true;
}


// ---------------------------------------------------------------------------------------------

frmCustBP::frmCustBP(ProgramState& st, QWidget* parent) : CustomTableWindow(st, 5, "complex.html", parent)
{
    setObjectName(QStringLiteral("frmCustBP"));
    setWindowTitle(QStringLiteral("Big Player Entry Table"));
    build(QStringLiteral("Create a table of Big Player entry conditions. Click on the ? for Help."), nullptr);
    if (st_.SimParam.BigPlayerRows() == 0)
        StoreDefaultBigPlayerTable(st_.SimParam);
    fill();
}

void frmCustBP::fill()
{
    const SimParamRecord& p = st_.SimParam;
    const int n = std::clamp<int>(p.BigPlayerRows(), 0, custom::kMaxRows);
    setRows(n);
    filling_ = true;
    const char* headings[] = {"Set Decks", "Deck Range", "Card Range", "Count 1", "Count 2"};
    for (int c = 0; c < 5; ++c) {
        setCell(0, c, QString::fromUtf8(headings[c]));
        G10_->item(0, c)->setFlags(Qt::ItemIsEnabled);
    }
    for (int i = 0; i < n && i + 1 < G10_->rowCount(); ++i) {
        const auto r = static_cast<size_t>(i);
        setCell(i + 1, 0, Q(custom::CellText(p.BigPlayerDecks(r))));
        setCell(i + 1, 3, QString::number(p.BigPlayerCol3(r)));
        setCell(i + 1, 4, QString::number(p.BigPlayerCol4(r)));
    }
    filling_ = false;
    DoStuff();
}

bool frmCustBP::ChkSave()
{
    CommitEdit(G10_);
    std::vector<custom::BigPlayerRow> rows;
    for (int r = 1; r <= sp_->value(); ++r)
        rows.push_back({S(cell(r, 0)), S(cell(r, 3)), S(cell(r, 4))});
    // rows is passed to be changed: counts come back rounded half to even, so 2.5 becomes 2 and
    // 3.5 becomes 4.
    const std::optional<custom::CheckFailure> f = custom::ChkSaveBigPlayer(rows, st_.SimParam);
    // The counts checked so far show rounded, whether or not a later check failed.
    filling_ = true;
    for (size_t i = 0; i < rows.size(); ++i) {
        setCell(static_cast<int>(i) + 1, 3, Q(rows[i].count1));
        setCell(static_cast<int>(i) + 1, 4, Q(rows[i].count2));
    }
    filling_ = false;
    if (f) {
        fail(f->message, f->row, f->col);
        return false;
    }
    return true;
}


Status frmCustTC::loadRecord(const CustomTableRecord& rec, const std::string& file)
{
    return LoadTrueCountTable(rec, seat_, st_.SimParam, file);
}

CustomTableRecord frmCustTC::savedRecord() const { return TrueCountTable(st_.SimParam, seat_); }

Status frmCustBP::loadRecord(const CustomTableRecord& rec, const std::string& file)
{
    return LoadBigPlayerTable(rec, st_.SimParam, file);
}

// Built from the record, so after ChkSave it holds the rounded counts.
CustomTableRecord frmCustBP::savedRecord() const { return BigPlayerTable(st_.SimParam); }

} // namespace kel
