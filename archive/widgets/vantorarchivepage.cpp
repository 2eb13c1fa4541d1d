/*
 * Lays out a tree of runs beside a column of buttons and routes each click to a handler. Most
 * handlers hand the tree or the window to shared archive commands and rebuild the tree through
 * LoadSSTX when the command reports success. The sort order lives in the program's settings rather
 * than in the page, so each rebuild picks up its current value.
 */
#include "archive/widgets/vantorarchivepage.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "archive/catalogue.h"
#include "archive/widgets/archivecommands.h"
#include "archive/widgets/archivetree.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/theme.h"

namespace kel {

namespace {

// Shared by the note, delete and import commands, so they treat this page alike; export takes no
// style.
constexpr ArchivePageStyle kVantorStyle{kNoSimSelected, true};

QPushButton* Button(const char* text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

} // namespace

VantorArchivePage::VantorArchivePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VantorArchivePage"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    cmdWeb = Button("&Web", "cmdWeb", this);
    top->addStretch();
    top->addWidget(cmdWeb);
    v->addLayout(top);

    auto* row = new QHBoxLayout;
    SSTX = new ArchiveTree(QStringLiteral("SSTX"), this);
    row->addWidget(SSTX, 1);
    auto* buttons = new QVBoxLayout;
    cmdInit = Button("&View", "cmdInit", this);
    cmdNote = Button("Add &Note", "cmdNote", this);
    CmdDel = Button("&Delete", "CmdDel", this);
    cmdImp0 = Button("&Import", "cmdImp(0)", this);
    cmdImp1 = Button("E&xport", "cmdImp(1)", this);
    SSCommand5 = Button("&Sort", "SSCommand5", this);
    cmdExit2 = Button("Exit", "cmdExit2", this);
    for (QPushButton* b : {cmdInit, cmdNote, CmdDel, cmdImp0, cmdImp1, SSCommand5, cmdExit2})
        buttons->addWidget(b);
    buttons->addStretch();
    row->addLayout(buttons);
    v->addLayout(row, 1);

    // Tested once, while the page is built: an entry set later leaves the button disabled, though
    // a double-click would then reach the viewer, because cmdInit_Click tests the entry again.
    if (!Entries().VantorViewArchive) {
        cmdInit->setEnabled(false);
        cmdInit->setToolTip(QString::fromUtf8(kViewerMissing));
    }

    connect(cmdInit, &QPushButton::clicked, this, &VantorArchivePage::cmdInit_Click);
    connect(cmdNote, &QPushButton::clicked, this, &VantorArchivePage::cmdNote_Click);
    connect(CmdDel, &QPushButton::clicked, this, &VantorArchivePage::CmdDel_Click);
    connect(cmdImp0, &QPushButton::clicked, this, [this] { cmdImp_Click(0); });
    connect(cmdImp1, &QPushButton::clicked, this, [this] { cmdImp_Click(1); });
    connect(cmdWeb, &QPushButton::clicked, this, &VantorArchivePage::cmdWeb_Click);
    connect(SSCommand5, &QPushButton::clicked, this, &VantorArchivePage::SSCommand5_Click);
    // Passes the click on as a signal; the page does not close itself.
    connect(cmdExit2, &QPushButton::clicked, this, &VantorArchivePage::exitRequested);
    // The lambda drops the clicked item and column, so the handler works from the selection, just
    // as the button does.
    connect(SSTX, &QTreeWidget::itemDoubleClicked, this, [this] { cmdInit_Click(); });

    ApplyTheme(this);
    // Comes last because it needs SSTX, and it reads the data folder and settings, which must be
    // ready before the page is created.
    LoadSSTX();
}

void VantorArchivePage::LoadSSTX()
{
    const ProgramState& st = State();
    ArchiveTreeOptions o;
    o.kind = ArchiveTreeKind::Vantor;
    o.sort = st.UserSettings.ArchiveView();
    const ArchiveTreeModel model = BuildArchiveTree(st.DataFolder, o);
    SSTX->Show(model, ToQColor(st.ColorAccent));
    // toldDamage_ belongs to the page, so what it holds carries over from one load to the next.
    SayCatalogueDamage(model, toldDamage_, window());
}

bool VantorArchivePage::CheckSSTX()
{
    return SSTX->CheckSelection(window());
}

// Opens one run, the first selected, even when several are selected. The checks go from the
// selection to the viewer: a refused category stops first with its own message, then an empty
// selection, then a missing viewer.
void VantorArchivePage::cmdInit_Click()
{
    if (!CheckSSTX())
        return;
    if (SSTX->SelectedCount() == 0) {
        ShowMessage(kNoSimSelected, window());
        return;
    }
    if (!Entries().VantorViewArchive) {
        // The double-click reaches View though its button is disabled: say why nothing opens.
        ShowMessage(kViewerMissing, window());
        return;
    }
    // A key that yields no archive number gets the same message as an empty selection, so the
    // viewer is only ever called with a real number.
    const std::optional<int32_t> n = ArchiveNumberOf(ArchiveTree::KeyOf(SSTX->FirstSelected()));
    if (!n) {
        ShowMessage(kNoSimSelected, window());
        return;
    }
    Entries().VantorViewArchive(*n);
}

void VantorArchivePage::cmdNote_Click()
{
    // The tree is rebuilt only when the command answers true; otherwise the user's selection and
    // open branches stay as they were, since a rebuild clears them.
    if (AddNote(*SSTX, window(), kVantorStyle))
        LoadSSTX();
}

void VantorArchivePage::CmdDel_Click()
{
    if (DeleteSelected(*SSTX, window(), kVantorStyle))
        LoadSSTX();
}

// Index 0 imports and may add runs, so success rebuilds the tree. Index 1 exports and leaves the
// tree alone; any other index does nothing.
void VantorArchivePage::cmdImp_Click(int index)
{
    if (index == 0) {
        if (ImportHistoryFile(window(), kVantorStyle))
            LoadSSTX();
    } else if (index == 1) {
        ExportSelected(*SSTX, window());
    }
}

void VantorArchivePage::cmdWeb_Click()
{
    OpenArchiveWebPage(window());
}

void VantorArchivePage::SSCommand5_Click()
{
    ProgramState& st = State();
    // Steps to the order that follows the current one and stores it before the reload, because
    // LoadSSTX reads the order from the settings. If saving fails, the message appears but the new
    // order stays in memory, and the tree is still shown in it.
    st.UserSettings.setArchiveView(NextArchiveSort(st.UserSettings.ArchiveView()));
    if (Status s = st.SaveSettings(); !s)
        ShowMessage(s.message(), window());
    LoadSSTX();
}

} // namespace kel
