// The start window's side of the animated assistant: the gates, then the screen's actions performed
// by the character.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include "app/assistantscript.h"
#include "app/frmsim.h"
#include "platform/assistant.h"
#include "state/programstate.h"

namespace kel {

namespace {

// Ends what the character says about a window when that window closes (a dialog is hidden
// before it goes), unless the character has gone on to speak of another screen since.
class SpeechEnd : public QObject {
public:
    SpeechEnd(QWidget* window, std::function<void()> end) : QObject(window), end_(std::move(end)) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Hide) {
            end_();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> end_;
};

} // namespace

void frmsim::AssistantSay(int screen, QWidget* about)
{
    ProgramState& st = State();
    const bool visible = AgentChar_ && AgentChar_->isVisible();
    if (!AgentChar_ || !AssistantPresents(screen, {st.TipShown, st.NoAgent, st.AgentActive}, visible))
        return;
    AgentChar_->stopAll();
    agentScreen_ = screen;
    (void)st.SaveSettings();
    // A window that speaks as it opens is shown once the event loop runs: its speech ends with it.
    // Without a window named, the start window speaks of its own pages, or of the modal dialog
    // open over it.
    QTimer::singleShot(0, this, [this, screen, agent = QPointer<AssistantCharacter>(AgentChar_.get()),
                                 named = QPointer<QWidget>(about ? about->window() : nullptr), hasName = about != nullptr] {
        QWidget* window = hasName ? named.data() : QApplication::activeModalWidget();
        if (!window || window == this || agentScreen_ != screen || !agent)
            return;
        // It speaks of the dialog: in front of it, not behind it with its words cut.
        agent->standInFrontOf(window);
        new SpeechEnd(window, [self = QPointer<frmsim>(this), screen, agent] {
            if (!agent)
                return;
            agent->standInFrontOf(nullptr);
            if (self && self->agentScreen_ == screen) {
                agent->stopAll();
                self->agentScreen_ = -1;
            }
        });
    });
    const QRect f = frameGeometry();
    for (const AssistantAction& a : AssistantScript(screen, st.VantorMode != 0)) {
        switch (a.kind) {
        case AssistantAction::Speak: AgentChar_->speak(QString::fromStdString(a.text)); break;
        case AssistantAction::Play: AgentChar_->play(QString::fromStdString(a.text)); break;
        case AssistantAction::MoveToScreen0: AgentChar_->moveTo(st.AgentPosX, f.top() + AgentChar_->height() - 9); break;
        case AssistantAction::MoveToBottom: AgentChar_->moveTo(st.AgentPosX, f.bottom() - AgentChar_->height()); break;
        case AssistantAction::OpeningDelay:
            if (Timer3_)
                Timer3_->setInterval(a.value);
            break;
        }
    }
}

void frmsim::AssistantAssist(int screen, int x, int edge, AppEntries::AgentPlace place)
{
    ProgramState& st = State();
    if (!AgentChar_ || st.NoAgent)
        return;
    if (place == AppEntries::AgentPlace::BelowStartTop)
        edge = frameGeometry().top();
    const int y = place == AppEntries::AgentPlace::OnBottom ? edge - AgentChar_->height() : edge + AgentChar_->height() - 9;
    AgentChar_->moveTo(x, y);
    AgentChar_->show();
    st.AgentActive = -1;
    QCoreApplication::processEvents();
    if (screen >= 0 && screen < static_cast<int>(st.TipShown.size()))
        st.TipShown[static_cast<size_t>(screen)] = 0;
    AssistantSay(screen);
}

} // namespace kel
