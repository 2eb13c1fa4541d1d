/*
 * Shows the archived runs in a tree and carries out the archive toolbar's commands on the
 * selection. A tool's action passes its name to Command, which calls one handler and, in most
 * cases, the finish port afterwards. The handlers take the selection from SSTA, refuse what the
 * command cannot work on, and leave the file work to the archive operations and the commands
 * shared with the other archive page. Loading, viewing and extending share one pattern: the run is
 * read into memory and checked, written as temp.SZZ, and only then put into the program state that
 * getcfg and the windows work from. The surrounding window is reached through ports_, whose
 * members may be unset and are tested before use.
 */
#include "archive/widgets/archivepage.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "archive/archiveentry.h"
#include "archive/catalogue.h"
#include "archive/operations.h"
#include "archive/widgets/archivecommands.h"
#include "archive/widgets/archivetree.h"
#include "base/datafolder.h"
#include "base/text1252.h"
#include "platform/dialogs.h"
#include "index/indexprint.h"
#include "print/window/ppv.h"
#include "records/configfiles.h"
#include "records/usersettings.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/simwindows.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// `name` is the action's object name and also the text sent on when it is triggered, so renaming a
// row means changing the comparison that receives it. `hidden` is read for the toolbar rows only.
struct ToolText {
    const char* name;
    const char* caption;
    const char* tooltip;
    bool hidden;
};

// The archive toolbar. "Extend", "Del All" and "Archives" are kept hidden, as no command shows them.
constexpr ToolText kFBar[] = {
    {"Wizard", "Sim Asst", "Wizard", false},
    {"Load", "Load", "Load old sim configuration", false},
    {"Stats", "Stats", "Display Sim Statistics", false},
    {"Delete", "Delete", "Delete one or more sims", false},
    {"Export", "Export", "Export to another PC", false},
    {"Import", "Import", "Import to another PC", false},
    {"WWW", "&WWW", "Vantor It! Archives", false},
    {"Notes", "Notes", "Add/Edit Sim Notes", false},
    {"Sort QV", "Sort QV", "Resort Vantor Sims", false},
    {"DozAvade", "DozAvade", "Set DozAvade Sim", false},
    {"Help", "&Help", "Help", false},
    {"Exit2", "Exit", "Exit", false},
    {"Extend", "Extend", "Extend an old sim", true},
    {"Del All", "Del All", "Delete all sims", true},
    {"Archives", "Archives", "Archives or logs", true},
};

// The names here, the comparisons in Command and the marks in LoadSSTA must be spelled alike, and
// the row order matches the stored order numbers: 0 date descending, 1 date ascending, 2 name.
constexpr ToolText kSortBAr[] = {
    {"by Date Descending", "by Date Descending", "by Date Descending", false},
    {"by Date Ascending", "by Date Ascending", "by Date Ascending", false},
    {"by Name", "by Name", "by Name", false},
};

// These names go to the startCommand port under "mnuHelp" and do not pass through Command.
constexpr ToolText kHelpMenu[] = {
    {"Help", "Screen &Help", "Help for the current screen", false},
    {"miHContents", "&Contents", "Help contents", false},
    {"Balloon Help", "Show Balloons", "Show Balloons", false},
    {"miHAbout", "&About", "About", false},
};

constexpr const char* kNoMultipleVantor = "Cannot display multiple Vantor It! sims.";
constexpr const char* kComparisonMissing = "The MultiSim comparison window is not part of this program yet.";
constexpr const char* kNoVantorLoad = "Cannot load a Vantor It! sim.";
constexpr const char* kNotForIndexRuns = "Function not available for ZeZurir sims.";

// Calling an empty std::function throws std::bad_function_call, so an entry that is not installed
// is passed over instead.
void Call(const std::function<void()>& f)
{
    if (f)
        f();
}

} // namespace

// Builds the widgets and connects them, but leaves the tree empty until LoadSSTA runs. The widgets
// get this page, or a child of it, as their parent, so Qt deletes them with the page and the raw
// member pointers need no cleanup.
frmArchivePage::frmArchivePage(ArchivePagePorts ports, QWidget* parent) : QWidget(parent), ports_(std::move(ports))
{
    setObjectName(QStringLiteral("page5"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    XBar = new QMenuBar(this);
    XBar->setObjectName(QStringLiteral("XBar"));
    XBar->setAutoFillBackground(true);
    QMenu* help = XBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    for (const ToolText& t : kHelpMenu) {
        QAction* a = help->addAction(QString::fromUtf8(t.caption));
        a->setObjectName(QString::fromUtf8(t.name));
        a->setStatusTip(QString::fromUtf8(t.tooltip));
        const std::string name = t.name;
        // The port is tested when the item is triggered, not while the menu is built.
        connect(a, &QAction::triggered, this, [this, name] {
            if (ports_.startCommand)
                ports_.startCommand("mnuHelp", name);
        });
    }
    v->setMenuBar(XBar);

    FBar = new QToolBar(QStringLiteral("FBar"), this);
    FBar->setObjectName(QStringLiteral("FBar"));
    FBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FBar->setAutoFillBackground(true);
    KeepOwnColours(FBar);
    auto* sortMenu = new QMenu(this);
    sortMenu->setObjectName(QStringLiteral("SortBAr"));
    for (const ToolText& t : kSortBAr) {
        QAction* a = sortMenu->addAction(QString::fromUtf8(t.caption));
        a->setObjectName(QString::fromUtf8(t.name));
        a->setCheckable(true);
        tools_[t.name] = a;
        const std::string name = t.name;
        // Qt has already flipped a checkable action's mark when `triggered` arrives, so the
        // handler flips it back and lets LoadSSTA mark the order really in force. setChecked does
        // not emit `triggered`, so this cannot call itself again.
        connect(a, &QAction::triggered, this, [this, a, name](bool checked) {
            a->setChecked(!checked); // the tree's order sets the marks
            Command(name);
        });
    }
    for (const ToolText& t : kFBar) {
        // The ampersand that marks a menu shortcut is taken out, so "&Help" reads "Help" on the
        // toolbar.
        auto* a = new QAction(QString(QString::fromUtf8(t.caption)).remove(QLatin1Char('&')), FBar);
        a->setObjectName(QString::fromUtf8(t.name));
        a->setToolTip(QString::fromUtf8(t.tooltip));
        a->setStatusTip(QString::fromUtf8(t.tooltip));
        // A hidden tool is still created and entered in tools_, so Tool finds it and Command still
        // accepts its name.
        a->setVisible(!t.hidden);
        FBar->addAction(a);
        tools_[t.name] = a;
        const std::string name = t.name;
        // This tool only opens the sort menu, so it is not connected to Command. Its button exists
        // only once addAction has put the action on the bar, which is why the popup mode is set
        // here and not before.
        if (name == "Sort QV") {
            a->setMenu(sortMenu);
            if (auto* button = qobject_cast<QToolButton*>(FBar->widgetForAction(a)))
                button->setPopupMode(QToolButton::InstantPopup);
            continue;
        }
        connect(a, &QAction::triggered, this, [this, name] { Command(name); });
    }
    // AssistantSay is looked at once, here: an entry installed after the page is built does not
    // enable the tool by itself.
    tools_["Wizard"]->setEnabled(bool(Entries().AssistantSay));
    v->addWidget(FBar);

    v->addWidget(TitleBar(QStringLiteral("     Sim Archives"), QStringLiteral("WebBar"), this));
    SSTA = new ArchiveTree(QStringLiteral("SSTA"), this);
    v->addWidget(SSTA, 1);
    // The signal also carries the column; the lambda leaves it out.
    connect(SSTA, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { SSTA_DblClick(item); });
}

// Uses find because operator[] would add an empty entry for an unknown name. The caller gets
// nullptr for such a name and must test for it.
QAction* frmArchivePage::Tool(const std::string& name) const
{
    const auto it = tools_.find(name);
    return it == tools_.end() ? nullptr : it->second;
}

// The top-level window, not the page inside it, owns the message box.
void frmArchivePage::message(const std::string& text)
{
    ShowMessage(text, window());
}

void frmArchivePage::finish()
{
    Call(ports_.finish);
}

// Names are compared exactly, letter case included. Find, UnZip2, Wizard, Help and an unknown name
// return before the finish call at the end; UnZip2 makes that call itself when it succeeds.
void frmArchivePage::Command(const std::string& name)
{
    if (name == "Find") {
        Find();
        return; // the dispatcher that sent it finishes
    }
    if (name == "UnZip2") {
        UnZip2();
        return;
    }
    if (name == "Wizard" || name == "Help") {
        if (ports_.startCommand)
            ports_.startCommand("FBar", name);
        return;
    }
    if (name == "Load")
        cmdload_Click();
    else if (name == "Stats")
        Stats();
    else if (name == "Delete")
        cmddelete_Click();
    else if (name == "Del All")
        cmddeleteall_Click();
    else if (name == "Extend")
        cmdext_Click();
    else if (name == "Export")
        cmdexpimp_Click(0);
    else if (name == "Import")
        cmdexpimp_Click(1);
    else if (name == "WWW")
        OpenArchiveWebPage(window());
    else if (name == "Notes")
        Notes();
    else if (name == "DozAvade")
        DozAvade();
    else if (name == "Exit2")
        Exit2();
    else if (name == "Archives") {
        // Switches between 0 and -1, the value DeleteAllArchives takes for archives rather than
        // logs. cmddeleteall_Click chooses both its question and its files by it.
        ShowArchives = ShowArchives == 0 ? -1 : 0;
        ReloadArchiveTree();
    } else if (name == "by Date Descending")
        Sort(0);
    else if (name == "by Date Ascending")
        Sort(1);
    else if (name == "by Name")
        Sort(2);
    else
        return;
    // Reached whether the handler did its work, refused the selection or was cancelled, since the
    // handlers' results are not looked at here.
    finish();
}

// Enters the archive page and keeps what Exit2 needs to go back: the page shown until now in
// ReturnPage and the current tool in SavedTool. Both are taken before showPage and before
// CurrentTool becomes "Find", or the way back would lead to this page.
void frmArchivePage::Find()
{
    ProgramState& st = State();
    st.ReturnPage = static_cast<int16_t>(ports_.currentPage ? ports_.currentPage() : PageStart);
    SavedTool = st.CurrentTool;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Entering the page rebuilds the tree, which may have the catalogue's damage to tell: it is told
    // once the page shows its own command band in place of the start window's, so the message never
    // stands over a window showing both bands.
    holdDamage_ = true;
    if (ports_.showPage)
        ports_.showPage(PageArchive);
    if (ports_.setArchiveMode)
        ports_.setArchiveMode(true);
    holdDamage_ = false;
    st.CurrentTool = "Find";
    QCoreApplication::processEvents();
    QApplication::restoreOverrideCursor();
    // The wait cursor is gone before the message opens. The exchange empties heldDamage_ before
    // the message is shown, so the same text cannot be told a second time from there.
    if (!heldDamage_.empty())
        message(std::exchange(heldDamage_, {}));
}

// Undoes Find. With a configuration open it returns to the remembered page and leaves the
// remembered tool current; otherwise it goes to the start page with no tool current.
void frmArchivePage::Exit2()
{
    ProgramState& st = State();
    if (ports_.setArchiveMode)
        ports_.setArchiveMode(false);
    st.CurrentTool = SavedTool;
    if (ports_.configOpen && ports_.configOpen() != 0) {
        if (ports_.showPage)
            ports_.showPage(st.ReturnPage);
        return;
    }
    // Needs the name restored from SavedTool just above, so the tool is unchecked before
    // CurrentTool is cleared.
    if (!st.CurrentTool.empty() && ports_.setToolChecked)
        ports_.setToolChecked("SBar", st.CurrentTool, false);
    if (ports_.showPage)
        ports_.showPage(PageStart);
    st.CurrentTool.clear();
}

// Rebuilds the tree from the data folder in the stored order and sets the three sort marks to
// match. With ArchiveView at 1 only "by Date Ascending" is marked; a value outside 0 to 2 marks
// none.
void frmArchivePage::LoadSSTA()
{
    ProgramState& st = State();
    const int16_t sort = st.UserSettings.ArchiveView();
    const char* marks[] = {"by Date Descending", "by Date Ascending", "by Name"};
    for (int i = 0; i < 3; ++i)
        tools_[marks[i]]->setChecked(sort == i);
    ArchiveTreeOptions o;
    o.kind = ArchiveTreeKind::Start;
    o.sort = sort;
    o.showFiles = st.ShowStratFiles != 0;
    const ArchiveTreeModel model = BuildArchiveTree(st.DataFolder, o);
    SSTA->Show(model, ToQColor(st.ColorAccent));
    // While Find is switching pages the damage text is kept for it to show. CatalogueDamageNews
    // already counts the problems as told, so a second reload in that time yields an empty text;
    // storing only a non-empty one keeps the first from being wiped.
    if (holdDamage_) {
        if (std::string text = CatalogueDamageNews(model, toldDamage_); !text.empty())
            heldDamage_ = std::move(text);
        return;
    }
    SayCatalogueDamage(model, toldDamage_, window());
}

bool frmArchivePage::CheckSSTA()
{
    return SSTA->CheckSelection(window());
}

// True tells the caller to stop: either nothing is selected, which is passed over without a
// message, or the first selected run sits under the index category, which is said. A top-level
// node has no parent and gives false.
bool frmArchivePage::ZeZurirSim()
{
    const QTreeWidgetItem* first = SSTA->FirstSelected();
    if (!first)
        return true;
    if (first->parent() && first->parent()->text(0) == QLatin1String(kCatIndex)) {
        message(kNotForIndexRuns);
        return true;
    }
    return false;
}

// The new order is set in memory first, so the tree is re-sorted even when saving the settings
// fails; the failure is only reported.
void frmArchivePage::Sort(int16_t order)
{
    ProgramState& st = State();
    st.UserSettings.setArchiveView(order);
    if (Status s = st.SaveSettings(); !s)
        message(s.message());
    LoadSSTA();
}

// Works on the selection, not on the item passed in. As it does not go through Command, the finish
// port is not called.
void frmArchivePage::SSTA_DblClick(QTreeWidgetItem*)
{
    if (!CheckSSTA())
        return;
    // A group stands for its runs: they go to the comparison, as from the Stats tool.
    if (!SSTA->OneRun()) {
        Stats();
        return;
    }
    cmdst_Click();
}

// One run goes to cmdst_Click, several go to the comparison window as a list of archive names. The
// comparison is refused for the two Vantor categories and when no frmMulti entry is installed.
void frmArchivePage::Stats()
{
    if (SSTA->SelectedCount() == 0) {
        message(kNoFileSelected);
        return;
    }
    if (!CheckSSTA())
        return;
    if (SSTA->OneRun()) {
        cmdst_Click();
        return;
    }
    const std::string category = SSTA->CurrentCategory();
    if (category == kCatIncluded || category == kCatUser) {
        message(kNoMultipleVantor);
        return;
    }
    if (!Entries().frmMulti) {
        message(kComparisonMissing);
        return;
    }
    // Each selected node stands for itself, a group for the runs under it.
    std::vector<std::string> runs;
    // A selected group of three runs and a single run beside it give a list of four names; the
    // group's own key is not among them.
    for (const SelectedNode& node : SSTA->Selection()) {
        if (node.children.empty())
            runs.push_back(node.key);
        else
            runs.insert(runs.end(), node.children.begin(), node.children.end());
    }
    // Called only after the last check that could refuse the comparison, so a refused one saves
    // nothing.
    Call(Entries().SaveConfig);
    Entries().frmMulti(runs);
}

// AddNote answers true only when the catalogue record was written, so a refusal leaves the tree as
// it stands.
void frmArchivePage::Notes()
{
    if (AddNote(*SSTA, window(), {kNoFileSelected, false}))
        LoadSSTA();
}

// Chooses the run to be used as the DozAvade file. The checks go from cheap to costly: selection,
// catalogue entry, kind, and last the reading of the whole run. DozAvadePath changes only when all
// of them pass.
void frmArchivePage::DozAvade()
{
    if (ZeZurirSim())
        return;
    if (!CheckSSTA())
        return;
    if (!SSTA->OneRun()) {
        message("You can set only one file at a time to DozAvade");
        return;
    }
    ProgramState& st = State();
    const std::string key = ArchiveTree::KeyOf(SSTA->FirstSelected());
    const auto n = ArchiveNumberOf(key);
    ArchiveLogRecord log;
    if (Status s = ReadArchiveEntry(st.DataFolder, n.value_or(0), key, log); !s) {
        message(s.message());
        return;
    }
    if (IsVantorKind(log.Kind())) {
        message(kNoVantorLoad);
        return;
    }
    // The run is named by its number and date too: several runs may share a title.
    const std::string name = ArchiveRunName(log, n.value_or(0));
    // The run is read whole now, as the statistics window reads it for its comparisons: an archive
    // that cannot be read is refused when it is chosen, and the run chosen before stays.
    const fs::path scratch = fs::path(QDir::tempPath().toStdString()) /
                             ("kelvane-dozavade-" + std::to_string(QCoreApplication::applicationPid()) + ".SZZ");
    // Loaded only to prove that it can be read, and dropped on return. The process id in the
    // scratch name keeps two running programs from unpacking onto the same file.
    ArchivedRun run;
    if (Status s = LoadArchivedRun(st.DataFolder, key, scratch, run); !s) {
        message(name + " cannot be set as the DozAvade file. " + s.message());
        return;
    }
    // Holds the bare archive name, not a full path, so it has to be resolved in the data folder
    // when used.
    st.DozAvadePath = key;
    message("DozAvade file set to " + name + ".");
}

// True means the question was answered with Yes, not that every file went; the reload shows what
// the folder still holds.
void frmArchivePage::cmddelete_Click()
{
    if (DeleteSelected(*SSTA, window(), {kNoFileSelected, false}))
        ReloadArchiveTree();
}

// ShowArchives picks the question and is then passed to DeleteAllArchives, so the two must keep
// the same meaning: -1 is every *.SZP archive, anything else the sl*.SZZ logs.
void frmArchivePage::cmddeleteall_Click()
{
    const char* question = ShowArchives == -1
                               ? "Warning, this will delete ALL of your archived sims. Are you sure you want to delete all of them?"
                               : "Are you sure you want to delete all of the logs?";
    if (!Dialogs().questionDefaultNo(window(), QString::fromUtf8(kConfirmDelete), QString::fromUtf8(question)))
        return;
    DeleteAllArchives(State().DataFolder, ShowArchives);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReloadArchiveTree();
    QApplication::restoreOverrideCursor();
}

// Puts an archived run's configuration in place of the current one, for the Load tool and, while
// ExtendingRun is -1, for cmdext_Click. Extending needs no open configuration, asks nothing and
// does not say "Loaded.". True means that SimSetup and SimParam now hold the run's configuration.
bool frmArchivePage::cmdload_Click()
{
    ProgramState& st = State();
    const bool extend = st.ExtendingRun == -1;
    if (SSTA->SelectedCount() == 0) {
        message(kNoFileSelected);
        return false;
    }
    if (!CheckSSTA())
        return false;
    if (!SSTA->OneRun()) {
        message(kNoMultipleLoad);
        return false;
    }
    const std::string key = ArchiveTree::KeyOf(SSTA->FirstSelected());
    if (IsVantorCategory(SSTA->CurrentCategory())) {
        message(kNoVantorLoad);
        return false;
    }
    if (ZeZurirSim())
        return false;
    // A run whose catalogue entry is damaged may be of any kind: nothing of it is loaded.
    ArchiveLogRecord entry;
    if (Status s = ReadArchiveEntry(st.DataFolder, ArchiveNumberOf(key).value_or(0), key, entry); !s) {
        message(s.message());
        return false;
    }
    // A Vantor run is one by its file, wherever it was listed.
    if (IsVantorKind(entry.Kind())) {
        message(kNoVantorLoad);
        return false;
    }
    // Only -1 counts as open here, and an unset configOpen port counts as not open.
    if (!extend && (!ports_.configOpen || ports_.configOpen() != -1)) {
        message("You must open or create a new configuration first.");
        return false;
    }
    // The run is read and checked as Open checks a configuration before anything is asked or
    // changed: a damaged run is refused, and the configuration, the folder's run file and the
    // open configuration's files stay as they were.
    std::vector<uint8_t> image;
    ArchivedConfig archived;
    if (Status s = ReadArchivedRunFile(st.DataFolder, key, image, archived); !s) {
        message(s.message());
        return false;
    }
    if (!extend) {
        if (!Dialogs().question(window(), QStringLiteral("Load Confirm"),
                                QStringLiteral("You are about to load an old configuration on top of the current "
                                               "configuration. Is this what you wish to do?")))
            return false;
    } else if (ports_.setConfigOpen) {
        // From here on configOpen's test for -1 is meant to fail: the extended run does not belong
        // to the configuration that was open.
        ports_.setConfigOpen(0);
    }

    // Written before any of the run's values reach the program state, so a failed write leaves
    // ResultsPath, SimSetup and SimParam as they were.
    if (Status s = WriteRunFile(st.DataFolder, image); !s) {
        message(s.message());
        return false;
    }
    st.ResultsPath = ResolveInFolder(st.DataFolder, kRunFileName);
    if (extend) {
        // The rounds already played are set aside because the results are cleared on the next
        // line; cmdext_Click puts them back into Result004 once the page has been activated.
        extendRounds_ = archived.roundsPlayed;
        st.Results->clear();
    }
    st.ArchiveVersionMarker = archived.marker;
    st.SimSetup = archived.setup;
    st.SimParam = archived.param;
    // The run's set-up now belongs to the open configuration, which Save writes it to: the
    // record takes that configuration's name, so the caption and a later archive of a run of it
    // name the configuration its files are.
    if (!extend)
        st.SimSetup.setConfigName(st.UserSettings.SimName());
    // The run was played, whatever its configuration holds; what no run can play again is brought
    // into range before it is loaded or extended, and said.
    const std::string changed =
        PlayableRangeNotice("The configuration of " + ArchiveRunName(entry, ArchiveNumberOf(key).value_or(0)),
                            BringIntoPlayableRange(st.SimParam));
    // Called when SimSetup and SimParam have their final values, with the configuration name and
    // the range corrections already in them. The notice about corrected values follows, so it
    // describes what is now loaded.
    Call(Entries().getcfg);
    if (!changed.empty())
        message(changed);
    if (!extend)
        message("Loaded.");
    return true;
}

// Opens one archived run in the viewer that fits it: the print preview for an index report, the
// Vantor viewer for a Vantor run, the statistics window for a simulation run. Only the last of
// these replaces the run file and the configuration in the program state.
void frmArchivePage::cmdst_Click()
{
    ProgramState& st = State();
    if (SSTA->SelectedCount() == 0) {
        message(kNoFileSelected);
        return;
    }
    // Has to come this early: SimSetup and SimParam still hold the configuration being worked on,
    // and the archived one replaces both further down.
    Call(Entries().SaveConfig);
    const std::string key = ArchiveTree::KeyOf(SSTA->FirstSelected());
    const auto n = ArchiveNumberOf(key);
    ArchiveLogRecord log;
    if (Status s = ReadArchiveEntry(st.DataFolder, n.value_or(0), key, log); !s) {
        message(s.message());
        return;
    }

    // The archive file says what the run is: an index report, else its entry's kind.
    if (IsReportArchiveName(key)) {
        // The archived report is read, and refused when damaged, before anything is copied from it.
        std::vector<ind::IndexReportRecord> records;
        if (Status s = ReadArchivedReport(ArchiveReportPath(st.DataFolder, n.value_or(0)), key, records); !s) {
            message(s.message());
            return;
        }
        if (Status s = CopyReportFile(st.DataFolder, n.value_or(0)); !s) {
            message(s.message());
            return;
        }
        // The lambda carries its own copy of the records, so drawing a page does not depend on
        // this function's local vector still existing.
        rep::ShowPrintPreview(this, rep::kIndexReport, true, [records](rep::ReportDocument& doc) {
            rep::PrintIndexReport(doc, records, rep::CurrentReportContext());
        });
        return;
    }
    if (IsVantorKind(log.Kind())) {
        // The Vantor viewer is an installed entry; without it the user is told so and nothing
        // changes.
        if (!Entries().VantorViewArchive) {
            message(kViewerMissing);
            return;
        }
        Entries().VantorViewArchive(n.value_or(0));
        return;
    }
    // The run is read and checked whole before it replaces the run file on view.
    std::vector<uint8_t> image;
    ArchivedConfig archived;
    if (Status s = ReadArchivedRunFile(st.DataFolder, key, image, archived); !s) {
        message(s.message());
        return;
    }
    if (Status s = WriteRunFile(st.DataFolder, image); !s) {
        message(s.message());
        return;
    }
    // The state is switched over only after the run file is in place. Unlike in cmdload_Click, the
    // configuration is taken exactly as archived: it keeps its own name and its values are not
    // brought into playable range, as the run is shown here and not played.
    st.SideBySidePath = key;
    st.ResultsPath = ResolveInFolder(st.DataFolder, kRunFileName);
    st.UserSettings.setExternalRun(0);
    st.ArchiveVersionMarker = archived.marker;
    st.SimSetup = archived.setup;
    st.SimParam = archived.param;
    st.ArchivedConfigOnView = -1;
    Call(Entries().getcfg);
    st.SetupHwnd = 0;
    ShowSimWindow(window());
}

// Loads the selected run and goes on simulating it. ExtendingRun must be -1 before cmdload_Click,
// which reads it to choose its path, and must return to 0 on both ways out, or the next plain Load
// would be taken for an extension.
void frmArchivePage::cmdext_Click()
{
    ProgramState& st = State();
    st.ExtendingRun = -1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool loaded = cmdload_Click();
    // SkipSimActivate stays -1 through doactivate and the events waiting in the queue, and drops
    // back to 0 only when both are done.
    st.SkipSimActivate = -1;
    Call(ports_.doactivate);
    QCoreApplication::processEvents();
    st.SkipSimActivate = 0;
    QApplication::restoreOverrideCursor();
    if (!loaded) {
        st.ExtendingRun = 0;
        return;
    }
    // cmdload_Click cleared the results, so the count of rounds played is put back here. An
    // archive that had played 500 rounds goes on with Result004 at 500.
    st.Results->Result004 = extendRounds_;
    if (ports_.showRounds)
        ports_.showRounds(st.SimParam.Rounds());
    // cmdload_Click had pointed ResultsPath at the unpacked temp.SZZ; the path is moved on to
    // zrsimout.dat before the simulation is started.
    st.ResultsPath = ResolveInFolder(st.DataFolder, "zrsimout.dat");
    st.UserSettings.setBatchIndex(1);
    st.UserSettings.setExternalRun(0);
    st.SetupHwnd = 0;
    // Runs while ExtendingRun is still -1; the flag is cleared only after the call returns.
    Call(Entries().cmdsim_click);
    st.ExtendingRun = 0;
}

// Index 0 exports and 1 imports, any other value does nothing. An export leaves the folder's
// archives alone, so only a successful import reloads the tree.
void frmArchivePage::cmdexpimp_Click(int index)
{
    if (index == 0)
        ExportSelected(*SSTA, window());
    else if (index == 1 && ImportHistoryFile(window(), {kNoFileSelected, false}))
        ReloadArchiveTree();
}

// Asks for a zip file, unpacks it into the folder it lies in, and reports which members were left
// out. A cancelled or failed unzip ends with its message and does not reach the finish call.
void frmArchivePage::UnZip2()
{
    const QString chosen = Dialogs().openFileName(window(), QStringLiteral("ZIP File"), Q(State().DataFolder.string()),
                                                  QStringLiteral("Zip Files (*.zip *.ZIP)"));
    if (chosen.isEmpty()) {
        message(kCanceled);
        return;
    }
    QCoreApplication::processEvents();
    const fs::path zip(chosen.toStdString());
    UnzipChoices choices;
    // The running program's settings file is its own: an exported configuration carries the
    // sender's, which would take the place of the user's at the next start.
    std::error_code ec;
    // Compares the folders themselves and not their spelling, so a path that reaches the data
    // folder through a symbolic link still protects the settings file.
    if (fs::equivalent(zip.parent_path(), State().DataFolder, ec))
        choices.never.push_back(kSettingsFileName);
    // Captures local variables by reference, which holds because it is called only while
    // UnzipIntoOwnFolder is running.
    choices.replace = [&](const std::vector<std::string>& existing) {
        const bool one = existing.size() == 1;
        // The question appears in the middle of the unpacking, under the wait cursor. Qt stacks
        // override cursors, so the one taken off here must be set again afterwards to match the
        // restore that follows the unzip.
        QApplication::restoreOverrideCursor();
        const bool yes = Dialogs().question(
            window(), QStringLiteral("ZIP File"),
            Q(zip.filename().string() + " holds " + QuotedNames(existing) + ", which " + zip.parent_path().string() +
              " has already. Replace " + (one ? "it" : "them") + "? (No keeps " + (one ? "it as it is" : "them as they are") +
              " and unpacks the rest.)"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return yes;
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Unpacked beside the zip itself, never into the root of its drive.
    UnzipOutcome outcome;
    const Status s = UnzipIntoOwnFolder(zip, choices, outcome);
    QApplication::restoreOverrideCursor();
    if (!s) {
        message(s.message());
        return;
    }
    std::string done = kDone;
    // One kept file gives "was not unpacked" and "file stays as it was", two or more give "were"
    // and "files stay as they were"; with none kept the sentence is left out.
    if (const bool one = outcome.kept.size() == 1; !outcome.kept.empty())
        done += " " + QuotedNames(outcome.kept) + (one ? " was" : " were") + " not unpacked: the folder's own " +
                (one ? "file stays as it was." : "files stay as they were.");
    if (!outcome.never.empty())
        done += " " + QuotedNames(outcome.never) + " was not unpacked: the settings file of the running program is never "
                "replaced.";
    message(done);
    // Command returns right after UnZip2 without finishing, so a successful unzip does it here.
    finish();
}

} // namespace kel
