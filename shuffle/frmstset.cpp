/*
 * Edits the shuffle-tracking fields of st_.SimParam: the tracking zones, some options and, for
 * case 0 (poor slug) and case 1 (rich slug), a play zone with a count table or a fixed-bet table.
 * LoadIt copies the record into the controls, cellEdited checks each edit, and storeControls
 * copies the controls back before a file is saved or the window closes. Count cells, bet cells and
 * the neutral count go into the record at once, because refreshTables redraws from it. Filling
 * cells fires the same signals as typing, so loading_ must be true meanwhile. However the window
 * is closed, its controls are stored.
 */
#include "shuffle/frmstset.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/vbnum.h"
#include "platform/dialogs.h"
#include "shuffle/frmnrs2.h"
#include "shuffle/trackset.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/rangespinbox.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

constexpr int kOldText = Qt::UserRole; // the text a cell goes back to when an edit is refused
// The position is both the radio button's id and the number stored in the record (0 disabled, 1
// counting, 2 fixed bets), so a new order would change what stored set-ups mean.
const char* kModes[] = {"Disabled", "Counting", "Fixed Bets"};
// The position is stored as kStatsShown. The constructor's range check counts on five entries and
// has to change with this list.
const char* kStats[] = {"Display All stats", "Display PlayZone 1 stats", "Display PlayZone 2 stats",
                        "Display All PlayZone Stats", "Display non-PlayZone Stats"};

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QTableWidget* g, int row, int col)
{
    const QTableWidgetItem* it = g->item(row, col);
    // A cell that was never filled has no item and reads as empty text.
    return it ? it->text().toStdString() : std::string();
}

QTableWidget* Grid(const QString& name, const QStringList& headings, int rows, QWidget* parent)
{
    auto* g = new QTableWidget(rows, int(headings.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(headings);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

QSpinBox* Spin(const QString& name, int lo, int hi, QWidget* parent)
{
    auto* s = new BoxSpinBox(parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    return s;
}

QPushButton* Button(const char* caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    return b;
}

std::string Padded(std::string name)
{
    // Cuts a longer name and fills a shorter one with spaces, so the text always covers one whole
    // 24-character name slot of the record.
    name.resize(24, ' ');
    return name;
}

} // namespace

// Builds both cases in one loop, so index c means the same case in every widget array. The record
// is opened and loaded last, because LoadIt writes to all these controls and relies on the
// connections made here.
frmSTSet::frmSTSet(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmSTSet"));
    setWindowTitle(QStringLiteral("Shuffe Tracking"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);

    auto* zones = new QGroupBox(QStringLiteral("Tracking Zones"), this);
    zones->setObjectName(QStringLiteral("SSPanel1(0)"));
    auto* zonesLayout = new QVBoxLayout(zones);
    GTZ_ = Grid(QStringLiteral("GTZ"), {QString(), QStringLiteral("Zone1"), QStringLiteral("Zone2"), QStringLiteral("Error")}, 2, zones);
    GTZ_->setMinimumHeight(90);
    zonesLayout->addWidget(GTZ_);
    top->addWidget(zones, 1);

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    options->setObjectName(QStringLiteral("SSPanel1(1)"));
    auto* opt = new QGridLayout(options);
    auto label = [](const char* text, const QString& name, QWidget* parent) {
        auto* l = new QLabel(QString::fromUtf8(text), parent);
        l->setObjectName(name);
        return l;
    };
    spnSeat_ = Spin(QStringLiteral("spnSeat"), 1, 7, options);
    STNeutral_ = Spin(QStringLiteral("STNeutral"), -40, 40, options);
    STPerc_[0] = Spin(QStringLiteral("STPerc(0)"), 0, 100, options);
    STPerc_[1] = Spin(QStringLiteral("STPerc(1)"), 0, 100, options);
    STPerc_[2] = Spin(QStringLiteral("STPerc(2)"), -70, 70, options);
    opt->addWidget(label("Player", QStringLiteral("Label1(1)"), options), 0, 0);
    opt->addWidget(spnSeat_, 0, 1);
    opt->addWidget(label("Neutral Count", QStringLiteral("Label1(0)"), options), 0, 2);
    opt->addWidget(STNeutral_, 0, 3);
    // The three boxes read as one sentence: two percentages from 0 to 100 and a threshold from -70
    // to 70. They are stored side by side in kCutPercent in that order.
    auto* cut = new QHBoxLayout;
    cut->addWidget(label("Cut", QStringLiteral("Label1(6)"), options));
    cut->addWidget(STPerc_[0]);
    cut->addWidget(label("%", QStringLiteral("Label1(7)"), options));
    cut->addWidget(STPerc_[1]);
    cut->addWidget(label("% when >=", QStringLiteral("Label1(8)"), options));
    cut->addWidget(STPerc_[2]);
    opt->addLayout(cut, 1, 0, 1, 4);
    top->addWidget(options, 1);

    auto* cases = new QHBoxLayout;
    outer->addLayout(cases, 1);
    const QString panelNames[] = {QStringLiteral("Panel3d1(4)"), QStringLiteral("Panel3d1(0)")};
    const QString modeNames[] = {QStringLiteral("STEnable(%1)"), QStringLiteral("STEnable2(%1)")};
    const QString skipLabels[] = {QStringLiteral("Label1(3)"), QStringLiteral("Label1(2)")};
    const QString rowLabels[] = {QStringLiteral("Label1(4)"), QStringLiteral("Label1(5)")};
    for (int c = 0; c < 2; ++c) {
        const auto i = size_t(c);
        panel_[i] = new QGroupBox(c == 0 ? QStringLiteral("If Tracking Zone RC >= 0 (Poor slug) ")
                                         : QStringLiteral("If Tracking Zone RC < 0 (Rich slug) "),
                                  this);
        panel_[i]->setObjectName(panelNames[c]);
        auto* v = new QVBoxLayout(panel_[i]);
        auto* modes = new QHBoxLayout;
        mode_[i] = new QButtonGroup(this);
        for (int m = 0; m < 3; ++m) {
            auto* b = new QRadioButton(QString::fromUtf8(kModes[m]), panel_[i]);
            b->setObjectName(modeNames[c].arg(m));
            mode_[i]->addButton(b, m);
            modes->addWidget(b);
        }
        v->addLayout(modes);
        auto* spins = new QHBoxLayout;
        skipLabel_[i] = label(" Skip", skipLabels[c], panel_[i]);
        STSkip_[i] = Spin(QStringLiteral("STSkip(%1)").arg(c), 0, 10, panel_[i]);
        rowsLabel_[i] = label("Rows", rowLabels[c], panel_[i]);
        // The range keeps at least one row in the tables and never asks for more than kMaxRows.
        SpnRC_[i] = Spin(QStringLiteral("SpnRC(%1)").arg(c), 1, trk::kMaxRows, panel_[i]);
        spins->addWidget(skipLabel_[i]);
        spins->addWidget(STSkip_[i]);
        spins->addWidget(rowsLabel_[i]);
        spins->addWidget(SpnRC_[i]);
        spins->addStretch(1);
        v->addLayout(spins);
        GPZ_[i] = Grid(QStringLiteral("GPZ(%1)").arg(c), {QString(), QStringLiteral("Card"), QStringLiteral("Error")}, 5, panel_[i]);
        GPZ_[i]->setMinimumHeight(170);
        v->addWidget(GPZ_[i]);
        GPRC_[i] = Grid(QStringLiteral("GPRC(%1)").arg(c), {QStringLiteral("RC"), QStringLiteral("Mult"), QStringLiteral("Add")}, 1, panel_[i]);
        GPBet_[i] = Grid(QStringLiteral("GPBet(%1)").arg(c), {QStringLiteral("RC"), QStringLiteral("Units"), QStringLiteral("Hands")}, 1, panel_[i]);
        v->addWidget(GPRC_[i], 1); // the mode shows one of the two in the same place
        v->addWidget(GPBet_[i], 1);
        auto* strat = new QGridLayout;
        auto* playBtn = Button("Playing", QStringLiteral("SSPlay(%1)").arg(c), panel_[i]);
        auto* betBtn = Button("Betting", QStringLiteral("SSBet(%1)").arg(c), panel_[i]);
        play_[i] = label("", QStringLiteral("SSPanel10(%1)").arg(c), panel_[i]);
        bet_[i] = label("", QStringLiteral("SSPanel11(%1)").arg(c), panel_[i]);
        for (QLabel* l : {play_[i], bet_[i]}) {
            l->setTextFormat(Qt::PlainText);
            l->setAutoFillBackground(true);
            l->setStyleSheet(QStringLiteral("background-color: rgb(0, 255, 0); color: black;"));
            // W is among the widest letters, so half the width of 24 of them leaves room for an
            // ordinary 24-character name.
            l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(24, QChar('W'))) / 2);
        }
        strat->addWidget(playBtn, 0, 0);
        strat->addWidget(play_[i], 0, 1);
        strat->addWidget(betBtn, 1, 0);
        strat->addWidget(bet_[i], 1, 1);
        v->addLayout(strat);
        cases->addWidget(panel_[i], 1);

        // A strategy button whose window is not registered is greyed and says why; its click
        // handler makes the same test again.
        if (!Entries().frmsystems) {
            playBtn->setEnabled(false);
            playBtn->setToolTip(QStringLiteral("The playing-strategy attach window is not available yet."));
        }
        if (!Entries().FRMSIMBET) {
            betBtn->setEnabled(false);
            betBtn->setToolTip(QStringLiteral("The betting-strategy window is not available yet."));
        }
        connect(playBtn, &QPushButton::clicked, this, [this, c] { SSPlay_Click(c); });
        connect(betBtn, &QPushButton::clicked, this, [this, c] { SSBet_Click(c); });
        // This signal comes from a user's click only, not from setChecked, so LoadIt has to call
        // applyMode itself.
        connect(mode_[i], &QButtonGroup::idClicked, this, [this, c](int) { applyMode(c); });
        connect(STSkip_[i], &QSpinBox::valueChanged, this, [this] { updateCaptions(); });
        // This one also fires when LoadIt sets the value, so refreshTables must work in the middle
        // of a load.
        connect(SpnRC_[i], &QSpinBox::valueChanged, this, [this, c] { refreshTables(c); });
        for (QTableWidget* g : {GPZ_[i], GPRC_[i], GPBet_[i]})
            connect(g, &QTableWidget::itemChanged, this, [this, g](QTableWidgetItem* it) { cellEdited(g, it); });
    }
    connect(GTZ_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) { cellEdited(GTZ_, it); });
    connect(STNeutral_, &QSpinBox::valueChanged, this, [this] { updateCaptions(); });

    auto* bottom = new QHBoxLayout;
    Combo1_ = new QComboBox(this);
    Combo1_->setObjectName(QStringLiteral("Combo1"));
    for (const char* item : kStats)
        Combo1_->addItem(QString::fromUtf8(item));
    auto* nrs = Button("&NRS", QStringLiteral("SSCommand1"), this);
    auto* load = Button("&Load", QStringLiteral("SSLoad"), this);
    auto* save = Button("&Save", QStringLiteral("SSSave"), this);
    auto* ok = Button("&OK", QStringLiteral("cmdOptOK"), this);
    auto* cmdhelp = Button("?", QStringLiteral("cmdhelp"), this);
    cmdhelp->setFixedWidth(32);
    KeepOwnColours(cmdhelp);
    bottom->addWidget(Combo1_, 1);
    for (QPushButton* b : {nrs, load, save, ok, cmdhelp})
        bottom->addWidget(b);
    outer->addLayout(bottom);
    connect(nrs, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(load, &QPushButton::clicked, this, [this] { SSLoad_Click(); });
    connect(save, &QPushButton::clicked, this, [this] { SSSave_Click(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cmdhelp, &QPushButton::clicked, this, [this] { ShowHelpPage(this, st_, "shuffletracking.html"); });

    // Opening.
    ApplyTheme(this, st_);
    const int shown = st_.SimParam.i16(trk::kStatsShown);
    // A stored value outside 0 to 4 selects the first entry, and closing the window then stores 0.
    Combo1_->setCurrentIndex(shown >= 0 && shown < 5 ? shown : 0);
    // A damaged set-up is not shown: the window starts from the defaults and says why.
    if (const std::string damage = OpenTrackingSetup(st_.SimParam); !damage.empty())
        ShowMessage("The shuffle-tracking set-up of this configuration is damaged: " + damage +
                        " The window shows the defaults instead; click OK to keep them.",
                    this);
    LoadIt();
}

// Writes a cell from code and remembers the text as the one to go back to after a refused edit.
// Both setText and setData fire itemChanged, so the caller must have set loading_, or cellEdited
// would take the fill for typing.
void frmSTSet::setCell(QTableWidget* grid, int row, int col, const std::string& text)
{
    QTableWidgetItem* it = grid->item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        grid->setItem(row, col, it);
    }
    it->setText(Q(text));
    it->setData(kOldText, Q(text));
    // Row names in the zone grids are aligned left; the RC labels in column 0 of the count and bet
    // tables are centred like the values.
    const bool rowText = col == 0 && (grid == GTZ_ || grid == GPZ_[0] || grid == GPZ_[1]);
    it->setTextAlignment(rowText ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignCenter));
    // Column 0 holds labels, so edits reach cellEdited only from column 1 on.
    if (col == 0)
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
}

void frmSTSet::LoadIt()
{
    const SimParamRecord& p = st_.SimParam;
    // While this is set, the signals fired by the calls below neither check cells nor write the
    // neutral count back to the record being read.
    loading_ = true;
    STNeutral_->setValue(p.i16(trk::kNeutralCount));
    for (size_t i = 0; i < 3; ++i)
        STPerc_[i]->setValue(p.i16(trk::kCutPercent, i));
    // The record holds the seat in steps of ten from 0: a stored 30 shows as player 4, and
    // storeControls turns 4 back into (4 - 1) * 10 = 30.
    spnSeat_->setValue(p.i16(trk::kSeat) / 10 + 1);
    const char* zoneRows[] = {"Cut", "Start Card", "Length (Playing)", "Pseudo-Length", "Adjustment"};
    for (int c = 0; c < 2; ++c) {
        const auto i = size_t(c);
        // A stored mode without a button changes no selection. If none was checked before,
        // checkedId stays -1 and storeControls leaves the stored mode alone.
        if (QAbstractButton* b = mode_[i]->button(p.i16(trk::kMode, i)))
            b->setChecked(true);
        // The record has four name slots of 24 characters: playing for cases 0 and 1, then betting
        // for cases 0 and 1. The betting name of case 1 is slot 3, at offset 72.
        play_[i]->setText(Q(ShownLine(p.text(trk::kStratName + 24 * i, 24))));
        bet_[i]->setText(Q(ShownLine(p.text(trk::kStratName + 24 * (2 + i), 24))));
        SpnRC_[i]->setValue(p.i16(trk::kRows, i));
        STSkip_[i]->setValue(p.i16(trk::kSkip, i));
        for (int r = 0; r < 5; ++r) {
            setCell(GPZ_[i], r, 0, zoneRows[r]);
            // The first four rows are shown as plain integers; the Adjustment row has its own text
            // form, and storeControls makes the same split when it reads them back.
            if (r < 4) {
                setCell(GPZ_[i], r, 1, std::to_string(p.i16(trk::kPlayZone, trk::PlayZoneIndex(c, r))));
                setCell(GPZ_[i], r, 2, std::to_string(p.i16(trk::kPlayZoneError, trk::PlayZoneIndex(c, r))));
            } else {
                setCell(GPZ_[i], r, 1, AdjustmentText(p.i16(trk::kPlayZone, trk::PlayZoneIndex(c, r))));
                setCell(GPZ_[i], r, 2, AdjustmentText(p.i16(trk::kPlayZoneError, trk::PlayZoneIndex(c, r))));
            }
        }
    }
    const char* tzRows[] = {"Start Card", "Length"};
    for (int z = 0; z < 2; ++z) {
        setCell(GTZ_, z, 0, tzRows[z]);
        setCell(GTZ_, z, 1, std::to_string(p.i16(trk::kTrackZone1, size_t(z))));
        setCell(GTZ_, z, 2, std::to_string(p.i16(trk::kTrackZone2, size_t(z))));
        setCell(GTZ_, z, 3, std::to_string(p.i16(trk::kTrackError, size_t(z))));
    }
    loading_ = false;
    // Each call fills the values of one case only, so both are needed. Calls made while the row
    // boxes were being set may have used the other case's old row count, and these put that right.
    refreshTables(1);
    refreshTables(0);
    updateCaptions();
    applyMode(0);
    applyMode(1);
}

// Sets the row counts and RC labels of both cases, but the values of case c only. Values come from
// the record, so an edit that is not stored there would be lost; cellEdited therefore stores count
// and bet cells at once.
void frmSTSet::refreshTables(int c)
{
    const SimParamRecord& p = st_.SimParam;
    // The flag goes back to what it was, not to false: during LoadIt a row box can trigger this
    // method, and clearing the flag would make the rest of that load look like typing.
    const bool was = loading_;
    loading_ = true;
    // Read from the record, not from the box, so updateCaptions has to store a new neutral count
    // before it calls this method.
    const int neutral = p.i16(trk::kNeutralCount);
    for (int k = 0; k < 2; ++k) {
        const auto i = size_t(k);
        const int rows = SpnRC_[i]->value();
        // Rows cut off here keep their values in the record. Going from 6 rows to 4 and back to 6
        // shows rows 5 and 6 as they were, since storeControls writes only the rows present.
        GPRC_[i]->setRowCount(rows);
        GPBet_[i]->setRowCount(rows);
        for (int b = 1; b <= rows; ++b) {
            setCell(GPRC_[i], b - 1, 0, TrackRowLabel(k, b, rows, neutral));
            setCell(GPBet_[i], b - 1, 0, TrackRowLabel(k, b, rows, neutral));
        }
    }
    const auto i = size_t(c);
    for (int b = 0; b < SpnRC_[i]->value(); ++b) {
        // Multipliers and addends are stored with the opposite sign: a stored -1.5 shows as 1.5.
        // The two places that store them negate again.
        for (int k = 0; k < 2; ++k)
            setCell(GPRC_[i], b, k + 1, BoxText(SingleText(-p.f32(trk::kCountTable, trk::CountIndex(b, c, k)))));
        // One stored number holds both units and hands, so the two cells of a row come from a
        // single decode.
        const FixedBet bet = DecodeFixedBet(p.i16(trk::kFixedBet, trk::BetIndex(b, c)));
        setCell(GPBet_[i], b, 1, std::to_string(bet.units));
        setCell(GPBet_[i], b, 2, std::to_string(bet.hands));
    }
    loading_ = was;
}

// Runs when the neutral count or a skip box changes. The titles follow the boxes even during a
// load, but the record is written only after a user's change.
void frmSTSet::updateCaptions()
{
    panel_[0]->setTitle(Q(TrackCaseCaption(0, STNeutral_->value(), STSkip_[0]->value())));
    panel_[1]->setTitle(Q(TrackCaseCaption(1, STNeutral_->value(), STSkip_[1]->value())));
    if (loading_)
        return;
    st_.SimParam.setI16(trk::kNeutralCount, static_cast<int16_t>(STNeutral_->value()));
    // Case 0 is enough here: the call renews the RC labels of both cases, and only the labels
    // depend on the neutral count.
    refreshTables(0);
}

void frmSTSet::applyMode(int c)
{
    const auto i = size_t(c);
    const int mode = mode_[i]->checkedId();
    // No button is checked, so there is no mode to show and the widgets stay as they are.
    if (mode < 0)
        return;
    const bool on = mode != 0;
    GPZ_[i]->setVisible(on);
    GPRC_[i]->setVisible(mode == 1);
    GPBet_[i]->setVisible(mode == 2);
    for (QWidget* w : {static_cast<QWidget*>(SpnRC_[i]), static_cast<QWidget*>(STSkip_[i]),
                       static_cast<QWidget*>(rowsLabel_[i]), static_cast<QWidget*>(skipLabel_[i])})
        w->setVisible(on);
    // Fixed bets do not use the Pseudo-Length and Adjustment rows. They are only hidden: their
    // cells keep their text and are still stored on closing.
    if (on) {
        GPZ_[i]->setRowHidden(3, mode == 2);
        GPZ_[i]->setRowHidden(4, mode == 2);
    }
}

// Checks one typed cell. Count and bet cells are stored at once; zone cells are only checked here
// and reach the record through storeControls. A refused edit gets its old text back and leaves the
// record unchanged.
void frmSTSet::cellEdited(QTableWidget* grid, QTableWidgetItem* item)
{
    if (loading_)
        return;
    const int row = item->row(), col = item->column();
    const std::string typed = item->text().toStdString();
    const QString old = item->data(kOldText).toString();
    const bool isBet = grid == GPBet_[0] || grid == GPBet_[1];
    const bool isCount = grid == GPRC_[0] || grid == GPRC_[1];
    const bool isAdjustment = (grid == GPZ_[0] || grid == GPZ_[1]) && row == 4;
    // The tracking zone grid belongs to neither case and gets 0 here, which its branch below does
    // not use.
    const int c = (grid == GPZ_[1] || grid == GPRC_[1] || grid == GPBet_[1]) ? 1 : 0;

    // The old text is put back with loading_ set, because setText would otherwise call cellEdited
    // again for the restored value.
    auto refuse = [&](const std::string& message) {
        loading_ = true;
        item->setText(old);
        loading_ = false;
        ShowMessage(message, this);
    };
    // The result's text has two uses: the message when the edit is refused, and the text to show
    // in the cell when it is accepted.
    const CellEdit e = EditTrackCell(typed, !isCount && !isAdjustment);
    if (!e.ok)
        return refuse(e.text);

    if (isBet) {
        // Units and hands share one code, so the column that was not edited is read from the grid
        // and the pair is checked together. Editing hands to 2 beside 5 units encodes the pair (5,
        // 2).
        const double units = col == 1 ? e.value : BoxVal(S(grid, row, 1));
        const double hands = col == 2 ? e.value : BoxVal(S(grid, row, 2));
        int16_t code = 0;
        if (Status st = EncodeFixedBet(units, hands, code); !st)
            return refuse(st.message());
        st_.SimParam.setI16(trk::kFixedBet, trk::BetIndex(row, c), code);
    } else if (isCount) {
        // A number can fit a double and still be too big for the record's float: 1e39 becomes
        // infinity here and is refused before anything is stored.
        const float v = -static_cast<float>(e.value);
        if (!std::isfinite(v))
            return refuse("The value is too large.");
        st_.SimParam.setF32(trk::kCountTable, trk::CountIndex(row, c, col - 1), v);
    } else if (isAdjustment) {
        // The limits in the message are those of a signed 16-bit integer divided by 100.
        if (!AdjustmentToInt(e.text))
            return refuse("The Adjustment must lie between -327.68 and 327.67.");
    } else if (!TrackCellToInt(e.text)) {
        return refuse("The value must lie between -32768 and 32767.");
    }
    // The accepted text may differ from what was typed, so it is written back and becomes the text
    // a later refused edit returns to. Both calls fire itemChanged, hence the flag.
    loading_ = true;
    item->setText(Q(e.text));
    item->setData(kOldText, Q(e.text));
    loading_ = false;
}

// Copies the controls into the record in memory and writes no file. The strategy names and numbers
// are not included, because the playing and betting buttons handle them.
void frmSTSet::storeControls()
{
    SimParamRecord& p = st_.SimParam;
    p.setI16(trk::kNeutralCount, static_cast<int16_t>(STNeutral_->value()));
    p.setI16(trk::kStatsShown, static_cast<int16_t>(Combo1_->currentIndex()));
    for (size_t i = 0; i < 2; ++i)
        if (mode_[i]->checkedId() >= 0)
            p.setI16(trk::kMode, i, static_cast<int16_t>(mode_[i]->checkedId()));
    p.setI16(trk::kSeat, static_cast<int16_t>((spnSeat_->value() - 1) * 10));
    for (size_t i = 0; i < 3; ++i)
        p.setI16(trk::kCutPercent, i, static_cast<int16_t>(STPerc_[i]->value()));
    // Every cell was checked when its edit ended, so the conversions below fit their fields.
    for (int c = 0; c < 2; ++c) {
        const auto i = size_t(c);
        for (int r = 0; r < 5; ++r) {
            // Rows 0 to 3 and the Adjustment row use different conversions, matching the split in
            // LoadIt.
            auto conv = r < 4 ? TrackCellToInt : AdjustmentToInt;
            p.setI16(trk::kPlayZone, trk::PlayZoneIndex(c, r), conv(S(GPZ_[i], r, 1)).value_or(0));
            p.setI16(trk::kPlayZoneError, trk::PlayZoneIndex(c, r), conv(S(GPZ_[i], r, 2)).value_or(0));
        }
        // Only the rows present are written, so record entries beyond the chosen row count keep
        // their values.
        for (int b = 0; b < GPRC_[i]->rowCount(); ++b) {
            for (int k = 0; k < 2; ++k)
                p.setF32(trk::kCountTable, trk::CountIndex(b, c, k), -static_cast<float>(BoxVal(S(GPRC_[i], b, k + 1))));
            int16_t code = 0;
            // A pair that cannot be encoded leaves the stored bet of that row as it was.
            if (EncodeFixedBet(BoxVal(S(GPBet_[i], b, 1)), BoxVal(S(GPBet_[i], b, 2)), code))
                p.setI16(trk::kFixedBet, trk::BetIndex(b, c), code);
        }
        p.setI16(trk::kRows, i, static_cast<int16_t>(SpnRC_[i]->value()));
        p.setI16(trk::kSkip, i, static_cast<int16_t>(STSkip_[i]->value()));
    }
    for (int z = 0; z < 2; ++z) {
        p.setI16(trk::kTrackZone1, size_t(z), TrackCellToInt(S(GTZ_, z, 1)).value_or(0));
        p.setI16(trk::kTrackZone2, size_t(z), TrackCellToInt(S(GTZ_, z, 2)).value_or(0));
        p.setI16(trk::kTrackError, size_t(z), TrackCellToInt(S(GTZ_, z, 3)).value_or(0));
    }
}

// The controls are stored before the dialog finishes, so whoever waits for it finds the record up
// to date. OK, the close box and Esc all come through here, so none of them discards the edits.
void frmSTSet::done(int r)
{
    storeControls();
    QDialog::done(r);
}

void frmSTSet::SSLoad_Click()
{
    const QString path = Dialogs().openFileName(this, QStringLiteral("Open ST Tables"),
                                                QString::fromStdString(st_.DataFolder.string()), QStringLiteral("*.nrs"));
    if (path.isEmpty())
        return ShowMessage("Canceled", this);
    // The file is read into a local record first, so a cancelled dialog or a failed read leaves
    // the set-up and the window unchanged.
    TrackingRecord rec;
    if (Status s = ReadTrackingFile(path.toStdString(), rec); !s)
        return ShowMessage(s.message(), this);
    TrackingToParam(rec, st_.SimParam);
    // Refills the controls from the record, which replaces changes not stored yet. The statistics
    // choice in Combo1_ is not part of LoadIt and stays as it is.
    LoadIt();
}

void frmSTSet::SSSave_Click()
{
    // The file holds what the window shows, not only what was stored so far.
    storeControls();
    // Taken after storeControls and before the dialog. Cancelling writes no file, but the record
    // keeps the values just stored.
    const TrackingRecord rec = TrackingFromParam(st_.SimParam);
    QString path = Dialogs().saveFileName(this, QStringLiteral("Create/Save to an ST File"),
                                          QString::fromStdString(st_.DataFolder.string()), QStringLiteral("*.nrs"));
    if (path.isEmpty())
        return ShowMessage("Canceled", this);
    // A name typed without an extension gets the one the dialog's filter names, so Load lists it.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".nrs");
    if (Status s = WriteTrackingFile(path.toStdString(), rec); !s)
        return ShowMessage(s.message(), this);
    ShowMessage("Saved", this);
}

void frmSTSet::SSCommand1_Click()
{
    // The calculator works on the same program state and is modal, so this window waits until it
    // closes.
    frmNRS2 calc(st_, this);
    calc.exec();
}

// Lets the user attach a playing strategy to case c. The strategy window works on the program's
// own strategy number, so that number is lent to the case for the call and put back on both ways
// out.
void frmSTSet::SSPlay_Click(int c)
{
    if (!Entries().frmsystems)
        return;
    const auto i = size_t(c);
    UserSettingsRecord& us = st_.UserSettings;
    st_.StratDecks = us.DeckClass();
    const int16_t kept = us.StratNo();
    // Set before the call, so the strategy window starts from the strategy this case has now.
    us.setStratNo(st_.SimParam.i16(trk::kStratNo, i));
    us.setIndexRange(0, 99);
    us.setIndexRange(1, -99);
    Entries().frmsystems();
    if (st_.AttachCancelled == -99) { // left without attaching: the zone keeps its strategy
        us.setStratNo(kept);
        return;
    }
    // The record gets the padded name, so nothing of a longer earlier name is left in the slot;
    // the label shows the name without the padding.
    const std::string name = Padded(st_.CurStratName);
    play_[i]->setText(Q(ShownLine(st_.CurStratName)));
    st_.SimParam.setText(trk::kStratName + 24 * i, 24, name);
    // The chosen number must be read before the next line puts the program's own number back.
    st_.SimParam.setI16(trk::kStratNo, i, us.StratNo());
    us.setStratNo(kept);
}

// Lets the user attach a betting strategy to case c, lending the first betting strategy number in
// the same way as SSPlay_Click does with the playing one. The state fields set here direct the
// betting window and must be in place before it is called.
void frmSTSet::SSBet_Click(int c)
{
    if (!Entries().FRMSIMBET)
        return;
    // Betting strategies follow the two playing ones, so case 0 uses slot 2 and case 1 uses slot
    // 3, for the number as well as for the name.
    const auto slot = size_t(2 + c);
    st_.BetStratDirty = 0;
    const int16_t kept = st_.BetStratNo[0];
    st_.BetStratNo[0] = st_.SimParam.i16(trk::kStratNo, slot);
    st_.AttachMode = -1;
    st_.UserStratTree = -1;
    st_.ZoneBetSlot = static_cast<int16_t>(slot);
    Entries().FRMSIMBET();
    // The fields go back to 0 and the lent number to its old value whatever the user did, so a
    // later use of the betting window is not taken for a zone's.
    st_.ZoneBetSlot = 0;
    st_.UserStratTree = 0;
    st_.BetStratNo[0] = kept;
    st_.AttachMode = 0;
    // The betting window stores an attached strategy in the record itself.
    bet_[size_t(c)]->setText(Q(ShownLine(st_.SimParam.text(trk::kStratName + 24 * slot, 24))));
}

} // namespace kel
