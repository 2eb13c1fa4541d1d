#pragma once
// The shuffle library window "ZrShuffle Select Shuffle" (frmSTSel): a tree of the standard and
// user shuffles of the data folder; it makes a shuffle current, creates user shuffles blank or as
// copies, renames, deletes, imports and exports them. Its only result is the current shuffle's
// number in the settings record; whoever opened it reads that shuffle afterwards. The file work
// is in library.h.
#include <QDialog>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kel {

struct ProgramState;

class frmSTSel : public QDialog {
    Q_OBJECT
public:
    explicit frmSTSel(ProgramState& st, QWidget* parent = nullptr);

    // (Re)fills the tree from the data folder.
    void LoadSST3();

    void cmdAttach_Click();
    void cmdInit_Click();
    void cmdRename_Click();
    void CmdDel_Click();
    void cmdImpExp_Click(int index); // 0 import, 1 export

    // Closing in any way saves the settings record.
    void done(int r) override;

private:
    // The number of the selected shuffle node; none when nothing or a group node is selected.
    std::optional<int32_t> selectedShuffle() const;
    QTreeWidgetItem* selectedNode() const;
    void saveSettings();

    ProgramState& st_;
    QTreeWidget* SST_ = nullptr;
    QLineEdit* optname_ = nullptr;
    QLabel* current_[2] = {};
    QPushButton* cmdRename_ = nullptr;
};

} // namespace kel
