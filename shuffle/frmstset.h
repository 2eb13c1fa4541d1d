#pragma once
// The shuffle-tracking settings window "Shuffe Tracking" (frmSTSet), modal, working directly on the
// configuration record of the program state: tracking zones, options, the two slug cases with
// their play zones, count and fixed-bet tables and strategies, and Load and Save of tracking files.
// Closing in any way stores every control. The rules and the file are in trackset.h.
#include <QDialog>
#include <array>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

namespace kel {

struct ProgramState;

class frmSTSet : public QDialog {
    Q_OBJECT
public:
    explicit frmSTSet(ProgramState& st, QWidget* parent = nullptr);

    void LoadIt();
    void SSLoad_Click();
    void SSSave_Click();
    void SSCommand1_Click();
    void SSPlay_Click(int c);
    void SSBet_Click(int c);
    void done(int r) override;

private:
    void refreshTables(int c);
    void updateCaptions();
    void applyMode(int c);
    void cellEdited(QTableWidget* grid, QTableWidgetItem* item);
    void setCell(QTableWidget* grid, int row, int col, const std::string& text);
    void storeControls();

    ProgramState& st_;
    bool loading_ = false;
    QTableWidget* GTZ_ = nullptr;
    std::array<QTableWidget*, 2> GPZ_{}, GPRC_{}, GPBet_{};
    std::array<QSpinBox*, 2> SpnRC_{}, STSkip_{};
    std::array<QLabel*, 2> rowsLabel_{}, skipLabel_{}, play_{}, bet_{};
    std::array<QGroupBox*, 2> panel_{};
    std::array<QButtonGroup*, 2> mode_{};
    QSpinBox* spnSeat_ = nullptr;
    QSpinBox* STNeutral_ = nullptr;
    std::array<QSpinBox*, 3> STPerc_{};
    QComboBox* Combo1_ = nullptr;
};

} // namespace kel
