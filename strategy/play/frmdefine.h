#pragma once
// The playing-strategy configurator "Define Playing Strategy" (frmdefine): a new user strategy is
// made as a copy of an included or user strategy, a user strategy is opened, and the definition
// that is not index tables is edited on a row of pages. Every command first writes the open
// strategy back to its file. The file work is in library.h, the pages in definition.h.
#include <map>
#include <string>
#include <vector>

#include "strategy/play/definition.h"
#include "strategy/play/tree.h"
#include "ui/commanddialog.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QTreeWidget;

namespace kel {

struct ProgramState;
class PageTransition;

namespace play {
class DefinitionPagesView;
}

class frmdefine : public CommandDialog {
    Q_OBJECT
public:
    // Reads strategy PlayStratNo[0] and shows it; StratListOnly and DefineFromAttach are read too.
    explicit frmdefine(ProgramState& st, QWidget* parent = nullptr);
    ~frmdefine() override;

    // Runs one command by name: a tool name of the command bar, or "new", "open", "Wizard".
    void DoFlip(const std::string& command);
    void CloseBox() override { DoFlip("Exit"); }
    // Switches to a page with the page-change effect.
    void DoTran1(int page);
    // Rebuilds the strategy tree for the current command.
    void LoadSST();
    // Init on an inference strategy: its tables in the inference window, then saved; as a new
    // strategy of that name unless the name is empty.
    void InitInference(const std::string& newName);
    // Clears the check of the previous command's tool.
    void UnCheck();

    void cmdInit_Click();
    void CmdDel_Click();
    void cmdRename_Click();

    // Window state, for the callers and tests.
    const std::string& CurrentCommand() const { return CurrentCommand_; }
    bool StrategyOpen() const { return StrategyOpen_; }
    int CurrentPage() const { return CurrentPage_; }
    int DefinePage() const { return DefinePage_; }
    int HelpTopic() const { return HelpTopic_; }
    int AssistantScreen() const { return AssistantScreen_; }
    play::DefinitionPages& Pages() { return pages_; }
    QAction* Tool(const std::string& name) const;
    QTreeWidget* Tree() const { return SST_; }
    // Shows the pages' model again after it was changed from outside the controls.
    void RenderPages();

protected:
    void done(int r) override;

private:
    void BuildCommandBar();
    QWidget* BuildStartPage();
    QWidget* BuildOpenCreatePage();
    void PrepareOpenCreatePage();
    void ShowDefinition();
    void SaveStrategy();
    void ShowHelp();
    void CheckTool(const std::string& name);
    void ApplyHeader(int page);

    ProgramState& st_;
    std::string CurrentCommand_;
    std::string PreviousCommand_;
    std::string LibraryMode_; // "new" or "open": the mode the open/create page was prepared in
    bool StrategyOpen_ = false;
    int BaseNumber_ = -1;
    int CurrentPage_ = 0;
    int PageOrder_ = 0;
    int PreviousPageOrder_ = 0;
    int AssistantScreen_ = 0;
    int DefinePage_ = 0;
    int HelpTopic_ = 0;

    play::DefinitionPages pages_;
    play::DefinitionPagesView* view_ = nullptr;
    std::vector<play::TreeNode> nodes_;

    QToolBar* SBar_ = nullptr;
    std::map<std::string, QAction*> tools_;
    QLabel* header_ = nullptr;
    QStackedWidget* Tran_ = nullptr;
    PageTransition* transition_ = nullptr;
    std::map<int, QWidget*> pnlW_;
    QLabel* instruction_ = nullptr;
    QGroupBox* nameFrame_ = nullptr;
    QLineEdit* optname_ = nullptr;
    QTreeWidget* SST_ = nullptr;
    QPushButton* cmdInit_ = nullptr;
    QPushButton* CmdDel_ = nullptr;
    QPushButton* cmdRename_ = nullptr;
    QPushButton* SSCommand1_ = nullptr;
};

} // namespace kel
