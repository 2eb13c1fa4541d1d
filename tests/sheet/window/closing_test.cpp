// Closing changed workbooks through the spreadsheet window's own commands, every path through the
// questions: a window with unsaved edits closes only when they were written, or when the user
// chose not to save them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "sheet/sheetfile.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/sheetmodel.h"
#include "tests/sheet/window/sheetframefixture.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// The dialogs answered from a script: each question or file dialog takes the next answer, counted
// from 0, among the answers it offers (answer 0 always cancels or says no); past the script's end
// every one takes answer 0. Each dialog met notes how many answers it offered.
struct ScriptedDialogs : test::FakeDialogs {
    std::vector<int> script;
    std::vector<int> widths;
    std::vector<std::string> saved;     // the paths the save dialogs gave
    std::function<std::string(int)> pathFor; // a save dialog's answer (1 ..) as a path
    int take(int width)
    {
        const size_t at = widths.size();
        widths.push_back(width);
        return at < script.size() ? script[at] : 0;
    }
    bool question(QWidget*, const QString&, const QString& text) override
    {
        questions.push_back(text.toStdString());
        return take(2) == 1;
    }
    std::vector<QWidget*> letGo; // the windows told No to "Save changes before closing?"
    // Of each Yes/No/Cancel question: its title, and the workbook window shown at the front of the
    // frame while it was asked (restored, not minimised), or null.
    std::vector<std::string> titles;
    std::vector<QWidget*> inFront;
    int questionYesNoCancel(QWidget* owner, const QString& title, const QString& text) override
    {
        questions.push_back(text.toStdString());
        titles.push_back(title.toStdString());
        QMdiSubWindow* front = MainFrame::Instance() ? MainFrame::Instance()->mdi->activeSubWindow() : nullptr;
        inFront.push_back(front && !front->isMinimized() && front->isVisible() ? front->widget() : nullptr);
        const int a = take(3);
        if (a == 2 && text == "Save changes before closing?")
            letGo.push_back(owner);
        return a == 0 ? -1 : a == 1 ? 1 : 0;
    }
    QString saveFileNameOfType(QWidget*, const QString&, const QString&, const QString&, QString&) override
    {
        const int a = take(6);
        if (a == 0)
            return {};
        saved.push_back(pathFor(a));
        return QString::fromStdString(saved.back());
    }
};

// The next script of a walk over every path of at most `depth` answers: the last answer that
// can still grow grows, and the answers after it go; false when every path was walked.
bool NextScript(std::vector<int>& script, const std::vector<int>& widths, size_t depth)
{
    for (size_t i = std::min(widths.size(), depth); i-- > 0;) {
        const int now = i < script.size() ? script[i] : 0;
        if (now + 1 < widths[i]) {
            script.resize(i + 1);
            script[i] = now + 1;
            return true;
        }
    }
    return false;
}

class Closing : public test::SheetFrameTest {
protected:
    Closing() : SheetFrameTest("closing") {}
    void SetUp() override
    {
        SheetFrameTest::SetUp();
        SetDialogService(&script);
    }
    void TearDown() override
    {
        SheetFrameTest::TearDown();
        SetDialogService(&dialogs);
    }
    frmMDIChild* Open(MainFrame& f, const fs::path& path)
    {
        script.openPath = QString::fromStdString(path.string());
        f.MenuCommand("mnuFileOpen");
        QApplication::processEvents();
        return f.ActiveChild();
    }
    static void Type(frmMDIChild& c, int row, int col, const char* text)
    {
        c.model().setData(c.model().index(row - 1, col - 1), QString(text), Qt::EditRole);
    }
    // Whether the frame (when it is still open: its closing deletes it) holds the window.
    static bool Holds(frmMDIChild* c)
    {
        MainFrame* f = MainFrame::Instance();
        if (!f)
            return false;
        for (QMdiSubWindow* s : f->mdi->subWindowList())
            if (s->widget() == c)
                return true;
        return false;
    }
    // Whether a workbook file holds the edit typed into each sheet, with as many sheets.
    static bool HoldsEdits(const fs::path& p, size_t sheets)
    {
        std::vector<sheet::Worksheet> back;
        if (!fs::exists(p) || sheet::FileTypeOf(p) != sheet::kFileXlsx || !sheet::LoadXlsxBook(back, p) || back.size() != sheets)
            return false;
        for (const sheet::Worksheet& ws : back)
            if (ws.Text(9, 1) != "edited " + ws.Name)
                return false;
        return true;
    }

    ScriptedDialogs script;
};

// The changed workbooks of one walk: LibreOffice's workbook (two sheets and a chart it does not
// keep), read from its file, and a new workbook of three sheets never saved; both edited on every
// sheet. Another workbook's file is open, unchanged, in a third window.
struct Books {
    frmMDIChild* lo = nullptr;
    frmMDIChild* fresh = nullptr;
    fs::path loFile, otherFile;
};

// Property, on every path of up to `depth` answers through the questions, for each way of closing
// (the close box, File > Close, File > Exit and the frame's own closing, the last two with both
// workbooks changed): a workbook whose window closed is in a file it was saved to, whole, unless
// the user answered No to "Save changes before closing?"; a window that stays holds its edits and
// is still marked changed. The program ends (File > Exit) only once every window closed.
TEST_F(Closing, AChangedWindowClosesOnlyWithItsEditsWrittenOrLetGo)
{
    const struct {
        const char* how;
        bool both; // both workbooks are closed
        size_t depth;
    } ways[] = {{"close box", false, 6}, {"File > Close", false, 6}, {"File > Exit", true, 5}, {"the frame closed", true, 5}};
    bool ended = false;
    MainFrame::SetHooks({nullptr, [&] { ended = true; }});
    int walks = 0, closedSaved = 0, closedLetGo = 0, kept = 0;
    for (const auto& way : ways)
        for (const bool closeFresh : {false, true}) {
            if (way.both && closeFresh)
                continue;
            std::vector<int> next;
            do {
                ++walks;
                script.script = next;
                script.widths.clear();
                script.saved.clear();
                script.letGo.clear();
                script.questions.clear();
                script.messages.clear();
                const fs::path run = dir / ("walk" + std::to_string(walks));
                fs::create_directories(run);
                int n = 0;
                Books b;
                b.loFile = run / "lo.xlsx";
                b.otherFile = run / "other.xlsx";
                fs::copy_file(fs::path(KELVANE_TEST_DIR) / "../fixtures/loworkbook.xlsx", b.loFile);
                fs::copy_file(b.loFile, b.otherFile);
                fs::copy_file(b.loFile, run / "taken.xlsx");
                // 1 the workbook's own file (a file there already for the new one), 2 and 3 a new
                // workbook and CSV file, 4 the file another window holds, 5 a folder that is not there.
                frmMDIChild* closing = nullptr;
                script.pathFor = [&](int a) {
                    ++n;
                    switch (a) {
                    case 1:
                        return closing == b.lo ? b.loFile.string() : (run / "taken.xlsx").string();
                    case 2:
                        return (run / ("new" + std::to_string(n) + ".xlsx")).string();
                    case 3:
                        return (run / ("new" + std::to_string(n) + ".csv")).string();
                    case 4:
                        return b.otherFile.string();
                    default:
                        return (run / "missing" / "x.xlsx").string();
                    }
                };
                MainFrame& f = Frame();
                ASSERT_NE(Open(f, b.otherFile), nullptr);
                b.fresh = Sheet(f);
                b.fresh->InsertSheet(1);
                b.fresh->InsertSheet(2);
                for (int i = 0; i < b.fresh->PageCount(); ++i) {
                    b.fresh->SetActiveIndex(i);
                    Type(*b.fresh, 9, 1, ("edited " + b.fresh->sheet().Name).c_str());
                }
                b.lo = Open(f, b.loFile);
                ASSERT_NE(b.lo, nullptr);
                for (int i = b.lo->PageCount() - 1; i >= 0; --i) {
                    b.lo->SetActiveIndex(i);
                    Type(*b.lo, 9, 1, ("edited " + b.lo->sheet().Name).c_str());
                }
                const std::vector<frmMDIChild*> changed =
                    way.both ? std::vector<frmMDIChild*>{b.fresh, b.lo} : std::vector<frmMDIChild*>{closeFresh ? b.fresh : b.lo};
                const std::vector<size_t> sheetCounts{static_cast<size_t>(b.fresh->PageCount()), static_cast<size_t>(b.lo->PageCount())};
                closing = changed.front();
                ended = false;
                if (std::string(way.how) == "close box") {
                    for (QMdiSubWindow* s : f.mdi->subWindowList())
                        if (s->widget() == closing)
                            s->close();
                } else if (std::string(way.how) == "File > Close") {
                    for (QMdiSubWindow* s : f.mdi->subWindowList())
                        if (s->widget() == closing)
                            f.mdi->setActiveSubWindow(s);
                    f.MenuCommand("mnuFileClose");
                } else if (std::string(way.how) == "File > Exit") {
                    f.MenuCommand("mnuFileExit");
                } else {
                    f.close();
                }
                QApplication::processEvents();
                std::string path;
                for (int a : script.script)
                    path += std::to_string(a);
                SCOPED_TRACE(std::string(way.how) + (closeFresh ? ", the new workbook" : "") + ", answers " + path);
                bool allClosed = true;
                for (frmMDIChild* c : changed) {
                    const bool lo = c == b.lo;
                    if (Holds(c)) {
                        allClosed = false;
                        ++kept;
                        EXPECT_TRUE(c->Modified());
                        for (int i = 0; i < c->PageCount(); ++i)
                            EXPECT_EQ(c->Page(i).ws.Text(9, 1), "edited " + c->Page(i).ws.Name);
                        continue;
                    }
                    std::vector<fs::path> written{b.loFile, run / "taken.xlsx"};
                    for (const std::string& s : script.saved)
                        written.emplace_back(s);
                    const bool saved = std::any_of(written.begin(), written.end(),
                                                   [&](const fs::path& p) { return HoldsEdits(p, sheetCounts[lo ? 1 : 0]); });
                    const bool letGo = std::find(script.letGo.begin(), script.letGo.end(), c) != script.letGo.end();
                    EXPECT_TRUE(saved || letGo) << (lo ? "LibreOffice's workbook" : "the new workbook") << " closed with its edits lost";
                    (saved ? closedSaved : closedLetGo) += 1;
                }
                if (std::string(way.how) == "File > Exit") {
                    EXPECT_EQ(ended, allClosed);
                }
                test::CloseSheetWindow();
            } while (NextScript(next, script.widths, way.depth));
        }
    MainFrame::SetHooks({});
    // The walks reach every outcome.
    EXPECT_GT(walks, 120);
    EXPECT_GT(closedSaved, 20);
    EXPECT_GT(closedLetGo, 20);
    EXPECT_GT(kept, 100);
}

// The paths the review found, one by one, on LibreOffice's workbook through the close box: Yes,
// the same file in Save As, Cancel at the warning naming what the file would lose; No to that
// warning, then Save As cancelled; a workbook of several sheets saved as CSV. Each keeps the window
// with its edits and leaves the file as it was.
TEST_F(Closing, TheWindowStaysWhenTheSaveItAskedForDidNotWriteTheWorkbook)
{
    const struct {
        const char* what;
        std::vector<int> script; // 1 Yes ... as ScriptedDialogs counts them
        bool fileSame;
    } cases[] = {
        {"Yes, the same file, replace it, Cancel at the warning", {1, 1, 1, 0}, true},
        {"Yes, the same file, replace it, No at the warning, Save As cancelled", {1, 1, 1, 2, 0}, true},
        {"Yes, saved as CSV without the other sheet", {1, 3}, true},
        {"Yes, the same file, not replaced", {1, 1, 0}, true},
        {"Yes, a folder that is not there", {1, 5}, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const fs::path file = dir / "lo.xlsx";
        fs::copy_file(fs::path(KELVANE_TEST_DIR) / "../fixtures/loworkbook.xlsx", file, fs::copy_options::overwrite_existing);
        std::ifstream in(file, std::ios::binary);
        const std::string before(std::istreambuf_iterator<char>(in), {});
        script.script = k.script;
        script.widths.clear();
        int n = 0;
        script.pathFor = [&](int a) {
            ++n;
            return a == 1 ? file.string() : a == 3 ? (dir / ("out" + std::to_string(n) + ".csv")).string() : (dir / "missing/x.xlsx").string();
        };
        MainFrame& f = Frame();
        frmMDIChild* c = Open(f, file);
        ASSERT_NE(c, nullptr);
        Type(*c, 9, 1, "edited");
        f.mdi->currentSubWindow()->close();
        QApplication::processEvents();
        ASSERT_TRUE(Holds(c));
        EXPECT_TRUE(c->Modified());
        EXPECT_EQ(c->sheet().Text(9, 1), "edited");
        std::ifstream again(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}) == before, k.fileSame);
        test::CloseSheetWindow();
    }
}

// An entry being typed, in a cell's editor or in the edit bar, is one of the workbook's changes
// on every way of closing its window (the close box, File > Close, File > Exit, the frame's own
// closing): it is ended as Enter ends it, and the window asks about it. Cancel (the question's
// Escape) keeps the window with the entry in its cell; No closes it; Yes writes it to the file.
TEST_F(Closing, AnEntryBeingTypedIsAChangeOnEveryWayOfClosing)
{
    bool ended = false;
    MainFrame::SetHooks({nullptr, [&] { ended = true; }});
    const char* ways[] = {"close box", "File > Close", "File > Exit", "the frame closed"};
    const struct {
        const char* what;
        std::vector<int> script;
    } answers[] = {{"Cancel", {0}}, {"No", {2}}, {"Yes, a new file", {1, 2}}};
    int n = 0;
    for (const char* way : ways)
        for (const bool editBar : {false, true})
            for (const auto& answer : answers) {
                SCOPED_TRACE(std::string(way) + (editBar ? ", the edit bar, " : ", the cell's editor, ") + answer.what);
                const fs::path file = dir / ("typed" + std::to_string(++n) + ".xlsx");
                script.script = answer.script;
                script.widths.clear();
                script.questions.clear();
                script.titles.clear();
                script.pathFor = [&](int) { return file.string(); };
                ended = false;
                MainFrame& f = Frame();
                frmMDIChild* c = Sheet(f);
                ASSERT_NE(c, nullptr);
                const QString name = c->windowTitle();
                c->sheet().SetActiveCell(2, 3);
                c->ShowSelection();
                if (editBar) {
                    QTest::keyClicks(c->editEntry, "=6*7");
                    ASSERT_TRUE(c->editEntry->isModified());
                } else {
                    const QModelIndex at = c->model().index(1, 2);
                    c->ss->edit(at);
                    auto* editor = qobject_cast<QLineEdit*>(c->ss->indexWidget(at));
                    ASSERT_NE(editor, nullptr);
                    QTest::keyClicks(editor, "=6*7");
                }
                ASSERT_FALSE(c->Modified());
                if (std::string(way) == "close box") {
                    f.mdi->currentSubWindow()->close();
                } else if (std::string(way) == "File > Close") {
                    f.MenuCommand("mnuFileClose");
                } else if (std::string(way) == "File > Exit") {
                    f.MenuCommand("mnuFileExit");
                } else {
                    f.close();
                }
                QApplication::processEvents();
                ASSERT_EQ(script.questions, std::vector<std::string>{"Save changes before closing?"});
                EXPECT_EQ(script.titles, std::vector<std::string>{name.toStdString()});
                if (answer.script.front() == 0) {
                    ASSERT_TRUE(Holds(c));
                    EXPECT_TRUE(c->Modified());
                    EXPECT_EQ(c->sheet().Formula(2, 3), "6*7");
                    EXPECT_EQ(c->sheet().ValueAt(2, 3).number, 42);
                    EXPECT_FALSE(ended);
                } else {
                    EXPECT_FALSE(Holds(c));
                    EXPECT_EQ(ended, std::string(way) == "File > Exit");
                    std::vector<sheet::Worksheet> back;
                    if (answer.script.front() == 1) {
                        ASSERT_TRUE(sheet::LoadXlsxBook(back, file));
                        ASSERT_EQ(back.size(), 1u);
                        EXPECT_EQ(back[0].Formula(2, 3), "6*7");
                    } else {
                        EXPECT_FALSE(fs::exists(file));
                    }
                }
                test::CloseSheetWindow();
            }
    MainFrame::SetHooks({});
}

// Two changed workbooks, qb and then qa over it, closed together (the frame's close box, File >
// Exit): each question is asked with its workbook at the front of the frame (qb restored from
// its icon) and names it in its title, so No lets go of the workbook the user sees.
TEST_F(Closing, EachQuestionShowsItsWorkbookFirstAndNamesIt)
{
    MainFrame::SetHooks({nullptr, [] {}});
    for (const bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "File > Exit" : "the frame's close box");
        MainFrame& f = Frame();
        frmMDIChild* books[2] = {};
        const char* names[] = {"qb.xlsx", "qa.xlsx"};
        for (int i = 0; i < 2; ++i) {
            books[i] = Sheet(f);
            ASSERT_NE(books[i], nullptr);
            Type(*books[i], 1, 1, names[i]);
            ASSERT_TRUE(sheet::SaveXlsx(books[i]->sheet(), dir / names[i]).ok());
            books[i]->SetFile((dir / names[i]).string(), sheet::kFileXlsx);
            books[i]->SetModified(false);
            Type(*books[i], 2, 1, "changed");
        }
        f.mdi->subWindowList().front()->showMinimized();
        f.mdi->setActiveSubWindow(f.mdi->subWindowList().back());
        ASSERT_EQ(f.ActiveChild(), books[1]);
        script.script = {2, 0}; // No to the first question, Cancel to the second
        script.widths.clear();
        script.questions.clear();
        script.titles.clear();
        script.inFront.clear();
        script.letGo.clear();
        if (exit)
            f.MenuCommand("mnuFileExit");
        else
            f.close();
        QApplication::processEvents();
        ASSERT_EQ(script.titles.size(), 2u);
        EXPECT_EQ(script.titles, (std::vector<std::string>{"qb.xlsx", "qa.xlsx"}));
        EXPECT_EQ(script.inFront, (std::vector<QWidget*>{books[0], books[1]}));
        EXPECT_EQ(script.letGo, std::vector<QWidget*>{books[0]});
        EXPECT_FALSE(Holds(books[0]));
        ASSERT_TRUE(Holds(books[1]));
        EXPECT_EQ(books[1]->sheet().Text(2, 1), "changed");
        test::CloseSheetWindow();
    }
    MainFrame::SetHooks({});
}

// Without a window manager no title bar shows a window's title: the closing question's own box
// names its workbook above the question, and the Print Preview closes from its tool bar. The
// program's own boxes are shown (not a test's stand-in) and answered by their buttons.
TEST_F(Closing, WithoutATitleBarTheQuestionNamesItsWorkbookAndThePreviewCloses)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    ASSERT_NE(c, nullptr);
    c->SetFile((dir / "named.xlsx").string(), sheet::kFileXlsx);
    Type(*c, 1, 1, "changed");
    SetDialogService(nullptr);
    QStringList shown;
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked = true;
        for (const QLabel* label : box->findChildren<QLabel*>())
            if (label->isVisible())
                shown << label->text();
        box->button(QMessageBox::Cancel)->click();
    });
    f.MenuCommand("mnuFileClose");
    SetDialogService(&script);
    ASSERT_TRUE(asked) << "no question";
    EXPECT_TRUE(shown.contains("named.xlsx")) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains("Save changes before closing?")) << shown.join(" | ").toStdString();
    EXPECT_TRUE(Holds(c)); // Cancel keeps it open
    EXPECT_TRUE(c->Modified());

    // File > Print Preview, closed by its own Close.
    bool closed = false;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        auto* close = preview->findChild<QAction*>("cmdClose");
        auto* bar = preview->findChild<QToolBar*>();
        if (!close || !bar || !bar->actions().contains(close)) {
            ADD_FAILURE() << "the preview has no Close on its tool bar";
            preview->reject();
            return;
        }
        close->trigger();
        closed = !preview->isVisible();
    });
    f.MenuCommand("mnuFilePrintPreview");
    EXPECT_TRUE(closed);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    c->SetModified(false);
}

} // namespace
} // namespace kel
