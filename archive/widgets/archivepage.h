#pragma once
// The start window's archive page (page 5): the archive tree SSTA under the page's own command
// band FBar (with the drop-down SortBAr of "Sort QV") and menu bar XBar, and the commands on the
// runs selected there: Load, Stats, Extend, Delete, Del All, Export, Import, Notes, DozAvade and
// the sort orders, entering and leaving archive mode ("Find", "Exit2"), and "UnZip a file".
//
// The page reaches the start window only through the ports the program's wiring gives it, and
// the other windows through the entry points.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QMenuBar;
class QToolBar;
class QTreeWidgetItem;

namespace kel {

class ArchiveTree;

// What the page needs of the start window.
struct ArchivePagePorts {
    std::function<int()> currentPage;
    // PageRequested := page and the page transition.
    std::function<void(int page)> showPage;
    // Archive mode hides the start window's own toolbar and menu bar; leaving it shows them again.
    std::function<void(bool archiveMode)> setArchiveMode;
    std::function<void(const std::string& band, const std::string& tool, bool on)> setToolChecked;
    // The start window's ConfigOpen flag (-1 while a configuration is open).
    std::function<int16_t()> configOpen;
    std::function<void(int16_t)> setConfigOpen;
    // A command of the start window's own dispatcher (the assistant, help, balloons, about).
    std::function<void(const std::string& band, const std::string& name)> startCommand;
    // The finishing steps of a command.
    std::function<void()> finish;
    std::function<void()> doactivate;
    // Shows `rounds` in the rounds box of the set-up pages, in millions as the box shows them.
    std::function<void(double rounds)> showRounds;
};

class frmArchivePage : public QWidget {
    Q_OBJECT
public:
    explicit frmArchivePage(ArchivePagePorts ports, QWidget* parent = nullptr);

    // The start window's archive commands: "Find", "UnZip2" and every tool of FBar and SortBAr.
    void Command(const std::string& name);
    QAction* Tool(const std::string& name) const;

    // Rebuilds SSTA from the data folder and the catalogue.
    void LoadSSTA();
    void ReloadArchiveTree() { LoadSSTA(); }
    // The selection check; shows its message and answers false on a category.
    bool CheckSSTA();
    // True when the command must stop: nothing selected (silently) or an index report selected.
    bool ZeZurirSim();

    void cmddelete_Click();
    void cmddeleteall_Click();
    // Load; in extend mode answers whether the run was loaded.
    bool cmdload_Click();
    void cmdst_Click();
    void cmdext_Click();
    void cmdexpimp_Click(int index);

    ArchiveTree* SSTA = nullptr;
    QToolBar* FBar = nullptr;
    QMenuBar* XBar = nullptr;
    int16_t ShowArchives = 0;

private:
    void Find();
    void Exit2();
    void Stats();
    void Notes();
    void DozAvade();
    void Sort(int16_t order);
    void UnZip2();
    void SSTA_DblClick(QTreeWidgetItem* item);
    void message(const std::string& text);
    void finish();

    ArchivePagePorts ports_;
    std::map<std::string, QAction*> tools_;
    std::string SavedTool;
    std::vector<std::string> toldDamage_; // the catalogue's problems the page knew at its last load
    bool holdDamage_ = false;             // entering the page: the catalogue's damage is told after
    std::string heldDamage_;              // what is to be told then
    bool extendMode_ = false;
    float extendRounds_ = 0;
};

} // namespace kel
