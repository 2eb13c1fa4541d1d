// A statistics row of a real run in the spreadsheet window: copied from the Summary of the
// sample configuration's run, summed, formatted as currency, saved as a workbook and opened again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <filesystem>

#include "engine/izrg.h"
#include "run/rundriver.h"
#include "base/recordfile.h"
#include "sheet/window/framesheet.h"
#include "stats/report/sheetlink.h"
#include "sheet/sheetstate.h"
#include "sheet/typedentry.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "state/programstate.h"
#include "stats/widgets/statsgridmodel.h"
#include "stats/window/frmsimout.h"
#include "stats/window/windowstate.h"
#include "tests/fakedialogs.h"
#include "tests/windowfixture.h"
#include "tests/sheet/window/reopen.h"
#include "ui/colors.h"

namespace kel {

IZrG* StandardEngineForTest();

namespace {

namespace fs = std::filesystem;
constexpr const char* kSample = "Simple Sample Configuration";

// The figures of the statistics tables, as their formatters write them: the number format the
// link gives each one shows it in a sheet cell exactly as the table shows it.
TEST(SheetStats, LinkedFiguresKeepTheTablesDecimals)
{
    const struct {
        const char* text;
        const char* format;
    } cases[] = {
        {"0.527%", "0.000%"},  {"-1.357%", "0.000%"},   {"1.984%", "0.000%"},  {"12.5%", "0.0%"},
        {"100%", "0%"},        {".53%", "#.00%"},       {"1,234", "#,##0"},    {"-12,345.67", "#,##0.00"},
        {"0.50", "0.00"},      {".250", "#.000"},       {"$12.00", "$0.00"},   {"1.2346e7", "0.0000e-0"},
        {"-2.5e-3", "0.0e-0"}, {"+2", "+0;-0;0"}, {"+1.5%", "+0.0%;-0.0%;0.0%"}, {"42", ""},              {"-7", ""},            {"Total", ""},
        {"+½", ""},            {"", ""},                {"1.2.3", ""},         {"12%x", ""},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(LinkNumberFormat(k.text), k.format) << k.text;
        const auto value = sheet::EntryNumber(k.text);
        if (!value)
            continue;
        sheet::Worksheet ws;
        ws.SetEntry(1, 1, k.text);
        ws.ChangeFormat({1, 1, 1, 1}, [&](sheet::CellFormat& f) { f.numberFormat = k.format; });
        EXPECT_EQ(ws.Text(1, 1), k.text) << k.format;
    }
}

TEST(SheetStats, SummaryRowOfARunIsSummedSavedAndOpenedAgain)
{
    test::App("sheet_window_tests");
    test::FakeDialogs dialogs;
    double now = 100;
    test::FreshProgramState(dialogs, [&now] { return now += 1; });
    const fs::path dir = test::TestFolder("sheetstats");
    for (const auto& entry : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), dir / entry.path().filename());
    ProgramState& st = State();
    st.DataFolder = st.AppFolder = dir;
    st.ResultsPath = dir / "zrsimout.dat";
    st.UserSettings.setSimName(kSample);
    st.UserSettings.setBatchIndex(1);
    st.UserSettings.setSoundOff(-1);
    st.UserSettings.setLastChartKey("Summary Chart");
    ASSERT_TRUE(st.SettingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true));
    ASSERT_TRUE(ReadRecord(dir / (std::string(kSample) + ".zra"), 1, st.SimParam));
    ASSERT_TRUE(ReadRecord(dir / (std::string(kSample) + ".cfa"), 1, st.SimSetup));
    st.SimParam.setMassData(-1);
    st.SimParam.setRounds(200'000);
    ASSERT_TRUE(WriteRecord(dir / (std::string(kSample) + ".zra"), 1, st.SimParam).ok());
    SetColorScheme(st);
    st.Results = std::make_unique<ResultSet>();
    StatsShared().SimRunning = -1;
    sheet::SheetShared() = {};

    frmsimout::Hooks hooks;
    IZrG* engine = StandardEngineForTest();
    hooks.engineFor = [engine](int kind, std::string* error) -> IZrG* {
        if (kind != kEngineStandard) {
            *error = "only the standard engine is linked into this test";
            return nullptr;
        }
        return engine;
    };
    hooks.MainFrame = [] { MainFrame::Show(State()); };
    hooks.NewSheetWindow = [] { MainFrame::Show(State()).NewSheetWindow(); };
    FrameSheet frameSheet(st);
    hooks.sheet = [&frameSheet] { return static_cast<SheetTarget*>(&frameSheet); };
    {
        frmsimout w(hooks);
        w.resize(1100, 720);
        w.show();
        // A workbook of the user's own is open: the link writes into one of its own.
        frmMDIChild* mine = MainFrame::Show(st).NewSheetWindow();
        ASSERT_NE(mine, nullptr);
        mine->sheet().SetEntry(2, 2, "mine");
        // The live link on before the run: every redisplay of the Summary goes to the worksheet.
        ASSERT_TRUE(w.Tool("SBar", "Link")->isEnabled());
        w.OBar_ToolClick("Link");
        MainFrame* f = MainFrame::Instance();
        ASSERT_NE(f, nullptr);
        ASSERT_NE(frameSheet.LinkedWorkbook(), nullptr);
        ASSERT_NE(frameSheet.LinkedWorkbook(), mine);
        sheet::Worksheet* linked = &frameSheet.LinkedWorkbook()->sheet();
        w.Form_Activate();
        ASSERT_GT(StatsShared().Results->Result004, 0) << "the standard engine played no rounds";
        // The worksheet follows the table on view at the end of the run.
        const TableModel& g1 = w.G1->table();
        sheet::Worksheet expected;
        expected.PasteText(1, 1, ClipText(g1));
        EXPECT_EQ(linked->CopyText({1, 1, g1.rows(), g1.cols()}), expected.CopyText({1, 1, g1.rows(), g1.cols()}));
        // The Summary is on view: the link says what it sends and when.
        EXPECT_TRUE(dialogs.said(kSummaryNotLinkedText));

        // A table of percentages: the linked cells hold the figures and show them with the
        // table's decimals (0.527% stays 0.527%, never 1%).
        w.OBar_ToolClick("True Count Won/Lost");
        const TableModel& won = w.G1->table();
        int percentages = 0, figures = 0;
        for (int r = 0; r < won.rows(); ++r)
            for (int c = 0; c < won.cols(); ++c) {
                const std::string shown = won.text(r, c);
                const auto value = sheet::EntryNumber(shown);
                if (!value)
                    continue;
                ++figures;
                if (shown.back() == '%')
                    ++percentages;
                EXPECT_EQ(linked->Text(r + 1, c + 1), shown) << sheet::RefText(r + 1, c + 1);
                EXPECT_DOUBLE_EQ(linked->ValueAt(r + 1, c + 1).number, *value) << sheet::RefText(r + 1, c + 1);
            }
        EXPECT_GT(percentages, 10);
        EXPECT_GT(figures, percentages);
        EXPECT_EQ(mine->sheet().UsedRows(), 2);
        EXPECT_EQ(mine->sheet().UsedCols(), 2);
        EXPECT_EQ(mine->sheet().Entry(2, 2), "mine");
        // The user closed the link's workbook: the next display opens a new one and fills it.
        for (QMdiSubWindow* sub : f->mdi->subWindowList())
            if (sub->widget() == frameSheet.LinkedWorkbook()) {
                frameSheet.LinkedWorkbook()->SetModified(false);
                sub->close();
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(frameSheet.LinkedWorkbook(), nullptr);
        w.OBar_ToolClick("True Count Won/Lost");
        ASSERT_NE(frameSheet.LinkedWorkbook(), nullptr);
        EXPECT_NE(frameSheet.LinkedWorkbook(), mine);
        EXPECT_EQ(frameSheet.LinkedWorkbook()->sheet().Text(4, 9), won.text(3, 8));
        EXPECT_EQ(mine->sheet().Entry(2, 2), "mine");
        w.OBar_ToolClick("Summary Chart");
        w.OBar_ToolClick("Link");

        // The statistics window's spreadsheet command: a new worksheet for the row.
        f->NewSheetWindow();
        w.OBar_ToolClick("RaVavuvo");
        EXPECT_EQ(st.SpreadOpen, -1);
        ASSERT_TRUE(f->IsSheetActive());

        // Seat 1's Summary row: rounds played in column B, won in units further on.
        const TableModel& g2 = w.G2->table();
        std::string row;
        for (int c = 0; c < g2.cols(); ++c)
            row += (c ? "\t" : "") + g2.text(2, c);
        ASSERT_TRUE(frameSheet.PasteAt(row, 1, 1));
        sheet::Worksheet& ws = *f->ActiveSheet();
        EXPECT_DOUBLE_EQ(ws.ValueAt(1, 2).number, *sheet::EntryNumber(g2.text(2, 1)));
        const int last = ws.UsedCols();
        ws.SetActiveCell(1, last + 1);
        f->BBarCommand("Sum");
        // The run of figures that ends next to the active cell.
        int first = last;
        while (first > 1 && ws.ValueAt(1, first - 1).kind == sheet::Value::Number)
            --first;
        ASSERT_LT(first, last);
        EXPECT_EQ(ws.Formula(1, last + 1), "Sum(" + sheet::RefText(1, first) + ":" + sheet::RefText(1, last) + ")");
        double sum = 0;
        for (int c = first; c <= last; ++c)
            sum += ws.ValueAt(1, c).number;
        EXPECT_DOUBLE_EQ(ws.ValueAt(1, last + 1).number, sum);
        ws.SetSelection(1, last + 1, 1, last + 1);
        f->BBarCommand("Currency Style");
        const std::string shown = ws.Text(1, last + 1);
        EXPECT_EQ(shown[0], '$');

        const fs::path file = dir / "summary.xlsx";
        dialogs.savePath = QString::fromStdString(file.string());
        f->BBarCommand("save");
        dialogs.openPath = QString::fromStdString(test::OpenablePath(*f, file).string());
        f->BBarCommand("open");
        sheet::Worksheet& back = *f->ActiveSheet();
        ASSERT_NE(&back, &ws);
        EXPECT_EQ(back.Formula(1, last + 1), ws.Formula(1, last + 1));
        EXPECT_EQ(back.Text(1, last + 1), shown);
        for (int c = 1; c <= last; ++c)
            EXPECT_EQ(back.Text(1, c), ws.Text(1, c)) << c;

        for (QMdiSubWindow* s : f->mdi->subWindowList())
            if (auto* c = qobject_cast<frmMDIChild*>(s->widget()))
                c->sheet().Modified = false;
        f->close();
        QApplication::processEvents();
        EXPECT_EQ(st.SpreadOpen, 0);
        delete MainFrame::Instance();
    }
    SetMessageClock(nullptr);
    test::CloseProgramState(dir);
}

} // namespace
} // namespace kel
