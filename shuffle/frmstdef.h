#pragma once
// "Shuffle Video Editor": the piles of the current shuffle as stacks of cards on a green table,
// built with the mouse and played back. The editing itself is VideoEditor's; the window draws
// the table, animates the replay and forwards its mouse events, buttons and context menu.
#include <QDialog>

#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/shufflerecord.h"
#include "shuffle/videoeditor.h"

class QListWidget;
class QMenu;
class QPushButton;

namespace kel {

struct ProgramState;
class frmstdef;

// The green table with its stacks and, while a packet flies, the packet and the stacks it passes
// behind. A stack is drawn as its top card's back (80 pixels) and one pixel row per card below,
// white and light grey in turn, with a dark pixel at both ends.
class StackCanvas : public QWidget {
public:
    explicit StackCanvas(frmstdef& w);
    StackTable shown;
    QRect packet;                    // x, y, the packet's cards as height; null: none
    std::vector<StackEntry> covers;  // drawn over the packet
    QString label;
    QPoint labelAt;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    frmstdef& w_;
};

class frmstdef : public QDialog, private ReplayView {
    Q_OBJECT
public:
    // Edits the shuffle UserSettings.ShuffleNo of the data folder.
    frmstdef(ProgramState& st, QWidget* parent = nullptr);
    ~frmstdef() override;

    VideoEditor& editor() { return *editor_; }
    const ShuffleRecord& shuffle() const { return shuffle_; }

    // Buttons, as the window's controls call them.
    void cmdVCR1_Click(int index); // 0 back, 1 forward, 2 to the end, 3 to the start, 4 erase
    void cmdPlay_Click();
    void cmdExit_Click();
    void List1_Click();
    // The table's mouse events (client coordinates of the table).
    void Table_MouseMove(double x, double y);
    void Table_MouseDown(double x, double y, bool right);
    void Table_MouseUp(double x, double y);
    void SBar_ToolClick(const QString& caption);

    // Whether the animation plays (off for tests that only build).
    bool animate = true;
    // Plays a wave file of the data folder (the riffle's shuf.wav).
    std::function<void(const QString& path)> playSound;

    QListWidget* List1 = nullptr;
    std::array<QPushButton*, 5> cmdVCR1{};
    QPushButton* cmdPlay = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdHelp = nullptr;
    StackCanvas* table = nullptr;

    // Every way of closing (Exit, the close box, Esc) runs the closing steps: never in the middle
    // of a replay step, and the settings are saved.
    void done(int r) override;
    // A damaged current shuffle is refused by its file name: the message, and the window does not
    // open (Rejected).
    int exec() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // ReplayView
    void Yield() override;
    void Redraw(const StackTable&, bool backOnly) override;
    void MoveStack(int fromX, int fromY, int cards, int toX, int toY) override;
    void RiffleSound() override;
    void Pause(double seconds) override;
    void SelectStep(int step, int top) override;
    void HideLabel() override;
    void PlayRiffle();

    void SyncList();
    void Message(const std::string& text);
    void AfterReplay();
    // The closing steps, once per showing; false while a replay has to stop first.
    bool Form_Unload();

    ProgramState& st_;
    ShuffleRecord shuffle_;
    std::string damage_; // why the current shuffle's file cannot be edited; "" when it can
    std::unique_ptr<VideoEditor> editor_;
    QMenu* strip_ = nullptr;
    bool closePending_ = false;
    bool unloaded_ = false;
    bool syncing_ = false;
};

} // namespace kel
