#pragma once
// The charts window: one statistics chart of the run on view at a time, chosen from its menus
// and tool bar, for one seat, all seats or the multi-hand players.
#include <QDialog>
#include <map>
#include <memory>
#include <string>

#include "charts/builders.h"
#include "charts/seatchoice.h"

class QAction;
class QComboBox;
class QMenu;
class QMenuBar;
class QToolBar;

namespace kel {

struct ProgramState;
class ChartView;

class frmgraphs : public QDialog {
    Q_OBJECT
public:
    explicit frmgraphs(ProgramState& st, QWidget* parent = nullptr);
    ~frmgraphs() override;

    // Tool click and combo change of the command bar, by tool name.
    void GBar_ToolClick(const QString& name);
    void GBar_ComboChange(const QString& name);
    void DrawChart();

    // Saves the chart on view as PNG (asks for the file); false when cancelled or not written.
    bool SavePicture();
    void CopyPicture();

    QAction* Tool(const QString& band, const QString& name) const;
    ChartView* chart() const { return VTC; }
    const ChartSeatChoice& seatChoice() const { return seats_; }
    const std::string& chartKey() const { return ChartKey; }
    bool backdrop() const { return ChartBackdrop; }
    QComboBox* seatPlayer() const { return SeatPlayer; }
    QComboBox* seatPlayerx() const { return SeatPlayerx; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void Form_Load();
    void BuildCommandBar();
    QAction* AddTool(QWidget* band, const QString& bandName, const QString& name, const QString& caption,
                     bool checkable = false);
    void SelectChartSeat(int seat);
    void FillSeatLists();
    void SetSeatText(const QString& text);
    void SetChecked(const QString& name, bool on);
    void Form_Unload();
    const ResultSet& ChartResults();

    ProgramState& st_;
    ChartView* VTC = nullptr;
    QMenuBar* Menu = nullptr;
    QToolBar* GBar = nullptr;
    QComboBox* SeatPlayer = nullptr;
    QComboBox* SeatPlayerx = nullptr;
    std::multimap<QString, QAction*> tools_; // by name
    std::map<std::pair<QString, QString>, QAction*> byBand_;

    std::string ChartKey = "Summary Chart";
    bool ChartBackdrop = true;
    StatsConfig config_;
    ChartSeatChoice seats_;
    std::unique_ptr<ResultSet> folded_; // the results folded for a combined view
    SeatView foldedView_ = SeatView::PerSeat;
    bool unloaded_ = false;
};

} // namespace kel
