#pragma once
// The Vantor window's archive page: the tree SSTX of the Vantor runs alone, with View, Add Note,
// Delete, Import, Export, Sort, Web and Exit. View opens the Vantor viewer on the chosen run
// (through the program's entry; without it the button stays disabled and says so).
#include <QWidget>
#include <string>
#include <vector>

class QPushButton;
class QTreeWidgetItem;

namespace kel {

class ArchiveTree;

class VantorArchivePage : public QWidget {
    Q_OBJECT
public:
    explicit VantorArchivePage(QWidget* parent = nullptr);

    // Rebuilds SSTX (the Vantor window calls it when it loads and after a Vantor run is archived).
    void LoadSSTX();
    bool CheckSSTX();

    void cmdInit_Click();
    void cmdNote_Click();
    void CmdDel_Click();
    void cmdImp_Click(int index);
    void cmdWeb_Click();
    void SSCommand5_Click();

    ArchiveTree* SSTX = nullptr;
    QPushButton* cmdInit = nullptr;
    QPushButton* cmdNote = nullptr;
    QPushButton* CmdDel = nullptr;
    QPushButton* cmdImp0 = nullptr;
    QPushButton* cmdImp1 = nullptr;
    QPushButton* cmdWeb = nullptr;
    QPushButton* SSCommand5 = nullptr;
    QPushButton* cmdExit2 = nullptr;

signals:
    // "Exit": the window that hosts the page closes it.
    void exitRequested();

private:
    std::vector<std::string> toldDamage_; // the catalogue's problems the page knew at its last load
};

} // namespace kel
