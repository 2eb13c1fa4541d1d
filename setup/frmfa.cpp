/*
 * Lets the user set where the floating-advantage deck sections start, working on a private copy so
 * that nothing changes until Save. The constructor loads sections_ from the record and builds one
 * spinner for each section after the first. A spinner change goes through sp99_Change into
 * sections_, and ShowStarts then puts all the starts back on the screen. Only cmdSave_Click writes
 * to the record, which is held by reference and must outlive the dialog.
 */
#include "setup/frmfa.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "state/programstate.h"
#include "ui/rangespinbox.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel::setup {

namespace {

constexpr const char* kExplanation =
    "Floating Advantage tables are kept if the Mass Data option is selected. These tables provide statistics by "
    "True Count for different parts of the shoe and are designed to provide information on the advantage at "
    "different deck depths. Up to eight deck sections are tracked. Use the controls below to specify the start of "
    "the eight deck sections.";

QLabel* Label(const QString& text, int index, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("Label1(%1)").arg(index));
    return l;
}

} // namespace

frmFA::frmFA(SimParamRecord& param, QWidget* parent) : QDialog(parent), param_(param), sections_(param)
{
    setObjectName(QStringLiteral("frmFA"));
    setWindowTitle(QStringLiteral("Floating Advantage"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(TitleBar(QStringLiteral("     Floating Advantage Tables"), QStringLiteral("lblHeader"), this));
    auto* text = new QLabel(QString::fromUtf8(kExplanation), this);
    text->setObjectName(QStringLiteral("lblExplain"));
    text->setWordWrap(true);
    text->setMinimumWidth(380);
    outer->addWidget(text);

    auto* grid = new QGridLayout;
    grid->addWidget(Label(QStringLiteral("Start Card"), 1, this), 0, 1);
    grid->addWidget(Label(QStringLiteral("Section 1:"), 0, this), 1, 0);
    auto* first = new QLabel(QStringLiteral("1"), this);
    first->setObjectName(QStringLiteral("SSPanel1"));
    first->setFrameShape(QFrame::Panel);
    first->setFrameShadow(QFrame::Sunken);
    first->setContentsMargins(3, 2, 3, 2);
    grid->addWidget(first, 1, 1);
    // Section 1 is fixed at card 1 and has no spinner, so sp99_[0] stays null. For i = 3 the label
    // reads "Section 4:" and is named Label1(4), while the spinner is sp99(3), both in grid row 4.
    for (int i = 1; i < FloatingSections::kSections; ++i) {
        grid->addWidget(Label(QStringLiteral("Section %1:").arg(i + 1), i + 1, this), i + 1, 0);
        auto* s = new BoxSpinBox(this);
        s->setObjectName(QStringLiteral("sp99(%1)").arg(i));
        s->setRange(FloatingSections::minimum(i), FloatingSections::maximum(i));
        s->setMinimumWidth(80);
        // A typed number counts once it is complete: its first digits alone would push the
        // neighbouring sections about.
        s->setKeyboardTracking(false);
        sp99_[static_cast<size_t>(i)] = s;
        grid->addWidget(s, i + 1, 1);
        connect(s, &QSpinBox::valueChanged, this, [this, i](int v) { sp99_Change(i, v); });
    }
    grid->setColumnStretch(2, 1);
    outer->addLayout(grid);

    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("cmdSave(1)"));
    // As an auto-default button, Save would be pressed by Enter in a spinner, closing the dialog
    // when the user only meant to finish a number.
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &frmFA::cmdSave_Click);
    outer->addWidget(save, 0, Qt::AlignRight);

    // Themed first, so that the palettes set below have the last word on the section labels.
    ApplyTheme(this);
    // The section labels stand on the window's own back colour, not the labels' accent.
    const QColor back = ToQColor(State().ColorBack);
    for (QLabel* l : findChildren<QLabel*>())
        if (l->objectName().startsWith(QStringLiteral("Label1("))) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::Window, back);
            l->setPalette(pal);
            // A QLabel does not paint its own background by default; without this the palette
            // colour would not show.
            l->setAutoFillBackground(true);
        }
    ShowStarts();
}

void frmFA::ShowStarts()
{
    for (int i = 1; i < FloatingSections::kSections; ++i) {
        QSpinBox* s = sp99_[static_cast<size_t>(i)];
        // With signals on, setValue would call sp99_Change, which would store a half-updated
        // screen and come back here.
        QSignalBlocker block(s);
        s->setValue(sections_.start(i));
    }
}

void frmFA::sp99_Change(int index, int value)
{
    // All the spinners are read back afterwards, so whatever set() makes of this value and its
    // neighbours shows at once.
    sections_.set(index, value);
    ShowStarts();
}

void frmFA::cmdSave_Click()
{
    sections_.save(param_);
    accept();
}

} // namespace kel::setup
