/*
 * Shows a report in a preview dialog and sends reports to the printer. The dialog lays the report
 * out into doc_, and the preview widget asks for its pages through Paint, which replays doc_
 * without running the report again. The constructor ends by drawing, so a window made without
 * preview has already done its printing when construction returns. PrintJob objects link to the
 * one open before them, and the outermost holds the painter, so that several reports become one
 * print. The scroll bar holds the page number for all paging controls, with paging_ stopping it
 * and the preview from answering each other's changes.
 */
#include "print/window/ppv.h"

#include <QApplication>
#include <QPainter>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTime>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/browser.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "print/window/paint.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/simwindows.h"
#include "ui/theme.h"

namespace kel::rep {

namespace {

// The position in this list is the mode: cmbZoomMode_Click, pagesInView and EnablePreviewControls
// all test the index, so a change of order must be made there too.
constexpr const char* kZoomModes[] = {"Percentage", "Thumbnail", "TwoPages", "WholePage", "PageWidth", "Stretch"};
// cmbZoom_Click reads these texts as numbers, and the constructor selects the third one, 75, by
// its index.
constexpr const char* kZoomPercents[] = {"35", "50", "75", "100", "150", "200"};

QString ColourCss(uint32_t c)
{
    // Red is in the lowest byte and blue in the third: 0x800000 gives rgb(0,0,128).
    return QString("rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

// The job documents join while it is open.
PrintJob* g_openJob = nullptr;

PageSetup PageSetupOf(const QPrinter& printer)
{
    PageSetup s;
    QPageLayout layout = printer.pageLayout();
    s.orientation = layout.orientation() == QPageLayout::Landscape ? 1 : 0;
    // PageSetup keeps its paper size as portrait and the orientation apart, so the paper is turned
    // upright before it is measured. The layout is a copy; the printer keeps its own orientation.
    layout.setOrientation(QPageLayout::Portrait);
    const QSizeF points = layout.fullRect(QPageLayout::Point).size();
    if (points.width() > 0 && points.height() > 0) {
        // A point is 20 twips: Letter, 612 by 792 points, gives 12,240 by 15,840. An empty size
        // leaves the defaults of PageSetup in place.
        s.paperWidth = static_cast<int>(points.width() * 20 + 0.5);
        s.paperHeight = static_cast<int>(points.height() * 20 + 0.5);
    }
    const int dpi = printer.resolution();
    // A printer at 600 dpi gives 2.4 twips per dot; without a usable resolution the default stays.
    if (dpi > 0)
        s.twipsPerDotX = s.twipsPerDotY = 1440.0 / dpi;
    return s;
}

} // namespace

PageSetup ProgramPageSetup() { return PageSetupOf(ProgramPrinter()); }

// The innermost open job, or null when none is open.
PrintJob* PrintJob::Open() { return g_openJob; }

// The job open before this one is remembered before this one takes its place. Only an outermost
// job without a sink asks for a printer, so a batch of reports asks once; an inner job takes over
// the outer job's answer, a refusal included.
PrintJob::PrintJob(QWidget* owner, const QString& title) : outer_(g_openJob)
{
    g_openJob = this;
    if (outer_)
        accepted_ = outer_->accepted_; // a job inside an open one is part of it
    else if (ppv::DefaultPrinterSink())
        accepted_ = viaSink_ = true;
    else
        accepted_ = ChoosePrinter(owner, title);
}

PrintJob::~PrintJob()
{
    // Only a job that began painting on the program's printer has a painter. The print is ended
    // before the printer's settings are put back, so that the restored layout cannot affect its
    // pages.
    if (painter_) {
        painter_->end();
        ProgramPrinter().setFullPage(savedFullPage_);
        ProgramPrinter().setPageLayout(savedLayout_);
    }
    // Jobs must close in the reverse order of their opening, or this would make a finished job the
    // open one.
    g_openJob = outer_;
}

bool PrintJob::add(const ReportDocument& doc, QString* why)
{
    // A declined printer choice is no error: `why` stays as it was, so the callers show no
    // message.
    if (!accepted_)
        return false;
    // Painter, failure state and counts are kept by the outermost job, so documents added through
    // an inner job carry on the same print and its page numbers.
    if (outer_)
        return outer_->add(doc, why);
    bool ok = true;
    if (viaSink_) {
        ok = ppv::DefaultPrinterSink()(doc, why);
    } else if (failed_) {
        // After one failed start the job does not try the printer again; each later document fails
        // too.
        ok = false;
    } else if (!doc.pages().empty()) {
        QPrinter& printer = ProgramPrinter();
        const auto orientation = doc.orientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
        // The print starts with the first document that has pages, so a job that receives none
        // leaves the printer untouched. The settings are saved before the three calls that change
        // them, for the destructor to restore.
        if (!painter_) {
            savedLayout_ = printer.pageLayout();
            savedFullPage_ = printer.fullPage();
            printer.setFullPage(true);
            printer.setPageOrientation(orientation);
            printer.setPageMargins(QMarginsF(0, 0, 0, 0));
            painter_ = std::make_unique<QPainter>();
            if (!painter_->begin(&printer)) {
                painter_.reset();
                failed_ = true;
                ok = false;
            }
        } else {
            // Qt applies a new orientation from the next page on, so it is set before the page is
            // opened. This lets portrait and landscape reports share one print.
            printer.setPageOrientation(orientation);
            printer.newPage();
        }
        // The first page of a document is already open here, by begin or by the newPage above. Two
        // documents of 2 and 3 pages thus make four newPage calls for five pages. After a failed
        // begin there is no painter, and `ok` keeps the loop from using it.
        for (size_t i = 0; ok && i < doc.pages().size(); ++i) {
            if (i > 0)
                printer.newPage();
            PaintPage(*painter_, doc.pages()[i], printer.logicalDpiX(), printer.logicalDpiY());
        }
    }
    // A document without pages counts as printed and adds no pages. On failure, a reason the sink
    // has already given is kept and the general text only fills an empty one.
    if (ok) {
        ++documents_;
        pages_ += doc.pageCount();
    } else if (why && why->isEmpty())
        *why = QStringLiteral("The report could not be sent to the printer.");
    return ok;
}

bool PrintDocumentNow(const ReportDocument& doc, QString* why, QWidget* owner)
{
    // An open job comes first, so that a report printed during a batch joins it instead of asking
    // for a printer again.
    if (PrintJob* job = PrintJob::Open())
        return job->add(doc, why);
    if (const ppv::PrinterSink& sink = ppv::DefaultPrinterSink())
        return sink(doc, why);
    // A job for this one document: its destructor ends the print on return. When the user declines
    // the printer, the result is false with `why` unchanged.
    PrintJob job(owner, QString::fromStdString(doc.title()));
    return job.accepted() && job.add(doc, why);
}

QString PageCounterText(int shown, int inView, int count)
{
    // With two pages in view, page 1 of 5 reads "1 - 2 of 5", while page 3 of 3 has no neighbour
    // and reads "3 of 3".
    int last = shown + inView - 1;
    if (count < last)
        last = count;
    if (last < shown)
        last = shown;
    if (last > shown)
        return QString("%1 - %2 of %3").arg(shown).arg(last).arg(count);
    return QString("%1 of %2").arg(shown).arg(count);
}

ppv::PrinterSink& ppv::DefaultPrinterSink()
{
    // Returned by reference so that a caller can install a sink; an empty one means the real
    // printer. A window copies the sink when it is built, so a later change does not reach that
    // copy.
    static PrinterSink sink;
    return sink;
}

ppv::SetupDialog& ppv::DefaultSetupDialog()
{
    static SetupDialog dialog = [](QPrinter& printer, QWidget* owner) { return Dialogs().pageSetup(owner, printer); };
    return dialog;
}

ppv::ppv(int16_t kind, bool preview, ReportProcedure draw, QWidget* parent)
    : QDialog(parent), kind_(kind), preview_(preview), draw_(std::move(draw)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), sink_(DefaultPrinterSink()),
      setupDialog_(DefaultSetupDialog())
{
    setObjectName("ppv");
    setWindowTitle(QStringLiteral("Print Preview"));
    // The preview shows the paper the program's printer is set up for.
    printer_->setPageLayout(ProgramPrinter().pageLayout());
    printer_->setFullPage(true);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("     Print Preview Window"), this);
    title->setObjectName("WebBar(0)");
    title->setFont(QFont("Verdana", 10, QFont::Bold));
    left->addWidget(title);
    VSP = new QPrintPreviewWidget(printer_.get(), this);
    VSP->setObjectName("VSP");
    left->addWidget(VSP, 1);
    outer->addLayout(left, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName("SSPanel1");
    panel->setFixedWidth(120);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QString("#SSPanel1 { background: %1; }").arg(ColourCss(State().ColorBack)));
    auto* col = new QVBoxLayout(panel);
    auto* controls = new QLabel(QStringLiteral("     Controls"), panel);
    controls->setObjectName("WebBar(4)");
    controls->setFont(QFont("Verdana", 10, QFont::Bold));
    col->addWidget(controls);
    cmbZoomMode = new QComboBox(panel);
    cmbZoomMode->setObjectName("cmbZoomMode");
    for (const char* m : kZoomModes)
        cmbZoomMode->addItem(m);
    cmbZoom = new QComboBox(panel);
    cmbZoom->setObjectName("cmbZoom");
    cmbZoom->setEnabled(false);
    scrlPage = new QScrollBar(Qt::Horizontal, panel);
    scrlPage->setObjectName("scrlPage");
    scrlPage->setRange(1, 1);
    scrlPage->setValue(1);
    lblPage = new QLabel(QStringLiteral("1 of 1"), panel);
    lblPage->setObjectName("lblPage");
    lblPage->setAlignment(Qt::AlignCenter);
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, panel);
        b->setObjectName(name);
        return b;
    };
    cmdFirst = button("cmdFirst", QStringLiteral("|<"));
    cmdLast = button("cmdLast", QStringLiteral(">|"));
    cmdPrevious = button("cmdPrevious", QStringLiteral("<"));
    cmdNext = button("cmdNext", QStringLiteral(">"));
    cmdFirst->setToolTip(QStringLiteral("First page"));
    cmdLast->setToolTip(QStringLiteral("Last page"));
    cmdPrevious->setToolTip(QStringLiteral("Previous page"));
    cmdNext->setToolTip(QStringLiteral("Next page"));
    cmdPrinterSetup = button("cmdPrinterSetup", QStringLiteral("Print &Setup"));
    cmdPrint = button("cmdPrint", QStringLiteral("&Print"));
    cmdPDF = button("cmdPDF", QStringLiteral("Save as P&DF"));
    cmdHTML = button("cmdHTML", QStringLiteral("&HTML"));
    cmdExit = button("cmdExit", QStringLiteral("E&xit"));
    col->addWidget(cmbZoomMode);
    col->addWidget(cmbZoom);
    col->addWidget(scrlPage);
    col->addWidget(lblPage);
    auto pair = [&](QPushButton* a, QPushButton* b) {
        auto* row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(b);
        col->addLayout(row);
    };
    pair(cmdFirst, cmdLast);
    pair(cmdPrevious, cmdNext);
    for (QPushButton* b : {cmdPrinterSetup, cmdPrint, cmdPDF, cmdHTML, cmdExit})
        col->addWidget(b);
    col->addStretch(1);
    outer->addWidget(panel);

    // The preview opens at the top of its first page: until the user moves the view (wheel, keys,
    // its scroll bars, the paging controls), every change of the view's size (the window
    // maximising, a window manager placing it) brings it back there.
    if (auto* view = VSP->findChild<QGraphicsView*>())
        for (QWidget* w : {static_cast<QWidget*>(view), view->viewport(), static_cast<QWidget*>(view->verticalScrollBar()),
                           static_cast<QWidget*>(view->horizontalScrollBar())})
            w->installEventFilter(this);
    // The signals are connected before the load sequence, whose first draw already needs this one
    // to get its pages painted.
    connect(VSP, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { Paint(p); });
    connect(VSP, &QPrintPreviewWidget::previewChanged, this, [this] { PagesChanged(); });
    // `activated` fires for the user's choices only. Setting an index in code does not run the
    // handler, which is why the load sequence calls cmbZoomMode_Click itself.
    connect(cmbZoomMode, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbZoomMode_Click(); });
    connect(cmbZoom, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbZoom_Click(); });
    connect(scrlPage, &QScrollBar::valueChanged, this, [this](int) { scrlPage_Change(); });
    connect(cmdFirst, &QPushButton::clicked, this, [this] { cmdFirst_Click(); });
    connect(cmdLast, &QPushButton::clicked, this, [this] { cmdLast_Click(); });
    connect(cmdPrevious, &QPushButton::clicked, this, [this] { cmdPrevious_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdPrinterSetup, &QPushButton::clicked, this, [this] { cmdPrinterSetup_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPDF, &QPushButton::clicked, this, [this] { cmdPDF_Click(); });
    connect(cmdHTML, &QPushButton::clicked, this, [this] { cmdHTML_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    // Load sequence.
    ApplyTheme(this);
    CenterForm(this);
    // Taken before the first draw, which turns printer_ to the report's own orientation;
    // cmdExit_Click puts it back.
    savedOrientation_ = printer_->pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    htmlPath_ = QString::fromStdString((State().DataFolder / "HTMLTOut.htm").string());
    for (const char* z : kZoomPercents)
        cmbZoom->addItem(z);
    // Index 2 is "75" and has to agree with the factor set below. Index 4 then selects the page
    // width mode, which disables this list.
    cmbZoom->setCurrentIndex(2);
    VSP->setZoomFactor(0.75);
    cmbZoomMode->setCurrentIndex(4);
    cmbZoomMode_Click();
    // Last, because it uses the controls, the HTML path and the zoom set up above.
    PrintReportNow();
}

ppv::~ppv() = default;

PageSetup ppv::SetupOf() const { return ProgramPageSetup(); }

void ppv::Draw(bool forPrinter)
{
    // Laid out in a local document and moved into doc_ once complete. Each draw reads the program
    // printer's set-up afresh, so a changed paper or resolution takes effect with the next draw.
    ReportDocument doc(SetupOf());
    doc.setPreview(!forPrinter);
    // A document that joins an open print goes on numbering its pages where the print stands.
    if (forPrinter)
        if (const PrintJob* job = PrintJob::Open())
            doc.setFirstPageNumber(job->nextPageNumber());
    PrintReport(kind_, doc, draw_);
    doc_ = std::move(doc);
    WriteHtml();
}

void ppv::WriteHtml()
{
    QFile f(htmlPath_);
    // Without a data folder no copy is written. Each draw overwrites the file, so it follows the
    // document last held in doc_.
    if (!State().DataFolder.empty() && f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QByteArray::fromStdString(doc_.Html()));
}

void ppv::Paint(QPrinter* p)
{
    // With the full page as paint area the origin is the paper's corner, from which the layout
    // measures; its margins are already part of the positions.
    p->setFullPage(true);
    PaintDocument(*p, doc_);
}

void ppv::PrintReportNow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DisablePreviewControls();
    Draw(!preview_);
    if (preview_) {
        // The preview takes its page shape from printer_, so the orientation the report chose must
        // be set before the update.
        printer_->setPageOrientation(doc_.orientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
        VSP->updatePreview();
        // A document drawn (again) is shown from the top of its first page.
        VSP->setCurrentPage(1);
        // Set again for each draw, because the user may have moved the view of the previous one;
        // ShowFirstPageTop does nothing without it.
        atStart_ = true;
        ShowFirstPageTop();
        // Waiting events are handled while the controls are still disabled, so clicks made during
        // the drawing have no effect on them.
        QCoreApplication::processEvents();
        EnablePreviewControls();
        PagesChanged();
    } else {
        QString why;
        // The window's own sink serves only when no job is open; otherwise PrintDocumentNow adds
        // the document to that job.
        const bool ok = sink_ && !PrintJob::Open() ? sink_(doc_, &why) : PrintDocumentNow(doc_, &why, parentWidget());
        if (ok)
            ++printed_;
        else if (!why.isEmpty())
            ShowMessage(why.toStdString(), parentWidget());
        // Set after a failure as well: ShowPrintPreview reads it to tell that there is no window
        // left to show.
        unloaded_ = true;
    }
    QApplication::restoreOverrideCursor();
}

void ppv::ShowFirstPageTop()
{
    // The scrolling view is an inner child of the preview widget and has to be searched for; if it
    // is not found, the position is left alone.
    auto* view = VSP->findChild<QGraphicsView*>();
    if (!view || !atStart_)
        return;
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
}

bool ppv::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // The filter also watches the viewport and both scroll bars, but only a resize of the view
        // itself counts. The queued call runs after the current event, when the page has its new
        // scale.
        if (atStart_ && watched == VSP->findChild<QGraphicsView*>())
            // After the preview has fitted the page to its new size.
            QMetaObject::invokeMethod(this, [this] { ShowFirstPageTop(); }, Qt::QueuedConnection);
        break;
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    // Any of these on a watched widget means the user has taken over the position, so later
    // resizes leave it alone. The event still goes on to its widget.
    case QEvent::KeyPress: atStart_ = false; break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void ppv::DisablePreviewControls()
{
    for (QWidget* w : findChildren<QWidget*>())
        w->setEnabled(false);
}

void ppv::EnablePreviewControls()
{
    // This enables every child, the percentage list included, so that list is switched off again
    // unless the percentage mode is chosen.
    for (QWidget* w : findChildren<QWidget*>())
        w->setEnabled(true);
    if (cmbZoomMode->currentIndex() != 0)
        cmbZoom->setEnabled(false);
}

int ppv::pagesInView() const
{
    // The cases follow kZoomModes: thumbnails show all pages at once, the two-page mode shows two
    // and the other modes one.
    switch (cmbZoomMode->currentIndex()) {
    case 1: return std::max(1, VSP->pageCount());
    case 2: return 2;
    default: return 1;
    }
}

int ppv::shownPage() const { return VSP->currentPage(); }

void ppv::cmbZoomMode_Click()
{
    const int i = cmbZoomMode->currentIndex();
    // The preview control's own page moves while its view changes; the scroll bar keeps the page.
    paging_ = true;
    cmbZoom->setEnabled(i == 0);
    // The percentage mode takes its factor from the other list, so it runs that list's handler.
    // PageWidth and Stretch both end in the default case and fit the page's width.
    switch (i) {
    case 0: VSP->setSinglePageViewMode(); cmbZoom_Click(); break;
    case 1: VSP->setAllPagesViewMode(); VSP->fitInView(); break;
    case 2: VSP->setFacingPagesViewMode(); VSP->fitInView(); break;
    case 3: VSP->setSinglePageViewMode(); VSP->fitInView(); break;
    default: VSP->setSinglePageViewMode(); VSP->fitToWidth(); break;
    }
    paging_ = false;
    // Puts the preview back on the scroll bar's page, which its change of view may have left, and
    // adapts the steps and the counter to the new number of pages in view.
    PageChangeStep();
}

void ppv::cmbZoom_Click()
{
    VSP->setZoomMode(QPrintPreviewWidget::CustomZoom);
    // The text "150" becomes a factor of 1.5.
    VSP->setZoomFactor(cmbZoom->currentText().toDouble() / 100.0);
}

void ppv::PagesChanged()
{
    // Changes that this class makes itself also raise the preview's signal; they are passed over
    // here.
    if (paging_)
        return;
    paging_ = true;
    // The maximum comes first because a scroll bar clamps its value: moving to page 5 while the
    // maximum is still 3 would end on page 3.
    scrlPage->setMaximum(std::max(1, VSP->pageCount()));
    scrlPage->setValue(std::max(1, VSP->currentPage()));
    paging_ = false;
    PageChangeStep();
}

void ppv::scrlPage_Change()
{
    if (!paging_) {
        // Staying on page 1 keeps the view tied to the top of the page; any other page releases
        // it.
        atStart_ = atStart_ && scrlPage->value() == 1;
        PageChangeStep();
    }
}

void ppv::PageChangeStep()
{
    const int inView = pagesInView();
    // In the two-page mode the scroll bar moves two pages at a time, in the thumbnail mode by the
    // whole document.
    scrlPage->setSingleStep(inView);
    scrlPage->setPageStep(inView);
    // The flag is put back to its earlier value, not simply cleared, so a caller that has set it
    // keeps its protection.
    const bool was = paging_;
    paging_ = true;
    if (VSP->currentPage() != scrlPage->value())
        VSP->setCurrentPage(scrlPage->value());
    paging_ = was;
    // A preview without pages counts as one, so the label reads "1 of 1".
    lblPage->setText(PageCounterText(scrlPage->value(), inView, std::max(1, VSP->pageCount())));
}

void ppv::cmdFirst_Click()
{
    // Cleared here because scrlPage_Change keeps the flag on page 1 and does not run at all when
    // the value stays the same. The paging itself happens there, through the scroll bar's signal.
    atStart_ = false;
    scrlPage->setValue(1);
}
void ppv::cmdLast_Click()
{
    atStart_ = false;
    scrlPage->setValue(scrlPage->maximum());
}
void ppv::cmdPrevious_Click()
{
    atStart_ = false;
    // These two buttons move by a single page in every mode, unlike the scroll bar's own steps.
    if (scrlPage->value() > 1)
        scrlPage->setValue(scrlPage->value() - 1);
}
void ppv::cmdNext_Click()
{
    atStart_ = false;
    if (scrlPage->value() < std::max(1, VSP->pageCount()))
        scrlPage->setValue(scrlPage->value() + 1);
}

void ppv::cmdPrinterSetup_Click()
{
    // The set-up is the program printer's, so it serves the next print of every window too.
    if (setupDialog_ && setupDialog_(ProgramPrinter(), this))
        printer_->setPageLayout(ProgramPrinter().pageLayout());
    // Draws again even when the dialog was cancelled, which brings the preview back to the top of
    // its first page.
    PrintReportNow();
}

void ppv::cmdPrint_Click()
{
    cmdPrint->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DisablePreviewControls();
    // Draw replaces doc_ with the printer's version, which has a smaller header and footer and may
    // number its pages on from an open job. The preview's version is kept here and put back
    // afterwards.
    ReportDocument shown = doc_;
    Draw(true);
    QString why;
    const bool ok = sink_ && !PrintJob::Open() ? sink_(doc_, &why) : PrintDocumentNow(doc_, &why, this);
    if (ok)
        ++printed_;
    doc_ = std::move(shown); // back to the preview's document
    // Draw(true) has overwritten the HTML copy as well, so it is written again from the preview's
    // document.
    WriteHtml();
    cmdPrint->setEnabled(true);
    QCoreApplication::processEvents();
    EnablePreviewControls();
    QApplication::restoreOverrideCursor();
    if (!ok && !why.isEmpty())
        ShowMessage(why.toStdString(), this);
}

void ppv::cmdPDF_Click()
{
    std::string name = doc_.title().empty() ? "Report" : doc_.title();
    // A slash would be read as a folder separator: "Races 1/2" is offered as "Races 1-2.pdf".
    std::replace(name.begin(), name.end(), '/', '-');
    const QString path = Dialogs().saveFileName(this, QStringLiteral("Save as PDF"),
                                                QString::fromStdString((State().DataFolder / (name + ".pdf")).string()),
                                                QStringLiteral("PDF files (*.pdf)"));
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return;
    // Writes the document on show without drawing the report again, so the PDF has the preview's
    // pages and header size.
    if (!WritePdf(doc_, path))
        ShowMessage("The PDF file could not be written: " + path.toStdString(), this);
}

void ppv::cmdHTML_Click()
{
    // Opens the copy left by the last WriteHtml.
    if (!OpenHelpFile(htmlPath_))
        ShowMessage("The HTML copy of the report could not be opened.", this);
}

void ppv::cmdExit_Click()
{
    printer_->setPageOrientation(savedOrientation_ == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    unloaded_ = true;
    // Ends the exec in ShowPrintPreview, which then deletes the window.
    accept();
}

void ShowPrintPreview(QWidget* parent, int16_t kind, bool preview, ReportProcedure draw)
{
    auto* w = new ppv(kind, preview, std::move(draw), parent);
    // Without preview the constructor has already printed, so the window is deleted without ever
    // being shown.
    if (preview && !w->unloaded()) {
        w->setWindowState(Qt::WindowMaximized);
        w->exec();
    }
    delete w;
}

std::string ReportDateLine(const QDateTime& when, const QLocale& locale)
{
    // The locale's short time is its hours and minutes, with the AM/PM mark where it uses one; the
    // C locale's holds the seconds too, which the line leaves out.
    QString time = locale.timeFormat(QLocale::ShortFormat);
    // Takes out the seconds with the separator before them: "h:mm:ss AP" becomes "h:mm AP", while
    // "HH:mm" stays as it is.
    time.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    return (locale.toString(when.date(), QLocale::LongFormat) + ", " + locale.toString(when.time(), time)).toStdString();
}

std::string ReportDateLine() { return ReportDateLine(QDateTime::currentDateTime(), QLocale::system()); }

ReportContext CurrentReportContext()
{
    ReportContext ctx;
    // An empty program title leaves the default title of ReportContext in place.
    if (!State().AppTitle.empty())
        ctx.appTitle = State().AppTitle;
    ctx.dateLine = ReportDateLine();
    return ctx;
}

} // namespace kel::rep
