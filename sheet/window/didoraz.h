#pragma once
// The chart window: one chart under a toolbar, either a computed chart handed over by the
// calculators (or the Vantor viewer) or the active worksheet's selection in one of three paste
// modes. Qt Charts draws what the chart model describes.
#include <QDialog>
#include <functional>
#include <string>
#include <utility>

#include "sheet/chartmodel.h"

class QAction;
class QKeyEvent;
class QChart;
class QChartView;
class QLabel;
class QMenu;
class QToolBar;

namespace kel {

struct ProgramState;

namespace sheet {
class Worksheet;
}

class DiDoraz : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // The active worksheet of the spreadsheet window, nullptr when there is none.
        std::function<sheet::Worksheet*()> activeSheet;
        // The spreadsheet window's font boxes and formatting buttons follow the current cell again.
        std::function<void()> syncToolbars;
        // The shuffle-point spinner's limits of the Vantor viewer, for its chart.
        std::function<std::pair<int, int>()> shuffleRange;
    };

    DiDoraz(ProgramState& st, Hooks hooks, QWidget* owner = nullptr);

    // The chart window of the spreadsheet window's Chart command: one at a time, modeless,
    // maximised, in a window of its own that the user can restore and move beside or behind the
    // spreadsheet window (it is not kept above it). Asked again while it is open, it comes to the
    // front with its chart as it was.
    static DiDoraz* ShowPasted(ProgramState& st, Hooks hooks);

    void defaultchart();
    void DoRoR();
    void DoPaste();
    void ToolClick(const std::string& key);
    // A paste-mode item: 1 link, 0 row labels, 2 data only.
    void ModeClick(int mode);

    const sheet::ChartData& Data() const { return data_; }
    const sheet::ChartLook& Look() const { return look_; }
    QAction* Tool(const std::string& key) const;
    QAction* ModeItem(int mode) const;
    // The link of mode 1: the sheet's name and the range, such as B2:E10.
    std::string LinkSource, LinkRange;

    QChartView* VTC = nullptr;
    QToolBar* GBar2 = nullptr;
    QMenu* mnuMode = nullptr;
    QLabel* footnote = nullptr;

protected:
    // Escape closes a computed chart, which its calculator draws again at once; it leaves a
    // pasted-data chart open, as the window of a document: its chart, perhaps pasted from the
    // clipboard or opened from a file, goes only by Exit or the window's close box.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Draw();
    void OpenOrSave(bool save);

    ProgramState& st_;
    Hooks hooks_;
    sheet::ChartData data_;
    sheet::ChartLook look_;
};

} // namespace kel
