#include "app/wiring.h"

#include <algorithm>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QClipboard>
#include <QCoreApplication>
#include <QMenuBar>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QTabWidget>
#include <memory>
#include <tuple>

#include "configlib/configlibrarypage.h"
#include "configlib/doexport.h"
#include "configlib/frmbatch.h"
#include "configlib/frmrename.h"
#include "archive/history.h"
#include "archive/operations.h"
#include "archive/widgets/archivepage.h"
#include "state/entries.h"
#include "app/frmsim.h"
#include "app/frmabout.h"
#include "app/frmasst.h"
#include "calc/frmds16.h"
#include "ui/balloons.h"
#include "charts/window/frmgraphs.h"
#include "charts/window/frmklog.h"
#include "calc/frmeff.h"
#include "sheet/window/didoraz.h"
#include "sheet/window/framesheet.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "ui/helpers.h"
#include "ui/messages.h"
#include "ui/simwindows.h"
#include "ui/widgets.h"
#include "records/configfiles.h"
#include "records/keptfiles.h"
#include "platform/dialogs.h"
#include "index/indexplan.h"
#include "index/window/frmind.h"
#include "run/indexgenstart.h"
#include "run/startsim.h"
#include "setup/launchers.h"
#include "setup/launchwindows.h"
#include "setup/pagelogic.h"
#include "setup/setupform.h"
#include "setup/setupconv.h"
#include "setup/setuppages.h"
#include "setup/startrun.h"
#include "setup/statsprint.h"
#include "shuffle/frmstd.h"
#include "shuffle/frmstdef.h"
#include "shuffle/frmstrip.h"
#include "shuffle/frmstset.h"
#include "shuffle/frmstsel.h"
#include "setup/frmbetsc.h"
#include "setup/frmbonusnew.h"
#include "setup/frmcusttables.h"
#include "setup/frmwhich.h"
#include "setup/frminc.h"
#include "setup/frmmulti.h"
#include "setup/multisim.h"
#include "app/statswiring.h"
#include "stats/window/catalogue.h"
#include "stats/window/frmsimout.h"
#include "vantor/archiveset.h"
#include "vantor/viewer/window/frmvantorb.h"
#include "strategy/play/frmdefine.h"
#include "strategy/play/frmsystems.h"
#include "strategy/play/frmcinf.h"
#include "strategy/play/frmimport.h"
#include "strategy/play/frmmodify.h"
#include "strategy/play/frmtabhn.h"
#include "strategy/play/programload.h"
#include "strategy/bet/frmsimbet.h"
#include "platform/enginelib.h"
#include "stats/window/message3.h"
#include "vantor/window/frmvantor.h"
#include "vantor/window/frmtablewise.h"
#include "platform/usersetting.h"
#include <QTimer>
#include "strategy/bet/frmmult.h"

namespace kel {

namespace {

setup::SetupForm* g_form = nullptr;

// The set-up pages and the configuration library of one start window. The form outlives its
// pages (they observe its model), and the entries it fills are emptied with it.
class SetupHost : public QObject {
public:
    explicit SetupHost(frmsim& w) : QObject(&w), w_(w) {}
    ~SetupHost() override;

    // Builds the form, its pages and the library page, and fills the entries that use them.
    void Install();

private:
    // The start window's dispatcher keeps whether a configuration is open; the form reads its own
    // copy, so it is brought in step before the form works and after every command.
    void Sync();
    // The caption names the configuration on the pages only while it is open: with none open
    // (none yet, or the open one deleted or renamed) Save writes nothing and the pages answer
    // "Must Open ...", whatever records a closed statistics window brought back onto them.
    void ShowCaption();
    void OpenConfig();
    void CommandBar(bool copyEnabled, bool multiEnabled);
    void SimTypeTools(const setup::SimTypeTools& tools);
    // "Start Sim" of the command bar: the start window's checks, then the set-up window's launch.
    void StartSim();
    // "Start Gen": the index generator over the configuration in the set-up pages.
    void StartGen();
    // The configuration `name` has been saved: outside a set, a batch and an index generation,
    // what one of them kept of it to put back at a next start (its files could not be written
    // back) no longer goes back over what the user saved.
    void Saved(const std::string& name);
    // A MultiSim set, a batch or an index generation is under way: what it kept is its own to put
    // back.
    bool JobUnderWay() const;
    // The set-up window's launch of a run (every run starts here). A refused one (its message
    // shown) ends a MultiSim set as far as it went, and a batch. False when refused.
    bool Launch();

    frmsim& w_;
    // An index generation is under way (Start Gen has not returned).
    bool generating_ = false;
    std::unique_ptr<setup::SetupForm> form_;
    // The page logic works on the form: it goes before the form does.
    std::unique_ptr<setup::PageLogic> logic_;
    // The buttons that open other windows; they go before the logic does.
    std::unique_ptr<setup::Launchers> launchers_;
    // The start of a run over the form and the program's run state.
    std::unique_ptr<setup::RunStarter> starter_;
    QPointer<setup::SetupPages> pages_;
    QPointer<ConfigLibraryPage> library_;
};

SetupHost::~SetupHost()
{
    delete pages_;
    AppEntries& e = Entries();
    e.getcfg = nullptr;
    e.StoreConfig = nullptr;
    e.SaveConfig = nullptr;
    e.OpenConfig = nullptr;
    e.DoFlip2 = nullptr;
    e.DoIndMask = nullptr;
    e.StartSim = nullptr;
    e.cmdsim_click = nullptr;
    if (g_form == form_.get())
        g_form = nullptr;
}

void SetupHost::Install()
{
    ProgramState& st = State();
    setup::SetupContext ctx{&st.SimParam, &st.SimSetup, &st.UserSettings, st.DataFolder, st.AppTitle,
                            [this](const std::string& text) { ShowMessage(text, &w_); }};
    form_ = std::make_unique<setup::SetupForm>(std::move(ctx));
    form_->hooks().commandBar = [this](bool copyEnabled, bool multiEnabled) { CommandBar(copyEnabled, multiEnabled); };
    form_->hooks().saved = [this](const std::string& name) { Saved(name); };
    setup::PageLogicHooks logicHooks;
    logicHooks.simTypeTools = [this](const setup::SimTypeTools& tools) { SimTypeTools(tools); };
    logicHooks.yield = [] { QCoreApplication::processEvents(); };
    logicHooks.okBox = [this](const std::string& text) {
        Dialogs().information(&w_, QString::fromStdString(State().AppTitle), QString::fromStdString(text));
    };
    // Before the pages: the logic adds controls that the pages lay out.
    logic_ = std::make_unique<setup::PageLogic>(*form_, std::move(logicHooks));
    launchers_ = std::make_unique<setup::Launchers>(*form_, *logic_, [this] {
        return setup::ProgramLaunchPorts(State(), &w_, [this] { w_.doactivate(); });
    });
    g_form = form_.get();

    pages_ = new setup::SetupPages(*form_, *logic_);
    // The command bar chooses the page; the pages' own tab row would bypass it.
    pages_->pageTabs()->tabBar()->hide();
    connect(pages_, &setup::SetupPages::captionChanged, &w_, [this] { ShowCaption(); });
    w_.InstallSetupPages(pages_, [this](int page) {
        Sync();
        form_->model().userSelectTab("vtab1", page);
    });
    w_.InstallSeatTabsReset([this] { form_->ResetSeatTabs(); });

    LibraryPagePorts ports;
    ports.currentCommand = [this] { return w_.Dispatcher().CurrentCommand; };
    ports.setConfigOpen = [this](int16_t open) {
        w_.Dispatcher().ConfigOpen = open;
        // With no configuration open the caption names none (a deleted or renamed one may have
        // been the one it named).
        ShowCaption();
        Sync();
    };
    ports.setOpeningConfig = [this](int16_t opening) { w_.Dispatcher().OpeningConfig = opening; };
    ports.setToolChecked = [this](const std::string& band, const std::string& tool, bool on) {
        w_.SetToolChecked(band, tool, on);
    };
    ports.showPage = [this](int page) { w_.ShowPage(page); };
    ports.setCaption = [this](const std::string& caption) { w_.setWindowTitle(QString::fromStdString(caption)); };
    ports.jobUnderWay = [this] { return JobUnderWay(); };
    library_ = new ConfigLibraryPage(std::move(ports));
    w_.InstallPage(PageLibrary, library_);
    // A command may open a configuration after the pages were filled (Open Previous, a batch).
    connect(&w_, &frmsim::commandFinished, this, [this] {
        Sync();
        ShowCaption();
    });

    AppEntries& e = Entries();
    // The printed simulation report reads the set-up pages as they stand.
    e.SetupPages = [this]() -> const setup::SetupModel* {
        Sync();
        return &form_->model();
    };
    e.PrintSimSection = &PrintSimSection;
    e.getcfg = [this] {
        Sync();
        form_->getcfg();
        ProgramState& s = State();
        s.PlaySeat = static_cast<int16_t>(form_->PlaySeat);
        s.BetSeat = static_cast<int16_t>(form_->BetSeat);
        s.TCSeat = static_cast<int16_t>(form_->TCSeat);
    };
    e.StoreConfig = [this] {
        Sync();
        form_->StoreConfig();
    };
    e.SaveConfig = [this] {
        Sync();
        form_->SaveConfig();
    };
    e.OpenConfig = [this] { OpenConfig(); };
    e.DoFlip2 = [this](const std::string& command) { library_->DoFlip2(command); };
    e.DoIndMask = [this] { logic_->DoIndMask(); };

    setup::LaunchHooks launch;
    launch.multiSimCount = [] { return static_cast<int>(MultiSimCount(State().SimParam)); };
    // A MultiSim set: refused while a slot cannot be counted, else run BatchIndex is applied to
    // the records and shown in the pages before the launch stores them.
    launch.multiSimStep = [this]() -> std::string {
        ProgramState& s = State();
        std::string problem;
        if (MultiSimCount(s.SimParam, &problem) <= 1)
            return problem;
        const std::string name = TrimField(s.UserSettings.SimName());
        setup::JobChain& jobs = w_.Jobs();
        if (s.UserSettings.BatchIndex() == 1) {
            // The set's first run: its configuration as the user left it (just saved) comes back,
            // byte for byte, when the set ends, and is what every run applies its own values to.
            ConfigFilesCopy copy;
            if (Status st = KeepConfigFiles(s.DataFolder, name, copy); !st)
                return st.message();
            if (Status st = jobs.KeepFiles(std::move(copy)); !st)
                return "The MultiSim set cannot start: its configuration cannot be kept to be put back when the set "
                       "ends. " + st.message();
            jobs.SetStarts(name, s.SimParam, s.SimSetup);
            // Runs that burn fewer than Burn Cards are named once, before the first plays (a batch
            // names them when it is started).
            if (s.UserSettings.BatchOn() < 1)
                if (const std::string notice = multisim::SetBurnNotice(s.SimParam, s.SimSetup); !notice.empty())
                    ShowMessage(notice, &w_);
        } else if (const setup::SetBase* base = jobs.SetBaseOf(name)) {
            // A later run starts from the user's configuration, not from what the run before it
            // left (a player count that moved Your Seat, say): it plays what its label says.
            s.SimParam = base->param;
            s.SimSetup = base->setup;
        }
        if (Status st = multisim::DoMulti(s.SimParam, s.SimSetup, s.UserSettings, s.DataFolder, s.UserSettings.BatchIndex()); !st)
            return st.message();
        Entries().getcfg();
        // The player count passes the seat checks of the set-up pages, as a change by hand does.
        for (const multisim::RunValue& v : multisim::ValuesOfRun(s.SimParam, s.UserSettings.BatchIndex()))
            if (v.code == multisim::kPlayers)
                form_->model().raise("sp", 9);
        return "";
    };
    // The statistics window plays the run: modeless, or modal in an index-generator sequence.
    launch.ShowSimWindow = [this] { ShowSimWindow(&w_); };
    starter_ = std::make_unique<setup::RunStarter>(
        *form_,
        setup::LaunchState{st.IndexGenRun, st.AutoSimAfter, st.ExtendingRun, st.Results, st.SideBySide,
                           st.DozAvadePath, st.SimRunning},
        std::move(launch));
    e.cmdsim_click = [this] { Launch(); };
    e.StartSim = [this] { StartSim(); };

    Sync();
    form_->doseats();
}

bool SetupHost::Launch()
{
    Sync();
    if (starter_->cmdsim_click())
        return true;
    if (w_.Jobs().LaunchRefused()) {
        // The batch ended here: the settings file says so too, so no later start finds it armed.
        if (Status s = State().SaveSettings(); !s)
            ShowMessage(s.message(), QApplication::activeWindow());
    }
    return false;
}

void SetupHost::Sync()
{
    const CommandDispatcher& d = w_.Dispatcher();
    // The records of an archived run on view are never saved over the open configuration.
    form_->ConfigOpen = State().ArchivedConfigOnView ? 0 : d.ConfigOpen;
    form_->OpeningConfig = d.OpeningConfig;
}

void SetupHost::ShowCaption()
{
    if (w_.Dispatcher().ConfigOpen == -1)
        w_.setWindowTitle(QString::fromStdString(form_->caption()));
    else
        w_.ShowNoConfigurationCaption();
}

void SetupHost::OpenConfig()
{
    Sync();
    // The configuration that was open is saved first, unless the window opens one it has just
    // written itself.
    if (form_->OpeningConfig != -1)
        form_->SaveConfig();
    ProgramState& st = State();
    // A copy of it that a set, a batch or a generation could not write back is put back first:
    // its files hold that job's last run. When they still cannot be written it opens as it was
    // kept, so that what is saved of it afterwards (the save before a run, too) is the user's.
    Status notBack;
    const std::optional<ConfigFilesCopy> waiting =
        JobUnderWay() ? std::nullopt : PutBackKeptCopy(st.DataFolder, st.UserSettings.SimName(), notBack);
    ConfigReadResult r = kel::OpenConfig(st.DataFolder, st.UserSettings, st.SettingsFile, st.SimParam, st.SimSetup);
    if (waiting && r.opened) {
        ConfigReadResult kept = ReadConfigRecords(*waiting, st.SimParam, st.SimSetup);
        if (kept.opened)
            r = kept;
        ShowMessage(NotPutBackText(waiting->name, notBack.message(), kept.opened), &w_);
    }
    if (!r.status)
        ShowMessage(r.status.message(), &w_);
    if (r.opened)
        Entries().getcfg();
    if (!r.changed.empty())
        ShowMessage(r.changed, &w_);
}

void SetupHost::CommandBar(bool copyEnabled, bool multiEnabled)
{
    if (QAction* copy = w_.Tool("mnuEdit", "Copy"))
        copy->setEnabled(copyEnabled);
    if (QAction* multi = w_.Tool("mnuTools", "Multi"))
        multi->setEnabled(multiEnabled && w_.Dispatcher().IsAvailable("Multi"));
}

void SetupHost::SimTypeTools(const setup::SimTypeTools& tools)
{
    if (QAction* indexes = w_.Tool("SBar", "Indexes"))
        indexes->setVisible(tools.indexesAvailable);
    if (QAction* complex = w_.Tool("SBar", "Complex"))
        complex->setVisible(tools.complexAvailable);
    if (QAction* start = w_.Tool("SBar", "Start Sim"))
        start->setText(QString::fromStdString(tools.startCaption));
}

void SetupHost::StartSim()
{
    Sync();
    // One run at a time: a set or batch under way is not joined by another run.
    if (const ProgramState& s = State(); setup::ChainUnderWay(s.UserSettings, MultiSimCount(s.SimParam),
                                                              s.SimRunning == -1, s.ContinueJob == -1)) {
        ShowMessage(setup::kChainUnderWay, &w_);
        CommandDispatcher& d = w_.Dispatcher();
        d.CurrentCommand = d.PreviousCommand;
        return;
    }
    const setup::SetupModel& m = form_->model();
    StartSimInput in;
    in.configOpen = static_cast<int16_t>(w_.Dispatcher().ConfigOpen);
    for (int c = 1; c <= 5; ++c)
        in.teamEntry[static_cast<size_t>(c - 1)] = m.cell("G10", 1, c);
    in.teamPlayOn = m.enabled("optTeam") && m.checked("optTeam");
    in.useTrackingCut = m.selected("optCut") == 4;

    StartSimHooks hooks;
    hooks.showMessage = [this](const std::string& text) { ShowMessage(text, &w_); };
    hooks.restorePreviousCommand = [this] {
        CommandDispatcher& d = w_.Dispatcher();
        d.CurrentCommand = d.PreviousCommand;
    };
    hooks.clearSeatEffectBox = [this] { form_->model().setChecked("opte", 255, false); };
    hooks.cmdsim_click = [] {
        if (Entries().cmdsim_click)
            Entries().cmdsim_click();
    };
    hooks.startIndexGenerator = [this] { StartGen(); };
    ProgramState& st = State();
    kel::StartSim(in, st.SimParam, st.UserSettings, hooks);
}

void SetupHost::StartGen()
{
    ProgramState& st = State();
    // A table run that would generate nothing is refused before anything is written, simulated
    // or shown: the index window would only open empty behind the message.
    Sync();
    form_->StoreConfig();
    if (st.SimParam.CompDependent() == 0) {
        if (const std::string why = ind::NothingToGenerate(st.SimParam, st.SimParam.HoleCarding() != 0); !why.empty()) {
            ShowMessage(why, &w_);
            return;
        }
    }
    IndexGenContext ctx{st.DataFolder,          st.SimParam,  st.SimSetup,    st.UserSettings,
                        st.SettingsFile,        st.Strategy,  st.Results,     st.IndexStrategyNumber,
                        st.IndexGenRun,         st.AutoSimAfter, st.SimAbort, st.MultiPassDone,
                        st.PlayStratNo[0]};
    IndexGenHooks hooks;
    hooks.storeConfig = [this] {
        Sync();
        form_->StoreConfig();
    };
    hooks.saveConfig = [this] {
        Sync();
        form_->SaveConfig();
    };
    hooks.doseats = [this] { form_->doseats(); };
    hooks.getcfg = [] {
        if (Entries().getcfg)
            Entries().getcfg();
    };
    hooks.processEvents = [] { QCoreApplication::processEvents(); };
    hooks.showMessage = [this](const std::string& text) { ShowMessage(text, &w_); };
    hooks.question = [this](const std::string& title, const std::string& text) {
        return Dialogs().question(&w_, QString::fromStdString(title), QString::fromStdString(text));
    };
    // A run of the records as they stand: the pages take them first, since the launch stores the
    // pages. A refused one drops what a MultiSim set of the configuration kept at its start, as the
    // start window's own launch does.
    hooks.launchRun = [this] {
        Sync();
        form_->getcfg();
        return Launch();
    };
    hooks.showIndexWindow = [] { ShowIndexWindow(); };
    hooks.filesRefusal = [] { return setup::RunFilesRefusal(State().DataFolder, State().SimParam, State().SimSetup); };
    hooks.shoeRefusal = [] {
        const SimParamRecord& p = State().SimParam;
        return ind::CheckShoe(p, ind::DealtFraction(p.ShufflePoint(), p.Decks())).message;
    };
    // The generation's runs play on the Standard simulator's seat tabs.
    hooks.burnRefusal = [] {
        const SimParamRecord& p = State().SimParam;
        return setup::BurnCardsRefusal(p, setup::SeatTabsOf(setup::kSimStandard, p.Players()));
    };
    generating_ = true;
    StartIndexGenerator(ctx, hooks);
    generating_ = false;
}

bool SetupHost::JobUnderWay() const
{
    const setup::JobChain& jobs = w_.Jobs();
    return generating_ || jobs.FilesKept() || jobs.BatchFilesKept();
}

void SetupHost::Saved(const std::string& name)
{
    if (JobUnderWay())
        return;
    if (Status s = DropKeptCopies(State().DataFolder, name); !s)
        ShowMessage("The configuration \"" + name + "\" was saved, but an earlier copy of it could not be dropped: " +
                        s.message() + " That copy is put back over it when the program starts again.",
                    &w_);
}

// The set-up window's Betting page as the betting window reads and writes it: the seat tab, the
// seat's half-count box, the seat's and the heat rows' strategy captions.
bet::BetSetupLink BettingPageLink()
{
    bet::BetSetupLink link;
    link.seat = [] {
        if (setup::SetupForm* f = g_form)
            return f->model().currentTab("vtab5");
        return static_cast<int>(State().BetSeat);
    };
    link.trueEdge = [] {
        if (setup::SetupForm* f = g_form)
            return f->model().checked("optTrueEdge");
        ProgramState& st = State();
        return st.SimSetup.TrueEdge(static_cast<size_t>(std::clamp<int>(st.BetSeat, 0, 6)));
    };
    link.seatCaption = [](const std::string& text) {
        if (setup::SetupForm* f = g_form)
            f->model().setText("pnlbbbased", -1, text);
    };
    link.heatCaption = [](int row, const std::string& text) {
        if (setup::SetupForm* f = g_form)
            f->model().setText("SSPanel10", row, text);
    };
    return link;
}

// The archive page of the start window, the archive commands of its command bar and the
// automatic import of the start-up.
void InstallArchivePage(frmsim& w)
{
    ArchivePagePorts ports;
    ports.currentPage = [&w] { return w.CurrentPage(); };
    ports.showPage = [&w](int page) { w.ShowPage(page); };
    ports.setArchiveMode = [&w](bool archiveMode) {
        if (auto* sbar = w.findChild<QToolBar*>(QStringLiteral("SBar")))
            sbar->setVisible(!archiveMode);
        w.menuBar()->setVisible(!archiveMode);
    };
    ports.setToolChecked = [&w](const std::string& band, const std::string& tool, bool on) { w.SetToolChecked(band, tool, on); };
    ports.configOpen = [&w] { return w.Dispatcher().ConfigOpen; };
    ports.setConfigOpen = [&w](int16_t open) { w.Dispatcher().ConfigOpen = open; };
    ports.startCommand = [&w](const std::string& band, const std::string& name) { w.Dispatcher().SBarCommand(band, name); };
    ports.finish = [&w] {
        w.Finish();
        emit w.commandFinished();
    };
    ports.doactivate = [&w] { w.doactivate(); };
    ports.showRounds = [](double rounds) {
        if (g_form)
            g_form->model().setText("Text2", setup::RoundsText(rounds));
    };
    // Export and import check a Vantor run's file with the Vantor tables' own reader.
    SetVantorSetCheck(CheckVantorSetImage);
    auto* page = new frmArchivePage(std::move(ports));
    w.InstallPage(PageArchive, page);
    // The tree is rebuilt whenever its page becomes the one shown.
    if (auto* pages = w.findChild<QStackedWidget*>(QStringLiteral("vtab1(0)")))
        QObject::connect(pages, &QStackedWidget::currentChanged, page, [page, pages] {
            if (pages->currentWidget() == page)
                page->ReloadArchiveTree();
        });

    AppEntries& e = Entries();
    e.ArchiveCommand = [page](const std::string& name) { page->Command(name); };
    e.AutoImport = [&w] {
        ProgramState& st = State();
        AutoImport(st.DataFolder, st.UserSettings, st.SettingsFile, [&w](const std::string& text) { ShowMessage(text, &w); });
    };
}

// The Vantor viewer, modal, on the Vantor run of archive N; false (after saying why) when the run
// cannot be taken out of its archive.
bool ViewVantorArchive(int32_t n)
{
    ProgramState& st = State();
    VantorViewerOpening opening;
    if (Status s = OpenVantorArchiveRun(st.DataFolder, n, opening); !s) {
        ShowMessage(s.message(), QApplication::activeWindow());
        return false;
    }
    st.SideBySidePath = opening.archiveName;
    st.UserSettings.setVantorArchive(opening.archiveName);
    if (Status s = st.SaveSettings(); !s)
        ShowMessage(s.message(), QApplication::activeWindow());
    ShowVantorViewer(std::move(opening), QApplication::activeWindow());
    return true;
}

// The "/CL" launch of the Vantor window: the archive the archive page last opened, in the viewer
// on the game the command line names, then the end of the program. True when the program ends.
bool LaunchVantorViewer()
{
    ProgramState& st = State();
    VantorLaunch launch;
    if (Status s = PlanVantorLaunch(st.CommandLine, st.UserSettings.VantorArchive(), launch); !s) {
        ShowMessage(s.message(), QApplication::activeWindow());
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return true;
    }
    if (launch.game)
        for (size_t i = 0; i < launch.options.size(); ++i)
            st.UserSettings.setVantorOptions(i, launch.options[i]);
    if (!ViewVantorArchive(launch.archive))
        return false;  // the window stays open as loaded
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return true;
}

// The chart window's view of the spreadsheet window.
DiDoraz::Hooks ChartWindowHooks()
{
    DiDoraz::Hooks h;
    h.activeSheet = []() -> sheet::Worksheet* {
        MainFrame* f = MainFrame::Instance();
        return f ? f->ActiveSheet() : nullptr;
    };
    h.syncToolbars = [] {
        if (MainFrame* f = MainFrame::Instance()) {
            f->SyncFontBoxes();
            f->SyncFormatBar();
        }
    };
    // The shuffle-point chart spans the values of the Vantor viewer's shuffle-point spin box.
    h.shuffleRange = []() -> std::pair<int, int> {
        frmVantorb* w = OpenVantorViewerWindow();
        if (!w)
            return {0, -1};
        const VantorSpin& box = w->viewer().XP(vantorxp::ShufflePoint);
        return {static_cast<int>(box.min), static_cast<int>(box.max)};
    };
    return h;
}

// The chart window over the worksheet's selection: one at a time, modeless; asked again while it
// is open, it comes to the front.
void ShowPastedChart() { DiDoraz::ShowPasted(State(), ChartWindowHooks()); }

} // namespace

namespace {

// The multi-strategy windows: the seat is the set-up window's seat tab, the caption that of the
// seat's strategy on its page.
void WireMultiStrategyWindows()
{
    auto caption = [](const char* panel) {
        return std::pair<std::function<std::string()>, std::function<void(const std::string&)>>{
            [panel] { return g_form ? g_form->model().text(panel) : std::string(); },
            [panel](const std::string& text) {
                if (g_form)
                    g_form->model().setText(panel, -1, text);
            }};
    };
    AppEntries& e = Entries();
    e.frmMultB = [caption] {
        const int seat = g_form ? g_form->model().currentTab("vtab5") : State().BetSeat;
        bet::MultiHooks hooks;
        hooks.betWindow = [] {
            if (Entries().FRMSIMBET)
                Entries().FRMSIMBET();
        };
        std::tie(hooks.seatCaption, hooks.setSeatCaption) = caption("pnlbbbased");
        frmMultB window(State(), seat, std::move(hooks), QApplication::activeWindow());
        window.exec();
    };
    e.frmMultP = [caption] {
        const int seat = g_form ? g_form->model().currentTab("vtab3") : State().PlaySeat;
        bet::MultiHooks hooks;
        hooks.pickPlay = [seat](int row) { return setup::PickMultiComponent(State(), seat, row); };
        std::tie(hooks.seatCaption, hooks.setSeatCaption) = caption("pnlbased");
        frmMultP window(State(), seat, std::move(hooks), QApplication::activeWindow());
        window.exec();
    };
    // The strategy table window over the tables of the strategy the opener loaded, and the
    // Modify Tables window over the strategy in memory.
    e.frmtabhn = [] {
        ProgramState& st = State();
        play::LoadResult loaded;
        if (Status s = LoadStrategy(st, &loaded); !s) {
            ShowMessage(s.message(), QApplication::activeWindow());
            return;
        }
        frmtabhn window(st, loaded.tables, 0, QApplication::activeWindow());
        window.exec();
    };
    e.frmmodify = [] {
        frmmodify window(State(), QApplication::activeWindow());
        window.exec();
    };
    e.frmImport2 = [] {
        frmImport2 window(State(), QApplication::activeWindow());
        window.exec();
    };
    e.frmImport = [] {
        frmImport window(State(), QApplication::activeWindow());
        window.exec();
    };
    e.frmCInf = [] {
        frmCInf window(State(), QApplication::activeWindow());
        window.exec();
    };
}

} // namespace

setup::SetupForm* StartWindowSetupForm()
{
    return g_form;
}

void WireEntries()
{
    // Each part of the program joins here as its windows land.
    AppEntries& e = Entries();
    e.frmstd = [] {
        frmstd window(State(), QApplication::activeWindow());
        window.exec();
    };
    e.frmstdef = [] {
        frmstdef window(State(), QApplication::activeWindow());
        window.exec();
    };
    // The step list editor is modeless and single: a second call brings the open one forward.
    e.frmstrip = [] {
        static QPointer<frmstrip> open;
        if (!open) {
            open = new frmstrip(State(), QApplication::activeWindow());
            open->setAttribute(Qt::WA_DeleteOnClose, true);
            // The set-up window's "Current Shuffle" follows a shuffle the window creates or opens.
            open->shuffleShown = [] {
                if (setup::SetupForm* f = StartWindowSetupForm())
                    f->ShowCurrentShuffle();
            };
        }
        open->show();
        open->raise();
        open->activateWindow();
    };
    e.frmSTSel = [] {
        frmSTSel window(State(), QApplication::activeWindow());
        window.exec();
    };
    e.frmSTSet = [] {
        frmSTSet window(State(), QApplication::activeWindow());
        window.exec();
    };
    e.frmdefine = [] {
        frmdefine window(State(), QApplication::activeWindow());
        window.exec();
    };
    e.frmInd = [] {
        frmInd window(State(), QApplication::activeWindow());
        window.exec();
    };
    e.FRMSIMBET = [] {
        FRMSIMBET window(State(), BettingPageLink(), QApplication::activeWindow());
        window.exec();
    };
    // The calculators: their charts show in the chart window; the Vantor viewer hands over its
    // figures while it is open.
    e.frmDS16 = [] {
        frmDS16::Hooks hooks;
        hooks.chartPass = [](frmDS16& w, const std::string& tool) {
            w.ChartPass(tool, [&w] {
                DiDoraz chart(State(), ChartWindowHooks(), &w);
                ExecMaximized(chart);
            });
        };
        hooks.vantor = []() -> std::optional<VantorFigures> {
            frmVantorb* viewer = OpenVantorViewerWindow();
            if (!viewer)
                return std::nullopt;
            const VantorViewer& v = viewer->viewer();
            const TableModel& gb = v.calc().gb;
            return VantorFigures{v.XP(3).value, gb.text(2, 3), gb.text(2, 6), gb.text(3, 3), gb.text(3, 6)};
        };
        frmDS16 window(State(), std::move(hooks), QApplication::activeWindow());
        window.exec();
    };
    // The efficiency calculator, the spreadsheet window and its first worksheet.
    e.frmeff = [] {
        frmeff window(State(), QApplication::activeWindow());
        window.exec();
    };
    e.MainFrame = [] { MainFrame::Show(State()); };
    e.NewSheetWindow = [] { MainFrame::Show(State()).NewSheetWindow(); };
    MainFrame::SetHooks({[] { ShowPastedChart(); }, [] { QCoreApplication::quit(); }});
    // The Vantor viewer on an archived run or on the last Vantor run.
    e.VantorViewArchive = [](int32_t n) { ViewVantorArchive(n); };
    e.VantorViewLastRun = [](const std::string& title, bool extended) {
        VantorViewerOpening opening;
        if (Status s = OpenVantorLastRun(State().DataFolder, title, extended, opening); !s) {
            ShowMessage(s.message(), QApplication::activeWindow());
            return;
        }
        ShowVantorViewer(std::move(opening), QApplication::activeWindow());
    };
    // The Vantor viewer's chart window and conditions lookup.
    e.ComputedChartWindow = [](QWidget* owner) {
        DiDoraz chart(State(), ChartWindowHooks(), owner);
        ExecMaximized(chart);
    };
    e.frmTablewise = []() -> int16_t {
        frmTablewise::Options options;
        options.serviceAddress = ReadUserSetting(QStringLiteral("TablewiseAddress")).toStdString();
        frmTablewise lookup(State(), std::move(options), QApplication::activeWindow());
        lookup.exec();
        return lookup.Loaded() ? lookup.Penetration() : int16_t{0};
    };
    e.frmsystems = [] {
        frmsystems window(State(), QApplication::activeWindow());
        window.exec();
        return State().UserSettings.StratNo();
    };
    e.SetupTableRulesNow = []() -> std::optional<SetupTableRules> {
        setup::SetupForm* f = g_form;
        if (!f)
            return std::nullopt;
        const setup::SetupModel& m = f->model();
        SetupTableRules r;
        r.useSpecifiedTables = m.checked("optvary");
        r.decks = static_cast<int16_t>(m.spin(0));
        r.seat = std::clamp(std::min(m.currentTab("vtab3"), m.tabCount("vtab3") - 1), 0, 6);
        return r;
    };
    // The option windows of the set-up pages. The table windows edit the seat of the count
    // page's seat tabs; the custom rules need to know whether the index generator is chosen.
    auto countSeat = [] {
        const int tab = g_form ? g_form->model().currentTab("VTab9") : State().TCSeat;
        return std::clamp(tab, 0, 6);
    };
    e.frmCustTC = [countSeat] {
        frmCustTC window(State(), countSeat(), QApplication::activeWindow());
        window.exec();
    };
    e.frmCustBP = [countSeat] {
        State().ChartSeat = static_cast<int16_t>(countSeat());
        frmCustBP window(State(), QApplication::activeWindow());
        window.exec();
    };
    e.frmBetSC = [] {
        frmBetSC window(State(), State().BetSeat, QApplication::activeWindow());
        window.exec();
    };
    e.frmBonusNew = [] {
        const int simType = g_form ? g_form->model().listIndex("cmbSim") : State().SimParam.SimType();
        frmBonusNew window(State(), simType == 3, QApplication::activeWindow());
        window.exec();
    };
    // The Vantor window on the Vantor engine; in Vantor mode the program ends with it.
    e.frmVantor = [] {
        frmVantor::Hooks hooks;
        hooks.engine = [](std::string* error) { return EngineObject(2, error); };
        // A game reads seat 1's strategies on the single-table engine, as Start Sim's run would.
        hooks.filesRefusal = [](const SimParamRecord& param, const SimSetupRecord& setup) {
            SimParamRecord game = param;
            game.setSimType(setup::kSimVantor);
            return setup::RunFilesRefusal(State().DataFolder, game, setup);
        };
        hooks.calculators = Entries().frmDS16;
        hooks.viewer = [](const std::string& title, bool extended) { Entries().VantorViewLastRun(title, extended); };
        hooks.pause = [] {
            Message3 pause(QApplication::activeWindow());
            pause.exec();
        };
        hooks.tablewise = [](VantorRulesPage& page) {
            frmTablewise::Options options;
            options.serviceAddress = ReadUserSetting(QStringLiteral("TablewiseAddress")).toStdString();
            options.vantor = &page;
            frmTablewise lookup(State(), std::move(options), QApplication::activeWindow());
            lookup.exec();
            return lookup.Loaded();
        };
        frmVantor window(State(), std::move(hooks), QApplication::activeWindow());
        if (State().CommandLine.find("/CL") != std::string::npos && LaunchVantorViewer())
            return;
        window.exec();
        if (State().VantorMode)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    };
    // MultiSim: the rules window takes its ranges from the set-up pages' spinners.
    e.frmInc = [] {
        multisim::SetupLimits limits;
        bool fixedRounds = false;
        if (setup::SetupForm* f = g_form) {
            const setup::SetupModel& m = f->model();
            auto range = [&m](int index) {
                const setup::Control& c = m.get("sp", index);
                return multisim::Limits{c.min, c.max};
            };
            limits = {range(10), range(13), range(7), range(6)};
            fixedRounds = m.checked("optnr");
        }
        frmInc window(State(), limits, fixedRounds, QApplication::activeWindow());
        window.exec();
    };
    e.frmMulti = [](const std::vector<std::string>& runs) {
        static QPointer<frmMulti> window;
        if (!window) {
            frmMulti::Hooks hooks;
            hooks.MainFrame = Entries().MainFrame;
            hooks.NewSheetWindow = Entries().NewSheetWindow;
            // The comparison grid goes to row 1, column 1 of the active worksheet.
            hooks.pasteIntoSheet = [] {
                if (MainFrame* f = MainFrame::Instance())
                    f->PasteText(1, 1, QApplication::clipboard()->text().toStdString());
            };
            window = new frmMulti(State(), std::move(hooks), QApplication::activeWindow());
        }
        window->showMaximized();
        window->DoMLoad(runs);
        window->raise();
    };
    e.frmWhich = [](const std::string& previous, const std::string& fresh) {
        frmWhich window(previous, fresh, QApplication::activeWindow());
        window.exec();
        return window.StratChoice();
    };
    WireMultiStrategyWindows();
}

void WireStartWindow(frmsim& w)
{
    Entries().frmsimout = [&w](bool modal) {
        frmsimout::Hooks hooks;
        hooks.frmDS16 = Entries().frmDS16;
        // The statistics charts, modal over the statistics window.
        hooks.frmgraphs = [] {
            frmgraphs window(State(), QApplication::activeWindow());
            window.exec();
        };
        // The win/loss log viewer, modal over the statistics window, titled with whose log it is.
        hooks.frmKLog = [](const std::string& whose, const SimParamRecord* run) {
            frmKLog window(State(), QApplication::activeWindow());
            if (run)
                window.setMostPerRound(LogMostPerRound(*run));
            window.setWindowTitle(QString::fromStdString("View Log: " + whose));
            window.exec();
        };
        FillStatsReportHooks(hooks, []() -> const setup::SetupModel* { return g_form ? &g_form->model() : nullptr; });
        hooks.MainFrame = Entries().MainFrame;
        hooks.NewSheetWindow = Entries().NewSheetWindow;
        // The spreadsheet window is the sheet of the live link and of the grids' copy mode.
        hooks.sheet = [] {
            static FrameSheet sheet(State());
            return static_cast<SheetTarget*>(&sheet);
        };
        // A set or batch goes on once the window has closed, activation or not.
        hooks.closed = [&w] { w.StatsWindowClosed(); };
        OpenStatsWindow(modal, &w, std::move(hooks));
    };
    // The configuration library's windows: the rename window serves the strategy and shuffle
    // libraries too.
    AppEntries& e = Entries();
    e.DoExport = [&w] { DoExport(State(), &w); };
    e.frmRename = [] {
        frmRename window(State(), QApplication::activeWindow());
        window.Show();
    };
    e.frmBatch = [&w] {
        // Arming a new batch between two runs of a chain would reset the chain that is going.
        if (const ProgramState& s = State(); setup::ChainUnderWay(s.UserSettings, MultiSimCount(s.SimParam),
                                                                  s.SimRunning == -1, s.ContinueJob == -1)) {
            ShowMessage(setup::kBatchUnderWay, &w);
            return;
        }
        frmBatch window(State(), &w);
        window.exec();
    };
    // Preferences and the about window of the File and Help menus.
    e.frmAsst = [&w] {
        frmAsst::Hooks hooks;
        hooks.saveConfig = [] {
            if (Entries().SaveConfig)
                Entries().SaveConfig();
        };
        hooks.endProgram = [] {
            // The workbooks of the spreadsheet window close first, each changed one with its
            // question; one the user keeps open keeps the program.
            if (MainFrame* f = MainFrame::Instance(); f && !f->CloseSheetWindows())
                return;
            State().CloseAllFiles();
            QCoreApplication::exit(0);
        };
        // Its owner is the window that asks for it: the Vantor window (modal) or the start window.
        QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &w;
        frmAsst window(State(), std::move(hooks), owner);
        window.exec();
    };
    e.AssistantSay = [&w](int screen, QWidget* window) { w.AssistantSay(screen, window); };
    e.AssistantAssist = [&w](int screen, int x, int edge, AppEntries::AgentPlace place) {
        w.AssistantAssist(screen, x, edge, place);
    };
    // The statistics grids' balloons read the statistics window's table descriptions, the texts
    // its reports write before a table.
    InstallBalloonHelp(State(), [](int type) {
        static const auto kHelp = StatsHelpTexts();
        return type >= 0 && type < static_cast<int>(kHelp.size()) ? kHelp[static_cast<size_t>(type)] : std::string();
    });
    e.frmabout = [&w] {
        frmabout window(State(), &w);
        window.exec();
    };
    auto* setupHost = new SetupHost(w);
    // The form needs the data folder, which the start-up fixes.
    w.AddStartupStep([setupHost] { setupHost->Install(); });
    // The page takes the colour scheme, which the start-up reads.
    w.AddStartupStep([&w] { InstallArchivePage(w); });
}

} // namespace kel
