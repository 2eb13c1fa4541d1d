/*
 * Drives a modal window in which a playing strategy is created, opened, deleted, renamed and
 * edited on a stack of pages. Tool buttons and the start page go through DoFlip(), which first
 * saves the open strategy and then switches the page or runs another window. cmdInit_Click() loads
 * a record into st_.Strategy and sets StrategyOpen_; until then saving does nothing and the page
 * commands are refused. The definition travels from the record to pages_ to the controls in
 * ShowDefinition(), and back to the record and its file in SaveStrategy(). st_.PlayStratNo[0]
 * names the file that is written, so it has to match the record in memory whenever StrategyOpen_
 * is true.
 */
#include "strategy/play/frmdefine.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/transition.h"
#include "records/strategyfile.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "strategy/play/configurator.h"
#include "strategy/play/definitionpages.h"
#include "strategy/play/frmcompdep.h"
#include "strategy/play/helptopics.h"
#include "strategy/play/library.h"
#include "strategy/play/strategytree.h"
#include "ui/messages.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

using namespace play;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// One button of the command bar. The name serves three purposes: object name of the action, key in
// tools_ and command string for DoFlip(), so a renamed entry must be changed in all the places
// that compare or look up that string.
struct ToolSpec {
    const char* name;
    const char* caption;
    const char* tip;
    bool pageTool; // shown checked while its page is the current command
};
// The order here is the order of the buttons. An entry with pageTool set becomes checkable, and
// CheckTool() skips the others.
constexpr ToolSpec kTools[] = {
    {"Wizard", "Sim Asst", "Invoke the Sim Assistant", false},
    {"new", "&New", "Create a new strategy", true},
    {"open", "&Open", "Open an existing strategy", true},
    {"Import2", "Import Vaver", "Import from VaVER", false},
    {"Import", "Import RoRU", "Import from RoRU Version 2.1 or older", false},
    {"Rules", "Type", "Basic or Advanced table set", true},
    {"Counts", "&Counts", "Counts", true},
    {"Insure", "I&nsure", "Insurance rules", true},
    {"Groups", "&Groups", "Specify Indexes by Groups", true},
    {"Tables", "&Tables", "Index Tables", false},
    {"Help", "&Help", "Help", false},
    {"Exit", "E&xit", "Exit", false},
};

// Windows of the playing-strategy subsystem that this program does not have yet; their tools stay
// disabled and say so.
constexpr const char* kImportMissing = " (not available: the strategy import windows are not part of the program yet)";
constexpr const char* kTablesMissing = " (not available: the strategy table windows are not part of the program yet)";
constexpr const char* kInferenceMissing =
    "Counting-by-inference strategies are edited in the Counting by Inference window, which is not part of the "
    "program yet.";

// Auto-default is switched off because a QDialog would otherwise let Enter in the name box press
// one of these buttons.
QPushButton* Button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds the bar, the header and the pages, then shows the strategy named on entry without opening
// it: StrategyOpen_ stays false, so nothing is written back until cmdInit_Click() has succeeded.
// The command bar comes first because its layout slot is filled right after, and the pages need
// Tran_ as their parent.
frmdefine::frmdefine(ProgramState& st, QWidget* parent) : CommandDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmdefine"));
    setWindowTitle(QStringLiteral("Define Playing Strategy"));
    // The window closes through its Exit command, which saves first; its close box (no minimise or
    // maximise: a window manager gives those to a window that asks for no buttons) is Exit too.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(780, 560);
    if (parent)
        move(parent->pos() + FormOffsetPixels(st_));

    auto* outer = new QVBoxLayout(this);
    BuildCommandBar();
    outer->addWidget(SBar_);
    header_ = TitleBar(QStringLiteral("     Define Playing Strategy"), QStringLiteral("WebBar(6)"), this, 1.3, 6);
    outer->addWidget(header_);
    auto* row = new QHBoxLayout;
    outer->addLayout(row, 1);
    auto* side = new QFrame(this);
    side->setObjectName(QStringLiteral("WebBar(7)"));
    side->setFrameShape(QFrame::VLine);
    row->addWidget(side);
    Tran_ = new QStackedWidget(this);
    Tran_->setObjectName(QStringLiteral("Tran"));
    row->addWidget(Tran_, 1);
    transition_ = new PageTransition(Tran_);

    // The shared record is the strategy named on entry (an empty one when its file is missing).
    pages_.handsTableOffered = st_.StratListOnly != 0;
    BaseNumber_ = -1;
    // Cleared before the read, so a negative number, a missing file or a failed check leaves an
    // empty record instead of the previous contents.
    st_.Strategy.clear();
    // Negative numbers stand for inference strategies, as in cmdInit_Click(), and have a record of
    // another kind; they are not read here.
    const int16_t entry = st_.PlayStratNo[0];
    if (entry >= 0) {
        const fs::path file = StrategyPath(st_.DataFolder, entry);
        std::error_code ec;
        // A file that cannot be used shows nothing of it: the pages show it only when it is sound.
        if (fs::is_regular_file(file, ec) && CheckStrategyFile(st_.DataFolder, entry))
            (void)ReadRecord(file, 1, st_.Strategy);
    }

    pnlW_[kStartPage] = BuildStartPage();
    pnlW_[kOpenCreatePage] = BuildOpenCreatePage();
    view_ = new DefinitionPagesView(pages_, st_.Strategy, [this](const std::string& text) { ShowMessage(text, this); },
                                    Tran_);
    for (int p : {kTypePage, kCountsPage, kSideCountPage, kInsurancePage, kGroupsPage})
        pnlW_[p] = view_->page(p);
    // The map is walked in order of page number, which need not equal the index in the stack.
    // Pages are therefore switched by widget, through pnlW_, and not by index.
    for (const auto& [number, page] : pnlW_)
        Tran_->addWidget(page);
    // "Composition Dependent": the insurance rows of the strategy in memory, editable; they are
    // saved with the rest of the record.
    connect(view_->compositionButton(), &QPushButton::clicked, this, [this] {
        // Set before the dialog is constructed. exec() blocks until it closes, so the dialog can
        // live on the stack and work on the shared record.
        st_.TabhnEdit = -1;
        frmCompDep window(st_, 3, true, this);
        window.exec();
    });

    auto* bottom = new QHBoxLayout;
    auto* SSCommand3 = Button(QStringLiteral("&Quick Primer"), QStringLiteral("SSCommand3"), this);
    // The primer is a topic of its own; the window keeps the topic of its page.
    connect(SSCommand3, &QPushButton::clicked, this,
            [this] { ShowHelpPage(this, st_, StrategyHelpPage(kPrimerTopic)); });
    SSCommand1_ = Button(QString(), QStringLiteral("SSCommand1"), this);
    SSCommand1_->setFixedWidth(6);
    bottom->addWidget(SSCommand3);
    bottom->addStretch();
    bottom->addWidget(SSCommand1_);
    outer->addLayout(bottom);

    ShowDefinition();
    Tran_->setCurrentWidget(pnlW_[kStartPage]);
    ApplyTheme(this, st_);
    SSCommand1_->setStyleSheet(QStringLiteral("background:%1;").arg(ToQColor(st_.ColorDark).name()));
    AssistantScreen_ = 53;
    if (Entries().AssistantSay)
        Entries().AssistantSay(AssistantScreen_, this);
    SSCommand1_->setFocus();
}

frmdefine::~frmdefine() = default;

// Creates one action for each entry of kTools and then disables those whose window or assistant is
// absent, with a tool tip giving the reason. Entries() is asked once, at construction, so a window
// registered later does not enable its tool here.
void frmdefine::BuildCommandBar()
{
    SBar_ = new QToolBar(this);
    SBar_->setObjectName(QStringLiteral("SBar"));
    SBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolSpec& t : kTools) {
        QAction* a = SBar_->addAction(QString::fromUtf8(t.caption));
        a->setObjectName(QString::fromUtf8(t.name));
        a->setToolTip(QString::fromUtf8(t.tip));
        a->setCheckable(t.pageTool);
        tools_[t.name] = a;
        // Qt has already toggled a checkable action when this runs, so the toggle is undone first.
        // Clicking an unchecked Counts checks it, this unchecks it, and CheckTool() checks it
        // again if the page is really shown. setChecked() does not emit triggered, so there is no
        // recursion.
        connect(a, &QAction::triggered, this, [this, a, name = std::string(t.name)] {
            // The check marks follow the commands, not the clicks.
            if (a->isCheckable())
                a->setChecked(!a->isChecked());
            DoFlip(name);
        });
    }
    for (const char* name : {"Import", "Import2"}) {
        const bool have = name == std::string("Import") ? bool(Entries().frmImport) : bool(Entries().frmImport2);
        tools_[name]->setEnabled(have);
        if (!have)
            tools_[name]->setToolTip(tools_[name]->toolTip() + QString::fromUtf8(kImportMissing));
    }
    tools_["Tables"]->setEnabled(bool(Entries().frmmodify));
    if (!Entries().frmmodify)
        tools_["Tables"]->setToolTip(tools_["Tables"]->toolTip() + QString::fromUtf8(kTablesMissing));
    if (!AssistantAvailable(st_)) {
        tools_["Wizard"]->setEnabled(false);
        tools_["Wizard"]->setToolTip(QStringLiteral("Invoke the Sim Assistant (the assistant is not available)"));
    }
}

QWidget* frmdefine::BuildStartPage()
{
    const QString captions[3] = {QStringLiteral("New Strategy"), QStringLiteral("Open Strategy"),
                                 QStringLiteral("Sim Assistant")};
    return ConfiguratorStartPage(Tran_, QStringLiteral("pnlW(14)"), QStringLiteral("Playing Strategy Configurator"),
                                 QStringLiteral("SSPanel2"), QStyle::SP_FileDialogDetailedView, captions, st_,
                                 [this](int index) {
                                     if (index == 0) {
                                         DoFlip("new");
                                     } else if (index == 2) {
                                         DoFlip("open");
                                     } else {
                                         AssistantScreen_ = 53;
                                         DoFlip("Wizard");
                                     }
                                 });
}

// One page serves both creating and opening. All controls are built here once, and
// PrepareOpenCreatePage() shows, hides and relabels them for the mode.
QWidget* frmdefine::BuildOpenCreatePage()
{
    auto* w = new QWidget(Tran_);
    w->setObjectName(QStringLiteral("pnlW(2)"));
    auto* h = new QHBoxLayout(w);
    auto* left = new QVBoxLayout;
    h->addLayout(left);
    instruction_ = new QLabel(w);
    instruction_->setObjectName(QStringLiteral("lblInstruction"));
    instruction_->setWordWrap(true);
    instruction_->setMaximumWidth(240);
    left->addWidget(instruction_);
    nameFrame_ = new QGroupBox(QStringLiteral("Strategy Name"), w);
    nameFrame_->setObjectName(QStringLiteral("fraName"));
    auto* nv = new QVBoxLayout(nameFrame_);
    optname_ = new QLineEdit(QStringLiteral(" "), nameFrame_);
    optname_->setObjectName(QStringLiteral("optname"));
    optname_->setMaxLength(30);
    nv->addWidget(optname_);
    left->addWidget(nameFrame_);
    cmdInit_ = Button(QStringLiteral("Init"), QStringLiteral("cmdInit"), w);
    CmdDel_ = Button(QStringLiteral("&Delete"), QStringLiteral("CmdDel"), w);
    cmdRename_ = Button(QStringLiteral("&Rename"), QStringLiteral("cmdRename"), w);
    left->addWidget(cmdInit_);
    left->addWidget(CmdDel_);
    left->addWidget(cmdRename_);
    left->addStretch();
    SST_ = new QTreeWidget(w);
    SST_->setObjectName(QStringLiteral("SST"));
    SST_->setHeaderHidden(true);
    SST_->setMinimumWidth(300);
    h->addWidget(SST_, 1);

    // Renaming goes through the program's rename window; until it is there the button says so.
    if (!Entries().frmRename) {
        cmdRename_->setEnabled(false);
        cmdRename_->setToolTip(QStringLiteral("Renaming a strategy needs the rename window, which is not part of the "
                                              "program yet."));
    }
    connect(cmdInit_, &QPushButton::clicked, this, &frmdefine::cmdInit_Click);
    connect(CmdDel_, &QPushButton::clicked, this, &frmdefine::CmdDel_Click);
    connect(cmdRename_, &QPushButton::clicked, this, &frmdefine::cmdRename_Click);
    // cmdInit_Click() works from the selection and not from an argument, so the double-clicked
    // item is made current and selected before the call.
    connect(SST_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        SST_->setCurrentItem(item);
        item->setSelected(true);
        cmdInit_Click();
    });
    return w;
}

// Gives null for a name outside kTools; callers that pass a command string have to check, since
// commands are not limited to checkable tools.
QAction* frmdefine::Tool(const std::string& name) const
{
    const auto it = tools_.find(name);
    return it == tools_.end() ? nullptr : it->second;
}

void frmdefine::RenderPages() { view_->render(); }

// Copies the record into the page model and the model into the controls. The play:: qualifier is
// needed, because the plain name would find this member function. The last call takes one override
// cursor off the application's stack.
void frmdefine::ShowDefinition()
{
    play::ShowDefinition(st_.Strategy, pages_);
    view_->render();
    QApplication::restoreOverrideCursor();
}

void frmdefine::CheckTool(const std::string& name)
{
    if (QAction* a = Tool(name); a && a->isCheckable())
        a->setChecked(true);
}

// Uses PreviousCommand_, the last command that showed a page, and then moves it on to
// CurrentCommand_. It must run before CheckTool(): when the same page command is given twice, the
// tool is cleared and then checked again, whereas the other order would leave it unchecked.
void frmdefine::UnCheck()
{
    if (!PreviousCommand_.empty())
        if (QAction* a = Tool(PreviousCommand_))
            a->setChecked(false);
    PreviousCommand_ = CurrentCommand_;
}

void frmdefine::DoFlip(const std::string& command)
{
    // Set before anything else, because PrepareOpenCreatePage(), DoTran1() and UnCheck() read the
    // command from this member.
    CurrentCommand_ = command;
    // Saving comes before the branches, so edits are in the file before another strategy can
    // replace the record or another window can open.
    SaveStrategy();
    if (command == "Import" || command == "Import2") {
        const std::function<void()>& window = command == "Import" ? Entries().frmImport : Entries().frmImport2;
        if (!window) {
            ShowMessage(std::string("The strategy import windows are not part of the program yet."), this);
            return;
        }
        // The configurator closes once the import window has closed.
        window();
        Leave();
    } else if (command == "Help") {
        ShowHelp();
    } else if (command == "new" || command == "open") {
        // The page is filled for its mode before the transition, so the controls do not change
        // after it has come into view.
        PrepareOpenCreatePage();
        DoTran1(kOpenCreatePage);
        DefinePage_ = kOpenCreatePage;
        UnCheck();
        CheckTool(command);
        // The strategy was saved above and is now closed. Page commands are refused and later
        // commands save nothing until cmdInit_Click() opens one again.
        StrategyOpen_ = false;
    } else if (const std::optional<PageCommand> pc = PageForCommand(command, st_.Strategy.MultiParameter() != 0)) {
        HelpTopic_ = pc->helpTopic;
        if (!StrategyOpen_) {
            ShowMessage(kMustOpenFirst, this);
            return;
        }
        DoTran1(pc->page);
        DefinePage_ = pc->definePage;
        UnCheck();
        CheckTool(command);
    } else if (command == "Tables") {
        if (!StrategyOpen_) {
            ShowMessage(kMustOpenFirst, this);
            return;
        }
        if (!Entries().frmmodify) {
            ShowMessage(std::string("The strategy table windows are not part of the program yet."), this);
            return;
        }
        // The strategy was saved above; the Modify Tables window works on it in memory.
        st_.CurStratName = st_.Strategy.StrategyName();
        Entries().frmmodify();
        // The window wrote its marks into the strategy's map: the next save keeps them.
        TakeTableSetMap(st_.Strategy, pages_);
    } else if (command == "Wizard") {
        if (!AssistantAvailable(st_) || !Entries().AssistantAssist)
            return;
        Entries().AssistantAssist(AssistantScreen_, st_.AgentPosX, frameGeometry().top(), AppEntries::AgentPlace::BelowTop);
    } else if (command == "Exit") {
        // Hiding the bar takes effect on screen through processEvents(), before Leave() starts
        // closing the window.
        SBar_->hide();
        QApplication::processEvents();
        Leave();
    }
}

// Stores the command in LibraryMode_, which Help and refused commands leave alone. cmdInit_Click()
// and LoadSST() rely on it, as CurrentCommand_ may have moved on while the page is still showing.
void frmdefine::PrepareOpenCreatePage()
{
    HelpTopic_ = kOpenCreateTopic;
    LibraryMode_ = CurrentCommand_;
    const bool create = LibraryMode_ == "new";
    // Typing replaces the blank the name box starts with.
    if (create)
        optname_->selectAll();
    instruction_->setText(QString::fromUtf8(create ? kNewInstruction : kOpenInstruction));
    cmdInit_->setText(create ? QStringLiteral("Init") : QStringLiteral("Open"));
    cmdInit_->setVisible(true);
    CmdDel_->setVisible(!create);
    cmdRename_->setVisible(!create);
    nameFrame_->setVisible(create);
    LoadSST();
}

void frmdefine::LoadSST()
{
    nodes_ = ConfiguratorTree(st_.DataFolder, LibraryMode_, st_.ShowStratFiles != 0);
    ShowTree(SST_, nodes_);
}

// A page without a header text of its own leaves the previous header standing.
void frmdefine::ApplyHeader(int page)
{
    if (const std::optional<std::string> text = PageHeader(page))
        header_->setText(Q(*text));
}

// Records the page, tells the assistant, then runs the effect, the header and the sound. The page
// must be a key of pnlW_, since at() throws for an unknown one.
void frmdefine::DoTran1(int page)
{
    CurrentPage_ = page;
    PageOrder_ = play::PageOrder(page);
    AssistantScreen_ = AssistantScreenFor(CurrentCommand_, page);
    if (Entries().AssistantSay)
        Entries().AssistantSay(AssistantScreen_, this);
    // The wipe direction comes from comparing the order of the page being left with that of the
    // new one, so PreviousPageOrder_ may be overwritten only after this line.
    const Wipe wipe = ForwardChange(PreviousPageOrder_, PageOrder_) ? Wipe::ToLeft : Wipe::ToRight;
    PreviousPageOrder_ = PageOrder_;
    transition_->run(pnlW_.at(page), st_.TransitionTime, wipe);
    ApplyHeader(page);
    if (st_.UserSettings.SoundOff() != -1)
        PlaySound(Q(ResolveInFolder(st_.DataFolder, "fl4.wav").string()));
}

void frmdefine::ShowHelp() { ShowHelpPage(this, st_, StrategyHelpPage(HelpTopic_)); }

// Writes the page model into the record and the record into the file of PlayStratNo[0]. The view
// is drawn again after collecting, so it shows the model as CollectDefinition() left it. A failed
// write is reported, but the command that caused the save still goes on.
void frmdefine::SaveStrategy()
{
    if (!StrategyOpen_)
        return;
    CollectDefinition(pages_, st_.Strategy);
    view_->render();
    if (Status s = WriteStrategy(st_.DataFolder, st_.PlayStratNo[0], st_.Strategy, st_.MultiParam); !s)
        ShowMessage("The strategy could not be saved: " + s.message(), this);
}

void frmdefine::InitInference(const std::string& newName)
{
    // BaseNumber_ is negative for an inference strategy while the file functions take the positive
    // number: -7 in the tree becomes 7 here.
    const bool create = !newName.empty();
    // The base is read before a number is given out, so a missing base uses up nothing.
    const auto base = static_cast<int16_t>(-BaseNumber_);
    // Read into a local record, so a failure on the way leaves st_.Inference as it was.
    InferenceRecord rec;
    if (Status s = ReadInferenceStrategy(st_.DataFolder, base, rec); !s) {
        ShowMessage(s.message(), this);
        return;
    }
    int16_t target = base;
    if (create) {
        int16_t last = st_.UserSettings.LastUserStratNo();
        if (Status s = NextUserStrategyNo(st_.DataFolder, last); !s) {
            ShowMessage(s.message(), this);
            return;
        }
        // The number is kept in the settings before the window opens, so it counts as used even if
        // the writing below fails. Settings that cannot be saved are reported without stopping the
        // creation.
        st_.UserSettings.setLastUserStratNo(last);
        if (Status s = st_.SaveSettings(); !s)
            ShowMessage(s.message(), this);
        rec.setInferenceName(newName);
        target = last;
    }
    // The window edits this shared record in place. Closed without Save, it leaves the record
    // alone, and the write below still happens: a new strategy is then a plain copy of its base
    // under the new name.
    st_.Inference = rec;
    Entries().frmCInf();
    if (Status s = WriteInferenceStrategy(st_.DataFolder, target, st_.Inference); !s)
        ShowMessage(s.message(), this);
    LoadSST();
}

// Opens the selected strategy, or makes a new one from it, depending on LibraryMode_. The checks
// come first and the shared record is replaced after the last step that can refuse, so an early
// return leaves the strategy in memory untouched.
void frmdefine::cmdInit_Click()
{
    const std::optional<int16_t> key = StrategyKey(ItemKey(SelectedItem(SST_)));
    if (!key) {
        ShowMessage(kMustSelect, this);
        return;
    }
    BaseNumber_ = *key;
    // The page's mode, not the command run last: Help or a refused page command on the page
    // leave it a page for new strategies, on which an included strategy is only ever a base.
    const bool create = LibraryMode_ == "new";
    // Worked out in both modes but required just for creating. Past the check below, create
    // implies that the name has a value, which makes the later *name valid.
    const std::optional<std::string> name = NewStrategyName(optname_->text().toStdString());
    if (create && !name) {
        ShowMessage(kFillName, this);
        return;
    }
    if (BaseNumber_ < 0) {
        // Opening changes the file in place: the shipped inference strategy is only a base.
        if (!create && IsIncludedInferenceStrategy(-BaseNumber_)) {
            ShowMessage(kIncludedStrategyRefused, this);
            return;
        }
        if (!Entries().frmCInf) {
            ShowMessage(kInferenceMissing, this);
            return;
        }
        InitInference(create ? *name : std::string());
        return;
    }

    // The base is read before a number is given out, so a missing base uses up nothing.
    StrategyRecord base;
    // Both parts are read into locals and handed to st_ together, so a failed read cannot leave a
    // mixture of two strategies there.
    MultiParamRecord extra;
    if (Status s = ReadPlayingStrategy(st_.DataFolder, static_cast<int16_t>(BaseNumber_), base, extra); !s) {
        ShowMessage(s.message(), this);
        return;
    }
    if (create) {
        int16_t last = st_.UserSettings.LastUserStratNo();
        if (Status s = NextUserStrategyNo(st_.DataFolder, last); !s) {
            ShowMessage(s.message(), this);
            return;
        }
        st_.UserSettings.setLastUserStratNo(last);
        if (Status s = st_.SaveSettings(); !s)
            ShowMessage(s.message(), this);
        // SaveStrategy() writes to this number. For a new strategy it has to be the fresh number
        // and not that of the base, or the next command would overwrite the base.
        st_.PlayStratNo[0] = last;
    } else {
        st_.PlayStratNo[0] = static_cast<int16_t>(BaseNumber_);
    }
    st_.Strategy = base;
    st_.MultiParam = extra;
    Tool("Insure")->setEnabled(st_.Strategy.MultiParameter() != -1);
    ShowDefinition();
    RebuildTableSetMap(pages_.affecting, pages_.work);
    // The copied record still carries the name of its base, so the new name goes in before the
    // window caption is built from the record below.
    if (create)
        st_.Strategy.setStrategyName(*name);
    DoTran1(kTypePage);
    // Puts the window in the state the Rules command would leave. DoFlip("Rules") itself would be
    // refused here, because StrategyOpen_ is still false.
    CurrentCommand_ = "Rules";
    UnCheck();
    CheckTool("Rules");
    HelpTopic_ = kTypeTopic;
    setWindowTitle(Q(OpenStrategyCaption(st_.Strategy)));
    // Set last, once number, record and pages belong together; from here on each DoFlip() saves
    // the strategy.
    StrategyOpen_ = true;
}

void frmdefine::CmdDel_Click()
{
    QTreeWidgetItem* item = SelectedItem(SST_);
    const std::string key = ItemKey(item);
    if (!StrategyKey(key)) {
        ShowMessage(kSelectBeforeDelete, this);
        return;
    }
    // The seats of the open configuration that use the strategy are named, so the user knows
    // before saying Yes that they will need another one.
    const std::vector<int> seats = SeatsUsingStrategy(st_.SimSetup, st_.SimParam.Players(), key);
    // The last argument tells the question whether the key is negative, that is, whether an
    // inference strategy is to be deleted. Any answer but Yes leaves the file and the tree alone.
    if (!Dialogs().question(this, QStringLiteral("Delete Confirm"),
                            QString::fromStdString(DeleteQuestion(item->text(0).toStdString(), seats, *StrategyKey(key) < 0))))
        return;
    if (Status s = DeleteStrategy(st_.DataFolder, key); !s)
        ShowMessage(s.message(), this);
    // The tree is read again after a failure too, so it shows what the folder really holds.
    LoadSST();
}

void frmdefine::cmdRename_Click()
{
    const std::string key = ItemKey(SelectedItem(SST_));
    if (!StrategyKey(key)) {
        ShowMessage(kSelectBeforeRename, this);
        return;
    }
    if (!Entries().frmRename)
        return;
    // The rename window takes no arguments; the key and the kind of file are passed to it through
    // the shared state and have to be set before the call.
    st_.RenameName = key;
    st_.RenameKind = 2;
    Entries().frmRename();
    LoadSST();
    // With no strategy open, the next command does not write the record in memory, which may still
    // hold the old name, back to the file.
    StrategyOpen_ = false;
}

void frmdefine::done(int r)
{
    // The number is handed to the user settings when the window was opened from attaching and a
    // strategy is set; 0 counts as none. This happens before the base class closes the window,
    // whatever the result code.
    if (st_.PlayStratNo[0] != 0 && st_.DefineFromAttach != 0)
        st_.UserSettings.setStratNo(st_.PlayStratNo[0]);
    CommandDialog::done(r);
}

} // namespace kel
