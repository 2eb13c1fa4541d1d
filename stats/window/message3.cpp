#include "stats/window/message3.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "state/programstate.h"
#include "ui/theme.h"
#include "base/datafolder.h"
#include "platform/sound.h"

namespace kel {

Message3::Message3(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Message3"));
    setWindowTitle(QStringLiteral("Message"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    SSPanel1 = new QLabel(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setAlignment(Qt::AlignCenter);
    SSPanel1->setMinimumWidth(300);
    SSPanel1->setMargin(14);
    SSPanel1->setFrameShape(QFrame::StyledPanel);
    SSCommand1 = new QPushButton(QStringLiteral("&Continue"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->setDefault(true);
    connect(SSCommand1, &QPushButton::clicked, this, &Message3::SSCommand1_Click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSPanel1);
    layout->addWidget(SSCommand1, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ApplyTheme(this);
    ProgramState& st = State();
    if (st.UserSettings.SoundOff() != -1)
        PlaySound(QString::fromStdString(ResolveInFolder(st.AppFolder, "DRIP2.wav").string()));
    SSPanel1->setText(QString::fromLatin1(kPausedText));
}

void Message3::SSCommand1_Click()
{
    // The abort question keeps its answer here; "continue" is 0.
    State().AbortAnswer = 0;
    accept();
}

} // namespace kel
