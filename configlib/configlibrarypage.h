#pragma once
// The start window's configuration library page ("New/Open"): a tree of the stored
// configurations, a name box and the Init/Open, Delete and Rename buttons. In mode "new" it
// creates a configuration as a copy of a base; in mode "open" it opens, deletes or renames one.
// The file work is in configlibrary.h; this page reads the controls and shows the answers. The
// rename goes through the program's rename window (frmrename.h).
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

// What the page needs of the start window that shows it.
struct LibraryPagePorts {
    // The start window's current command: the page's mode, "new" or "open".
    std::function<std::string()> currentCommand;
    // Whether a configuration is open (-1) or not (0); with none open the caption names none.
    std::function<void(int16_t open)> setConfigOpen;
    // -1 while the page itself opens a configuration, so the one open before is not saved first.
    std::function<void(int16_t opening)> setOpeningConfig;
    std::function<void(const std::string& band, const std::string& tool, bool on)> setToolChecked;
    // PageRequested := page and the page transition.
    std::function<void(int page)> showPage;
    // The start window's caption.
    std::function<void(const std::string& caption)> setCaption;
    // Whether a MultiSim set, a batch or an index generation is under way: the copies it keeps to
    // put back are its own until it ends.
    std::function<bool()> jobUnderWay;
};

class ConfigLibraryPage : public QWidget {
    Q_OBJECT
public:
    explicit ConfigLibraryPage(LibraryPagePorts ports, QWidget* parent = nullptr);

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
    bool jobUnderWay() const;

    LibraryPagePorts ports_;
    QLabel* instructions_ = nullptr;
    QTreeWidget* SST_ = nullptr;
    QGroupBox* nameFrame_ = nullptr;
    QLineEdit* optname_ = nullptr;
    QPushButton* cmdInit_ = nullptr;
    QPushButton* CmdDel_ = nullptr;
    QPushButton* cmdRename_ = nullptr;
};

} // namespace kel
