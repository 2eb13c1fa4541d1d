// Every number box's own shown text reads back to the value it shows, under the regional settings
// start-up takes from the system (the C locale, en_US, de_DE, fr_FR): generated values shown as
// each box shows them and read as each box reads what is typed into it. The set-up pages' boxes
// are walked one by one in Binding.EveryNumberBoxReadsBackItsOwnShownText.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/vbnum.h"
#include "calc/runcalc.h"
#include "charts/logchart.h"
#include "setup/customtables.h"
#include "sheet/window/mainframe_parts.h"
#include "shuffle/nrscalc.h"
#include "shuffle/trackset.h"
#include "stats/widgets/qtlocale.h"
#include "strategy/play/definition.h"
#include "tests/processlocale.h"
#include "tests/typednumbers.h"
#include "tests/windowfixture.h"
#include "ui/rangespinbox.h"
#include "vantor/viewer/viewer.h"

namespace kel {
namespace {

// The program under `name` as start-up leaves it: the C library's numbers follow the locale, and
// the boxes show and read by the system's regional settings of it.
class StartedUnder {
public:
    explicit StartedUnder(const char* name) : process_(name), before_(CurrentFormatLocale())
    {
        const QLocale system = std::string(name) == "C.UTF-8" ? QLocale::c() : QLocale(QString::fromLatin1(name).section('.', 0, 0));
        SetCurrentFormatLocale(FormatLocaleFromQt(system));
    }
    ~StartedUnder() { SetCurrentFormatLocale(before_); }

private:
    test::ProcessLocale process_;
    FormatLocale before_;
};

TEST(BoxNumbers, EveryBoxReadsItsOwnShownTextBack)
{
    test::App("app_window_tests");
    std::mt19937 random(136);
    auto whole = [&](long long lo, long long hi) { return std::uniform_int_distribution<long long>(lo, hi)(random); };
    // Values of up to `decimals` decimals in [-most, most], a single's digits at most.
    auto decimal = [&](double most, int decimals) {
        const double scale = std::pow(10.0, decimals);
        return static_cast<float>(static_cast<double>(whole(static_cast<long long>(-most * scale), static_cast<long long>(most * scale))) / scale);
    };
    FormatLocale plain; // the figure a text shows: a point, no grouping
    plain.groupSeparator.clear();
    size_t checked = 0;
    for (const char* locale : {"C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        SCOPED_TRACE(locale);
        StartedUnder under(locale);
        for (int i = 0; i < 300; ++i) {
            // The Vantor viewer: the bankroll in the currency form, the risk and Kelly factor.
            const long long amount = whole(100, 1000000);
            const std::string bankroll = VantorBankrollText(static_cast<double>(amount));
            ASSERT_EQ(BoxNumber(bankroll), static_cast<double>(amount)) << bankroll;
            const int risk = static_cast<int>(whole(1, 242));
            const std::string riskText = VantorRiskText(risk);
            const double percent = risk < 32 ? risk / 8.0 : risk < 71 ? risk / 4.0 - 4 : risk / 2.0 + 13.5 - 35;
            ASSERT_EQ(BoxNumber(riskText.substr(0, riskText.size() - 1)), percent) << riskText;
            const float kelly = decimal(10, 4);
            ASSERT_EQ(static_cast<float>(BoxNumber(VantorKellyStoredText(kelly)).value_or(NAN)), kelly)
                << VantorKellyStoredText(kelly);
            const std::optional<std::string> kellyText = VantorKellyText(risk % 14 + 1);
            ASSERT_TRUE(kellyText && BoxNumber(*kellyText)) << kellyText.value_or("none");

            // A single shown as its shortest text: the tables of custom counts and big players, the
            // tracking window's count table, the simplify levels.
            const float single = decimal(std::pow(10.0, static_cast<double>(whole(0, 4))), static_cast<int>(whole(0, 3)));
            const std::string cell = custom::CellText(single);
            ASSERT_EQ(static_cast<float>(BoxNumber(cell).value_or(NAN)), single) << cell;
            const CellEdit count = EditTrackCell(cell, false);
            ASSERT_TRUE(count.ok) << cell;
            ASSERT_EQ(static_cast<float>(count.value), single) << cell;
            const auto adjustment = static_cast<int16_t>(whole(INT16_MIN, INT16_MAX));
            ASSERT_EQ(AdjustmentToInt(AdjustmentText(adjustment)), adjustment) << AdjustmentText(adjustment);
            ASSERT_EQ(NrsInput(NrsText(single)), static_cast<float>(Val(FormatSingle(single, "####0.000", FormatLocale{}))))
                << NrsText(single);

            // The strategy definition's point values, in tenths.
            const auto tenths = static_cast<int16_t>(whole(-670, 670));
            std::string points = play::ShowTenths(tenths);
            ASSERT_EQ(play::CollectPointValue(points, static_cast<int16_t>(tenths + 1)), tenths) << points;

            // The calculators' answers, read back as the inputs of the next calculator.
            const double answer = static_cast<double>(whole(-10000000000LL, 10000000000LL)) / 100;
            for (const char* pattern : {"", "##0.000", "##0.00", "###,###", "###,###,###,##0", "##0", "###,###,##0.00"}) {
                const std::string shown = Format(answer, pattern);
                if (shown.empty())
                    continue;
                ASSERT_EQ(calc::RowNumber(shown), Val(Format(answer, pattern, plain))) << pattern << " \"" << shown << "\"";
            }
            ASSERT_EQ(calc::RowNumber(calc::GeneralWithSign(answer)), BoxNumber(Format(answer, "")));

            // View Log's block size and number, rewritten as whole numbers.
            const LogFields log = CheckLogFields(std::to_string(whole(1, 1000)), "1");
            ASSERT_EQ(CheckLogFields(log.sizeText, log.numberText).blockSize, log.blockSize);
            checked += 12;
        }

        // The spinners, as typed over with what they show; the spreadsheet's zoom and sizes.
        BoxSpinBox spin;
        spin.setRange(-40000, 40000);
        for (int i = 0; i < 50; ++i) {
            const int v = static_cast<int>(whole(-40000, 40000));
            spin.setValue(v);
            const QString shown = spin.text();
            spin.setValue(0);
            spin.selectAll();
            test::TypeKeys(&spin, shown);
            QTest::keyClick(&spin, Qt::Key_Return);
            ASSERT_EQ(spin.value(), v) << shown.toStdString();
        }
        for (const char* zoom : {"25%", "75%", "100%", "150%", "300%", "12"})
            EXPECT_EQ(sheetwin::LeadingNumber(QString::fromLatin1(zoom)), Val(zoom)) << zoom;
    }
    EXPECT_GT(checked, 14000u);
}

} // namespace
} // namespace kel
