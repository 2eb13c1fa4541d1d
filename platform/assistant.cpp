#include "platform/assistant.h"

#include <QBitmap>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace kel {

namespace {

constexpr int kFigureWidth = 90, kFigureHeight = 110;

// The figure: a round head, a body and two arms whose angles make the pose.
class Figure : public QWidget {
public:
    Figure(const QString& pose, QWidget* parent) : QWidget(parent), pose_(pose) { setFixedSize(kFigureWidth, kFigureHeight); }
    void setPose(const QString& pose)
    {
        pose_ = pose;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink(122, 31, 36), skin(255, 224, 192), robe(184, 48, 56);
        p.setPen(QPen(ink, 2));
        // Body.
        p.setBrush(robe);
        QPolygonF body;
        body << QPointF(45, 40) << QPointF(22, 104) << QPointF(68, 104);
        p.drawPolygon(body);
        // Arms by pose.
        QPointF left(20, 70), right(70, 70);
        if (pose_ == QLatin1String("Greet")) {
            left = {14, 30};
            right = {76, 30};
        } else if (pose_ == QLatin1String("GestureRight")) {
            right = {88, 52};
        } else if (pose_ == QLatin1String("GestureDown")) {
            right = {74, 100};
            left = {16, 100};
        }
        p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(38, 56), left);
        p.drawLine(QPointF(52, 56), right);
        // Head with eyes and a smile.
        p.setPen(QPen(ink, 2));
        p.setBrush(skin);
        p.drawEllipse(QPointF(45, 24), 16, 16);
        p.setBrush(ink);
        p.drawEllipse(QPointF(39, 21), 2, 2);
        p.drawEllipse(QPointF(51, 21), 2, 2);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(37, 20, 16, 12), 200 * 16, 140 * 16);
    }

private:
    QString pose_;
};

} // namespace

std::unique_ptr<AssistantCharacter> AssistantCharacter::Load(const QString& file, const QString& id)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return nullptr;
    QTextStream in(&f);
    if (in.readLine().trimmed() != QStringLiteral("KELVANE-CHARACTER"))
        return nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.compare(QStringLiteral("name=") + id, Qt::CaseInsensitive) == 0)
            return std::unique_ptr<AssistantCharacter>(new AssistantCharacter(id));
    }
    return nullptr;
}

void AssistantCharacter::moveTo(int x, int y)
{
    move(x, y);
    keepInside();
}

void AssistantCharacter::keepInside()
{
    KeepInsideScreen(this);
}

void AssistantCharacter::standAbove(QWidget* owner)
{
    // A window opened while the character was the active window stands on the character; standing
    // on that window in turn would make the character its own ancestor.
    for (QWidget* up = owner; up; up = up->parentWidget())
        if (up == this)
            return;
    const bool shown = isVisible();
    if (owner_)
        owner_->removeEventFilter(this);
    owner_ = owner;
    setParent(owner, windowFlags());
    if (owner)
        owner->installEventFilter(this);
    if (shown)
        show();
}

void AssistantCharacter::standInFrontOf(QWidget* window)
{
    QWidget* target = window ? window->window() : parentWidget();
    QWindow* mine = windowHandle();
    QWindow* theirs = target ? target->windowHandle() : nullptr;
    // A dialog opened over the character (the active window when it opened, as on a desktop that
    // activates it) already stands in front of it: the character as that dialog's tool window
    // would make each the other's, a loop in which no further dialog can be shown.
    int depth = 0;
    for (QWindow* above = theirs; above && mine && depth < 64; above = above->transientParent(), ++depth)
        if (above == mine) {
            theirs = nullptr;
            break;
        }
    if (mine && theirs && mine->transientParent() != theirs) {
        mine->setTransientParent(theirs);
        // A window manager reads whose tool window a window is when the window is mapped.
        if (isVisible()) {
            hide();
            show();
        }
    }
    if (isVisible())
        raise();
}

bool AssistantCharacter::eventFilter(QObject* watched, QEvent* event)
{
    // The owner brought forward (a window closed over it, the user clicked it) takes the
    // character with it, where a window manager left the character behind.
    if (watched == owner_ && event->type() == QEvent::WindowActivate && isVisible())
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                raise();
        });
    return QWidget::eventFilter(watched, event);
}

std::unique_ptr<AssistantCharacter> AssistantCharacter::Create(const QString& id)
{
    return std::unique_ptr<AssistantCharacter>(new AssistantCharacter(id));
}

AssistantCharacter::AssistantCharacter(const QString& id)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), id_(id)
{
    setObjectName(QStringLiteral("AgentChar"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The character never takes the focus from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    auto* layout = new QVBoxLayout(this);
    bubble_ = new QLabel(this);
    bubble_->setObjectName(QStringLiteral("AgentBubble"));
    bubble_->setWordWrap(true);
    bubble_->setMaximumWidth(260);
    bubble_->setStyleSheet(QStringLiteral("background:#fffbe6; border:1px solid #8a6d3b; border-radius:6px; padding:6px;"));
    bubble_->hide();
    figure_ = new Figure(pose_, this);
    name_ = new QLabel(id, this);
    name_->setAlignment(Qt::AlignCenter);
    name_->setStyleSheet(QStringLiteral("font-weight:bold; color:#7a1f24;"));
    layout->addWidget(bubble_);
    layout->addWidget(figure_, 0, Qt::AlignHCenter);
    layout->addWidget(name_);
    step_ = new QTimer(this);
    step_->setSingleShot(true);
    connect(step_, &QTimer::timeout, this, &AssistantCharacter::next);
    // Its size is known before it is first shown: the placements read its height.
    adjustSize();
    updateShape();
}

QString AssistantCharacter::bubbleText() const
{
    return bubble_->isVisibleTo(this) ? bubble_->text() : QString();
}

QStringList AssistantCharacter::queued() const
{
    return QStringList(queue_.begin(), queue_.end());
}

void AssistantCharacter::speak(const QString& text)
{
    enqueue(QStringLiteral("say:") + text);
}

void AssistantCharacter::play(const QString& animation)
{
    enqueue(QStringLiteral("play:") + animation);
}

void AssistantCharacter::enqueue(const QString& action)
{
    queue_.push_back(action);
    if (!step_->isActive())
        next();
}

// Performs the next queued action; a text stays in view for a time that follows its length.
void AssistantCharacter::next()
{
    if (queue_.empty())
        return;
    const QString action = queue_.front();
    queue_.pop_front();
    int hold = 600;
    if (action.startsWith(QLatin1String("say:"))) {
        const QString text = action.mid(4);
        bubble_->setText(text);
        bubble_->setVisible(!text.isEmpty());
        // Whatever window opened since, the character is in front while it speaks.
        if (!text.isEmpty() && isVisible())
            raise();
        hold = std::clamp(60 * static_cast<int>(text.size()), 1500, 12000);
    } else {
        pose_ = action.mid(5);
        static_cast<Figure*>(figure_)->setPose(pose_);
    }
    adjustSize();
    updateShape();
    keepInside();
    step_->start(hold);
}

void AssistantCharacter::stopAll()
{
    queue_.clear();
    step_->stop();
    bubble_->clear();
    bubble_->hide();
    adjustSize();
    updateShape();
}

// The window is cut to what it draws (the bubble, the figure's own outline and the name), so no
// part of its rectangle shows as a dark box on a desktop that cannot blend see-through windows.
void AssistantCharacter::updateShape()
{
    // Laying the children out sends this window its pending resize, which asks for the shape again.
    if (shaping_)
        return;
    shaping_ = true;
    if (QLayout* l = layout())
        l->activate();
    QRegion shape;
    if (bubble_->isVisibleTo(this)) {
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(bubble_->geometry()), 6, 6);
        shape += QRegion(rounded.toFillPolygon().toPolygon());
    }
    QImage drawn(figure_->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    figure_->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    shape += QRegion(QBitmap::fromImage(drawn.createAlphaMask())).translated(figure_->pos());
    shape += name_->geometry();
    setMask(shape);
    shaping_ = false;
}

void AssistantCharacter::resizeEvent(QResizeEvent*) { updateShape(); }

void AssistantCharacter::dismiss()
{
    hide();
    emit dismissed();
}

void AssistantCharacter::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("AgentMenu"));
    connect(menu.addAction(QStringLiteral("&Hide")), &QAction::triggered, this, &AssistantCharacter::dismiss);
    menu.exec(event->globalPos());
}

void AssistantCharacter::mouseDoubleClickEvent(QMouseEvent*) { dismiss(); }

void AssistantCharacter::paintEvent(QPaintEvent*) {}

} // namespace kel
