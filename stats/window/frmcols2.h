#pragma once
// The summary-column chooser: one box per column of the seat summary after the first. A change
// shows at once in both summary grids; the choice is stored in the settings when the chooser
// closes, by either way out.
#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace kel {

class frmsimout;

inline constexpr int kSummaryColumnBoxes = 16;

class frmCols2 : public QDialog {
    Q_OBJECT
public:
    explicit frmCols2(frmsimout* statsWindow);

    std::array<QCheckBox*, kSummaryColumnBoxes> OptCol{};
    QLabel* Panel3D2 = nullptr;
    QPushButton* cmdExit = nullptr;

    // A box changed to `value` (-1 checked, 0 cleared).
    void OptCol_Click(int index, int value);

protected:
    void done(int r) override;

private:
    frmsimout* stats_;
};

} // namespace kel
