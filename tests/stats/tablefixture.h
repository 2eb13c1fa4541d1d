#pragma once
// A statistics table drawn from results a test fills in: one seat of a run with seven seats'
// arrays, a US locale, a grid 920 pixels wide at 15 twips per pixel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stats/renderer.h"

namespace kel::test {

struct TableFixture : ::testing::Test {
    std::unique_ptr<ResultSet> r = std::make_unique<ResultSet>();
    StatsConfig config;
    StatsView view;
    FormatLocale us = FormatLocale::EnglishUS();
    StatsTableRegistry registry = StatsTableRegistry::Core();

    TableFixture()
    {
        config.seatCount = 1;
        config.unitSize = {5, 5, 1, 1, 1, 1, 1};
        view.locale = &us;
        view.gridWidthPx = 920;
        view.gridHeightPx = 480;
        view.twipsPerPixel = 15;
        view.windowWidthTwips = 12000;
    }

    StatsDisplay Show(int type)
    {
        view.tableType = type;
        auto d = ShowStats(registry, *r, config, view);
        EXPECT_TRUE(d);
        return d ? *d : StatsDisplay{};
    }

    // Texts of row `row` from column 0 on.
    static void ExpectRow(const TableModel& g, int row, const std::vector<std::string>& texts)
    {
        for (size_t c = 0; c < texts.size(); ++c)
            EXPECT_EQ(g.text(row, static_cast<int>(c)), texts[c]) << "row " << row << " column " << c;
    }

    static void ExpectWidths(const TableModel& g, const std::vector<int>& widths)
    {
        ASSERT_EQ(g.cols(), static_cast<int>(widths.size()));
        for (int c = 0; c < g.cols(); ++c)
            EXPECT_EQ(g.colWidth(c), widths[c]) << "column " << c;
    }

    // Red with yellow text: the mark of a negative figure.
    static bool Marked(const TableModel& g, int row, int col)
    {
        const CellLook& l = g.cell(row, col).look;
        return l.back == colour::Red && l.fore == colour::Yellow;
    }
};

} // namespace kel::test
