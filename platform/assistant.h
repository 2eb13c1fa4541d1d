#pragma once
// The animated assistant's character: a small tool window of our own, drawn with Qt: a
// figure that takes a few poses ("Greet", "RestPose", "GestureRight", "GestureDown") and speaks by
// showing a text bubble. Speak and Play requests queue and are performed one after another; Stop
// drops the queue. The user dismisses the character by its right-click menu's Hide or by a
// double-click on it. A character can also be loaded from a character file of our own format: a
// text file whose first line is "KELVANE-CHARACTER" and whose further lines are "name=<id>"
// entries, one per character it holds.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <memory>

#include "platform/placement.h"

class QLabel;
class QTimer;

namespace kel {

class AssistantCharacter : public QWidget {
    Q_OBJECT
public:
    // The character `id` from `file`; nullptr when the file is missing, not a character file or
    // does not hold that character.
    static std::unique_ptr<AssistantCharacter> Load(const QString& file, const QString& id);
    // The program's own character, drawn without any file.
    static std::unique_ptr<AssistantCharacter> Create(const QString& id);

    // Makes the character a tool window of `owner`: it stays above that window, and comes forward
    // with it whenever the owner is activated. The character still belongs to its creator.
    void standAbove(QWidget* owner);
    // Brings the character in front of `window` (a dialog it speaks about): a window manager keeps
    // it above that window as a tool window of it, and it is raised there. nullptr: back above its
    // owner. `window` never owns the character, so closing or deleting it takes nothing with it;
    // a window the character owns (a dialog opened over it) is already in front and stays so.
    void standInFrontOf(QWidget* window);
    // Places the character with its top-left corner at a screen position in pixels, held inside
    // the available area of the screen (it stays there as its bubble grows).
    void moveTo(int x, int y);
    // Queues a text for the character's bubble.
    void speak(const QString& text);
    // Queues a pose: "Greet", "RestPose", "GestureRight", "GestureDown" (any other name rests).
    void play(const QString& animation);
    // Drops queued actions and the bubble's text.
    void stopAll();
    void setSoundEffects(bool on) { soundEffects_ = on; }
    bool soundEffects() const { return soundEffects_; }
    QString id() const { return id_; }

    // What the character shows now and what is still queued ("say:<text>", "play:<name>").
    QString pose() const { return pose_; }
    QString bubbleText() const;
    QStringList queued() const;

signals:
    // Hide on the character's right-click menu, or a double-click on it: the assistant is
    // dismissed (and hidden).
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    explicit AssistantCharacter(const QString& id);
    void dismiss();
    void enqueue(const QString& action);
    void next();
    void keepInside();
    void updateShape();

    QString id_;
    QLabel* bubble_ = nullptr;
    QWidget* figure_ = nullptr;
    QLabel* name_ = nullptr;
    QTimer* step_ = nullptr;
    std::deque<QString> queue_;
    QString pose_ = QStringLiteral("RestPose");
    bool soundEffects_ = false;
    bool shaping_ = false;
    QWidget* owner_ = nullptr;
};

} // namespace kel
