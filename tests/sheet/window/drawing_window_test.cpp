// Drawing and forms objects in the spreadsheet window, offscreen: each kind drawn with the mouse
// from its tool or menu item, selected, moved, put to front and back, a polygon's points edited,
// the options and format dialogs, deleted, saved with the workbook and opened again; each object
// command on a sheet where it has nothing to act on.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QAction>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "sheet/drawing.h"
#include "sheet/sheetstate.h"
#include "sheet/window/drawlayer.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "state/programstate.h"
#include "tests/fakedialogs.h"
#include "tests/windowfixture.h"
#include "tests/sheet/window/closesheets.h"

namespace kel {
namespace {

using sheet::ObjectKind;
using sheet::SheetPoint;

constexpr const char* kNoValidObject = "You must select a valid object first (e.g. Chart, button, combolist, listbux).";

class DrawingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("sheet_window_tests");
        test::FreshProgramState(dialogs, [this] { return now += 1; });
        dir = test::TestFolder("drawwin");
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
    // A frame large enough to show the cells the objects are drawn on, with one sheet.
    MainFrame& Frame()
    {
        MainFrame& f = MainFrame::Show(State());
        f.resize(1200, 900);
        f.NewSheetWindow();
        QApplication::processEvents();
        return f;
    }
    static SheetPage& Page(MainFrame& f) { return f.ActiveChild()->page(); }
    static QWidget* Viewport(MainFrame& f) { return Page(f).ss->viewport(); }
    static QPoint At(MainFrame& f, SheetPoint p) { return Page(f).draw->ToView(p).toPoint(); }
    static void Drag(MainFrame& f, SheetPoint a, SheetPoint b, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(Viewport(f), Qt::LeftButton, mods, At(f, a));
        QTest::mouseMove(Viewport(f), At(f, b));
        QTest::mouseRelease(Viewport(f), Qt::LeftButton, mods, At(f, b));
    }
    static void Click(MainFrame& f, SheetPoint p, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(Viewport(f), Qt::LeftButton, mods, At(f, p));
    }
    static const sheet::Drawing& Objects(MainFrame& f) { return Page(f).ws.Objects; }
    static std::vector<int> Order(MainFrame& f)
    {
        std::vector<int> ids;
        for (const sheet::DrawObject& o : Objects(f).Objects())
            ids.push_back(o.id);
        return ids;
    }
    // Answers the next modal dialog with `fill` and OK.
    static void Answer(std::function<void(QDialog&)> fill)
    {
        QTimer::singleShot(0, [fill] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            fill(*d);
            d->accept();
        });
    }

    test::FakeDialogs dialogs;
    double now = 100;
    std::filesystem::path dir;
};

// A chart drawn over a table charts every data row of it: a text row label does not make the row
// of labels above a title; only a row holding nothing past its first cell is one.
TEST_F(DrawingWindow, AChartDrawnOverATableChartsEveryRow)
{
    const struct {
        const char* what;
        const char* table; // from A1
        std::vector<std::string> series, points;
    } cases[] = {
        {"labels over text row labels", "Payout\tEdge %\n3/2\t0.5\n6/5\t-1.4\n1/1\t-2.3", {"Edge %"}, {"3/2", "6/5", "1/1"}},
        {"labels over figure row labels", "Decks\tEdge\n1\t0.2\n2\t0.35", {"Edge"}, {"1", "2"}},
        {"a title over labels", "Edge by rule\t\nRule\tEdge\nDAS\t0.14\nRSA\t0.08", {"Edge"}, {"DAS", "RSA"}},
    };
    MainFrame& f = Frame();
    sheet::Worksheet& ws = Page(f).ws;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ws.Clear({1, 1, 10, 10}, 1);
        const sheet::Range table = ws.PasteText(1, 1, k.table, nullptr, sheet::Worksheet::PieceAs::FigureOrText);
        f.ActiveChild()->Refresh();
        ws.SetSelection(table);
        f.BBarCommand("Chart");
        Drag(f, {4.2, 0.5}, {8.5, 5.5});
        ASSERT_FALSE(Objects(f).Objects().empty());
        const std::optional<sheet::ChartData> c = Page(f).draw->ChartOf(Objects(f).Objects().back());
        ASSERT_TRUE(c);
        std::vector<std::string> series;
        for (const sheet::ChartSeries& one : c->series)
            series.push_back(one.label);
        EXPECT_EQ(series, k.series);
        EXPECT_EQ(c->pointLabels, k.points);
    }
    f.ActiveChild()->SetModified(false);
}

// The value labels of a chart drawn on the sheet are spaced for the chart's own height, each with
// room for its text and half a line between, whether the chart is wide and low or narrow and high.
TEST_F(DrawingWindow, AChartDrawnOnTheSheetSpacesItsValueLabelsForItsHeight)
{
    const struct {
        SheetPoint a, b; // corners, in columns and rows
    } boxes[] = {{{1.2, 0.5}, {11.5, 8.5}}, {{1.2, 0.5}, {4.5, 24}}, {{1.2, 0.5}, {9, 14}}};
    MainFrame& f = Frame();
    sheet::Worksheet& ws = Page(f).ws;
    ws.PasteText(1, 1, "Payout\tEdge %\n3/2\t0.5\n6/5\t-1.4\n1/1\t-2.3", nullptr, sheet::Worksheet::PieceAs::FigureOrText);
    f.ActiveChild()->Refresh();
    for (const auto& k : boxes) {
        ws.SetSelection(1, 1, 4, 2);
        f.BBarCommand("Chart");
        Drag(f, k.a, k.b);
        ASSERT_FALSE(Objects(f).Objects().empty());
        const sheet::DrawObject& o = Objects(f).Objects().back();
        const QSize size = QRectF(Page(f).draw->ToView(o.topLeft()), Page(f).draw->ToView(o.bottomRight())).size().toSize();
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        const std::optional<sheet::ChartData> data = Page(f).draw->ChartOf(o);
        ASSERT_TRUE(data);
        QGraphicsScene scene;
        QChart* chart = Page(f).draw->ObjectChart(*data, size);
        scene.addItem(chart);
        chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
        QApplication::processEvents();
        const QList<QAbstractAxis*> left = chart->axes(Qt::Vertical);
        ASSERT_EQ(left.size(), 1);
        auto* values = qobject_cast<QCategoryAxis*>(left.front());
        ASSERT_TRUE(values);
        const qsizetype labels = values->categoriesLabels().size();
        ASSERT_GE(labels, 2);
        EXPECT_GE(chart->plotArea().height() / static_cast<double>(labels - 1), 1.5 * QFontMetrics(values->labelsFont()).height());
    }
    f.ActiveChild()->SetModified(false);
}

TEST_F(DrawingWindow, EveryKindIsDrawnSelectedOrderedEditedDeletedSavedAndOpenedAgain)
{
    MainFrame& f = Frame();
    sheet::Worksheet& ws = Page(f).ws;
    ws.PasteText(1, 1, "Decks\tEdge\tSD\n1\t0.2\t1.1\n2\t0.35\t1.12\n6\t0.5\t1.15");
    f.ActiveChild()->Refresh();
    ws.SetSelection(1, 1, 4, 3);

    // The drawing bar: every tool enabled, none says it is not available.
    f.BBarCommand("Draw");
    for (const char* t : {"Line", "Rectangle", "Oval", "Arc", "Polygon", "Button", "Checkbox", "Listbox", "Object Properties"}) {
        ASSERT_TRUE(f.Tool("DBar", t)) << t;
        EXPECT_TRUE(f.Tool("DBar", t)->isEnabled()) << t;
        EXPECT_EQ(f.Tool("DBar", t)->toolTip().indexOf("not available"), -1) << t;
    }
    EXPECT_TRUE(f.Tool("BBar", "Chart")->isEnabled());

    // Each kind from its tool or its menu item, drawn by dragging; the tool is released and the
    // sheet is back in cell mode after the button comes up.
    struct Kind {
        const char* how; // a tool key, or a menu item (mnu...)
        ObjectKind kind;
        SheetPoint a, b;
    };
    const Kind kinds[] = {
        {"Line", ObjectKind::Line, {0.2, 6.5}, {1.6, 9.5}},
        {"mnuInsertDORectangle", ObjectKind::Rectangle, {2.2, 6.5}, {3.6, 9.5}},
        {"Oval", ObjectKind::Oval, {4.2, 6.5}, {5.6, 9.5}},
        {"mnuInsertDOArc", ObjectKind::Arc, {6.2, 6.5}, {7.6, 9.5}},
        {"mnuInsertChart", ObjectKind::Chart, {4.2, 0.5}, {8.5, 5.5}},
        {"Button", ObjectKind::Button, {0.2, 11.5}, {1.5, 13}},
        {"mnuInsertFOCheckbox", ObjectKind::CheckBox, {2.2, 11.5}, {3.5, 12.5}},
        {"Listbox", ObjectKind::DropDown, {4.2, 11.5}, {5.5, 12.5}},
    };
    for (const Kind& k : kinds) {
        const std::string how = k.how;
        if (how.rfind("mnu", 0) == 0)
            f.MenuCommand(how);
        else
            f.BBarCommand(how);
        EXPECT_EQ(Page(f).Mode, static_cast<int>(k.kind)) << k.how;
        const size_t count = Objects(f).Objects().size();
        Drag(f, k.a, k.b);
        ASSERT_EQ(Objects(f).Objects().size(), count + 1) << k.how;
        const sheet::DrawObject& o = Objects(f).Objects().back();
        EXPECT_EQ(o.kind, k.kind) << k.how;
        EXPECT_NEAR(o.points[0].x, k.a.x, 0.05) << k.how;
        EXPECT_NEAR(o.points[1].y, k.b.y, 0.1) << k.how;
        EXPECT_EQ(Page(f).Mode, 0) << k.how;
        for (const char* t : {"Line", "Rectangle", "Oval", "Arc", "Polygon", "Button", "Checkbox", "Listbox"})
            EXPECT_FALSE(f.Tool("DBar", t)->isChecked()) << k.how << " leaves " << t << " pressed";
    }
    // The chart shows the cells selected when it was drawn; the selection did not move.
    const sheet::DrawObject chart = Objects(f).Objects()[4];
    EXPECT_EQ(chart.range, "A1:C4");
    EXPECT_EQ(ws.Selection(), (sheet::Range{1, 1, 4, 3}));
    // The layer paints every kind; the chart object is drawn by the chart code, not left blank.
    const QImage shot = Page(f).draw->grab().toImage();
    if (const char* keep = std::getenv("KELVANE_KEEP_SHOTS"))
        shot.save(QString(keep) + "/drawing-objects.png");
    const QPoint inChart = At(f, {6.3, 3});
    EXPECT_NE(shot.pixelColor(inChart), QColor(Qt::white));
    EXPECT_NE(shot.pixelColor(inChart), shot.pixelColor(At(f, {10, 2})));

    // A polygon: a click for each vertex, closed by a click on the first.
    f.BBarCommand("Polygon");
    EXPECT_EQ(Page(f).Mode, sheet::kModePolygon);
    for (SheetPoint p : {SheetPoint{9.5, 6.5}, SheetPoint{11.5, 6.5}, SheetPoint{10.5, 10.5}})
        Click(f, p);
    EXPECT_EQ(Objects(f).Objects().size(), 8u) << "not closed yet";
    Click(f, {9.5, 6.5});
    ASSERT_EQ(Objects(f).Objects().size(), 9u);
    const int poly = Objects(f).Objects().back().id;
    EXPECT_EQ(Objects(f).Find(poly)->points.size(), 3u);
    EXPECT_EQ(Page(f).Mode, 0);
    EXPECT_TRUE(ws.Modified);

    // Selecting: a click selects one object, a Ctrl click adds another, a click on the cells
    // drops the selection; Select All Objects takes every one.
    Click(f, {3, 8});
    EXPECT_EQ(Objects(f).Selected(), std::vector<int>{2});
    Click(f, {4.9, 8}, Qt::ControlModifier);
    EXPECT_EQ(Objects(f).Selected(), (std::vector<int>{2, 3}));
    Click(f, {10, 15});
    EXPECT_EQ(Objects(f).SelectedCount(), 0);
    f.EditMenuOpening();
    EXPECT_TRUE(f.Item("mnuEditSelectAllObjects")->isEnabled());
    EXPECT_EQ(f.Item("mnuEditDelete")->text(), "&Delete Object");
    f.MenuCommand("mnuEditSelectAllObjects");
    EXPECT_EQ(Objects(f).SelectedCount(), 9);

    // Moving the rectangle by a drag; then to the front and to the back.
    Click(f, {3, 8});
    EXPECT_EQ(Objects(f).Selected(), std::vector<int>{2}) << "a click on one of the selected objects";
    const SheetPoint before = Objects(f).Find(2)->points[0];
    Drag(f, {3, 8}, {3, 10});
    EXPECT_NEAR(Objects(f).Find(2)->points[0].y - before.y, 2, 0.05);
    EXPECT_NEAR(Objects(f).Find(2)->points[0].x, before.x, 0.05);
    f.FormatMenuOpening();
    EXPECT_TRUE(f.Item("mnuFormatBringToFront")->isEnabled());
    f.MenuCommand("mnuFormatBringToFront");
    EXPECT_EQ(Order(f).back(), 2);
    EXPECT_FALSE(f.Item("mnuFormatBringToFront")->isEnabled());
    f.FormatMenuOpening();
    f.MenuCommand("mnuFormatSendToBack");
    EXPECT_EQ(Order(f).front(), 2);

    // Polygon Points: with the polygon selected the item is offered; a vertex is dragged.
    Click(f, {10.5, 7.5});
    ASSERT_EQ(Objects(f).Selected(), std::vector<int>{poly});
    f.EditMenuOpening();
    EXPECT_TRUE(f.Item("mnuEditPolygonPoints")->isEnabled());
    f.MenuCommand("mnuEditPolygonPoints");
    EXPECT_EQ(Page(f).PolyEditMode, 1);
    Drag(f, {10.5, 10.5}, {10.5, 12.5});
    EXPECT_NEAR(Objects(f).Find(poly)->points[2].y, 12.5, 0.05);
    EXPECT_NEAR(Objects(f).Find(poly)->points[0].y, 6.5, 0.05) << "the other points stay";
    f.MenuCommand("mnuEditPolygonPoints");
    EXPECT_EQ(Page(f).PolyEditMode, 0);

    // Object Properties: refused for a shape, the options of a button and a list.
    Click(f, {0.9, 8}); // the line's middle
    ASSERT_EQ(Objects(f).SelectedCount(), 1);
    f.BBarCommand("Object Properties");
    EXPECT_EQ(dialogs.last(), kNoValidObject);
    Click(f, {0.8, 12});
    Answer([](QDialog& d) { d.findChild<QLineEdit*>("caption")->setText("Deal"); });
    f.BBarCommand("Object Properties");
    EXPECT_EQ(Objects(f).Find(6)->text, "Deal");
    Click(f, {4.8, 12});
    Answer([](QDialog& d) {
        d.findChild<QPlainTextEdit*>("items")->setPlainText("One deck\nTwo decks\nSix decks");
        d.findChild<QLineEdit*>("link")->setText("e2");
    });
    f.BBarCommand("Object Properties");
    EXPECT_EQ(Objects(f).Find(8)->items.size(), 3u);
    EXPECT_EQ(Objects(f).Find(8)->link, "E2");
    Page(f).draw->Activate(8, 2); // the list's third item chosen
    EXPECT_EQ(ws.Text(2, 5), "3");
    // A double click on the check box changes it.
    QTest::mouseDClick(Viewport(f), Qt::LeftButton, {}, At(f, {2.8, 12}));
    EXPECT_TRUE(Objects(f).Find(7)->checked);
    // Format Object: the chart's line and fill.
    Click(f, {6, 3});
    Answer([](QDialog& d) {
        d.findChild<QComboBox*>("lineColour")->setCurrentText("Red");
        d.findChild<QComboBox*>("fillColour")->setCurrentText("No fill");
    });
    f.FormatMenuOpening();
    f.MenuCommand("mnuFormatObject");
    EXPECT_EQ(Objects(f).Find(5)->lineColour, (sheet::Rgb{255, 0, 0}));
    EXPECT_FALSE(Objects(f).Find(5)->filled);

    // Delete Object removes the selected oval.
    Click(f, {4.9, 8});
    f.EditMenuOpening();
    f.MenuCommand("mnuEditDelete");
    EXPECT_FALSE(Objects(f).Find(3));
    EXPECT_EQ(Objects(f).Objects().size(), 8u);

    // Saved with the workbook and opened again: the same objects in the same order.
    const std::vector<sheet::DrawObject> kept = Objects(f).Objects();
    dialogs.savePath = QString::fromStdString((dir / "objects.xlsx").string());
    f.MenuCommand("mnuFileSaveAs");
    EXPECT_FALSE(ws.Modified);
    dialogs.openPath = dialogs.savePath;
    f.OpenSheet();
    ASSERT_NE(Page(f).ws.TableName.find("objects.xlsx"), std::string::npos);
    EXPECT_EQ(Objects(f).Objects(), kept);
    EXPECT_EQ(Page(f).ws.Text(4, 2), "0.5");
}

TEST_F(DrawingWindow, CsvSaveNamesTheObjectsItCannotKeep)
{
    MainFrame& f = Frame();
    f.MenuCommand("mnuInsertDOOval");
    Drag(f, {1, 1}, {2, 4});
    dialogs.savePath = QString::fromStdString((dir / "plain.csv").string());
    dialogs.yes = false;
    f.MenuCommand("mnuFileSaveAs");
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_NE(dialogs.questions.back().find("Oval 1"), std::string::npos) << dialogs.questions.back();
    EXPECT_FALSE(std::filesystem::exists(dir / "plain.csv")) << "refused: nothing written";
    dialogs.yes = true;
    f.MenuCommand("mnuFileSaveAs");
    EXPECT_TRUE(std::filesystem::exists(dir / "plain.csv"));
    EXPECT_EQ(Objects(f).Objects().size(), 1u) << "the sheet keeps its objects";
}

TEST_F(DrawingWindow, ObjectCommandsWithNothingToActOnChangeNothing)
{
    // State before, command, state after: each command on a sheet with two shapes of which none
    // (or, for Object Properties, only a shape) is selected.
    struct Case {
        const char* name;
        int select; // the object selected first, 0 none
        std::function<void(MainFrame&)> command;
        std::string message;
        const char* disabledAfter;
    };
    const Case cases[] = {
        {"Bring To Front", 0, [](MainFrame& f) { f.MenuCommand("mnuFormatBringToFront"); }, "", "mnuFormatBringToFront"},
        {"Send To Back", 0, [](MainFrame& f) { f.MenuCommand("mnuFormatSendToBack"); }, "", "mnuFormatSendToBack"},
        {"Object...", 0, [](MainFrame& f) { f.MenuCommand("mnuFormatObject"); }, "", "mnuFormatObject"},
        {"Object Properties without a selection", 0, [](MainFrame& f) { f.BBarCommand("Object Properties"); }, kNoValidObject, nullptr},
        {"Object Properties of a rectangle", 1, [](MainFrame& f) { f.BBarCommand("Object Properties"); }, kNoValidObject, nullptr},
        {"Delete Object with none selected", 0, [](MainFrame& f) { f.EditMenuOpening(); f.MenuCommand("mnuEditDelete"); }, "", nullptr},
        {"Delete key with none selected", 0, [](MainFrame& f) { QTest::keyClick(Page(f).ss, Qt::Key_Delete); }, "", nullptr},
        {"Cancel Insert Object", 0, [](MainFrame& f) { f.MenuCommand("mnuInsertCancel"); }, "", "mnuInsertCancel"},
    };
    for (const Case& c : cases) {
        MainFrame& f = Frame();
        f.MenuCommand("mnuInsertDORectangle");
        Drag(f, {1, 1}, {2, 4});
        f.MenuCommand("mnuInsertDOOval");
        Drag(f, {3, 1}, {4, 4});
        Page(f).ws.Objects.ClearSelection();
        if (c.select)
            Page(f).ws.Objects.SelectOnly(c.select);
        const std::vector<sheet::DrawObject> before = Objects(f).Objects();
        dialogs.messages.clear();
        c.command(f);
        EXPECT_EQ(Objects(f).Objects(), before) << c.name;
        EXPECT_EQ(dialogs.last(), c.message) << c.name;
        if (c.disabledAfter) {
            EXPECT_FALSE(f.Item(c.disabledAfter)->isEnabled()) << c.name;
        }
        EXPECT_EQ(Page(f).Mode, 0) << c.name;
        f.ActiveChild()->SetModified(false);
        f.mdi->closeAllSubWindows();
        now += 10;
    }
    // Select All Objects on a sheet without objects selects nothing; Escape ends an insert mode.
    MainFrame& f = Frame();
    f.MenuCommand("mnuEditSelectAllObjects");
    EXPECT_EQ(Objects(f).SelectedCount(), 0);
    QApplication::setActiveWindow(&f);
    Page(f).ss->setFocus();
    f.MenuCommand("mnuInsertDORectangle");
    EXPECT_TRUE(f.Tool("DBar", "Rectangle")->isChecked());
    QTest::keyClick(Page(f).ss, Qt::Key_Escape);
    EXPECT_EQ(Page(f).Mode, 0);
    EXPECT_FALSE(f.Tool("DBar", "Rectangle")->isChecked());
    // The Delete key removes the selected objects.
    f.BBarCommand("Rectangle");
    Drag(f, {1, 1}, {2, 4});
    QTest::keyClick(Page(f).ss, Qt::Key_Delete);
    EXPECT_TRUE(Objects(f).Empty());
}

} // namespace
} // namespace kel
