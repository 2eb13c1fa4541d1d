// Every help page a window opens ships with the program and explains that window: it is there,
// it has real content, and it names the window it belongs to.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/frmsim.h"
#include "stats/window/frmsimout.h"
#include "strategy/bet/frmmult.h"
#include "strategy/play/helptopics.h"
#include "vantor/viewer/tools.h"
#include "vantor/window/frmvantor.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// The pages are read from the source tree through a path fixed at build time, so the tests need
// that tree in place but no installed program.
const fs::path kHelp = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / "help";

// The words of a page's text, markup left out.
int Words(const std::string& html)
{
    QString text = QString::fromStdString(html);
    // Runs before the tags are stripped: the next step takes out only the tags themselves, and the
    // style rules between them would then count as words. The option lets the dot cross line ends,
    // as a style block has several lines.
    text.remove(QRegularExpression(QStringLiteral("<style>.*</style>"), QRegularExpression::DotMatchesEverythingOption));
    // Each tag becomes a space, not nothing, so that neighbouring cells holding "Hard" and "Soft"
    // count as two words and not as one "HardSoft".
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    // Skipping empty parts keeps white space at either end from counting: " Rules of play " gives
    // 3, not 5.
    return static_cast<int>(text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size());
}

struct Page {
    std::string file;     // as the window asks for it
    const char* caption;  // the window, page or title it explains
};

TEST(HelpPages, EveryPageAWindowOpensExplainsThatWindow)
{
    using namespace play;
    // Where a window picks its page through a function, the row calls that function, so a changed
    // mapping is tested along with the page. A page that serves several windows has a row for
    // each: shuffle.html stands here five times, each time with another caption to find.
    const Page pages[] = {
        // The start window's pages and their Help command.
        {HelpPage(0, 50).toStdString(), "Configuration"},
        {HelpPage(0, 51).toStdString(), "Rules"},
        {HelpPage(0, 52).toStdString(), "Payoffs"},
        {HelpPage(0, 53).toStdString(), "Playing"},
        {HelpPage(0, 54).toStdString(), "Betting"},
        {HelpPage(0, 55).toStdString(), "Sim Archives"},
        {HelpPage(0, 56).toStdString(), "start window"},
        {HelpPage(0, 59).toStdString(), "TC Calc"},
        {HelpPage(0, 134).toStdString(), "ZeZurir Index Generator"},
        {HelpPage(0, 218).toStdString(), "Complex Settings"},
        {HelpPage(11, 0).toStdString(), "Kelvane help"},
        // Windows the set-up pages open.
        {"tccalc.html", "Custom True Count Calculation"},
        {"complex.html", "Big Player Entry Table"},
        {"payoffs.html", "Custom Rules"},
        {"multisim.html", "MultiSim"},
        {"batch.html", "Batch Processing"},
        {MultiStrategyHelpPage(bet::MultiKind::Betting), "Multi-Betting Strategy Setup"},
        {MultiStrategyHelpPage(bet::MultiKind::Playing), "Multi-Index Table Strategy Setup"},
        // The strategy windows.
        {StrategyHelpPage(kConfiguratorTopic), "Define Playing Strategy"},
        {StrategyHelpPage(kOpenCreateTopic), "Open/Create"},
        {StrategyHelpPage(kTypeTopic), "Type of Strategy"},
        {StrategyHelpPage(kCountsTopic), "Counts"},
        {StrategyHelpPage(kInsuranceTopic), "Insurance"},
        {StrategyHelpPage(kGroupsTopic), "Group Indexes"},
        {StrategyHelpPage(kPrimerTopic), "primer"},
        {StrategyHelpPage(kTableSetsTopic), "Modify Tables"},
        {StrategyHelpPage(kCompDepTopic), "Composition Dependent"},
        {StrategyHelpPage(kInferenceTopic), "Counting by Inference"},
        {StrategyHelpPage(kAttachPlayTopic), "Attach Playing Strategy"},
        {StrategyHelpPage(kBetBasicTopic), "Basic"},
        {StrategyHelpPage(kBetLastHandTopic), "Last Hand"},
        {StrategyHelpPage(kBetAdvancedTopic), "Advanced"},
        {StrategyHelpPage(kBetLibraryTopic), "Create/Open Betting Strategy"},
        {StrategyHelpPage(kBetWongingTopic), "Wonging"},
        {StrategyHelpPage(kBetAttachTopic), "Attach Betting Strategy"},
        // Statistics, charts, calculators, spreadsheet.
        {StatsHelpPage(69), "Statistics"},
        {StatsHelpPage(79), "Report options"},
        {"charts.html", "Charts"},
        {"calculators.html", "Calculators"},
        {"efficiency.html", "Efficiency"},
        {"spreadsheet.html", "spreadsheet"},
        {"functions.html", "function"},
        // Shuffles.
        {"shuffle.html", "Shuffle Defaults"},
        {"shuffle.html", "Select Shuffle"},
        {"shuffle.html", "Shuffle Fine-Tuning"},
        {"shuffle.html", "shuffle-tracking window"},
        {"shuffle.html", "NRS Calculate"},
        {"shuffletracking.html", "Shuffle Tracking Setup"},
        {"shuffletracking.html", "NRS Calculate"},
        {"shuffleplug.html", "Plug"},
        {"shufflevideo.html", "Shuffle Video Editor"},
        // Vantor.
        // The Vantor window's contexts: 105 + the page, 111 the primer.
        {VantorWindowHelpPage(105), "Vantor It!"},
        {VantorWindowHelpPage(111), "primer"},
        {VantorWindowHelpPage(105 + frmVantor::PageArchives), "Archives"},
        {VantorWindowHelpPage(105 + frmVantor::PageSetup), "Setup"},
        {VantorWindowHelpPage(105 + frmVantor::PageRules), "Rules"},
        {VantorHelpPage(102), "Vantor viewer"},
        {VantorHelpPage(103), "summaries"},
        {VantorHelpPage(104), "bet report"},
        {"tablewise.html", "Tablewise"},
    };
    for (const Page& p : pages) {
        // Puts the file and caption into every failure message below, which would otherwise not
        // tell the rows apart.
        SCOPED_TRACE(p.file + " for " + p.caption);
        std::ifstream in(kHelp / p.file, std::ios::binary);
        // A page that cannot be opened ends the whole test here, leaving later rows unchecked; the
        // checks after it only record a failure and go on to the next row.
        ASSERT_TRUE(in.is_open());
        const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_GE(Words(html), 80) << "a page of a line or two";
        // Searches the raw page, markup included, and ignores case. The caption must therefore
        // stand in one piece in the source: a tag or a line break in the middle of it would make
        // the check fail.
        EXPECT_TRUE(QString::fromStdString(html).contains(QString::fromUtf8(p.caption), Qt::CaseInsensitive));
        // Catches a page that was cut off before its end.
        EXPECT_NE(html.find("</html>"), std::string::npos);
    }
}

// Every link of a shipped page leads to a page that ships.
TEST(HelpPages, LinksLeadToShippedPages)
{
    // Captures the page name and drops a fragment: a link to "rules.html#decks" gives
    // "rules.html". A link to a fragment alone, or an address with a scheme and so a colon before
    // the page name, does not match and is not checked.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+\\.html)"));
    // Looks only at files directly in the help folder, not in folders below it.
    for (const auto& e : fs::directory_iterator(kHelp)) {
        if (e.path().extension() != ".html")
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        const QString html = QString::fromStdString(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const std::string target = m.next().captured(1).toStdString();
            // Targets are taken relative to the help folder, where the linking pages themselves
            // lie. The check does not stop at a failure, so one run lists every broken link; on a
            // case-sensitive file system a link in the wrong case counts as broken.
            EXPECT_TRUE(fs::exists(kHelp / target)) << e.path().filename() << " links to " << target;
        }
    }
}

} // namespace
} // namespace kel
