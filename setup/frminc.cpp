/*
 * Edits the rule slots of a multi-run set directly in the configuration record, with no copy in
 * between and so no way to cancel. DoSet carries the record into the controls. A spinner change
 * goes back through DoABZ, and a choice in a list goes through cmbR_Click, which stores the code
 * and runs DoSet again because the new rule may need other limits and controls. Both paths end in
 * showCount. While DoSet fills the controls, loading_ keeps the handlers from writing to the
 * record.
 */
#include "setup/frminc.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "state/programstate.h"
#include "ui/helpers.h"
#include "ui/messages.h"
#include "ui/rangespinbox.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Shows the stored value `v` in a spinner of the range lo..hi: a value outside the range widens it
// as far as the value, so the window shows what the set holds (Start refuses a set whose runs the
// Setup page cannot hold, by the rule's name).
void ShowStored(QSpinBox* sp, int lo, int hi, int v)
{
    // The range goes first because QSpinBox forces a value into its current range. With limits
    // 1..10 and a stored 25 the range becomes 1..25 and 25 is shown; with a stored 5 it stays
    // 1..10.
    sp->setRange(std::min(lo, v), std::max(hi, v));
    sp->setValue(v);
}

} // namespace

frmInc::frmInc(ProgramState& st, const multisim::SetupLimits& limits, bool fixedRounds, QWidget* parent)
    : QDialog(parent), st_(st), limits_(limits)
{
    setObjectName(QStringLiteral("frmInc"));
    setWindowTitle(QStringLiteral("MultiSim"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // Stays set until the end of DoSet, the last call of this constructor.
    loading_ = true;

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(TitleBar(QStringLiteral("     Set Rules for Multi-Sims"), QStringLiteral("WebBar(3)"), this));
    auto* text = new QLabel(QStringLiteral("You can select up to four separate rules to vary. Multiple sims will be "
                                           "run, one for each combination of rules. The number of sims to be run is "
                                           "displayed at the bottom of this screen."),
                            this);
    text->setObjectName(QStringLiteral("text1(0)"));
    text->setWordWrap(true);
    outer->addWidget(text);

    auto* rules = new QGridLayout;
    // The list is settled once for the life of the window; later only DoSet may add an entry, and
    // only to the list of the slot that needs it.
    const std::vector<std::string> entries = multisim::RuleEntries(fixedRounds);
    for (int i = 0; i < multisim::kSlots; ++i) {
        const auto k = static_cast<size_t>(i);
        auto* frame = new QGroupBox(QStringLiteral("Rule %1").arg(i + 1), this);
        frame->setObjectName(QStringLiteral("Frame1(%1)").arg(i));
        Frame1_[k] = frame;
        auto* g = new QGridLayout(frame);
        auto* vary = new QLabel(QStringLiteral("Vary"), frame);
        vary->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        cmbR_[k] = new QComboBox(frame);
        cmbR_[k]->setObjectName(QStringLiteral("cmbR(%1)").arg(i));
        for (const std::string& e : entries)
            cmbR_[k]->addItem(Q(e));
        g->addWidget(vary, 0, 0);
        g->addWidget(cmbR_[k], 0, 1);
        // Builds one label and spinner pair of this slot and files both in the member arrays. The
        // label's name comes from the spinner's: "spA" in slot 2 gives spA(2) and lblA(2). The
        // captures by reference are used only within this pass of the loop; the connected handler
        // keeps nothing but the window pointer.
        auto spinner = [&](const char* name, const char* label, std::array<QLabel*, multisim::kSlots>& labels,
                            std::array<QSpinBox*, multisim::kSlots>& spins, int row) {
            labels[k] = new QLabel(QString::fromUtf8(label), frame);
            labels[k]->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromUtf8(name).replace(QStringLiteral("sp"), QStringLiteral("lbl"))).arg(i));
            spins[k] = new BoxSpinBox(frame);
            spins[k]->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromUtf8(name)).arg(i));
            spins[k]->setRange(0, 1000);
            // Starting limits, in force until DoSet meets a rule that brings its own.
            ruleLimits_[k] = {0, 1000};
            g->addWidget(labels[k], row, 0);
            g->addWidget(spins[k], row, 1);
            connect(spins[k], &QSpinBox::valueChanged, this, [this] { DoABZ(); });
        };
        spinner("spA", "from", lblA_, spA_, 1);
        spinner("spB", "to", lblB_, spB_, 2);
        spinner("spZ", "by", lblZ_, spZ_, 3);
        // Unlike valueChanged of the spinners, activated is sent only when the user picks an
        // entry, so DoSet can set the list without starting cmbR_Click.
        connect(cmbR_[k], &QComboBox::activated, this, [this, i] { cmbR_Click(i); });
        // Two frames to a row: slot 2 goes to row 1, column 0.
        rules->addWidget(frame, i / 2, i % 2);
    }
    outer->addLayout(rules);

    auto* bottom = new QHBoxLayout;
    auto* label2 = new QLabel(QStringLiteral("Number of Sims:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    SSPanel1 = new QLabel(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Sunken);
    SSPanel1->setMinimumWidth(60);
    SSPanel1->setAlignment(Qt::AlignCenter);
    auto* help = new QPushButton(QStringLiteral("?"), this);
    help->setObjectName(QStringLiteral("cmdhelp"));
    help->setToolTip(QStringLiteral("Help for this window"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("optcc(0)"));
    bottom->addWidget(label2);
    bottom->addWidget(SSPanel1);
    bottom->addStretch();
    bottom->addWidget(help);
    bottom->addWidget(close);
    outer->addLayout(bottom);
    lblProblem = new QLabel(this);
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    lblProblem->setWordWrap(true);
    lblProblem->setVisible(false);
    outer->addWidget(lblProblem);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpPage(this, st_, "multisim.html"); });

    ApplyTheme(this);
    DoSet();
}

void frmInc::DoSet()
{
    SimParamRecord& P = st_.SimParam;
    for (int i = 0; i < multisim::kSlots; ++i) {
        const auto k = static_cast<size_t>(i);
        // Must be on before the first spinner is filled. DoABZ stores the spinners of every slot,
        // so a signal from slot 0 would overwrite the later slots with numbers not yet loaded from
        // the record.
        loading_ = true;
        const multisim::Slot slot = multisim::ReadSlot(P, i);
        // An OFF slot keeps the limits of its last rule; its hidden spinners are still filled
        // against them.
        if (slot.code == multisim::kOff) {
            cmbR_[k]->setCurrentText(QStringLiteral("OFF"));
        } else if (const std::string entry = multisim::EntryOfCode(slot.code); !entry.empty()) {
            // A stored code shows its own entry even when the list offers the other of the two
            // shoe rules.
            if (cmbR_[k]->findText(Q(entry)) < 0)
                cmbR_[k]->addItem(Q(entry));
            // A list that cannot be edited ignores a text it does not hold, so the entry has to be
            // added before this call.
            cmbR_[k]->setCurrentText(Q(entry));
            multisim::LimitsOfCode(slot.code, limits_, ruleLimits_[k]);
        }
        // Taken from ruleLimits_ and not from the spinners, whose ranges may have been widened. A
        // widened range lasts until the next DoSet, which starts again from the rule's limits.
        const multisim::Limits lim = ruleLimits_[k];
        // Only a rule that runs over a range shows from, to and by; OFF and the on/off rules hide
        // them.
        const bool numbers = slot.code != multisim::kOff && !multisim::IsOnOffRule(slot.code);
        for (QWidget* w : {static_cast<QWidget*>(spA_[k]), static_cast<QWidget*>(spB_[k]),
                           static_cast<QWidget*>(spZ_[k]), static_cast<QWidget*>(lblA_[k]),
                           static_cast<QWidget*>(lblB_[k]), static_cast<QWidget*>(lblZ_[k])})
            w->setVisible(numbers);
        // Filled even when hidden, because DoABZ writes hidden spinners back too. As the range is
        // widened to fit, the stored numbers survive that round trip unchanged.
        ShowStored(spA_[k], lim.min, lim.max, slot.from);
        ShowStored(spB_[k], lim.min, lim.max, slot.to);
        // With limits 0..1000 the step runs from 1 to 1000; with an upper limit of 0 it is held to
        // 1..1.
        ShowStored(spZ_[k], 1, std::max(lim.max, 1), slot.step); // a step is never below 1 but as stored
    }
    loading_ = false;
    showCount();
}

void frmInc::DoABZ()
{
    if (loading_)
        return;
    SimParamRecord& P = st_.SimParam;
    for (int i = 0; i < multisim::kSlots; ++i) {
        const auto k = static_cast<size_t>(i);
        // Read first so that the slot keeps its rule code, which the spinners do not carry.
        multisim::Slot slot = multisim::ReadSlot(P, i);
        slot.from = spA_[k]->value();
        slot.to = spB_[k]->value();
        slot.step = spZ_[k]->value();
        multisim::WriteSlot(P, i, slot);
    }
    showCount();
}

void frmInc::cmbR_Click(int i)
{
    if (loading_)
        return;
    const auto k = static_cast<size_t>(i);
    const int code = multisim::CodeOfEntry(cmbR_[k]->currentText().toStdString());
    // Only the code is replaced. The numbers of the previous rule stay in the slot, and DoSet
    // widens the spinners if they lie outside the new rule's limits.
    multisim::Slot slot = multisim::ReadSlot(st_.SimParam, i);
    slot.code = code;
    multisim::WriteSlot(st_.SimParam, i, slot);
    DoSet();
    std::array<std::string, multisim::kSlots> shown;
    for (size_t s = 0; s < shown.size(); ++s)
        shown[s] = cmbR_[s]->currentText().toStdString();
    // This only warns: the choice is already in the record and stays there, as it does for the
    // message below.
    if (multisim::HasDuplicateRule(shown))
        ShowMessage(multisim::kDuplicateRule, this);
    if (code == multisim::kMaxBet)
        ShowMessage(multisim::kMaxBetNotApplied, this);
}

void frmInc::showCount()
{
    std::string problem;
    // One call gives both the count and the reason the set cannot run. The count is shown in
    // either case, and an empty reason hides the problem line.
    const int16_t runs = MultiSimCount(st_.SimParam, &problem);
    SSPanel1->setText(QString::number(runs));
    lblProblem->setText(Q(problem));
    lblProblem->setVisible(!problem.empty());
}

} // namespace kel
