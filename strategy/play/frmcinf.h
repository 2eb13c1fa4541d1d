#pragma once
// "Counting by Inference" (frmCInf): the method and the two value tables of the program's
// Inference record; Save stores them there, closing without Save leaves it as it was. The logic
// is InferenceForm's. Opened on a record of its own it only shows that record's tables.
#include <QDialog>
#include <array>
#include <memory>

#include "records/inference.h"
#include "strategy/play/inference.h"

class QRadioButton;
class QTableWidget;
class QTableWidgetItem;

namespace kel {

struct ProgramState;

class frmCInf : public QDialog {
    Q_OBJECT
public:
    explicit frmCInf(ProgramState& st, QWidget* parent = nullptr);
    // Shows `shown` without offering any change (no Save, no editing, the method fixed).
    frmCInf(ProgramState& st, const InferenceRecord& shown, QWidget* parent = nullptr);
    ~frmCInf() override;

    play::InferenceForm& form() { return *form_; }
    QTableWidget* gridA() const { return GA_; }
    QTableWidget* gridB() const { return GB_; }
    void render();
    void cmdSave_Click();

    bool displayOnly() const { return displayOnly_; }

private:
    void build();
    void cellChanged(QTableWidgetItem* item, bool methodA);

    ProgramState& st_;
    std::unique_ptr<play::InferenceForm> form_;
    QTableWidget* GA_ = nullptr;
    QTableWidget* GB_ = nullptr;
    std::array<QRadioButton*, 3> OptM_{};
    bool rendering_ = false;
    bool displayOnly_ = false;
};

} // namespace kel
