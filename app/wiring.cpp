#include "app/wiring.h"

#include <QAction>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <memory>

#include "app/configlibrarypage.h"
#include "app/entries.h"
#include "app/frmsim.h"
#include "app/messages.h"
#include "records/configfiles.h"
#include "setup/setupform.h"
#include "setup/setuppages.h"

namespace kel {

namespace {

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
    void OpenConfig();
    void CommandBar(bool copyEnabled, bool multiEnabled);

    frmsim& w_;
    std::unique_ptr<setup::SetupForm> form_;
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
}

void SetupHost::Install()
{
    ProgramState& st = State();
    setup::SetupContext ctx{&st.SimParam, &st.SimSetup, &st.UserSettings, st.DataFolder, st.AppTitle,
                            [this](const std::string& text) { ShowMessage(text, &w_); }};
    form_ = std::make_unique<setup::SetupForm>(std::move(ctx));
    form_->hooks().commandBar = [this](bool copyEnabled, bool multiEnabled) { CommandBar(copyEnabled, multiEnabled); };

    pages_ = new setup::SetupPages(*form_);
    // The command bar chooses the page; the pages' own tab row would bypass it.
    pages_->pageTabs()->tabBar()->hide();
    connect(pages_, &setup::SetupPages::captionChanged, &w_, [this](const QString& caption) { w_.setWindowTitle(caption); });
    w_.InstallSetupPages(pages_, [this](int page) {
        Sync();
        form_->model().userSelectTab("vtab1", page);
    });

    library_ = new ConfigLibraryPage(w_, [this] { Sync(); });
    w_.InstallPage(PageLibrary, library_);
    connect(&w_, &frmsim::commandFinished, this, [this] { Sync(); });

    AppEntries& e = Entries();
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

    Sync();
    form_->doseats();
}

void SetupHost::Sync()
{
    const CommandDispatcher& d = w_.Dispatcher();
    form_->ConfigOpen = d.ConfigOpen;
    form_->OpeningConfig = d.OpeningConfig;
}

void SetupHost::OpenConfig()
{
    Sync();
    // The configuration that was open is saved first, unless the window opens one it has just
    // written itself.
    if (form_->OpeningConfig != -1)
        form_->SaveConfig();
    ProgramState& st = State();
    const ConfigReadResult r = kel::OpenConfig(st.DataFolder, st.UserSettings, st.SettingsFile, st.SimParam, st.SimSetup);
    if (!r.status)
        ShowMessage(r.status.message(), &w_);
    if (r.opened)
        Entries().getcfg();
}

void SetupHost::CommandBar(bool copyEnabled, bool multiEnabled)
{
    if (QAction* copy = w_.Tool("mnuEdit", "Copy"))
        copy->setEnabled(copyEnabled);
    if (QAction* multi = w_.Tool("mnuTools", "Multi"))
        multi->setEnabled(multiEnabled && w_.Dispatcher().IsAvailable("Multi"));
}

} // namespace

void WireEntries()
{
    // Each part of the program joins here as its windows land.
}

void WireStartWindow(frmsim& w)
{
    auto* setupHost = new SetupHost(w);
    // The form needs the data folder, which the start-up fixes.
    w.AddStartupStep([setupHost] { setupHost->Install(); });
}

} // namespace kel
