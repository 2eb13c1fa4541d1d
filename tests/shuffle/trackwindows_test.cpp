// The shuffle-tracking settings window and the tracking-zone calculator, offscreen, on a data
// folder of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/recordfile.h"
#include "shuffle/frmnrs2.h"
#include "shuffle/frmstset.h"
#include "shuffle/trackset.h"
#include "state/programstate.h"
#include "tests/fakedialogs.h"
#include "tests/processlocale.h"
#include "tests/userlocale.h"
#include "tests/layoutcheck.h"
#include "tests/windowfixture.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class TrackingWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("shuffle_track_window_tests");
        test::FreshProgramState(dialogs, [this] { return now += 1; });
        dir = test::TestFolder("kelvane-tracking-");
        ASSERT_TRUE(test::UseDataFolder(dir));
    }
    void TearDown() override { test::CloseProgramState(dir); }

    template <typename T>
    static T* Find(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    static std::string Cell(QWidget& w, const QString& grid, int row, int col)
    {
        QTableWidgetItem* it = Find<QTableWidget>(w, grid)->item(row, col);
        return it ? it->text().toStdString() : std::string("(none)");
    }
    static void Edit(QWidget& w, const QString& grid, int row, int col, const char* text)
    {
        Find<QTableWidget>(w, grid)->item(row, col)->setText(QString::fromUtf8(text));
    }

    test::FakeDialogs dialogs;
    double now = 0;
    fs::path dir;
};

TEST_F(TrackingWindows, SettingsWindowEditsStoresAndKeepsFilesSafe)
{
    ProgramState& st = State();
    auto w = std::make_unique<frmSTSet>(st);
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(test::LayoutIsWhole(w.get(), "opening"));

    // A new set-up opens on the defaults.
    EXPECT_EQ(Cell(*w, "GTZ", 0, 1), "1");
    EXPECT_EQ(Cell(*w, "GTZ", 1, 1), "39");
    EXPECT_EQ(Cell(*w, "GPZ(0)", 0, 1), "234");
    EXPECT_EQ(Cell(*w, "GPZ(1)", 3, 1), "156");
    EXPECT_EQ(Cell(*w, "GPRC(0)", 0, 0), ">=0");
    EXPECT_EQ(Cell(*w, "GPRC(1)", 0, 0), "<= -1");
    EXPECT_EQ(Cell(*w, "GPRC(1)", 0, 1), "-1.5");
    EXPECT_EQ(Cell(*w, "GPBet(0)", 0, 1), "16");
    EXPECT_TRUE(Find<QRadioButton>(*w, "STEnable(1)")->isChecked());

    // Neutral count and skips rebuild the captions and labels.
    Find<QSpinBox>(*w, "STNeutral")->setValue(2);
    Find<QSpinBox>(*w, "STSkip(0)")->setValue(1);
    Find<QSpinBox>(*w, "STSkip(1)")->setValue(1);
    Find<QSpinBox>(*w, "SpnRC(0)")->setValue(3);
    Find<QSpinBox>(*w, "SpnRC(1)")->setValue(3);
    EXPECT_EQ(Find<QGroupBox>(*w, "Panel3d1(4)")->title().toStdString(), "If Tracking Zone RC >= 3 (Poor slug)");
    EXPECT_EQ(Find<QGroupBox>(*w, "Panel3d1(0)")->title().toStdString(), "If Tracking Zone RC < 1 (Rich slug)");
    EXPECT_EQ(Cell(*w, "GPRC(0)", 2, 0), ">=4");
    EXPECT_EQ(Cell(*w, "GPBet(1)", 2, 0), "<= -1");

    // Cell edits: the count is stored negated at once; bets keep units 0..999 and hands >= 1.
    Edit(*w, "GPRC(0)", 1, 1, "2");
    EXPECT_EQ(st.SimParam.f32(trk::kCountTable, trk::CountIndex(1, 0, 0)), -2.0f);
    Edit(*w, "GPRC(0)", 1, 2, "x1");
    EXPECT_EQ(dialogs.last(), "Non-numeric character");
    EXPECT_EQ(Cell(*w, "GPRC(0)", 1, 2), "0");
    Edit(*w, "GPBet(0)", 0, 1, "25");
    Edit(*w, "GPBet(0)", 0, 2, "2");
    EXPECT_EQ(st.SimParam.i16(trk::kFixedBet, trk::BetIndex(0, 0)), 1025);
    Edit(*w, "GPBet(0)", 0, 2, "0");
    EXPECT_EQ(dialogs.last(), "Hands must be at least 1.");
    EXPECT_EQ(Cell(*w, "GPBet(0)", 0, 2), "2");
    Edit(*w, "GPBet(0)", 0, 1, "-5");
    EXPECT_EQ(dialogs.last(), "Units must lie between 0 and 999.");
    EXPECT_EQ(st.SimParam.i16(trk::kFixedBet, trk::BetIndex(0, 0)), 1025);
    Edit(*w, "GPZ(0)", 0, 1, "12.7");
    EXPECT_EQ(Cell(*w, "GPZ(0)", 0, 1), "12");
    Edit(*w, "GPZ(0)", 4, 1, "0.25");
    Edit(*w, "GTZ", 1, 2, "");
    EXPECT_EQ(Cell(*w, "GTZ", 1, 2), "0");

    // "Fixed Bets" shows the bet table in place of the count table.
    Find<QRadioButton>(*w, "STEnable(2)")->click();
    EXPECT_FALSE(Find<QTableWidget>(*w, "GPRC(0)")->isVisible());
    EXPECT_TRUE(Find<QTableWidget>(*w, "GPBet(0)")->isVisible());
    EXPECT_TRUE(Find<QTableWidget>(*w, "GPZ(0)")->isRowHidden(4));
    QApplication::processEvents();
    EXPECT_TRUE(test::LayoutIsWhole(w.get(), "fixed bets"));

    // Save, change, then load back.
    dialogs.savePath = QString::fromStdString((dir / "mine.nrs").string());
    Find<QPushButton>(*w, "SSSave")->click();
    EXPECT_EQ(dialogs.last(), "Saved");
    EXPECT_EQ(fs::file_size(dir / "mine.nrs"), 622u);
    const TrackingRecord saved = TrackingFromParam(st.SimParam);
    EXPECT_EQ(st.SimParam.i16(trk::kPlayZone, trk::PlayZoneIndex(0, 4)), 25);
    EXPECT_EQ(st.SimParam.i16(trk::kMode, 0), 2);

    Find<QSpinBox>(*w, "STNeutral")->setValue(-7);
    // A damaged file is refused and changes nothing.
    TrackingRecord bad = saved;
    bad.setI16(TrackingRecord::kSkip, 11);
    ASSERT_TRUE(WriteTrackingFile(dir / "bad.nrs", bad));
    dialogs.openPath = QString::fromStdString((dir / "bad.nrs").string());
    Find<QPushButton>(*w, "SSLoad")->click();
    EXPECT_NE(dialogs.last().find("damaged"), std::string::npos) << dialogs.last();
    EXPECT_EQ(Find<QSpinBox>(*w, "STNeutral")->value(), -7);
    EXPECT_EQ(st.SimParam.i16(trk::kNeutralCount), -7);

    dialogs.openPath = QString::fromStdString((dir / "mine.nrs").string());
    Find<QPushButton>(*w, "SSLoad")->click();
    EXPECT_EQ(Find<QSpinBox>(*w, "STNeutral")->value(), 2);
    EXPECT_EQ(Cell(*w, "GPRC(0)", 1, 1), "2");
    EXPECT_EQ(Cell(*w, "GPZ(0)", 4, 1), "0.25");

    dialogs.openPath.clear();
    Find<QPushButton>(*w, "SSLoad")->click();
    EXPECT_EQ(dialogs.last(), "Canceled");

    // Closing stores every control; the file holds what was shown.
    Find<QSpinBox>(*w, "spnSeat")->setValue(4);
    w->close();
    EXPECT_EQ(st.SimParam.i16(trk::kSeat), 30);
    TrackingRecord closed = TrackingFromParam(st.SimParam);
    closed.setI16(TrackingRecord::kSeat, saved.i16(TrackingRecord::kSeat));
    EXPECT_EQ(closed, saved);
}

// A tracking file saved under a name typed without an extension gets ".nrs", the extension the
// dialog's filter names, so that Load lists it; a name with an extension keeps it.

// A count or an adjustment is typed with the user's decimal sign or with a point under every locale
// the program may run under, and a text that is no number is refused by name; a tracking file
// saved under one locale loads the same under every other.
TEST_F(TrackingWindows, DecimalsTypedWithEitherSignAreTakenAndFilesTravelBetweenLocales)
{
    ProgramState& st = State();
    const struct {
        const char* process;
        const char* sign;
        const char* group;
    } ways[] = {{"C.UTF-8", ".", ","}, {"de_DE.UTF-8", ",", "."}, {"fr_FR.UTF-8", ",", "\xE2\x80\xAF"}};
    std::string written;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.process);
        test::ProcessLocale under(way.process);
        FormatLocale locale = FormatLocale::EnglishUS();
        locale.decimalPoint = way.sign;
        locale.groupSeparator = way.group;
        SetCurrentFormatLocale(locale);
        st.SimParam = SimParamRecord{}; // each locale types the same values over the same set-up
        auto w = std::make_unique<frmSTSet>(st);
        w->show();
        Find<QSpinBox>(*w, "SpnRC(0)")->setValue(3);
        const std::string sign = way.sign;
        Edit(*w, "GPRC(0)", 1, 1, ("3" + sign + "25").c_str());
        EXPECT_EQ(st.SimParam.f32(trk::kCountTable, trk::CountIndex(1, 0, 0)), -3.25f);
        Edit(*w, "GPRC(0)", 1, 2, "-0.625");
        EXPECT_EQ(st.SimParam.f32(trk::kCountTable, trk::CountIndex(1, 0, 1)), 0.625f);
        dialogs.messages.clear();
        Edit(*w, "GPRC(0)", 0, 1, ("1" + sign + "5x").c_str());
        EXPECT_EQ(dialogs.last(), "Non-numeric character");
        Edit(*w, "GPZ(0)", 4, 1, ("0" + sign + "35").c_str());
        Edit(*w, "GPZ(0)", 4, 2, "-1.45");
        const fs::path file = dir / (std::string(way.process) + ".nrs");
        dialogs.savePath = QString::fromStdString(file.string());
        Find<QPushButton>(*w, "SSSave")->click();
        EXPECT_EQ(dialogs.last(), "Saved");
        EXPECT_EQ(st.SimParam.i16(trk::kPlayZone, trk::PlayZoneIndex(0, 4)), 35);
        EXPECT_EQ(st.SimParam.i16(trk::kPlayZoneError, trk::PlayZoneIndex(0, 4)), -145);
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(file, bytes).ok());
        if (written.empty())
            written = bytes;
        EXPECT_TRUE(bytes == written) << "the file differs from the one saved under C";
        w->close();
    }
    // Loaded under each locale, the file saved under German shows and stores what was typed.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.process);
        test::ProcessLocale under(way.process);
        SetCurrentFormatLocale(FormatLocale::EnglishUS());
        st.SimParam = SimParamRecord{};
        auto w = std::make_unique<frmSTSet>(st);
        dialogs.openPath = QString::fromStdString((dir / "de_DE.UTF-8.nrs").string());
        Find<QPushButton>(*w, "SSLoad")->click();
        EXPECT_EQ(Cell(*w, "GPRC(0)", 1, 1), "3.25");
        EXPECT_EQ(Cell(*w, "GPRC(0)", 1, 2), "-0.625");
        EXPECT_EQ(Cell(*w, "GPZ(0)", 4, 1), "0.35");
        EXPECT_EQ(Cell(*w, "GPZ(0)", 4, 2), "-1.45");
        w->close();
        EXPECT_EQ(st.SimParam.i16(trk::kPlayZone, trk::PlayZoneIndex(0, 4)), 35);
        EXPECT_EQ(st.SimParam.i16(trk::kPlayZoneError, trk::PlayZoneIndex(0, 4)), -145);
        EXPECT_EQ(st.SimParam.f32(trk::kCountTable, trk::CountIndex(1, 0, 0)), -3.25f);
    }
    SetCurrentFormatLocale(FormatLocale::EnglishUS());
}

// The count table and the adjustments show their decimals with the user's decimal sign (the
// default Mult is "-1,5" under a decimal comma), and each shown text reads back as the value it
// shows: closed as opened, the window stores every value as it was, whatever its digits.
TEST_F(TrackingWindows, DecimalsShowWithTheUsersSignAndReadBackAsShown)
{
    ProgramState& st = State();
    for (const char* locale : test::kNumberLocales) {
        SCOPED_TRACE(locale);
        test::UserLocale under(locale);
        const std::string sign = CurrentFormatLocale().decimalPoint;
        st.SimParam = SimParamRecord{};
        {
            frmSTSet w(st);
            EXPECT_EQ(Cell(w, "GPRC(1)", 0, 1), "-1" + sign + "5");
            EXPECT_EQ(Cell(w, "GPRC(0)", 0, 1), "1");
            w.accept();
        }
        EXPECT_EQ(st.SimParam.f32(trk::kCountTable, trk::CountIndex(0, 1, 0)), 1.5f); // stored negated

        // Generated values, the ones a point would misread as thousands among them.
        const float counts[] = {1.125f, -2.5f, 1234.5f, 0.001f, -3.375f, 1000.25f};
        const int16_t adjustments[] = {125, -5, 32767, -32768};
        for (size_t b = 0; b < 6; ++b)
            st.SimParam.setF32(trk::kCountTable, trk::CountIndex(static_cast<int>(b), 0, 1), -counts[b]);
        st.SimParam.setI16(trk::kRows, 0, 6);
        st.SimParam.setI16(trk::kPlayZone, trk::PlayZoneIndex(0, 4), adjustments[0]);
        st.SimParam.setI16(trk::kPlayZoneError, trk::PlayZoneIndex(0, 4), adjustments[1]);
        st.SimParam.setI16(trk::kPlayZone, trk::PlayZoneIndex(1, 4), adjustments[2]);
        st.SimParam.setI16(trk::kPlayZoneError, trk::PlayZoneIndex(1, 4), adjustments[3]);
        const SimParamRecord before = st.SimParam;
        {
            frmSTSet w(st);
            EXPECT_EQ(Cell(w, "GPRC(0)", 0, 2), "1" + sign + "125");
            EXPECT_EQ(Cell(w, "GPZ(0)", 4, 1), "1" + sign + "25");
            w.accept();
        }
        for (size_t b = 0; b < 6; ++b)
            EXPECT_EQ(st.SimParam.f32(trk::kCountTable, trk::CountIndex(static_cast<int>(b), 0, 1)), -counts[b]) << b;
        EXPECT_TRUE(st.SimParam == before);
    }
}

TEST_F(TrackingWindows, SavedTablesGetTheFiltersExtension)
{
    ProgramState& st = State();
    frmSTSet w(st);
    struct Case {
        const char* typed;
        const char* written;
    };
    for (const Case c : {Case{"walkst", "walkst.nrs"}, Case{"zone.nrs", "zone.nrs"}, Case{"old.tab", "old.tab"}}) {
        dialogs.savePath = QString::fromStdString((dir / c.typed).string());
        Find<QPushButton>(w, "SSSave")->click();
        EXPECT_EQ(dialogs.last(), "Saved") << c.typed;
        EXPECT_TRUE(fs::exists(dir / c.written)) << c.typed;
        EXPECT_EQ(fs::file_size(dir / c.written), 622u) << c.typed;
    }
    EXPECT_FALSE(fs::exists(dir / "walkst"));
    // What Load is offered: the filter's files.
    std::vector<std::string> listed;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".nrs")
            listed.push_back(e.path().filename().string());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"walkst.nrs", "zone.nrs"}));
}

TEST_F(TrackingWindows, CalculatorShowsTheWorkedExample)
{
    frmNRS2 w(State());
    w.show();
    QApplication::processEvents();
    EXPECT_FALSE(Find<QLineEdit>(w, "NRSText(3)")->isVisible());
    Find<QLineEdit>(w, "NRSText(2)")->setText("312");
    Find<QLineEdit>(w, "NRSText(0)")->setText("39");
    Find<QLineEdit>(w, "NRSText(1)")->setText("72");
    Find<QLineEdit>(w, "NRSText(3)")->setText("52");
    Find<QPushButton>(w, "SSSave")->click();
    EXPECT_EQ(Find<QLabel>(w, "SSPanel1(0)")->text().toStdString(), "120.589");
    EXPECT_EQ(Find<QLabel>(w, "SSPanel1(1)")->text().toStdString(), "-1.472");
    Find<QRadioButton>(w, "optP(1)")->click();
    EXPECT_TRUE(Find<QLineEdit>(w, "NRSText(3)")->isVisible());
    EXPECT_TRUE(Find<QLabel>(w, "SSPanel1(2)")->isVisible());
    Find<QPushButton>(w, "SSSave")->click();
    EXPECT_EQ(Find<QLabel>(w, "SSPanel1(2)")->text().toStdString(), "0.176");
    QApplication::processEvents();
    EXPECT_TRUE(test::LayoutIsWhole(&w, "calculator"));
}

} // namespace
} // namespace kel
