/*
 * Offers two strategy names as radio buttons and remembers which one was picked. The constructor
 * builds the controls and checks the second name. Accepting, rejecting or closing by the title bar
 * all end in done, which stores the choice for the caller to read afterwards.
 */
#include "setup/frmwhich.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/theme.h"

namespace kel {

frmWhich::frmWhich(const std::string& previous, const std::string& fresh, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWhich"));
    setWindowTitle(QStringLiteral("Select"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Which strategy do you want selected for the player?"), this);
    text->setObjectName(QStringLiteral("text1(1)"));
    outer->addWidget(text);
    auto* frame = new QGroupBox(QStringLiteral("Strategy"), this);
    auto* v = new QVBoxLayout(frame);
    const std::string* names[2] = {&previous, &fresh};
    for (int i = 0; i < 2; ++i) {
        // A strategy name may hold "&", which is no mnemonic here.
        optFrom_[i] = new QRadioButton(QString::fromStdString(*names[i]).replace(QLatin1Char('&'), QStringLiteral("&&")), frame);
        optFrom_[i]->setObjectName(QStringLiteral("optFrom(%1)").arg(i));
        v->addWidget(optFrom_[i]);
    }
    // Both buttons share the parent frame, so Qt keeps them exclusive; one stays checked, and done
    // need only test the first.
    optFrom_[1]->setChecked(true);
    outer->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    auto* select = new QPushButton(QStringLiteral("Select"), this);
    select->setObjectName(QStringLiteral("cmdinit"));
    buttons->addStretch();
    buttons->addWidget(select);
    outer->addLayout(buttons);
    connect(select, &QPushButton::clicked, this, &QDialog::accept);
    ApplyTheme(this);
}

// Escape arrives here as well, so a cancelled dialog still yields the checked option; only the
// result code tells the two apart.
void frmWhich::done(int r)
{
    StratChoice_ = optFrom_[0]->isChecked() ? 0 : 1;
    QDialog::done(r);
}

} // namespace kel
