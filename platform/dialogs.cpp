#include "platform/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace kel {

void DialogService::message(QWidget* owner, const QString& text)
{
    QMessageBox::information(owner, QStringLiteral("Message"), text);
}

AbortAnswer DialogService::abortQuestion(QWidget* owner, const QString& text)
{
    const auto b = QMessageBox::question(owner, QStringLiteral("Message"), text,
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return b == QMessageBox::Yes ? AbortAnswer::Abort : AbortAnswer::Continue;
}

void DialogService::information(QWidget* owner, const QString& title, const QString& text)
{
    QMessageBox::information(owner, title, text);
}

void DialogService::warning(QWidget* owner, const QString& title, const QString& text)
{
    QMessageBox::warning(owner, title, text);
}

bool DialogService::question(QWidget* owner, const QString& title, const QString& text)
{
    return QMessageBox::question(owner, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool DialogService::questionDefaultNo(QWidget* owner, const QString& title, const QString& text)
{
    return QMessageBox::question(owner, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

int DialogService::questionYesNoCancel(QWidget* owner, const QString& title, const QString& text)
{
    // The box names what it asks about (a workbook) inside it, above the question, as well as in
    // its title bar, which a desktop without a window manager does not draw.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
    box.setDefaultButton(QMessageBox::Yes);
    if (!title.isEmpty()) {
        box.setTextFormat(Qt::PlainText);
        box.setText(title);
        box.setInformativeText(text);
    }
    const int b = box.exec();
    return b == QMessageBox::Yes ? 1 : b == QMessageBox::No ? 0 : -1;
}

QString DialogService::openFileName(QWidget* owner, const QString& caption, const QString& folder,
                                    const QString& filter)
{
    return QFileDialog::getOpenFileName(owner, caption, folder, filter);
}

QString DialogService::saveFileName(QWidget* owner, const QString& caption, const QString& suggestedPath,
                                    const QString& filter)
{
    return QFileDialog::getSaveFileName(owner, caption, suggestedPath, filter);
}

QString DialogService::saveFileNameOfType(QWidget* owner, const QString& caption, const QString& suggestedPath,
                                          const QString& filter, QString& type)
{
    // The caller completes the name (its type's extension) and checks it before asking about
    // replacing a file: the dialog does not ask.
    return QFileDialog::getSaveFileName(owner, caption, suggestedPath, filter, &type, QFileDialog::DontConfirmOverwrite);
}

bool DialogService::print(QWidget* owner, QPrinter& printer)
{
    QPrintDialog d(&printer, owner);
    d.setOption(QAbstractPrintDialog::PrintToFile, true);
    return d.exec() == QDialog::Accepted;
}

bool DialogService::pageSetup(QWidget* owner, QPrinter& printer)
{
    QPageSetupDialog d(&printer, owner);
    return d.exec() == QDialog::Accepted;
}

namespace {
DialogService* g_service = nullptr;
}

DialogService& Dialogs()
{
    static DialogService plain;
    return g_service ? *g_service : plain;
}

void SetDialogService(DialogService* service)
{
    g_service = service;
}

} // namespace kel
