#pragma once
// "Composition Dependent Indexes " (frmCompDep): the composition-dependent rows of one kind of
// the strategy in memory. The logic is CompDepForm's.
#include <QDialog>
#include <memory>

#include "strategy/play/compdep.h"

class QSpinBox;
class QTableWidget;

namespace kel {

struct ProgramState;

class frmCompDep : public QDialog {
    Q_OBJECT
public:
    frmCompDep(ProgramState& st, int kind, bool edit, QWidget* parent = nullptr);
    ~frmCompDep() override;

    play::CompDepForm& form() { return *form_; }
    QTableWidget* grid() const { return GCD_; }
    QSpinBox* spinner() const { return sp_; }
    // The typed cells into the form, and the form's rows into the grid.
    void collect();
    void render();
    bool cmdCheck_Click();

protected:
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The columns take 20 %, 50 % and 20 % of the grid's width, whenever that changes.
    void SizeColumns();

    ProgramState& st_;
    std::unique_ptr<play::CompDepForm> form_;
    QTableWidget* GCD_ = nullptr;
    QSpinBox* sp_ = nullptr;
    bool rendering_ = false;
};

} // namespace kel
