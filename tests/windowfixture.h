#pragma once
// What every window test program sets up: its one application object, a fresh program state for
// each test with the test's dialog service and message clock, and a data folder of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/dialogs.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "ui/messages.h"

namespace kel::test {

// The program's one application object, made on the first call under `programName`. (Settings
// Qt writes go to the test process's own folder: see test_main.cpp.)
inline QApplication& App(const char* programName)
{
    static int argc = 1;
    static std::string name = programName;
    static char* argv[] = {name.data(), nullptr};
    // Never destroyed: its teardown at exit would race the other static objects of the program.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Gives the offscreen platform's one screen `width` x `height` pixels; it takes effect only when
// called before the application object is made (a test program's first test).
inline void OffscreenScreenSize(int width, int height)
{
    if (QCoreApplication::instance())
        return;
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kelvane-screen-" + std::to_string(width) + "x" + std::to_string(height) + ".json");
    std::ofstream(file) << R"({"screens":[{"name":"test","x":0,"y":0,"width":)" << width << R"(,"height":)" << height
                        << R"(,"logicalDpi":96,"dpr":1}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(file.string()));
}

// Whether `grid` has an item at (`row`, `column`): a test asserts it before it reads or types into
// the cell, so a grid that lacks the cell fails the test instead of crashing it.
inline ::testing::AssertionResult HasCell(const QTableWidget* grid, int row, int column)
{
    if (!grid)
        return ::testing::AssertionFailure() << "no grid";
    if (!grid->item(row, column))
        return ::testing::AssertionFailure() << grid->objectName().toStdString() << " has no cell (" << row << ", "
                                             << column << ") of its " << grid->rowCount() << " x "
                                             << grid->columnCount();
    return ::testing::AssertionSuccess();
}

// A message clock that moves on a second at every reading: no message is swallowed as a repeat of
// the one before, however fast or slow the machine runs the test. (On the steady clock, whether a
// repeat is shown hangs on how long the steps between took.)
inline std::function<double()> SteppingClock()
{
    return [now = 0.0]() mutable { return now += 1; };
}

// A fresh program state and no entries; `dialogs` answers the windows and `clock`, when given,
// times the messages (without one, SteppingClock does: a test of the repeat rule sets its own).
inline void FreshProgramState(DialogService& dialogs, std::function<double()> clock = nullptr)
{
    ProgramState& st = State();
    st.~ProgramState();
    new (&st) ProgramState();
    Entries() = AppEntries{};
    SetDialogService(&dialogs);
    SetMessageClock(clock ? std::move(clock) : SteppingClock());
}

// An empty folder of the running test's own under the temporary folder, named `prefix` and the
// test's name; with `create` false it is only cleared away.
inline std::filesystem::path TestFolder(const std::string& prefix, bool create = true)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    if (create)
        std::filesystem::create_directories(dir);
    return dir;
}

// Makes `dir` the program's data folder with its settings file open.
inline ::testing::AssertionResult UseDataFolder(const std::filesystem::path& dir)
{
    ProgramState& st = State();
    st.DataFolder = dir;
    if (!st.SettingsFile.open(dir / kSettingsFileName, UserSettingsRecord::kLength, true))
        return ::testing::AssertionFailure() << "the settings file in " << dir << " does not open";
    return ::testing::AssertionSuccess();
}

// Undoes FreshProgramState and removes the test's folder.
inline void CloseProgramState(const std::filesystem::path& dir)
{
    SetDialogService(nullptr);
    State().CloseAllFiles();
    Entries() = AppEntries{};
    if (!dir.empty())
        std::filesystem::remove_all(dir);
}

} // namespace kel::test
