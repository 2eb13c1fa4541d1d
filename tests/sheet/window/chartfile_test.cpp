// Chart files *.vtc through the chart window's own Open: a sound file with one field of its table
// put past each end of its range, everything else intact, is refused naming the file and the
// field, and the chart stays as it was; every field at the extremes of its range is taken and
// drawn with a scale; texts holding control bytes are taken and shown with them replaced.
#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsItem>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLocale>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "sheet/window/didoraz.h"
#include "tests/processlocale.h"
#include "tests/sheet/window/sheetframefixture.h"
#include "ui/charttitle.h"

namespace kel {
namespace {

namespace fs = std::filesystem;
using sheet::ChartFileField;
using Kind = sheet::ChartFileField::Kind;

// What a test puts into a field: a value, nothing (the member left out), a number written as it
// stands in the text (past what a double holds), or a number of elements for a list.
struct Put {
    enum How { Value, Missing, Raw, Count } how = Value;
    QJsonValue value = {};
    std::string raw = {};
    int count = 0;
    std::string Said() const
    {
        switch (how) {
        case Missing:
            return "missing";
        case Raw:
            return raw;
        case Count:
            return std::to_string(count) + " elements";
        case Value:
            break;
        }
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
    }
};
Put V(QJsonValue v) { return {Put::Value, std::move(v)}; }
Put Raw(std::string t) { return {Put::Raw, {}, std::move(t)}; }
Put N(int n) { return {Put::Count, {}, {}, n}; }
const Put kMissing{Put::Missing};

constexpr const char* kRawMark = "@raw@";

// The sound chart: a bar chart of two series over three labelled points, with every text set.
sheet::ChartData SoundChart()
{
    sheet::ChartData c;
    c.type = sheet::ChartType::Bar2D;
    c.title = "Walk chart";
    c.pointLabels = {"A", "B", "C"};
    c.series = {{"Won", {1, 2, 3}}, {"Lost", {-1, 0.5, 2}}};
    c.xTitle = "Hands";
    c.yTitle = "Units";
    c.legendShown = true;
    c.footnote = "Walk note";
    return c;
}

// A list of `n` elements made from the list's first (or `fill`).
QJsonArray Resized(const QJsonArray& a, int n, const QJsonValue& fill)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(i < a.size() ? a[i] : (a.isEmpty() ? fill : a[0]));
    return out;
}

// The chart file with the field of `key` (its first and last element, or the list it names) set
// as `put` says; `last` picks the last element instead of the first.
std::string FileWith(const std::string& key, const Put& put, bool last)
{
    QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(sheet::ChartFileText(SoundChart()))).object();
    const QJsonValue value = put.how == Put::Raw ? QJsonValue(QString(kRawMark)) : put.value;
    auto set = [&](auto& holder, const QString& member) {
        if (put.how == Put::Missing)
            holder.remove(member);
        else
            holder[member] = value;
    };
    QJsonArray labels = o["pointLabels"].toArray();
    QJsonArray series = o["series"].toArray();
    const int s = last ? static_cast<int>(series.size()) - 1 : 0;
    QJsonObject one = series[s].toObject();
    QJsonArray values = one["values"].toArray();
    if (key == "pointLabels[]") {
        labels[last ? labels.size() - 1 : 0] = value;
        o["pointLabels"] = labels;
    } else if (key == "pointLabels") {
        if (put.how == Put::Count) {
            o["pointLabels"] = Resized(labels, put.count, "P");
        } else {
            set(o, "pointLabels");
        }
    } else if (key == "series") {
        if (put.how == Put::Count) {
            o["series"] = Resized(series, put.count, {});
            if (put.count == 0)
                o["pointLabels"] = QJsonArray(); // a chart without series has no point labels
        } else {
            set(o, "series");
        }
    } else if (key == "series[]") {
        if (put.how == Put::Missing)
            series.removeAt(s);
        else
            series[s] = value;
        o["series"] = series;
    } else if (key == "series[].label" || key == "series[].values") {
        const QString member = key == "series[].label" ? "label" : "values";
        if (put.how == Put::Count)
            one["values"] = Resized(values, put.count, 1.0);
        else
            set(one, member);
        series[s] = one;
        o["series"] = series;
    } else if (key == "series[].values[]") {
        values[last ? values.size() - 1 : 0] = value;
        one["values"] = values;
        series[s] = one;
        o["series"] = series;
    } else if (key == "points") {
        o["pointLabels"] = Resized(labels, put.count, "P");
        for (qsizetype k = 0; k < series.size(); ++k) {
            QJsonObject sk = series[k].toObject();
            sk["values"] = Resized(sk["values"].toArray(), put.count, 1.0);
            series[k] = sk;
        }
        o["series"] = series;
    } else {
        set(o, QString::fromStdString(key));
    }
    std::string text = QJsonDocument(o).toJson().toStdString();
    if (put.how == Put::Raw) {
        const std::string mark = std::string("\"") + kRawMark + "\"";
        text.replace(text.find(mark), mark.size(), put.raw);
    }
    return text;
}

// The first values past each end of a field's range, and those at each end, as the walk puts them.
std::vector<Put> PastEnds(const ChartFileField& f)
{
    switch (f.kind) {
    case Kind::Code:
        return {V(QString::fromStdString(f.codes.back() + "x")), V(QString::fromStdString("x" + f.codes.front())), V(0), V(QJsonValue::Null), kMissing};
    case Kind::Whole:
        return {V(f.lo - 1), V(f.hi + 1), V(f.lo + 0.5), V("1"), V(true), kMissing, Raw("1e309")};
    case Kind::Number:
        return {Raw("1e309"), Raw("-1e309"), Raw("NaN"), V(QJsonValue::Null), V("1"), V(true), kMissing};
    case Kind::Flag:
        return {V(1), V("true"), V(QJsonValue::Null), kMissing};
    case Kind::Text:
        return {V(5), V(QJsonValue::Null), V(QJsonArray{"a"}), kMissing};
    case Kind::List:
        // The point labels and each series' values number one for each point (3); the series a
        // chart holds at most 299.
        if (f.key == "series")
            return {N(300), V("x"), V(QJsonObject{}), kMissing};
        return {N(2), N(4), V("x"), kMissing};
    case Kind::Record:
        return {V(5), V("x"), V(QJsonArray{}), Raw("1e309")};
    case Kind::Count:
        return {N(static_cast<int>(f.lo) - 1), N(static_cast<int>(f.hi) + 1)};
    }
    return {};
}

std::vector<Put> AtExtremes(const ChartFileField& f)
{
    constexpr double kMost = std::numeric_limits<double>::max();
    constexpr double kLeast = std::numeric_limits<double>::denorm_min();
    std::vector<Put> out;
    switch (f.kind) {
    case Kind::Code:
        for (const std::string& c : f.codes)
            out.push_back(V(QString::fromStdString(c)));
        return out;
    case Kind::Whole:
        return {V(f.lo), V(f.hi)};
    case Kind::Number:
        return {V(-kMost), V(kMost), V(-kLeast), V(kLeast)};
    case Kind::Flag:
        return {V(true), V(false)};
    case Kind::Text:
        return {V(""), V(QString::fromUtf8("R\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC 17 \xC3\xA4 ") + QString(300, 'x'))};
    case Kind::List:
        if (f.key == "series")
            return {N(0), N(299)};
        if (f.key == "pointLabels")
            return {N(0), N(3)};
        return {N(3)};
    case Kind::Record:
        return {};
    case Kind::Count:
        return {N(static_cast<int>(f.lo)), N(static_cast<int>(f.hi))};
    }
    return out;
}

bool HasElements(const ChartFileField& f) { return f.key.find("[]") != std::string::npos; }

// The texts a drawn chart shows: its title box, axis titles and labels, legend entries.
std::vector<QString> ShownTexts(const QChart& chart)
{
    std::vector<QString> out;
    for (QGraphicsItem* item : chart.childItems())
        if (auto* box = dynamic_cast<ChartTitleBox*>(item))
            out.push_back(box->text());
    for (QAbstractAxis* a : chart.axes()) {
        out.push_back(a->titleText());
        if (auto* bars = qobject_cast<QBarCategoryAxis*>(a))
            for (const QString& c : bars->categories())
                out.push_back(c);
        if (auto* cats = qobject_cast<QCategoryAxis*>(a))
            for (const QString& c : cats->categoriesLabels())
                out.push_back(c);
    }
    for (QLegendMarker* m : chart.legend()->markers())
        out.push_back(m->label());
    return out;
}

// The value axis's tick texts: a scale to read the values by.
QStringList Scale(const QChart& chart)
{
    for (QAbstractAxis* a : chart.axes(Qt::Vertical))
        if (auto* cats = qobject_cast<QCategoryAxis*>(a))
            return cats->categoriesLabels();
    return {};
}

class ChartFiles : public test::SheetFrameTest {
protected:
    ChartFiles() : SheetFrameTest("chartfile") {}
    void SetUp() override
    {
        SheetFrameTest::SetUp();
        State().Chart.ComputedChartMode = 0;
        file = dir / "walk.vtc";
        ASSERT_TRUE(WriteFileAtomic(file, sheet::ChartFileText(SoundChart())).ok());
        dialogs.openPath = QString::fromStdString(file.string());
        window.emplace(State(), DiDoraz::Hooks{});
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        SheetFrameTest::TearDown();
    }
    // Writes `text` as the chart file and opens it through the window's Open; what was said.
    std::string OpenText(const std::string& text)
    {
        EXPECT_TRUE(WriteFileAtomic(file, text).ok());
        dialogs.messages.clear();
        window->ToolClick("open");
        QApplication::processEvents();
        std::string said;
        for (const std::string& m : dialogs.messages)
            said += m + "\n";
        return said;
    }

    fs::path file;
    std::optional<DiDoraz> window;
};

// Every field alone past each end of its range: refused by the file's name and the field's; the
// chart stays as it was and the file is not changed. The table covers every member the program
// writes.
TEST_F(ChartFiles, EachFieldPastEachEndIsRefusedByName)
{
    ASSERT_EQ(OpenText(sheet::ChartFileText(SoundChart())), "");
    const sheet::ChartData before = window->Data();
    ASSERT_EQ(before, SoundChart());
    const QJsonObject written = QJsonDocument::fromJson(QByteArray::fromStdString(sheet::ChartFileText(SoundChart()))).object();
    for (const QString& member : written.keys())
        EXPECT_NO_THROW(sheet::ChartFileFieldOf(member.toStdString())) << member.toStdString();
    int cases = 0;
    for (const ChartFileField& f : sheet::ChartFileFields()) {
        if (f.kind == Kind::Text)
            continue; // a text is never refused for what it holds: see the next test
        for (bool last : {false, true}) {
            if (last && !HasElements(f))
                break;
            for (const Put& put : PastEnds(f)) {
                const std::string text = FileWith(f.key, put, last);
                // The element the field names in the message: the first, or the last series' last.
                const size_t s = last ? 2 : 1, p = last ? 3 : 1;
                const std::string name = sheet::ChartFieldName(f, s, p);
                SCOPED_TRACE(name + " = " + put.Said());
                const std::string said = OpenText(text);
                ++cases;
                EXPECT_EQ(said.rfind("The chart file walk.vtc is damaged: ", 0), 0u) << said;
                EXPECT_NE(said.find(name), std::string::npos) << said;
                EXPECT_EQ(window->Data(), before);
                std::string after;
                ASSERT_TRUE(ReadWholeFile(file, after).ok());
                EXPECT_EQ(after, text);
            }
        }
    }
    EXPECT_GT(cases, 60);
    // The walk's refusals, as the user reads them.
    EXPECT_EQ(OpenText(FileWith("series[].values", N(2), true)),
              "The chart file walk.vtc is damaged: the values of series 2 number 2; they must number one for each of the 3 points.\n");
    EXPECT_EQ(OpenText(FileWith("series[].values[]", Raw("-1e309"), true)),
              "The chart file walk.vtc is damaged: value 3 of series 2 is -1e309; it must be a number between "
              "-1.7976931348623157e+308 and 1.7976931348623157e+308.\n");
    EXPECT_EQ(OpenText(FileWith("type", V(4), false)),
              "The chart file walk.vtc is damaged: the chart type is 4; it must be a whole number between 0 and 3.\n");
}

// Every field at each end of its range is taken (nothing said) and drawn: the chart window shows
// the file's chart, with a scale to read its values by, however large or small they are.
TEST_F(ChartFiles, EachFieldAtItsExtremesIsTakenAndDrawn)
{
    constexpr double kMost = std::numeric_limits<double>::max();
    int cases = 0;
    auto taken = [&](const std::string& text, const std::string& what) {
        SCOPED_TRACE(what);
        ++cases;
        EXPECT_EQ(OpenText(text), "");
        const std::optional<sheet::ChartData> c = sheet::ReadChartFileText(text);
        ASSERT_TRUE(c);
        EXPECT_EQ(window->Data(), *c);
        QChart* chart = window->VTC->chart();
        ASSERT_NE(chart, nullptr);
        if (!c->series.empty()) {
            EXPECT_FALSE(chart->series().isEmpty());
            const QStringList scale = Scale(*chart);
            EXPECT_GE(scale.size(), 2) << "no scale";
            for (const QString& t : scale)
                EXPECT_FALSE(t.contains("inf", Qt::CaseInsensitive) || t.contains("nan", Qt::CaseInsensitive)) << t.toStdString();
        }
    };
    for (const ChartFileField& f : sheet::ChartFileFields())
        for (const Put& put : AtExtremes(f))
            for (bool last : {false, true}) {
                if (last && !HasElements(f))
                    break;
                taken(FileWith(f.key, put, last), sheet::ChartFieldName(f, last ? 2 : 1, last ? 3 : 1) + " = " + put.Said());
            }
    // Every value at once at each end, and the widest span: the scale reads in the values' figures.
    for (double v : {kMost, -kMost, std::numeric_limits<double>::denorm_min()}) {
        sheet::ChartData c = SoundChart();
        for (sheet::ChartSeries& s : c.series)
            s.values.assign(3, v);
        taken(sheet::ChartFileText(c), "every value " + QByteArray::number(v, 'g', QLocale::FloatingPointShortest).toStdString());
    }
    sheet::ChartData wide = SoundChart();
    wide.series[0].values = {-kMost, 0, kMost};
    wide.yFormat = "0.0%";
    taken(sheet::ChartFileText(wide), "from the least to the largest number, as percentages");
    const QStringList scale = Scale(*window->VTC->chart());
    ASSERT_GE(scale.size(), 2);
    EXPECT_TRUE(scale.front().contains("E+308") || scale.front().contains("E+310")) << scale.front().toStdString();
    EXPECT_TRUE(scale.back().endsWith("%")) << scale.back().toStdString();
    // The scale writes its figures as the worksheet does, with a point, whatever the locale.
    {
        const test::ProcessLocale german("de_DE.UTF-8");
        taken(sheet::ChartFileText(wide), "the widest span, under a decimal-comma locale");
        const QStringList points = Scale(*window->VTC->chart());
        ASSERT_GE(points.size(), 2);
        for (const QString& t : points)
            EXPECT_FALSE(t.contains(',')) << t.toStdString();
        EXPECT_TRUE(points.front().contains('.')) << points.front().toStdString();
    }
    EXPECT_GT(cases, 40);
}

// A text holding control bytes (as one pasted from a word processor) is taken and shown with them
// replaced by blanks: the title, the axis titles, the point labels, the series' labels and the
// footnote. The chart keeps the text as the file holds it.
TEST_F(ChartFiles, TextsWithControlBytesAreShownWithThemReplaced)
{
    const std::string raw = std::string("Walk") + '\x0B' + "A" + '\x0C' + "B" + '\x01' + '\x7F';
    const QString shown = "Walk A B  ";
    for (const ChartFileField& f : sheet::ChartFileFields()) {
        if (f.kind != Kind::Text)
            continue;
        for (bool last : {false, true}) {
            if (last && !HasElements(f))
                break;
            SCOPED_TRACE(sheet::ChartFieldName(f, last ? 2 : 1, last ? 3 : 1));
            const std::string text = FileWith(f.key, V(QString::fromStdString(raw)), last);
            EXPECT_EQ(OpenText(text), "");
            const std::optional<sheet::ChartData> c = sheet::ReadChartFileText(text);
            ASSERT_TRUE(c);
            EXPECT_EQ(window->Data(), *c);
            std::vector<QString> texts = ShownTexts(*window->VTC->chart());
            texts.push_back(window->footnote->text());
            bool found = false;
            for (const QString& t : texts) {
                EXPECT_FALSE(t.contains(QChar(0x0B)) || t.contains(QChar(0x0C)) || t.contains(QChar(0x01)) || t.contains(QChar(0x7F)))
                    << t.toStdString();
                found = found || t.contains(shown.trimmed());
            }
            EXPECT_TRUE(found) << "the text is not shown";
        }
    }
}

} // namespace
} // namespace kel
