/*
 * Shows the results of several runs side by side and can hand them on to the spreadsheet window.
 * grid_ holds the table and G2 displays it, so each change of grid_ is followed by showTable.
 * DoMLoad fills the table for a list of keys, and the toolbar sends every click to
 * ActiveBar1_ToolClick under the tool's name. The spreadsheet is reached only through the hooks
 * given by the opener, any of which may be empty.
 */
#include "setup/frmmulti.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "setup/multisimrows.h"
#include "state/programstate.h"
#include "stats/widgets/statsgridmodel.h"
#include "ui/messages.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

// The name serves as the action's object name, by which Tool finds it, and as the key
// ActiveBar1_ToolClick compares, so a change here must be made there too.
struct ToolText {
    const char* name;
    const char* caption;
    const char* tip;
};
constexpr ToolText kTools[] = {
    {"RaVavuvo", "RaVavuvo", " Launch RaVavuvo"},
    {"Reports", "Re&ports", "Reports"},
    {"Help", "&Help", "Help for the current screen"},
    {"Exit2", "Exit", "Exit"},
};

// A stored value of 0 or below is replaced by 15; a stored 12 is used as it is.
int TwipsPerPixel(const ProgramState& st) { return st.TwipsPerPixel > 0 ? st.TwipsPerPixel : 15; }

} // namespace

frmMulti::frmMulti(ProgramState& st, Hooks hooks, QWidget* parent) : QMainWindow(parent), st_(st), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("frmMulti"));
    setWindowTitle(QStringLiteral("MultiSim Stats"));
    // The window deletes itself when closed, so it must be created with new, and a pointer to it
    // is dead after that.
    setAttribute(Qt::WA_DeleteOnClose);

    ActiveBar1 = addToolBar(QStringLiteral("ActiveBar1"));
    ActiveBar1->setObjectName(QStringLiteral("ActiveBar1"));
    ActiveBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ActiveBar1->setMovable(false);
    KeepOwnColours(ActiveBar1);
    for (const ToolText& t : kTools) {
        QAction* a = ActiveBar1->addAction(QString::fromUtf8(t.caption));
        a->setObjectName(QString::fromUtf8(t.name));
        a->setToolTip(QString::fromUtf8(t.tip));
        const std::string name = t.name;
        connect(a, &QAction::triggered, this, [this, name] { ActiveBar1_ToolClick(name); });
    }
    // Has to follow the loop above, since Tool can only find actions already added. hooks_ is
    // tested because the parameter was moved from.
    if (!hooks_.MainFrame) {
        QAction* sheet = Tool("RaVavuvo");
        sheet->setEnabled(false);
        sheet->setToolTip(QStringLiteral("The spreadsheet window is not available yet."));
    }

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    text1_4 = new QLabel(QStringLiteral("Summary data for all of the seats for all of the selected sims is displayed "
                                        "below. If you do not have a high-resolution monitor, you will need to use the "
                                        "scroll bar at the bottom of the screen."),
                         central);
    text1_4->setObjectName(QStringLiteral("text1(4)"));
    text1_4->setWordWrap(true);
    text1_4->setAlignment(Qt::AlignHCenter);
    v->addWidget(text1_4);
    G2 = new StatsGrid(central);
    G2->setObjectName(QStringLiteral("G2"));
    v->addWidget(G2, 1);
    setCentralWidget(central);

    grid_ = multisim::ComparisonGrid();
    G2->showTable(grid_, TwipsPerPixel(st_));
    ApplyTheme(this);
    resize(1000, 480);
}

// Returns null for a name that no tool carries.
QAction* frmMulti::Tool(const std::string& name) const
{
    return ActiveBar1->findChild<QAction*>(QString::fromStdString(name));
}

int frmMulti::DoMLoad(const std::vector<std::string>& keys)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A fresh grid, so rows of an earlier load do not remain.
    grid_ = multisim::ComparisonGrid();
    const multisim::LoadOutcome out = multisim::DoMLoad(st_.DataFolder, keys, st_.UserSettings, grid_);
    G2->showTable(grid_, TwipsPerPixel(st_));
    // Restored before the message, which would otherwise appear under the wait cursor. After an
    // error the window still shows whatever the load put into the grid.
    QApplication::restoreOverrideCursor();
    if (!out.error.empty())
        ShowMessage(out.error, this);
    return out.runs;
}

void frmMulti::ActiveBar1_ToolClick(const std::string& name)
{
    if (name == "RaVavuvo") {
        // Checked here as well as by the disabled tool, because this method can be called
        // directly.
        if (!hooks_.MainFrame)
            return;
        hooks_.MainFrame();
        // SpreadOpen is -1 once this tool has been used, so a second click asks for no further
        // sheet window.
        if (st_.SpreadOpen != -1 && hooks_.NewSheetWindow)
            hooks_.NewSheetWindow();
        st_.SpreadOpen = -1;
        // Replaces whatever the user had on the clipboard. The text must be there before
        // pasteIntoSheet runs, and it stays available for pasting by hand if that hook is empty.
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(QString::fromStdString(multisim::GridText(grid_)));
        if (hooks_.pasteIntoSheet)
            hooks_.pasteIntoSheet();
    } else if (name == "Reports") {
        ShowMessage("To print the data, click on RaVavuvo and use the RaVavuvo Print function.", this);
    } else if (name == "Help") {
        ShowHelpPage(this, st_, "multisim.html");
    } else if (name == "Exit2") {
        close();
    }
}

} // namespace kel
