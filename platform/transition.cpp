/*
 * Switches the stack's page at once and animates only a picture of the page left behind, held by a
 * label laid over the stack. The animation and its effect are children of that label, which is
 * deleted when the animation ends; overlay_ then turns null by itself, which is what running()
 * reports.
 */
#include "platform/transition.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QStackedWidget>

namespace kel {

PageTransition::PageTransition(QStackedWidget* stack) : QObject(stack), stack_(stack) {}

void PageTransition::run(QWidget* page, int durationMs, Wipe wipe)
{
    if (overlay_)
        overlay_->deleteLater();
    QWidget* old = stack_->currentWidget();
    const bool animate = durationMs > 0 && old && old != page && stack_->isVisible() && !stack_->size().isEmpty();
    QPixmap picture;
    // The picture has to be taken before the switch, while the old page is still the one on show.
    if (animate)
        picture = old->grab();
    stack_->setCurrentWidget(page);
    emit switched();
    if (!animate)
        return;

    auto* overlay = new QLabel(stack_);
    overlay->setPixmap(picture);
    overlay->setGeometry(0, 0, stack_->width(), stack_->height());
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->show();
    overlay->raise();
    overlay_ = overlay;

    QPropertyAnimation* anim;
    if (wipe == Wipe::Fade) {
        auto* effect = new QGraphicsOpacityEffect(overlay);
        overlay->setGraphicsEffect(effect);
        anim = new QPropertyAnimation(effect, "opacity", overlay);
        anim->setStartValue(1.0);
        anim->setEndValue(0.0);
    } else {
        anim = new QPropertyAnimation(overlay, "pos", overlay);
        anim->setStartValue(QPoint(0, 0));
        // In a stack 800 wide the picture ends at x = 800 or x = -800, just out of view.
        anim->setEndValue(QPoint(wipe == Wipe::ToRight ? stack_->width() : -stack_->width(), 0));
        anim->setEasingCurve(QEasingCurve::InOutCubic);
    }
    anim->setDuration(durationMs);
    connect(anim, &QPropertyAnimation::finished, overlay, &QObject::deleteLater);
    anim->start();
}

} // namespace kel
