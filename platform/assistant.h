#pragma once
// The animated assistant's character: a small always-on-top window that shows the character's
// name and speaks by showing a text bubble. A character is loaded from a character file of our
// own format: a text file whose first line is "KELVANE-CHARACTER" and whose further lines are
// "name=<id>" entries, one per character it holds.
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;

namespace kel {

class AssistantCharacter : public QWidget {
    Q_OBJECT
public:
    // The character `id` from `file`; nullptr when the file is missing, not a character file or
    // does not hold that character.
    static std::unique_ptr<AssistantCharacter> Load(const QString& file, const QString& id);

    // Places the character with its top-left corner at a screen position in pixels.
    void moveTo(int x, int y) { move(x, y); }
    // Shows a text in the character's bubble.
    void speak(const QString& text);
    // Drops queued actions (the bubble's text).
    void stopAll();
    void setSoundEffects(bool on) { soundEffects_ = on; }
    bool soundEffects() const { return soundEffects_; }
    QString id() const { return id_; }

signals:
    // A double-click on the character: the assistant is dismissed.
    void dismissed();

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    explicit AssistantCharacter(const QString& id);
    QString id_;
    QLabel* bubble_ = nullptr;
    bool soundEffects_ = false;
};

} // namespace kel
