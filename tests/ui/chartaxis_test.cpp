// The shared chart axes: round ticks whose numbers are written out in full where they fit, and
// row axes that always label the row "0".
#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QFont>

#include <cmath>
#include <memory>

#include "base/cnum.h"
#include "tests/windowfixture.h"
#include "ui/chartaxis.h"

using namespace kel;

namespace {

std::vector<std::string> Texts(const QStringList& l)
{
    std::vector<std::string> out;
    for (const QString& s : l)
        out.push_back(s.trimmed().toStdString());
    return out;
}

} // namespace

TEST(ChartValueAxis, TicksAreRoundStepsCoveringTheValues)
{
    struct Case {
        double lo, hi;
        int maxTicks;
        double min, max, step;
    } cases[] = {
        {-1'050'000, 430'000, 8, -1'500'000, 500'000, 500'000},
        {0, 859'664, 6, 0, 1'000'000, 200'000},
        {-0.012, 0.03, 8, -0.02, 0.03, 0.01},
        {0, 0, 6, 0, 1, 0.2},           // nothing but zeros: 0 to 1
        {5, 1, 6, 0, 1, 0.2},           // no values at all
        {250, 250, 6, 220, 280, 20},    // one value: widened around it
        {0.3, 2.9, 11, 0, 3, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CFormat("%f", c.lo) + ".." + CFormat("%f", c.hi));
        const ValueTicks t = NiceValueTicks(c.lo, c.hi, c.maxTicks);
        EXPECT_NEAR(t.step, c.step, c.step * 1e-9);
        EXPECT_NEAR(t.min, c.min, c.step * 1e-9);
        EXPECT_NEAR(t.max, c.max, c.step * 1e-9);
        const auto v = t.values();
        ASSERT_GE(v.size(), 2u);
        EXPECT_LE(static_cast<int>(v.size()), c.maxTicks);
        for (double x : v)
            EXPECT_FALSE(std::signbit(x) && x == 0); // no "-0"
    }
}

TEST(ChartValueAxis, NumbersAreWrittenOutWhereTheyFit)
{
    using Kind = ValueLabelForm::Kind;
    struct Case {
        ValueTicks ticks;
        ValueLabelForm form;
        std::vector<std::string> texts;
    } cases[] = {
        // A scientific format reads as whole numbers with grouped thousands.
        {{-1'200'000, 400'000, 400'000}, {Kind::Scientific, 1}, {"-1,200,000", "-800,000", "-400,000", "0", "400,000"}},
        {{0, 1'000'000, 500'000}, {Kind::Scientific, 0}, {"0", "500,000", "1,000,000"}},
        // Decimals as the step needs them, at least those of the format.
        {{0, 3, 1}, {Kind::Percent, 1}, {"0.0%", "1.0%", "2.0%", "3.0%"}},
        {{-0.5, 0.5, 0.5}, {Kind::Percent, 0}, {"-0.5%", "0.0%", "0.5%"}},
        {{0, 0.4, 0.2}, {Kind::Plain, 0}, {"0.0", "0.2", "0.4"}},
        {{-5000, 5000, 5000}, {Kind::Money, 0}, {"-$5,000", "$0", "$5,000"}},
        // Too long or too small to write out: scientific.
        {{0, 2e10, 1e10}, {Kind::Scientific, 0}, {"0", "1.0E+10", "2.0E+10"}},
        {{0, 0.00002, 0.00001}, {Kind::Plain, 0}, {"0", "1.0E-05", "2.0E-05"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(ValueTickTexts(c.ticks, c.form)), c.texts);
}

TEST(ChartValueAxis, AxisCarriesTheTicksAsItsLabels)
{
    test::App("ui_tests");
    std::unique_ptr<QValueAxis> axis(ReadableValueAxis(-1'050'000, 430'000, {ValueLabelForm::Kind::Scientific, 1}, 400));
    auto* cat = qobject_cast<QCategoryAxis*>(axis.get());
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(Texts(cat->categoriesLabels()), (std::vector<std::string>{"-1,500,000", "-1,000,000", "-500,000", "0", "500,000"}));
    EXPECT_DOUBLE_EQ(cat->min(), -1'500'000);
    EXPECT_DOUBLE_EQ(cat->max(), 500'000);
    EXPECT_EQ(cat->labelsPosition(), QCategoryAxis::AxisLabelsPositionOnValue);
}

TEST(ChartRowAxis, ThinnedLabelsKeepTheRowZero)
{
    test::App("ui_tests");
    QStringList counts;
    for (int c = -40; c <= 40; ++c)
        counts << QString::number(c);
    for (int from : {0, 1, 3, 7}) {
        const QStringList rows = counts.mid(from);
        std::unique_ptr<QAbstractAxis> axis(ReadableRowAxis(rows, QFont(), true, false, 500));
        auto* cat = qobject_cast<QCategoryAxis*>(axis.get());
        ASSERT_NE(cat, nullptr) << "81 standing labels do not fit 500 pixels";
        EXPECT_TRUE(cat->categoriesLabels().contains(QStringLiteral("0"))) << from;
    }
}

// Rows numbered at an even spacing (shuffle points, counts, depths) that do not all fit are
// labelled at round numbers: each labelled value a multiple of the stride between two labels, a
// stride of 1, 2 or 5 times a power of ten rows.
TEST(ChartRowAxis, NumberedRowsAreLabelledAtRoundValues)
{
    test::App("ui_tests");
    struct Case {
        int from, to, spacing, widthPx;
    } cases[] = {{26, 130, 1, 700}, {52, 156, 1, 900}, {-40, 40, 1, 600}, {1, 80, 1, 500}, {200, 9000, 200, 500}, {130, 26, -1, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        QStringList rows;
        for (int v = c.from; c.spacing > 0 ? v <= c.to : v >= c.to; v += c.spacing)
            rows << QString::number(v);
        std::unique_ptr<QAbstractAxis> axis(ReadableRowAxis(rows, QFont(), false, false, c.widthPx));
        auto* cat = qobject_cast<QCategoryAxis*>(axis.get());
        ASSERT_NE(cat, nullptr) << "the rows do not all fit";
        std::vector<long long> values;
        for (const QString& l : cat->categoriesLabels())
            values.push_back(l.trimmed().toLongLong());
        ASSERT_GE(values.size(), 3u);
        const long long stride = std::llabs(values[1] - values[0]);
        long long unit = stride / std::abs(c.spacing);
        while (unit % 10 == 0)
            unit /= 10;
        EXPECT_TRUE(unit == 1 || unit == 2 || unit == 5) << stride;
        for (size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(values[i] % stride, 0) << values[i];
            if (i > 0) {
                EXPECT_EQ(std::llabs(values[i] - values[i - 1]), stride) << values[i];
            }
        }
        // Each label stands on its own row.
        for (const QString& l : cat->categoriesLabels())
            EXPECT_EQ(cat->endValue(l), rows.indexOf(l.trimmed())) << l.toStdString();
    }
}
