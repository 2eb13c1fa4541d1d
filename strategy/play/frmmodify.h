#pragma once
// "Modify Tables" (frmmodify): the table sets of the strategy PlayStratNo held in the program's
// Strategy and MultiParam. A click on a table opens it for editing in the strategy table window; a
// click on a copy cell copies the base set; the strategy file is written after each. The logic is
// TableSetForm's.
#include <QDialog>
#include <array>
#include <memory>

#include "strategy/play/tablesets.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace kel {

struct ProgramState;

class frmmodify : public QDialog {
    Q_OBJECT
public:
    // `editTable` shows the strategy table window in edit mode (empty: the program's frmtabhn).
    explicit frmmodify(ProgramState& st, QWidget* parent = nullptr,
                       std::function<void(play::WorkingTables&, int tabhnKind, int set)> editTable = {});
    ~frmmodify() override;

    play::TableSetForm& form() { return *form_; }
    QPushButton* cell(int column, int row) const;
    void render();

private:
    ProgramState& st_;
    std::unique_ptr<play::TableSetForm> form_;
    std::array<std::array<QPushButton*, play::kSetRows>, play::kSetColumns> cells_{};
    std::array<QLabel*, 6> decks_{};
    QLabel* notice_ = nullptr;
    QLabel* loading_ = nullptr; // "Loading" while the table window is open
};

} // namespace kel
