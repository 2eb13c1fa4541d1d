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
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/vbnum.h"
#include "platform/dialogs.h"
#include "sheet/printlayout.h"
#include "sheet/sheetfile.h"
#include "sheet/sheetstate.h"
#include "sheet/window/drawlayer.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/sheetmodel.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/widgets.h"

namespace kel {

namespace {

MainFrame* g_frame = nullptr;
MainFrame::Hooks g_hooks;


const char* const kFormatTools[] = {"miLeft", "miRight", "miCenter", "Across", "miBold",
                                    "miItalic", "miUnderline", "miFont", "miFontSize"};
const char* const kDrawTools[] = {"Line", "Rectangle", "Oval", "Arc", "Polygon", "Button", "Checkbox", "Listbox"};
const char* const kEditTools[] = {"miPaste", "miCopy", "miCut", "Format Painter", "Draw", "Sum", "SortA",
                                  "SortD", "Zoom", "print", "printpreview", "save", "Chart"};

// The number at the start of a text ("150%" gives 150, "abc" 0).
double LeadingNumber(const QString& text)
{
    const std::string t = text.trimmed().toStdString();
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '.' || t[0] == '-' || t[0] == '+'))
        return 0;
    return Val(t);
}

} // namespace

MainFrame& MainFrame::Show(ProgramState& st)
{
    if (!g_frame) {
        g_frame = new MainFrame(st);
        g_frame->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_frame->show();
    g_frame->raise();
    return *g_frame;
}

MainFrame* MainFrame::Instance() { return g_frame; }

void MainFrame::SetHooks(Hooks hooks) { g_hooks = std::move(hooks); }

MainFrame::MainFrame(ProgramState& st) : st_(st)
{
    sheet::SheetShared().FrameLoaded = false;
    setObjectName("MainFrame");
    setWindowTitle("RaVavuvo");
    resize(632, 434);
    move(0, 0);
    mdi = new QMdiArea(this);
    mdi->setObjectName("mdi");
    setCentralWidget(mdi);
    // View > Formula Bar reads the active worksheet's edit bar.
    connect(mdi, &QMdiArea::subWindowActivated, this, [this] {
        if (frmMDIChild* c = ActiveChild(); c && Item("mnuViewFormulaBar"))
            Item("mnuViewFormulaBar")->setChecked(c->EditBarShown());
    });
    BuildBars();
    BuildMenus();
    sbar1 = new QWidget(this);
    sbar1->setObjectName("sbar1");
    sbar1->setFixedHeight(21);
    statusBar()->addPermanentWidget(sbar1, 1);

    // Load: the size, font and zoom boxes.
    miFontSize->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"});
    miFontSize->setCurrentIndex(2);
    miFont->addItems(QFontDatabase::families());
    miFont->setCurrentIndex(-1);
    miFont->setEditText("Times New Roman");
    Zoom->addItems({"25%", "50%", "75%", "100%", "150%", "200%", "300%"});
    Zoom->setCurrentIndex(3);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    sheet::SheetShared().FrameLoaded = true;
}

MainFrame::~MainFrame()
{
    if (g_frame == this)
        g_frame = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Bars and menus

void MainFrame::BuildBars()
{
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
            const std::string k = t.key;
            connect(a, &QAction::triggered, this, [this, k] { BBarCommand(k); });
        }
    };
    BBar = addToolBar("Standard");
    BBar->setObjectName("BBar");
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
    Zoom->setToolTip("Zoom");
    BBar->addWidget(Zoom)->setObjectName("Zoom");
    addTools(BBar, {{"DiDoraz", "DiDoraz", "Customizable Charts", true}, {"Help", "&Help", "Help", true}});
    for (const char* k : {"Format Painter", "Chart", "Draw"})
        Tool("BBar", k)->setCheckable(true);

    EBar = addToolBar("Formatting");
    EBar->setObjectName("EBar");
    miFont = new QComboBox(EBar);
    miFont->setObjectName("miFont");
    miFont->setEditable(true);
    miFont->setMinimumWidth(164);
    EBar->addWidget(miFont)->setObjectName("miFont");
    miFontSize = new QComboBox(EBar);
    miFontSize->setObjectName("miFontSize");
    miFontSize->setEditable(true);
    EBar->addWidget(miFontSize)->setObjectName("miFontSize");
    addTools(EBar, {{"miBold", "&Bold", "Bold", true},
                    {"miItalic", "&Italic", "Italic", false},
                    {"miUnderline", "&Underline", "Underline", false},
                    {"miLeft", "&Left", "Left", true},
                    {"miCenter", "&Center", "Center", false},
                    {"miRight", "&Right", "Right", false},
                    {"Across", "Across", "Center Across Cells", false},
                    {"Currency Style", "Currency Style", "Currency Style", true},
                    {"Percent Style", "Percent Style", "Percent Style", false},
                    {"Comma Style", "Comma Style", "Comma Style", false},
                    {"Border Style", "Border Style", "Border Style", true},
                    {"Cell Color", "Cell Color", "Cell Color", false}});
    for (const char* k : {"miBold", "miItalic", "miUnderline", "miLeft", "miCenter", "miRight", "Across"})
        Tool("EBar", k)->setCheckable(true);
    connect(miFont, &QComboBox::currentTextChanged, this, [this] { BBarBoxChange("miFont"); });
    connect(miFontSize, &QComboBox::currentTextChanged, this, [this] { BBarBoxChange("miFontSize"); });
    connect(Zoom, &QComboBox::currentTextChanged, this, [this] { BBarBoxChange("Zoom"); });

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
        for (QToolBar* bar : {BBar, EBar})
            if (QAction* a = bar->findChild<QAction*>(key, Qt::FindDirectChildrenOnly))
                a->setStatusTip(description);
    }
    miFont->setStatusTip(QStringLiteral("Change font"));
    miFontSize->setStatusTip(QStringLiteral("Change font size"));

    DBar = addToolBar("Drawing and Forms");
    DBar->setObjectName("DBar");
    BuildDrawBar();
    DBar->hide();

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
        m->menuAction()->setObjectName(name);
        return m;
    };
    auto addItems = [this](QMenu* m, std::initializer_list<M> items) {
        for (const M& i : items) {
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
    QMenu* window = addMenu(nullptr, "mnuWindow", "&Window");
    addItems(window, {{"mnuWindowNew", "&New Window", "", 0},
                      {"mnuWindowCascade", "&Cascade", "", 0},
                      {"mnuWindowTile", "&Tile", "", 0},
                      {"mnuWindowArrangeIcons", "&Arrange Icons", "", 0}});
    // The Help menu holds the help tools of the menu band: the window's own page, the list of
    // worksheet functions, the contents and a search of the help pages.
    QMenu* help = addMenu(nullptr, "mnuHelp", "&Help");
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
    for (QMenu* m : menuBar()->findChildren<QMenu*>())
        m->setToolTipsVisible(true);
}

QAction* MainFrame::Tool(const std::string& bar, const std::string& key) const
{
    QWidget* w = bar == "BBar" ? static_cast<QWidget*>(BBar) : bar == "EBar" ? static_cast<QWidget*>(EBar)
               : bar == "DBar" ? static_cast<QWidget*>(DBar) : bar == "RClick" ? static_cast<QWidget*>(RClick) : nullptr;
    if (!w)
        return nullptr;
    for (QAction* a : w->actions())
        if (a->objectName().toStdString() == key)
            return a;
    return nullptr;
}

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
    QMdiSubWindow* sub = mdi->currentSubWindow();
    if (!sub)
        sub = mdi->activeSubWindow();
    return sub ? qobject_cast<frmMDIChild*>(sub->widget()) : nullptr;
}

bool MainFrame::IsSheetActive() const { return ActiveChild() != nullptr; }

sheet::Worksheet* MainFrame::ActiveSheet() const
{
    frmMDIChild* c = ActiveChild();
    return c ? &c->sheet() : nullptr;
}

frmMDIChild* MainFrame::NewSheetWindow()
{
    try {
        auto* child = new frmMDIChild(*this);
        QMdiSubWindow* sub = mdi->addSubWindow(child);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
        mdi->setActiveSubWindow(sub);
        child->ss->setFocus(); // typing goes into the sheet's active cell
        return child;
    } catch (const std::exception&) {
        ShowMessage("Unable to create new worksheet.", this);
        return nullptr;
    }
}

void MainFrame::OpenSheet()
{
    if (!IsSheetActive()) {
        NewSheetWindow();
        if (frmMDIChild* c = ActiveChild())
            c->setFocus();
    }
    const QString path = Dialogs().openFileName(this, "Open", QString::fromStdString(st_.DataFolder.string()),
                                                "Worksheets (*.xlsx *.csv);;All files (*)");
    if (path.isEmpty())
        return;
    frmMDIChild* child = ReadBook(path.toStdString());
    if (!child)
        return;
    QMdiSubWindow* sub = mdi->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    mdi->setActiveSubWindow(sub);
    child->ss->setFocus();
    child->Refresh();
}

void MainFrame::SaveSheet()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    if (ws.TableName.rfind("F1Book", 0) == 0) {
        SaveSheetAs(c);
        return;
    }
    WriteBook(*c, ws.TableName, ws.Tag, "Unable to save ");
}

int MainFrame::SaveSheetAs(frmMDIChild* child)
{
    frmMDIChild* c = child ? child : ActiveChild();
    if (!c)
        return 2;
    const QString chosen = Dialogs().saveFileName(c, "RaVavuvo", QString(), "Workbook (*.xlsx);;CSV (*.csv)");
    if (chosen.isEmpty())
        return 2;
    std::filesystem::path path = chosen.toStdString();
    if (path.extension().empty())
        path += ".xlsx"; // the workbook format is the one offered first
    WriteBook(*c, path.string(), sheet::FileTypeOf(path), "Unable to write ");
    return 0;
}

void MainFrame::SheetClear()
{
    // With graphical objects selected, clearing removes them.
    if (DrawLayer* layer = ActiveLayer(); layer && layer->DeleteObjects())
        return;
    if (frmMDIChild* c = ActiveChild()) {
        c->sheet().Clear(c->sheet().Selection(), 1);
        c->Refresh();
    }
}

void MainFrame::SheetCopy()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    const sheet::Range r = c->sheet().Selection();
    clip_ = c->sheet().CopyCells(r);
    clipText_ = c->sheet().CopyText(r);
    QApplication::clipboard()->setText(QString::fromStdString(clipText_));
}

void MainFrame::SheetCut()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    SheetCopy();
    c->sheet().Clear(c->sheet().Selection(), 1);
    c->Refresh();
}

void MainFrame::SheetPaste()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    const std::string text = QApplication::clipboard()->text().toStdString();
    // Cells copied here come back with their formulas and formats; other text is read as typed.
    if (clip_ && text == clipText_)
        ws.PasteCells(ws.ActiveRow(), ws.ActiveCol(), *clip_);
    else if (!text.empty())
        ws.PasteText(ws.ActiveRow(), ws.ActiveCol(), text);
    else
        ShowMessage("The clipboard holds nothing to paste.", this);
    c->Refresh();
}

void MainFrame::ApplyPaintedFormats()
{
    frmMDIChild* c = ActiveChild();
    if (!c || !clip_)
        return;
    c->sheet().PaintFormats(c->sheet().Selection(), *clip_);
    c->Refresh();
}

bool MainFrame::PasteText(int row, int col, const std::string& text)
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return false;
    sheet::Worksheet& ws = c->sheet();
    ws.SetSelection(row, col, row, col);
    ws.PasteText(row, col, text);
    c->Refresh();
    return true;
}

bool MainFrame::ClearSheet()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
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
    for (int row = r.r1; row <= std::min(r.r2, r.r1 + 200); ++row)
        for (int col = r.c1; col <= std::min(r.c2, r.c1 + 50); ++col) {
            const sheet::CellFormat& f = ws->Format(row, col);
            if (!align)
                align = f.hAlign;
            else if (*align != f.hAlign)
                mixed = true;
            bold = bold && f.bold;
            italic = italic && f.italic;
            underline = underline && f.underline;
        }
    for (const char* k : {"miLeft", "miRight", "miCenter", "Across"})
        SetPressed("EBar", k, false);
    if (align && !mixed) {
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
    const int size = f.fontSize > 0 ? f.fontSize : d.size > 0 ? d.size : static_cast<int>(std::lround(font().pointSizeF() * 20));
    sheet::SheetState& shared = sheet::SheetShared();
    shared.FontBoxSyncing = true;
    const int i = miFont->findText(name, Qt::MatchFixedString);
    if (i >= 0) {
        miFont->setCurrentIndex(i);
        miFontSize->setEditText(QString::number(size / 20.0));
    } else {
        miFont->setCurrentIndex(-1);
        miFont->setEditText("");
    }
    shared.FontBoxSyncing = false;
}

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

void MainFrame::EnableDrawBar(const std::string& kind, bool value)
{
    for (const char* k : kDrawTools) {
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
    if (!IsSheetActive()) {
        EnableFormatBar("C", false);
        EnableEditButtons("C", false);
        EnableDrawBar("C", false);
        return;
    }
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
    if (g_hooks.chartWindow)
        g_hooks.chartWindow();
}

// ---------------------------------------------------------------------------------------------
// Toolbar commands

void MainFrame::BBarCommand(const std::string& key)
{
    frmMDIChild* c = ActiveChild();
    const bool active = c != nullptr;
    auto focus = [this] {
        if (frmMDIChild* now = ActiveChild())
            now->ss->setFocus();
    };
    if (key == "Object Properties") {
        if (active)
            ObjectCommand(key);
        focus();
        return;
    }
    if (key == "Help") {
        Help();
    } else if (key == "Functions") {
        ShowHelpPage(this, st_, "functions.html");
    } else if (key == "miHContents") {
        ShowHelpPage(this, st_, "index.html");
    } else if (key == "miHSearch") {
        HelpSearchDialog();
    } else if (key == "saveas") {
        MenuCommand("mnuFileSaveAs");
    } else if (key == "miWCascade") {
        mdi->cascadeSubWindows();
    } else if (key == "miWTile") {
        mdi->tileSubWindows();
    } else if (key == "Arrange Icons") {
        mdi->tileSubWindows();
    } else if (key == "DiDoraz") {
        if (!active)
            return;
        ChartTool();
        return;
    } else if (key == "new") {
        NewSheetWindow();
    } else if (key == "open") {
        OpenSheet();
    } else if (key == "Draw") {
        MenuCommand("mnuViewToolbarsDrawing");
    } else if (!active) {
        return;
    } else if (key == "save") {
        SaveSheet();
    } else if (key == "print") {
        FilePrint(false);
    } else if (key == "printpreview") {
        PrintPreview();
    } else if (key == "miCut") {
        SheetCut();
    } else if (key == "clear") {
        c->sheet().Clear(c->sheet().Selection(), 3);
        c->Refresh();
    } else if (key == "miCopy") {
        SheetCopy();
    } else if (key == "miPaste") {
        SheetPaste();
    } else if (key == "Delete") {
        DeleteDialog();
    } else if (key == "Insert") {
        InsertDialog();
    } else if (key == "Format Cells") {
        FormatCellsDialog(kAllPages);
    } else if (key == "Format Painter") {
        FormatPainter();
    } else if (key == "Sum") {
        AutoSum();
    } else if (key == "SortA" || key == "SortD") {
        Sort(key == "SortA" ? 1 : -1);
    } else if (key == "miBold" || key == "miItalic" || key == "miUnderline") {
        FontToggle(key);
    } else if (key == "miLeft" || key == "miCenter" || key == "miRight" || key == "Across") {
        AlignToggle(key, key == "miLeft" ? 2 : key == "miCenter" ? 3 : key == "miRight" ? 4 : 7);
    } else if (key == "Currency Style" || key == "Percent Style" || key == "Comma Style") {
        const char* f = key == "Currency Style" ? sheet::kCurrencyFormat : key == "Percent Style" ? sheet::kPercentFormat : sheet::kCommaFormat;
        c->sheet().ChangeFormat(c->sheet().Selection(), [f](sheet::CellFormat& x) { x.numberFormat = f; });
        c->Refresh();
    } else if (key == "Border Style") {
        FormatCellsDialog(kBorderPage);
    } else if (key == "Cell Color") {
        FormatCellsDialog(kColorPage);
    } else {
        DrawingCommand(key);
        MenuItems(key);
    }
    focus();
}

void MainFrame::FontToggle(const std::string& key)
{
    sheet::Worksheet& ws = *ActiveSheet();
    const sheet::Range r = ws.Selection();
    bool all = true;
    for (int row = r.r1; row <= r.r2 && all; ++row)
        for (int col = r.c1; col <= r.c2 && all; ++col) {
            const sheet::CellFormat& f = ws.Format(row, col);
            all = key == "miBold" ? f.bold : key == "miItalic" ? f.italic : f.underline;
        }
    const bool on = !all;
    ws.ChangeFormat(r, [&](sheet::CellFormat& f) { (key == "miBold" ? f.bold : key == "miItalic" ? f.italic : f.underline) = on; });
    SetPressed("EBar", key, on);
    ActiveChild()->Refresh();
}

void MainFrame::AlignToggle(const std::string& key, int value)
{
    sheet::Worksheet& ws = *ActiveSheet();
    const sheet::Range r = ws.Selection();
    const int now = ws.Format(r.r1, r.c1).hAlign;
    bool same = true;
    for (int row = r.r1; row <= r.r2 && same; ++row)
        for (int col = r.c1; col <= r.c2 && same; ++col)
            same = ws.Format(row, col).hAlign == now;
    const bool off = same && now == value;
    ws.ChangeFormat(r, [&](sheet::CellFormat& f) { f.hAlign = off ? sheet::kAlignGeneral : value; });
    for (const char* k : {"miLeft", "miCenter", "miRight", "Across"})
        SetPressed("EBar", k, !off && key == k);
    ActiveChild()->Refresh();
}

void MainFrame::AutoSum()
{
    frmMDIChild* c = ActiveChild();
    const std::optional<std::string> formula = c->sheet().AutoSum();
    c->Refresh();
    if (formula) {
        c->ShowSelection();
        return;
    }
    // Both neighbours empty: the user completes the sum in the cell.
    // Both neighbours empty: the cell's editor opens on "=Sum()" for the user to type the range;
    // the cell is unchanged until the entry is completed.
    const QModelIndex at = c->model().index(c->sheet().ActiveRow() - 1, c->sheet().ActiveCol() - 1);
    c->ss->setCurrentIndex(at);
    c->ss->edit(at);
    const QList<QLineEdit*> editors = c->ss->viewport()->findChildren<QLineEdit*>();
    if (!editors.isEmpty()) {
        editors.back()->setText("=Sum()");
        editors.back()->setCursorPosition(5);
    }
}

void MainFrame::Sort(int key)
{
    frmMDIChild* c = ActiveChild();
    // The rows of the selection by its first column; formulas follow the cells they name.
    const sheet::Range r = c->sheet().Selection();
    c->sheet().SortLines(r, true, {{r.c1, key < 0}});
    c->Refresh();
}

void MainFrame::FormatPainter()
{
    sheet::SheetState& shared = sheet::SheetShared();
    frmMDIChild* c = ActiveChild();
    if (shared.FormatPainterState == 0) {
        SetPressed("BBar", "Format Painter", true);
        if (c->ss->selectionModel()->selectedIndexes().isEmpty()) {
            QApplication::beep();
        } else {
            shared.FormatPainterState = 1;
            SheetCopy();
        }
    } else {
        SetPressed("BBar", "Format Painter", false);
        shared.FormatPainterState = 0;
    }
    c->ss->setFocus();
}

void MainFrame::ChartTool()
{
    sheet::Worksheet& ws = *ActiveSheet();
    if (ws.Selection().r1 == ws.Selection().r2) {
        ShowMessage("Must select some data", this);
        return;
    }
    SheetCopy();
    Timer2->start(60);
}

void MainFrame::BBarBoxChange(const std::string& key)
{
    sheet::SheetState& shared = sheet::SheetShared();
    if (shared.FontBoxSyncing || !shared.FrameLoaded)
        return;
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    if (key == "Zoom") {
        const double v = RoundHalfEven(LeadingNumber(Zoom->currentText()));
        int scale = static_cast<int>(v);
        if (!(v > 10 && v < 400)) {
            ShowMessage("View Scale must be between 10 and 400", this);
            shared.FontBoxSyncing = true;
            Zoom->setEditText("100");
            shared.FontBoxSyncing = false;
            scale = 100;
        }
        QFont f = c->ss->font();
        f.setPointSizeF(std::max(1.0, QApplication::font().pointSizeF() * scale / 100.0));
        c->ss->setFont(f);
        c->ss->verticalHeader()->setDefaultSectionSize(std::max(4, 20 * scale / 100));
        c->ss->horizontalHeader()->setDefaultSectionSize(std::max(8, 72 * scale / 100));
    } else if (key == "miFont") {
        const QString name = miFont->currentText();
        if (name.trimmed().isEmpty())
            return;
        ws.ChangeFormat(ws.Selection(), [&](sheet::CellFormat& f) { f.fontName = name.toStdString(); });
        c->Refresh();
    } else if (key == "miFontSize") {
        const double points = LeadingNumber(miFontSize->currentText());
        if (!(points > 0))
            return;
        // The box lists points; the worksheet keeps twentieths of a point.
        const int size = static_cast<int>(std::lround(std::min(points, 409.0) * 20));
        ws.ChangeFormat(ws.Selection(), [&](sheet::CellFormat& f) { f.fontSize = size; });
        c->Refresh();
    }
}

void MainFrame::MenuItems(const std::string& key)
{
    static const std::pair<const char*, const char*> map[] = {
        {"Paste Special", "mnuEditPasteSpecial"},
        {"Copy Cell Format", "mnuEditCopyCellFormat"},
        {"Polygon Points", "mnuEditPolygonPoints"},
        {"Select all Objects", "mnuEditSelectAllObjects"},
        {"Delete Sheet", "mnuEditDeleteSheet"},
        {"Down", "mnuEditFillDown"},
        {"Right", "mnuEditFillRight"},
        {"CAll", "mnuEditClearAll"},
        {"CFormat", "mnuEditClearFormats"},
        {"CContents", "mnuEditClearContents"},
        {"Find", "mnuEditFind"},
        {"Replace", "mnuEditReplace"},
        {"Go To", "mnuEditGoTo"},
        {"Standard", "mnuViewToolbarsStandard"},
        {"Formatting", "mnuViewToolbarsFormatting"},
        {"Drawing and Forms", "mnuViewToolbarsDrawing"},
        {"Status Bar", "mnuViewStatusBar"},
        {"Formula Bar", "mnuViewFormulaBar"},
        {"Cells", "mnuInsertCells"},
        {"Rows", "mnuInsertRows"},
        {"Columns", "mnuInsertColumns"},
        {"Worksheet", "mnuInsertWorksheet"},
        {"Chart", "mnuInsertChart"},
        {"miPageBreak", "mnuInsertPageBreak"},
        {"Name", "mnuInsertName"},
        {"Cancel Insert Object", "mnuInsertCancel"},
        {"FCells", "mnuFormatCells"},
        {"Height", "mnuFormatRowHeight"},
        {"Hide", "mnuFormatRowHide"},
        {"Unhide", "mnuFormatRowUnhide"},
        {"Default Height", "mnuFormatRowDefaultHgt"},
        {"Default Width", "mnuFormatColumnDefaultWdt"},
        {"Width", "mnuFormatColumnWidth"},
        {"Autofit Selection", "mnuFormatColumnAutoFit"},
        {"CHide", "mnuFormatColumnHide"},
        {"CUnhide", "mnuFormatColumnUnhide"},
        {"Freeze Panes", "mnuFormatFreezePanes"},
        {"Default Font", "mnuFormatDefaultFont"},
        {"Object", "mnuFormatObject"},
        {"Protection", "mnuFormatSheetProtection"},
        {"Properties", "mnuFormatSheetProperties"},
        {"Set Print Area", "mnuFormatPrintArea"},
        {"Set Print Title", "mnuFormatPrintTitles"},
        {"Recalc", "mnuToolsRecalc"},
        {"Options", "mnuToolsOptions"},
        {"New Window", "mnuWindowNew"},
    };
    for (const auto& [k, item] : map)
        if (key == k) {
            MenuCommand(item);
            return;
        }
}

// ---------------------------------------------------------------------------------------------
// Menu commands

int MainFrame::SelectedObjects() const
{
    frmMDIChild* c = ActiveChild();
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

void MainFrame::EditMenuOpening()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    Item("mnuEditPast")->setEnabled(!QApplication::clipboard()->text().isEmpty());
    Item("mnuEditPasteSpecial")->setEnabled(CanPasteSpecial());
    // One sheet is selected: the one on view.
    Item("mnuEditDeleteSheet")->setEnabled(true);
    const int n = SelectedObjects();
    Item("mnuEditSelectAllObjects")->setEnabled(true);
    QAction* del = Item("mnuEditDelete");
    if (SheetHasObjects()) {
        deleteCaption_ = "&Delete Object";
        del->setText(QString::fromStdString(deleteCaption_));
        for (const char* i : {"mnuEditPolygonPoints", "mnuEditFind", "mnuEditReplace", "mnuEditSort", "mnuEditCopyCellFormat"})
            Item(i)->setEnabled(false);
        if (n == 1)
            Item("mnuEditPolygonPoints")->setEnabled(c->page().selectedObjectType && c->page().selectedObjectType() == 8);
        return;
    }
    Item("mnuEditSelectAllObjects")->setEnabled(false);
    Item("mnuEditPolygonPoints")->setEnabled(false);
    for (const char* i : {"mnuEditDelete", "mnuEditFind", "mnuEditReplace", "mnuEditSort", "mnuEditCopyCellFormat"})
        Item(i)->setEnabled(true);
    const sheet::Range r = c->sheet().Selection();
    const bool wholeCols = r.r2 == sheet::kMaxRows;
    const bool wholeRows = r.c2 == sheet::kMaxCols;
    if (wholeCols && wholeRows) {
        del->setEnabled(false);
        return;
    }
    deleteCaption_ = wholeCols ? "&Delete Columns" : wholeRows ? "&Delete Rows" : "&Delete...";
    del->setText(QString::fromStdString(deleteCaption_));
}

void MainFrame::InsertMenuOpening()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    if (c->page().Mode != 0)
        Item("mnuInsertCancel")->setEnabled(true);
    const bool cells = SelectedObjects() <= 0;
    for (const char* n : {"mnuInsertCells", "mnuInsertRows", "mnuInsertColumns", "mnuInsertPageBreak"})
        Item(n)->setEnabled(cells);
}

void MainFrame::FormatMenuOpening()
{
    sheet::Worksheet* ws = ActiveSheet();
    if (!ws)
        return;
    QAction* freeze = Item("mnuFormatFreezePanes");
    freeze->setText(ws->FrozenRows <= 0 && ws->FrozenCols <= 0 ? "&Freeze Panes" : "Un&freeze Panes");
    const bool objects = SelectedObjects() > 0;
    for (const char* n : {"mnuFormatCells", "mnuFormatRowHeight", "mnuFormatRowHide", "mnuFormatRowUnhide",
                          "mnuFormatColumnWidth", "mnuFormatColumnAutoFit", "mnuFormatColumnHide",
                          "mnuFormatColumnUnhide", "mnuFormatFreezePanes"})
        Item(n)->setEnabled(!objects);
    for (const char* n : {"mnuFormatObject", "mnuFormatBringToFront", "mnuFormatSendToBack"})
        Item(n)->setEnabled(objects);
}

void MainFrame::DeleteCommand()
{
    frmMDIChild* c = ActiveChild();
    sheet::Worksheet& ws = c->sheet();
    const sheet::Range r = ws.Selection();
    if (deleteCaption_ == "&Delete Rows") {
        ws.DeleteRows(r.r1, r.r2 - r.r1 + 1);
    } else if (deleteCaption_ == "&Delete Columns") {
        ws.DeleteCols(r.c1, r.c2 - r.c1 + 1);
    } else if (deleteCaption_ == "&Delete Object") {
        if (c->page().deleteSelectedObjects)
            c->page().deleteSelectedObjects();
    } else if (deleteCaption_ == "&Delete...") {
        DeleteDialog();
    }
    c->page().ApplyOptions(); // hidden lines and frozen panes moved with the cells
    c->Refresh();
}

void MainFrame::SetInsertMode(int mode, const std::string& bar, const std::string& tool)
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    c->page().Mode = mode;
    SetPressed(bar, tool, mode != 0);
}

void MainFrame::DrawingCommand(const std::string& key)
{
    static const std::pair<const char*, int> modes[] = {{"Line", 1}, {"Rectangle", 2}, {"Oval", 3},    {"Arc", 4},
                                                        {"Chart", 5}, {"Button", 7},    {"Polygon", 8}, {"Checkbox", 9},
                                                        {"Listbox", 10}};
    frmMDIChild* c = ActiveChild();
    for (const auto& [k, mode] : modes) {
        if (key != k)
            continue;
        const std::string bar = key == "Chart" ? "BBar" : "DBar";
        if (c->page().Mode != mode) {
            for (const char* t : kDrawTools)
                SetPressed("DBar", t, false);
            SetPressed(bar, key, false);
            c->page().Mode = mode;
        } else {
            SetPressed(bar, key, false);
            c->page().Mode = 0;
        }
        return;
    }
}
void MainFrame::FreezePanes()
{
    frmMDIChild* c = ActiveChild();
    sheet::Worksheet& ws = c->sheet();
    if (ws.FrozenRows > 0 || ws.FrozenCols > 0) {
        ws.FrozenCols = 0;
        ws.FrozenRows = 0;
        ws.Modified = true;
        c->page().ApplyFrozenPanes();
        return;
    }
    const sheet::Range r = ws.Selection();
    if (r.r1 == r.r2 && r.c1 == r.c2) {
        // Everything above and to the left of the cell.
        ws.FirstFrozenCol = 1;
        ws.FrozenCols = r.c1 - 1;
        ws.FirstFrozenRow = 1;
        ws.FrozenRows = r.r1 - 1;
    } else if (r.r2 == sheet::kMaxRows) {
        // Whole columns (also the whole sheet): the selected columns.
        ws.FirstFrozenCol = r.c1;
        ws.FrozenCols = r.c2 - r.c1 + 1;
    } else if (r.c2 == sheet::kMaxCols) {
        ws.FirstFrozenRow = r.r1;
        ws.FrozenRows = r.r2 - r.r1 + 1;
    } else {
        ShowMessage("Cannot fix cells or freeze panes based on the current selection.", this);
        return;
    }
    ws.Modified = true;
    c->page().ApplyFrozenPanes();
}

void MainFrame::FindDialog(bool replace)
{
    frmMDIChild* c = ActiveChild();
    sheet::Worksheet& ws = c->sheet();
    QDialog d(this);
    d.setWindowTitle(replace ? "Replace" : "Find");
    auto* form = new QFormLayout(&d);
    auto* what = new QLineEdit(&d);
    what->setObjectName("findWhat");
    form->addRow("Find what:", what);
    auto* with = new QLineEdit(&d);
    with->setObjectName("replaceWith");
    if (replace)
        form->addRow("Replace with:", with);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted || what->text().isEmpty())
        return;
    if (replace) {
        const int n = ws.ReplaceAll(what->text().toStdString(), with->text().toStdString());
        c->Refresh();
        ShowMessage(std::to_string(n) + (n == 1 ? " cell changed." : " cells changed."), this);
        return;
    }
    const auto hit = ws.Find(what->text().toStdString(), ws.ActiveRow(), ws.ActiveCol());
    if (!hit) {
        ShowMessage("Cannot find \"" + what->text().toStdString() + "\".", this);
        return;
    }
    ws.SetActiveCell(hit->first, hit->second);
    c->ShowSelection();
}

void MainFrame::GoToDialog()
{
    frmMDIChild* c = ActiveChild();
    bool ok = false;
    const QString ref = QInputDialog::getText(this, "Go To", "Reference:", QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    const std::optional<sheet::Range> r = sheet::ParseRange(ref.toStdString());
    if (!r) {
        ShowMessage("Reference is not valid.", this);
        return;
    }
    c->sheet().SetActiveCell(r->r1, r->c1);
    c->sheet().SetSelection(*r);
    c->ShowSelection();
    c->ss->scrollTo(c->model().index(r->r1 - 1, r->c1 - 1));
}

namespace {

// OK and Cancel under a dialog's form.
void AddButtons(QDialog& d, QFormLayout* form)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    buttons->setObjectName("buttons");
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
}

// A group of radio buttons, the first checked; returns the index of the checked one.
QList<QRadioButton*> AddChoices(QDialog& d, QFormLayout* form, std::initializer_list<std::pair<const char*, const char*>> items)
{
    QList<QRadioButton*> out;
    for (const auto& [name, caption] : items) {
        auto* b = new QRadioButton(caption, &d);
        b->setObjectName(name);
        form->addRow(b);
        out.push_back(b);
    }
    out.front()->setChecked(true);
    return out;
}

int Checked(const QList<QRadioButton*>& buttons)
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return i;
    return 0;
}

// The colours the colour lists offer, after "Automatic" (no colour of the cell's own).
const std::pair<const char*, int32_t> kColours[] = {
    {"Black", 0x000000}, {"White", 0xFFFFFF},  {"Red", 0xFF0000},    {"Green", 0x008000},  {"Blue", 0x0000FF},
    {"Yellow", 0xFFFF00}, {"Magenta", 0xFF00FF}, {"Cyan", 0x00FFFF},  {"Gray", 0x808080},   {"Silver", 0xC0C0C0},
    {"Maroon", 0x800000}, {"Olive", 0x808000},  {"Navy", 0x000080},   {"Purple", 0x800080}, {"Teal", 0x008080},
    {"Lime", 0x00FF00},
};

QComboBox* ColourBox(QDialog& d, const char* name, int32_t current)
{
    auto* box = new QComboBox(&d);
    box->setObjectName(name);
    box->addItem("Automatic", QVariant::fromValue<int>(sheet::kNoColor));
    for (const auto& [caption, rgb] : kColours) {
        QPixmap swatch(12, 12);
        swatch.fill(QColor(QRgb(0xFF000000u | static_cast<uint32_t>(rgb))));
        box->addItem(QIcon(swatch), caption, QVariant::fromValue<int>(rgb));
    }
    const int at = box->findData(QVariant::fromValue<int>(current));
    if (at >= 0) {
        box->setCurrentIndex(at);
    } else {
        // A colour read from a file that the list does not name.
        box->addItem(QString("#%1").arg(current, 6, 16, QChar('0')), QVariant::fromValue<int>(current));
        box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

// "1:2" or "3" (rows), "A:B" or "C" (columns): the lines named, or nothing.
std::optional<std::pair<int, int>> ParseLines(const QString& text, bool rows)
{
    const QStringList parts = text.trimmed().remove('$').split(':');
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    std::vector<int> v;
    for (const QString& p : parts) {
        if (rows) {
            bool ok = false;
            const int r = p.trimmed().toInt(&ok);
            if (!ok || r < 1 || r > sheet::kMaxRows)
                return std::nullopt;
            v.push_back(r);
        } else {
            const auto ref = sheet::ParseRef(p.trimmed().toStdString() + "1");
            if (!ref || p.trimmed().isEmpty() || p.trimmed().at(0).isDigit())
                return std::nullopt;
            v.push_back(ref->second);
        }
    }
    return std::pair{std::min(v.front(), v.back()), std::max(v.front(), v.back())};
}

QString LinesText(const std::optional<std::pair<int, int>>& lines, bool rows)
{
    if (!lines)
        return QString();
    auto one = [rows](int v) { return QString::fromStdString(rows ? std::to_string(v) : sheet::ColumnName(v)); };
    return one(lines->first) + ":" + one(lines->second);
}

QString RangeText(const sheet::Range& r)
{
    return QString::fromStdString(sheet::RefText(r.r1, r.c1) + ":" + sheet::RefText(r.r2, r.c2));
}

} // namespace

void MainFrame::PasteSpecialDialog()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    const std::string text = QApplication::clipboard()->text().toStdString();
    if (text.empty()) {
        ShowMessage("The clipboard holds nothing to paste.", this);
        return;
    }
    QDialog d(this);
    d.setObjectName("dlgPasteSpecial");
    d.setWindowTitle("Paste Special");
    auto* form = new QFormLayout(&d);
    const auto what = AddChoices(d, form, {{"optAll", "&All"}, {"optValues", "&Values"}, {"optFormulas", "F&ormulas"}, {"optFormats", "Forma&ts"}});
    AddButtons(d, form);
    if (d.exec() != QDialog::Accepted)
        return;
    sheet::Worksheet& ws = c->sheet();
    const auto kind = static_cast<sheet::Worksheet::PasteWhat>(Checked(what));
    // Cells copied here keep their formulas, values and formats apart; other text is values only.
    sheet::Worksheet::Clip clip;
    if (clip_ && text == clipText_) {
        clip = *clip_;
    } else {
        if (kind == sheet::Worksheet::kPasteFormats) {
            ShowMessage("The clipboard holds no cell formats to paste.", this);
            return;
        }
        sheet::Worksheet scratch;
        const sheet::Range r = scratch.PasteText(1, 1, text);
        clip = scratch.CopyCells(r);
    }
    const sheet::Range done = ws.PasteSpecial(ws.ActiveRow(), ws.ActiveCol(), clip, kind);
    ws.SetSelection(done);
    c->Refresh();
    c->ShowSelection();
}

void MainFrame::InsertDialog() { ShiftDialog(true); }

void MainFrame::DeleteDialog() { ShiftDialog(false); }

// Insert and Delete ask the same question: shift the cells across or down, or take whole rows or
// columns; the selection is what moves.
void MainFrame::ShiftDialog(bool insert)
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    QDialog d(this);
    d.setObjectName(insert ? "dlgInsert" : "dlgDelete");
    d.setWindowTitle(insert ? "Insert" : "Delete");
    auto* form = new QFormLayout(&d);
    const auto how = insert ? AddChoices(d, form, {{"optShiftRight", "Shift cells &right"}, {"optShiftDown", "Shift cells &down"},
                                                   {"optRows", "Entire &row"}, {"optCols", "Entire &column"}})
                            : AddChoices(d, form, {{"optShiftLeft", "Shift cells &left"}, {"optShiftUp", "Shift cells &up"},
                                                   {"optRows", "Entire &row"}, {"optCols", "Entire &column"}});
    how[1]->setChecked(true);
    AddButtons(d, form);
    if (d.exec() != QDialog::Accepted)
        return;
    sheet::Worksheet& ws = c->sheet();
    const sheet::Range r = ws.Selection();
    switch (Checked(how)) {
    case 0:
    case 1:
        insert ? ws.InsertCells(r, Checked(how) == 1) : ws.DeleteCells(r, Checked(how) == 1);
        break;
    case 2:
        insert ? ws.InsertRows(r.r1, r.r2 - r.r1 + 1) : ws.DeleteRows(r.r1, r.r2 - r.r1 + 1);
        break;
    default:
        insert ? ws.InsertCols(r.c1, r.c2 - r.c1 + 1) : ws.DeleteCols(r.c1, r.c2 - r.c1 + 1);
        break;
    }
    c->page().ApplyOptions(); // hidden lines and frozen panes moved with the cells
    c->Refresh();
}

void MainFrame::DefinedNameDialog()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    QDialog d(this);
    d.setObjectName("dlgName");
    d.setWindowTitle("Define Name");
    auto* form = new QFormLayout(&d);
    auto* names = new QComboBox(&d);
    names->setObjectName("txtName");
    names->setEditable(true);
    for (const auto& [n, r] : ws.Names())
        names->addItem(QString::fromStdString(n));
    names->setEditText(QString());
    form->addRow("&Name:", names);
    auto* refers = new QLineEdit(RangeText(ws.Selection()), &d);
    refers->setObjectName("txtRefersTo");
    form->addRow("&Refers to:", refers);
    connect(names, &QComboBox::currentTextChanged, &d, [&ws, refers](const QString& n) {
        if (const auto r = ws.NameRange(n.toStdString()))
            refers->setText(RangeText(*r));
    });
    auto* remove = new QCheckBox("&Delete this name", &d);
    remove->setObjectName("chkDelete");
    form->addRow(remove);
    AddButtons(d, form);
    if (d.exec() != QDialog::Accepted)
        return;
    const std::string name = names->currentText().trimmed().toStdString();
    if (remove->isChecked()) {
        if (!ws.NameRange(name)) {
            ShowMessage("There is no name \"" + name + "\".", this);
            return;
        }
        ws.RemoveName(name);
    } else {
        const std::optional<sheet::Range> r = sheet::ParseRange(refers->text().trimmed().toStdString());
        if (!sheet::ValidRangeName(name)) {
            ShowMessage("\"" + name + "\" is not a valid name: start with a letter, use letters, digits, \"_\" and \".\" only, and do not name a cell.", this);
            return;
        }
        if (!r) {
            ShowMessage("\"" + refers->text().toStdString() + "\" is not a valid reference.", this);
            return;
        }
        ws.DefineName(name, *r);
    }
    c->Refresh();
}

void MainFrame::SheetPropertiesDialog()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    QDialog d(this);
    d.setObjectName("dlgSheetProperties");
    d.setWindowTitle("Sheet Properties");
    auto* form = new QFormLayout(&d);
    auto* name = new QLineEdit(QString::fromStdString(ws.Name), &d);
    name->setObjectName("txtSheetName");
    form->addRow("Sheet &name:", name);
    auto* area = new QLineEdit(ws.PrintArea ? RangeText(*ws.PrintArea) : QString(), &d);
    area->setObjectName("txtPrintArea");
    form->addRow("Print &area:", area);
    auto* titleRows = new QLineEdit(LinesText(ws.PrintTitleRows, true), &d);
    titleRows->setObjectName("txtTitleRows");
    form->addRow("Rows to repeat at &top:", titleRows);
    auto* titleCols = new QLineEdit(LinesText(ws.PrintTitleCols, false), &d);
    titleCols->setObjectName("txtTitleCols");
    form->addRow("Columns to repeat at &left:", titleCols);
    auto* grid = new QCheckBox("Print &gridlines", &d);
    grid->setObjectName("chkPrintGridlines");
    grid->setChecked(ws.ViewOptions.printGridlines);
    form->addRow(grid);
    auto* heads = new QCheckBox("Print row and column &headings", &d);
    heads->setObjectName("chkPrintHeadings");
    heads->setChecked(ws.ViewOptions.printHeadings);
    form->addRow(heads);
    AddButtons(d, form);
    if (d.exec() != QDialog::Accepted)
        return;
    // Everything is checked before anything changes.
    const std::string newName = name->text().trimmed().toStdString();
    bool taken = false;
    for (int i = 0; i < c->PageCount(); ++i)
        if (i != c->ActiveIndex() && QString::fromStdString(c->Page(i).ws.Name).compare(name->text().trimmed(), Qt::CaseInsensitive) == 0)
            taken = true;
    if (!sheet::ValidSheetName(newName) || taken) {
        ShowMessage("\"" + newName + "\" cannot name this sheet: use 1 to 31 characters other than [ ] : * ? / \\, and a name no other sheet has.", this);
        return;
    }
    std::optional<sheet::Range> newArea;
    if (!area->text().trimmed().isEmpty()) {
        newArea = sheet::ParseRange(area->text().trimmed().toStdString());
        if (!newArea) {
            ShowMessage("\"" + area->text().toStdString() + "\" is not a valid print area.", this);
            return;
        }
    }
    std::optional<std::pair<int, int>> rows, cols;
    if (!titleRows->text().trimmed().isEmpty() && !(rows = ParseLines(titleRows->text(), true))) {
        ShowMessage("\"" + titleRows->text().toStdString() + "\" does not name rows (such as 1:2).", this);
        return;
    }
    if (!titleCols->text().trimmed().isEmpty() && !(cols = ParseLines(titleCols->text(), false))) {
        ShowMessage("\"" + titleCols->text().toStdString() + "\" does not name columns (such as A:B).", this);
        return;
    }
    ws.Name = newName;
    ws.PrintArea = newArea;
    ws.PrintTitleRows = rows;
    ws.PrintTitleCols = cols;
    ws.ViewOptions.printGridlines = grid->isChecked();
    ws.ViewOptions.printHeadings = heads->isChecked();
    ws.Modified = true;
    c->Refresh();
}

void MainFrame::OptionsDialog()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    QDialog d(this);
    d.setObjectName("dlgOptions");
    d.setWindowTitle("Options");
    auto* form = new QFormLayout(&d);
    sheet::Worksheet::Options o = ws.ViewOptions;
    std::vector<std::pair<QCheckBox*, bool*>> boxes;
    for (const auto& [name, caption, flag] : std::initializer_list<std::tuple<const char*, const char*, bool*>>{
             {"chkGridlines", "&Gridlines", &o.gridlines},
             {"chkHeadings", "Row and column &headings", &o.headings},
             {"chkFormulas", "&Formulas (instead of their values)", &o.showFormulas},
             {"chkZeros", "&Zero values", &o.showZeros}}) {
        auto* b = new QCheckBox(caption, &d);
        b->setObjectName(name);
        b->setChecked(*flag);
        form->addRow(b);
        boxes.emplace_back(b, flag);
    }
    AddButtons(d, form);
    if (d.exec() != QDialog::Accepted)
        return;
    for (auto& [b, flag] : boxes)
        *flag = b->isChecked();
    if (!(o == ws.ViewOptions)) {
        ws.ViewOptions = o;
        ws.Modified = true;
    }
    c->page().ApplyOptions();
}

void MainFrame::FormatCellsDialog(int pages)
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    const sheet::CellFormat first = ws.Format(ws.ActiveRow(), ws.ActiveCol());
    QDialog d(this);
    d.setObjectName("dlgFormatCells");
    d.setWindowTitle("Format Cells");
    auto* outer = new QVBoxLayout(&d);
    auto* tabs = new QTabWidget(&d);
    tabs->setObjectName("pages");
    // The dialog is wide enough to show every page's tab.
    tabs->setUsesScrollButtons(false);
    outer->addWidget(tabs);
    auto page = [&](const char* caption) {
        auto* w = new QWidget(tabs);
        tabs->addTab(w, caption);
        return new QFormLayout(w);
    };
    // Every control exists; only the pages asked for are shown and applied.
    QComboBox *number = nullptr, *align = nullptr, *font = nullptr, *size = nullptr, *fontColor = nullptr,
              *line = nullptr, *borderColor = nullptr, *fill = nullptr;
    QCheckBox *bold = nullptr, *italic = nullptr, *underline = nullptr;
    std::vector<std::pair<QCheckBox*, int>> sides;
    const int codes[] = {sheet::kAlignGeneral, sheet::kAlignLeft, sheet::kAlignCenter, sheet::kAlignRight, sheet::kAlignAcross};
    if (pages & kNumberPage) {
        QFormLayout* f = page("Number");
        number = new QComboBox(&d);
        number->setObjectName("numberFormat");
        number->setEditable(true);
        number->addItems({"", "0", "0.00", sheet::kCommaFormat, sheet::kCurrencyFormat, sheet::kPercentFormat, "0.00%", "0.00E+00"});
        number->setEditText(QString::fromStdString(first.numberFormat));
        f->addRow("Number format:", number);
    }
    if (pages & kAlignPage) {
        QFormLayout* f = page("Alignment");
        align = new QComboBox(&d);
        align->setObjectName("alignment");
        align->addItems({"General", "Left", "Center", "Right", "Center across selection"});
        for (int i = 0; i < 5; ++i)
            if (codes[i] == first.hAlign)
                align->setCurrentIndex(i);
        f->addRow("Alignment:", align);
    }
    if (pages & kFontPage) {
        QFormLayout* f = page("Font");
        font = new QComboBox(&d);
        font->setObjectName("fontName");
        font->setEditable(true);
        font->addItems(QFontDatabase::families());
        font->setEditText(QString::fromStdString(first.fontName));
        f->addRow("Font:", font);
        size = new QComboBox(&d);
        size->setObjectName("fontSize");
        size->setEditable(true);
        size->addItems({"", "8", "9", "10", "11", "12", "14", "16", "18", "20", "24", "28", "36", "48", "72"});
        size->setEditText(first.fontSize > 0 ? QString::number(first.fontSize / 20.0) : QString());
        f->addRow("Size:", size);
        bold = new QCheckBox("&Bold", &d);
        bold->setObjectName("chkBold");
        bold->setChecked(first.bold);
        italic = new QCheckBox("&Italic", &d);
        italic->setObjectName("chkItalic");
        italic->setChecked(first.italic);
        underline = new QCheckBox("&Underline", &d);
        underline->setObjectName("chkUnderline");
        underline->setChecked(first.underline);
        f->addRow(bold);
        f->addRow(italic);
        f->addRow(underline);
        fontColor = ColourBox(d, "fontColor", first.fontColor);
        f->addRow("Colour:", fontColor);
    }
    if (pages & kBorderPage) {
        QFormLayout* f = page("Border");
        for (const auto& [name, caption, bit] : std::initializer_list<std::tuple<const char*, const char*, int>>{
                 {"chkOutline", "&Outline of the selection", -1},
                 {"chkLeft", "&Left", sheet::kBorderLeft},
                 {"chkRight", "&Right", sheet::kBorderRight},
                 {"chkTop", "&Top", sheet::kBorderTop},
                 {"chkBottom", "&Bottom", sheet::kBorderBottom}}) {
            auto* b = new QCheckBox(caption, &d);
            b->setObjectName(name);
            b->setChecked(bit > 0 && (first.borders & bit));
            f->addRow(b);
            sides.emplace_back(b, bit);
        }
        line = new QComboBox(&d);
        line->setObjectName("borderLine");
        line->addItems({"Thin", "Medium", "Thick", "Dashed", "Double"});
        line->setCurrentIndex(std::clamp(first.borderLine, 1, 5) - 1);
        f->addRow("Line:", line);
        borderColor = ColourBox(d, "borderColor", first.borderColor);
        f->addRow("Colour:", borderColor);
    }
    if (pages & kColorPage) {
        QFormLayout* f = page("Patterns");
        fill = ColourBox(d, "fillColor", first.fillColor);
        f->addRow("Cell colour:", fill);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    buttons->setObjectName("buttons");
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted)
        return;
    double points = 0;
    if (size && !size->currentText().trimmed().isEmpty()) {
        points = LeadingNumber(size->currentText());
        if (!(points >= 1 && points <= 409)) {
            ShowMessage("The font size must be a number from 1 to 409.", this);
            return;
        }
    }
    const sheet::Range sel = ws.Selection();
    bool outline = false;
    int set = 0, cleared = 0;
    for (const auto& [b, bit] : sides) {
        if (bit < 0)
            outline = b->isChecked();
        else
            (b->isChecked() ? set : cleared) |= bit;
    }
    for (int r = sel.r1; r <= sel.r2; ++r)
        for (int col = sel.c1; col <= sel.c2; ++col) {
            sheet::CellFormat f = ws.Format(r, col);
            if (number)
                f.numberFormat = number->currentText().toStdString();
            if (align)
                f.hAlign = codes[align->currentIndex()];
            if (font) {
                f.fontName = font->currentText().trimmed().toStdString();
                f.fontSize = points > 0 ? static_cast<int>(std::lround(points * 20)) : 0;
                f.bold = bold->isChecked();
                f.italic = italic->isChecked();
                f.underline = underline->isChecked();
                f.fontColor = fontColor->currentData().toInt();
            }
            if (line) {
                int sidesHere = (f.borders | set) & ~cleared;
                if (outline) {
                    // The outline draws only the edges of the selection.
                    sidesHere |= (col == sel.c1 ? sheet::kBorderLeft : 0) | (col == sel.c2 ? sheet::kBorderRight : 0) |
                                 (r == sel.r1 ? sheet::kBorderTop : 0) | (r == sel.r2 ? sheet::kBorderBottom : 0);
                }
                f.borders = sidesHere;
                f.borderLine = line->currentIndex() + 1;
                f.borderColor = borderColor->currentData().toInt();
            }
            if (fill)
                f.fillColor = fill->currentData().toInt();
            ws.SetFormat(r, col, f);
        }
    c->Refresh();
}

void MainFrame::InsertWorksheet()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    c->InsertSheet(c->ActiveIndex());
}

void MainFrame::DeleteSheet()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    if (c->PageCount() <= 1) {
        ShowMessage("A workbook keeps at least one sheet: \"" + c->sheet().Name + "\" cannot be deleted.", this);
        return;
    }
    if (!Dialogs().questionDefaultNo(this, "RaVavuvo", QString::fromStdString("Delete sheet \"" + c->sheet().Name + "\" and everything on it?")))
        return;
    c->DeleteSheet(c->ActiveIndex());
}

namespace {

// The drawing objects over one printed page, each where its cells are printed: the page's four
// blocks (title rows and columns, and the page's own) each show the part of the objects that lies
// over their cells. `xs` and `ys` are the printed lines' edges in the printer's pixels.
template <class Width, class Height>
void paintPrintedObjects(QPainter& p, DrawLayer& layer, const sheet::Worksheet& ws, const sheet::PrintPage& pg,
                         const std::vector<int>& xs, const std::vector<int>& ys, Width colW, Height rowH, double scale)
{
    const std::function<double(int)> colSize = [&](int col) {
        return col < 1 || col > sheet::kMaxCols || ws.ColHidden(col) ? 0.0 : double(colW(col));
    };
    const std::function<double(int)> rowSize = [&](int row) {
        return row < 1 || row > sheet::kMaxRows || ws.RowHidden(row) ? 0.0 : double(rowH(row));
    };
    struct Block {
        std::vector<int> lines;
        std::vector<double> starts;
        int from = 0, to = 0; // printed extent in the printer's pixels
    };
    // An axis of the page in its title block and its own block.
    auto blocks = [](const std::vector<int>& lines, int titles, const std::vector<int>& edges) {
        std::vector<Block> out;
        for (auto [lo, hi] : {std::pair{0, titles}, std::pair{titles, static_cast<int>(lines.size())}}) {
            if (lo == hi)
                continue;
            Block b;
            for (int k = lo; k < hi; ++k) {
                b.lines.push_back(lines[static_cast<size_t>(k)]);
                b.starts.push_back(edges[static_cast<size_t>(k)]);
            }
            b.from = edges[static_cast<size_t>(lo)];
            b.to = edges[static_cast<size_t>(hi)];
            out.push_back(std::move(b));
        }
        return out;
    };
    for (const Block& across : blocks(pg.cols, pg.titleCols, xs))
        for (const Block& down : blocks(pg.rows, pg.titleRows, ys)) {
            p.save();
            p.setClipRect(QRect(across.from, down.from, across.to - across.from, down.to - down.from));
            // The layer paints in view pixels.
            p.scale(scale, scale);
            layer.PaintObjects(p, [&](sheet::SheetPoint q) {
                return QPointF(sheet::PrintedPos(across.lines, across.starts, colSize, q.x),
                               sheet::PrintedPos(down.lines, down.starts, rowSize, q.y)) / scale;
            });
            p.restore();
        }
}

} // namespace

void MainFrame::PaintSheet(QPrinter& printer)
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    const sheet::Worksheet& ws = c->sheet();
    QPainter p(&printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = printer.resolution() / 96.0; // the view's pixels to the printer's
    const sheet::Worksheet::Options& o = ws.ViewOptions;
    const int headW = o.printHeadings ? static_cast<int>(40 * scale) : 0;
    const int headH = o.printHeadings ? static_cast<int>(20 * scale) : 0;
    auto colW = [&](int col) { return std::max(1, static_cast<int>(c->ss->columnWidth(col - 1) * scale)); };
    auto rowH = [&](int) { return std::max(1, static_cast<int>(c->ss->verticalHeader()->defaultSectionSize() * scale)); };
    sheet::PageMetrics m;
    m.pageWidth = page.width() - headW;
    m.pageHeight = page.height() - headH;
    m.rowHeight = rowH(1);
    m.colWidth = std::max(1, static_cast<int>(c->ss->horizontalHeader()->defaultSectionSize() * scale));
    const std::vector<sheet::PrintPage> pages = sheet::PaginateSheet(ws, m);
    QFont base = p.font();
    base.setPointSizeF(10);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        const sheet::PrintPage& pg = pages[i];
        std::vector<int> xs{headW}, ys{headH};
        for (int col : pg.cols)
            xs.push_back(xs.back() + colW(col));
        for (int r : pg.rows)
            ys.push_back(ys.back() + rowH(r));
        p.setFont(base);
        if (o.printHeadings) {
            for (size_t j = 0; j < pg.cols.size(); ++j)
                p.drawText(QRect(xs[j], 0, xs[j + 1] - xs[j], headH), Qt::AlignCenter, QString::fromStdString(sheet::ColumnName(pg.cols[j])));
            for (size_t k = 0; k < pg.rows.size(); ++k)
                p.drawText(QRect(0, ys[k], headW, ys[k + 1] - ys[k]), Qt::AlignCenter, QString::number(pg.rows[k]));
        }
        for (size_t k = 0; k < pg.rows.size(); ++k)
            for (size_t j = 0; j < pg.cols.size(); ++j) {
                const int r = pg.rows[k], col = pg.cols[j];
                const QRect cell(xs[j], ys[k], xs[j + 1] - xs[j], ys[k + 1] - ys[k]);
                const QModelIndex at = c->model().index(r - 1, col - 1);
                const sheet::CellFormat& f = ws.Format(r, col);
                if (f.fillColor != sheet::kNoColor)
                    p.fillRect(cell, QColor(QRgb(0xFF000000u | static_cast<uint32_t>(f.fillColor))));
                if (o.printGridlines) {
                    p.setPen(QPen(Qt::lightGray, 0));
                    p.drawRect(cell);
                }
                sheet::PaintCellBorders(p, QRectF(cell), f, scale);
                const QString text = c->model().data(at, Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                QFont font = base;
                if (const QVariant v = c->model().data(at, Qt::FontRole); v.isValid()) {
                    font = v.value<QFont>();
                    if (f.fontSize <= 0)
                        font.setPointSizeF(ws.DefaultFont.size > 0 ? ws.DefaultFont.size / 20.0 : 10);
                }
                p.setFont(font);
                const QVariant fg = c->model().data(at, Qt::ForegroundRole);
                p.setPen(fg.isValid() ? fg.value<QColor>() : QColor(Qt::black));
                const auto align = Qt::Alignment(c->model().data(at, Qt::TextAlignmentRole).toInt());
                p.drawText(cell.adjusted(static_cast<int>(2 * scale), 0, -static_cast<int>(2 * scale), 0), align, text);
            }
        if (c->page().draw && !ws.Objects.Empty())
            paintPrintedObjects(p, *c->page().draw, ws, pg, xs, ys, colW, rowH, scale);
    }
}

void MainFrame::FilePrint(bool showDialog)
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    QPrinter printer(QPrinter::HighResolution);
    ApplyPageSetup(printer, c->sheet());
    // The print dialog suggests the workbook's own name, as a PDF file beside it.
    printer.setDocName(QFileInfo(QString::fromStdString(c->sheet().TableName)).completeBaseName());
    // Without the dialog the sheet goes to the default printer; with none installed the dialog
    // offers a PDF file instead.
    const bool noPrinter = QPrinterInfo::defaultPrinter().isNull();
    if (noPrinter)
        printer.setOutputFileName(PdfPathFor(*c));
    if (showDialog || noPrinter) {
        if (!Dialogs().print(this, printer))
            return;
    }
    PaintSheet(printer);
}

void MainFrame::PrintPreview()
{
    if (!IsSheetActive())
        return;
    QPrinter printer(QPrinter::HighResolution);
    ApplyPageSetup(printer, *ActiveSheet());
    QPrintPreviewDialog dlg(&printer, this);
    dlg.setObjectName("dlgPrintPreview");
    connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* pr) { PaintSheet(*pr); });
    dlg.exec();
}

bool MainFrame::WriteBook(frmMDIChild& c, const std::string& path, int type, const std::string& failText)
{
    std::vector<const sheet::Worksheet*> sheets;
    for (int i = 0; i < c.PageCount(); ++i)
        sheets.push_back(&c.Page(i).ws);
    // A format that cannot keep the drawing objects says which it leaves out before it writes.
    std::string lost;
    for (const sheet::Worksheet* ws : sheets)
        lost += sheet::ObjectsNotKept(*ws, type);
    if (!lost.empty() && !Dialogs().question(this, "RaVavuvo", QString::fromStdString(lost + " Save anyway?")))
        return false;
    if (const Status s = sheet::SaveBookFile(sheets, path, type); !s) {
        // A workbook of several sheets cannot go to one CSV file: say so; other failures name the file.
        ShowMessage(type == sheet::kFileCsv && sheets.size() > 1 ? s.message() : failText + path, this);
        return false;
    }
    c.SetFile(path, type);
    c.SetModified(false);
    return true;
}

frmMDIChild* MainFrame::ReadBook(const std::string& path)
{
    std::vector<sheet::Worksheet> sheets;
    int type = 0;
    // Everything is read before any window changes: a damaged file leaves the workbooks as they were.
    Status s = Status::Ok();
    std::string notice; // what reading changed to open the file
    try {
        s = sheet::LoadBookFile(sheets, path, type, &notice);
    } catch (const std::exception& e) {
        s = Status::Error("Cannot read " + path + ": " + e.what());
    }
    if (!s) {
        ShowMessage("Unable to load " + path, this);
        return nullptr;
    }
    frmMDIChild* child = nullptr;
    try {
        child = new frmMDIChild(*this);
    } catch (const std::exception&) {
        ShowMessage("Unable to load " + path, this);
        return nullptr;
    }
    child->Page(0).ws = std::move(sheets.front());
    child->tabs->setTabText(0, QString::fromStdString(child->Page(0).ws.Name));
    child->Page(0).ApplyOptions();
    for (size_t i = 1; i < sheets.size(); ++i)
        child->AppendSheet(std::move(sheets[i]));
    child->SetFile(path, type);
    child->SetModified(false);
    if (!notice.empty())
        ShowMessage(path + ":\n" + notice, this);
    return child;
}
void MainFrame::Help() { ShowHelpPage(this, st_, "spreadsheet.html"); }

void MainFrame::Exit()
{
    // Every changed worksheet asks its save question first; a cancelled question keeps the window
    // and the program.
    mdi->closeAllSubWindows();
    if (!mdi->subWindowList().isEmpty())
        return;
    close();
    if (g_hooks.endProgram)
        g_hooks.endProgram();
    else
        QCoreApplication::quit();
}

void MainFrame::MenuCommand(const std::string& name)
{
    // Commands that need no worksheet.
    if (name == "mnuFileNew" || name == "mnuWindowNew") {
        NewSheetWindow();
        return;
    }
    if (name == "mnuFileOpen") {
        OpenSheet();
        return;
    }
    if (name == "mnuFileExit") {
        Exit();
        return;
    }
    if (name == "mnuHelp") {
        Help();
        return;
    }
    if (name == "mnuWindowCascade") {
        mdi->cascadeSubWindows();
        return;
    }
    if (name == "mnuWindowTile" || name == "mnuWindowArrangeIcons") {
        mdi->tileSubWindows();
        return;
    }
    if (name == "mnuViewToolbarsStandard" || name == "mnuViewToolbarsFormatting" || name == "mnuViewToolbarsDrawing") {
        QAction* item = Item(name);
        if (sender() != item)
            item->setChecked(!item->isChecked());
        QToolBar* bar = name == "mnuViewToolbarsStandard" ? BBar : name == "mnuViewToolbarsFormatting" ? EBar : DBar;
        bar->setVisible(item->isChecked());
        if (name == "mnuViewToolbarsDrawing")
            SetPressed("BBar", "Draw", item->isChecked());
        return;
    }
    if (name == "mnuViewStatusBar") {
        QAction* item = Item(name);
        if (sender() != item)
            item->setChecked(!item->isChecked());
        statusBar()->setVisible(item->isChecked());
        return;
    }
    if (name == "mnuViewFormulaBar") {
        QAction* item = Item(name);
        if (sender() != item)
            item->setChecked(!item->isChecked());
        ShowEditBar(item->isChecked());
        return;
    }
    if (ObjectCommand(name))
        return;
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    const sheet::Range sel = ws.Selection();
    if (name == "mnuFileClose") {
        if (QMdiSubWindow* sub = mdi->currentSubWindow())
            sub->close();
    } else if (name == "mnuFileSave") {
        SaveSheet();
    } else if (name == "mnuFileSaveAs") {
        SaveSheetAs();
    } else if (name == "mnuEditPasteSpecial") {
        PasteSpecialDialog();
    } else if (name == "mnuEditDeleteSheet") {
        DeleteSheet();
        Item(name)->setEnabled(false);
    } else if (name == "mnuInsertWorksheet") {
        InsertWorksheet();
    } else if (name == "mnuInsertChart") {
        SetInsertMode(5, "BBar", "Chart");
    } else if (name == "mnuInsertCancel") {
        SetInsertMode(0, "BBar", "Chart");
        for (const char* t : kDrawTools)
            SetPressed("DBar", t, false);
        Item(name)->setEnabled(false);
    } else if (name == "mnuInsertPageBreak") {
        if (const Status added = ws.AddPageBreak(); !added)
            ShowMessage(added.message(), this);
    } else if (name == "mnuInsertName") {
        DefinedNameDialog();
    } else if (name == "mnuFormatSheetProperties") {
        SheetPropertiesDialog();
    } else if (name == "mnuFormatPrintArea") {
        ws.SetPrintAreaFromSelection();
    } else if (name == "mnuFormatPrintTitles") {
        ws.SetPrintTitlesFromSelection();
    } else if (name == "mnuToolsOptions") {
        OptionsDialog();
    } else if (name == "mnuFilePageSetup") {
        FilePageSetup();
    } else if (name == "mnuFilePrintPreview") {
        PrintPreview();
    } else if (name == "mnuFilePrint") {
        FilePrint(true);
    } else if (name == "mnuEditCut") {
        SheetCut();
    } else if (name == "mnuEditCopy" || name == "mnuEditCopyCellFormat") {
        SheetCopy();
    } else if (name == "mnuEditPast") {
        SheetPaste();
    } else if (name == "mnuEditSort") {
        SortDialog();
    } else if (name == "mnuEditFillDown" || name == "mnuEditFillRight") {
        const bool down = name == "mnuEditFillDown";
        const sheet::Worksheet::Clip first = ws.CopyCells(down ? sheet::Range{sel.r1, sel.c1, sel.r1, sel.c2}
                                                              : sheet::Range{sel.r1, sel.c1, sel.r2, sel.c1});
        // Formulas move with each cell they are copied to.
        for (int r = sel.r1; r <= sel.r2; ++r)
            for (int col = sel.c1; col <= sel.c2; ++col) {
                if ((down && r == sel.r1) || (!down && col == sel.c1))
                    continue;
                const size_t k = down ? static_cast<size_t>(col - sel.c1) : static_cast<size_t>(r - sel.r1);
                std::string e = first.entries[k];
                if (!e.empty() && e[0] == '=')
                    e = "=" + sheet::ShiftFormula(sheet::ShiftFormula(e.substr(1), true, 1, down ? r - sel.r1 : 0), false, 1,
                                                  down ? 0 : col - sel.c1);
                ws.SetEntry(r, col, e);
                ws.SetFormat(r, col, first.formats[k]);
            }
        c->Refresh();
    } else if (name == "mnuEditClearAll") {
        SheetClear();
    } else if (name == "mnuEditClearFormats" || name == "mnuEditClearContents") {
        ws.Clear(sel, name == "mnuEditClearFormats" ? 2 : 3);
        c->Refresh();
    } else if (name == "mnuEditDelete") {
        DeleteCommand();
    } else if (name == "mnuEditFind" || name == "mnuEditReplace") {
        FindDialog(name == "mnuEditReplace");
    } else if (name == "mnuEditGoTo") {
        GoToDialog();
    } else if (name == "mnuInsertCells") {
        InsertDialog();
    } else if (name == "mnuInsertRows") {
        ws.InsertRows(sel.r1, sel.r2 - sel.r1 + 1);
        c->page().ApplyOptions(); // hidden rows and frozen panes moved with the cells
        c->Refresh();
    } else if (name == "mnuInsertColumns") {
        ws.InsertCols(sel.c1, sel.c2 - sel.c1 + 1);
        c->page().ApplyOptions();
        c->Refresh();
    } else if (name == "mnuFormatCells") {
        FormatCellsDialog(kAllPages);
        SyncFontBoxes();
        SyncFormatBar();
    } else if (name == "mnuFormatDefaultFont") {
        DefaultFontDialog();
        SyncFontBoxes();
        SyncFormatBar();
    } else if (name == "mnuFormatRowHeight" || name == "mnuFormatRowDefaultHgt") {
        bool ok = false;
        const int h = QInputDialog::getInt(this, "Row Height", "Height (pixels):", c->ss->rowHeight(sel.r1 - 1), 1, 400, 1, &ok);
        if (!ok)
            return;
        if (name == "mnuFormatRowDefaultHgt")
            c->ss->verticalHeader()->setDefaultSectionSize(h);
        else
            for (int r = sel.r1; r <= sel.r2; ++r)
                c->ss->setRowHeight(r - 1, h);
    } else if (name == "mnuFormatRowHide" || name == "mnuFormatRowUnhide") {
        ws.SetRowsHidden(sel.r1, sel.r2, name == "mnuFormatRowHide");
        c->page().ApplyOptions();
    } else if (name == "mnuFormatColumnWidth" || name == "mnuFormatColumnDefaultWdt") {
        bool ok = false;
        const int w = QInputDialog::getInt(this, "Column Width", "Width (pixels):", c->ss->columnWidth(sel.c1 - 1), 1, 1000, 1, &ok);
        if (!ok)
            return;
        if (name == "mnuFormatColumnDefaultWdt")
            c->ss->horizontalHeader()->setDefaultSectionSize(w);
        else
            for (int col = sel.c1; col <= sel.c2; ++col)
                c->ss->setColumnWidth(col - 1, w);
    } else if (name == "mnuFormatColumnAutoFit") {
        for (int col = sel.c1; col <= sel.c2; ++col)
            c->ss->resizeColumnToContents(col - 1);
    } else if (name == "mnuFormatColumnHide" || name == "mnuFormatColumnUnhide") {
        ws.SetColsHidden(sel.c1, sel.c2, name == "mnuFormatColumnHide");
        c->page().ApplyOptions();
    } else if (name == "mnuFormatSheetProtection") {
        QAction* item = Item(name);
        const bool on = !c->ss->editTriggers().testFlag(QAbstractItemView::NoEditTriggers) ? true : false;
        c->ss->setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                                  : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed);
        item->setChecked(on);
    } else if (name == "mnuFormatFreezePanes") {
        FreezePanes();
    } else if (name == "mnuToolsRecalc") {
        ws.Recalc();
        c->Refresh();
    }
}

void MainFrame::PopupContextMenu() { RClick->popup(QCursor::pos()); }

void MainFrame::closeEvent(QCloseEvent* e)
{
    mdi->closeAllSubWindows();
    if (!mdi->subWindowList().isEmpty()) {
        e->ignore(); // a worksheet window cancelled its closing
        return;
    }
    st_.SpreadOpen = 0;
    e->accept();
}

} // namespace kel
