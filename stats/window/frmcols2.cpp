#include "stats/window/frmcols2.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "state/programstate.h"
#include "ui/theme.h"
#include "stats/window/frmsimout.h"

namespace kel {

namespace {

const char* const kCaptions[kSummaryColumnBoxes] = {
    "Hands Played", "Hands Skipped", "Percent of Rounds Played", "Action - $/Hour", "Win Rate - $/Hour",
    "Units Won/Lost", "Total Bet Advantage", "Initial Bet Advantage", "Advantage Std. Err.",
    "Std. Dev. - per Hand", "Std. Dev. per Hour", "Std. Dev. - per 100 Hands", "Std. Dev. - per Shoe",
    "Desirability Index", "SCORE", "N0",
};

} // namespace

frmCols2::frmCols2(frmsimout* statsWindow) : QDialog(statsWindow), stats_(statsWindow)
{
    setObjectName(QStringLiteral("frmCols2"));
    setWindowTitle(QStringLiteral("Select Columns to Display"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Panel3D2 = new QLabel(QStringLiteral("You can remove columns that do not interest you."), this);
    Panel3D2->setObjectName(QStringLiteral("Panel3D2_3"));
    Panel3D2->setAlignment(Qt::AlignCenter);
    Panel3D2->setMargin(6);
    auto* boxes = new QGridLayout;
    ProgramState& st = State();
    for (int k = 0; k < kSummaryColumnBoxes; ++k) {
        auto* box = new QCheckBox(QString::fromLatin1(kCaptions[k]), this);
        box->setObjectName(QStringLiteral("OptCol_%1").arg(k));
        box->setChecked(st.UserSettings.SummaryColumns(k + 1) == 0);
        connect(box, &QCheckBox::clicked, this, [this, k](bool on) { OptCol_Click(k, on ? -1 : 0); });
        boxes->addWidget(box, k % 8, k / 8);
        OptCol[k] = box;
    }
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit_1"));
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel3D2);
    layout->addLayout(boxes);
    layout->addWidget(cmdExit, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ApplyTheme(this);

    // Bottom edges aligned with the statistics window, centred across it.
    adjustSize();
    if (statsWindow) {
        const QRect f = statsWindow->frameGeometry();
        move(f.left() + (f.width() - width()) / 2, f.top() + f.height() - height());
    }
}

void frmCols2::OptCol_Click(int index, int value)
{
    if (index < 0 || index >= kSummaryColumnBoxes)
        return;
    State().UserSettings.setSummaryColumns(index + 1, value == 0 ? -1 : 0);
    if (stats_)
        stats_->ApplySummaryColumns();
}

void frmCols2::done(int r)
{
    ProgramState& st = State();
    for (int k = 0; k < kSummaryColumnBoxes; ++k)
        st.UserSettings.setSummaryColumns(k + 1, OptCol[k]->isChecked() ? 0 : -1);
    st.SaveSettings();
    QDialog::done(r);
}

} // namespace kel
