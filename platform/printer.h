#pragma once
// The printer the program prints on. One set of printer settings is kept while the program runs,
// so the page set-up of any window serves the next print of every window. Every print asks the
// print dialog of the dialog service first, which offers a PDF file where no printer is installed.
#include <QString>

class QPrinter;
class QWidget;

namespace kel {

QPrinter& ProgramPrinter();

// The print dialog over the program's printer for a document titled `title` (the title the print
// job and a PDF file carry). False when the user cancelled.
bool ChoosePrinter(QWidget* owner, const QString& title);

// The page set-up dialog over the program's printer; true when the user accepted it.
bool SetUpPage(QWidget* owner);

} // namespace kel
