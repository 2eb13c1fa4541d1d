/*
 * Builds the modal about window entirely in its constructor and works out its position with a free
 * function that takes plain numbers and touches no widget. The constructor stacks icon, version
 * line, notice and OK button inside one raised frame, applies the theme, sets the size and only
 * then places the window over its opener. The program state is read during construction and not
 * kept.
 */
#include "app/frmabout.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "app/assistantscript.h"
#include "state/programstate.h"
#include "ui/theme.h"

namespace kel {

AboutPos AboutPlacement(int ownerLeft, int ownerTop, int ownerWidth, int ownerHeight, int width, int height)
{
    // An opener at 100, 100 of 1000 by 700 and a window of 475 by 296 give left 100 + 525 / 2 =
    // 362 and top 100 + lround(363.6) = 464. A window larger than its opener gets a negative
    // offset.
    return {ownerLeft + (ownerWidth - width) / 2,
            ownerTop + static_cast<int>(std::lround(0.9 * (ownerHeight - height)))};
}

frmabout::frmabout(const ProgramState& st, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmabout"));
    setWindowTitle(QStringLiteral("Orvantis Blackjack"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* back = new QFrame(this);
    back->setObjectName(QStringLiteral("pnltour(0)"));
    back->setFrameShape(QFrame::Panel);
    back->setFrameShadow(QFrame::Raised);
    outer->addWidget(back);
    auto* v = new QVBoxLayout(back);
    auto* picture = new QLabel(back);
    picture->setObjectName(QStringLiteral("Picture1"));
    // An application without an icon of its own gets the style's computer icon.
    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                           : QApplication::windowIcon();
    picture->setPixmap(icon.pixmap(48, 48));
    v->addWidget(picture);
    pnltour1 = new QLabel(QString::fromStdString(AboutVersionLine(st.AppTitle, st.VantorMode != 0)), back);
    pnltour1->setObjectName(QStringLiteral("pnltour(1)"));
    pnltour1->setAlignment(Qt::AlignCenter);
    QFont big = pnltour1->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    pnltour1->setFont(big);
    v->addWidget(pnltour1);
    Panel3D1 = new QLabel(QStringLiteral("This program is provided as is, without warranty of any kind. "
                                         "Simulated results are estimates, not guarantees of play."),
                          back);
    Panel3D1->setObjectName(QStringLiteral("Panel3D1"));
    Panel3D1->setWordWrap(true);
    Panel3D1->setAlignment(Qt::AlignCenter);
    v->addWidget(Panel3D1);
    auto* row = new QHBoxLayout;
    auto* empty = new QLabel(back);
    empty->setObjectName(QStringLiteral("Panel3D2"));
    row->addWidget(empty);
    row->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&OK"), back);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    row->addWidget(ok);
    v->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ApplyTheme(this);
    resize(475, 296); // 7125 x 4440 twips

    // Needs the size set above, since width() and height() enter the sum. Without a parent the
    // window is not moved.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect f = owner->frameGeometry();
        const AboutPos p = AboutPlacement(f.left(), f.top(), f.width(), f.height(), width(), height());
        move(p.left, p.top);
    }
}

} // namespace kel
