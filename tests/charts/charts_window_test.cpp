// The charts window over a real run of the shipped sample configuration (the standard engine
// linked in statically): the summary chart drawn offscreen and saved as PNG, the seat tools and
// the settings the window keeps.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QClipboard>
#include <QComboBox>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QLogValueAxis>
#include <QValueAxis>
#include <QChart>
#include <QLineSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPieSeries>
#include <QPieSlice>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <memory>
#include <string>

#include "charts/window/chartview.h"
#include "charts/window/frmgraphs.h"
#include "charts/window/frmklog.h"
#include "charts/logchart.h"
#include "charts/builders.h"
#include "charts/chartkeys.h"
#include "platform/printer.h"
#include <QTableWidget>
#include <QLineEdit>
#include <algorithm>
#include <fstream>
#include "records/usersettings.h"
#include "run/rundriver.h"
#include "stats/statsinput.h"
#include "tests/charts/realrun.h"
#include "tests/fakedialogs.h"
#include "tests/print/pdfwords.h"
#include "tests/windowfixture.h"

namespace kel {
namespace {

QApplication& App() { return test::App("charts_window_tests"); }

class ChartsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        test::FreshProgramState(dialogs);
        dir = test::TestFolder("kel_charts_window_");
        ASSERT_TRUE(test::UseDataFolder(dir));
        const RealRun& run = SampleRun();
        ASSERT_TRUE(run.ok) << run.error;
        ProgramState& st = State();
        *st.Results = *run.results;
        st.SimParam = run.param;
        st.SimSetup = run.setup;
    }
    void TearDown() override { test::CloseProgramState(dir); }

    test::FakeDialogs dialogs;
    std::filesystem::path dir;
};

TEST_F(ChartsWindow, SummaryChartOfARealRunSavedAsPng)
{
    frmgraphs w(State());
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    const ChartSpec& spec = w.chart()->spec();
    EXPECT_EQ(w.chartKey(), "Summary Chart");
    EXPECT_EQ(spec.type, ChartType::Doughnut3D);
    ASSERT_EQ(spec.rows(), 2); // a real six-deck run plays at plus and at minus counts
    for (int r = 0; r < 2; ++r) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) {
            ASSERT_TRUE(spec.hasValue(r, k));
            EXPECT_GT(spec.value(r, k), 0);
            sum += spec.value(r, k);
        }
        EXPECT_NEAR(sum, 100, 1e-9);
    }
    // Hands won at plus counts against the run's own arrays.
    const ResultSet& res = *State().Results;
    double won = 0, all = 0;
    for (int i = 0; i <= 70; ++i) {
        won += res.Result070(i, 0);
        all += res.Result070(i, 0) + res.Result071(i, 0) + res.Result072(i, 0) + res.Result073(i, 0);
    }
    EXPECT_NEAR(spec.value(0, 0), won / all * 100, 1e-6);
    EXPECT_EQ(w.chart()->drawnSeries(), 2); // two rings

    const QString png = QString::fromStdString((dir / "summary.png").string());
    dialogs.savePath = png;
    ASSERT_TRUE(w.SavePicture());
    QImage img(png);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), w.chart()->size());
    // Not a blank picture: the backdrop and the rings give many colours.
    int differing = 0;
    const QRgb first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            differing += img.pixel(x, y) != first;
    EXPECT_GT(differing, 100);

    // A name typed without ".png" is completed; replacing a file under the completed name is
    // asked first, and a No leaves that file as it was.
    dialogs.savePath = QString::fromStdString((dir / "typed").string());
    ASSERT_TRUE(w.SavePicture());
    EXPECT_FALSE(QImage(QString::fromStdString((dir / "typed.png").string())).isNull());
    EXPECT_FALSE(std::filesystem::exists(dir / "typed"));
    EXPECT_TRUE(dialogs.questions.empty());
    std::filesystem::resize_file(dir / "typed.png", 3);
    dialogs.yes = false;
    EXPECT_FALSE(w.SavePicture());
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(dir / "typed.png"), 3u);
    dialogs.yes = true;
    ASSERT_TRUE(w.SavePicture());
    EXPECT_FALSE(QImage(QString::fromStdString((dir / "typed.png").string())).isNull());
    dialogs.savePath = QString::fromStdString((dir / "upper.PNG").string());
    ASSERT_TRUE(w.SavePicture());
    EXPECT_TRUE(std::filesystem::exists(dir / "upper.PNG"));

    ASSERT_TRUE(w.chart()->savePng(png, QSize(800, 600)));
    EXPECT_EQ(QImage(png).size(), QSize(800, 600));

    // A picture that cannot be written is reported.
    dialogs.savePath = QString::fromStdString((dir / "no such folder" / "x.png").string());
    EXPECT_FALSE(w.SavePicture());
    EXPECT_NE(dialogs.last().find("could not be written"), std::string::npos);

    w.CopyPicture();
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
    EXPECT_TRUE(w.chart()->drawnFootnote().isEmpty());

    // A run made without "Massive Data" has no hands by running count: the chart says so.
    *State().Results = ResultSet{};
    w.DrawChart();
    EXPECT_EQ(w.chart()->drawnFootnote().toStdString(), kNoRunningCountHands);
}

TEST_F(ChartsWindow, SeatToolsShowTheChartedSeatAndHandItBack)
{
    ProgramState& st = State();
    st.SimParam.setSimType(1);
    st.SimParam.setPlayers(3);
    st.Charts.StatsSeat = 2;
    {
        frmgraphs w(st);
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.seatPlayer()->isEnabled());
        EXPECT_EQ(w.seatPlayer()->currentText(), "3");
        EXPECT_EQ(w.seatPlayerx()->currentText(), "3");
        EXPECT_EQ(w.seatChoice().ChartSeat, 2);
        w.seatPlayer()->setCurrentText("All");
        w.GBar_ComboChange("Seat/Player");
        EXPECT_EQ(w.seatChoice().ChartSeat, 0);
        EXPECT_EQ(w.seatPlayerx()->currentText(), "All");
        w.seatPlayerx()->setCurrentText("2");
        w.GBar_ComboChange("Seat/Playerx");
        EXPECT_EQ(w.seatChoice().ChartSeat, 1);
        EXPECT_EQ(w.seatPlayer()->currentText(), "2");
        w.close();
    }
    EXPECT_EQ(st.Charts.SeatText, "2");

    // A single-seat simulator: the seat tools are disabled but list the seats.
    st.SimParam.setSimType(0);
    frmgraphs single(st);
    EXPECT_FALSE(single.seatPlayer()->isEnabled());
    EXPECT_EQ(single.seatPlayer()->count(), 4); // 1..3 and All
}

TEST_F(ChartsWindow, ThreeDIsSavedAndBackdropAndSmoothingAreNot)
{
    ProgramState& st = State();
    st.UserSettings.setChartFlat(0);
    frmgraphs w(st);
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.Tool("GBar", "Three-D")->isChecked());
    EXPECT_TRUE(w.backdrop());
    w.GBar_ToolClick("Three-D");
    EXPECT_EQ(st.UserSettings.ChartFlat(), -1);
    EXPECT_FALSE(w.Tool("GBar", "Three-D")->isChecked());
    UserSettingsRecord saved;
    ASSERT_TRUE(st.SettingsFile.read(1, saved));
    EXPECT_EQ(saved.ChartFlat(), -1);
    // The flat look switched the backdrop off, and back in 3-D it stays off until toggled.
    EXPECT_FALSE(w.backdrop());
    w.GBar_ToolClick("Three-D");
    EXPECT_FALSE(w.backdrop());
    EXPECT_EQ(w.chart()->spec().look.plainBackground, chart_colour::Silver);
    w.GBar_ToolClick("Backdrop");
    EXPECT_TRUE(w.backdrop());

    w.GBar_ToolClick("Smoothing");
    EXPECT_NE(st.Charts.ChartSmoothing, 0);
    w.GBar_ToolClick("Smoothing");

    // Choosing a key checks its tool and draws it; the previous key's tool is unchecked.
    w.GBar_ToolClick("Bet Size");
    EXPECT_EQ(w.chartKey(), "Bet Size");
    EXPECT_FALSE(w.Tool("GBar", "Summary Chart")->isChecked());
    EXPECT_EQ(w.chart()->spec().title, "       Bet Size");
}

} // namespace
} // namespace kel

namespace kel {
namespace {

class LogViewer : public ChartsWindow {};

// With no printer installed, "Print" goes through the print dialog to the PDF file chosen there,
// on the paper "Print Setup..." set up.
TEST_F(ChartsWindow, PrintWritesThePdfChosenInThePrintDialog)
{
    frmgraphs w(State());
    w.show();
    dialogs.pageOrientation = QPageLayout::Landscape;
    w.GBar_ToolClick("printsetup");
    EXPECT_EQ(dialogs.pageSetups, 1);
    const QString pdf = QString::fromStdString((dir / "chart.pdf").string());
    dialogs.printPdf = pdf;
    w.GBar_ToolClick("Print");
    ASSERT_EQ(dialogs.printTitles.size(), 1u);
    EXPECT_EQ(dialogs.printTitles[0], "Chart - Plus Counts vs. Minus Counts");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    EXPECT_TRUE(data.contains("/MediaBox [0 0 792.000000 612.000000]"));
    EXPECT_TRUE(dialogs.messages.empty());
    ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
}

// A printed chart fills the printable area of its page, its title inside the margins: drawn onto
// a white page of 100 dots per inch (letter, portrait and landscape), nothing lies outside the
// area and the chart spans most of it both ways.
TEST_F(ChartsWindow, PrintedChartFillsItsPageInsideTheMargins)
{
    frmgraphs w(State());
    w.show();
    QApplication::processEvents();
    ChartSpec printed = w.chart()->spec();
    SetPrintLook(printed);
    ChartView paper;
    paper.resize(1600, 1000);
    paper.draw(printed);

    for (const QSize page : {QSize(850, 1100), QSize(1100, 850)}) {
        SCOPED_TRACE(std::to_string(page.width()) + "x" + std::to_string(page.height()));
        const QRect area(75, 60, page.width() - 150, page.height() - 120);
        QImage img(page, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            paper.paintOnto(p, area, 100);
        }
        QRect drawn;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255))
                    drawn |= QRect(x, y, 1, 1);
        EXPECT_TRUE(area.contains(drawn)) << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
        // The doughnut keeps round: it spans the area's width or height, with its title and labels
        // most of the other.
        EXPECT_GE(drawn.width(), area.width() * 80 / 100);
        EXPECT_GE(drawn.height(), area.height() * 70 / 100);
        // The title, laid out at the area's size on screen, maps inside the area.
        const QRectF title = paper.titleRect();
        ASSERT_FALSE(title.isEmpty());
        const double scale = 100.0 / 96;
        const QRectF onPage(area.left() + title.left() * scale, area.top() + title.top() * scale, title.width() * scale,
                            title.height() * scale);
        EXPECT_TRUE(QRectF(area).contains(onPage));
    }

    // The printable area keeps the margins of the page set-up, and half an inch at least.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    const int dpi = printer.resolution();
    struct Case {
        double marginInches;
        bool fullPage;
        double expectInches;
    };
    for (const Case& c : {Case{1.0, false, 1.0}, Case{0.0, false, 0.5}, Case{0.0, true, 0.5}, Case{0.75, true, 0.75}}) {
        printer.setFullPage(c.fullPage);
        printer.setPageMargins(QMarginsF(c.marginInches, c.marginInches, c.marginInches, c.marginInches), QPageLayout::Inch);
        const QRect a = PrintArea(printer);
        const int margin = static_cast<int>(c.marginInches * dpi);
        const QPoint paperCorner = c.fullPage ? QPoint(0, 0) : QPoint(-margin, -margin);
        const int inset = static_cast<int>(c.expectInches * dpi);
        EXPECT_NEAR(a.left() - paperCorner.x(), inset, 2) << c.marginInches << " " << c.fullPage;
        EXPECT_NEAR(a.top() - paperCorner.y(), inset, 2);
        EXPECT_NEAR(a.width(), static_cast<int>(8.5 * dpi) - 2 * inset, 3);
        EXPECT_NEAR(a.height(), 11 * dpi - 2 * inset, 3);
    }
}

// The texts a chart view draws as text items once laid out at its size: axis labels, titles,
// legend entries.
std::vector<std::string> DrawnTexts(ChartView& view)
{
    QApplication::processEvents();
    view.grab(); // lays the chart out and paints it at the view's size
    std::vector<std::string> out;
    for (QGraphicsItem* item : view.chart()->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->isVisible())
            out.push_back(t->toPlainText().toStdString());
    return out;
}

// A label no one can read: blank, a lone ":" or cut short with an ellipsis. (Text items without
// any text are the chart's own placeholders: an axis without a title, the start of a category
// axis.)
bool Unreadable(const std::string& t)
{
    if (t.empty())
        return false;
    const size_t last = t.find_last_not_of(' ');
    return last == std::string::npos || t.substr(0, last + 1) == ":" || t.find("\u2026") != std::string::npos ||
           t.find("...") != std::string::npos;
}

// The texts a chart draws that run past the view's edges (their document margins left aside).
std::vector<std::string> CutTexts(ChartView& view)
{
    QApplication::processEvents();
    view.grab();
    const QRectF shown = view.mapToScene(view.viewport()->rect()).boundingRect();
    std::vector<std::string> out;
    for (QGraphicsItem* item : view.chart()->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->isVisible() && !t->toPlainText().trimmed().isEmpty()) {
            const qreal in = t->document()->documentMargin();
            const QRectF box = t->mapRectToScene(t->boundingRect().adjusted(in, in, -in, -in));
            if (!shown.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box))
                out.push_back(t->toPlainText().toStdString());
        }
    return out;
}

// A printed chart is the screen's chart laid out for the page, portrait and landscape, as the
// printed PDF's texts show: the title whole, at a title's size, on one line inside the margins at
// the top; no text cut short; the count axis labelled with the chart's own row labels along a
// line near the foot of the page, across most of its width; the value axis labelled at the left.
TEST_F(ChartsWindow, PrintedChartReadsAsTheScreenShowsIt)
{
    if (!test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed: the printed texts are not checked";
    frmgraphs w(State());
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    w.GBar_ToolClick("True Count Won/Lost");
    std::set<std::string> rowLabels;
    for (const std::string& l : w.chart()->spec().rowLabels)
        rowLabels.insert(QString::fromStdString(l).trimmed().toStdString());
    ASSERT_GE(rowLabels.size(), 10u);
    const std::vector<std::string> title = {"True", "Count", "Won/Lost", "&", "Advantage"};
    for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        const bool portrait = orientation == QPageLayout::Portrait;
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        dialogs.pageOrientation = orientation;
        w.GBar_ToolClick("printsetup");
        const std::string pdf = (dir / (portrait ? "portrait.pdf" : "landscape.pdf")).string();
        dialogs.printPdf = QString::fromStdString(pdf);
        w.GBar_ToolClick("Print");
        const test::PdfPage page = test::ReadPdfWords(pdf);
        ASSERT_GT(page.width, 0);
        EXPECT_EQ(page.width > page.height, !portrait);
        const double margin = 36; // half an inch at least
        std::string all;
        for (const test::PdfWord& word : page.words) {
            all += word.text + " ";
            EXPECT_FALSE(Unreadable(word.text)) << "[" << word.text << "]";
        }

        auto at = std::search(page.words.begin(), page.words.end(), title.begin(), title.end(),
                              [](const test::PdfWord& a, const std::string& b) { return a.text == b; });
        ASSERT_NE(at, page.words.end()) << all;
        for (auto it = at; it != at + static_cast<std::ptrdiff_t>(title.size()); ++it) {
            EXPECT_GE(it->xMin, margin - 1) << it->text;
            EXPECT_LE(it->xMax, page.width - margin + 1) << it->text;
            EXPECT_LT(it->yMax, page.height * 0.15) << it->text;
            EXPECT_LT(it->yMax - it->yMin, 24) << it->text; // a 12-point title
            EXPECT_NEAR(it->yMin, at->yMin, 2) << it->text;
        }

        // The count axis: the line holding the most row labels.
        std::map<long, std::vector<const test::PdfWord*>> lines;
        for (const test::PdfWord& word : page.words)
            if (rowLabels.count(word.text))
                lines[std::lround(word.yMin / 3)].push_back(&word);
        ASSERT_FALSE(lines.empty()) << all;
        const auto axis = std::max_element(lines.begin(), lines.end(),
                                           [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
        const std::vector<const test::PdfWord*>& labels = axis->second;
        EXPECT_GE(labels.size(), 5u) << all;
        const double y = labels.front()->yMin;
        double left = page.width, right = 0;
        for (const test::PdfWord& word : page.words)
            if (std::fabs(word.yMin - y) < 2) {
                EXPECT_TRUE(rowLabels.count(word.text)) << "[" << word.text << "] on the count axis";
                left = std::min(left, word.xMin);
                right = std::max(right, word.xMax);
            }
        EXPECT_GT(y, page.height * 0.75) << "the plot reaches down the page";
        EXPECT_GT(right - left, (page.width - 2 * margin) * 0.6) << "the plot runs across the page";

        // The value axis: numbers at the left between the title and the count axis.
        int values = 0;
        for (const test::PdfWord& word : page.words)
            if (word.xMax < page.width * 0.25 && word.yMin > at->yMax && word.yMax < y &&
                word.text.find_first_of("0123456789") != std::string::npos)
                ++values;
        EXPECT_GE(values, 3) << all;
    }
    ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
}

// Two seats, the second without a strategy (it played no hand): the multi-player charts draw and
// list the first player alone. The summary chart names its two rings and labels the slices of both.
TEST_F(ChartsWindow, ChartsSayWhatEachLineAndRingIs)
{
    ProgramState& st = State();
    st.SimParam.setSimType(1);
    st.SimParam.setPlayers(2);
    frmgraphs w(st);
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    for (const char* key : {"MP True Count Advantage", "MP Hand Types", "MP Spread vs. Advantage"}) {
        SCOPED_TRACE(key);
        w.GBar_ToolClick(QString::fromLatin1(key));
        std::vector<std::string> listed;
        for (QLegendMarker* m : w.chart()->chart()->legend()->markers())
            if (m->isVisible())
                listed.push_back(m->label().toStdString());
        EXPECT_EQ(std::count(listed.begin(), listed.end(), "Player 2"), 0);
        // The first player's bubble needs bets of several sizes, which this run does not collect.
        if (std::string(key) != "MP Spread vs. Advantage") {
            EXPECT_EQ(listed, (std::vector<std::string>{"Player 1"}));
        }
    }

    w.GBar_ToolClick("Summary Chart");
    ASSERT_EQ(w.chart()->spec().rows(), 2);
    EXPECT_EQ(w.chart()->drawnRingKey().toStdString(), "Inner ring: Positive Counts     Outer ring: Negative Counts");
    const std::vector<std::string> texts = DrawnTexts(*w.chart());
    int rings = 0;
    for (QAbstractSeries* series : w.chart()->chart()->series())
        if (auto* pie = qobject_cast<QPieSeries*>(series)) {
            ++rings;
            for (QPieSlice* slice : pie->slices()) {
                EXPECT_TRUE(slice->isLabelVisible()) << pie->name().toStdString() << " " << slice->label().toStdString();
                EXPECT_NE(std::find(texts.begin(), texts.end(), slice->label().toStdString()), texts.end())
                    << slice->label().toStdString();
            }
        }
    EXPECT_EQ(rings, 2);
}

// Every chart of the charts window, drawn offscreen at the window's default size: every label it
// draws can be read, and every series of a chart is on view.
TEST_F(ChartsWindow, EveryChartsLabelsCanBeReadAtTheDefaultSize)
{
    frmgraphs w(State());
    w.show();
    for (const ChartKeyTool& t : ChartKeyTools()) {
        if (t.hidden)
            continue;
        SCOPED_TRACE(t.name);
        w.GBar_ToolClick(QString::fromLatin1(t.name));
        const std::vector<std::string> texts = DrawnTexts(*w.chart());
        for (const std::string& text : texts)
            EXPECT_FALSE(Unreadable(text)) << "[" << text << "]";
        EXPECT_EQ(CutTexts(*w.chart()), std::vector<std::string>{});
        // No two areas lie over each other, hiding one behind the other (the streak charts' "Won"
        // and "Lost"): every series of the chart is in view.
        int loose = 0;
        for (QAbstractSeries* series : w.chart()->chart()->series())
            if (auto* area = qobject_cast<QAreaSeries*>(series); area && !area->lowerSeries())
                ++loose;
        EXPECT_LE(loose, 1);
        // Doughnut slices: every slice of the outer ring shows its label whole.
        for (QAbstractSeries* series : w.chart()->chart()->series())
            if (auto* pie = qobject_cast<QPieSeries*>(series); pie && pie == w.chart()->chart()->series().back())
                for (QPieSlice* slice : pie->slices()) {
                    const std::string label = slice->label().toStdString();
                    EXPECT_TRUE(slice->isLabelVisible()) << label;
                    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
                }
    }
}

// Every chart tool draws the real run: a chart with rows puts series on screen (the flat look
// changes chart types of the surfaces only, so it is drawn for those).
TEST_F(ChartsWindow, EveryChartOfARealRunIsDrawn)
{
    frmgraphs w(State());
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    for (bool flat : {false, true}) {
        State().UserSettings.setChartFlat(flat ? -1 : 0);
        for (const ChartKeyTool& t : ChartKeyTools()) {
            if (t.hidden || (flat && !IsDealtHandKey(t.name) && std::string(t.name) != "Floating Advantage"))
                continue;
            w.GBar_ToolClick(QString::fromLatin1(t.name));
            const ChartSpec& spec = w.chart()->spec();
            EXPECT_GT(spec.rows(), 0) << t.name;
            EXPECT_GT(w.chart()->drawnSeries(), 0) << t.name;
        }
    }
}

TEST_F(LogViewer, ChartsTheLogOfARealRun)
{
    const RealRun& run = SampleRun();
    ASSERT_EQ(run.log.size(), static_cast<size_t>(kLogBytes)); // the run played 1,000,000 rounds
    std::ofstream(dir / "KLog.ZR", std::ios::binary).write(run.log.data(), static_cast<std::streamsize>(run.log.size()));

    std::vector<int32_t> records;
    ASSERT_TRUE(ReadWinLossLog(dir / "KLog.ZR", records).ok());
    // The running total after the last round is the run's total win/loss.
    EXPECT_EQ(records.back(), static_cast<int64_t>(run.results->Result011(0)));

    frmKLog w(State());
    w.resize(900, 700);
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.DrawLogChart());
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(w.rows().size(), 100u);
    const ChartSpec& spec = w.VTC->spec();
    EXPECT_EQ(spec.type, ChartType::HiLo2D);
    EXPECT_EQ(spec.rows(), 100);
    // Row 1 spans the lowest and highest charted totals of rounds 1..1000.
    const auto [lo, hi] = std::minmax_element(records.begin(), records.begin() + 1000);
    EXPECT_DOUBLE_EQ(spec.value(0, 0), *lo / 10.0);
    EXPECT_DOUBLE_EQ(spec.value(0, 1), *hi / 10.0);
    EXPECT_EQ(w.Blocks->rowCount(), 100);
    EXPECT_EQ(w.Blocks->item(0, 2)->text(), "1000");
    // Every head of the table can be read whole.
    for (int c = 0; c < w.Blocks->columnCount(); ++c) {
        const QString head = w.Blocks->horizontalHeaderItem(c)->text();
        EXPECT_GE(w.Blocks->columnWidth(c), w.Blocks->horizontalHeader()->fontMetrics().horizontalAdvance(head))
            << head.toStdString();
    }
    // The table gives every block as the chart plots it, in units.
    for (int r : {0, 2, 99}) {
        EXPECT_DOUBLE_EQ(w.Blocks->item(r, 3)->text().remove(',').toDouble(), spec.value(r, 0)) << r;
        EXPECT_DOUBLE_EQ(w.Blocks->item(r, 4)->text().remove(',').toDouble(), spec.value(r, 1)) << r;
    }
    EXPECT_GT(w.VTC->drawnSeries(), 0);
    // The overview reaches the last round's total.
    const ChartSpec& all = w.Overview->spec();
    ASSERT_GT(all.rows(), 0);
    EXPECT_EQ(all.rowLabels.back(), "1000000");
    EXPECT_EQ(all.title, "Running Total (units) over 1,000,000 rounds");
    EXPECT_LE(all.value(all.rows() - 1, 0), records.back() / 10.0);
    EXPECT_GE(all.value(all.rows() - 1, 1), records.back() / 10.0);

    // Blocks past the end of the log are left empty; the last round closes the last filled row.
    w.Text1->setText("50000");
    ASSERT_TRUE(w.DrawLogChart());
    ASSERT_EQ(w.rows().size(), 80u);
    EXPECT_FALSE(w.rows()[19].empty);
    EXPECT_EQ(w.rows()[19].last, 1'000'000);
    EXPECT_TRUE(w.rows()[20].empty);
    EXPECT_EQ(w.rows()[19].highest >= records.back() && w.rows()[19].lowest <= records.back(), true);

    // Refusals keep the chart and say why.
    w.Text2->setText("21");
    EXPECT_FALSE(w.DrawLogChart());
    EXPECT_EQ(dialogs.last(), "Block number too high for block size");
    w.Text1->setText("-5");
    w.Text2->setText("1");
    EXPECT_FALSE(w.DrawLogChart());
    EXPECT_EQ(dialogs.last(), "Block size and block number must be whole numbers of at least 1.");
    EXPECT_EQ(w.rows().size(), 80u);
    w.Text1->setText("99999999999");
    EXPECT_FALSE(w.DrawLogChart());
    EXPECT_EQ(dialogs.last(), "Block size too large: the log holds 1,000,000 rounds.");

    // The table numbers its blocks from the block number entered; the chart's value axis names
    // the unit of the totals.
    w.Text1->setText("1000");
    w.Text2->setText("5");
    ASSERT_TRUE(w.DrawLogChart());
    EXPECT_EQ(w.Blocks->item(0, 0)->text(), "5");
    EXPECT_EQ(w.Blocks->item(0, 1)->text(), "4001");
    EXPECT_EQ(w.Blocks->item(99, 0)->text(), "104");
    const std::vector<std::string> texts = DrawnTexts(*w.VTC);
    EXPECT_NE(std::find(texts.begin(), texts.end(), kLogValueAxisTitle), texts.end());
}

// The win/loss log's two charts at the window's default size: every tick label whole.
TEST_F(LogViewer, LabelsCanBeReadAtTheDefaultSize)
{
    const RealRun& run = SampleRun();
    std::ofstream(dir / "KLog.ZR", std::ios::binary).write(run.log.data(), static_cast<std::streamsize>(run.log.size()));
    frmKLog w(State());
    w.show();
    ASSERT_TRUE(w.DrawLogChart());
    for (ChartView* view : {w.VTC, w.Overview}) {
        const std::vector<std::string> texts = DrawnTexts(*view);
        EXPECT_GT(texts.size(), 5u);
        for (const std::string& text : texts)
            EXPECT_FALSE(Unreadable(text)) << view->objectName().toStdString() << " [" << text << "]";
    }
}

// The overview of the whole log at several window sizes: its axis of rounds runs from 0 over the
// log's last round in round steps (1, 2 or 5 times a power of ten), written out in full, and every
// label of either chart is drawn whole: none runs past the chart's edge (the last round's stands
// on the plot's right edge), none is cut short.
TEST_F(LogViewer, RoundsAxisTakesRoundStepsAndEveryLabelIsWhole)
{
    const RealRun& run = SampleRun();
    std::ofstream(dir / "KLog.ZR", std::ios::binary).write(run.log.data(), static_cast<std::streamsize>(run.log.size()));
    frmKLog w(State());
    w.show();
    w.setWindowState(Qt::WindowNoState);
    // The smallest window the viewer's layout allows, a middling and a large one.
    for (const QSize size : {QSize(700, 300), QSize(1000, 700), QSize(1600, 1000)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        w.resize(size);
        QApplication::processEvents();
        ASSERT_TRUE(w.DrawLogChart());
        const QList<QAbstractAxis*> bottom = w.Overview->chart()->axes(Qt::Horizontal);
        ASSERT_EQ(bottom.size(), 1);
        auto* x = qobject_cast<QCategoryAxis*>(bottom.front());
        ASSERT_NE(x, nullptr);
        std::vector<long long> at;
        for (const QString& label : x->categoriesLabels()) {
            EXPECT_TRUE(label.trimmed().contains(',') || label.trimmed().size() <= 3) << label.toStdString();
            at.push_back(QString(label).remove(',').trimmed().toLongLong());
        }
        ASSERT_GE(at.size(), 3u);
        const long long step = at[1] - at[0];
        long long unit = step;
        while (unit % 10 == 0)
            unit /= 10;
        EXPECT_TRUE(unit == 1 || unit == 2 || unit == 5) << step;
        EXPECT_EQ(at.front(), 0);
        EXPECT_GE(at.back(), kLogRecords);
        for (size_t i = 1; i < at.size(); ++i)
            EXPECT_EQ(at[i] - at[i - 1], step) << at[i];
        for (ChartView* view : {w.VTC, w.Overview}) {
            EXPECT_EQ(CutTexts(*view), std::vector<std::string>{}) << view->objectName().toStdString();
            for (const std::string& text : DrawnTexts(*view))
                EXPECT_FALSE(Unreadable(text)) << view->objectName().toStdString() << " [" << text << "]";
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The chart's look: title box, paint order, count axis, tick texts

// Relative luminance of a colour (sRGB), and the contrast of two luminances (1 to 21).
double Luminance(QColor c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct TitleSeen {
    QRectF box;          // in the picture's pixels
    double background;   // mean luminance of the box's inside left of the text (the leading blanks)
    double brightest, darkest;
    int frameRed = 0;    // pixels of pure red on the box's left edge, half way down (of 4)
    QColor shadow;       // just past the box's lower right corner, inside the shadow
};

TitleSeen LookAtTitle(const ChartView& view, QSize size = {})
{
    const QImage img = view.image(size);
    TitleSeen t;
    t.box = view.titleRect();
    const QRect box = t.box.toAlignedRect();
    double sum = 0;
    int n = 0;
    t.brightest = 0;
    t.darkest = 1;
    for (int y = box.top() + 4; y < box.bottom() - 3; ++y)
        for (int x = box.left() + 4; x < box.right() - 3; ++x) {
            const double l = Luminance(img.pixelColor(x, y));
            t.brightest = std::max(t.brightest, l);
            t.darkest = std::min(t.darkest, l);
            if (x < box.left() + 14) { // inside the leading blanks
                sum += l;
                ++n;
            }
        }
    t.background = n ? sum / n : 0;
    for (int dx = 0; dx < 4; ++dx) {
        const QColor edge = img.pixelColor(box.left() + dx, box.center().y());
        t.frameRed += edge.red() > 220 && edge.green() < 60 && edge.blue() < 60;
    }
    t.shadow = img.pixelColor(box.right() + 2, box.bottom() + 2);
    return t;
}

// The title stands in its red box with the title picture behind it, readable on the flat look's
// light-yellow background (where the bare white title could not be read), at the top left, or
// at the top centre for the dealt-hand charts; the print look writes it black in a thick red frame.
TEST_F(ChartsWindow, TitleBoxReadsAgainstItsBackgroundAndSitsInItsPlace)
{
    ProgramState& st = State();
    st.AppFolder = std::filesystem::path(KELVANE_SOURCE_DIR) / "data" / "shipped"; // title5.bmp ships
    ASSERT_TRUE(std::filesystem::exists(st.AppFolder / "title5.bmp"));
    frmgraphs w(st);
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    struct Case {
        const char* key;
        bool flat;
        TitlePlace place;
    } cases[] = {
        {"Summary Chart", true, TitlePlace::TopLeft},
        {"True Count Won/Lost", true, TitlePlace::TopLeft},
        {"Advantage", true, TitlePlace::TopCentre},
        {"Hand Types Units", false, TitlePlace::TopLeft},
        {"Win Rate", false, TitlePlace::TopCentre},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        st.UserSettings.setChartFlat(c.flat ? -1 : 0);
        w.GBar_ToolClick(QString::fromLatin1(c.key));
        const QSizeF chart = w.chart()->chart()->size();
        const TitleSeen t = LookAtTitle(*w.chart());
        ASSERT_FALSE(t.box.isEmpty());
        EXPECT_EQ(w.chart()->spec().titlePlace, c.place);
        // At the top, inside the chart, above the plot.
        EXPECT_GE(t.box.top(), 0);
        EXPECT_LT(t.box.bottom(), chart.height() * 0.1);
        EXPECT_LT(t.box.bottom(), w.chart()->chart()->plotArea().top());
        if (c.place == TitlePlace::TopLeft)
            EXPECT_LT(t.box.left(), chart.width() * 0.03);
        else
            EXPECT_NEAR(t.box.center().x(), chart.width() / 2, 2);
        // White text drawn on the box, well readable against it.
        EXPECT_GT(t.brightest, 0.9);
        EXPECT_GE(Contrast(1.0, t.background), 4.5) << t.background;
        // The red frame (the title picture is a darker red) and the black drop shadow.
        EXPECT_GE(t.frameRed, 1);
        EXPECT_LT(Luminance(t.shadow), 0.02);
    }

    // Printing: black text on white paper in a thick red frame.
    ChartSpec printed = w.chart()->spec();
    SetPrintLook(printed);
    ChartView paper;
    paper.resize(1600, 1000);
    paper.draw(printed);
    const TitleSeen p = LookAtTitle(paper, QSize(1600, 1000));
    EXPECT_GT(p.background, 0.9);
    EXPECT_LT(p.darkest, 0.1);
    EXPECT_GE(p.frameRed, 3); // a thick frame
}

TEST_F(LogViewer, BankrollLogTitleStandsAtTheTopLeft)
{
    const RealRun& run = SampleRun();
    std::ofstream(dir / "KLog.ZR", std::ios::binary).write(run.log.data(), static_cast<std::streamsize>(run.log.size()));
    State().AppFolder = std::filesystem::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    frmKLog w(State());
    w.resize(900, 700);
    w.show();
    ASSERT_TRUE(w.DrawLogChart());
    QApplication::processEvents();
    EXPECT_NE(w.VTC->spec().title.find("Bankroll Log"), std::string::npos);
    const TitleSeen t = LookAtTitle(*w.VTC);
    const QSizeF chart = w.VTC->chart()->size();
    ASSERT_FALSE(t.box.isEmpty());
    EXPECT_LT(t.box.left(), chart.width() * 0.03);
    EXPECT_LT(t.box.bottom(), chart.height() * 0.12);
    EXPECT_GE(Contrast(1.0, t.background), 4.5);
}

// Lines are drawn over the areas and bars of their chart: the advantage line is never hidden
// behind the won/lost area, nor the total bet behind the average-bet bars.
TEST_F(ChartsWindow, LinesAreDrawnOverAreasAndBars)
{
    frmgraphs w(State());
    w.resize(1000, 700);
    w.show();
    for (const char* key : {"True Count Won/Lost", "Running Count Won/Lost", "True Count Cumulative",
                            "Hand Depth Won/Lost", "True Count Betting", "Hand Depth Betting"}) {
        SCOPED_TRACE(key);
        w.GBar_ToolClick(QString::fromLatin1(key));
        const QList<QAbstractSeries*> drawn = w.chart()->chart()->series();
        int lastFilled = -1, firstLine = static_cast<int>(drawn.size());
        for (int i = 0; i < drawn.size(); ++i) {
            if (qobject_cast<QLineSeries*>(drawn[i]))
                firstLine = std::min(firstLine, i);
            else
                lastFilled = i;
        }
        ASSERT_GE(lastFilled, 0);
        ASSERT_LT(firstLine, static_cast<int>(drawn.size()));
        EXPECT_LT(lastFilled, firstLine);
    }
}

// The count axes label count 0, and the value axes write their numbers out ("430,000", not
// "4.3e+05") wherever they fit, which on this run they all do.
TEST_F(ChartsWindow, CountAxisLabelsZeroAndValuesAreWrittenOut)
{
    frmgraphs w(State());
    w.resize(1000, 700);
    w.show();
    for (const char* key : {"True Count Won/Lost", "True Count Percentages", "True Count Cumulative",
                            "Running Count Won/Lost", "MP True Count Advantage"}) {
        w.GBar_ToolClick(QString::fromLatin1(key));
        const std::vector<std::string> texts = DrawnTexts(*w.chart());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "0"), texts.end()) << key;
    }
    for (const ChartKeyTool& t : ChartKeyTools()) {
        if (t.hidden)
            continue;
        w.GBar_ToolClick(QString::fromLatin1(t.name));
        for (const std::string& text : DrawnTexts(*w.chart()))
            EXPECT_TRUE(text.find("e+") == std::string::npos && text.find("E+") == std::string::npos)
                << t.name << " [" << text << "]";
    }
    // The hand types in units: grouped thousands on the value axis.
    w.GBar_ToolClick("Hand Types Units");
    const std::vector<std::string> texts = DrawnTexts(*w.chart());
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.size() >= 5 && t.find(',') != std::string::npos && t.find_first_of("0123456789") == (t[0] == '-' ? 1u : 0u);
    }));
}

// A chart with a value axis on either side draws one set of grid lines: the left axis's; the right
// axis has as many ticks, standing on the same lines, with the zeros of both at one height. The
// values of every series lie within their axis.
TEST_F(ChartsWindow, TwoValueAxesShareOneSetOfGridLinesAndTheirZero)
{
    frmgraphs w(State());
    w.resize(1000, 700);
    w.show();
    int checked = 0;
    for (const char* key : {"True Count Won/Lost", "Running Count Won/Lost", "True Count Betting",
                            "Running Count Betting", "Hand Depth Betting", "Hand Depth Won/Lost"}) {
        SCOPED_TRACE(key);
        w.GBar_ToolClick(QString::fromLatin1(key));
        QChart* chart = w.chart()->chart();
        const auto left = chart->axes(Qt::Vertical);
        QValueAxis* y = nullptr;
        QValueAxis* y2 = nullptr;
        for (QAbstractAxis* a : left) {
            auto* v = qobject_cast<QValueAxis*>(a);
            if (!v)
                continue;
            (a->alignment() == Qt::AlignLeft ? y : y2) = v;
        }
        if (!y2)
            continue; // one value axis only
        ASSERT_NE(y, nullptr);
        ++checked;
        EXPECT_TRUE(y->isGridLineVisible());
        EXPECT_FALSE(y2->isGridLineVisible());
        auto* c1 = qobject_cast<QCategoryAxis*>(y);
        auto* c2 = qobject_cast<QCategoryAxis*>(y2);
        ASSERT_TRUE(c1 && c2);
        ASSERT_EQ(c1->count(), c2->count());
        // Every tick at the same height on both: the same share of each axis's range.
        const QStringList l1 = c1->categoriesLabels(), l2 = c2->categoriesLabels();
        for (int i = 0; i < c1->count(); ++i) {
            const double f1 = (c1->endValue(l1[i]) - y->min()) / (y->max() - y->min());
            const double f2 = (c2->endValue(l2[i]) - y2->min()) / (y2->max() - y2->min());
            EXPECT_NEAR(f1, f2, 1e-9) << "tick " << i;
        }
        ASSERT_LE(y->min(), 0);
        ASSERT_GE(y->max(), 0);
        EXPECT_NEAR(-y->min() / (y->max() - y->min()), -y2->min() / (y2->max() - y2->min()), 1e-9);
        for (QAbstractSeries* series : chart->series()) {
            const auto attached = series->attachedAxes();
            QValueAxis* on = attached.contains(y2) ? y2 : y;
            QList<QPointF> points;
            if (auto* line = qobject_cast<QLineSeries*>(series))
                points = line->points();
            else if (auto* area = qobject_cast<QAreaSeries*>(series))
                points = area->upperSeries()->points();
            for (const QPointF& p : points) {
                EXPECT_GE(p.y(), on->min() - 1e-9) << series->name().toStdString();
                EXPECT_LE(p.y(), on->max() + 1e-9) << series->name().toStdString();
            }
        }
    }
    EXPECT_GE(checked, 4);
}

// A logarithmic axis runs from the power of ten at or below its lowest value to the one at or
// above its highest: every point of both distribution lines lies inside the plot, and the lowest
// decade's power stands at the foot of the axis, so it is labelled.
TEST_F(ChartsWindow, LogarithmicAxisHoldsEveryPointAndLabelsItsLowestDecade)
{
    frmgraphs w(State());
    w.resize(1000, 700);
    w.show();
    for (const char* key : {"True Count Distribution", "Running Count Distribution"}) {
        SCOPED_TRACE(key);
        w.GBar_ToolClick(QString::fromLatin1(key));
        QChart* chart = w.chart()->chart();
        QLogValueAxis* axis = nullptr;
        for (QAbstractAxis* a : chart->axes(Qt::Vertical))
            if (auto* l = qobject_cast<QLogValueAxis*>(a))
                axis = l;
        ASSERT_NE(axis, nullptr);
        double lowest = std::numeric_limits<double>::infinity();
        int lines = 0;
        for (QAbstractSeries* series : chart->series()) {
            auto* line = qobject_cast<QLineSeries*>(series);
            if (!line)
                continue;
            ++lines;
            for (const QPointF& p : line->points()) {
                lowest = std::min(lowest, p.y());
                EXPECT_GE(p.y(), axis->min() * (1 - 1e-9)) << line->name().toStdString();
                EXPECT_LE(p.y(), axis->max() * (1 + 1e-9)) << line->name().toStdString();
            }
        }
        EXPECT_EQ(lines, 2);
        const double decade = std::log10(axis->min());
        EXPECT_NEAR(decade, std::round(decade), 1e-9); // a power of ten
        EXPECT_LT(lowest, 10 * axis->min());             // the lowest decade is the one labelled
        EXPECT_LT(axis->min(), 0.1);                     // below "0.100%" on this run
        EXPECT_EQ(axis->labelFormat().toStdString().find("%.3f"), std::string::npos) << axis->labelFormat().toStdString();
    }
}

// The engine writes the log under the name the folder already holds in another letter case; the
// viewer charts that file.
TEST_F(LogViewer, ChartsTheLogInAnyLetterCase)
{
    const RealRun& run = SampleRun();
    std::ofstream(dir / "klog.zr", std::ios::binary).write(run.log.data(), static_cast<std::streamsize>(run.log.size()));
    frmKLog w(State());
    w.show();
    EXPECT_TRUE(w.DrawLogChart()) << dialogs.last();
    EXPECT_EQ(w.rows().size(), 100u);
}

TEST_F(LogViewer, NoLogIsReportedAndNotCreated)
{
    frmKLog w(State());
    EXPECT_FALSE(w.DrawLogChart());
    EXPECT_EQ(dialogs.last(), "No valid log file found.");
    EXPECT_FALSE(std::filesystem::exists(dir / "KLog.ZR"));
}

} // namespace
} // namespace kel
