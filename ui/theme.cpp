/*
 * Recolours the controls of a Qt window through their palettes, from the colours held in the
 * program state. ApplyTheme paints the form, then walks its descendants once and puts each control
 * through a run of rules. Several rules can hit one control and a later paint replaces an earlier
 * one, so the order of the rules decides the final look. KeepOwnColours only sets a mark on the
 * control that the walk reads, so it must be called before ApplyTheme.
 */
#include "ui/theme.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

#include "ui/colors.h"
#include "state/programstate.h"

namespace kel {

namespace {

constexpr const char* kKeepColours = "kelvaneKeepColours";

// Changes one role in a copy of the control's palette, so its other colours stay. A child widget
// does not normally fill its own background, so a Window colour would not show without the
// auto-fill.
void Paint(QWidget* w, QPalette::ColorRole role, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
    if (role == QPalette::Window)
        w->setAutoFillBackground(true);
}

bool IsPanel(const QWidget* w)
{
    // A plain frame stands for a panel; labels, views and the like derive from QFrame too.
    return qstrcmp(w->metaObject()->className(), "QFrame") == 0;
}

// Takes a control out of the rules by type only; the later rules still reach it. A spin box is
// skipped here, for instance, yet gets its own colours further down.
bool Skipped(const QWidget* w)
{
    return w->property(kKeepColours).toBool() || qobject_cast<const QToolBar*>(w) || qobject_cast<const QMenuBar*>(w) ||
           qobject_cast<const QMenu*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

} // namespace

bool IsWebBar(const QString& objectName)
{
    // The title and side bars: "WebBar" alone or a member of its array, written "WebBar(6)",
    // "WebBar6" or "WebBar_6".
    static const QRegularExpression kBar(QStringLiteral("^WebBar(?:\\(\\d+\\)|_?\\d+)?$"));
    return kBar.match(objectName).hasMatch();
}

QColor ToQColor(uint32_t bgr)
{
    return QColor(RedOf(bgr), GreenOf(bgr), BlueOf(bgr));
}

void KeepOwnColours(QWidget* w)
{
    w->setProperty(kKeepColours, true);
}

void ApplyTheme(QWidget* form, ProgramState& st)
{
    st.TransitionTime = TransitionTimeFor(st.UserSettings.NoTransitions());
    const QColor back = ToQColor(st.ColorBack);
    const QColor accent = ToQColor(st.ColorAccent);
    const QColor dark = ToQColor(st.ColorDark);
    const bool grey = st.ColorBack == RGB(192, 192, 192);
    Paint(form, QPalette::Window, back);

    // The search is recursive, so controls nested in panels are painted too. Controls added after
    // this call keep their colours until the next one.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        // Leaving the loop here also keeps a marked control from the later rules, which do not ask
        // Skipped.
        if (w->property(kKeepColours).toBool())
            continue;
        if (!Skipped(w)) {
            if (qobject_cast<QPushButton*>(w)) {
                Paint(w, QPalette::Button, back);
                // At 1440 twips to the inch, 15 twips per pixel is 96 dots per inch; at another
                // density the buttons get a 6-point font.
                if (st.TwipsPerPixel != 15) {
                    QFont f = w->font();
                    f.setPointSize(6);
                    w->setFont(f);
                }
            } else if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w) || IsPanel(w)) {
                Paint(w, QPalette::Window, accent);
            } else if (qobject_cast<QComboBox*>(w)) {
                Paint(w, QPalette::Base, Qt::white);
                Paint(w, QPalette::Button, Qt::white);
            } else if (qobject_cast<QLabel*>(w)) {
                Paint(w, QPalette::Window, accent);
            } else if (qobject_cast<QTabWidget*>(w) || qobject_cast<QTabBar*>(w)) {
                Paint(w, QPalette::Window, back);
                Paint(w, QPalette::Button, ToQColor(ColorMinus(st.ColorBack, RGB(16, 16, 16))));
            }
        }
        // A raised panel was given the accent colour above and now takes the back colour. Its
        // shadow style stays Raised, so painting the window again gives the same result.
        if (auto* frame = qobject_cast<QFrame*>(w); frame && IsPanel(w) && frame->frameShadow() == QFrame::Raised) {
            Paint(w, QPalette::Window, back);
            frame->setLineWidth(0);
        }
        if (qobject_cast<QStackedWidget*>(w) || qobject_cast<QGroupBox*>(w))
            Paint(w, QPalette::Window, back);
        if (qobject_cast<QAbstractSpinBox*>(w)) {
            Paint(w, QPalette::Base, back);
            if (!grey) {
                Paint(w, QPalette::ButtonText, QColor(64, 0, 0));
                Paint(w, QPalette::Button, QColor(191, 160, 128));
            }
        }
        // Comes last so that a bar made of a label or a panel ends dark, not in the accent colour
        // it got above.
        if (IsWebBar(w->objectName())) {
            Paint(w, QPalette::Window, dark);
            Paint(w, QPalette::WindowText, Qt::white);
        }
    }
}

void ApplyTheme(QWidget* form)
{
    ApplyTheme(form, State());
}

} // namespace kel
