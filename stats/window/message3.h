#pragma once
// The pause dialog. The pause is the modal wait itself: a run only yields between its blocks, so
// the run that yielded into the command that opened this dialog goes on once it closes.
#include <QDialog>

class QLabel;
class QPushButton;

namespace kel {

inline constexpr const char* kPausedText = "Paused. Hit Continue to continue.";

class Message3 : public QDialog {
    Q_OBJECT
public:
    explicit Message3(QWidget* owner = nullptr);
    QLabel* SSPanel1;
    QPushButton* SSCommand1; // "&Continue"

    void SSCommand1_Click();
};

} // namespace kel
