/*
 * Works out three results from up to four typed amounts and a chosen situation, in a modal dialog.
 * The constructor creates the widgets and keeps those needed later in arrays whose index matches
 * the number in the object name, not the order on screen. Choosing a situation only changes which
 * rows are visible. Calculate reads the fields as text, hands them to NrsCalculate and writes the
 * answers into the result labels, so the widgets themselves hold the state between two
 * calculations.
 */
#include "shuffle/frmnrs2.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shuffle/nrscalc.h"
#include "state/programstate.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

frmNRS2::frmNRS2(ProgramState& st, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNRS2"));
    setWindowTitle(QStringLiteral("NRS Calculate"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("All fields in cards or decks"), this);
    heading->setObjectName(QStringLiteral("text1(4)"));
    heading->setAlignment(Qt::AlignCenter);
    outer->addWidget(heading);

    auto* situation = new QGroupBox(QStringLiteral("Situation"), this);
    situation->setObjectName(QStringLiteral("Panel3d1(4)"));
    auto* sitLayout = new QVBoxLayout(situation);
    auto* group = new QButtonGroup(this);
    // The number of each pair is the button's index in optP_ and its id in the group, and the list
    // is in screen order, so index 2 stands at the top. The handlers go by the index: captions may
    // change places here as long as each keeps its number.
    const std::pair<int, const char*> options[] = {
        {2, "Cut rich slug to top"}, {0, "Cut poor slug out"}, {1, "Cut rich slug to middle"}};
    for (const auto& [i, caption] : options) {
        optP_[size_t(i)] = new QRadioButton(QString::fromUtf8(caption), situation);
        optP_[size_t(i)]->setObjectName(QStringLiteral("optP(%1)").arg(i));
        group->addButton(optP_[size_t(i)], i);
        sitLayout->addWidget(optP_[size_t(i)]);
    }
    // Checking a button in code emits no idClicked, so optP_Click does not run for this first
    // choice. The rows hidden further down must therefore match what optP_Click(2) would hide.
    optP_[2]->setChecked(true);
    outer->addWidget(situation);

    auto* inputs = new QGroupBox(QStringLiteral("Input fields"), this);
    inputs->setObjectName(QStringLiteral("Panel3d1(0)"));
    auto* inForm = new QFormLayout(inputs);
    // The same scheme: the number is the index into NRSText_ and inputCaption_, the order is that
    // on screen. The top row is index 2, which SSSave_Click reads as d.
    const std::pair<int, const char*> rows[] = {
        {2, "Shoe size (d)"}, {0, "Track Zone size (k)"}, {1, "Play Zone size (q)"}, {3, "Slug outside the PZ (b)"}};
    for (const auto& [i, caption] : rows) {
        inputCaption_[size_t(i)] = new QLabel(QString::fromUtf8(caption), inputs);
        NRSText_[size_t(i)] = new QLineEdit(inputs);
        NRSText_[size_t(i)]->setObjectName(QStringLiteral("NRSText(%1)").arg(i));
        NRSText_[size_t(i)]->setMaxLength(14);
        NRSText_[size_t(i)]->setAlignment(Qt::AlignCenter);
        inForm->addRow(inputCaption_[size_t(i)], NRSText_[size_t(i)]);
    }
    outer->addWidget(inputs);

    auto* calc = new QPushButton(QStringLiteral("&Calculate"), this);
    calc->setObjectName(QStringLiteral("SSSave"));
    outer->addWidget(calc);

    auto* results = new QGroupBox(QStringLiteral("Results"), this);
    results->setObjectName(QStringLiteral("Panel3d1(1)"));
    auto* outForm = new QFormLayout(results);
    const char* resultCaptions[] = {"Pseudo-Decks (n)", "Multiplier (r)", "Adjustment (f)"};
    for (size_t i = 0; i < 3; ++i) {
        resultCaption_[i] = new QLabel(QString::fromUtf8(resultCaptions[i]), results);
        SSPanel1_[i] = new QLabel(results);
        SSPanel1_[i]->setObjectName(QStringLiteral("SSPanel1(%1)").arg(i));
        SSPanel1_[i]->setFrameShape(QFrame::Panel);
        SSPanel1_[i]->setFrameShadow(QFrame::Sunken);
        SSPanel1_[i]->setAlignment(Qt::AlignCenter);
        SSPanel1_[i]->setMinimumWidth(100);
        outForm->addRow(resultCaption_[i], SSPanel1_[i]);
    }
    outer->addWidget(results);

    auto* exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("cmdOptOK"));
    auto* cmdhelp = new QPushButton(QStringLiteral("?"), this);
    cmdhelp->setObjectName(QStringLiteral("cmdhelp"));
    cmdhelp->setFixedWidth(32);
    KeepOwnColours(cmdhelp);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exit, 1);
    buttons->addWidget(cmdhelp);
    outer->addLayout(buttons);

    // Rows b and f start hidden.
    inputCaption_[3]->hide();
    NRSText_[3]->hide();
    resultCaption_[2]->hide();
    SSPanel1_[2]->hide();

    connect(group, &QButtonGroup::idClicked, this, [this](int i) { optP_Click(i); });
    connect(calc, &QPushButton::clicked, this, [this] { SSSave_Click(); });
    connect(exit, &QPushButton::clicked, this, [this] { accept(); });
    // The lambda holds a reference to st, so the program state has to outlive the dialog.
    connect(cmdhelp, &QPushButton::clicked, this, [this, &st] { ShowHelpPage(this, st, "shuffletracking.html"); });
    ApplyTheme(this, st);
}

void frmNRS2::optP_Click(int index)
{
    if (index < 0 || index > 2 || !optP_[size_t(index)]->isChecked())
        return;
    // Index 2 shows d, k and q; index 0 adds b; index 1 shows b in place of k and adds the result
    // f. A hidden field keeps its text, and SSSave_Click still reads it and passes it on.
    const bool showB = index != 2, showF = index == 1, showK = index != 0;
    inputCaption_[3]->setVisible(showB);
    NRSText_[3]->setVisible(showB);
    resultCaption_[2]->setVisible(showF);
    SSPanel1_[2]->setVisible(showF);
    inputCaption_[0]->setVisible(showK);
    NRSText_[0]->setVisible(showK);
}

void frmNRS2::SSSave_Click()
{
    NrsInputs in;
    in.k = NrsInput(NRSText_[0]->text().toStdString());
    in.q = NrsInput(NRSText_[1]->text().toStdString());
    in.d = NrsInput(NRSText_[2]->text().toStdString());
    in.b = NrsInput(NRSText_[3]->text().toStdString());
    // With neither button 0 nor button 1 checked, the situation stays that of index 2, the one the
    // dialog opens with.
    NrsSituation sit = NrsSituation::CutRichSlugToTop;
    if (optP_[0]->isChecked())
        sit = NrsSituation::CutPoorSlugOut;
    else if (optP_[1]->isChecked())
        sit = NrsSituation::CutRichSlugToMiddle;
    const NrsResult r = NrsCalculate(sit, in);
    // The three labels are filled in every situation; f is merely out of sight unless index 1 is
    // chosen.
    SSPanel1_[0]->setText(QString::fromStdString(NrsText(r.n)));
    SSPanel1_[1]->setText(QString::fromStdString(NrsText(r.r)));
    SSPanel1_[2]->setText(QString::fromStdString(NrsText(r.f)));
}

} // namespace kel
