/*
 * Edits the betting side count of one seat in a small grid: the values of the ten card ranks and
 * the initial running count. The constructor reads the seat's cells into grid row 2, and done
 * reads that row back and stores it, whichever way the dialog is closed. OK first sends the
 * current cell through G10_Validate, which keeps the window open when the text is not accepted.
 */
#include "setup/frmbetsc.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "setup/betsidecount.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/theme.h"

namespace kel {

namespace {

// A heading cell: it is enabled and nothing more, so it can be neither selected nor edited.
QTableWidgetItem* Fixed(const QString& text)
{
    auto* it = new QTableWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled);
    it->setTextAlignment(Qt::AlignCenter);
    it->setBackground(QColor(224, 224, 224));
    return it;
}

} // namespace

// The seat is brought into 0 to 6 before anything is read with it, so a seat of 9 becomes 6.
frmBetSC::frmBetSC(ProgramState& st, int seat, QWidget* parent) : QDialog(parent), st_(st), seat_(std::clamp(seat, 0, 6))
{
    setObjectName(QStringLiteral("frmBetSC"));
    setWindowTitle(QStringLiteral("Betting Side Count"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("Select the cards to be side-counted for betting. The total side-count is added "
                                           "to the running count for betting purposes. "),
                            this);
    hint->setObjectName(QStringLiteral("SSPanel1(3)"));
    hint->setWordWrap(true);
    hint->setFrameShape(QFrame::Panel);
    hint->setFrameShadow(QFrame::Sunken);
    hint->setMargin(6);
    outer->addWidget(hint);

    G10_ = new QTableWidget(3, 12, this);
    G10_->setObjectName(QStringLiteral("G10"));
    G10_->horizontalHeader()->hide();
    G10_->verticalHeader()->hide();
    // With column 0 hidden, a column's number is also its index in the cells: 1 is the ace, 10 the
    // ten and 11 the IRC.
    G10_->setColumnHidden(0, true);
    G10_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    G10_->setSpan(0, 1, 1, 11);
    G10_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    G10_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are off, so the height has to hold all three rows.
    G10_->setFixedHeight(3 * G10_->verticalHeader()->defaultSectionSize() + 4);
    G10_->setMinimumWidth(520);
    outer->addWidget(G10_);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdExit2"));
    buttons->addStretch();
    buttons->addWidget(ok);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmBetSC::cmdExit2_Click);

    ApplyTheme(this, st_);
    G10_->setItem(0, 1, Fixed(QStringLiteral("Card Point Values")));
    const custom::SideCountCells cells = custom::BetSideCountCells(st_.SimSetup, seat_);
    for (int c = 1; c <= 11; ++c) {
        const QString heading = c == 1 ? QStringLiteral("A") : c == 11 ? QStringLiteral("IRC") : QString::number(c);
        G10_->setItem(1, c, Fixed(heading));
        auto* value = new QTableWidgetItem(QString::fromStdString(cells[static_cast<size_t>(c)]));
        value->setTextAlignment(Qt::AlignCenter);
        G10_->setItem(2, c, value);
    }
    G10_->setCurrentCell(2, 1);
}

bool frmBetSC::G10_Validate()
{
    QTableWidgetItem* it = G10_->currentItem();
    // Without a current cell, or on a heading row, there is nothing to check, and true lets the
    // window close.
    if (!it || it->row() != 2)
        return true;
    // Leaving the cell ends an edit under way with the text typed so far; the cell stays current.
    G10_->setCurrentItem(nullptr);
    G10_->setCurrentItem(it);
    const std::optional<std::string> text = custom::ValidateSideCountCell(it->text().trimmed().toStdString());
    if (!text) {
        ShowMessage(custom::kNonNumericCharacter, this);
        G10_->setFocus();
        return false;
    }
    it->setText(QString::fromStdString(*text));
    return true;
}

void frmBetSC::cmdExit2_Click()
{
    if (G10_Validate())
        close();
}

void frmBetSC::done(int r)
{
    G10_->setCurrentItem(nullptr); // ends an edit under way
    custom::SideCountCells cells;
    // Index 0 is not filled, matching the hidden column; a column without an item leaves its entry
    // as constructed.
    for (int c = 1; c <= 11; ++c)
        if (const QTableWidgetItem* it = G10_->item(2, c))
            cells[static_cast<size_t>(c)] = it->text().trimmed().toStdString();
    custom::StoreBetSideCount(cells, seat_, st_.SimSetup);
    QDialog::done(r);
}

} // namespace kel
