#pragma once
// The betting-strategy window FRMSIMBET: attaches a betting strategy to a seat, a heat row or a
// tracking zone, creates one from an existing one, opens, edits, converts, displays and saves one.
// The opener sets the hand-over values of the program state (AttachMode, DefBetStratNo,
// BetAttachFlag, BetDisplayOnly, BetStratNo, UserStratTree, HeatBetSlot, ZoneBetSlot,
// CallerStratEdit) and shows it modally; the answer is left in the program state and the set-up
// records. Everything the window decides is in betform.h; this class shows it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "strategy/bet/betform.h"
#include "ui/commanddialog.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace kel {

struct ProgramState;
class PageTransition;

class FRMSIMBET : public CommandDialog {
    Q_OBJECT
public:
    // Loads and activates the window for the mode the program state gives.
    FRMSIMBET(ProgramState& st, bet::BetSetupLink link, QWidget* parent = nullptr);
    ~FRMSIMBET() override;

    bet::BetForm& Form() { return *form_; }
    QAction* Tool(const std::string& name) const;
    // Runs a command as the command bar does.
    void DoFlip2(const std::string& name);
    // Shows the form's state again after it was changed from outside the controls.
    void render();

protected:
    // Escape and the close box leave the window in attach mode as Cancel does.
    void reject() override;
    void CloseBox() override;

private:
    bet::BetFormHooks Hooks();
    void BuildCommandBar();
    QWidget* BuildBasicPage();
    QWidget* BuildLastHandPage();
    QWidget* BuildBetTablePage();
    QWidget* BuildLibraryPage();
    QWidget* BuildStartPage();
    QWidget* BuildWongingPage();
    QSpinBox* Spinner(int index, QWidget* parent);
    QCheckBox* Box(const char* name, const char* caption, QWidget* parent);
    QPushButton* Button(const char* name, const char* caption, QWidget* parent);
    QLabel* Label(const std::string& name, const QString& text, QWidget* parent);
    void RenderGrid(QTableWidget* table, const bet::TextGrid& grid, int headRows, int headCols);
    void RenderTree();
    void Run(const std::function<void()>& action);

    ProgramState& st_;
    std::unique_ptr<bet::BetForm> form_;
    bool rendering_ = false;

    QToolBar* SBar_ = nullptr;
    std::map<std::string, QAction*> tools_;
    QLabel* header_ = nullptr;
    QStackedWidget* vtab2_ = nullptr;
    PageTransition* transition_ = nullptr;
    std::vector<QWidget*> pages_;
    std::map<int, QSpinBox*> sp_;
    std::map<std::string, QCheckBox*> boxes_;
    std::map<int, QComboBox*> comb_;
    std::map<std::string, QWidget*> ctls_; // by the form's control names
    QLineEdit* optname_ = nullptr;
    QTableWidget* GB_ = nullptr;
    QTableWidget* G1_ = nullptr;
    QTableWidget* G2_ = nullptr;
    QComboBox* G2in_ = nullptr;
    QTreeWidget* SST_ = nullptr;
    std::vector<QTreeWidgetItem*> items_;
    std::vector<play::TreeNode> shownNodes_;
};

} // namespace kel
