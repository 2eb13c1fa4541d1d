#pragma once
// "Shuffle Fine-Tuning": the steps of the current shuffle in a list and the parameters of one
// step at a time in a panel beside it. Every change is written to the shuffle file at once;
// closing runs the shuffle and warns when it does not end in one pile.
#include <QDialog>

#include <QLine>

#include <array>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>

#include "records/shufflerecord.h"
#include "shuffle/steppanel.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTableWidget;

namespace kel {

struct ProgramState;
class StepLines;

class frmstrip : public QDialog {
    Q_OBJECT
public:
    explicit frmstrip(ProgramState& st, QWidget* parent = nullptr);
    ~frmstrip() override;

    void LoadStepList();
    void List1_Click();
    void StoreStep();
    void optFrom_Click(int index);
    void GRF_AfterEdit(int d);
    void ClearShuffle();
    // Tools: "open", "defaults", "editor", "clear", "help", "exit".
    void BetBar_ToolClick(const QString& name);
    const ShuffleRecord& shuffle() const { return shuffle_; }

    // Shows the current shuffle again when the current number or its file changed since the list
    // was filled (another window chose, created or edited a shuffle); nothing otherwise. The
    // selected row stays when the shuffle is the same one.
    void Refresh();

    // Called whenever the list has been filled with a shuffle, so that other windows showing the
    // current shuffle's name can follow a shuffle this window created or opened.
    std::function<void()> shuffleShown;

    QListWidget* List1 = nullptr;
    QGroupBox* Panel3D1 = nullptr;
    QLabel* Panel3D8 = nullptr;
    QGroupBox* Frame3D1 = nullptr;
    std::array<QRadioButton*, 2> optFrom{};
    std::array<QLabel*, 5> Panel3D4{};
    std::array<QSpinBox*, 5> optCards{};
    QCheckBox* OptTop = nullptr;
    QTableWidget* GRF = nullptr;
    QGroupBox* SSPanel1 = nullptr; // "Current Shuffles"
    QLabel* SSPanel2 = nullptr;
    QStatusBar* statusBar() const { return status_; }
    // Line1(0) and Line1(1): from the selected row to the panel's top and bottom corners, in the
    // window's coordinates.
    std::array<QLine, 2> Line1{};

    // Every way of closing (Exit, the close box, Esc) runs the closing steps once.
    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The closing steps: the shuffle run on the pile model (a message when it does not end in
    // one pile) and the settings saved; once per showing.
    void Form_Unload();
    void PlaceLines();
    void Show(const StepPanel& p);
    StepPanel Panel() const;
    // Writes the shuffle to its file, unless the list no longer shows the current shuffle as
    // stored: then it shows that one instead, says so and writes nothing (false).
    bool Save();
    // Whether the list shows the current shuffle as its file holds it.
    bool Current() const;
    // Reads the current shuffle and fills the list; `keepRow` keeps the selected row.
    void Reload(bool keepRow);
    // The name the "Current Shuffles" frame shows: a damaged file by its file name and mark.
    std::string ShownName() const;
    ProgramState& st_;
    ShuffleRecord shuffle_;
    // The shuffle the list shows: its number and its file as last read or written (none: no
    // readable file).
    int16_t number_ = 0;
    std::optional<ShuffleRecord> stored_;
    // Why the shuffle's file cannot be shown or written ("" when it can): a damaged file is named
    // by its file name, its steps are not listed and nothing is written over it.
    std::string damage_;
    int toldDamage_ = -1; // the damaged shuffle last said so
    StepPanel panel_;
    int current_ = 1;
    bool loading_ = true;
    bool filling_ = false;
    bool unloaded_ = false;
    StepLines* lines_ = nullptr;
    QStatusBar* status_ = nullptr; // the description of the tool under the pointer
};

// Brings every open step list editor up to date with the current shuffle (after a window that
// may have chosen another shuffle or written the current one's file has closed).
void RefreshOpenStepLists();

} // namespace kel
