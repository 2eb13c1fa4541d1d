#pragma once
// The start window's configuration library page ("New/Open"): a tree of the stored
// configurations, a name box and the Init/Open, Delete and Rename buttons. In mode "new" it
// creates a configuration as a copy of a base; in mode "open" it opens, deletes or renames one.
// The file work is in configlibrary.h; this page reads the controls and shows the answers.
#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kel {

class frmsim;

class ConfigLibraryPage : public QWidget {
    Q_OBJECT
public:
    // `configStateChanged` runs whenever the page changed whether a configuration is open.
    ConfigLibraryPage(frmsim& w, std::function<void()> configStateChanged, QWidget* parent = nullptr);

    // Shows the page in the mode of the start window's current command ("new" or "open");
    // ignores any other command.
    void DoFlip2(const std::string& command);
    // Rebuilds the tree for the current mode.
    void LoadSST2();

    void cmdInit_Click();
    void CmdDel_Click();
    void cmdRename_Click();

private:
    std::string mode() const;
    // The configuration node selected, or nullptr when the selection is none, the root or a group.
    QTreeWidgetItem* selectedConfiguration() const;
    void setConfigOpen(int16_t value);

    frmsim& w_;
    std::function<void()> configStateChanged_;
    QLabel* instructions_ = nullptr;
    QTreeWidget* SST_ = nullptr;
    QGroupBox* nameFrame_ = nullptr;
    QLineEdit* optname_ = nullptr;
    QPushButton* cmdInit_ = nullptr;
    QPushButton* CmdDel_ = nullptr;
    QPushButton* cmdRename_ = nullptr;
};

// The small rename window. The caller sets RenameName and RenameKind of the program state and
// shows it modally; kind 0 renames the configuration RenameName. Other kinds only close it.
class frmRename : public QDialog {
    Q_OBJECT
public:
    explicit frmRename(QWidget* parent = nullptr);
    void cmdRename_Click();

private:
    QLineEdit* Text1_ = nullptr;
};

} // namespace kel
