#pragma once
// The spreadsheet window: a multiple-document frame of worksheet windows with its menus, the
// standard, formatting and drawing toolbars and the worksheet's context menu. Every command acts
// on the active worksheet through the worksheet operations below. There is at most one frame.
#include <QMainWindow>
#include <functional>
#include <optional>
#include <string>

#include "sheet/worksheet.h"

class QAction;
class QPrinter;
class QString;
class QComboBox;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QWidget;

namespace kel {

struct ProgramState;
class DrawLayer;
class frmMDIChild;
class SheetPage;

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    struct Hooks {
        // Shows the chart window on the active worksheet's selection (modeless).
        std::function<void()> chartWindow;
        // Ends the program (File > Exit once every worksheet window has closed).
        std::function<void()> endProgram;
    };

    // The frame, created and shown when it is closed; brought forward when it is open.
    static MainFrame& Show(ProgramState& st);
    // The open frame, or nullptr.
    static MainFrame* Instance();
    static void SetHooks(Hooks hooks);

    ~MainFrame() override;

    // Worksheet operations.
    bool IsSheetActive() const;
    frmMDIChild* ActiveChild() const;
    sheet::Worksheet* ActiveSheet() const;
    // Creates a worksheet window and makes it the active child; nullptr when that failed (the
    // message has been shown).
    frmMDIChild* NewSheetWindow();
    void OpenSheet();
    // Whether the workbook was written.
    bool SaveSheet();
    // What Save As did: the workbook was written (kSaved), the save dialog ended without a file
    // (kNoFile), or a file was chosen and the workbook not written (kNotSaved): a question was
    // answered so, the file is another window's, or the write failed. `child` defaults to the
    // active one; `warned`: the user was told already what the workbook file it was read from
    // holds that it leaves out.
    enum SaveResult : int { kSaved = 0, kNotSaved = 1, kNoFile = 2 };
    int SaveSheetAs(frmMDIChild* child = nullptr, bool warned = false);
    // Closes every worksheet window, each with its closing question, in the order they are
    // listed; a window whose question was cancelled stays, and so do those after it. Whether
    // every one closed.
    bool CloseSheetWindows();
    void SheetClear();
    void SheetCopy();
    // Cut: the selection's cells move when they are pasted (a dashed frame marks them until
    // then). Any change of their sheet's cells or names before the paste, from wherever it comes,
    // ends the cut: the frame goes, the clipboard is emptied, nothing moves and Paste says why.
    void SheetCut();
    // A paste that does not fit on the sheet, or that a cut no longer allows, is refused with a
    // message and changes nothing.
    void SheetPaste();
    // The block of `ws` cut and not yet pasted; nothing when no cut of `ws` is pending.
    std::optional<sheet::Range> PendingCut(const sheet::Worksheet& ws) const;
    void SyncFormatBar();
    void SyncFontBoxes();
    void EnableFormatBar(const std::string& kind, bool value);
    void EnableDrawBar(const std::string& kind, bool value);
    void EnableEditButtons(const std::string& kind, bool value);

    // The command bar: a tool click, a box change, the menu command of a tool's key.
    void BBarCommand(const std::string& key);
    void BBarBoxChange(const std::string& key);
    void MenuItems(const std::string& key);
    // A menu item of the menu bar by its name (mnuFileNew ...).
    void MenuCommand(const std::string& name);
    void Timer1_Timer();
    void Timer2_Timer();
    // Opening rules of the Edit, Insert and Format menus; the Window menu lists the open
    // workbooks when it opens.
    void EditMenuOpening();
    void InsertMenuOpening();
    void FormatMenuOpening();
    void WindowMenuOpening();

    // Protection of the active sheet: whether `command` (a menu item's name or a tool's key)
    // would change a sheet's cells, formats, line sizes or objects; and the refusal of such a
    // command on a protected sheet (true, with the message, when it is refused).
    static bool ChangesSheet(const std::string& command);
    bool Refused();
    // The Protection item's check mark shows the active sheet's protection.
    void SyncProtection();
    static constexpr const char* kProtectedText =
        "This sheet is protected and cannot be changed. Format > Sheet > Protection takes the protection off.";

    QAction* Tool(const std::string& bar, const std::string& key) const;
    QAction* Item(const std::string& name) const;
    void SetPressed(const std::string& bar, const std::string& key, bool pressed);
    void PopupContextMenu();
    void ApplyPaintedFormats();

    // Commands of the worksheet control with their dialogs, on the active sheet. The dialogs are
    // the window's own (object names as below) and modal; Format Cells takes the pages to offer
    // as bits: 1 number, 2 alignment, 4 font, 8 border, 16 cell colour (2147483647 all).
    void PasteSpecialDialog();   // "dlgPasteSpecial"
    void InsertDialog();         // "dlgInsert"
    void DeleteDialog();         // "dlgDelete"
    void ShiftDialog(bool insert);
    void DefinedNameDialog();    // "dlgName"
    void SheetPropertiesDialog(); // "dlgSheetProperties"
    void OptionsDialog();        // "dlgOptions"
    enum FormatPages : int { kNumberPage = 1, kAlignPage = 2, kFontPage = 4, kBorderPage = 8, kColorPage = 16, kAllPages = 2147483647 };
    void FormatCellsDialog(int pages); // "dlgFormatCells"
    void InsertWorksheet();
    void DeleteSheet();
    // Printing the active sheet: through the print dialog, or at once on the default printer
    // (through the dialog where there is none); the pages of the print area with its titles.
    void FilePrint(bool showDialog);
    void PaintSheet(QPrinter& printer);
    // File > Page Setup: the page set-up dialog of the dialog service over the active sheet's
    // page set-up (orientation, paper, margins), which its prints and previews then use.
    void FilePageSetup();
    // The active sheet's page set-up put on a printer.
    static void ApplyPageSetup(QPrinter& printer, const sheet::Worksheet& ws);
    // The PDF file a print of the workbook suggests: its own folder and name with ".pdf" (a new
    // workbook's in the data folder).
    QString PdfPathFor(const frmMDIChild& c) const;
    // Format > Default Font: the sheet's default font ("dlgDefaultFont").
    void DefaultFontDialog();
    // Format > Row > Height... and Default Height..., Column > Width... and Default Width...: the
    // size in pixels asked for ("dlgLineSize"); 0 hides the lines. AutoFit Selection gives each
    // selected column the width of the widest text of the selected rows in it.
    void LineSizeDialog(const std::string& name);
    void AutoFitColumns();
    // Edit > Sort: three keys, each ascending or descending, by rows or by columns ("dlgSort").
    void SortDialog();
    // Help > Search: the shipped help pages whose title or text holds the words typed
    // ("dlgHelpSearch"); the page chosen opens.
    void HelpSearchDialog();
    // View > Formula Bar: the active worksheet's edit bar shows exactly while the item is checked.
    void ShowEditBar(bool show);
    // Insert-object mode of the active sheet, pressing the tool of that kind.
    void SetInsertMode(int mode, const std::string& bar, const std::string& tool);
    // Reading and writing a workbook; a failure shows `failText` and the path (the message of a
    // read names the file too) and changes nothing.
    // Whether it was written: a question answered so, or a failure, writes nothing. `warned` as
    // for SaveSheetAs.
    bool WriteBook(frmMDIChild& c, const std::string& path, int type, const std::string& failText, bool warned = false);
    frmMDIChild* ReadBook(const std::string& path);

    // Rows pasted or pushed by other windows: tab- and line-separated text with its first cell
    // at (row, col) of the active worksheet (its figures, in the user's form as the tables show
    // them, as numbers; its labels and names as texts), and the clearing of the whole worksheet.
    // False without an active worksheet.
    bool PasteText(int row, int col, const std::string& text);
    bool ClearSheet();

    QMdiArea* mdi = nullptr;
    QToolBar* BBar = nullptr;
    QToolBar* EBar = nullptr;  // the formatting bar's font, style and alignment tools
    QToolBar* EBar2 = nullptr; // and its number styles, borders and cell colour, in a row below
    QToolBar* DBar = nullptr;
    QMenu* RClick = nullptr;
    QComboBox* miFont = nullptr;
    QComboBox* miFontSize = nullptr;
    QComboBox* Zoom = nullptr;
    QWidget* sbar1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    // A message or dialog of the frame that closes gives the keyboard back to the window it stood
    // over (the frame, with the sheet's keyboard, or a dialog still open), as a window manager
    // would: without one, nothing else does.
    bool eventFilter(QObject* watched, QEvent* e) override;

    // The drawing layer of the active sheet, or nullptr.
    DrawLayer* ActiveLayer() const;
    // The commands on drawing objects (the Insert menu's object items, Polygon Points, Select All
    // Objects, Object..., Bring To Front, Send To Back and the tool "Object Properties"): false
    // when `name` is none of them.
    bool ObjectCommand(const std::string& name);

private:
    explicit MainFrame(ProgramState& st);
    // Each menu's commands (in a file of its own): true when `name` is one of its items.
    bool FileMenuCommand(const std::string& name);
    bool EditMenuCommand(const std::string& name);
    bool ViewMenuCommand(const std::string& name);
    bool InsertMenuCommand(const std::string& name);
    bool FormatMenuCommand(const std::string& name);
    bool ToolsMenuCommand(const std::string& name);
    bool WindowMenuCommand(const std::string& name);
    // Window > Arrange Icons: the minimised worksheet windows side by side along the bottom of
    // the frame, in rows upwards when they do not fit in one; the open windows stay where they are.
    void ArrangeIcons();
    // The worksheet window of the workbook read from or last saved to `path` (the same file by
    // whatever path), brought forward and made active; false when no window holds that file.
    bool BringFileForward(const QString& path);
    // The window holding the file at path, other than `except`; none when no window holds it.
    QMdiSubWindow* WindowOfFile(const QString& path, const frmMDIChild* except = nullptr) const;
    // The help tools of the menu band and the toolbar; false when `key` is none of them.
    bool HelpCommand(const std::string& key);
    // Where the frame opens: at the top left corner of the screen, as large as the screen allows.
    void PlaceOnScreen();
    void BuildDrawBar();
    void BuildObjectMenus(QMenu* drawing, QMenu* forms);
    void BuildMenus();
    void BuildBars();
    void Refresh();
    void AlignToggle(const std::string& key, int value);
    void FontToggle(const std::string& key);
    void AutoSum();
    void Sort(int key);
    void FormatPainter();
    void ChartTool();
    void FreezePanes();
    void DeleteCommand();
    void FindDialog(bool replace);
    void GoToDialog();
    void PrintPreview();
    int SelectedObjects() const;
    bool CanPasteSpecial() const;
    void DrawingCommand(const std::string& key);
    bool SheetHasObjects() const;
    void Help();
    void Exit();
    // The sheet the pending cut was made on, in any worksheet window; null when none is pending
    // or its sheet has closed.
    const sheet::Worksheet* cutSheet() const;
    // Ends the cut: nothing is left to move (the clipboard is emptied of the cut cells) and the
    // marks of the cut go. EndStaleCut does so when the cut's sheet changed or closed since.
    void EndCut();
    void EndStaleCut();
    // Shows the cut marks as they are now on every open sheet.
    void ShowCutMarks();

    ProgramState& st_;
    std::string deleteCaption_ = "&Delete...";
    std::optional<sheet::Worksheet::Clip> clip_;  // the cells copied last, with their formats
    std::string clipText_;                       // their text as it went to the clipboard
    // The last cut was ended by a change of its sheet (nothing copied or cut since): Paste says so.
    bool cutEndedByEdit_ = false;
    // What Paste says with nothing to paste.
    std::string NothingToPaste() const;
};

} // namespace kel
