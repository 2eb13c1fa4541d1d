#pragma once
// The Vantor window "Vantor It!": the front page, the archive page of the Vantor runs, the Setup
// page with the run and the Rules page. In Vantor mode it is the program's main window and works
// on its own configuration QVd; otherwise the start window opens it on the current configuration,
// at the Setup page, and gets its records back when it closes. The run itself is RunVantorSet
// (vantor/run.h); the Rules page's storing rules are in vantor/rulespage.h.
#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <string>

#include "engine/izrg.h"
#include "records/customtable.h"
#include "vantor/rulespage.h"
#include "vantor/run.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimer;

namespace kel {

// The help page of one of the Vantor window's help contexts: 105 + the page index for the pages
// (the opening page shares the front page's), 111 for the Quick Primer.
const char* VantorWindowHelpPage(int context);

struct ProgramState;
class PageTransition;
class VantorArchivePage;

class frmVantor : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // The Vantor engine object (Dravo2), created on first use and kept.
        std::function<IZrG*(std::string* error)> engine;
        // Windows this one opens; an empty hook leaves its button disabled, saying so.
        // The Vantor viewer on temp.SZZ ("View Results"): the set's title and whether it has the
        // extended count range.
        std::function<void(const std::string& title, bool extended)> viewer;
        // The online conditions lookup, modal, over the Rules page's controls; true when it
        // loaded a game (its deck count in UserSettings.DeckClass, H17, LS and DAS in option
        // flags 6, 2 and 0; the page's rule controls changed as the game says).
        std::function<bool(VantorRulesPage& page)> tablewise;
        std::function<void()> calculators; // frmDS16
        std::function<void()> pause;       // the pause dialog
        // The start checks of the strategy files a game reads (VantorRunHooks::filesRefusal).
        std::function<std::string(const SimParamRecord&, const SimSetupRecord&)> filesRefusal;
        VantorRunOptions runOptions;
    };

    // Page indexes of vtabx.
    enum PageIndex { PageFront = 0, PageArchives = 1, PageSetup = 2, PageRules = 3, PageOpening = 4 };

    frmVantor(ProgramState& st, Hooks hooks, QWidget* owner = nullptr);
    ~frmVantor() override;

    // The run and its controls.
    void cmdGo_Click();
    void cmdPause_Click();
    void cmdAbort_Click();
    void cmdReset_Click();
    void cmdExit_Click();
    void DoEnable(bool on);
    void Repaint();
    bool Running() const { return running_; }

    // Pages.
    void ChangePage(int target);
    int CurrentPage() const;
    // The help context: 105 + the page last switched to (107 when opened at the Setup page).
    int HelpContext() const { return helpContext_; }
    // Shows the help page of a context.
    void ShowHelp(int context);
    const std::string& VantorConfigName() const { return configName_; }

    // The Rules page.
    void DoSaveCfa();
    void DoSaveZra();
    void optx_Click(int index);
    void optCustTCOn_Click();
    void cmdsys_Click();
    void cmddefine_Click();
    void cmdCustTC_Click();
    void cmdTW_Click();
    VantorRulesPage RulesPage() const;
    void ShowRulesPage(const VantorRulesPage& page);

    QStackedWidget* vtabx = nullptr;
    // Front page.
    std::array<QPushButton*, 4> cmdDo{};
    QPushButton* cmdPref = nullptr;
    QPushButton* SSCommand3 = nullptr;
    QPushButton* SSCommand4 = nullptr;
    VantorArchivePage* archivePage = nullptr;
    // Setup page; deck boxes and players by deck index (eight, six, four, two, one deck).
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text2 = nullptr;
    QSpinBox* XP10 = nullptr;
    QCheckBox* OptAuto = nullptr;
    QCheckBox* OptExtend = nullptr;
    std::array<QCheckBox*, 5> OptDecks{};
    std::array<QSpinBox*, 5> XPPlayers{};
    std::array<QCheckBox*, 9> OptRules{};
    QPushButton* cmdGo = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdPause = nullptr;
    QPushButton* cmdAbort = nullptr;
    QPushButton* cmdReset = nullptr;
    QFrame* PnlPP = nullptr;
    QProgressBar* Progress = nullptr;
    // Rules page.
    QLabel* pnlbased = nullptr;
    QPushButton* cmdsys = nullptr;
    QPushButton* cmddefine = nullptr;
    QSpinBox* sp15 = nullptr;
    std::array<QRadioButton*, 3> opttcd{};
    std::array<QComboBox*, 2> cmbTCR{};
    std::array<QLabel*, 2> cmbTCRLabel{};
    QCheckBox* optCustTCOn = nullptr;
    QPushButton* cmdCustTC = nullptr;
    QSpinBox* sp12 = nullptr;
    QSpinBox* sp2 = nullptr;
    QSpinBox* sp3 = nullptr;
    std::map<int, QCheckBox*> optx;
    QComboBox* cmbHDD = nullptr;
    QComboBox* cmbSDD = nullptr;
    QPushButton* cmdTW = nullptr;
    QPushButton* SSCommand1 = nullptr;
    QPushButton* SSCommand2 = nullptr;
    // Help buttons by the page they stand on: 0 Setup, 1 front, 2 archives, 4 Rules (3: none).
    std::array<QPushButton*, 5> cmdhelp{};

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // The character beside the window's lower right corner, then the welcome (screen 110) spoken.
    void AssistBesideWindow();
    // The greeting of the first showing or activation in Vantor mode, once per installation.
    void Greet();
    // In Vantor mode this window is the program's main window: the assistant's character stands
    // above it (rather than above the hidden start window) while it is open.
    void KeepAssistantAbove();
    QWidget* BuildFront();
    QWidget* BuildSetup();
    QWidget* BuildRules();
    QWidget* BuildOpening();
    void AddHelpButton(QWidget* page, int index);
    void Form_Load();
    bool Form_Unload();
    // The engine object, or nullptr.
    IZrG* Engine(std::string* error = nullptr);
    void SetBoxQuietly(int index, bool on);

    ProgramState& st_;
    Hooks hooks_;
    std::string configName_;
    CustomTableRecord customTable_;
    PageTransition* transition_ = nullptr;
    QTimer* Timer3 = nullptr;
    int lastOrder_ = 0;
    int helpContext_ = 107;
    bool running_ = false;
    bool updating_ = false;
    bool closeAfterRun_ = false;
    QPointer<QWidget> agent_, agentOwner_;
};

} // namespace kel
