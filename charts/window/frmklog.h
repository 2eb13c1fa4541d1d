#pragma once
// The win/loss log viewer "View Log": the running total of the run's first 1,000,000 rounds as
// a hi-lo chart of up to 100 blocks, an overview of the whole log reduced to one lowest and
// highest total per pixel column, and the exact figures of each block in a table.
#include <QDialog>
#include <cstdint>
#include <vector>

#include "charts/logchart.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kel {

struct ProgramState;
class ChartView;

class frmKLog : public QDialog {
    Q_OBJECT
public:
    explicit frmKLog(ProgramState& st, QWidget* parent = nullptr);

    // Checks the fields, reads the log and draws; false when a check or the log refused.
    bool DrawLogChart();

    QLineEdit* Text1 = nullptr; // block size
    QLineEdit* Text2 = nullptr; // block number
    QPushButton* cmdChart = nullptr;
    QPushButton* cmdExit = nullptr;
    ChartView* VTC = nullptr;
    ChartView* Overview = nullptr;
    QTableWidget* Blocks = nullptr;
    const std::vector<LogRow>& rows() const { return rows_; }
    // The most one round of the run that wrote the log can win or lose (LogMostPerRound); a log
    // moving by more is refused as damaged. Without it, the most any run can.
    void setMostPerRound(int64_t tenths) { mostPerRound_ = tenths; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    ProgramState& st_;
    std::vector<LogRow> rows_;
    bool drawing_ = false;
    int64_t mostPerRound_ = kLogMostPerRound;
};

} // namespace kel
