/*
 * A modal dialog that asks for one new name and leaves the work to CurrentName and RenameItem. The
 * constructor reads the present name and keeps a failure in loadError_; Show then reports it in
 * place of the dialog, so callers use Show, not exec. The click reads kind and item from the
 * shared ProgramState again, so they must not change while the window is open.
 */
#include "configlib/frmrename.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "configlib/rename.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/theme.h"

namespace kel {

frmRename::frmRename(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmRename"));
    setWindowTitle(QStringLiteral("Rename"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("Change the name and hit Rename"), this);
    hint->setObjectName(QStringLiteral("SSPanel1"));
    v->addWidget(hint);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Name:"), this));
    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setMinimumWidth(280);
    row->addWidget(Text1_);
    v->addLayout(row);
    auto* button = new QPushButton(QStringLiteral("Rename"), this);
    button->setObjectName(QStringLiteral("cmdRename"));
    button->setDefault(true);
    v->addWidget(button, 0, Qt::AlignRight);
    connect(button, &QPushButton::clicked, this, &frmRename::cmdRename_Click);

    // An unknown kind leaves loadError_ at Ok and the box empty, so the window still opens.
    if (IsRenameKind(st_.RenameKind)) {
        std::string name;
        loadError_ = CurrentName(st_.DataFolder, st_.RenameKind, st_.RenameName, name);
        Text1_->setText(QString::fromStdString(name));
    }
    ApplyTheme(this);
}

int frmRename::Show()
{
    if (!loadError_) {
        ShowMessage(loadError_.message(), parentWidget());
        return Rejected;
    }
    return exec();
}

void frmRename::cmdRename_Click()
{
    if (IsRenameKind(st_.RenameKind)) {
        if (Status s = RenameItem(st_.DataFolder, st_.RenameKind, st_.RenameName, Text1_->text().toStdString(),
                                  st_.SimSetup, st_.UserSettings, st_.BetStrategy);
            !s)
            ShowMessage(s.message(), this);
    }
    // Reached after a refusal too, so an accepted result from Show does not tell that the item was
    // renamed.
    accept();
}

} // namespace kel
