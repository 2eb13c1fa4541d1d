#pragma once
// The spreadsheet frame over a fresh program state and data folder, on a screen of 1024 by 768
// pixels, as the frame's window tests walk it.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <string>
#include <utility>

#include "sheet/sheetstate.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "state/programstate.h"
#include "tests/fakedialogs.h"
#include "tests/sheet/window/closesheets.h"
#include "tests/sheet/window/reopen.h"
#include "tests/sheet/window/zoombox.h"
#include "tests/windowfixture.h"

namespace kel::test {

class SheetFrameTest : public ::testing::Test {
protected:
    // `folder`: the start of the name of each test's data folder.
    explicit SheetFrameTest(std::string folder) : folder_(std::move(folder)) {}

    void SetUp() override
    {
        OffscreenScreenSize(1024, 768);
        App("sheet_frame_tests");
        FreshProgramState(dialogs, [this] { return now += 1; });
        dir = TestFolder(folder_);
        ASSERT_TRUE(UseDataFolder(dir));
        sheet::SheetShared() = {};
    }
    void TearDown() override
    {
        CloseSheetWindow();
        CloseProgramState(dir);
    }
    MainFrame& Frame()
    {
        MainFrame& f = MainFrame::Show(State());
        f.resize(900, 640);
        return f;
    }
    frmMDIChild* Sheet(MainFrame& f)
    {
        frmMDIChild* c = f.NewSheetWindow();
        QApplication::processEvents();
        return c;
    }

    FakeDialogs dialogs;
    double now = 100;
    std::filesystem::path dir;

private:
    std::string folder_;
};

} // namespace kel::test
