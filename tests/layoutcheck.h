#pragma once
// The layout check of every screenshot test: a window on screen must show each of its controls
// whole. Three rules, over every control visible in the window:
//   - it lies inside its parent (a control inside a scrolled area may run past the viewport);
//   - no two visible controls of one parent overlap;
//   - a label shows its whole text.
// Qt's own helper widgets (named "qt_...") and the inside of composite controls (spin boxes,
// combo boxes, item views, tab bars) are the toolkit's business and are not looked at.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QWidget>

#include <string>
#include <vector>

namespace kel::test {

namespace layout_detail {

inline std::string Name(const QWidget* w)
{
    std::string n = w->objectName().toStdString();
    if (n.empty())
        n = "(unnamed)";
    return n + " [" + w->metaObject()->className() + "]";
}

inline std::string Rect(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// Children the toolkit lays out itself.
inline bool ToolkitOwned(const QWidget* w)
{
    return w->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QSizeGrip*>(w);
}

// Composite controls whose inner widgets are not ours to check.
inline bool Composite(const QWidget* w)
{
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QToolBar*>(w);
}

// A scrolled area's viewport: what it holds may be larger than what it shows.
inline bool ScrolledViewport(const QWidget* w)
{
    const auto* area = w->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w;
}

// The text a label shows does not fit its contents rectangle.
inline bool Clipped(const QLabel* l)
{
    const QString text = l->text();
    if (text.trimmed().isEmpty() || !l->pixmap().isNull())
        return false;
    const QRect box = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    if (l->wordWrap())
        return l->heightForWidth(l->width()) > l->height();
    QSize need;
    if (Qt::mightBeRichText(text) && l->textFormat() != Qt::PlainText) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        need = doc.size().toSize();
    } else {
        need = QFontMetrics(l->font()).boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, text).size();
    }
    return need.width() > box.width() + 1 || need.height() > box.height() + 1;
}

inline void Collect(const QWidget* parent, const QWidget* root, std::vector<std::string>& out)
{
    const bool scrolled = ScrolledViewport(parent);
    std::vector<const QWidget*> shown;
    for (const QObject* o : parent->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(root))
            continue;
        if (ScrolledViewport(w)) {
            Collect(w, root, out); // the toolkit places the viewport; what it holds is ours
            continue;
        }
        if (ToolkitOwned(w))
            continue;
        shown.push_back(w);
        const QRect g = w->geometry();
        if (!scrolled && !parent->rect().contains(g))
            out.push_back(Name(w) + " at " + Rect(g) + " runs outside its parent " + Name(parent) + " (" +
                          Rect(parent->rect()) + ")");
        if (const auto* l = qobject_cast<const QLabel*>(w); l && Clipped(l))
            out.push_back("label " + Name(w) + " cuts its text \"" + l->text().toStdString() + "\" (" + Rect(g) + ")");
        if (!Composite(w))
            Collect(w, root, out);
    }
    // Pages of a stack sit on top of each other by design; only one of them shows.
    if (qobject_cast<const QStackedWidget*>(parent))
        return;
    for (size_t a = 0; a < shown.size(); ++a)
        for (size_t b = a + 1; b < shown.size(); ++b) {
            const QRect both = shown[a]->geometry().intersected(shown[b]->geometry());
            if (both.width() > 0 && both.height() > 0)
                out.push_back(Name(shown[a]) + " (" + Rect(shown[a]->geometry()) + ") and " + Name(shown[b]) + " (" +
                              Rect(shown[b]->geometry()) + ") overlap in " + Name(parent));
        }
}

} // namespace layout_detail

// Every layout fault of the window as it is shown now; empty when it shows everything whole.
inline std::vector<std::string> LayoutProblems(const QWidget* window)
{
    std::vector<std::string> out;
    layout_detail::Collect(window, window, out);
    return out;
}

// The assertion the screenshot tests make: `where` names the view in the failure message.
inline ::testing::AssertionResult LayoutIsWhole(const QWidget* window, const std::string& where = {})
{
    const std::vector<std::string> problems = LayoutProblems(window);
    if (problems.empty())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult r = ::testing::AssertionFailure();
    r << (where.empty() ? std::string("layout") : where) << ": " << problems.size() << " fault(s)";
    for (const std::string& p : problems)
        r << "\n  " << p;
    return r;
}

} // namespace kel::test
