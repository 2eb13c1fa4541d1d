#include "platform/assistant.h"

#include <QFile>
#include <QLabel>
#include <QTextStream>
#include <QVBoxLayout>

namespace kel {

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

AssistantCharacter::AssistantCharacter(const QString& id)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), id_(id)
{
    setObjectName(QStringLiteral("AgentChar"));
    auto* layout = new QVBoxLayout(this);
    bubble_ = new QLabel(this);
    bubble_->setWordWrap(true);
    bubble_->setMaximumWidth(260);
    bubble_->setStyleSheet(QStringLiteral("background:#fffbe6; border:1px solid #8a6d3b; border-radius:6px; padding:6px;"));
    bubble_->hide();
    auto* face = new QLabel(id, this);
    face->setAlignment(Qt::AlignCenter);
    face->setStyleSheet(QStringLiteral("font-weight:bold; color:#7a1f24;"));
    layout->addWidget(bubble_);
    layout->addWidget(face);
}

void AssistantCharacter::speak(const QString& text)
{
    bubble_->setText(text);
    bubble_->setVisible(!text.isEmpty());
    adjustSize();
}

void AssistantCharacter::stopAll()
{
    speak(QString());
}

void AssistantCharacter::mouseDoubleClickEvent(QMouseEvent*)
{
    hide();
    emit dismissed();
}

} // namespace kel
