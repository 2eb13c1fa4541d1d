/*
 * Builds the controls of the multi-strategy dialog once, for either kind of strategy, and then
 * keeps them in step with a MultiForm that holds the data. Button and option clicks go through
 * run(), which calls the form and then has render() copy the whole form state back into the
 * controls. Typed text and spinner values take a shorter path: they are written straight into the
 * form with no render. Since render() itself changes controls that send signals, it raises
 * rendering_ so that the handlers ignore what it causes. Closing is the form's decision too, and
 * reaches the dialog through a hook.
 */
#include "strategy/bet/frmmult.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "state/entries.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/rangespinbox.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
// Numbers a control the way the form numbers its rows: Name("cmdAtt", 3) gives "cmdAtt(3)".
QString Name(const char* base, int k) { return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(k); }

constexpr const char* kBetHelp =
    "You can create a strategy that combines other strategies and switches defined deck depths or Bankrolls. Once "
    "a Multi-Strategy has been created, use the Maintain Strategies button to modify it. ";
constexpr const char* kPlayHelp =
    "You can create a strategy that combines other strategies and switches at defined deck depths or Bankrolls. "
    "Once a Multi-Strategy has been created, use the Display Tables button to modify it. ";
// One caption for each row, by row index: row 0 shows "2" and row 5 shows ">6".
constexpr const char* kCardCounts[bet::kMultiRows] = {"2", "3", "4", "5", "6", ">6"};

} // namespace

const char* MultiStrategyHelpPage(bet::MultiKind kind)
{
    return kind == bet::MultiKind::Betting ? "multibetting.html" : "multiplaying.html";
}

// The form is made first because the handlers connected below use form_. The controls follow, and
// only then is the form loaded and shown for the first time.
MultiWindow::MultiWindow(ProgramState& st, bet::MultiKind kind, int seat, bet::MultiHooks hooks, QWidget* parent)
    : QDialog(parent), st_(st)
{
    const bool betting = kind == bet::MultiKind::Betting;
    setObjectName(betting ? QStringLiteral("frmMultB") : QStringLiteral("frmMultP"));
    setWindowTitle(Q(st_.AppTitle + " Multi-Strategy Facility"));
    setModal(true);
    // Both hooks are set before the struct is moved into the form, and replace whatever the caller
    // put there. The close hook uses done() because reject() is overridden to ask the form to exit
    // and would lead back here. The result is Accepted whatever made the form close, so a caller
    // cannot tell saving from cancelling by it.
    hooks.message = [this](const std::string& text) { ShowMessage(text, this); };
    hooks.close = [this] { done(QDialog::Accepted); };
    form_ = std::make_unique<bet::MultiForm>(st_, kind, seat, std::move(hooks));

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(TitleBar(betting ? QStringLiteral("     Multi-Betting Strategy Setup")
                                      : QStringLiteral("     Multi-Index Table Strategy Setup"),
                              QStringLiteral("WebBar"), this));
    auto* help = new QLabel(QLatin1String(betting ? kBetHelp : kPlayHelp), this);
    help->setObjectName(QStringLiteral("text1(0)"));
    help->setWordWrap(true);
    outer->addWidget(help);

    auto* grid = new QGridLayout;
    // Columns are numbered as they are needed. Betting gets name 0, seats 1, switch 2, attach 3,
    // modify 4 and remove 5; playing gets name 0, switch 1, attach 2 and remove 3. The -1 marks a
    // column that kind lacks, and is not passed to the grid.
    int col = 0;
    const int nameCol = col++;
    const int seatsCol = betting ? col++ : -1;
    const int switchCol = col++;
    const int attCol = col++;
    const int modCol = betting ? col++ : -1;
    const int remCol = col++;
    // The heading exists for both kinds. In the playing window it is in no layout, so it must be
    // hidden or it would show over the corner of the dialog.
    auto* seatsHead = new QLabel(QStringLiteral("Seats"), this);
    seatsHead->setObjectName(QStringLiteral("Label1(0)"));
    if (betting)
        grid->addWidget(seatsHead, 0, seatsCol);
    else
        seatsHead->hide();
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("Label1(1)"));
    grid->addWidget(heading_, 0, switchCol);

    // Grid row 0 holds the headings, so form row k sits in grid row k + 1.
    for (int k = 0; k < bet::kMultiRows; ++k) {
        const size_t i = static_cast<size_t>(k);
        const int row = k + 1;
        SSName_[i] = new QLabel(this);
        SSName_[i]->setObjectName(Name("SSName", k));
        SSName_[i]->setFrameShape(QFrame::Panel);
        SSName_[i]->setFrameShadow(QFrame::Sunken);
        SSName_[i]->setMinimumWidth(220);
        grid->addWidget(SSName_[i], row, nameCol);
        if (betting) {
            SSHands_[i] = new QLabel(QStringLiteral("0"), this);
            SSHands_[i]->setObjectName(Name("SSHands", k));
            SSHands_[i]->setAlignment(Qt::AlignCenter);
            grid->addWidget(SSHands_[i], row, seatsCol);
        }
        // The switch column: the start-card spinner, the bankroll box over it and, for playing
        // strategies, the card-count label over both.
        auto* cell = new QWidget(this);
        auto* stack = new QHBoxLayout(cell);
        stack->setContentsMargins(0, 0, 0, 0);
        // The first row starts at a fixed 1 and has nothing to edit. sp99_[0] and Bnk_[0]
        // therefore stay null, which render() tests for.
        if (k == 0) {
            SSPanel1_ = new QLabel(QStringLiteral("1"), cell);
            SSPanel1_->setObjectName(QStringLiteral("SSPanel1"));
            SSPanel1_->setAlignment(Qt::AlignCenter);
            SSPanel1_->setAutoFillBackground(true);
            SSPanel1_->setStyleSheet(QStringLiteral("background:white;color:black;"));
            stack->addWidget(SSPanel1_);
        } else {
            sp99_[i] = new BoxSpinBox(cell);
            sp99_[i]->setObjectName(Name("sp99", k));
            // Set before the signal is connected: the range can push the spinner's initial value
            // up to 2, and the handler would write that into the form's row.
            sp99_[i]->setRange(2, 500);
            stack->addWidget(sp99_[i]);
            // valueChanged also fires when render() sets the value, hence the test. Without it a
            // start card outside 2 to 500, which the spinner clamps, would overwrite the form's
            // own number.
            connect(sp99_[i], &QSpinBox::valueChanged, this, [this, i](int v) {
                if (!rendering_)
                    form_->rows[i].startCard = v;
            });
            Bnk_[i] = new QLineEdit(cell);
            Bnk_[i]->setObjectName(Name("Bnk", k));
            Bnk_[i]->setAlignment(Qt::AlignCenter);
            // Digits, and the signs a number has between them (a decimal is refused when the
            // strategy is saved, never read with its sign dropped); Backspace still works.
            Bnk_[i]->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9., \u00A0\u202F]*")), Bnk_[i]));
            stack->addWidget(Bnk_[i]);
            // textEdited fires for typing but not for setText(), so this handler needs no
            // rendering_ test.
            connect(Bnk_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) { form_->rows[i].bankroll = t.toStdString(); });
        }
        if (!betting) {
            NCs_[i] = new QLabel(QLatin1String(kCardCounts[k]), cell);
            NCs_[i]->setObjectName(Name("NCs", k));
            NCs_[i]->setAlignment(Qt::AlignCenter);
            stack->addWidget(NCs_[i]);
        }
        grid->addWidget(cell, row, switchCol);
        auto* att = new QPushButton(QStringLiteral("Attach"), this);
        att->setObjectName(Name("cmdAtt", k));
        grid->addWidget(att, row, attCol);
        // The row number is captured by value because the loop variable is gone by the time the
        // button is clicked.
        connect(att, &QPushButton::clicked, this, [this, k] { run([this, k] { form_->cmdAtt_Click(k); }); });
        if (betting) {
            auto* mod = new QPushButton(QStringLiteral("Modify"), this);
            mod->setObjectName(Name("SSMod", k));
            grid->addWidget(mod, row, modCol);
            connect(mod, &QPushButton::clicked, this, [this, k] { run([this, k] { form_->SSMod_Click(k); }); });
        }
        auto* rem = new QPushButton(QStringLiteral("Remove"), this);
        rem->setObjectName(Name("cmdRem", k));
        grid->addWidget(rem, row, remCol);
        connect(rem, &QPushButton::clicked, this, [this, k] { run([this, k] { form_->cmdRem_Click(k); }); });
    }
    // The total goes one past the last row, which is why SSHands_ has one element more than the
    // other row arrays.
    if (betting) {
        auto* maxLabel = new QLabel(QStringLiteral("Maximum Seats Required:"), this);
        maxLabel->setObjectName(QStringLiteral("Label1(2)"));
        grid->addWidget(maxLabel, bet::kMultiRows + 1, nameCol, Qt::AlignRight);
        SSHands_[bet::kMultiRows] = new QLabel(QStringLiteral("0"), this);
        SSHands_[bet::kMultiRows]->setObjectName(Name("SSHands", bet::kMultiRows));
        SSHands_[bet::kMultiRows]->setAlignment(Qt::AlignCenter);
        grid->addWidget(SSHands_[bet::kMultiRows], bet::kMultiRows + 1, seatsCol);
    }
    outer->addLayout(grid);

    auto* lower = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("Strategy Name:"), this);
    nameLabel->setObjectName(QStringLiteral("Label1(3)"));
    lower->addWidget(nameLabel);
    pnlbbname_ = new QLineEdit(this);
    pnlbbname_->setObjectName(QStringLiteral("pnlbbname"));
    connect(pnlbbname_, &QLineEdit::textEdited, this, [this](const QString& t) { form_->name = t.toStdString(); });
    lower->addWidget(pnlbbname_, 1);
    auto* factor = new QGroupBox(QStringLiteral("Decision Factor"), this);
    auto* factorLayout = new QHBoxLayout(factor);
    const char* options[] = {"Shoe Depth", "Bankroll", "Cards"};
    // The button's index is what optSpeed_Click() receives and what render() looks up by the
    // form's mode, so the captions must stay in mode order. Betting stops after two, leaving
    // optSpeed_[2] null.
    for (int m = 0; m < (betting ? 2 : 3); ++m) {
        optSpeed_[static_cast<size_t>(m)] = new QRadioButton(QLatin1String(options[m]), factor);
        optSpeed_[static_cast<size_t>(m)]->setObjectName(Name("optSpeed", m));
        factorLayout->addWidget(optSpeed_[static_cast<size_t>(m)]);
        // A change of option sends two signals, one for the button going off and one for the
        // button going on. Only the second is acted on, so the form hears of the change once.
        connect(optSpeed_[static_cast<size_t>(m)], &QRadioButton::toggled, this, [this, m](bool on) {
            if (on && !rendering_)
                run([this, m] { form_->optSpeed_Click(m); });
        });
    }
    lower->addWidget(factor);
    outer->addLayout(lower);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("cmdSave(1)"));
    auto* exit = new QPushButton(QStringLiteral("Cancel"), this);
    exit->setObjectName(QStringLiteral("cmdExit(0)"));
    auto* cmdhelp = new QPushButton(QStringLiteral("?"), this);
    cmdhelp->setObjectName(QStringLiteral("cmdhelp"));
    KeepOwnColours(cmdhelp);
    buttons->addWidget(save);
    buttons->addWidget(exit);
    buttons->addWidget(cmdhelp);
    outer->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, [this] { run([this] { form_->cmdSave_Click(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { run([this] { form_->cmdExit_Click(); }); });
    connect(cmdhelp, &QPushButton::clicked, this,
            [this, kind] { ShowHelpPage(this, st_, MultiStrategyHelpPage(kind)); });

    if (parent)
        move(parent->pos() + FormOffsetPixels(st_));
    ApplyTheme(this, st_);
    // render() uses SSPanel1_, heading_ and pnlbbname_ without a null test, so this must stay
    // after the last control is built.
    form_->Form_Load();
    render();
    if (Entries().AssistantSay)
        Entries().AssistantSay(betting ? 43 : 44, this);
}

MultiWindow::~MultiWindow() = default;

// The action may close the form, and a closed form is not rendered again.
void MultiWindow::run(const std::function<void()>& action)
{
    action();
    if (!form_->closed)
        render();
}

// The base reject() is not called, so Escape does not end the dialog by itself; it ends when the
// form calls its close hook.
void MultiWindow::reject() { form_->cmdExit_Click(); }

// Row controls that the current kind or row does not have are null and are skipped, so one method
// serves both windows.
void MultiWindow::render()
{
    rendering_ = true;
    const bet::MultiForm& f = *form_;
    for (int k = 0; k < bet::kMultiRows; ++k) {
        const size_t i = static_cast<size_t>(k);
        const bet::MultiRow& r = f.rows[i];
        SSName_[i]->setText(Q(r.name));
        if (SSHands_[i])
            SSHands_[i]->setText(QString::number(r.hands));
        if (sp99_[i]) {
            sp99_[i]->setValue(r.startCard);
            sp99_[i]->setEnabled(r.enabled);
            sp99_[i]->setVisible(f.mode == bet::kByStartCard);
            // Text is replaced only when it differs, since setText() moves the cursor to the end
            // and would disturb someone typing in the box.
            if (Bnk_[i]->text() != Q(r.bankroll))
                Bnk_[i]->setText(Q(r.bankroll));
            // The bankroll box is created together with the spinner, so the test on sp99_ covers
            // both.
            Bnk_[i]->setEnabled(r.enabled);
            Bnk_[i]->setVisible(f.BankrollsVisible());
        }
        if (NCs_[i])
            NCs_[i]->setVisible(f.CardCountsVisible());
    }
    // When card counts are shown, the first row's own count label takes the place of the fixed 1.
    SSPanel1_->setVisible(!f.CardCountsVisible());
    if (SSHands_[bet::kMultiRows])
        SSHands_[bet::kMultiRows]->setText(QString::number(f.MaxSeats()));
    heading_->setText(Q(f.SwitchHeading()));
    if (pnlbbname_->text() != Q(f.name))
        pnlbbname_->setText(Q(f.name));
    // Checking one button clears the others in the group. The signals this sends are still held
    // back by rendering_.
    if (QRadioButton* b = optSpeed_[static_cast<size_t>(f.mode)])
        b->setChecked(true);
    rendering_ = false;
}

} // namespace kel
