#pragma once
// The print preview window `ppv` ("Print Preview"): shows the document a report draws, pages and
// zooms it, sends it to the printer, changes the printer set-up, saves it as PDF and opens its
// HTML copy. In direct mode the document goes to the printer while the window loads and the
// window is never shown.
#include <QDateTime>
#include <QDialog>
#include <QLocale>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

#include "print/document.h"
#include "print/printlayer.h"

class QComboBox;
class QLabel;
class QPainter;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QScrollBar;

namespace kel::rep {

// The page counter: "3 - 4 of 10" when more than one page is in view, else "10 of 10".
QString PageCounterText(int shownPage, int pagesInView, int pageCount);

class ppv : public QDialog {
    Q_OBJECT
public:
    // Where the finished document goes when it is printed; unset: the system's current printer.
    // Returns false when nothing could be printed (the window then says why).
    using PrinterSink = std::function<bool(const ReportDocument& doc, QString* why)>;
    // The printer set-up dialog over the window's printer; true when the user accepted it.
    using SetupDialog = std::function<bool(QPrinter& printer, QWidget* owner)>;
    // Hooks every new window takes (tests replace the printer and the set-up dialog).
    static PrinterSink& DefaultPrinterSink();
    static SetupDialog& DefaultSetupDialog();

    // `kind` is `ReportKind`, `preview` `PrintPreviewOn`; `draw` draws the report of that kind.
    ppv(int16_t kind, bool preview, ReportProcedure draw, QWidget* parent = nullptr);
    ~ppv() override;

    // The document on view (or last printed).
    const ReportDocument& document() const { return doc_; }
    // Pages printed by the window so far (direct mode and "&Print").
    int printedDocuments() const { return printed_; }
    bool unloaded() const { return unloaded_; }
    int pagesInView() const;
    int shownPage() const;

    void PrintReportNow();
    void cmbZoomMode_Click();
    void cmbZoom_Click();
    void scrlPage_Change();
    void cmdFirst_Click();
    void cmdLast_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdPrinterSetup_Click();
    void cmdPrint_Click();
    void cmdPDF_Click();
    void cmdHTML_Click();
    void cmdExit_Click();

    QPrintPreviewWidget* VSP = nullptr;
    QComboBox* cmbZoomMode = nullptr;
    QComboBox* cmbZoom = nullptr;
    QScrollBar* scrlPage = nullptr;
    QLabel* lblPage = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdLast = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdPrinterSetup = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPDF = nullptr;
    QPushButton* cmdHTML = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The preview's view scrolled to the top of page 1, unless the user has moved it since the
    // document was drawn.
    void ShowFirstPageTop();
    void DisablePreviewControls();
    void EnablePreviewControls();
    void PagesChanged();
    void PageChangeStep();
    void Draw(bool forPrinter);
    PageSetup SetupOf() const;
    void WriteHtml();
    void Paint(QPrinter* printer);

    int16_t kind_;
    bool preview_;
    ReportProcedure draw_;
    std::unique_ptr<QPrinter> printer_;
    ReportDocument doc_;
    PrinterSink sink_;
    SetupDialog setupDialog_;
    QString htmlPath_;
    int savedOrientation_ = 0;
    int printed_ = 0;
    bool unloaded_ = false;
    bool paging_ = false;
    bool atStart_ = true; // the view has stayed where the document opened
};

// Shows the preview of report `kind` modally over `parent` (preview mode), or prints it straight
// away without showing a window (direct mode, `preview` false).
void ShowPrintPreview(QWidget* parent, int16_t kind, bool preview, ReportProcedure draw);

// The paper the program's printer is set up for, as the report layout takes it.
PageSetup ProgramPageSetup();

// One print of one or more documents. The print dialog (which offers a PDF file, the only choice
// where no printer is installed) is asked once, when the job opens; every document added goes
// onto the printer or file chosen there, each from a new page, and the job ends (the file is
// written, the printer starts) when it closes. While a job is open every document the program
// prints joins it, so a report printed section by section is one print and one PDF file, and a
// report drawn for the job numbers its pages on from the pages already in it.
class PrintJob {
public:
    PrintJob(QWidget* owner, const QString& title);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // False when the user cancelled the print dialog: nothing is printed.
    bool accepted() const { return accepted_; }
    // Adds a document; false with the reason in `why` when it could not be printed.
    bool add(const ReportDocument& doc, QString* why);
    int documents() const { return documents_; }
    // The number the next document's first page carries: the pages printed so far, plus one.
    int nextPageNumber() const { return outer_ ? outer_->nextPageNumber() : pages_ + 1; }
    // The job documents join, or null.
    static PrintJob* Open();

private:
    PrintJob* outer_;
    std::unique_ptr<QPainter> painter_;
    bool accepted_ = false;
    bool viaSink_ = false;
    bool failed_ = false;
    int documents_ = 0;
    int pages_ = 0;
    // The program printer's set-up before the job, back when it ends (the job prints on the
    // whole paper, each document in its own orientation).
    QPageLayout savedLayout_;
    bool savedFullPage_ = false;
};

// Prints a finished document: to the sink tests set, else into the open print job, else as a
// print of its own through the print dialog over `owner`. False when nothing printed: with the
// reason in `why`, or with `why` left empty when the user cancelled.
bool PrintDocumentNow(const ReportDocument& doc, QString* why, QWidget* owner = nullptr);

// The date line under the page header: the long date, ", ", the time in hours and minutes, both
// as the user's locale writes them (the AM/PM mark where it uses one).
std::string ReportDateLine();
// The same for the moment `when` in `locale`.
std::string ReportDateLine(const QDateTime& when, const QLocale& locale);
// The report context of this program run, its date line taken now.
ReportContext CurrentReportContext();

} // namespace kel::rep
