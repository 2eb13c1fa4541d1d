/*
 * Paints a tab bar whose tabs can carry their own background colour, and filters key presses by
 * character. Colours live in Qt's per-tab data, so setting one stores a value and schedules a
 * repaint, which reads it back for each tab. The key filter turns a press into one character code
 * and swallows it when its predicate refuses.
 */
#include "setup/pagewidgets.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>

#include <utility>

namespace kel::setup {

void ColourTabBar::setTabColour(int index, const QColor& colour)
{
    if (index < 0 || index >= count() || tabColour(index) == colour)
        return;
    // An invalid colour is stored as an empty variant, which tabColour reads back as an invalid
    // colour.
    setTabData(index, colour.isValid() ? QVariant(colour) : QVariant());
    update();
}

QColor ColourTabBar::tabColour(int index) const
{
    const QVariant v = tabData(index);
    return v.canConvert<QColor>() ? v.value<QColor>() : QColor();
}

void ColourTabBar::paintEvent(QPaintEvent*)
{
    // The style draws the shape; a coloured tab gets its colour inside the shape's border, then
    // the label on top, so the text stays as legible as on a plain tab.
    QStylePainter p(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        p.drawControl(QStyle::CE_TabBarTabShape, opt);
        const QColor colour = tabColour(i);
        if (colour.isValid())
            p.fillRect(opt.rect.adjusted(2, 2, -2, 0), colour);
        p.drawControl(QStyle::CE_TabBarTabLabel, opt);
    }
}

ColourTabWidget::ColourTabWidget(QWidget* parent) : QTabWidget(parent), bar_(new ColourTabBar)
{
    setTabBar(bar_);
}

KeyFilter::KeyFilter(std::function<bool(int keyAscii)> accept, QObject* parent)
    : QObject(parent), accept_(std::move(accept))
{
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = key->key() == Qt::Key_Backspace ? 8 : -1;
        const QString text = key->text();
        // A press without text keeps -1 and passes without asking accept_; otherwise only the
        // first character counts.
        if (code < 0 && !text.isEmpty())
            code = text.at(0).unicode();
        if (code >= 0 && !accept_(code))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kel::setup
