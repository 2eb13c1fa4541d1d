/*
 * Edits a small table of index rows in a modal dialog, with one text column each for dealer,
 * player and index and a spin box for the number of rows. The rows live in a play::CompDepForm;
 * collect() copies the typed cells into it and render() rebuilds the grid from it. Changing the
 * count, checking and closing run as collect, form call, render, so typed text reaches the form
 * before the cells are replaced. The rendering_ flag keeps the signals that render() sets off from
 * starting that cycle again.
 */
#include "strategy/play/frmcompdep.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "state/programstate.h"
#include "strategy/play/helptopics.h"
#include "ui/messages.h"
#include "ui/rangespinbox.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

frmCompDep::frmCompDep(ProgramState& st, int kind, bool edit, QWidget* parent) : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmCompDep"));
    setWindowTitle(QStringLiteral("Composition Dependent Indexes "));
    setModal(true);
    play::CompDepHooks hooks;
    hooks.message = [this](const std::string& text) { ShowMessage(text, this); };
    form_ = std::make_unique<play::CompDepForm>(st_.Strategy, kind, edit, std::move(hooks));

    auto* outer = new QVBoxLayout(this);
    auto* text = new QLabel(QString::fromStdString(form_->Instruction()), this);
    text->setObjectName(QStringLiteral("text1"));
    text->setWordWrap(true);
    outer->addWidget(text);
    GCD_ = new QTableWidget(1, 3, this);
    GCD_->setObjectName(QStringLiteral("GCD"));
    GCD_->horizontalHeader()->hide();
    GCD_->verticalHeader()->hide();
    GCD_->setMinimumSize(300, 240);
    GCD_->setEditTriggers(edit ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    outer->addWidget(GCD_, 1);
    // Resize events of the cell area arrive at the viewport, not at this dialog, so the filter
    // sits there. It also catches a width change caused by a scroll bar appearing.
    GCD_->viewport()->installEventFilter(this);
    connect(GCD_, &QTableWidget::cellPressed, this, [this] { form_->GCD_Click(); });
    // setItem() in render() emits this signal too. Collecting at that point would copy a
    // half-filled grid over the form's rows, hence the guard.
    connect(GCD_, &QTableWidget::itemChanged, this, [this] {
        if (!rendering_)
            collect();
    });
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Number of CD Indexes:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    row->addWidget(label);
    sp_ = new BoxSpinBox(this);
    sp_->setObjectName(QStringLiteral("sp1"));
    sp_->setRange(0, play::kMaxCompDepRows);
    row->addWidget(sp_);
    row->addStretch(1);
    auto* check = new QPushButton(QStringLiteral("&Check"), this);
    check->setObjectName(QStringLiteral("cmdCheck"));
    auto* exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    auto* help = new QPushButton(QStringLiteral("?"), this);
    help->setObjectName(QStringLiteral("cmdhelp"));
    KeepOwnColours(help);
    row->addWidget(check);
    row->addWidget(exit);
    row->addWidget(help);
    outer->addLayout(row);
    connect(sp_, &QSpinBox::valueChanged, this, [this](int v) {
        if (rendering_)
            return;
        // The typed text is taken over before the count changes, because render() then replaces
        // the cells with the form's rows.
        collect();
        form_->spCount_Change(v);
        render();
    });
    connect(check, &QPushButton::clicked, this, [this] { cmdCheck_Click(); });
    connect(exit, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(help, &QPushButton::clicked, this,
            [this] { ShowHelpPage(this, st_, play::StrategyHelpPage(play::kCompDepTopic)); });
    ApplyTheme(this, st_);
    render();
}

frmCompDep::~frmCompDep() = default;

void frmCompDep::collect()
{
    // Grid row 0 holds the headings, so form row r is grid row r + 1. The loop stops at the
    // shorter side: with 4 form rows and 3 grid rows, form rows 0 and 1 are read.
    for (int r = 0; r < static_cast<int>(form_->rows.size()) && r + 1 < GCD_->rowCount(); ++r) {
        play::CompDepRow& row = form_->rows[static_cast<size_t>(r)];
        auto text = [this, r](int c) {
            const QTableWidgetItem* item = GCD_->item(r + 1, c);
            return item ? item->text().toStdString() : std::string();
        };
        row.dealer = text(0);
        row.player = text(1);
        row.index = text(2);
    }
}

void frmCompDep::render()
{
    rendering_ = true;
    const play::CompDepForm& f = *form_;
    sp_->setValue(f.count);
    GCD_->setRowCount(f.count + 1);
    const char* heads[3] = {"Dlr", "Player", "Index"};
    for (int c = 0; c < 3; ++c) {
        auto* h = new QTableWidgetItem(QLatin1String(heads[c]));
        h->setFlags(Qt::ItemIsEnabled);
        // The table owns its items and setItem() deletes the one it replaces, so a pointer to a
        // cell does not outlive the next render().
        GCD_->setItem(0, c, h);
    }
    for (int r = 0; r < f.count; ++r) {
        const play::CompDepRow& row = f.rows[static_cast<size_t>(r)];
        const std::string cells[3] = {row.dealer, row.player, row.index};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
            if (c < 2)
                item->setTextAlignment(Qt::AlignCenter);
            GCD_->setItem(r + 1, c, item);
        }
    }
    SizeColumns();
    rendering_ = false;
}

void frmCompDep::SizeColumns()
{
    // Integer division rounds down: a width of 304 gives 60, 152 and 60, which leaves 32 pixels
    // free.
    const int w = GCD_->viewport()->width();
    GCD_->setColumnWidth(0, w / 5);
    GCD_->setColumnWidth(1, w / 2);
    GCD_->setColumnWidth(2, w / 5);
}

bool frmCompDep::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GCD_->viewport() && event->type() == QEvent::Resize)
        SizeColumns();
    return QDialog::eventFilter(watched, event);
}

bool frmCompDep::cmdCheck_Click()
{
    collect();
    const bool ok = form_->ChkIt();
    render();
    return ok;
}

void frmCompDep::done(int r)
{
    // A refusal from CanClose() returns without calling the base class, which keeps the dialog
    // open. render() runs in both cases, so the grid shows the rows as the form left them.
    collect();
    const bool ok = form_->CanClose();
    render();
    if (!ok)
        return;
    QDialog::done(r);
}

} // namespace kel
