#pragma once
// The window "Preferences" (frmAsst), modal: the look-and-feel options kept in the settings
// record (sound effects, grey colours, help style, page transitions, help balloons) and the reset
// of the assistant, which makes it explain every screen again from the next start.
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QPushButton;

namespace kel {

struct ProgramState;

class frmAsst : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // Ends the program after Reset Assistant (every window closed, files closed).
        std::function<void()> endProgram;
        // Saves the open configuration before the program ends.
        std::function<void()> saveConfig;
    };

    frmAsst(ProgramState& st, Hooks hooks = {}, QWidget* parent = nullptr);

    // A click on any of the five check boxes.
    void optA_Click();
    void cmdReset_Click();
    QCheckBox* optA(int i) const { return optA_[static_cast<size_t>(i)]; }

    void done(int r) override;

private:
    ProgramState& st_;
    Hooks hooks_;
    bool loading_ = true;
    std::array<QCheckBox*, 5> optA_{};
};

} // namespace kel
