/*
 * Builds the message windows and decides when they appear. ShowMessage asks MessageDue first, then
 * hands the text to the installed dialog service; AppDialogService plays a sound and runs the
 * window modally, so the call returns only once it is closed. The last text and the closing time
 * live in the program state, where the next call compares them. AskAbort takes the same way
 * through the service but is not subject to the repeat rule.
 */
#include "ui/messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <chrono>

#include "ui/theme.h"
#include "base/datafolder.h"
#include "platform/sound.h"

namespace kel {

namespace {

double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Holds the one clock that ShowMessage reads and SetMessageClock replaces. It is created on first
// use, with the steady clock in it.
std::function<double()>& Clock()
{
    static std::function<double()> clock = SteadySeconds;
    return clock;
}

void PlayDrip()
{
    ProgramState& st = State();
    // A SoundOff of -1 silences the windows; they are still shown.
    if (st.UserSettings.SoundOff() == -1)
        return;
    PlaySound(QString::fromStdString(ResolveInFolder(st.AppFolder, "DRIP2.wav").string()));
}

// A button with its picture and its caption: a picture alone does not say what the button does
// (the theme may draw it as a bare coloured block).
QPushButton* PictureButton(QWidget* parent, QStyle::StandardPixmap pixmap, const QString& name,
                           const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(pixmap));
    b->setIconSize(QSize(24, 24));
    b->setMinimumSize(88, 36);
    // The ampersand only marks the shortcut letter, so it is taken out of the name given to
    // assistive tools: "&OK" is announced as "OK".
    QString plain = caption;
    plain.remove(QLatin1Char('&'));
    b->setAccessibleName(plain);
    return b;
}

void SetUpWindow(QDialog* w, QLabel*& panel, const QString& text)
{
    w->setWindowTitle(QStringLiteral("Message"));
    w->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setModal(true);
    panel = new QLabel(w);
    panel->setObjectName(QStringLiteral("SSPanel1"));
    // A message quotes names and file contents as they are: "<body>" or "a<b" is shown, never read as markup.
    panel->setTextFormat(Qt::PlainText);
    panel->setText(text);
    panel->setWordWrap(true);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(320);
    panel->setMargin(14);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

// Last step of both constructors: the layout must already be set on the window, as it is used here
// without a test, and the panel is found by the object name SetUpWindow gave it.
void Finish(QDialog* w)
{
    // The window follows the size its contents ask for and cannot be resized by the user.
    w->layout()->setSizeConstraint(QLayout::SetFixedSize);
    ApplyTheme(w);
    // The text panel reads best on the page colour rather than the label accent.
    if (auto* panel = w->findChild<QLabel*>(QStringLiteral("SSPanel1"))) {
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, QColor(Qt::white));
        panel->setPalette(p);
    }
}

} // namespace

Message::Message(const QString& text, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Message"));
    SetUpWindow(this, SSPanel1, text);
    cmdexit = PictureButton(this, QStyle::SP_DialogOkButton, QStringLiteral("cmdexit"), QStringLiteral("&OK"));
    cmdexit->setDefault(true);
    connect(cmdexit, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSPanel1);
    layout->addWidget(cmdexit, 0, Qt::AlignHCenter);
    Finish(this);
}

Message2::Message2(const QString& question, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Message2"));
    SetUpWindow(this, SSPanel1, question);
    cmdexit = PictureButton(this, QStyle::SP_DialogYesButton, QStringLiteral("cmdexit"), QStringLiteral("&Abort"));
    SSCommand1 = PictureButton(this, QStyle::SP_DialogNoButton, QStringLiteral("SSCommand1"), QStringLiteral("&Continue"));
    SSCommand1->setDefault(true);
    // Both buttons close with accept(), so the result of exec() does not tell them apart; the
    // answer is kept in answer_, which stays at Continue when neither is pressed.
    connect(cmdexit, &QPushButton::clicked, this, [this] {
        answer_ = AbortAnswer::Abort;
        accept();
    });
    connect(SSCommand1, &QPushButton::clicked, this, [this] {
        answer_ = AbortAnswer::Continue;
        accept();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdexit);
    buttons->addWidget(SSCommand1);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSPanel1);
    layout->addLayout(buttons);
    Finish(this);
}

void AppDialogService::message(QWidget* owner, const QString& text)
{
    // The sound is started before exec(), which blocks until the window is closed.
    PlayDrip();
    Message w(text, owner);
    w.exec();
}

AbortAnswer AppDialogService::abortQuestion(QWidget* owner, const QString& text)
{
    PlayDrip();
    Message2 w(text, owner);
    w.exec();
    return w.answer();
}

// Closed at 10.0 s, the same text is held back at 10.3 and shown at 10.5. Only the last text is
// remembered, so another message in between lets the first one appear again at once. Until a
// window has been closed once, the closing time means nothing and is not used.
bool MessageDue(ProgramState& st, const std::string& text, double now)
{
    if (st.MessageClosedOnce && st.MessageClosedAt + 0.4 > now && text == st.LastMessage)
        return false;
    st.LastMessage = text;
    return true;
}

void SetMessageClock(std::function<double()> clock)
{
    // An empty function would throw when called, so it is replaced by the steady clock here.
    Clock() = clock ? std::move(clock) : std::function<double()>(SteadySeconds);
}

void ShowMessage(const std::string& text, QWidget* owner)
{
    ProgramState& st = State();
    if (!MessageDue(st, text, Clock()()))
        return;
    Dialogs().message(owner ? owner : QApplication::activeWindow(), QString::fromStdString(text));
    // The clock is read anew, because the user may have left the window open for long; the 0.4 s
    // run from its closing, not from its opening.
    st.MessageClosedAt = Clock()();
    st.MessageClosedOnce = true;
    // Handles events that piled up meanwhile. The closing time is already stored, so the same text
    // raised by one of them is still recognised as a repeat.
    QCoreApplication::processEvents();
}

void ShowMessage2(const std::string& text, QWidget* owner)
{
    ShowMessage(text, owner);
}

int32_t AskAbort(QWidget* owner)
{
    ProgramState& st = State();
    // Every question starts from "continue": closing the window without a button keeps it.
    st.AbortAnswer = 0;
    const char* text = st.VantorAbortQuestion == -1 ? kVantorAbortQuestion : kAbortQuestion;
    // Without an owner the question is attached to the window that is active now.
    const AbortAnswer a = Dialogs().abortQuestion(owner ? owner : QApplication::activeWindow(), QString::fromUtf8(text));
    st.AbortAnswer = a == AbortAnswer::Abort ? -1 : 0;
    return st.AbortAnswer;
}

} // namespace kel
