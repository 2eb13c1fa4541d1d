// Drawing objects on a worksheet: z-order, selection, hit tests of each kind, polygon points, and
// the objects kept by the workbook format (and named when CSV cannot keep them).
#include <gtest/gtest.h>

#include <filesystem>

#include "base/scratchfolder.h"
#include "platform/zip.h"
#include "sheet/drawing.h"
#include "sheet/sheetfile.h"
#include "sheet/worksheet.h"

namespace kel::sheet {

void PrintTo(const DrawObject& o, std::ostream* os)
{
    *os << o.name() << " (" << o.points.size() << " points, text \"" << o.text << "\")";
}

namespace {

namespace fs = std::filesystem;

DrawObject Obj(ObjectKind kind, std::vector<SheetPoint> pts)
{
    DrawObject o;
    o.kind = kind;
    o.points = std::move(pts);
    return o;
}

// A sheet unit is 10 pixels either way: hit tests measure in pixels.
const ScreenMap kTen = [](SheetPoint p) { return SheetPoint{p.x * 10, p.y * 10}; };

// One object of every kind, back to front in the order of their codes.
Drawing EveryKind()
{
    Drawing d;
    d.Add(Obj(ObjectKind::Line, {{1, 1}, {3, 3}}));
    d.Add(Obj(ObjectKind::Rectangle, {{4, 1}, {6, 3}}));
    d.Add(Obj(ObjectKind::Oval, {{7, 1}, {9, 3}}));
    d.Add(Obj(ObjectKind::Arc, {{10, 1}, {12, 3}}));
    DrawObject chart = Obj(ObjectKind::Chart, {{1, 5}, {5, 15}});
    chart.range = "A1:C6";
    chart.text = "Win rate";
    chart.chartType = ChartType::Line2D;
    d.Add(chart);
    DrawObject button = Obj(ObjectKind::Button, {{6, 5}, {8, 7}});
    button.text = "Run <now> & \"then\"";
    d.Add(button);
    d.Add(Obj(ObjectKind::Polygon, {{10, 5}, {14, 5}, {12, 9}}));
    DrawObject box = Obj(ObjectKind::CheckBox, {{6, 9}, {8, 10}});
    box.text = "Surrender";
    box.checked = true;
    box.link = "F2";
    d.Add(box);
    DrawObject list = Obj(ObjectKind::DropDown, {{6, 11}, {8, 12}});
    list.items = {"One deck", "Two decks", "Six decks"};
    list.chosen = 2;
    list.link = "F3";
    list.fillColour = {255, 255, 0};
    list.lineWidth = 3;
    d.Add(list);
    return d;
}

std::vector<int> Order(const Drawing& d)
{
    std::vector<int> ids;
    for (const DrawObject& o : d.Objects())
        ids.push_back(o.id);
    return ids;
}

TEST(Drawing, CommandsOnTheSelection)
{
    // State before, command, state after: the z-order and the selection.
    struct Case {
        const char* name;
        std::vector<int> select;
        std::function<bool(Drawing&)> command;
        bool result;
        std::vector<int> order;
        int selected;
    };
    const Case cases[] = {
        {"bring two to front", {2, 1}, [](Drawing& d) { return d.BringToFront(); }, true, {3, 4, 1, 2}, 2},
        {"send one to back", {3}, [](Drawing& d) { return d.SendToBack(); }, true, {3, 1, 2, 4}, 1},
        {"send two to back", {4, 2}, [](Drawing& d) { return d.SendToBack(); }, true, {2, 4, 1, 3}, 2},
        {"bring to front refused without a selection", {}, [](Drawing& d) { return d.BringToFront(); }, false, {1, 2, 3, 4}, 0},
        {"send to back refused without a selection", {}, [](Drawing& d) { return d.SendToBack(); }, false, {1, 2, 3, 4}, 0},
        {"delete the selected", {2, 4}, [](Drawing& d) { return d.DeleteSelected() == 2; }, true, {1, 3}, 0},
        {"delete with nothing selected removes nothing", {}, [](Drawing& d) { return d.DeleteSelected() == 0; }, true, {1, 2, 3, 4}, 0},
        {"select all", {}, [](Drawing& d) { d.SelectAll(); return true; }, true, {1, 2, 3, 4}, 4},
        {"select only refuses an unknown object", {2}, [](Drawing& d) { return d.SelectOnly(99); }, false, {1, 2, 3, 4}, 1},
    };
    for (const Case& c : cases) {
        Drawing d;
        for (int i = 0; i < 4; ++i)
            d.Add(Obj(ObjectKind::Rectangle, {{double(i), 0}, {double(i) + 1, 1}}));
        for (int id : c.select)
            ASSERT_TRUE(d.AddToSelection(id));
        EXPECT_EQ(c.command(d), c.result) << c.name;
        EXPECT_EQ(Order(d), c.order) << c.name;
        EXPECT_EQ(d.SelectedCount(), c.selected) << c.name;
    }
}

TEST(Drawing, WalkingTheObjectsVisitsEachOnceAndEndsWithNothing)
{
    Drawing d;
    EXPECT_FALSE(d.First());
    const Drawing all = EveryKind();
    std::vector<int> seen;
    for (std::optional<int> id = all.First(); id; id = all.Next(*id))
        seen.push_back(*id);
    EXPECT_EQ(seen, Order(all));
    EXPECT_EQ(seen.size(), 9u);
}

TEST(Drawing, HitTestsFindTheFrontMostObjectOfEachKind)
{
    const Drawing d = EveryKind();
    struct Case {
        double x, y;
        std::optional<int> id;
    };
    const Case cases[] = {
        {20, 20, 1},            // on the line's middle
        {26, 20, std::nullopt}, // beside it
        {50, 20, 2},            // inside the filled rectangle
        {80, 20, 3},            // the oval's centre
        {70.5, 10.5, std::nullopt}, // the oval's bounding-box corner lies outside the ellipse
        {100 + 20 * 0.7071, 30 - 20 * 0.7071, 4}, // on the arc's curve, half way
        {105, 25, std::nullopt},                  // inside the arc's quarter but off its curve
        {30, 100, 5},           // the chart
        {70, 60, 6},            // the button
        {120, 60, 7},           // inside the polygon
        {104, 80, std::nullopt}, // outside the polygon's slanted edge
        {70, 95, 8},            // the check box
        {70, 115, 9},           // the list
        {300, 300, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.HitTest(c.x, c.y, kTen, 3), c.id) << c.x << "," << c.y;

    // The front-most of two overlapping objects is hit; after Send To Back the other one.
    Drawing two;
    two.Add(Obj(ObjectKind::Rectangle, {{0, 0}, {4, 4}}));
    two.Add(Obj(ObjectKind::Oval, {{1, 1}, {3, 3}}));
    EXPECT_EQ(two.HitTest(20, 20, kTen, 3), 2);
    two.SelectOnly(2);
    two.SendToBack();
    EXPECT_EQ(two.HitTest(20, 20, kTen, 3), 1);

    // An unfilled rectangle is hit on its border only.
    Drawing frame;
    DrawObject r = Obj(ObjectKind::Rectangle, {{0, 0}, {4, 4}});
    r.filled = false;
    frame.Add(r);
    EXPECT_FALSE(frame.HitTest(20, 20, kTen, 3));
    EXPECT_EQ(frame.HitTest(1, 20, kTen, 3), 1);
}

TEST(Drawing, PolygonPointsMoveAndAreAddedAndRemoved)
{
    Drawing d = EveryKind();
    const int poly = 7;
    EXPECT_EQ(d.HitPoint(poly, 140, 50, kTen, 3), 1u);
    EXPECT_FALSE(d.HitPoint(poly, 130, 50, kTen, 3));
    ASSERT_TRUE(d.MovePoint(poly, 1, {16, 4}));
    EXPECT_EQ(d.Find(poly)->points[1], (SheetPoint{16, 4}));
    EXPECT_FALSE(d.MovePoint(poly, 3, {1, 1}));  // no fourth point
    EXPECT_FALSE(d.MovePoint(99, 0, {1, 1}));    // no such object
    ASSERT_TRUE(d.MovePoint(poly, 0, {-5, 1e9})); // kept on the sheet
    EXPECT_EQ(d.Find(poly)->points[0], (SheetPoint{0, double(kMaxRows)}));

    ASSERT_TRUE(d.InsertPoint(poly, 0, {11, 6}));
    EXPECT_EQ(d.Find(poly)->points.size(), 4u);
    EXPECT_EQ(d.Find(poly)->points[1], (SheetPoint{11, 6}));
    ASSERT_TRUE(d.RemovePoint(poly, 1));
    EXPECT_FALSE(d.RemovePoint(poly, 0)); // a polygon keeps three points
    EXPECT_FALSE(d.InsertPoint(1, 0, {2, 2})); // a line has no points to add
}

TEST(Drawing, MovingKeepsObjectsOnTheSheet)
{
    Drawing d;
    d.Add(Obj(ObjectKind::Rectangle, {{1, 1}, {3, 2}}));
    d.SelectAll();
    d.MoveSelected(-5, 2.5);
    EXPECT_EQ(d.Find(1)->points[0], (SheetPoint{0, 3.5}));
    EXPECT_EQ(d.Find(1)->points[1], (SheetPoint{2, 4.5}));
}

TEST(Drawing, ObjectsMoveWithWholeRowsAndColumnsAndKeepTheirCells)
{
    // A rectangle over rows 3-5 (y 2..5) and columns B-C (x 1..3); a chart of A1:B4 linked
    // nowhere; a check box linked to D6 in row 6; a line wholly in row 8.
    auto sheet = [] {
        Worksheet ws;
        ws.Objects.Add(Obj(ObjectKind::Rectangle, {{1, 2}, {3, 5}}));
        DrawObject chart = Obj(ObjectKind::Chart, {{5, 0}, {8, 4}});
        chart.range = "A1:B4";
        ws.Objects.Add(chart);
        DrawObject box = Obj(ObjectKind::CheckBox, {{3, 5.25}, {4, 5.75}});
        box.link = "D6";
        ws.Objects.Add(box);
        ws.Objects.Add(Obj(ObjectKind::Line, {{0.5, 7.25}, {2.5, 7.75}}));
        ws.Objects.SelectAll();
        return ws;
    };
    struct Case {
        const char* what;
        void (*act)(Worksheet&);
        std::vector<std::vector<SheetPoint>> points; // of the objects left, back to front
        std::string range, link;
    };
    const Case cases[] = {
        {"two rows inserted at row 4", [](Worksheet& ws) { ws.InsertRows(4, 2); },
         {{{1, 2}, {3, 7}}, {{5, 0}, {8, 6}}, {{3, 7.25}, {4, 7.75}}, {{0.5, 9.25}, {2.5, 9.75}}}, "A1:B6", "D8"},
        {"a row inserted below every object", [](Worksheet& ws) { ws.InsertRows(20, 1); },
         {{{1, 2}, {3, 5}}, {{5, 0}, {8, 4}}, {{3, 5.25}, {4, 5.75}}, {{0.5, 7.25}, {2.5, 7.75}}}, "A1:B4", "D6"},
        {"rows 4-8 deleted: the box and line lay wholly there", [](Worksheet& ws) { ws.DeleteRows(4, 5); },
         {{{1, 2}, {3, 3}}, {{5, 0}, {8, 3}}}, "A1:B3", ""},
        {"column A deleted", [](Worksheet& ws) { ws.DeleteCols(1, 1); },
         {{{0, 2}, {2, 5}}, {{4, 0}, {7, 4}}, {{2, 5.25}, {3, 5.75}}, {{0, 7.25}, {1.5, 7.75}}}, "A1:A4", "C6"},
        {"a column inserted at C", [](Worksheet& ws) { ws.InsertCols(3, 1); },
         {{{1, 2}, {4, 5}}, {{6, 0}, {9, 4}}, {{4, 5.25}, {5, 5.75}}, {{0.5, 7.25}, {3.5, 7.75}}}, "A1:B4", "E6"},
        // Cells shifted within some columns leave the objects where they lie; the cells they name
        // follow as formulas do.
        {"cells A2:B2 inserted, shifting down", [](Worksheet& ws) { ws.InsertCells({2, 1, 2, 2}, true); },
         {{{1, 2}, {3, 5}}, {{5, 0}, {8, 4}}, {{3, 5.25}, {4, 5.75}}, {{0.5, 7.25}, {2.5, 7.75}}}, "A1:B5", "D6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Worksheet ws = sheet();
        c.act(ws);
        std::vector<std::vector<SheetPoint>> got;
        for (const DrawObject& o : ws.Objects.Objects())
            got.push_back(o.points);
        EXPECT_EQ(got, c.points);
        // Every object left is still selected; those removed are not.
        EXPECT_EQ(ws.Objects.SelectedCount(), static_cast<int>(got.size()));
        EXPECT_EQ(ws.Objects.Find(2)->range, c.range);
        if (const DrawObject* box = ws.Objects.Find(3)) {
            EXPECT_EQ(box->link, c.link);
        }
    }
    // A chart whose cells were all deleted names them as a formula would: #REF!.
    Worksheet ws = sheet();
    ws.DeleteCols(1, 2);
    EXPECT_EQ(ws.Objects.Find(2)->range, "#REF!");
}

TEST(Drawing, TextFormRoundTripsEveryKindAndRefusesDamage)
{
    const Drawing d = EveryKind();
    Drawing back;
    ASSERT_TRUE(ReadDrawingXml(DrawingXml(d), back));
    EXPECT_EQ(back.Objects(), d.Objects());
    // New objects take identifiers after those read.
    EXPECT_EQ(back.Add(Obj(ObjectKind::Line, {{0, 0}, {1, 1}})), 10);

    struct Bad {
        const char* what;
        const char* xml;
    };
    const char* head = "<objects version=\"1\"><object id=\"1\" kind=\"%s\" line=\"#000000\" fill=\"#ffffff\" width=\"%s\"%s>%s</object></objects>";
    auto make = [&](const char* kind, const char* width, const char* attrs, const char* body) {
        char buf[512];
        std::snprintf(buf, sizeof buf, head, kind, width, attrs, body);
        return std::string(buf);
    };
    const std::string two = "<p x=\"1\" y=\"1\"/><p x=\"2\" y=\"2\"/>";
    ASSERT_TRUE(ReadDrawingXml(make("2", "1", "", two.c_str()), back)) << "the well-formed base case";
    const std::string one = "<object id=\"1\" kind=\"2\" line=\"#000000\" fill=\"#ffffff\" width=\"1\">" + two + "</object>";
    const std::pair<const char*, std::string> bad[] = {
        {"unknown kind 6", make("6", "1", "", two.c_str())},
        {"line width 0", make("2", "0", "", two.c_str())},
        {"one point", make("2", "1", "", "<p x=\"1\" y=\"1\"/>")},
        {"polygon of two points", make("8", "1", "", two.c_str())},
        {"point off the sheet", make("2", "1", "", "<p x=\"1\" y=\"1\"/><p x=\"257\" y=\"2\"/>")},
        {"point not a number", make("2", "1", "", "<p x=\"nan\" y=\"1\"/><p x=\"2\" y=\"2\"/>")},
        {"chosen item missing", make("10", "1", " chosen=\"0\"", two.c_str())},
        {"bad colour", "<objects version=\"1\"><object id=\"1\" kind=\"2\" line=\"red\" fill=\"#ffffff\" width=\"1\"/></objects>"},
        {"two objects of one id", "<objects version=\"1\">" + one + one + "</objects>"},
        {"not XML", "<objects version=\"1\"><object"},
        {"other version", "<objects version=\"2\"/>"},
        {"no objects element", "<shapes/>"},
    };
    for (const auto& [what, xml] : bad) {
        Drawing kept = EveryKind();
        const Status s = ReadDrawingXml(xml, kept);
        EXPECT_FALSE(s) << what;
        EXPECT_NE(s.message().find("drawing objects are damaged"), std::string::npos) << what;
        EXPECT_EQ(kept.Objects(), EveryKind().Objects()) << what << ": nothing changed";
    }
}

struct DrawingFileTest : ::testing::Test {
    ScratchFolder dir{fs::temp_directory_path(), "drawingfile", ""};
    fs::path At(const char* name) const { return dir.path() / name; }
};

TEST_F(DrawingFileTest, WorkbookKeepsEveryObjectWithTheCells)
{
    Worksheet ws;
    ws.PasteText(1, 1, "Decks\tEdge\n1\t0.2\n6\t0.5");
    ws.Objects = EveryKind();
    ASSERT_TRUE(SaveXlsx(ws, At("objects.xlsx")));
    std::vector<uint8_t> part;
    EXPECT_TRUE(ReadPackagePart(At("objects.xlsx"), ObjectsPartName(1), part));
    EXPECT_TRUE(ReadPackagePart(At("objects.xlsx"), "xl/worksheets/sheet1.xml", part)) << "a workbook still";

    Worksheet back;
    int type = 0;
    ASSERT_TRUE(LoadSheetFile(back, At("objects.xlsx"), type));
    EXPECT_EQ(back.Objects.Objects(), ws.Objects.Objects());
    EXPECT_EQ(back.Text(3, 2), "0.5");

    // A sheet without objects writes no part of them, and reads back without any.
    Worksheet plain;
    plain.SetNumber(1, 1, 2);
    ASSERT_TRUE(SaveXlsx(plain, At("plain.xlsx")));
    EXPECT_FALSE(ReadPackagePart(At("plain.xlsx"), ObjectsPartName(1), part));
    ASSERT_TRUE(LoadSheetFile(back, At("plain.xlsx"), type));
    EXPECT_TRUE(back.Objects.Empty());
}

TEST_F(DrawingFileTest, CsvSaysWhichObjectsItCannotKeep)
{
    Worksheet ws;
    ws.SetNumber(1, 1, 1);
    EXPECT_EQ(ObjectsNotKept(ws, kFileCsv), "");
    ws.Objects.Add(Obj(ObjectKind::Line, {{0, 0}, {1, 1}}));
    ws.Objects.Add(Obj(ObjectKind::Chart, {{0, 0}, {1, 1}}));
    EXPECT_EQ(ObjectsNotKept(ws, kFileXlsx), "");
    EXPECT_EQ(ObjectsNotKept(ws, kFileCsv),
              "A CSV file keeps only the cells' values; these drawing objects are not saved in it: Line 1, Chart 2.");
}


TEST_F(DrawingFileTest, IdentifiersStayWithinTheirRange)
{
    auto objects = [](const std::vector<std::string>& ids) {
        std::string xml = "<objects version=\"1\">";
        for (const std::string& id : ids)
            xml += "<object id=\"" + id + "\" kind=\"2\" line=\"#000000\" fill=\"#ffffff\" width=\"1\">"
                   "<p x=\"1\" y=\"1\"/><p x=\"2\" y=\"2\"/></object>";
        return xml + "</objects>";
    };
    // A workbook whose objects part holds an identifier outside 1 to kMaxObjectId is refused by
    // file and part, and nothing of it is taken.
    for (const std::string& id : std::vector<std::string>{"2147483647", std::to_string(kMaxObjectId + 1), "0", "-5", "99999999999"}) {
        SCOPED_TRACE(id);
        const fs::path path = At("ids.xlsx");
        Worksheet plain;
        plain.SetNumber(1, 1, 1);
        ASSERT_TRUE(SaveXlsx(plain, path));
        const std::string xml = objects({"1", id});
        ASSERT_TRUE(AddPackagePart(path, ObjectsPartName(1), {reinterpret_cast<const uint8_t*>(xml.data()), xml.size()}));
        Worksheet keep;
        keep.SetNumber(1, 1, 7);
        int type = 0;
        const Status s = LoadSheetFile(keep, path, type);
        ASSERT_FALSE(s);
        EXPECT_NE(s.message().find(path.string()), std::string::npos) << s.message();
        EXPECT_NE(s.message().find(ObjectsPartName(1)), std::string::npos) << s.message();
        EXPECT_DOUBLE_EQ(keep.ValueAt(1, 1).number, 7);
    }
    // The highest identifier reads; once the identifiers have run out, new objects take the
    // lowest free ones, and the workbook saved with them reads again.
    Worksheet ws;
    ASSERT_TRUE(ReadDrawingXml(objects({"1", std::to_string(kMaxObjectId)}), ws.Objects));
    EXPECT_EQ(ws.Objects.Add(Obj(ObjectKind::Line, {{0, 0}, {1, 1}})), 2);
    EXPECT_EQ(ws.Objects.Add(Obj(ObjectKind::Oval, {{0, 0}, {1, 1}})), 3);
    ASSERT_TRUE(SaveXlsx(ws, At("full.xlsx")));
    Worksheet back;
    ASSERT_TRUE(LoadXlsx(back, At("full.xlsx")));
    EXPECT_EQ(back.Objects.Objects(), ws.Objects.Objects());
}
} // namespace
} // namespace kel::sheet
