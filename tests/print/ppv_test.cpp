// The print preview window: preview and direct mode, paging, zoom, reprint, HTML copy.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <filesystem>

#include "print/window/ppv.h"
#include "tests/windowfixture.h"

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

TEST_F(PpvTest, DirectModePrintsWithoutShowingTheWindow)
{
    int calls = 0;
    ShowPrintPreview(nullptr, kSimReport, false, Pages(3, &calls));
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], 3);
    EXPECT_NE(printedCalls.find("header.size 18"), std::string::npos);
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

} // namespace
} // namespace kel::rep
