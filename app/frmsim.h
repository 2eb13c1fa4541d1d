#pragma once
// The start window: the program's main window. Its load runs the program's start-up; its command
// bar dispatches every command by the tool's name; its page container holds the splash page, the
// start page, and the pages that the set-up, library and archive windows install.
#include <QMainWindow>
#include <QPoint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/commandbar.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "setup/jobstep.h"

class QAction;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolBar;

namespace kel {

class AssistantCharacter;
class PageTransition;

// The help page (a file of the help folder) of a help command: 11 the contents, else the topic of
// the help context of the page shown.
QString HelpPage(int command, int context);

class frmsim : public QMainWindow, public CommandHost {
    Q_OBJECT
public:
    explicit frmsim(QWidget* parent = nullptr);
    ~frmsim() override;

    // The start-up. `appFolder` is the program's folder. False when the program must end (the
    // reason has been shown to the user).
    bool Form_Load(const QString& commandLine, const QString& appFolder);
    // The start-up's reading of the folders and the settings file namessim.dat (StartupInit),
    // with the notice of a damaged file shown. False when the program must end.
    bool ReadSettings(const QString& appFolder);

    // Installs the set-up pages: one widget for pages 0 to 4 and 9 to 11 that shows a page when
    // asked. Its combo boxes named as the set-up lists get their items.
    void InstallSetupPages(QWidget* pages, std::function<void(int page)> showPage);
    // What a page change does to the set-up pages' seat tabs (outside the tracking simulators).
    void InstallSeatTabsReset(std::function<void()> reset) { resetSeatTabs_ = std::move(reset); }
    // Installs the widget of one page (the library page 7, the archive page 5).
    void InstallPage(int page, QWidget* widget);
    QWidget* PageWidget(int page) const;
    // Enables exactly the tools whose windows are in the program.
    void RefreshToolAvailability();
    // A step of the start-up that needs the settings and the folders: it runs once in Form_Load,
    // after the settings record is read, before the tools are enabled.
    void AddStartupStep(std::function<void()> step) { startupSteps_.push_back(std::move(step)); }

    // The caption while no configuration is open: the program's name alone.
    void ShowNoConfigurationCaption();

    CommandDispatcher& Dispatcher() { return dispatcher_; }
    QAction* Tool(const std::string& band, const std::string& name) const;
    int CurrentPage() const;
    int HelpContext() const;

    // Public procedures other windows call.
    void doactivate() override;
    void DoMainColors() override;
    void DoTran1();
    // The job step of a MultiSim set or a batch: the Configuration page and the next run.
    void Timer2_Timer();
    // The continuation of a MultiSim set or a batch after each run.
    setup::JobChain& Jobs() { return jobChain_; }
    // The statistics window has closed: what its closing leaves to the start window (a set or
    // batch going on, the open configuration back after an archived run) follows from the event
    // loop, whether or not the desktop activates this window.
    void StatsWindowClosed();
    void cmdball_Click();
    // The start page's buttons: 0 "new", 1 the guided set-up, 2 "open", 3 the assistant.
    void cmdDo_Click(int index);
    // Switches the guided set-up on (WizardOn 0) or off (WizardOn -1).
    void cmdWiz_Click();
    // A click on the settings frame SSPanel2(index) of the set-up pages: 0 and 2 act as the start
    // page's "new" and "open", 3 switches the guided set-up on.
    void SSPanel2_Click(int index);
    // The guided set-up's Back and Next (wiz(0), wiz(1)): on the library page Back returns to the
    // start page and Next does what the page's instruction asks (Init or Open); the strategy
    // windows take their own steps.
    void wiz_Click(int index);

    // CommandHost.
    void AttachBalloons() override;
    void ShowMessage(const std::string& text) override;
    void SetToolChecked(const std::string& band, const std::string& tool, bool on) override;
    void ShowPage(int page) override;
    void Finish() override;
    void HideStartWindow() override { hide(); }
    void ShowStartWindow() override { show(); }
    void Quit() override;
    bool CloseSheets() override;
    void ShowHelp(int command) override;
    void OpenUrl(const std::string& address) override;
    void SwitchBalloonHelp() override { cmdball_Click(); }
    void ShowAgent() override;
    void SetAgentSound(bool on) override;
    void ClearBetSideCountLabel() override;
    int BettingSeat() override;
    bool BatchStarts() override;

    // The animated assistant presents a screen (once per run; see AssistantPresents) about
    // `window` (AppEntries::AssistantSay).
    void AssistantSay(int screen, QWidget* window = nullptr);
    // The Assist pattern (AppEntries::AssistantAssist): the character placed and shown, then the
    // screen spoken again.
    void AssistantAssist(int screen, int x, int edge, AppEntries::AgentPlace place);
    AssistantCharacter* Agent() const { return AgentChar_.get(); }

signals:
    // A command of the command bar or of the start page has been carried out.
    void commandFinished();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The window is hidden while another takes its place (Vantor It! Setup, a run's statistics)
    // and comes back where the user left it: a window manager would place a window shown again
    // anew unless its place is asked for.
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void BuildCommandBar();
    void BuildPages();
    QWidget* BuildSplashPage();
    QWidget* BuildStartPage();
    QWidget* BuildPlaceholderPage(const QString& title);
    void BuildStatusPanel();
    void Form_Activate();
    // The part of the activation that the statistics window's close leaves pending; true when
    // a set or batch went on.
    bool ContinueAfterStats();
    void Timer3_Timer();
    void cmdExit_Click();
    void ColourBalloonButton();
    bool ReloadConfiguration(const std::string& name);
    bool PutBackConfiguration(const ConfigFilesCopy& copy);
    setup::JobChainPorts JobPorts();
    void FillSetupLists(QWidget* pages);
    void PlaceAgent();
    // Where the character stands over the page area (no room beside the window on the screen), it
    // moves to the corner of the pages that covers the fewest of the page's controls.
    void KeepPagesClearOfAgent();
    bool movingAgent_ = false;
    void RepaintLibraryButtons();
    void UpdateWizardButtons();

    ProgramState& st_;
    CommandDispatcher dispatcher_;
    std::optional<QPoint> placeWhenHidden_;
    // The continuation of a MultiSim set or a batch after each run.
    setup::JobChain jobChain_;
    std::map<std::pair<std::string, std::string>, QAction*> tools_;
    QToolBar* SBar_ = nullptr;
    QStackedWidget* vtab1_ = nullptr;
    std::array<QWidget*, kPageCount> pages_{};
    QWidget* setupPages_ = nullptr;
    std::function<void(int)> showSetupPage_;
    std::function<void()> resetSeatTabs_;
    std::vector<std::function<void()>> startupSteps_;
    PageTransition* Tran_ = nullptr;
    QLabel* SSPanel8_ = nullptr;
    QPushButton* cmdball_ = nullptr;
    QPushButton* cmdhelp_ = nullptr;
    QPushButton* cmdexit_ = nullptr;
    std::array<QPushButton*, 4> cmdDo_{};
    // The guided set-up: the guidance panel over the pages and the bottom bar's buttons.
    QLabel* WizTxt_ = nullptr;
    std::array<QPushButton*, 2> wiz_{};
    QPushButton* cmdWiz_ = nullptr;
    QTimer* Timer3_ = nullptr;
    std::unique_ptr<AssistantCharacter> AgentChar_;
    // The screen whose words the character was last given, -1 none.
    int agentScreen_ = -1;
    bool agentHiddenByMinimise_ = false;
    bool quitting_ = false;
    // The window's first showing stands for its first activation, which a desktop without a window
    // manager never gives: once the window is on the screen (first exposed) and has been laid
    // out, the activation's steps run unless an activation has run them already.
    bool shownBefore_ = false;
    bool awaitingFirstExposure_ = false;
    bool activatedBefore_ = false;
    void OnFirstExposure();
};

} // namespace kel
