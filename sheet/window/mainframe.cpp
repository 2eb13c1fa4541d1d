/*
 * Runs the spreadsheet window: one frame whose MDI area holds the workbook windows, with the bars,
 * menus and timers that act on the active one. Each tool and menu item carries its key as its
 * object name, and triggering it hands that key to BBarCommand or MenuCommand. Copied or cut cells
 * are kept in clip_ beside the text on the system clipboard, and a paste compares the two to tell
 * its own cells from foreign text. A cut moves nothing until it is pasted and ends when its sheet
 * changes, which a timer checks twice a second. The bars have to be built before the boxes are
 * filled and the timers start.
 */
#include "sheet/window/mainframe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <tuple>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <set>
#include <vector>
#include <cmath>
#include <stdexcept>

#include "base/vbnum.h"
#include "platform/dialogs.h"
#include "sheet/printlayout.h"
#include "sheet/sheetfile.h"
#include "sheet/sheetstate.h"
#include "sheet/typedentry.h"
#include "sheet/window/drawlayer.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe_parts.h"
#include "sheet/window/sheetmodel.h"
#include "state/programstate.h"
#include "stats/report/sheetlink.h"
#include "ui/messages.h"
#include "ui/widgets.h"

namespace kel {

namespace {

// The one frame, set by Show and cleared by its destructor, so that Show makes a new one after the
// window was closed.
MainFrame* g_frame = nullptr;
// The hooks live outside the frame: they can be set before it is made and stay set when it is
// deleted.
MainFrame::Hooks g_hooks;

// Every key here except the two font boxes must name a tool of the formatting bar, because
// EnableFormatBar uses what Tool returns without a null check.
const char* const kFormatTools[] = {"miLeft", "miRight", "miCenter", "Across", "miBold",
                                    "miItalic", "miUnderline", "miFont", "miFontSize"};
// The same holds for these keys and the standard bar in EnableEditButtons; Zoom is a combo box and
// is handled there by itself.
const char* const kEditTools[] = {"miPaste", "miCopy", "miCut", "Format Painter", "Draw", "Sum", "SortA",
                                  "SortD", "Zoom", "print", "printpreview", "save", "Chart"};

} // namespace

// Gives the frame's other parts the hooks by reference, so they see a set put in later by
// SetHooks.
const MainFrame::Hooks& sheetwin::FrameHooks() { return g_hooks; }

// Makes the frame on the first call and brings the existing one forward on later calls. The state
// passed in counts just when a frame is made; an open frame keeps the one it was made with.
MainFrame& MainFrame::Show(ProgramState& st)
{
    if (!g_frame) {
        g_frame = new MainFrame(st);
        // Closing the window deletes it, so a pointer to the frame must not be kept over a close;
        // ask Instance() again.
        g_frame->setAttribute(Qt::WA_DeleteOnClose);
        // This first placing works without the border, which is unknown until the window shows.
        // The call after show() repeats it with the border counted in.
        g_frame->PlaceOnScreen();
        g_frame->show();
        g_frame->PlaceOnScreen(); // with its frame
    }
    g_frame->show();
    g_frame->raise();
    return *g_frame;
}

MainFrame* MainFrame::Instance() { return g_frame; }

// The whole set is replaced: a hook left empty in the new set is gone even if the old set had it.
void MainFrame::SetHooks(Hooks hooks) { g_hooks = std::move(hooks); }

MainFrame::MainFrame(ProgramState& st) : st_(st)
{
    // Column widths in workbook files count the digits of a sheet's default font as the sheet
    // shows it (the cells' font below, the view's own when the sheet has none).
    sheet::SetDigitWidth([](const sheet::Worksheet::Font& d) {
        // A Font equal to a default-made one means the sheet has no default font, and the font of
        // table views counts. Otherwise the program's font is the start and the sheet's name and
        // size replace its own where given, so a sheet naming just a size keeps the program's
        // family.
        QFont font = d == sheet::Worksheet::Font{} ? QApplication::font("QTableView") : QFont();
        if (!d.name.empty())
            font.setFamily(QString::fromStdString(d.name));
        // Sizes in the worksheet are twentieths of a point: 220 is 11 points.
        if (d.size > 0)
            font.setPointSizeF(d.size / 20.0);
        font.setBold(d.bold);
        font.setItalic(d.italic);
        const QFontMetrics fm(font);
        // Digits can differ in width within one font, so the widest counts. Starting at 1 keeps
        // the result above zero whatever the font reports.
        int widest = 1;
        for (char digit = '0'; digit <= '9'; ++digit)
            widest = std::max(widest, fm.horizontalAdvance(QChar(digit)));
        return widest;
    });
    // Filling the boxes below sends their change signals and so reaches BBarBoxChange. The flag
    // stays false until the last line of the constructor, which marks those changes as part of
    // loading.
    sheet::SheetShared().FrameLoaded = false;
    qApp->installEventFilter(this); // the closing of its messages and dialogs (eventFilter)
    setObjectName("MainFrame");
    setWindowTitle("RaVavuvo");
    resize(632, 434);
    mdi = new QMdiArea(this);
    mdi->setObjectName("mdi");
    setCentralWidget(mdi);
    // View > Formula Bar reads the active worksheet's edit bar.
    // and the Protection item the active sheet's protection.
    connect(mdi, &QMdiArea::subWindowActivated, this, [this] {
        // The menu item is looked up and checked for null because it does not exist until
        // BuildMenus has run. With no worksheet window active the tick stays as it was.
        if (frmMDIChild* c = ActiveChild(); c && Item("mnuViewFormulaBar"))
            Item("mnuViewFormulaBar")->setChecked(c->EditBarShown());
        SyncProtection();
    });
    // BuildBars makes the three boxes filled below and the tools Timer1 looks up, so it has to
    // come before both.
    BuildBars();
    BuildMenus();
    sbar1 = new QWidget(this);
    sbar1->setObjectName("sbar1");
    sbar1->setFixedHeight(21);
    statusBar()->addPermanentWidget(sbar1, 1);

    // Load: the size, font and zoom boxes.
    miFontSize->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"});
    // List positions count from 0: index 2 is "10" here, and index 3 of the zoom list below is
    // "100%".
    miFontSize->setCurrentIndex(2);
    miFont->addItems(QFontDatabase::families());
    // With index -1 no list entry is chosen, so the text set next stands in the box whether or not
    // the system has that font.
    miFont->setCurrentIndex(-1);
    miFont->setEditText("Times New Roman");
    Zoom->addItems({"25%", "50%", "75%", "100%", "150%", "200%", "300%"});
    Zoom->setCurrentIndex(3);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // The clipboard and the cut cells' sheet are polled at this pace, so Paste can lag behind a
    // change by up to half a second.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    // Timer2 is set up but not started here; once started it fires a single time and runs the
    // chart window hook.
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    sheet::SheetShared().FrameLoaded = true;
}

MainFrame::~MainFrame()
{
    // The check keeps a frame that is not the one given out by Show from clearing the pointer to
    // it.
    if (g_frame == this)
        g_frame = nullptr;
}

// Gives the keyboard back to the window behind a dialog that closes. The filter sits on the
// application and so sees the events of its objects; it leaves quickly for everything but the
// hiding of a widget. Every event is passed on to the base class, so nothing is held back from its
// receiver.
bool MainFrame::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::Hide || !watched->isWidgetType())
        return QMainWindow::eventFilter(watched, e);
    auto* closing = static_cast<QWidget*>(watched);
    // Just a modal window with a parent has an owner to return to; for anything else owner is
    // null, the loop below does not run and nothing is scheduled.
    QWidget* owner = closing->isWindow() && closing->isModal() && closing->parentWidget() ? closing->parentWidget()->window() : nullptr;
    bool ours = false;
    // The climb goes through parent windows too, so a message opened from a dialog of this frame
    // counts as the frame's own.
    for (QWidget* w = owner; w && !ours; w = w->parentWidget())
        ours = w == this;
    // The work waits for the next turn of the event loop, because the dialog is still in the
    // middle of closing at this point. With owner as the context object, the call is dropped if
    // owner is deleted before then.
    if (ours)
        QTimer::singleShot(0, owner, [owner] {
            // The window on top of the ones still open takes it.
            QWidget* to = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : owner;
            // If some window of the program is active already, it keeps the keyboard; activating
            // another would take it away from the user.
            if (to->isVisible() && !QApplication::activeWindow())
                to->activateWindow();
        });
    return QMainWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------
// Bars and menus

void MainFrame::BuildBars()
{
    // One tool of a bar. The key becomes the action's object name and the argument of BBarCommand,
    // and group puts a separator before the tool.
    struct T {
        const char* key;
        const char* caption;
        const char* tip;
        bool group;
    };
    auto addTools = [this](QToolBar* bar, std::initializer_list<T> tools) {
        for (const T& t : tools) {
            if (t.group)
                bar->addSeparator();
            QAction* a = bar->addAction(t.caption);
            a->setObjectName(t.key);
            a->setToolTip(t.tip);
            // The lambda holds its own copy of the key, since t refers to a list that is gone when
            // addTools returns.
            const std::string k = t.key;
            connect(a, &QAction::triggered, this, [this, k] { BBarCommand(k); });
        }
    };
    BBar = addToolBar("Standard");
    BBar->setObjectName("BBar");
    // Keys are compared exactly, with case and blanks, by Tool, ChangesSheet and the tables at the
    // top. Renaming one means renaming it in each of those.
    addTools(BBar, {{"new", "&New", "New", false},
                    {"open", "&Open", "Open", false},
                    {"save", "&Save", "Save", false},
                    {"print", "Print...", "Print", true},
                    {"printpreview", "Print Preview", "Print Preview", false},
                    {"miCut", "C&ut", "Cut", true},
                    {"miCopy", "C&opy", "Copy", false},
                    {"miPaste", "&Paste", "Paste", false},
                    {"Format Painter", "&Format Painter", "Format Painter", false},
                    {"Sum", "Sum", "Sum", true},
                    {"SortA", "SortA", "Sort Ascending", false},
                    {"SortD", "SortD", "Sort Descending", false},
                    {"Chart", "Chart", "Chart Drawing Mode", true},
                    {"Draw", "Draw", "Draw", false}});
    BBar->addSeparator();
    Zoom = new QComboBox(BBar);
    Zoom->setObjectName("Zoom");
    Zoom->setEditable(true);
    // A zoom typed is the zoom typed: it joins no list and is completed to no step of it.
    Zoom->setInsertPolicy(QComboBox::NoInsert);
    Zoom->setCompleter(nullptr);
    Zoom->setToolTip("Zoom");
    // addWidget wraps the box in an action, and naming that action lets Tool find the box by its
    // key like any other tool.
    BBar->addWidget(Zoom)->setObjectName("Zoom");
    addTools(BBar, {{"DiDoraz", "DiDoraz", "Customizable Charts", true}, {"Help", "&Help", "Help", true}});
    // Being checkable also decides which tools EnableEditButtons releases, so a tool that shows a
    // pressed state belongs in this list.
    for (const char* k : {"Format Painter", "Chart", "Draw"})
        Tool("BBar", k)->setCheckable(true);

    // Each bar has a row of its own, so that every tool is in reach at the window's size.
    addToolBarBreak();
    EBar = addToolBar("Formatting");
    EBar->setObjectName("EBar");
    miFont = new QComboBox(EBar);
    miFont->setObjectName("miFont");
    miFont->setEditable(true);
    // The boxes keep their widths whatever the longest font name.
    miFont->setFixedWidth(164);
    miFont->setToolTip("Font Name");
    EBar->addWidget(miFont)->setObjectName("miFont");
    miFontSize = new QComboBox(EBar);
    miFontSize->setObjectName("miFontSize");
    miFontSize->setEditable(true);
    miFontSize->setToolTip("Font Size");
    // Wide enough for a size with its half point ("10.5") beside the drop-down button.
    miFontSize->setMinimumContentsLength(4);
    miFontSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    EBar->addWidget(miFontSize)->setObjectName("miFontSize");
    addTools(EBar, {{"miBold", "&Bold", "Bold", true},
                    {"miItalic", "&Italic", "Italic", false},
                    {"miUnderline", "&Underline", "Underline", false},
                    {"miLeft", "&Left", "Left", true},
                    {"miCenter", "&Center", "Center", false},
                    {"miRight", "&Right", "Right", false},
                    {"Across", "Across", "Center Across Cells", false}});
    // The formatting bar's number styles, borders and colour go on in a row of their own: the
    // whole bar is wider than a screen 1024 pixels wide.
    addToolBarBreak();
    EBar2 = addToolBar("Formatting (styles)");
    EBar2->setObjectName("EBar2");
    addTools(EBar2, {{"Currency Style", "Currency Style", "Currency Style", false},
                     {"Percent Style", "Percent Style", "Percent Style", false},
                     {"Comma Style", "Comma Style", "Comma Style", false},
                     {"Border Style", "Border Style", "Border Style", true},
                     {"Cell Color", "Cell Color", "Cell Color", false}});
    // Qt flips a checkable action before it sends triggered, so the tool already shows its new
    // state when BBarCommand runs.
    for (const char* k : {"miBold", "miItalic", "miUnderline", "miLeft", "miCenter", "miRight", "Across"})
        Tool("EBar", k)->setCheckable(true);
    // This signal comes for each key typed and also when code changes the text. SyncFontBoxes
    // therefore raises FontBoxSyncing while it fills the two font boxes.
    connect(miFont, &QComboBox::currentTextChanged, this, [this] { BBarBoxChange("miFont"); });
    connect(miFontSize, &QComboBox::currentTextChanged, this, [this] { BBarBoxChange("miFontSize"); });
    // The zoom is taken when a step of the list is chosen, and a typed one when its entry ends
    // (Enter, or the keyboard leaving the box), not at each key: "150" passes "1" and "15" on its
    // way.
    connect(Zoom, &QComboBox::activated, this, [this] { BBarBoxChange("Zoom"); });
    connect(Zoom->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter and can come again when the keyboard leaves the box. The
        // modified mark tells a typed entry from text set by code or chosen from the list, which
        // has been dealt with already.
        if (!Zoom->lineEdit()->isModified())
            return;
        // The mark is cleared before the zoom is applied, so that a second signal, should the
        // change move the keyboard away, finds nothing left to do.
        Zoom->lineEdit()->setModified(false);
        BBarBoxChange("Zoom");
    });

    // The status-bar descriptions of the standard and formatting tools.
    for (const auto& [key, description] : std::initializer_list<std::pair<const char*, const char*>>{
             {"new", "Creates a new, blank file"},
             {"open", "Opens or finds a file"},
             {"save", "Saves current active file"},
             {"print", "Print current file"},
             {"printpreview", "Print preview current file"},
             {"miCut", "Cut current selection to clipboard"},
             {"miCopy", "Copy current selection to clipboard"},
             {"miPaste", "Paste clipboard contents into document"},
             {"miBold", "Set current style to bold"},
             {"miItalic", "Set current style to italic"},
             {"miUnderline", "Set current style to underlined"},
             {"miLeft", "Align left"},
             {"miCenter", "Align center"},
             {"miRight", "Align right"}}) {
        // Each key is looked for in all three bars, as the list does not say which bar holds it.
        // Actions made by a bar are its direct children, which is why that search is enough.
        for (QToolBar* bar : {BBar, EBar, EBar2})
            if (QAction* a = bar->findChild<QAction*>(key, Qt::FindDirectChildrenOnly))
                a->setStatusTip(description);
    }
    miFont->setStatusTip(QStringLiteral("Change font"));
    miFontSize->setStatusTip(QStringLiteral("Change font size"));

    addToolBarBreak();
    DBar = addToolBar("Drawing and Forms");
    DBar->setObjectName("DBar");
    BuildDrawBar();
    // The bar starts hidden to agree with its View menu item, which BuildMenus makes unticked.
    DBar->hide();

    // The context menu uses the toolbar's keys and the same BBarCommand, so a command behaves
    // alike from both places. Tool finds its items under the bar name "RClick".
    RClick = new QMenu(this);
    RClick->setObjectName("RClick");
    for (const auto& [key, caption] : std::initializer_list<std::pair<const char*, const char*>>{
             {"miCut", "C&ut"}, {"miCopy", "C&opy"}, {"miPaste", "&Paste"}, {"clear", "Clear"},
             {"Insert", "Insert..."}, {"Delete", "Delete..."}, {"Format Cells", "Format Cells"}}) {
        if (std::string(key) == "Insert" || std::string(key) == "Format Cells")
            RClick->addSeparator();
        QAction* a = RClick->addAction(caption);
        a->setObjectName(key);
        if (std::string(key) == "clear")
            a->setStatusTip(QStringLiteral("Clear current selection"));
        else if (QAction* same = BBar->findChild<QAction*>(key, Qt::FindDirectChildrenOnly))
            a->setStatusTip(same->statusTip()); // cut, copy and paste read as on the toolbar
        const std::string k = key;
        connect(a, &QAction::triggered, this, [this, k] { BBarCommand(k); });
    }
}

// Builds the menu bar from tables, in the order in which the entries show. A submenu appears where
// its addMenu call stands between two addItems calls on its parent: Fill and Clear come after Sort
// and before Delete. Moving a call therefore moves the entry.
void MainFrame::BuildMenus()
{
    struct M {
        const char* name;
        const char* caption;
        const char* shortcut;
        int start; // 0 nothing, 1 disabled, 2 checked, 3 unchecked (checkable)
    };
    auto addMenu = [this](QMenu* into, const char* name, const char* caption) {
        QMenu* m = into ? into->addMenu(caption) : menuBar()->addMenu(caption);
        m->setObjectName(name);
        // The menu's own action gets the name as well, so Item can find a whole submenu and enable
        // or disable it like a single entry.
        m->menuAction()->setObjectName(name);
        return m;
    };
    auto addItems = [this](QMenu* m, std::initializer_list<M> items) {
        for (const M& i : items) {
            // A caption of "-" stands for a separator. It keeps its name, so it can be looked up,
            // but is connected to no command.
            if (std::string(i.caption) == "-") {
                m->addSeparator()->setObjectName(i.name);
                continue;
            }
            QAction* a = m->addAction(i.caption);
            a->setObjectName(i.name);
            if (*i.shortcut)
                a->setShortcut(QKeySequence(i.shortcut));
            if (i.start == 1)
                a->setEnabled(false);
            if (i.start >= 2) {
                a->setCheckable(true);
                a->setChecked(i.start == 2);
            }
            const std::string n = i.name;
            // Just triggered is connected, which setChecked does not send. Code can therefore set
            // the ticks of View and Protection without running their commands.
            connect(a, &QAction::triggered, this, [this, n] { MenuCommand(n); });
        }
    };
    QMenu* file = addMenu(nullptr, "mnuFile", "&File");
    addItems(file, {{"mnuFileNew", "&New", "Ctrl+N", 0},
                    {"mnuFileOpen", "&Open...", "Ctrl+O", 0},
                    {"mnuFileClose", "&Close", "", 0},
                    {"mnuFileSave", "&Save", "Ctrl+S", 0},
                    {"mnuFileSaveAs", "Save &As...", "", 0},
                    {"mnuFileSep1", "-", "", 0},
                    {"mnuFilePageSetup", "Pa&ge Setup...", "", 0},
                    {"mnuFilePrintPreview", "Print Pre&view", "", 0},
                    {"mnuFilePrint", "&Print...", "Ctrl+P", 0},
                    {"mnuFileSep2", "-", "", 0},
                    {"mnuFileExit", "E&xit", "", 0}});
    if (QAction* saveAs = file->findChild<QAction*>("mnuFileSaveAs"))
        saveAs->setStatusTip(QStringLiteral("Saves current file with a new name"));
    QMenu* edit = addMenu(nullptr, "mnuEdit", "&Edit");
    addItems(edit, {{"mnuEditCut", "Cu&t", "Ctrl+X", 0},
                    {"mnuEditCopy", "&Copy", "Ctrl+C", 0},
                    {"mnuEditPast", "&Paste", "Ctrl+V", 0},
                    {"mnuEditPasteSpecial", "Paste &Special", "", 1},
                    {"mnuEditCopyCellFormat", "Cop&y Cell Format", "", 0},
                    {"mnuEditSep1", "-", "", 0},
                    {"mnuEditPolygonPoints", "Polygo&n Points", "", 1},
                    {"mnuEditSelectAllObjects", "Select All &Objects", "", 1},
                    {"mnuEditSep2", "-", "", 0},
                    {"mnuEditSort", "So&rt...", "", 0}});
    QMenu* fill = addMenu(edit, "mnuEditFill", "F&ill");
    addItems(fill, {{"mnuEditFillDown", "&Down", "Ctrl+D", 0}, {"mnuEditFillRight", "&Right", "Ctrl+R", 0}});
    QMenu* clear = addMenu(edit, "mnuEditClear", "Cle&ar");
    addItems(clear, {{"mnuEditClearAll", "&All", "", 0},
                     {"mnuEditClearFormats", "&Formats", "", 0},
                     {"mnuEditClearContents", "&Contents", "Del", 0}});
    addItems(edit, {{"mnuEditDelete", "&Delete...", "", 0},
                    {"mnuEditDeleteSheet", "De&lete Sheet", "", 1},
                    {"mnuEditSep3", "-", "", 0},
                    {"mnuEditFind", "&Find...", "Ctrl+F", 0},
                    {"mnuEditReplace", "R&eplace", "Ctrl+H", 0},
                    {"mnuEditGoTo", "&Go To", "Ctrl+G", 0}});
    // aboutToShow comes each time before the menu opens, so the handler can bring the items up to
    // date. Insert, Format and Window have handlers of their own connected in the same way.
    connect(edit, &QMenu::aboutToShow, this, [this] { EditMenuOpening(); });
    QMenu* view = addMenu(nullptr, "mnuView", "&View");
    QMenu* bars = addMenu(view, "mnuViewToolbars", "&Toolbars");
    addItems(bars, {{"mnuViewToolbarsStandard", "&Standard", "", 2},
                    {"mnuViewToolbarsFormatting", "&Formatting", "", 2},
                    {"mnuViewToolbarsDrawing", "&Drawing and Forms", "", 3}});
    addItems(view, {{"mnuViewFormulaBar", "&Formula Bar", "", 2}, {"mnuViewStatusBar", "&Status Bar", "", 2}});
    QMenu* insert = addMenu(nullptr, "mnuInsert", "&Insert");
    addItems(insert, {{"mnuInsertCells", "C&ells...", "", 0},
                      {"mnuInsertRows", "&Rows", "", 0},
                      {"mnuInsertColumns", "&Columns", "", 0},
                      {"mnuInsertWorksheet", "&Worksheet", "", 0},
                      {"mnuInsertChart", "C&hart", "", 0},
                      {"mnuInsertSep1", "-", "", 0},
                      {"mnuInsertPageBreak", "Page &Break", "", 0},
                      {"mnuInsertName", "&Name...", "", 0},
                      {"mnuInsertSep2", "-", "", 0}});
    QMenu* drawing = addMenu(insert, "mnuInsertDrawingObject", "&Drawing Object");
    QMenu* forms = addMenu(insert, "mnuInsertFormsObject", "&Forms Object");
    BuildObjectMenus(drawing, forms);
    addItems(insert, {{"mnuInsertSep3", "-", "", 0}, {"mnuInsertCancel", "C&ancel Insert Object", "", 1}});
    connect(insert, &QMenu::aboutToShow, this, [this] { InsertMenuOpening(); });
    QMenu* format = addMenu(nullptr, "mnuFormat", "F&ormat");
    addItems(format, {{"mnuFormatCells", "C&ells...", "", 0}});
    QMenu* row = addMenu(format, "mnuFormatRow", "&Row");
    addItems(row, {{"mnuFormatRowHeight", "H&eight...", "", 0},
                   {"mnuFormatRowHide", "&Hide", "", 0},
                   {"mnuFormatRowUnhide", "&Unhide", "", 0},
                   {"mnuFormatRowDefaultHgt", "&Default Height...", "", 0}});
    QMenu* col = addMenu(format, "mnuFormatColumn", "&Column");
    addItems(col, {{"mnuFormatColumnWidth", "&Width...", "", 0},
                   {"mnuFormatColumnAutoFit", "&AutoFit Selection", "", 0},
                   {"mnuFormatColumnHide", "&Hide", "", 0},
                   {"mnuFormatColumnUnhide", "&Unhide", "", 0},
                   {"mnuFormatColumnDefaultWdt", "&Default Width...", "", 0}});
    QMenu* sheetMenu = addMenu(format, "mnuFormatSheet", "S&heet");
    addItems(sheetMenu, {{"mnuFormatSheetProperties", "&Properties...", "", 0}, {"mnuFormatSheetProtection", "P&rotection", "", 3}});
    QMenu* printing = addMenu(format, "mnuFormatPrinting", "&Printing");
    addItems(printing, {{"mnuFormatPrintArea", "Set Print &Area", "", 0}, {"mnuFormatPrintTitles", "Set Print &Titles", "", 0}});
    addItems(format, {{"mnuFormatSep1", "-", "", 0},
                      {"mnuFormatFreezePanes", "&Freeze Panes", "", 1},
                      {"mnuFormatDefaultFont", "&Default Font...", "", 0},
                      {"mnuFormatSep2", "-", "", 0},
                      {"mnuFormatObject", "&Object...", "", 1},
                      {"mnuFormatBringToFront", "&Bring To Front", "", 1},
                      {"mnuFormatSendToBack", "&Send To Back", "", 1}});
    connect(format, &QMenu::aboutToShow, this, [this] { FormatMenuOpening(); });
    QMenu* tools = addMenu(nullptr, "mnuTools", "&Tools");
    addItems(tools, {{"mnuToolsRecalc", "Recalc", "F9", 0}, {"mnuToolsOptions", "&Options...", "", 0}});
    // The menu band's Tools command: the rows of the selection in ascending order.
    QAction* sortA = tools->addAction("Sort");
    // This is a second action with the toolbar tool's key. Tool searches the bars and Item the
    // menus, so disabling the toolbar's SortA, as Timer1 does, leaves this one as it is.
    sortA->setObjectName("SortA");
    sortA->setToolTip("Sort Ascending");
    connect(sortA, &QAction::triggered, this, [this] { BBarCommand("SortA"); });
    QMenu* window = addMenu(nullptr, "mnuWindow", "&Window");
    addItems(window, {{"mnuWindowNew", "&New Window", "", 0},
                      {"mnuWindowCascade", "&Cascade", "", 0},
                      {"mnuWindowTile", "&Tile", "", 0},
                      {"mnuWindowArrangeIcons", "&Arrange Icons", "", 0}});
    connect(window, &QMenu::aboutToShow, this, [this] { WindowMenuOpening(); });
    // The Help menu holds the help tools of the menu band: the window's own page, the list of
    // worksheet functions, the contents and a search of the help pages.
    QMenu* help = addMenu(nullptr, "mnuHelp", "&Help");
    // These entries go to BBarCommand with their keys, not to MenuCommand as the items made by
    // addItems do.
    for (const auto& [key, caption, tip] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"Help", "Screen &Help", "Help"},
             {"Functions", "Functions", "Functions"},
             {"miHContents", "&Contents", "Help Contents"},
             {"miHSearch", "&Search", "Search"}}) {
        QAction* a = help->addAction(caption);
        a->setObjectName(key);
        a->setToolTip(tip);
        const std::string k = key;
        connect(a, &QAction::triggered, this, [this, k] { BBarCommand(k); });
    }
    // Menus hide the tool tips of their items unless told otherwise. This comes last so that it
    // reaches every menu made above, submenus included.
    for (QMenu* m : menuBar()->findChildren<QMenu*>())
        m->setToolTipsVisible(true);
}

// Looks a tool up by bar and key and gives null for an unknown bar or key. "EBar" stands for both
// of its rows: "Cell Color" is not in EBar and is then found in EBar2. Callers that use the result
// unchecked rely on their keys being in the tables of BuildBars.
QAction* MainFrame::Tool(const std::string& bar, const std::string& key) const
{
    // The formatting bar "EBar" lies in two rows.
    const std::vector<QWidget*> bars = bar == "BBar"     ? std::vector<QWidget*>{BBar}
                                       : bar == "EBar"   ? std::vector<QWidget*>{EBar, EBar2}
                                       : bar == "DBar"   ? std::vector<QWidget*>{DBar}
                                       : bar == "RClick" ? std::vector<QWidget*>{RClick}
                                                         : std::vector<QWidget*>{};
    for (QWidget* w : bars)
        for (QAction* a : w->actions())
            if (a->objectName().toStdString() == key)
                return a;
    return nullptr;
}

// The first pass covers actions owned by the menu bar or its menus. The second goes through what
// the menus list, which also finds an action shown in a menu but owned by another object. Null
// means that no such item exists, as before BuildMenus has run.
QAction* MainFrame::Item(const std::string& name) const
{
    for (QAction* a : menuBar()->findChildren<QAction*>())
        if (a->objectName().toStdString() == name)
            return a;
    for (QMenu* m : menuBar()->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (a->objectName().toStdString() == name)
                return a;
    return nullptr;
}

// Sets the pressed look without running the command. A tool that is not there is ignored, and a
// plain one becomes checkable the first time it has to show as pressed, because Qt shows no
// checked state otherwise.
void MainFrame::SetPressed(const std::string& bar, const std::string& key, bool pressed)
{
    if (QAction* a = Tool(bar, key)) {
        if (!a->isCheckable() && pressed)
            a->setCheckable(true);
        a->setChecked(pressed);
    }
}

// ---------------------------------------------------------------------------------------------
// Worksheet operations

frmMDIChild* MainFrame::ActiveChild() const
{
    // activeSubWindow gives null while the program itself is not the active one, whereas
    // currentSubWindow still names the window last worked in. Asking for the latter first lets
    // timers and dialogs find their worksheet then too.
    QMdiSubWindow* sub = mdi->currentSubWindow();
    if (!sub)
        sub = mdi->activeSubWindow();
    // The cast gives null for a subwindow that holds something other than a worksheet window, so
    // callers have to check the result.
    return sub ? qobject_cast<frmMDIChild*>(sub->widget()) : nullptr;
}

bool MainFrame::IsSheetActive() const { return ActiveChild() != nullptr; }

// The pointer leads into a page of the active window and ends with it. Fetch it again for each
// command instead of keeping it.
sheet::Worksheet* MainFrame::ActiveSheet() const
{
    frmMDIChild* c = ActiveChild();
    return c ? &c->sheet() : nullptr;
}

// Gives the new window, or null after telling the user when it could not be made. The constructor
// of frmMDIChild throws once the workbook numbers run out, and the handler below takes this and
// any other standard exception.
frmMDIChild* MainFrame::NewSheetWindow()
{
    try {
        auto* child = new frmMDIChild(*this);
        QMdiSubWindow* sub = mdi->addSubWindow(child);
        // The subwindow owns the child, so closing it deletes the workbook window along with it.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
        mdi->setActiveSubWindow(sub);
        child->ss->setFocus(); // typing goes into the sheet's active cell
        // The boxes and tools show the new sheet's active cell (its window was no child yet when
        // its sheet first showed it).
        SyncFontBoxes();
        SyncFormatBar();
        SyncProtection();
        return child;
    } catch (const std::exception&) {
        ShowMessage("Unable to create new worksheet.", this);
        return nullptr;
    }
}

void MainFrame::SheetClear()
{
    // With graphical objects selected, clearing removes them.
    if (DrawLayer* layer = ActiveLayer(); layer && layer->DeleteObjects())
        return;
    if (frmMDIChild* c = ActiveChild()) {
        // A refusal is shown to the user, and the view is refreshed in either case.
        if (const Status s = c->sheet().Clear(c->sheet().Selection(), 1); !s)
            ShowMessage(s.message(), this);
        c->Refresh();
    }
}

void MainFrame::SheetCopy()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    const sheet::Range r = c->sheet().Selection();
    // The cells are kept twice: clip_ holds them as this program knows them, and clipText_ is the
    // text that goes to the system clipboard. SheetPaste uses clip_ as long as the clipboard still
    // holds that very text. Replacing clip_ also drops a cut that was pending.
    clip_ = c->sheet().CopyCells(r);
    clipText_ = c->sheet().CopyText(r);
    cutEndedByEdit_ = false;
    QApplication::clipboard()->setText(QString::fromStdString(clipText_));
    ShowCutMarks(); // a cut pending before is over
}

void MainFrame::SheetCut()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    // The cells move when they are pasted.
    SheetCopy();
    // SheetCopy has just filled clip_, as the active window was checked above. Setting cut turns
    // that copy into a pending move; the marks are drawn again because SheetCopy drew them before
    // the flag was set.
    clip_->cut = true;
    ShowCutMarks();
}

void MainFrame::SheetPaste()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    // This must come before the clipboard is read: ending a stale cut empties the clipboard, and
    // text read earlier would be pasted as if the cut still held.
    EndStaleCut();
    const std::string board = QApplication::clipboard()->text().toStdString();
    // Cells copied here come back with their formulas and formats; other text is read as typed,
    // its figures in the user's form as the tables of the other windows paste theirs ("1.234,56"
    // under a German locale), and a text spelling an error's name stays that text.
    const bool ours = clip_ && board == clipText_;
    const std::string text = ours ? board : SheetFigures(board, sheet::EntryNumber);
    if (ours) {
        // The question is asked before anything changes, so a refused paste leaves the sheet and a
        // pending cut as they were.
        if (const Status s = ws.CanPaste(ws.ActiveRow(), ws.ActiveCol(), *clip_); !s) {
            ShowMessage(s.message(), this);
            return;
        }
        const sheet::Range done = ws.PasteCells(ws.ActiveRow(), ws.ActiveCol(), *clip_);
        if (clip_->cut) { // moved: pasting again copies the cells from their new place
            // clipText_ stays as it is, so the unchanged text on the clipboard still leads back to
            // clip_ at the next paste.
            clip_ = ws.CopyCells(done);
            ShowCutMarks();
        }
    } else if (!text.empty()) {
        // Both checks work on the size of the block and run before the first cell is written. A
        // block of 2 rows and 3 columns pasted at B3 covers rows 3 to 4 and columns 2 to 4, hence
        // the "- 1" in the range below.
        const auto [rows, cols] = sheet::TextBlockSize(text);
        if (const Status s = sheet::PasteFits(ws.ActiveRow(), ws.ActiveCol(), rows, cols); !s) {
            ShowMessage(s.message(), this);
            return;
        }
        if (const Status s = ws.ChangesWholeArrays({ws.ActiveRow(), ws.ActiveCol(), ws.ActiveRow() + rows - 1, ws.ActiveCol() + cols - 1});
            !s) {
            ShowMessage(s.message(), this);
            return;
        }
        sheet::Worksheet::TextCut cut;
        // The place is noted before the paste, so the loop below counts from the cell pasted into
        // even if the active cell changes.
        const int row = ws.ActiveRow(), col = ws.ActiveCol();
        ws.PasteText(row, col, text, &cut);
        // A pasted date shows as a typed one does: its column widens to it.
        const std::vector<std::vector<std::string>> fields = sheet::TextBlockFields(text);
        for (size_t i = 0; i < fields.size(); ++i)
            for (size_t j = 0; j < fields[i].size(); ++j)
                c->model().FitTypedDate(row + static_cast<int>(i), col + static_cast<int>(j), fields[i][j]);
        c->Refresh();
        // The notice comes after the refresh, so the pasted cells are already on view behind it.
        if (cut.cells > 0)
            ShowMessage(cut.Notice(), this);
        return;
    } else {
        ShowMessage(NothingToPaste(), this);
    }
    c->Refresh();
}

// Picks the message by whether the last cut was ended by an edit. EndStaleCut sets that flag and
// the next SheetCopy clears it.
std::string MainFrame::NothingToPaste() const
{
    return cutEndedByEdit_ ? "The cut was ended by a change of its sheet made after the cells were cut, so nothing was moved "
                             "and the clipboard holds nothing to paste: cut the cells again."
                           : "The clipboard holds nothing to paste.";
}

// The cells of ws waiting to be moved, or nothing. The serial number ties the cut to its sheet,
// and the edit count must still be the one noted with the cells, so a single edit of that sheet
// ends the cut. Row 2, column 2 with 3 rows and 2 columns gives the range 2, 2, 4, 3, which is
// B2:C4.
std::optional<sheet::Range> MainFrame::PendingCut(const sheet::Worksheet& ws) const
{
    if (!clip_ || !clip_->cut || clip_->from != ws.Serial() || clip_->edits != ws.Edits())
        return std::nullopt;
    return sheet::Range{clip_->row, clip_->col, clip_->row + clip_->rows - 1, clip_->col + clip_->cols - 1};
}

// Finds the cut cells' sheet by its serial number among the pages of all open windows. No pointer
// is kept, because the tab or its window can go while the cut is pending; null then means the
// sheet is gone.
const sheet::Worksheet* MainFrame::cutSheet() const
{
    if (!clip_ || !clip_->cut)
        return nullptr;
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (auto* c = qobject_cast<frmMDIChild*>(sub->widget()))
            for (int i = 0; i < c->PageCount(); ++i)
                if (c->Page(i).ws.Serial() == clip_->from)
                    return &c->Page(i).ws;
    return nullptr;
}

// Drops a pending cut and does nothing when clip_ holds a plain copy.
void MainFrame::EndCut()
{
    if (!clip_ || !clip_->cut)
        return;
    QClipboard* board = QApplication::clipboard();
    // The clipboard is emptied just when it still holds the cut cells' text; text another program
    // has put there since is left alone.
    if (board->text().toStdString() == clipText_)
        board->clear();
    clip_.reset();
    clipText_.clear();
    // clip_ has to be reset before this, so that the layers find no cut when they draw again.
    ShowCutMarks();
}

void MainFrame::EndStaleCut()
{
    if (!clip_ || !clip_->cut)
        return;
    const sheet::Worksheet* ws = cutSheet();
    // A cut is stale when its sheet is gone or has been edited since. Both end it.
    if (!ws || !PendingCut(*ws)) {
        EndCut();
        // Set after EndCut and true just for an edited sheet. A cut whose sheet was closed or
        // deleted gets the plain message about an empty clipboard.
        cutEndedByEdit_ = ws != nullptr;
    }
}

void MainFrame::ShowCutMarks()
{
    // Every page of every window is redrawn, since the cut may have been made in a window that is
    // no longer active. update() merely asks for a repaint, so several calls in a row cost little.
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (auto* c = qobject_cast<frmMDIChild*>(sub->widget()))
            for (int i = 0; i < c->PageCount(); ++i)
                if (DrawLayer* layer = c->Page(i).draw)
                    layer->update();
}

void MainFrame::ApplyPaintedFormats()
{
    frmMDIChild* c = ActiveChild();
    // Refused comes last in the condition, so its message appears just when there is a sheet and
    // there are cells whose formats could be applied.
    if (!c || !clip_ || Refused())
        return;
    c->sheet().PaintFormats(c->sheet().Selection(), *clip_);
    c->Refresh();
}

// Pastes text at a given cell instead of the active one. False means that nothing was pasted:
// there is no sheet, it is protected, or the block would change part of an array formula. A notice
// about cut cells still counts as success.
bool MainFrame::PasteText(int row, int col, const std::string& text)
{
    frmMDIChild* c = ActiveChild();
    if (!c || Refused())
        return false;
    sheet::Worksheet& ws = c->sheet();
    const auto [rows, cols] = sheet::TextBlockSize(text);
    // The checked block is clipped at the sheet's edge. Ten rows starting three rows above the
    // last one would end six rows past it and are checked up to the last row.
    if (const Status s = ws.ChangesWholeArrays({row, col, std::min(sheet::kMaxRows, row + rows - 1), std::min(sheet::kMaxCols, col + cols - 1)});
        !s) {
        ShowMessage(s.message(), this);
        return false;
    }
    // The selection moves after the checks, so a refused paste leaves it where it was.
    ws.SetSelection(row, col, row, col);
    sheet::Worksheet::TextCut cut;
    // The tables show their figures in the user's form; the worksheet reads figures in its own.
    ws.PasteText(row, col, SheetFigures(text, sheet::EntryNumber), &cut, sheet::Worksheet::PieceAs::FigureOrText);
    c->Refresh();
    if (cut.cells > 0)
        ShowMessage(cut.Notice(), this);
    return true;
}

// Clears every cell of the active sheet, whatever is selected, and does not ask the drawing layer
// about selected objects as SheetClear does. False means that there is no sheet or that it is
// protected.
bool MainFrame::ClearSheet()
{
    frmMDIChild* c = ActiveChild();
    if (!c || Refused())
        return false;
    c->sheet().Clear({1, 1, sheet::kMaxRows, sheet::kMaxCols}, 1);
    c->Refresh();
    return true;
}

void MainFrame::SyncFormatBar()
{
    sheet::Worksheet* ws = ActiveSheet();
    if (!ws)
        return;
    const sheet::Range r = ws->Selection();
    // A property is read for the whole selection: mixed values give none.
    std::optional<int> align;
    bool bold = true, italic = true, underline = true, mixed = false;
    // At most the first 201 rows and 51 columns of the selection are read, 10,251 cells, so
    // selecting whole columns stays quick. A format that differs beyond them does not count.
    for (int row = r.r1; row <= std::min(r.r2, r.r1 + 200); ++row)
        for (int col = r.c1; col <= std::min(r.c2, r.c1 + 50); ++col) {
            const sheet::CellFormat& f = ws->Format(row, col);
            // The first cell sets the alignment to compare with. One cell that differs makes the
            // selection mixed, and then no alignment tool is pressed; bold, italic and underline
            // each need every cell read to have them.
            if (!align)
                align = f.hAlign;
            else if (*align != f.hAlign)
                mixed = true;
            bold = bold && f.bold;
            italic = italic && f.italic;
            underline = underline && f.underline;
        }
    // All four are released first, because at most one of them may be pressed afterwards and the
    // selection may call for none.
    for (const char* k : {"miLeft", "miRight", "miCenter", "Across"})
        SetPressed("EBar", k, false);
    if (align && !mixed) {
        // An alignment without a tool gives no key. Cells that all hold 3 press Center, while
        // cells holding 2 and 4 are mixed and press nothing.
        const char* key = *align == 2 ? "miLeft" : *align == 3 ? "miCenter" : *align == 4 ? "miRight" : *align == 7 ? "Across" : nullptr;
        if (key)
            SetPressed("EBar", key, true);
    }
    SetPressed("EBar", "miBold", bold);
    SetPressed("EBar", "miItalic", italic);
    SetPressed("EBar", "miUnderline", underline);
}

void MainFrame::SyncFontBoxes()
{
    sheet::Worksheet* ws = ActiveSheet();
    if (!ws)
        return;
    const sheet::CellFormat& f = ws->Format(ws->ActiveRow(), ws->ActiveCol());
    // A cell without a font of its own is in the sheet's default font.
    const sheet::Worksheet::Font& d = ws->DefaultFont;
    const QString name = QString::fromStdString(!f.fontName.empty() ? f.fontName : !d.name.empty() ? d.name : font().family().toStdString());
    // The size is looked for in the cell, then in the sheet's default font, then in the window's
    // font, as the name is. All are twentieths of a point: a window font of 9 points becomes 180,
    // and a cell with 210 shows as "10.5" below.
    const int size = f.fontSize > 0 ? f.fontSize : d.size > 0 ? d.size : static_cast<int>(std::lround(font().pointSizeF() * 20));
    sheet::SheetState& shared = sheet::SheetShared();
    // Changing the boxes sends the same signals as a choice by the user. The flag covers the whole
    // stretch down to the last line, so a return added between the two would leave it set.
    shared.FontBoxSyncing = true;
    // A font the system lacks is drawn with a substitute; the box still names the cell's own.
    const int i = miFont->findText(name, Qt::MatchFixedString);
    // The search ignores letter case and gives -1 for a name not in the list. That index leaves no
    // entry chosen, and the name is then written into the box itself.
    miFont->setCurrentIndex(i);
    if (i < 0)
        miFont->setEditText(name);
    miFontSize->setEditText(QString::number(size / 20.0));
    shared.FontBoxSyncing = false;
}

// With kind "E" the value enables or disables the tools; with another kind, "C" in the calls here,
// it presses or releases them. The two font boxes have no pressed state and react to "E" alone.
void MainFrame::EnableFormatBar(const std::string& kind, bool value)
{
    for (const char* k : kFormatTools) {
        if (std::string(k) == "miFont" || std::string(k) == "miFontSize") {
            if (kind == "E")
                (std::string(k) == "miFont" ? miFont : miFontSize)->setEnabled(value);
            continue;
        }
        if (kind == "E")
            Tool("EBar", k)->setEnabled(value);
        else
            SetPressed("EBar", k, value);
    }
}

// Works like EnableFormatBar for the drawing bar. Each key of kDrawTools must have a tool there,
// since "E" uses it without a null check.
void MainFrame::EnableDrawBar(const std::string& kind, bool value)
{
    for (const char* k : sheetwin::kDrawTools) {
        if (kind == "E")
            Tool("DBar", k)->setEnabled(value);
        else
            SetPressed("DBar", k, value);
    }
}

void MainFrame::EnableEditButtons(const std::string& kind, bool value)
{
    for (const char* k : kEditTools) {
        if (std::string(k) == "Zoom") {
            if (kind == "E")
                Zoom->setEnabled(value);
            continue;
        }
        QAction* a = Tool("BBar", k);
        if (kind == "E") {
            // Unlike the other two bars, this one does not press through SetPressed, which would
            // turn a plain command such as Copy into a checkable one. Just the tools that are
            // checkable already follow the value.
            a->setEnabled(value);
        } else if (a->isCheckable()) {
            a->setChecked(value);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Timers

void MainFrame::Timer1_Timer()
{
    // This runs first because it can empty the clipboard, from which the state of Paste is read at
    // the end of the same pass.
    EndStaleCut(); // Paste has nothing to move once the cut cells' sheet changed
    // Without a worksheet the tools are released but not disabled, and the pass ends before the
    // state of Paste is looked at.
    if (!IsSheetActive()) {
        EnableFormatBar("C", false);
        EnableEditButtons("C", false);
        EnableDrawBar("C", false);
        return;
    }
    // Sum and the sorts are off while exactly one object is selected and on again with none or
    // several. The formatting bar is switched on in the second branch alone; the first leaves it
    // as it is.
    if (SelectedObjects() == 1) {
        for (const char* k : {"Sum", "SortA", "SortD"})
            Tool("BBar", k)->setEnabled(false);
    } else {
        EnableFormatBar("E", true);
        for (const char* k : {"Sum", "SortA", "SortD"})
            Tool("BBar", k)->setEnabled(true);
    }
    const bool canPaste = !QApplication::clipboard()->text().isEmpty();
    Tool("BBar", "miPaste")->setEnabled(canPaste);
}

void MainFrame::Timer2_Timer()
{
    Timer2->stop();
    // An unset hook is passed over, so the frame also works where no chart window was provided.
    if (g_hooks.chartWindow)
        g_hooks.chartWindow();
}

// ---------------------------------------------------------------------------------------------
// Toolbar commands

// ---------------------------------------------------------------------------------------------
// Menu commands

int MainFrame::SelectedObjects() const
{
    frmMDIChild* c = ActiveChild();
    // The page's functions stay empty until a layer sets them, and calling an empty std::function
    // throws, so each is tested before the call. Without a sheet or a layer the count is 0;
    // SheetHasObjects guards itself in the same way.
    return c && c->page().selectedObjectCount ? c->page().selectedObjectCount() : 0;
}

bool MainFrame::SheetHasObjects() const
{
    frmMDIChild* c = ActiveChild();
    return c && c->page().objectCount && c->page().objectCount() > 0;
}

bool MainFrame::CanPasteSpecial() const
{
    // Cells copied here paste their values, formulas or formats; text from elsewhere pastes as
    // values.
    return !QApplication::clipboard()->text().isEmpty();
}

// ---------------------------------------------------------------------------------------------
// Menu commands: each menu's own in its file

void MainFrame::MenuCommand(const std::string& name)
{
    // A command that would change a protected sheet is refused before it starts.
    if (ChangesSheet(name) && IsSheetActive() && Refused())
        return;
    // Each handler returns true when it took the command, and the chain stops there, so the order
    // decides if two were to know the same name. Whatever none of them takes goes to
    // ObjectCommand.
    if (FileMenuCommand(name) || EditMenuCommand(name) || ViewMenuCommand(name) || InsertMenuCommand(name) ||
        FormatMenuCommand(name) || ToolsMenuCommand(name) || WindowMenuCommand(name) || HelpCommand(name))
        return;
    ObjectCommand(name);
}

// Tells whether a command alters the sheet, by menu item name or by tool key. The set is built on
// the first call and kept.
bool MainFrame::ChangesSheet(const std::string& command)
{
    // A new command that changes cells, lines or objects has to be entered here; without it
    // MenuCommand starts it on a protected sheet. Commands offered both in a menu and on a bar
    // need both of their names.
    static const std::set<std::string> kChanging = {
        // Menu items.
        "mnuEditCut", "mnuEditPast", "mnuEditPasteSpecial", "mnuEditFillDown", "mnuEditFillRight", "mnuEditClearAll",
        "mnuEditClearFormats", "mnuEditClearContents", "mnuEditDelete", "mnuEditDeleteSheet", "mnuEditSort",
        "mnuEditReplace", "mnuEditPolygonPoints", "mnuInsertCells", "mnuInsertRows", "mnuInsertColumns", "mnuInsertChart",
        "mnuInsertDOArc", "mnuInsertDOLine", "mnuInsertDOOval", "mnuInsertDOPolygon", "mnuInsertDORectangle",
        "mnuInsertFOButton", "mnuInsertFOCheckbox", "mnuInsertFOListbox", "mnuFormatCells", "mnuFormatRowHeight",
        "mnuFormatRowHide", "mnuFormatRowUnhide", "mnuFormatRowDefaultHgt", "mnuFormatColumnWidth",
        "mnuFormatColumnAutoFit", "mnuFormatColumnHide", "mnuFormatColumnUnhide", "mnuFormatColumnDefaultWdt",
        "mnuFormatDefaultFont", "mnuFormatObject", "mnuFormatBringToFront", "mnuFormatSendToBack",
        // Tools of the bars and the context menu.
        "miCut", "miPaste", "clear", "Delete", "Insert", "Format Cells", "Format Painter", "Sum", "SortA", "SortD",
        "miBold", "miItalic", "miUnderline", "miLeft", "miCenter", "miRight", "Across", "Currency Style",
        "Percent Style", "Comma Style", "Border Style", "Cell Color", "Chart", "Line", "Rectangle", "Oval", "Arc",
        "Polygon", "Button", "Checkbox", "Listbox", "Object Properties"};
    return kChanging.count(command) > 0;
}

// True means that the sheet is protected and the user has been told, so the caller just stops.
// Without a sheet it is false, and callers check for one themselves. It shows its message on every
// call, so ask once per command.
bool MainFrame::Refused()
{
    const sheet::Worksheet* ws = ActiveSheet();
    if (!ws || !ws->Protected)
        return false;
    ShowMessage(kProtectedText, this);
    return true;
}

void MainFrame::PlaceOnScreen()
{
    // The frame opens at the top left corner of the screen (of the part the desktop's own panels
    // leave), wide enough for the standard and the formatting bar and no taller than the screen.
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the window keeps the size and place it has.
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame a window manager puts round the window (known once the window shows) counts in.
    const QRect outer = frameGeometry(), inner = geometry();
    // An outer size of 640 by 470 around an inner one of 632 by 434 gives a border of 8 by 36.
    // Before the window shows, the border may still count as nothing.
    const int frameW = outer.width() - inner.width(), frameH = outer.height() - inner.height();
    const int bars = std::max({BBar->sizeHint().width(), EBar->sizeHint().width(), EBar2->sizeHint().width()});
    // On an area 1024 wide with a border of 8, bars of 900 give a width of 924, while bars of 1100
    // are held at 1016. A second call finds the width already reached and does not add to it.
    const int width = std::min(area.width() - frameW, std::max(this->width(), bars + 24));
    const int height = std::min(this->height(), area.height() - frameH);
    resize(width, height);
    // move() places the outer corner, border included, so the title bar stays within the area.
    move(area.topLeft());
}

// popup() returns at once; the chosen item reaches BBarCommand later through its own signal.
void MainFrame::PopupContextMenu() { RClick->popup(QCursor::pos()); }

// Closes the worksheet windows first, and each may ask about its changes. If one is kept open the
// frame stays as well; SpreadOpen is cleared just after all have closed, and accepting the event
// then lets Qt delete the frame.
void MainFrame::closeEvent(QCloseEvent* e)
{
    if (!CloseSheetWindows()) {
        e->ignore(); // a worksheet window cancelled its closing
        return;
    }
    st_.SpreadOpen = 0;
    e->accept();
}

} // namespace kel
