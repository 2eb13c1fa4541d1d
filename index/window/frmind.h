#pragma once
// The index generator window (frmInd): the coloured results grid with its colour legend, or the
// composition-dependent hand list, and the buttons Abort (while the run goes), Report, Tables and
// Exit (after it). Shown modally by "Start Gen"; its first activation runs the generator. The run
// and everything it shows live in ind::IndexRun; this window draws that state.
#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/izrg.h"
#include "index/indexrun.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kel {

struct ProgramState;

class frmInd : public QDialog {
    Q_OBJECT
public:
    // `engine`: where the index-generator engine comes from; unset: the engine library beside
    // the program (build kind 4).
    using EngineSource = std::function<IZrG*(std::string* error)>;
    frmInd(ProgramState& st, QWidget* parent = nullptr, EngineSource engine = {});
    ~frmInd() override;

    void Form_Load();
    void Form_Activate();
    void cmdAbort_Click();
    void cmdExit_Click();
    void cmdPrint_Click();
    void cmdTables_Click();
    void cmbTables_Click(int index);

    // Waits `seconds`, yielding to the message loop the while.
    static void PauseSeconds(double seconds);

    ind::IndexRun& run() { return *run_; }
    int32_t archiveNumber() const { return archiveNumber_; }

    QTableWidget* G1 = nullptr;
    QTableWidget* GCD = nullptr;
    std::array<QLabel*, 4> BoxT{}; // BoxT(4), BoxT(5), BoxT(6), BoxT(0)
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdAbort = nullptr;
    QPushButton* cmdTables = nullptr;
    QPushButton* cmdExit = nullptr;
    // After a run of several tables: each generated table by its caption, to show it again.
    QComboBox* cmbTables = nullptr;

    void done(int r) override;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool Form_Unload();
    void DrawState();
    void DrawGrid();
    void DrawCell(int row, int col);
    void DrawHand(int hand);

    ProgramState& st_;
    std::unique_ptr<ind::IndexRun> run_;
    bool unloaded_ = false;
    bool activationQueued_ = false;
    int32_t archiveNumber_ = 0;
};

} // namespace kel
