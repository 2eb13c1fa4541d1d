// The print preview window: preview and direct mode, paging, zoom, reprint, HTML copy.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QApplication>
#include <QGraphicsView>
#include <QWheelEvent>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <filesystem>

#include "platform/printer.h"
#include "print/window/ppv.h"
#include "tests/fakedialogs.h"
#include "tests/windowfixture.h"

#include <QFile>
#include <QPrinter>
#include <functional>

namespace kel::rep {
namespace {

// Draws `pages` pages, one heading each.
ReportProcedure Pages(int pages, int* calls = nullptr)
{
    return [pages, calls](ReportDocument& d) {
        if (calls)
            ++*calls;
        if (!StartReport(d, "Simulator", "|Test", "Footer||Page %d"))
            return;
        ReportTop(d);
        for (int i = 1; i <= pages; ++i) {
            if (i > 1)
                d.newPage();
            d.setFontSize(16);
            d.paragraph("Page body " + std::to_string(i));
        }
    };
}

class PpvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kel::test::App("print_window_tests");
        kel::test::FreshProgramState(dialogs);
        dir = kel::test::TestFolder("ppv");
        State().DataFolder = dir;
        ppv::DefaultPrinterSink() = [this](const ReportDocument& doc, QString*) {
            printed.push_back(doc.pageCount());
            printedCalls = doc.DumpCalls();
            for (const Page& p : doc.pages())
                for (const DrawOp& o : p.ops)
                    if (o.kind == DrawOp::Text && o.align == HAlign::Right && o.r.y >= p.height - doc.marginBottom())
                        footers.push_back(o.text);
            return true;
        };
        ppv::DefaultSetupDialog() = [this](QPrinter&, QWidget*) {
            ++setups;
            return true;
        };
    }
    void TearDown() override
    {
        ppv::DefaultPrinterSink() = nullptr;
        kel::test::CloseProgramState(dir);
    }
    DialogService dialogs;
    std::filesystem::path dir;
    std::vector<int> printed;
    std::string printedCalls;
    std::vector<std::string> footers; // the right part of every printed page's footer
    int setups = 0;
};

TEST(PageCounter, Texts)
{
    struct Case {
        int shown, inView, count;
        const char* text;
    } cases[] = {{3, 2, 10, "3 - 4 of 10"}, {10, 2, 10, "10 of 10"}, {1, 1, 1, "1 of 1"}, {2, 5, 3, "2 - 3 of 3"}};
    for (const Case& c : cases)
        EXPECT_EQ(PageCounterText(c.shown, c.inView, c.count).toStdString(), c.text);
}

TEST_F(PpvTest, PreviewShowsPagesAndPagesThroughThem)
{
    ppv w(kSimReport, true, Pages(10));
    EXPECT_FALSE(w.unloaded());
    EXPECT_EQ(w.document().pageCount(), 10);
    EXPECT_EQ(w.VSP->pageCount(), 10);
    EXPECT_EQ(w.scrlPage->maximum(), 10);
    EXPECT_EQ(w.lblPage->text(), "1 of 10");
    EXPECT_TRUE(w.cmdPrint->isEnabled());
    EXPECT_FALSE(w.cmbZoom->isEnabled()); // "PageWidth" at load
    w.cmdNext_Click();
    w.cmdNext_Click();
    EXPECT_EQ(w.shownPage(), 3);
    w.cmbZoomMode->setCurrentIndex(2); // TwoPages
    w.cmbZoomMode_Click();
    EXPECT_EQ(w.lblPage->text(), "3 - 4 of 10");
    w.cmdLast_Click();
    EXPECT_EQ(w.lblPage->text(), "10 of 10");
    w.cmdNext_Click();
    EXPECT_EQ(w.shownPage(), 10);
    w.cmdFirst_Click();
    w.cmdPrevious_Click();
    EXPECT_EQ(w.shownPage(), 1);
    // The HTML copy of the document is in the data folder.
    EXPECT_TRUE(std::filesystem::exists(dir / "HTMLTOut.htm"));
}

// The preview opens at the top of page 1, also once the window has grown to its full size; a view
// the user has moved stays where it is; a redraw ("Print Setup") starts again at the top.
TEST_F(PpvTest, PreviewOpensAtTheTopOfTheFirstPage)
{
    ppv w(kSimReport, true, Pages(4));
    w.resize(700, 500);
    w.show();
    QCoreApplication::processEvents();
    w.resize(1100, 900); // the window maximising
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    auto* view = w.VSP->findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), bar->minimum()); // the page is taller than the view
    auto top = [&] { return view->mapToScene(QPoint(0, 0)).y(); };
    EXPECT_EQ(bar->value(), bar->minimum());
    EXPECT_LE(top(), view->sceneRect().top() + 1);
    EXPECT_EQ(w.shownPage(), 1);
    EXPECT_EQ(w.lblPage->text(), "1 of 4");

    // The user turns the wheel over the page.
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(0, 0), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    ASSERT_NE(bar->value(), bar->minimum());
    w.resize(1000, 850);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_NE(bar->value(), bar->minimum());

    w.cmdPrinterSetup_Click();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->minimum());
    EXPECT_EQ(w.shownPage(), 1);
}

// The date line: the long date, ", ", hours and minutes, no seconds, both in the one locale (the
// AM/PM mark only where the locale writes the time with one).
TEST(ReportDate, LongDateAndTimeInHoursAndMinutesOfOneLocale)
{
    const QDateTime morning(QDate(2026, 12, 18), QTime(6, 53, 12)), evening(QDate(2026, 12, 18), QTime(18, 5, 0));
    const struct {
        QLocale locale;
        const char* morning;
        const char* evening;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "Freitag, 18. Dezember 2026, 06:53", "Freitag, 18. Dezember 2026, 18:05"},
        {QLocale(QLocale::French, QLocale::France), "vendredi 18 d\u00e9cembre 2026, 06:53", "vendredi 18 d\u00e9cembre 2026, 18:05"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Friday, December 18, 2026, 6:53 AM",
         "Friday, December 18, 2026, 6:05 PM"},
        {QLocale::c(), "Friday, 18 December 2026, 06:53", "Friday, 18 December 2026, 18:05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(ReportDateLine(morning, c.locale), c.morning);
        EXPECT_EQ(ReportDateLine(evening, c.locale), c.evening);
    }
    // The program's line is that of the system's locale now.
    const QDateTime before = QDateTime::currentDateTime();
    const std::string line = ReportDateLine();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_TRUE(line == ReportDateLine(before, QLocale::system()) || line == ReportDateLine(after, QLocale::system())) << line;
}

TEST_F(PpvTest, DirectModePrintsWithoutShowingTheWindow)
{
    int calls = 0;
    ShowPrintPreview(nullptr, kSimReport, false, Pages(3, &calls));
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], 3);
    EXPECT_NE(printedCalls.find("header.size 18"), std::string::npos);
}

// A report printed section by section numbers its pages on through the one print; the next
// print starts again at page 1.
TEST_F(PpvTest, SectionsOfOnePrintNumberTheirPagesOn)
{
    {
        PrintJob job(nullptr, "Simulation Report - Sample");
        ASSERT_TRUE(job.accepted());
        for (int section = 0; section < 3; ++section)
            ShowPrintPreview(nullptr, kSimReport, false, Pages(2));
        EXPECT_EQ(job.documents(), 3);
        EXPECT_EQ(job.nextPageNumber(), 7);
    }
    ShowPrintPreview(nullptr, kSimReport, false, Pages(2));
    const std::vector<std::string> expected = {"Page 1", "Page 2", "Page 3", "Page 4",
                                               "Page 5", "Page 6", "Page 1", "Page 2"};
    EXPECT_EQ(footers, expected);
}

TEST_F(PpvTest, PrintSetupAndPrintDrawTheReportAgain)
{
    int calls = 0;
    ppv w(kStrategyReport, true, Pages(2, &calls));
    EXPECT_EQ(calls, 1);
    w.cmbZoomMode->setCurrentIndex(0); // Percentage
    w.cmbZoomMode_Click();
    EXPECT_TRUE(w.cmbZoom->isEnabled());
    w.cmdPrint_Click();
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(w.cmdPrint->isEnabled());
    EXPECT_TRUE(w.cmbZoom->isEnabled()); // still "Percentage" after the reprint
    EXPECT_TRUE(w.document().preview());  // the preview keeps its own document
    w.cmbZoomMode->setCurrentIndex(3);
    w.cmbZoomMode_Click();
    w.cmdPrinterSetup_Click();
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(w.cmbZoom->isEnabled());
}

TEST_F(PpvTest, AnUnknownKindGivesAnEmptyDocument)
{
    int calls = 0;
    ppv w(11, true, Pages(2, &calls));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(w.document().pageCount(), 0);
    EXPECT_TRUE(w.cmdExit->isEnabled());
    EXPECT_TRUE(w.cmdPrint->isEnabled());
}

// Printing with no printer installed: every way a document reaches the printer asks the print
// dialog (here answered with a PDF file) and writes the whole document there.
class NoPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kel::test::App("reports_window_tests");
        kel::test::FreshProgramState(dialogs);
        dir = kel::test::TestFolder("noprinter");
        State().DataFolder = dir;
        ppv::DefaultPrinterSink() = nullptr;
        ppv::DefaultSetupDialog() = [](QPrinter& p, QWidget* owner) { return Dialogs().pageSetup(owner, p); };
        ProgramPrinter().setOutputFileName({});
        ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
    }
    void TearDown() override { kel::test::CloseProgramState(dir); }
    QByteArray Pdf(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static int PdfPages(const QByteArray& data)
    {
        int n = 0;
        for (qsizetype i = data.indexOf("/Type /Page"); i >= 0; i = data.indexOf("/Type /Page", i + 1))
            n += data.mid(i + 11, 1) != "s";
        return n;
    }
    // The PDF's title as the writer stores it: UTF-16 with a byte order mark.
    static QByteArray PdfText(const std::string& s)
    {
        QByteArray out("\xFE\xFF", 2);
        for (char c : s)
            out.append('\0').append(c);
        return out;
    }
    kel::test::FakeDialogs dialogs;
    std::filesystem::path dir;
};

TEST_F(NoPrinterTest, EveryPrintCommandWritesThePdfChosenInThePrintDialog)
{
    // Draws `pages` pages titled `title`.
    auto report = [](std::string title, int pages) -> ReportProcedure {
        return [title, pages](ReportDocument& d) {
            d.setTitle(title);
            Pages(pages)(d);
        };
    };
    struct Command {
        const char* name;
        std::function<void()> run;
        int pages;
        std::string title;
    } commands[] = {
        {"direct print (the statistics window's section)",
         [&] { ShowPrintPreview(nullptr, kSimReport, false, report("Simulation Report - Sample", 2)); }, 2,
         "Simulation Report - Sample"},
        {"the preview's Print (strategy tables, index and Vantor reports)",
         [&] {
             ppv w(kStrategyReport, true, report("Strategy Tables - Basic", 3));
             w.cmdPrint_Click();
         },
         3, "Strategy Tables - Basic"},
        {"a finished document (the reference-book table)",
         [&] {
             ReportDocument doc(ProgramPageSetup());
             PrintReport(kVantorBetReport, doc, report("Vantor Reference Table - S17", 1));
             QString why;
             EXPECT_TRUE(PrintDocumentNow(doc, &why));
         },
         1, "Vantor Reference Table - S17"},
        {"a report of three sections (the statistics window's Print)",
         [&] {
             PrintJob job(nullptr, "Simulation Report - Sample");
             ASSERT_TRUE(job.accepted());
             for (int section = 0; section < 3; ++section)
                 ShowPrintPreview(nullptr, kSimReport, false, report("Section", 2));
             EXPECT_EQ(job.documents(), 3);
         },
         6, "Simulation Report - Sample"},
    };
    int n = 0;
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        const QString pdf = QString::fromStdString((dir / ("print" + std::to_string(++n) + ".pdf")).string());
        dialogs.printPdf = pdf;
        dialogs.printTitles.clear();
        c.run();
        ASSERT_EQ(dialogs.printTitles.size(), 1u); // one print dialog, however many documents
        EXPECT_EQ(dialogs.printTitles[0], c.title);
        const QByteArray data = Pdf(pdf);
        ASSERT_TRUE(data.startsWith("%PDF")) << pdf.toStdString();
        EXPECT_EQ(PdfPages(data), c.pages);
        EXPECT_TRUE(data.contains(PdfText(c.title)));
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
    }

    // Cancelling the dialog prints nothing and says nothing.
    dialogs.printPdf.clear();
    dialogs.printTitles.clear();
    ShowPrintPreview(nullptr, kSimReport, false, report("Cancelled", 1));
    EXPECT_EQ(dialogs.printTitles.size(), 1u);
    EXPECT_TRUE(dialogs.messages.empty());
}

// The page set-up (the statistics window's "printsetup", the preview's "Print Setup") serves the
// next print: a report that leaves the orientation alone comes out landscape.
TEST_F(NoPrinterTest, PageSetupServesTheNextPrint)
{
    dialogs.pageOrientation = QPageLayout::Landscape;
    ASSERT_TRUE(SetUpPage(nullptr));
    EXPECT_EQ(dialogs.pageSetups, 1);
    const QString pdf = QString::fromStdString((dir / "landscape.pdf").string());
    dialogs.printPdf = pdf;
    ShowPrintPreview(nullptr, kSimReport, false, Pages(1));
    const QByteArray data = Pdf(pdf);
    ASSERT_TRUE(data.startsWith("%PDF"));
    EXPECT_TRUE(data.contains("/MediaBox [0 0 792.000000 612.000000]")); // landscape letter
    // The program's printer keeps the set-up after the print.
    EXPECT_EQ(ProgramPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
}

} // namespace
} // namespace kel::rep
