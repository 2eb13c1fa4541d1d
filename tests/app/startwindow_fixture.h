#pragma once
// The start window on a data folder of its own seeded with the shipped files, wired as the
// program wires it, with dialogs answered by a fake that records what was said.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "configlib/frmbatch.h"
#include "state/entries.h"
#include "app/frmsim.h"
#include "state/programstate.h"
#include "app/wiring.h"
#include "platform/dialogs.h"
#include "tests/fakedialogs.h"
#include "tests/windowfixture.h"

namespace kel::apptest {

using FakeDialogs = test::FakeDialogs;

// `said` tells that configuration `name` could not be put back as it was before its runs, its seat
// file not written, and that it is open as it was and goes back at the next start unless saved.
inline ::testing::AssertionResult ToldNotPutBackButOpen(const std::string& said, const std::string& name)
{
    const std::string start = "The configuration \"" + name + "\" could not be put back as it was before its runs: "
                              "Cannot write " + name + ".cfa: ";
    const std::string end = " It is open as it was, and is written so when it is saved; should the program end "
                            "before then, it is put back when the program starts again.";
    if (said.size() > start.size() + end.size() && said.rfind(start, 0) == 0 &&
        said.compare(said.size() - end.size(), end.size(), end) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << said;
}

class StartWindowFixture : public ::testing::Test {
protected:
    // `programName` names the application object; `folderPrefix` the test's data folder.
    StartWindowFixture(const char* programName, const char* folderPrefix)
        : programName_(programName), folderPrefix_(folderPrefix)
    {
    }

    void SetUp() override
    {
        test::App(programName_);
        test::FreshProgramState(dialogs);
        dir = test::TestFolder(folderPrefix_);
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
    }
    void TearDown() override
    {
        w.reset();
        SetDialogService(nullptr);
        State().CloseAllFiles();
        std::filesystem::remove_all(dir);
    }

    // `Window` is the start window or a test's own kind of it.
    template <typename Window = frmsim>
    void Start()
    {
        w = std::make_unique<Window>();
        WireStartWindow(*w);
        ASSERT_TRUE(w->Form_Load(QString(), QString::fromStdString(dir.string())));
        // Stay off the timed move to the start page, and switch pages without the sliding picture
        // of the page left, so a screenshot shows the page itself.
        State().OpeningDone = -1;
        State().UserSettings.setNoTransitions(-1);
        State().TransitionTime = 0;
        w->resize(1100, 780);
        w->show();
        QApplication::processEvents();
    }
    // Ends the program and starts it again on the same data folder: a fresh program state, and
    // nothing left in the dialogs' record from before, so what it holds then was said at the start.
    void Restart()
    {
        w.reset();
        State().CloseAllFiles();
        test::FreshProgramState(dialogs);
        dialogs.messages.clear();
        Start();
    }
    void Click(const char* band, const char* tool)
    {
        QAction* a = w->Tool(band, tool);
        ASSERT_NE(a, nullptr) << tool;
        ASSERT_TRUE(a->isEnabled()) << tool;
        a->trigger();
        QApplication::processEvents();
    }
    // Opens the batch window from the Tools menu, lists `names` in a new batch and runs it; the
    // window is closed after its Run Batch.
    void RunBatchOf(const std::vector<std::string>& names)
    {
        QTimer::singleShot(0, [names] {
            auto* b = qobject_cast<frmBatch*>(QApplication::activeModalWidget());
            ASSERT_NE(b, nullptr);
            auto tool = [b](const char* name) {
                b->findChild<QToolBar*>(QStringLiteral("HBar"))->findChild<QAction*>(QString::fromUtf8(name))->trigger();
            };
            tool("new");
            auto* list1 = b->findChild<QListWidget*>(QStringLiteral("List1"));
            for (const std::string& name : names)
                b->List1_Click(list1->findItems(QString::fromStdString(name), Qt::MatchExactly).value(0));
            tool("Run Batch");
            b->close();
        });
        Click("mnuTools", "Batch");
    }
    template <typename T>
    T* Find(const char* name)
    {
        T* c = w->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    FakeDialogs dialogs;
    std::filesystem::path dir;
    std::unique_ptr<frmsim> w;

private:
    const char* programName_;
    const char* folderPrefix_;
};

} // namespace kel::apptest
