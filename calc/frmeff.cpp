#include "calc/frmeff.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "calc/efficiency.h"
#include "platform/dialogs.h"
#include "state/programstate.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

constexpr const char* kBanner =
    "Enter the count values for a strategy below and click on Calculate. The betting correlation, "
    "playing efficiency and insurance correlation will be estimated and displayed at the bottom of the screen.";

constexpr int kTagBoxChars = 7;

// Room for the widest tag a box takes, in the box's font made bold (the theme may embolden it),
// with the box's frame and text margins.
int TagBoxWidth(const QLineEdit& box)
{
    QFont f = box.font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(QStringLiteral("-3276.7")) + 16;
}

} // namespace

frmeff::frmeff(ProgramState& st, QWidget* owner) : QDialog(owner), st_(st)
{
    setObjectName("frmeff");
    setWindowTitle("Efficiency Calculator");
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowContextHelpButtonHint);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    auto* top = new QVBoxLayout(this);

    auto* banner = new QLabel(kBanner, this);
    banner->setObjectName("Panel3D2_3");
    banner->setWordWrap(true);
    top->addWidget(banner);

    auto* table = new QGroupBox("Point Count Table", this);
    table->setObjectName("SSPanel2_8");
    auto* grid = new QGridLayout(table);
    const char* heads[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    for (int i = 0; i < 10; ++i) {
        auto* head = new QLabel(heads[i], table);
        head->setObjectName(QString("SSPanel1_%1").arg(i));
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, i);
        BoxCC[static_cast<size_t>(i)] = new QLineEdit(table);
        BoxCC[static_cast<size_t>(i)]->setObjectName(QString("BoxCC_%1").arg(i + 1));
        BoxCC[static_cast<size_t>(i)]->setAlignment(Qt::AlignCenter);
        // A box shows the whole of what it takes: seven characters, enough for any tag a
        // strategy holds ("-3276.7"), and room to show them.
        BoxCC[static_cast<size_t>(i)]->setMaxLength(kTagBoxChars);
        BoxCC[static_cast<size_t>(i)]->setMinimumWidth(TagBoxWidth(*BoxCC[static_cast<size_t>(i)]));
        BoxCC[static_cast<size_t>(i)]->installEventFilter(this);
        grid->addWidget(BoxCC[static_cast<size_t>(i)], 1, i);
    }
    top->addWidget(table);

    auto* results = new QGroupBox("Results", this);
    results->setObjectName("SSPanel2_0");
    auto* rg = new QGridLayout(results);
    const char* labels[] = {"Betting Correlation:", "Playing Efficiency:", "Insurance Correlation:"};
    QLabel** panels[] = {&a1, &a2, &a3};
    const char* names[] = {"a1", "a2", "a3"};
    QFont big = font();
    big.setPointSize(12);
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(labels[i], results);
        l->setObjectName(QString("Label1_%1").arg(i));
        rg->addWidget(l, i, 0);
        *panels[i] = new QLabel(results);
        (*panels[i])->setObjectName(names[i]);
        (*panels[i])->setFont(big);
        (*panels[i])->setFrameShape(QFrame::Panel);
        (*panels[i])->setFrameShadow(QFrame::Sunken);
        (*panels[i])->setMinimumWidth(70);
        // Empty until a calculation: the room for a figure in the large font is kept from the
        // start, so the layout never has to grow for it.
        (*panels[i])->setMinimumHeight(QFontMetrics(big).height() + 2 * (*panels[i])->frameWidth() + 4);
        rg->addWidget(*panels[i], i, 1);
    }
    auto* mid = new QHBoxLayout;
    mid->addStretch();
    mid->addWidget(results);
    mid->addStretch();
    top->addLayout(mid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdClear = new QPushButton("Clear", this);
    cmdClear->setObjectName("cmdClear");
    cmdCalculate = new QPushButton("&Calculate", this);
    cmdCalculate->setObjectName("cmdCalculate");
    cmdExit = new QPushButton("E&xit", this);
    cmdExit->setObjectName("cmdExit");
    cmdhelp = new QPushButton("?", this);
    cmdhelp->setObjectName("cmdhelp");
    cmdhelp->setFixedSize(34, 36);
    for (QPushButton* b : {cmdClear, cmdCalculate, cmdExit, cmdhelp}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdCalculate, &QPushButton::clicked, this, [this] { cmdCalculate_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdhelp, &QPushButton::clicked, this, [this] { ShowHelpPage(this, st_, "efficiency.html"); });

    // The banner wraps, so the height the window needs depends on its width, which the layout's
    // own minimum leaves out: the window is given what its narrowest width needs, and opens at its
    // design width (7740 twips).
    const int width = std::max(7740 / 15, top->minimumSize().width());
    setMinimumSize(width, top->totalHeightForWidth(width));
    resize(width, minimumHeight());

    // Load: the theme, then the tags of the strategy loaded last.
    ApplyTheme(this, st_);
    const std::array<std::string, 10> texts = calc::TagTexts(st_.Strategy);
    for (size_t i = 0; i < 10; ++i)
        BoxCC[i]->setText(QString::fromStdString(texts[i]));
}

bool frmeff::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            return true; // Enter is swallowed and starts nothing
    }
    return QDialog::eventFilter(watched, e);
}

void frmeff::cmdClear_Click()
{
    for (QLineEdit* b : BoxCC)
        b->clear();
    for (QLabel* l : {a1, a2, a3})
        l->clear();
}

void frmeff::cmdCalculate_Click()
{
    std::array<std::string, 10> boxes;
    for (size_t i = 0; i < 10; ++i)
        boxes[i] = BoxCC[i]->text().toStdString();
    const calc::EfficiencyOutcome o = calc::CalculateEfficiency(boxes);
    if (!o.figures) {
        Dialogs().warning(this, calc::kEfficiencyTitle, QString::fromStdString(o.message));
        BoxCC[static_cast<size_t>(o.focusBox - 1)]->setFocus();
        return;
    }
    a1->setText(QString::fromStdString(calc::EfficiencyText(o.figures->betting)));
    a2->setText(QString::fromStdString(calc::EfficiencyText(o.figures->playing)));
    a3->setText(QString::fromStdString(calc::EfficiencyText(o.figures->insurance)));
}

} // namespace kel
