#pragma once
// The "Attach Playing Strategy" dialog (frmsystems): chooses a playing strategy for a seat or a
// strategy slot, with the index range, the index limits and the affecting options that govern how
// its tables load; in its other modes a seat's multi-parameter side-count strategy, a seat's
// counting-by-inference strategy or a component of a multi-strategy. The opener prepares the
// program state (UserSettings.StratNo, IndexRange, IndexLimitMode, DeckClass, StratDecks,
// SideCountPick, InferencePick, UserStratTree), shows the dialog modally and reads the answer
// back (AttachResultOf, programload.h). Attach, Define/Edit Strategy and the guided set-up's steps
// keep the choice; Escape and the close box leave the dialog with everything it changed put back as
// it was on opening, and -99 in AttachCancelled for the opener.
#include <QDialog>
#include <array>
#include <cstdint>
#include <string>
#include <map>
#include <vector>

#include "records/inference.h"
#include "records/strategy.h"
#include "records/usersettings.h"
#include "strategy/play/attach.h"
#include "strategy/play/tree.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kel {

struct ProgramState;

class frmsystems : public QDialog {
    Q_OBJECT
public:
    explicit frmsystems(ProgramState& st, QWidget* parent = nullptr);

    // A click on a tree node: settles on a strategy and loads it.
    void SST_NodeClick(QTreeWidgetItem* item);
    // One of the check boxes (index limits 50..53, affecting options 0, 200, 6, 23) changed by the user.
    void optx_Click(int index, bool ticked);
    // Leaving either range box checks both.
    void txtrange_Validate();
    void cmdDisplay_Click();
    void cmdDefine_Click();
    void cmdAttach_Click();
    void cmdStep_Click(int delta); // "< Back" -1, "Next >" +1
    // Escape or the close box: nothing is attached, and what the dialog changed is put back.
    void Cancel();

    play::AttachMode Mode() const { return mode_; }
    QTreeWidget* Tree() const { return SST_; }
    QCheckBox* Box(int index) const { return optx_.at(index); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void BuildTree();
    void SelectSilently(int node);
    // Loads the strategy to be attached; a failure is reported.
    bool Load();
    bool ReadyToAttach();
    void ShowPanels();
    void EnableAffecting();
    void ShowDescription(int n);
    void ShowLimits();
    void SaveSettings();
    void Finish();

    // What the dialog may change, as it was when it opened.
    struct Entry {
        UserSettingsRecord settings;
        int16_t stratDecks = 0, indexLimitMode = 0, seatMultiDeck = 0;
        std::array<int16_t, 2> loadedTables{};
        std::string curStratName;
        StrategyRecord strategy;
        MultiParamRecord multiParam;
        InferenceRecord inference;
    };
    Entry entry_;

    ProgramState& st_;
    play::AttachMode mode_ = play::AttachMode::Normal;
    std::vector<play::TreeNode> nodes_;
    std::vector<QTreeWidgetItem*> items_;
    play::IndexLimitBoxes limits_;
    bool busy_ = false;
    bool checkingRange_ = false;
    bool closing_ = false;

    QTreeWidget* SST_ = nullptr;
    std::map<int, QCheckBox*> optx_;
    QGroupBox* limitsPanel_ = nullptr;
    QGroupBox* affectingPanel_ = nullptr;
    QGroupBox* rangePanel_ = nullptr;
    QLineEdit* txtrange_ = nullptr;  // "To:"
    QLineEdit* txtrange2_ = nullptr; // "From:"
    QLabel* t1_ = nullptr;
    QLabel* help_ = nullptr;
    QLabel* affectingNote_ = nullptr;
    QLabel* multiNote_ = nullptr;
    QLabel* wizardText_ = nullptr;
    QLabel* seatLabel_ = nullptr;
    QPushButton* cmdAttach_ = nullptr;
    QPushButton* cmdBack_ = nullptr;
    QPushButton* cmdNext_ = nullptr;
};

} // namespace kel
