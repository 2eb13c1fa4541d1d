#pragma once
// The multi-strategy windows: frmMultB ("Multi-Betting Strategy Setup") and frmMultP
// ("Multi-Index Table Strategy Setup"). Both show the six rows of MultiForm (multistrat.h) and
// hand every click to it; neither decides anything itself.
#include <QDialog>
#include <array>
#include <memory>

#include "strategy/bet/multistrat.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kel {

struct ProgramState;

// The help page of the window of each kind.
const char* MultiStrategyHelpPage(bet::MultiKind kind);

class MultiWindow : public QDialog {
    Q_OBJECT
public:
    // `seat` is the set-up window's seat the strategy is made for; `hooks` reach the picker and the
    // seat's caption (message and close are the window's own).
    MultiWindow(ProgramState& st, bet::MultiKind kind, int seat, bet::MultiHooks hooks, QWidget* parent = nullptr);
    ~MultiWindow() override;

    bet::MultiForm& form() { return *form_; }
    // Shows the form's state in the controls.
    void render();

protected:
    void reject() override; // Escape and the close box cancel

private:
    void run(const std::function<void()>& action);

    ProgramState& st_;
    std::unique_ptr<bet::MultiForm> form_;
    bool rendering_ = false;
    std::array<QLabel*, bet::kMultiRows> SSName_{};
    std::array<QLabel*, bet::kMultiRows + 1> SSHands_{};
    std::array<QSpinBox*, bet::kMultiRows> sp99_{};
    std::array<QLineEdit*, bet::kMultiRows> Bnk_{};
    std::array<QLabel*, bet::kMultiRows> NCs_{};
    std::array<QRadioButton*, 3> optSpeed_{};
    QLabel* SSPanel1_ = nullptr;
    QLabel* heading_ = nullptr;
    QLineEdit* pnlbbname_ = nullptr;
};

class frmMultB : public MultiWindow {
    Q_OBJECT
public:
    frmMultB(ProgramState& st, int seat, bet::MultiHooks hooks, QWidget* parent = nullptr)
        : MultiWindow(st, bet::MultiKind::Betting, seat, std::move(hooks), parent)
    {
    }
};

class frmMultP : public MultiWindow {
    Q_OBJECT
public:
    frmMultP(ProgramState& st, int seat, bet::MultiHooks hooks, QWidget* parent = nullptr)
        : MultiWindow(st, bet::MultiKind::Playing, seat, std::move(hooks), parent)
    {
    }
};

} // namespace kel
