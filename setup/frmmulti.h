#pragma once
// The window "MultiSim Stats" (frmMulti), modeless: archived runs side by side in the grid G2,
// one row per seat of every run, with the command bar ActiveBar1 (paste into the spreadsheet
// window, print hint, help, exit).
#include <QMainWindow>
#include <functional>
#include <string>
#include <vector>

#include "stats/tablemodel.h"

class QAction;
class QLabel;
class QToolBar;

namespace kel {

struct ProgramState;
class StatsGrid;

class frmMulti : public QMainWindow {
    Q_OBJECT
public:
    // The spreadsheet window; while unset the tool "RaVavuvo" is disabled and says why.
    struct Hooks {
        std::function<void()> MainFrame;
        std::function<void()> NewSheetWindow;
        // Pastes the clipboard's text into the active worksheet at row 1, column 1.
        std::function<void()> pasteIntoSheet;
    };

    frmMulti(ProgramState& st, Hooks hooks = {}, QWidget* parent = nullptr);

    // Loads the archived runs `keys` (sl<N>.SZP; other keys are passed over) into a fresh grid.
    // A failure ends the loading with its message; the rows loaded before stay. Returns the
    // number of runs loaded.
    int DoMLoad(const std::vector<std::string>& keys);

    // A tool of ActiveBar1 by name: "RaVavuvo", "Reports", "Help", "Exit2".
    void ActiveBar1_ToolClick(const std::string& name);
    QAction* Tool(const std::string& name) const;

    StatsGrid* G2 = nullptr;
    QLabel* text1_4 = nullptr;

private:
    ProgramState& st_;
    Hooks hooks_;
    QToolBar* ActiveBar1 = nullptr;
    TableModel grid_;
};

} // namespace kel
