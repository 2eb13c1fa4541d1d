#pragma once
// The worksheet window: a workbook of one or more worksheets in tabs, filling a child window of
// the spreadsheet window. Each tab is a SheetPage: one worksheet with its table view `ss`. The
// window numbers and names a new workbook, asks whether to save a changed workbook when it closes
// and turns the active sheet's selection and mouse events into toolbar updates, the format painter
// and the context menu. Every command of the spreadsheet window acts on the active sheet.
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "sheet/workbook.h"
#include "sheet/worksheet.h"

class QLineEdit;
class QTabWidget;
class QTableView;

namespace kel {

class DrawLayer;
class MainFrame;

namespace sheet {
class SheetModel;
}

// One sheet of a workbook: the worksheet, its model and its view. The page is the place where
// anything drawn over the sheet's cells lives: a layer made a child of `ss->viewport()` (or of
// the page) moves and scrolls with the sheet and is deleted with it.
class SheetPage : public QWidget {
    Q_OBJECT
public:
    explicit SheetPage(QWidget* parent = nullptr);
    ~SheetPage() override;

    sheet::Worksheet ws;
    QTableView* ss = nullptr;
    // The sheet's drawing and forms objects over the cells.
    DrawLayer* draw = nullptr;
    sheet::SheetModel& model() { return *model_; }

    // What the spreadsheet window asks of the graphical objects on this sheet (set by the layer
    // that draws them; without one the sheet has none): how many there are, how many are
    // selected and the type of the first selected one (0 when none is).
    std::function<int()> objectCount;
    std::function<int()> selectedObjectCount;
    std::function<int()> selectedObjectType;
    // Removes the selected objects (Edit > Delete Object).
    std::function<void()> deleteSelectedObjects;

    // Object-insert mode (0 cells, 1 line, 2 rectangle, 3 oval, 4 arc, 5 chart, 7 button,
    // 8 polygon, 9 check box, 10 drop-down list box) and polygon point editing (0 or 1), set by
    // the spreadsheet window's menus and tools.
    int Mode = 0;
    int PolyEditMode = 0;

    // Shows the worksheet's options (gridlines, headings, formulas), its hidden lines, its line
    // sizes at the page's zoom and its protection in the view.
    void ApplyOptions();
    // Ends an entry being typed into a cell of the sheet as Enter does (the cell takes it); false
    // when none was.
    bool EndEntry();
    // The view's zoom in per cent: texts and line sizes grow with it; the sheet's own sizes stay.
    void SetZoom(int percent);
    int Zoom() const { return zoom_; }
    // The line sizes of the worksheet at the zoom. A line resized by dragging its heading's edge
    // takes that size in the worksheet (unless the sheet is protected).
    void ApplySizes();
    // While the sheet is protected its cells take no typing and its lines no dragging.
    void ApplyProtection();
    // The worksheet's merged cells drawn as one cell each, in the view and its frozen panes.
    void ApplyMerged();

    // Shows the worksheet's frozen panes: its frozen rows stay at the top of the view and its
    // frozen columns at the left while the rest scrolls (each a view of the same cells laid over
    // the edge of `ss`); the lines before the first frozen ones are out of view meanwhile.
    void ApplyFrozenPanes();
    QTableView* frozenTop = nullptr;    // the frozen rows
    QTableView* frozenLeft = nullptr;   // the frozen columns
    QTableView* frozenCorner = nullptr; // the cells that are both

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QTableView* makeFrozenView(const char* name);
    void layoutFrozen();
    void syncFrozenLines();
    void keepScrollOutOfFrozen();

    void lineDragged(bool rows, int line, int size);

    std::unique_ptr<sheet::SheetModel> model_;
    int zoom_ = 100;
    bool applyingSizes_ = false; // the view's line sizes are being set from the worksheet
    int frozenRow0_ = 0, frozenRows_ = 0, frozenCol0_ = 0, frozenCols_ = 0; // from 0
    bool syncPending_ = false;
    std::vector<sheet::Range> mergedShown_; // the merged cells the views draw
};

class frmMDIChild : public QWidget {
    Q_OBJECT
public:
    // Load: numbers the workbook (F1Book1, F1Book2, ...) and gives it one sheet, "Sheet1".
    // Throws std::runtime_error when the number would pass 32767.
    explicit frmMDIChild(MainFrame& frame, QWidget* parent = nullptr);
    ~frmMDIChild() override;

    // Called for every sheet page made in any worksheet window, once the page is in its tab.
    static void SetPageCreated(std::function<void(SheetPage&)> hook);

    // The active sheet and its view (kept in step with the tab on view).
    sheet::Worksheet& sheet();
    QTableView* ss = nullptr;
    sheet::SheetModel& model();
    SheetPage& page();

    // The workbook's sheets, in tab order.
    int PageCount() const;
    SheetPage& Page(int i);
    int ActiveIndex() const;
    void SetActiveIndex(int i);
    // Inserts a new empty sheet before tab `at` (named "Sheet" and the next free number) and makes
    // it active.
    SheetPage& InsertSheet(int at);
    // Inserts a sheet holding `ws` at the end (used by reading a workbook).
    SheetPage& AppendSheet(sheet::Worksheet ws);
    // Removes tab `i`; false when it is the only sheet.
    bool DeleteSheet(int i);
    // Whether any sheet has changed since it was read or saved; and clearing that.
    bool Modified() const;
    void SetModified(bool m);
    // The workbook's file name (F1Bookn until saved) and the type it was read or saved in, kept
    // as every sheet's TableName and Tag.
    void SetFile(const std::string& tableName, int tag);

    // Shows what the active sheet holds again after a change made from outside the view.
    void Refresh();
    // Puts the active sheet's selection into the view.
    void ShowSelection();

    void ss_SelChange();
    void ss_MouseUp(Qt::MouseButton button);

    QTabWidget* tabs = nullptr;

    // The edit bar above the sheets: the active cell's reference and its contents (the formula
    // with "=", the number or the text). Enter in the contents puts them into the cell, Esc
    // gives back what the cell holds; a reference typed into the first box (a cell, a range,
    // whole columns such as "C:C" or whole rows such as "3:3") selects it.
    QWidget* EditBar = nullptr;
    QLineEdit* editRef = nullptr;
    QLineEdit* editEntry = nullptr;
    void ShowEditBar(bool show);
    bool EditBarShown() const;
    // Shows the active cell in the edit bar again (not while its contents are being edited).
    void SyncEditBar();

    // Ends whatever is being typed, in a cell or in the edit bar, as Enter does: the workbook
    // takes it. Every way of closing the window does this before it asks about the changes.
    void EndEntry();
    // The workbook's name as its question asks about it: its file's name (F1Bookn while unsaved).
    QString BookName() const;
    // Brings the window forward in the frame (restored when minimised), as the workbook a
    // question is about.
    void ShowFirst();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    SheetPage& addPage(int at, sheet::Worksheet ws);
    void tabChanged();
    void buildEditBar();
    void commitEditBar();
    void goToEditBarRef();
    bool editBarShown_ = true;

    MainFrame& frame_;
    sheet::Workbook book_; // the sheets as formulas reach them
    bool showing_ = false; // the view's selection is being set from the worksheet
};

} // namespace kel
