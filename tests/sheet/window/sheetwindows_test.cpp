// The spreadsheet and chart windows, offscreen: worksheet windows numbered, saved and opened,
// their closing question, the toolbar's AutoSum and number formats on a pasted statistics row, the
// chart window's computed and pasted charts and its looks, the efficiency calculator.
#include <gtest/gtest.h>

#include <fstream>
#include <cmath>
#include <memory>

#include <algorithm>

#include <QAction>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTableView>
#include <QToolBar>
#include <QTest>
#include <QTimer>

#include "calc/frmds16.h"
#include "calc/frmeff.h"
#include "sheet/chartmodel.h"
#include "sheet/sheetfile.h"
#include "sheet/sheetstate.h"
#include "sheet/window/chartbuild.h"
#include "sheet/window/didoraz.h"
#include "sheet/window/framesheet.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "state/programstate.h"
#include "stats/widgets/qtlocale.h"
#include "tests/fakedialogs.h"
#include "tests/print/pdfwords.h"
#include "tests/windowfixture.h"
#include "tests/sheet/window/closesheets.h"
#include "tests/sheet/window/reopen.h"
#include "tests/sheet/window/zoombox.h"

namespace kel {
namespace {

class SheetWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("sheet_window_tests");
        test::FreshProgramState(dialogs, [this] { return now += 1; });
        dir = test::TestFolder("sheetwin");
        ASSERT_TRUE(test::UseDataFolder(dir));
        sheet::SheetShared() = {};
    }
    void TearDown() override
    {
        test::CloseSheetWindow();
        MainFrame::SetHooks({});
        SetMessageClock(nullptr);
        test::CloseProgramState(dir);
    }
    MainFrame& Frame() { return MainFrame::Show(State()); }
    static std::string Caption(MainFrame& f) { return f.ActiveChild()->windowTitle().toStdString(); }

    test::FakeDialogs dialogs;
    double now = 100;
    std::filesystem::path dir;
};

TEST_F(SheetWindows, NewSheetsAreNumberedAndNumbersAreNotReused)
{
    MainFrame& f = Frame();
    EXPECT_FALSE(f.IsSheetActive());
    EXPECT_EQ(f.miFontSize->currentText(), "10");
    EXPECT_EQ(f.Zoom->currentText(), "100%");
    f.NewSheetWindow();
    EXPECT_EQ(Caption(f), "F1Book1");
    frmMDIChild* second = f.NewSheetWindow();
    EXPECT_EQ(Caption(f), "F1Book2");
    EXPECT_EQ(second->sheet().TableName, "F1Book2");
    f.mdi->currentSubWindow()->close();
    QApplication::processEvents();
    f.NewSheetWindow();
    EXPECT_EQ(Caption(f), "F1Book3");

    // Cancelling the open dialog on an empty frame leaves one new sheet.
    f.close();
    QApplication::processEvents();
    MainFrame& g = Frame();
    dialogs.openPath.clear();
    g.OpenSheet();
    EXPECT_EQ(g.mdi->subWindowList().size(), 1);
    EXPECT_EQ(Caption(g), "F1Book4");
}

TEST_F(SheetWindows, StatisticsRowIsSummedFormattedSavedAndOpenedAgain)
{
    MainFrame& f = Frame();
    f.NewSheetWindow();
    // The row arrives as the statistics window pastes it.
    ASSERT_TRUE(f.PasteText(1, 1, "Seat\tRounds\tWon\r\n1\t10,000\t1,234.5\r\n"));
    sheet::Worksheet& ws = *f.ActiveSheet();
    ws.SetActiveCell(2, 4);
    f.ActiveChild()->ShowSelection();
    f.BBarCommand("Sum");
    EXPECT_EQ(ws.Formula(2, 4), "Sum(A2:C2)");
    EXPECT_DOUBLE_EQ(ws.ValueAt(2, 4).number, 11235.5);
    ws.SetSelection(2, 2, 2, 4);
    f.BBarCommand("Currency Style");
    EXPECT_EQ(ws.Text(2, 4), "$11,235.50");

    // Save runs Save As for a sheet never saved; the caption becomes the path.
    const std::filesystem::path file = dir / "row.xlsx";
    dialogs.savePath = QString::fromStdString(file.string());
    f.BBarCommand("save");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(Caption(f), file.string());
    EXPECT_EQ(ws.Tag, sheet::kFileXlsx);

    // Read back from a copy: the window that saved the file stays open.
    const std::filesystem::path copy = test::OpenablePath(f, file);
    dialogs.openPath = QString::fromStdString(copy.string());
    f.BBarCommand("open");
    sheet::Worksheet& back = *f.ActiveSheet();
    EXPECT_NE(&back, &ws);
    EXPECT_EQ(Caption(f), copy.string());
    EXPECT_EQ(back.Formula(2, 4), "Sum(A2:C2)");
    EXPECT_EQ(back.Text(2, 4), "$11,235.50");
    EXPECT_EQ(back.Text(1, 3), "Won");

    // A file that cannot be read: the message, and no window for it.
    const int before = static_cast<int>(f.mdi->subWindowList().size());
    dialogs.openPath = QString::fromStdString((dir / "missing.xlsx").string());
    f.OpenSheet();
    // The message names the file and, after it, the reader's reason.
    EXPECT_EQ(dialogs.last().rfind("Unable to load " + (dir / "missing.xlsx").string() + "\n\n", 0), 0u) << dialogs.last();
    EXPECT_GT(dialogs.last().size(), ("Unable to load " + (dir / "missing.xlsx").string() + "\n\n").size());
    EXPECT_EQ(static_cast<int>(f.mdi->subWindowList().size()), before);
}

// The regional settings the program takes at start-up, for the length of a test.
struct UserLocale {
    explicit UserLocale(const QLocale& l) { SetCurrentFormatLocale(FormatLocaleFromQt(l)); }
    ~UserLocale() { SetCurrentFormatLocale(was); }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;
    FormatLocale was = CurrentFormatLocale();
};

// The statistics tables show their figures in the user's form ("150.000.000", "1.234,5", "-0,52%",
// "-5,00 €" under a German locale): the live link (FrameSheet::Paste) and the copy mode
// (FrameSheet::PasteAt) put them into the worksheet as the numbers they are, shown with the
// table's decimals in the worksheet's own form; a label stays the text it is. Under the worksheet's
// own form (the United States') the same figures arrive as they always did.
TEST_F(SheetWindows, TheTablesFiguresInTheUsersFormArePastedAsNumbers)
{
    const struct {
        double value;
        const char* pattern; // the table's
        const char* shown;   // in the worksheet
    } figures[] = {
        {150000000, "#,##0", "150,000,000"}, {1234.5, "#,##0.0", "1,234.5"}, {-0.0052, "0.00%", "-0.52%"},
        {0.099, "0.000", "0.099"},           {-5, "currency", "-5.00"},
    };
    MainFrame& f = Frame();
    for (const QLocale& l : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France),
                             QLocale(QLocale::English, QLocale::UnitedStates)}) {
        const UserLocale user(l);
        SCOPED_TRACE(l.name().toStdString());
        std::string heads, row;
        for (const auto& k : figures) {
            heads += std::string(heads.empty() ? "" : "\t") + k.pattern;
            row += Format(k.value, k.pattern) + "\t";
        }
        const std::string table = heads + "\tNote\r\n" + row + "3/2\r\n";
        FrameSheet link(State());
        ASSERT_TRUE(link.Attach());
        ASSERT_TRUE(link.Paste(table, 2, 6));
        ASSERT_NE(link.LinkedWorkbook(), nullptr);
        ASSERT_TRUE(link.PasteAt(table, 4, 1));
        for (const sheet::Worksheet* ws : {&link.LinkedWorkbook()->sheet(), f.ActiveSheet()})
            for (const int r : {2, 5}) {
                for (int c = 1; c <= static_cast<int>(std::size(figures)); ++c) {
                    const auto& k = figures[c - 1];
                    SCOPED_TRACE(Format(k.value, k.pattern) + " in " + sheet::RefText(r, c));
                    ASSERT_EQ(ws->ValueAt(r, c).kind, sheet::Value::Number);
                    EXPECT_DOUBLE_EQ(ws->ValueAt(r, c).number, k.value);
                    if (std::string(k.pattern) != "currency") {
                        EXPECT_EQ(ws->Text(r, c), k.shown);
                    }
                }
                EXPECT_EQ(ws->ValueAt(r, 6).kind, sheet::Value::Text);
                EXPECT_EQ(ws->Text(r, 6), "3/2");
            }
        for (QMdiSubWindow* sub : f.mdi->subWindowList())
            if (auto* c = qobject_cast<frmMDIChild*>(sub->widget()))
                c->SetModified(false);
    }
}

// Texts of the tables that are no figure as the user's locale writes one (a date, a version, a
// figure written with a point where the locale's decimal sign is a comma, thousands not in groups
// of three) reach the worksheet as they are, through the live link and the copy mode, under a
// German, a French and a United States locale.
TEST_F(SheetWindows, TheTablesTextsThatAreNoFigureOfTheUsersFormArePastedAsTheyAre)
{
    const struct {
        const char* text;
        bool number; // as the worksheet reads the text itself
    } texts[] = {{"15.03.2024", false}, {"1.2.3", false}, {"1.5", true}, {"1.50.000", false}, {"12.3456", true}};
    MainFrame& f = Frame();
    for (const QLocale& l : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France),
                             QLocale(QLocale::English, QLocale::UnitedStates)}) {
        const UserLocale user(l);
        SCOPED_TRACE(l.name().toStdString());
        std::string row;
        for (const auto& k : texts)
            row += std::string(row.empty() ? "" : "\t") + k.text;
        FrameSheet link(State());
        ASSERT_TRUE(link.Attach());
        ASSERT_TRUE(link.Paste(row, 1, static_cast<int>(std::size(texts))));
        ASSERT_NE(link.LinkedWorkbook(), nullptr);
        ASSERT_TRUE(link.PasteAt(row, 3, 1));
        for (const sheet::Worksheet* ws : {&link.LinkedWorkbook()->sheet(), f.ActiveSheet()})
            for (const int r : {1, 3})
                for (int c = 1; c <= static_cast<int>(std::size(texts)); ++c) {
                    const auto& k = texts[c - 1];
                    SCOPED_TRACE(std::string(k.text) + " in " + sheet::RefText(r, c));
                    EXPECT_EQ(ws->Text(r, c), k.text);
                    EXPECT_EQ(ws->ValueAt(r, c).kind, k.number ? sheet::Value::Number : sheet::Value::Text);
                }
        for (QMdiSubWindow* sub : f.mdi->subWindowList())
            if (auto* c = qobject_cast<frmMDIChild*>(sub->widget()))
                c->SetModified(false);
    }
}

// The number boxes of the spreadsheet window take the user's decimal sign or a point: under a
// German locale a zoom of 11,5 is 12 (as 11.5 is) and a font size of 10,5 is 10.5 points, where
// the comma once ended the number (11 and 10 points, without a word) or was refused (the default
// font's size); 10,5 is still no zoom.
TEST_F(SheetWindows, TheBoxesTakeTheUsersDecimalSign)
{
    const UserLocale user(QLocale(QLocale::German, QLocale::Germany));
    MainFrame& f = Frame();
    frmMDIChild* c = f.NewSheetWindow();
    ASSERT_NE(c, nullptr);
    for (const auto& [typed, zoom] : std::vector<std::pair<const char*, int>>{{"11,5", 12}, {"12,5", 12}, {"150", 150}, {"11.5", 12}}) {
        SCOPED_TRACE(typed);
        dialogs.messages.clear();
        test::TypeZoom(f, typed, test::ZoomEnd::Enter);
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
        EXPECT_EQ(c->page().Zoom(), zoom);
    }
    test::TypeZoom(f, "10,5", test::ZoomEnd::Enter);
    EXPECT_EQ(dialogs.last(), "View Scale must be between 10 and 400");
    sheet::Worksheet& ws = c->sheet();
    for (const char* typed : {"10,5", "10.5"}) {
        SCOPED_TRACE(typed);
        ws.SetFormat(1, 1, {});
        ws.SetSelection(1, 1, 1, 1);
        f.miFontSize->setEditText(typed);
        f.BBarBoxChange("miFontSize");
        EXPECT_EQ(ws.Format(1, 1).fontSize, 210);
    }
    // The sheet's default font, through Format > Default Font.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no Default Font dialog";
        d->findChild<QComboBox*>("fontSize")->setEditText("10,5");
        d->accept();
    });
    f.Item("mnuFormatDefaultFont")->trigger();
    EXPECT_EQ(ws.DefaultFont.size, 210);
    c->SetModified(false);
}

TEST_F(SheetWindows, SaveFailuresAreReportedAndKeepTheName)
{
    MainFrame& f = Frame();
    f.NewSheetWindow();
    f.ActiveSheet()->SetEntry(1, 1, "5");
    dialogs.savePath = QString::fromStdString((dir / "no-folder" / "x.xlsx").string());
    // The write failed: Save As says so and reports the workbook not saved.
    EXPECT_EQ(f.SaveSheetAs(), MainFrame::kNotSaved);
    EXPECT_EQ(dialogs.last(), "Unable to write " + (dir / "no-folder" / "x.xlsx").string());
    EXPECT_EQ(f.ActiveSheet()->TableName, "F1Book1");
    dialogs.savePath.clear();
    EXPECT_EQ(f.SaveSheetAs(), MainFrame::kNoFile);
}

TEST_F(SheetWindows, ClosingAChangedSheetAsks)
{
    MainFrame& f = Frame();
    const struct {
        int answer;
        QString savePath;
        bool closes;
    } cases[] = {
        {-1, {}, false},            // Cancel keeps it
        {1, {}, false},             // Yes, then the save dialog cancelled
        {0, {}, true},              // No closes without saving
        {1, "closing.xlsx", true},  // Yes with a file closes it, written
    };
    for (const auto& c : cases) {
        f.NewSheetWindow();
        f.ActiveSheet()->SetEntry(1, 1, "changed");
        dialogs.yesNoCancel = c.answer;
        dialogs.savePath = c.savePath.isEmpty() ? QString() : QString::fromStdString((dir / c.savePath.toStdString()).string());
        dialogs.questions.clear();
        QMdiSubWindow* sub = f.mdi->currentSubWindow();
        sub->close();
        QApplication::processEvents();
        EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Save changes before closing?"});
        EXPECT_EQ(f.mdi->subWindowList().contains(sub), !c.closes) << c.answer;
        if (!c.closes) {
            f.ActiveSheet()->Modified = false;
            sub->close();
            QApplication::processEvents();
        }
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "closing.xlsx"));
    // An untouched sheet closes without a question.
    f.NewSheetWindow();
    dialogs.questions.clear();
    f.mdi->currentSubWindow()->close();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(SheetWindows, ComputedChartWindow)
{
    ProgramState& st = State();
    st.Chart.ChartTitle = "Bankroll/Hands";
    st.Chart.ChartXName = "Bankroll";
    st.Chart.ChartYName = "Hands";
    for (int i = 0; i < 20; ++i) {
        st.Chart.ChartData2[static_cast<size_t>(i)] = static_cast<float>(700 + 35 * i);
        st.Chart.Data(i, 0) = static_cast<float>(5000 + 100 * i);
    }
    st.Chart.ComputedChartMode = -1;
    DiDoraz w(st, {});
    EXPECT_EQ(w.windowTitle(), "DiDoraz Charting Facillity");
    EXPECT_FALSE(w.Tool("Print")->isVisible());
    EXPECT_FALSE(w.Tool("printsetup")->isVisible());
    EXPECT_FALSE(w.Tool("Mode")->isEnabled());
    EXPECT_EQ(w.Data(), sheet::ComputedChart(st.Chart));
    EXPECT_EQ(w.Data().pointLabels.size(), 20u);

    // Switching the look keeps the chart's data and labels, and the choice is kept.
    const sheet::ChartData before = w.Data();
    const int16_t flat = st.UserSettings.ChartFlat();
    w.ToolClick("Styles");
    EXPECT_NE(st.UserSettings.ChartFlat(), flat);
    EXPECT_EQ(w.Look().flat, st.UserSettings.ChartFlat() != 0);
    EXPECT_EQ(w.Data(), before);

    // Chart files: cancelled, written, read back; a write that fails is reported.
    dialogs.savePath.clear();
    w.ToolClick("Save");
    EXPECT_EQ(dialogs.last(), "Canceled");
    dialogs.savePath = QString::fromStdString((dir / "c.vtc").string());
    w.ToolClick("Save");
    ASSERT_TRUE(std::filesystem::exists(dir / "c.vtc"));
    dialogs.savePath = QString::fromStdString((dir / "none" / "c.vtc").string());
    w.ToolClick("Save");
    EXPECT_EQ(dialogs.last(), "Unable to write " + (dir / "none" / "c.vtc").string());
    st.Chart.ComputedChartMode = 0;
}

// A computed shuffle-point chart: its value axis ticks at round numbers over the values, and its
// filled area lets the grid lines behind it show.
TEST_F(SheetWindows, ComputedChartRoundTicksAndSeeThroughArea)
{
    ChartHandOver h;
    h.ChartTitle = "Six Deck S17 DAS Spread 1-12 Optimal DI";
    h.ChartXName = "Shuffle Point (Cards)";
    h.ChartYName = "Optimal DI";
    for (int i = 0; i < 40; ++i) {
        h.ChartData2[static_cast<size_t>(i)] = static_cast<float>(52 + i);
        h.Data(i, 0) = 3.17f + 0.913f * static_cast<float>(i);
    }
    const sheet::ChartData data = sheet::ComputedChart(h, 52, 91);
    ASSERT_EQ(data.type, sheet::ChartType::Area3D);
    std::unique_ptr<QChart> chart(BuildChart(data, sheet::DefaultLook(0, 612, 15), QFont(), 612, 360));
    const QList<QAbstractAxis*> ys = chart->axes(Qt::Vertical);
    ASSERT_EQ(ys.size(), 1);
    auto* y = qobject_cast<QCategoryAxis*>(ys.front());
    ASSERT_NE(y, nullptr);
    const QStringList labels = y->categoriesLabels();
    ASSERT_GE(labels.size(), 3);
    std::vector<double> ticks;
    for (const QString& l : labels)
        ticks.push_back(y->endValue(l));
    const double step = ticks[1] - ticks[0];
    // 1, 2 or 5 times a power of ten; every tick a whole number of steps; the values inside.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 || std::fabs(mantissa - 5) < 1e-9)
        << step;
    for (double t : ticks)
        EXPECT_NEAR(t / step, std::round(t / step), 1e-9) << t;
    EXPECT_LE(y->min(), 0.0);
    EXPECT_GE(y->max(), 3.17 + 0.913 * 39 - 1e-6);
    EXPECT_EQ(labels.front().trimmed(), "0.0");
    EXPECT_TRUE(y->isGridLineVisible());

    const QList<QAbstractSeries*> series = chart->series();
    ASSERT_EQ(series.size(), 1);
    auto* area = qobject_cast<QAreaSeries*>(series.front());
    ASSERT_NE(area, nullptr);
    EXPECT_LT(area->color().alpha(), 255) << "the fill hides the grid lines";
    EXPECT_GT(area->color().alpha(), 0);
    EXPECT_EQ(area->borderColor().alpha(), 255);
}

TEST_F(SheetWindows, PastedChartOfTheSelection)
{
    MainFrame& f = Frame();
    f.NewSheetWindow();
    sheet::Worksheet& ws = *f.ActiveSheet();
    ws.PasteText(2, 2, "\tx\ty\na\t1\t2\nb\t3\t4");
    ws.SetSelection(2, 2, 2, 4);
    f.BBarCommand("DiDoraz");
    EXPECT_EQ(dialogs.last(), "Must select some data");
    EXPECT_FALSE(f.Timer2->isActive());

    int shown = 0;
    MainFrame::SetHooks({[&] { ++shown; }, {}});
    ws.SetSelection(2, 2, 4, 4);
    f.BBarCommand("DiDoraz");
    EXPECT_TRUE(f.Timer2->isActive());
    // Shown from the timer's turn, whenever a busy machine gives it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown != 0; }, 60000));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(f.Timer2->isActive());

    State().UserSettings.setChartPasteMode(0);
    DiDoraz::Hooks hooks;
    hooks.activeSheet = [&f] { return f.ActiveSheet(); };
    DiDoraz w(State(), hooks);
    EXPECT_EQ(w.Data().title, "    Custom Chart");
    // The second selected row holds a text (its row label), so the first is a title row.
    ASSERT_EQ(w.Data().series.size(), 2u);
    EXPECT_EQ(w.Data().series[1].label, "2");
    EXPECT_EQ(w.Data().pointLabels, (std::vector<std::string>{"b"}));
    EXPECT_EQ(w.Data().series[1].values, (std::vector<double>{4}));
    // Another look keeps the pasted chart's labels and values.
    const sheet::ChartData pasted = w.Data();
    w.ToolClick("Styles");
    EXPECT_EQ(w.Data(), pasted);
    EXPECT_TRUE(w.ModeItem(0)->isChecked());
    w.ModeClick(1);
    EXPECT_EQ(State().UserSettings.ChartPasteMode(), 1);
    EXPECT_EQ(w.LinkRange, "B2:D4");
    EXPECT_EQ(w.LinkSource, "F1Book1");
    EXPECT_TRUE(w.ModeItem(1)->isChecked());
    EXPECT_FALSE(w.ModeItem(0)->isChecked());
    // Print needs the spreadsheet window's first worksheet.
    State().SpreadOpen = 0;
    w.ToolClick("Print");
    EXPECT_NE(dialogs.last().find("you cannot print unless RaVavuvo is up"), std::string::npos);
    // With it, and no printer installed, the chart goes to the PDF file the print dialog chose.
    State().SpreadOpen = -1;
    dialogs.printPdf = QString::fromStdString((dir / "chart.pdf").string());
    w.ToolClick("Print");
    ASSERT_EQ(dialogs.printTitles.size(), 1u);
    std::ifstream pdf(dir / "chart.pdf", std::ios::binary);
    std::string head(4, '\0');
    pdf.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
    // The chart is laid out for the page: its title at a title's size at the top, inside the
    // margins, and its row label near the foot of the page.
    if (test::HavePdfToText()) {
        const test::PdfPage page = test::ReadPdfWords((dir / "chart.pdf").string());
        auto word = [&page](const std::string& text) {
            const auto it = std::find_if(page.words.begin(), page.words.end(), [&](const test::PdfWord& w) { return w.text == text; });
            return it == page.words.end() ? test::PdfWord{} : *it;
        };
        const test::PdfWord title = word("Custom"), row = word("b");
        ASSERT_FALSE(title.text.empty());
        EXPECT_GE(title.xMin, 35);
        EXPECT_LT(title.yMax, page.height * 0.15);
        EXPECT_LT(title.yMax - title.yMin, 24);
        ASSERT_FALSE(row.text.empty());
        EXPECT_GT(row.yMin, page.height * 0.7);
    }
}

TEST_F(SheetWindows, EfficiencyCalculatorWindow)
{
    // The high-low count as the strategy loaded last holds it.
    const int tags[] = {-10, 10, 10, 10, 10, 10, 0, 0, 0, -10};
    for (int r = 1; r <= 10; ++r)
        State().Strategy.setPointValues(r, static_cast<int16_t>(tags[r - 1]));
    frmeff w(State());
    w.show();
    EXPECT_EQ(w.windowTitle(), "Efficiency Calculator");
    EXPECT_EQ(w.BoxCC[0]->text(), "-1");
    EXPECT_EQ(w.BoxCC[9]->text(), "-1");
    EXPECT_TRUE(w.a1->text().isEmpty());
    w.cmdCalculate_Click();
    EXPECT_EQ(w.a1->text(), ".970");
    EXPECT_EQ(w.a2->text(), ".511");
    EXPECT_EQ(w.a3->text(), ".760");
    w.cmdClear_Click();
    EXPECT_TRUE(w.a1->text().isEmpty());
    w.cmdCalculate_Click();
    EXPECT_EQ(dialogs.last(), "Non-numeric character found in point count table");
    EXPECT_TRUE(w.a1->text().isEmpty());
}

TEST_F(SheetWindows, ExitAsksForEveryChangedSheetAndACancelKeepsTheWindow)
{
    int ended = 0;
    MainFrame::SetHooks({{}, [&] { ++ended; }});
    MainFrame& f = Frame();
    State().SpreadOpen = -1;
    f.NewSheetWindow()->sheet().SetEntry(1, 1, "a");
    f.NewSheetWindow()->sheet().SetEntry(1, 1, "b");
    f.NewSheetWindow(); // untouched
    dialogs.yesNoCancel = 0;
    dialogs.questions.clear();
    // Cancel on the first question: nothing closes further and the program goes on.
    dialogs.yesNoCancel = -1;
    f.MenuCommand("mnuFileExit");
    QApplication::processEvents();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(MainFrame::Instance(), &f);
    EXPECT_FALSE(dialogs.questions.empty());
    EXPECT_EQ(State().SpreadOpen, -1);
    // No to every question: every window closes, the frame clears SpreadOpen and the program ends.
    dialogs.yesNoCancel = 0;
    dialogs.questions.clear();
    f.MenuCommand("mnuFileExit");
    QApplication::processEvents();
    EXPECT_EQ(ended, 1);
    EXPECT_GE(dialogs.questions.size(), 1u);
    EXPECT_EQ(State().SpreadOpen, 0);
}

// A zoom typed into the box is taken when its entry ends, with Enter or by the keyboard leaving
// the box: the keys on the way ("1", "15") are neither taken nor refused. The box takes the number
// at the start of its text, halves rounded to even, strictly between 10 and 400; any other is
// refused with the message, the box showing "100" and the zoom 100. A step of the list chosen is
// taken at once.
TEST_F(SheetWindows, TheZoomTypedIsTakenWhenItsEntryEnds)
{
    MainFrame& f = Frame();
    frmMDIChild* c = f.NewSheetWindow();
    ASSERT_NE(c, nullptr);
    const int rowAt100 = c->ss->rowHeight(0);
    const struct {
        const char* typed;
        test::ZoomEnd end;
        int zoom; // 0: refused
    } cases[] = {
        {"150", test::ZoomEnd::Enter, 150},  {"399", test::ZoomEnd::Leave, 399},   {"11", test::ZoomEnd::Enter, 11},
        {"250%", test::ZoomEnd::Leave, 250}, {"11.5", test::ZoomEnd::Enter, 12},   {"12.5", test::ZoomEnd::Enter, 12},
        {"37 per cent", test::ZoomEnd::Enter, 37},
        {"400", test::ZoomEnd::Enter, 0},    {"10", test::ZoomEnd::Leave, 0},      {"399.5", test::ZoomEnd::Enter, 0},
        {"10.5", test::ZoomEnd::Enter, 0},   {"abc", test::ZoomEnd::Leave, 0},     {"99999", test::ZoomEnd::Enter, 0},
        {"-150", test::ZoomEnd::Enter, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        dialogs.messages.clear();
        now += 1;
        const int before = c->page().Zoom();
        // Typed and not yet ended: nothing is taken and nothing said.
        test::TypeZoom(f, k.typed, test::ZoomEnd::None);
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(c->page().Zoom(), before);
        EXPECT_EQ(f.Zoom->currentText(), QString(k.typed));
        test::TypeZoom(f, k.typed, k.end);
        if (k.zoom != 0) {
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_EQ(c->page().Zoom(), k.zoom);
            EXPECT_EQ(f.Zoom->currentText(), QString(k.typed));
            EXPECT_EQ(c->ss->rowHeight(0), (rowAt100 * k.zoom + 50) / 100);
        } else {
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{"View Scale must be between 10 and 400"});
            EXPECT_EQ(c->page().Zoom(), 100);
            EXPECT_EQ(f.Zoom->currentText(), "100");
        }
        // The keyboard leaving the box afterwards, with nothing typed, takes nothing again.
        dialogs.messages.clear();
        now += 1;
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f.Zoom->lineEdit(), &out);
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(c->page().Zoom(), k.zoom != 0 ? k.zoom : 100);
    }
    // A step of the list, chosen with the arrow key, is taken at once and joins nothing to it.
    test::TypeZoom(f, "100%");
    QTest::keyClick(f.Zoom, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(f.Zoom->currentText(), "150%");
    EXPECT_EQ(c->page().Zoom(), 150);
    EXPECT_EQ(f.Zoom->count(), 7);
}

TEST_F(SheetWindows, FrameCommandsOnTheActiveSheet)
{
    MainFrame& f = Frame();
    // Without a worksheet the commands change nothing and the tick releases the tools.
    f.SetPressed("EBar", "miBold", true);
    f.MenuCommand("mnuFormatFreezePanes");
    f.Timer1_Timer();
    EXPECT_FALSE(f.Tool("EBar", "miBold")->isChecked());

    f.NewSheetWindow();
    sheet::Worksheet& ws = *f.ActiveSheet();
    // Freeze panes at C5, then unfreeze; a block refuses.
    ws.SetActiveCell(5, 3);
    f.FormatMenuOpening();
    EXPECT_EQ(f.Item("mnuFormatFreezePanes")->text(), "&Freeze Panes");
    f.MenuCommand("mnuFormatFreezePanes");
    EXPECT_EQ(ws.FrozenRows, 4);
    EXPECT_EQ(ws.FrozenCols, 2);
    f.FormatMenuOpening();
    EXPECT_EQ(f.Item("mnuFormatFreezePanes")->text(), "Un&freeze Panes");
    f.MenuCommand("mnuFormatFreezePanes");
    EXPECT_EQ(ws.FrozenRows, 0);
    ws.SetSelection(2, 2, 4, 4);
    f.MenuCommand("mnuFormatFreezePanes");
    EXPECT_EQ(dialogs.last(), "Cannot fix cells or freeze panes based on the current selection.");

    // The Delete caption follows the selection; whole columns are deleted.
    ws.PasteText(1, 1, "1\t2\t3\t4");
    ws.SetSelection(1, 2, sheet::kMaxRows, 3);
    f.EditMenuOpening();
    EXPECT_EQ(f.Item("mnuEditDelete")->text(), "&Delete Columns");
    f.MenuCommand("mnuEditDelete");
    EXPECT_EQ(ws.CopyText({1, 1, 1, 2}), "1\t4\r\n");
    ws.SetSelection(1, 1, sheet::kMaxRows, sheet::kMaxCols);
    f.EditMenuOpening();
    EXPECT_FALSE(f.Item("mnuEditDelete")->isEnabled());

    // Zoom bounds are exclusive.
    for (const char* bad : {"400%", "10", "abc"}) {
        test::TypeZoom(f, bad);
        EXPECT_EQ(dialogs.last(), "View Scale must be between 10 and 400") << bad;
        EXPECT_EQ(f.Zoom->currentText(), "100") << bad;
        dialogs.messages.clear();
        now += 1;
    }
    test::TypeZoom(f, "399");
    EXPECT_TRUE(dialogs.messages.empty());

    // Bold twice; left then right: one alignment tool pressed at a time.
    ws.SetSelection(1, 1, 1, 1);
    f.BBarCommand("miBold");
    EXPECT_TRUE(ws.Format(1, 1).bold);
    f.BBarCommand("miBold");
    EXPECT_FALSE(ws.Format(1, 1).bold);
    f.BBarCommand("miLeft");
    f.BBarCommand("miRight");
    EXPECT_EQ(ws.Format(1, 1).hAlign, sheet::kAlignRight);
    EXPECT_FALSE(f.Tool("EBar", "miLeft")->isChecked());
    EXPECT_TRUE(f.Tool("EBar", "miRight")->isChecked());
    f.BBarCommand("miRight");
    EXPECT_EQ(ws.Format(1, 1).hAlign, sheet::kAlignGeneral);

    // Toolbar switches show and hide their bars.
    f.MenuCommand("mnuViewToolbarsFormatting");
    EXPECT_FALSE(f.EBar->isVisibleTo(&f));
    f.MenuCommand("mnuViewToolbarsFormatting");
    EXPECT_TRUE(f.EBar->isVisibleTo(&f));
    f.BBarCommand("Draw");
    EXPECT_TRUE(f.DBar->isVisibleTo(&f));
    EXPECT_TRUE(f.Tool("BBar", "Draw")->isChecked());

    // A key that differs in letter case runs nothing; the menu band's clear tools do.
    ws.SetEntry(1, 1, "x");
    ws.SetSelection(1, 1, 1, 1);
    f.BBarCommand("ccontents");
    EXPECT_EQ(ws.Entry(1, 1), "x");
    f.BBarCommand("CContents");
    EXPECT_EQ(ws.Entry(1, 1), "");
}

TEST_F(SheetWindows, CalculatorChartsReachTheChartWindow)
{
    int shown = 0;
    int16_t modeWhileShown = 0;
    sheet::ChartData seen;
    frmDS16::Hooks hooks;
    hooks.chartPass = [&](frmDS16& w, const std::string& tool) {
        w.ChartPass(tool, [&] {
            ++shown;
            modeWhileShown = State().Chart.ComputedChartMode;
            DiDoraz chart(State(), {});
            seen = chart.Data();
        });
    };
    frmDS16 w(State(), hooks);
    w.show();
    QApplication::processEvents();
    for (int i = 0; i < 6; ++i)
        w.Text1[static_cast<size_t>(i)]->setText(QString::fromStdString(std::vector<std::string>{"1400", "1000", "2.15", "27.79", "50000", "95"}[static_cast<size_t>(i)]));
    w.ToolClick("Risk");
    w.Text1[0]->setText("1400");
    w.ToolClick("Goal/Risk");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(modeWhileShown, -1);
    EXPECT_EQ(State().Chart.ComputedChartMode, 0);
    EXPECT_EQ(seen.title, "     Goal/Risk");
    EXPECT_EQ(seen.pointLabels.size(), 19u);
    EXPECT_FALSE(w.ProgressBar1->isVisible());
}

} // namespace
} // namespace kel
