/*
 * Tells the window's own exit from other closes by one flag: Leave() must raise it before
 * accept(), and until then closeEvent diverts to CloseBox() and reject() does nothing.
 */
#include "ui/commanddialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace kel {

void CommandDialog::Leave()
{
    closing_ = true;
    accept();
}

void CommandDialog::keyPressEvent(QKeyEvent* e)
{
    // Enter never presses a button of these windows.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void CommandDialog::closeEvent(QCloseEvent* e)
{
    if (!closing_) {
        e->ignore();
        CloseBox();
    } else
        QDialog::closeEvent(e);
}

void CommandDialog::reject()
{
    if (closing_)
        QDialog::reject();
}

} // namespace kel
