#include "platform/printer.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/dialogs.h"

namespace kel {

QPrinter& ProgramPrinter()
{
    static QPrinter* printer = [] {
        auto* p = new QPrinter(QPrinter::HighResolution);
        // Letter, the paper the reports are laid out for until the user sets up another.
        p->setPageSize(QPageSize(QPageSize::Letter));
        return p;
    }();
    return *printer;
}

bool ChoosePrinter(QWidget* owner, const QString& title)
{
    QPrinter& p = ProgramPrinter();
    // The title also names the PDF file the dialog suggests: no folder separators in it.
    QString name = title.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    p.setDocName(name);
    // A file chosen for an earlier print is not offered again for this one: the dialog suggests a
    // file named after this document in the same folder.
    if (!p.outputFileName().isEmpty() && !name.isEmpty())
        p.setOutputFileName(QFileInfo(p.outputFileName()).absoluteDir().filePath(name + QStringLiteral(".pdf")));
    // Where no printer is installed the only way out is a PDF file.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        p.setOutputFormat(QPrinter::PdfFormat);
    return Dialogs().print(owner, p);
}

bool SetUpPage(QWidget* owner)
{
    return Dialogs().pageSetup(owner, ProgramPrinter());
}

} // namespace kel
