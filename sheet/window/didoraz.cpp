/*
 * Shows one chart beneath a toolbar and redraws it from two members: data_, what is charted, and
 * look_, how it appears. The constructor builds the toolbar first and then fills both, from a
 * computed chart or from the worksheet's selection. After that ToolClick and ModeClick change them
 * on the user's request. A change to either member shows only once Draw has run, which builds a
 * new QChart and swaps it into the view; defaultchart, DoRoR and DoPaste all end with that call.
 * ShowPasted keeps a single modeless window for the spreadsheet.
 */
#include "sheet/window/didoraz.h"

#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPrinter>
#include <QPainter>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/fieldtable.h"
#include "base/recordfile.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "sheet/sheetstate.h"
#include "sheet/window/chartbuild.h"
#include "sheet/worksheet.h"
#include "state/programstate.h"
#include "ui/chartprint.h"
#include "ui/messages.h"
#include "ui/widgets.h"

namespace kel {

namespace {

// Shown by the Print tool in place of the print dialog when SpreadOpen is anything but -1.
const char* const kPrintRefused =
    "Sorry, because of a strange Windows limitation, you cannot print unless RaVavuvo is up. Return to the main "
    "screen and use Tool - RaVavuvo before printing charts.";

} // namespace

// Builds the widgets before any chart is made, because Draw uses VTC, GBar2 and footnote.
// ComputedChartMode then decides the source of the chart; keyPressEvent reads the same setting
// again later, so it must still describe this window while the window is open.
DiDoraz::DiDoraz(ProgramState& st, Hooks hooks, QWidget* owner) : QDialog(owner), st_(st), hooks_(std::move(hooks))
{
    setObjectName("DiDoraz");
    setWindowTitle("DiDoraz Charting Facillity");
    // Closing only hides the window unless its creator sets this attribute again, as ShowPasted
    // does.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(612, 440);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    GBar2 = new QToolBar(this);
    GBar2->setObjectName("GBar2");
    top->addWidget(GBar2);
    mnuMode = new QMenu("Mode", this);
    mnuMode->setObjectName("mnuMode");
    // The numbers are the values stored by setChartPasteMode and tested in DoPaste. ModeItem finds
    // an action by its "mode" property, so the order of the menu is free to change.
    const std::pair<const char*, int> modes[] = {{"Link to RaVavuvo", 1}, {"Paste Row Labels", 0}, {"Data Only", 2}};
    for (const auto& [caption, mode] : modes) {
        QAction* a = mnuMode->addAction(caption);
        a->setObjectName(caption);
        a->setCheckable(true);
        a->setProperty("mode", mode);
        // A structured binding cannot be captured by a lambda before C++20, so the value is copied
        // into a plain variable first. The copy also outlives the local table.
        const int m = mode;
        connect(a, &QAction::triggered, this, [this, m] { ModeClick(m); });
    }
    // The first text is the key that Tool looks up and ToolClick compares, case included ("open"
    // but "Save"); the second is the caption on the button. A key changed here must change in both
    // places.
    const std::pair<const char*, const char*> tools[] = {
        {"Wizard", "Wizard"}, {"Styles", "Styles"}, {"Designer", "Designer"}, {"Mode", "Mode"},
        {"Paste", "Paste"},   {"open", "Open"},     {"Save", "Save"},         {"printsetup", "Print Setup"},
        {"Print", "Print"},   {"Help", "Help"},     {"Exit", "Exit"},
    };
    for (const auto& [key, caption] : tools) {
        QAction* a = GBar2->addAction(caption);
        a->setObjectName(key);
        if (std::string(key) == "Mode") {
            a->setMenu(mnuMode);
            // With InstantPopup one press opens the menu. The button has no action of its own, so
            // the loop goes on without connecting it to ToolClick.
            if (auto* b = qobject_cast<QToolButton*>(GBar2->widgetForAction(a)))
                b->setPopupMode(QToolButton::InstantPopup);
            continue;
        }
        const std::string k = key;
        connect(a, &QAction::triggered, this, [this, k] { ToolClick(k); });
    }
    VTC = new QChartView(new QChart, this);
    VTC->setObjectName("VTC");
    VTC->setRenderHint(QPainter::Antialiasing);
    top->addWidget(VTC, 1);
    footnote = new QLabel(this);
    footnote->setObjectName("footnote");
    footnote->hide();
    top->addWidget(footnote);

    // Load: the default look, then the computed chart or the worksheet's selection.
    defaultchart();
    // A computed chart has nothing to paste, so its Mode button is disabled, and both print tools
    // are hidden. The keys named here must exist in the toolbar, since Tool returns nullptr for an
    // unknown one and the result is used unchecked.
    if (st_.Chart.ComputedChartMode == -1) {
        Tool("Print")->setVisible(false);
        Tool("printsetup")->setVisible(false);
        Tool("Mode")->setEnabled(false);
        DoRoR();
    } else {
        // DoPaste has already drawn the chart when the title is set, hence the second Draw. The
        // title must be set after it, as a paste may replace the whole of data_.
        DoPaste();
        data_.title = "    Custom Chart";
        Draw();
        if (hooks_.syncToolbars)
            hooks_.syncToolbars();
    }
}

// Returns the window already open, or makes one. When one is open, the hooks passed in are dropped
// and the window keeps those it was made with.
DiDoraz* DiDoraz::ShowPasted(ProgramState& st, Hooks hooks)
{
    // A QPointer turns null by itself when the window is deleted, so the next call after a close
    // makes a new window instead of using a dead one.
    static QPointer<DiDoraz> open;
    if (open) {
        // Back as it stood before it was minimised, maximised or at the size the user gave it.
        if (open->isMinimized())
            open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
        open->raise();
        open->activateWindow();
        return open;
    }
    // No owner: a window owned by the spreadsheet window, or a dialog, would be kept above it.
    open = new DiDoraz(st, std::move(hooks), nullptr);
    // Overrides the constructor's setting: closing must delete the window, or the pointer above
    // would stay set and a later call would bring back the old chart instead of building a new
    // one.
    open->setAttribute(Qt::WA_DeleteOnClose);
    open->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                         Qt::WindowCloseButtonHint);
    open->showMaximized();
    return open;
}

// QDialog treats Escape as reject. Accepting the event here without passing it on keeps the window
// open; Escape with a modifier, and all other keys, still go to QDialog.
void DiDoraz::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && st_.Chart.ComputedChartMode != -1) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Searches by object name, which the constructor set to the tool's key, not by the visible
// caption. Gives nullptr when no tool has the key.
QAction* DiDoraz::Tool(const std::string& key) const
{
    for (QAction* a : GBar2->actions())
        if (a->objectName().toStdString() == key)
            return a;
    return nullptr;
}

QAction* DiDoraz::ModeItem(int mode) const
{
    for (QAction* a : mnuMode->actions())
        if (a->property("mode").toInt() == mode)
            return a;
    return nullptr;
}

// Works out the look again from the window's current width and the flat-style setting, handing in
// the present look as well, then redraws. The data is untouched. A twips-per-pixel value of zero
// or less is replaced by 15, which is 96 pixels to the inch.
void DiDoraz::defaultchart()
{
    const int tpp = st_.TwipsPerPixel > 0 ? st_.TwipsPerPixel : 15;
    look_ = sheet::DefaultLook(st_.UserSettings.ChartFlat(), width(), tpp, look_);
    Draw();
}

// Without a shuffleRange hook the range is 0 to -1, an upper limit below the lower one.
void DiDoraz::DoRoR()
{
    const std::pair<int, int> range = hooks_.shuffleRange ? hooks_.shuffleRange() : std::pair<int, int>{0, -1};
    data_ = sheet::ComputedChart(st_.Chart, range.first, range.second);
    Draw();
}

// Fills the chart by the stored paste mode: 0 and 1 read the active worksheet's selection, 2 reads
// the clipboard's text. When the source gives no chart, data_ keeps its former content and is
// drawn again. ChartPasteBusy is -1 for the whole run and returns to 0 after the draw, so an early
// return added here would have to reset it too.
void DiDoraz::DoPaste()
{
    sheet::SheetState& shared = sheet::SheetShared();
    shared.ChartPasteBusy = -1;
    // All ticks are cleared first, since the actions are not in an exclusive group; the branch
    // taken below then ticks its own. This also ticks an item again when the user clicks the one
    // already ticked, which Qt has just toggled off.
    for (QAction* a : mnuMode->actions())
        a->setChecked(false);
    sheet::Worksheet* ws = hooks_.activeSheet ? hooks_.activeSheet() : nullptr;
    const int mode = st_.UserSettings.ChartPasteMode();
    // Kept aside because a successful paste overwrites data_ whole. A title that was not empty is
    // put back afterwards, so the user's title survives a change of mode.
    const std::string title = data_.title;
    if (mode == 0 || mode == 1) {
        if (ws) {
            const sheet::Range sel = ws->Selection();
            sheet::Range limited = sel;
            if (const std::optional<sheet::ChartData> c = sheet::SelectionChart(*ws, sel, mode == 0 ? &limited : nullptr))
                data_ = *c;
            if (mode == 0) {
                // Mode 0 moves the worksheet's selection to the range SelectionChart left in
                // limited. In mode 1 no such range is passed, and the selection stays as it is.
                ws->SetSelection(limited);
            } else {
                // The chart follows the range it is linked to.
                LinkSource = ws->TableName;
                LinkRange = sheet::RefText(sel.r1, sel.c1) + ":" + sheet::RefText(sel.r2, sel.c2);
            }
        }
        ModeItem(mode)->setChecked(true);
    } else if (mode == 2) {
        if (const auto c = sheet::PastedChart(QApplication::clipboard()->text().toStdString()))
            data_ = *c;
        ModeItem(mode)->setChecked(true);
    }
    if (!title.empty())
        data_.title = title;
    Draw();
    shared.ChartPasteBusy = 0;
}

// The mode is stored before DoPaste, which reads it back from the settings. A failed save is
// reported after the paste, so the chart changes even when the settings cannot be written.
void DiDoraz::ModeClick(int mode)
{
    st_.UserSettings.setChartPasteMode(static_cast<int16_t>(mode));
    DoPaste();
    if (const Status s = st_.SaveSettings(); !s)
        ShowMessage(s.message(), this);
}

// Runs the tool whose key the constructor connected. An unknown key does nothing, and Mode has no
// branch because its button opens a menu.
void DiDoraz::ToolClick(const std::string& key)
{
    if (key == "Wizard") {
        // The chart-type step of a chart wizard; the look is applied again afterwards.
        QDialog d(this);
        d.setWindowTitle("Chart Wizard");
        auto* form = new QFormLayout(&d);
        auto* type = new QComboBox(&d);
        type->setObjectName("chartType");
        type->addItems({"Line", "3D Area", "Area", "Bar"});
        // The entries stand in the order of the ChartType values: the index is cast to the type
        // and back, so a new type needs its entry at the same position.
        type->setCurrentIndex(static_cast<int>(data_.type));
        form->addRow("Chart type:", type);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        if (d.exec() == QDialog::Accepted)
            data_.type = static_cast<sheet::ChartType>(type->currentIndex());
        // Runs after Cancel too, so closing the wizard either way works out the look for the
        // window's present width.
        defaultchart();
    } else if (key == "Styles") {
        // The setting is a flag of 0 or -1: any value other than 0 becomes 0, and 0 becomes -1.
        st_.UserSettings.setChartFlat(st_.UserSettings.ChartFlat() != 0 ? 0 : -1);
        defaultchart(); // the data, labels included, stay as they are
        if (const Status s = st_.SaveSettings(); !s)
            ShowMessage(s.message(), this);
    } else if (key == "Designer") {
        QDialog d(this);
        d.setWindowTitle("Chart Designer");
        auto* form = new QFormLayout(&d);
        auto* title = new QLineEdit(QString::fromStdString(data_.title), &d);
        auto* x = new QLineEdit(QString::fromStdString(data_.xTitle), &d);
        auto* y = new QLineEdit(QString::fromStdString(data_.yTitle), &d);
        form->addRow("Title:", title);
        form->addRow("X axis:", x);
        form->addRow("Y axis:", y);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        // Cancel leaves the three titles alone. The dialog is a local object, so its fields must
        // be read before this branch ends.
        if (d.exec() == QDialog::Accepted) {
            data_.title = title->text().toStdString();
            data_.xTitle = x->text().toStdString();
            data_.yTitle = y->text().toStdString();
            Draw();
        }
    } else if (key == "Paste") {
        // Reads the clipboard whatever the paste mode, and leaves the stored mode and its tick
        // alone. Text that makes no chart is ignored without a message. The present title is
        // carried over even when it is empty, unlike in DoPaste.
        if (const auto c = sheet::PastedChart(QApplication::clipboard()->text().toStdString())) {
            const std::string title = data_.title;
            data_ = *c;
            data_.title = title;
            Draw();
        }
    } else if (key == "open" || key == "Save") {
        OpenOrSave(key == "Save");
    } else if (key == "printsetup") {
        SetUpPage(this);
    } else if (key == "Print") {
        if (st_.SpreadOpen != -1) {
            ShowMessage(kPrintRefused, this);
            return;
        }
        // The program's printer, through the print dialog (a PDF file where no printer is installed).
        if (ChoosePrinter(this, QStringLiteral("Chart - %1").arg(QString::fromStdString(data_.title).trimmed()))) {
            // The chart is laid out anew for the page, as every printed chart is.
            const bool printed = PrintChartPage(ProgramPrinter(), [this](QSize layout) {
                return BuildChart(data_, look_, font(), layout.width(), layout.height());
            });
            if (!printed)
                ShowMessage("The chart could not be printed: the printer could not start a page.", this);
        }
    } else if (key == "Help") {
        ShowHelpPage(this, st_, "spreadsheet.html");
    } else if (key == "Exit") {
        close();
    }
}

// Saving and opening share the file dialog, and an empty path means it was cancelled. Opening
// assigns data_ last, after the size, the reading and the parsing have succeeded, so a refused
// file cannot leave half a chart behind.
void DiDoraz::OpenOrSave(bool save)
{
    const QString folder = QString::fromStdString(st_.AppFolder.string());
    const QString path = save ? Dialogs().saveFileName(this, "Save Chart File", folder + "/*.vtc", "Chart files (*.vtc)")
                              : Dialogs().openFileName(this, "Open Chart File", folder, "Chart files (*.vtc)");
    if (path.isEmpty()) {
        ShowMessage("Canceled", this);
        return;
    }
    std::filesystem::path file = path.toStdString();
    if (save) {
        // The ending is added when the name has none: "sales" becomes "sales.vtc", while
        // "sales.txt" is kept.
        if (file.extension().empty())
            file += ".vtc";
        if (const Status s = WriteFileAtomic(file, sheet::ChartFileText(data_)); !s)
            ShowMessage("Unable to write " + file.string(), this);
        return;
    }
    // A file that holds no chart, or a field of it out of range, is refused by its name and the
    // field's; the chart stays as it was.
    const std::string named = "The chart file " + file.filename().string();
    // When the size cannot be had, the limit is passed over, and a file that cannot be read is
    // reported by ReadWholeFile instead.
    std::error_code ec;
    // The largest chart is some ten megabytes of text.
    if (const auto size = std::filesystem::file_size(file, ec); !ec && size > 64u * 1024 * 1024) {
        ShowMessage(named + " is damaged: it is far larger than any chart.", this);
        return;
    }
    std::string text;
    if (const Status s = ReadWholeFile(file, text); !s) {
        ShowMessage(named + " cannot be read: " + s.message(), this);
        return;
    }
    std::string problem;
    const std::optional<sheet::ChartData> c = sheet::ReadChartFileText(text, &problem);
    if (!c) {
        ShowMessage(named + " is damaged: " + problem + ".", this);
        return;
    }
    data_ = *c;
    Draw();
}

// Makes the picture anew from data_ and look_; nothing is edited in the old chart, so a setting
// made directly on it is lost at the next call.
void DiDoraz::Draw()
{
    // Before the window is first laid out the chart takes the window's size, less its tool bar.
    QChart* chart = BuildChart(data_, look_, font(), std::max(VTC->width(), width()),
                               std::max(VTC->height(), height() - GBar2->sizeHint().height()));
    const sheet::ChartData& d = data_;
    footnote->setText(QString::fromStdString(ShownText(d.footnote)));
    footnote->setVisible(!d.footnote.empty());
    // QChartView::setChart takes the new chart and hands the previous one back to the caller. It
    // is therefore deleted here, and only after the swap, when the view no longer uses it.
    QChart* old = VTC->chart();
    VTC->setChart(chart);
    delete old;
}

} // namespace kel
