// Closing the start window ends the program, with the MultiSim and spreadsheet windows open too:
// the spreadsheet's changed workbooks ask first, a cancelled question keeps every window and the
// program, and the configuration is saved as the exit command saves it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "base/recordfile.h"
#include "configlib/configlibrary.h"
#include "records/simparam.h"
#include "setup/frmmulti.h"
#include "sheet/window/mainframe.h"
#include "startwindow_fixture.h"
#include "state/entries.h"
#include "tests/sheet/window/closesheets.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// The start window, counting the times it ends the program.
class CountingStartWindow : public frmsim {
public:
    int quits = 0;
    void Quit() override
    {
        ++quits;
        frmsim::Quit();
    }
};

class StartWindowClosing : public apptest::StartWindowFixture {
protected:
    StartWindowClosing() : StartWindowFixture("app_window_tests", "kelvane-closing-") {}
    void TearDown() override
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<frmMulti*>(top))
                delete top;
        test::CloseSheetWindow();
        StartWindowFixture::TearDown();
    }
    CountingStartWindow& Window() { return static_cast<CountingStartWindow&>(*w); }
    frmMulti* MultiSimWindow()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<frmMulti*>(top); m && m->isVisible())
                return m;
        return nullptr;
    }
};

TEST_F(StartWindowClosing, ClosingTheStartWindowEndsTheProgramThroughTheOtherWindowsQuestions)
{
    WireEntries();
    Start<CountingStartWindow>();
    // A new configuration, with "Split to how many hands" typed on its page and not yet saved.
    Click("SBar", "new");
    auto* tree = Find<QTreeWidget>("SST");
    const auto sample = tree->findItems(QString::fromUtf8(kSampleConfigName), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(sample.size(), 1);
    tree->setCurrentItem(sample.front());
    Find<QLineEdit>("optname")->setText(QStringLiteral("Closing"));
    Find<QPushButton>("cmdInit")->click();
    QApplication::processEvents();
    ASSERT_EQ(State().UserSettings.SimName(), "Closing");
    auto* split = Find<QSpinBox>("sp(2)");
    ASSERT_NE(split, nullptr);
    const int hands = split->value() == 6 ? 5 : 6;
    split->setFocus();
    split->selectAll();
    QTest::keyClicks(split, QString::number(hands));
    QTest::keyClick(split, Qt::Key_Return);

    // The spreadsheet window with a changed workbook, and the MultiSim window.
    Click("mnuTools", "RaVavuvo");
    MainFrame* sheet = MainFrame::Instance();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->ActiveSheet(), nullptr);
    sheet->ActiveSheet()->SetEntry(1, 1, "kept");
    ASSERT_NE(Entries().frmMulti, nullptr);
    Entries().frmMulti({});
    QApplication::processEvents();
    ASSERT_NE(MultiSimWindow(), nullptr);
    ASSERT_EQ(State().SpreadOpen, -1);

    // Cancel on the save question: every window stays, and so does the program.
    dialogs.yesNoCancel = -1;
    dialogs.questions.clear();
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Save changes before closing?"});
    EXPECT_EQ(Window().quits, 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(MainFrame::Instance(), sheet);
    EXPECT_FALSE(sheet->mdi->subWindowList().isEmpty());
    EXPECT_NE(MultiSimWindow(), nullptr);

    // No to the question: the workbook closes unsaved and the program ends, the configuration saved.
    dialogs.yesNoCancel = 0;
    dialogs.questions.clear();
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Save changes before closing?"});
    EXPECT_EQ(Window().quits, 1);
    EXPECT_FALSE(w->isVisible());
    if (MainFrame* f = MainFrame::Instance()) {
        EXPECT_TRUE(f->mdi->subWindowList().isEmpty());
    }
    SimParamRecord saved;
    ASSERT_TRUE(ReadRecord(dir / "Closing.zra", 1, saved).ok());
    EXPECT_EQ(saved.SplitHands(), hands);
}

} // namespace
} // namespace kel
