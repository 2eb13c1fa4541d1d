// The search among the program's top-level windows by a piece of their title.
#include <gtest/gtest.h>

#include <QWidget>

#include "tests/windowfixture.h"
#include "ui/windowsearch.h"

using namespace kel;

TEST(WindowSearch, FirstMatchingTitleOrX)
{
    struct Case {
        std::vector<std::string> titles;
        std::string text;
        std::string found;
    };
    const Case cases[] = {
        {{"Statistics", "Calculators"}, "Word", "X"},
        {{"dozav32 Microsoft Word", "Report - Microsoft Word"}, "Microsoft Word", "Report - Microsoft Word"},
        {{"", "a"}, "", "a"}, // an empty title is never returned, even for an empty text
        {{"Microsoft Word"}, "microsoft word", "X"}, // letter case counts
        {{"b zodazude", "zodazude c"}, "zodazude", "b zodazude"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindTitleIn(c.titles, c.text), c.found) << c.text;
}

TEST(WindowSearch, ProgramWindowsIncludingHiddenOnes)
{
    test::App("ui_tests");
    EXPECT_EQ(FindWindowTitle("zodazude"), "X");
    EXPECT_EQ(EngineRunning(), 0);
    QWidget engine;
    engine.setWindowTitle(QStringLiteral("Engine zodazude 1"));
    EXPECT_EQ(FindWindowTitle("zodazude"), "Engine zodazude 1"); // hidden windows count
    EXPECT_EQ(EngineRunning(), -1);
    SimMonitor();
}
