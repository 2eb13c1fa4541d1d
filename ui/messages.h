#pragma once
// The program's message windows: `Message` shows one text with an OK picture button, `Message2`
// asks whether a running simulation is to be aborted. Every user message of the program goes
// through ShowMessage, which swallows an immediate repeat of the same text.
#include <QDialog>
#include <functional>
#include <string>

#include "state/programstate.h"
#include "platform/dialogs.h"

class QLabel;
class QPushButton;

namespace kel {

class Message : public QDialog {
    Q_OBJECT
public:
    Message(const QString& text, QWidget* owner);
    QLabel* SSPanel1;
    QPushButton* cmdexit;
};

class Message2 : public QDialog {
    Q_OBJECT
public:
    Message2(const QString& question, QWidget* owner);
    AbortAnswer answer() const { return answer_; }
    QLabel* SSPanel1;
    QPushButton* cmdexit;    // abort
    QPushButton* SSCommand1; // continue

private:
    AbortAnswer answer_ = AbortAnswer::Continue;
};

// The dialog service of the program: its own message windows for messages and the abort
// question, the standard dialogs for the rest.
class AppDialogService : public DialogService {
public:
    void message(QWidget* owner, const QString& text) override;
    AbortAnswer abortQuestion(QWidget* owner, const QString& text) override;
};

// Shows `text` in the message window and returns when the user closed it. The same text as the
// last one is not shown again while less than 0.4 s have passed since the window last closed.
void ShowMessage(const std::string& text, QWidget* owner = nullptr);
void ShowMessage2(const std::string& text, QWidget* owner = nullptr);

// The rule behind ShowMessage: true when `text` is to be shown at clock reading `now` (seconds);
// records it as the last message then.
bool MessageDue(ProgramState& st, const std::string& text, double now);

// The clock ShowMessage reads, in seconds; a steady clock unless a test sets its own. An empty
// `clock` puts the steady clock back.
void SetMessageClock(std::function<double()> clock);

// The abort question of a running simulation (the long text while the Vantor window asks). Returns
// -1 to abort and 0 to continue, and keeps the answer in the program state's AbortAnswer.
int32_t AskAbort(QWidget* owner = nullptr);
inline constexpr const char* kAbortQuestion = "Do you wish to Abort the current sim?";
inline constexpr const char* kVantorAbortQuestion =
    "Aborting a Vantor It! sim results in all data from that sim lost. Do you wish to Abort the current sim?";

} // namespace kel
