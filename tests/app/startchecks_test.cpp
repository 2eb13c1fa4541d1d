// Start checks driven through the start window's own commands, on a data folder seeded with the
// shipped files: New refuses a base one of whose files alone is empty, and Vantor It! checks the
// files each game reads, which a game's deal decides.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <string>

#include "app/wiring.h"
#include "base/recordfile.h"
#include "configlib/configlibrary.h"
#include "records/archivelog.h"
#include "setup/setupform.h"
#include "startwindow_fixture.h"
#include "state/entries.h"
#include "vantor/resultsfile.h"
#include "vantor/window/frmvantor.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class StartChecksTest : public apptest::StartWindowFixture {
protected:
    StartChecksTest() : StartWindowFixture("app_startchecks_tests", "kelvane-startchecks-") {}

    // Picks configuration `base` on the New page and makes `name` from it. Turning to the New page
    // saves the open configuration first.
    void NewFrom(const std::string& base, const char* name, bool turnToNewPage = true)
    {
        if (turnToNewPage)
            Click("SBar", "new");
        const auto found = Find<QTreeWidget>("SST")->findItems(QString::fromStdString(base),
                                                                 Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << base;
        Find<QTreeWidget>("SST")->setCurrentItem(found.front());
        Find<QLineEdit>("optname")->setText(QString::fromUtf8(name));
        Find<QPushButton>("cmdInit")->click();
        QApplication::processEvents();
    }
};

// A base whose one file alone is empty has nothing to copy: New refuses it by the base's name and
// the empty file, writes nothing, and the configuration that was open stays open.
TEST_F(StartChecksTest, NewRefusesABaseWithOneFileEmpty)
{
    Start();
    NewFrom(kSampleConfigName, "Mine");
    ASSERT_EQ(State().UserSettings.SimName(), "Mine");
    const QString caption = w->windowTitle();
    for (const std::string& base : {std::string(kSampleConfigName), std::string("Mine")})
        for (const char* ext : {".cfa", ".zra"}) {
            SCOPED_TRACE(base + ext);
            const fs::path file = dir / (base + ext);
            std::string whole;
            Click("SBar", "new"); // the open configuration is saved before its file is emptied
            ASSERT_TRUE(ReadWholeFile(file, whole).ok());
            ASSERT_TRUE(WriteFileAtomic(file, std::string()).ok());
            dialogs.messages.clear();
            State().LastMessage.clear();
            NewFrom(base, "Walk B", false);
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.last(),
                      "The configuration \"" + base + "\" has nothing to copy: its file " + base + ext + " is empty.");
            EXPECT_FALSE(fs::exists(dir / "Walk B.zra"));
            EXPECT_FALSE(fs::exists(dir / "Walk B.cfa"));
            EXPECT_EQ(fs::file_size(file), 0u);
            EXPECT_EQ(State().UserSettings.SimName(), "Mine");
            EXPECT_EQ(w->windowTitle(), caption);
            EXPECT_EQ(w->Dispatcher().ConfigOpen, -1);
            ASSERT_TRUE(WriteFileAtomic(file, whole).ok());
        }
}

// Vantor It! deals a one- or two-deck game face down and a larger one face up, whatever the
// configuration says, so each game reads seat 1's counting-by-inference table by its own deal. Seat
// 1's table is missing and so is the basic strategy every run reads: a game dealt face down is
// refused for the table, one dealt face up for the basic strategy. Nothing runs and nothing is
// written.
TEST_F(StartChecksTest, VantorItChecksTheFilesOfEachGame)
{
    WireEntries(); // the Vantor window as the program opens it
    Start();
    NewFrom(kSampleConfigName, "Faces");
    ASSERT_EQ(State().UserSettings.SimName(), "Faces");
    ASSERT_TRUE(WriteFileAtomic(dir / "RUZ5.dat", std::string()).ok());
    const std::string noTable = "The counting-by-inference strategy of Seat #1, \"My Inference\", cannot be used: File "
                                "not found: USC120.dat. Attach another strategy to the seat and start again.";
    const std::string noBasic = "The included basic strategy, \"Complete Basic Strategy\", which every run reads "
                                "beside its playing strategies, cannot be used: The strategy file RUZ5.dat is empty. "
                                "Put the program's own file back and start again.";
    struct Case {
        int deckChoice; // 8, 6, 4, 2 or 1 deck
        uint8_t configurationFaceDown;
        const std::string& refusal;
    };
    const Case cases[] = {
        {4, 0, noTable}, // one deck
        {3, 0, noTable}, // two decks
        {2, 1, noBasic}, // four decks
        {0, 1, noBasic}, // eight decks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(kVantorDeckCounts[static_cast<size_t>(c.deckChoice)]) + " decks");
        State().SimSetup.setPlayStrat(0, 31);
        State().SimSetup.setPlayStratName(0, "Complete High-Low");
        State().SimSetup.setInferenceStrat(0, 120);
        State().SimSetup.setInferenceName(0, "My Inference");
        State().SimParam.setFaceDown(c.configurationFaceDown);
        Entries().getcfg();
        Click("mnuFile", "save");
        dialogs.messages.clear();
        State().LastMessage.clear();
        bool opened = false;
        QTimer::singleShot(0, [&opened, &c] {
            auto* v = qobject_cast<frmVantor*>(QApplication::activeModalWidget());
            ASSERT_NE(v, nullptr);
            opened = true;
            v->Text3->setText(QStringLiteral("Faces set"));
            for (QCheckBox* b : v->OptDecks)
                b->setChecked(false);
            for (QCheckBox* b : v->OptRules)
                b->setChecked(false);
            v->OptDecks[static_cast<size_t>(c.deckChoice)]->setChecked(true);
            v->OptRules[1]->setChecked(true);
            v->cmdGo->click();
            v->close();
        });
        Click("mnuTools", "Vantor It! Setup");
        ASSERT_TRUE(opened);
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.last(), c.refusal);
        EXPECT_EQ(State().SimParam.FaceDown(), c.configurationFaceDown);
        for (const char* written : {kVantorResultsFileName, "sl1.SZP", kArchiveLogFileName})
            EXPECT_FALSE(fs::exists(dir / written)) << written;
    }
}

} // namespace
} // namespace kel
