#pragma once
// The spreadsheet window's zoom box as the user works it: a text typed over what the box shows,
// the entry then ended with Enter or by the keyboard leaving the box.
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include "sheet/window/mainframe.h"

namespace kel::test {

enum class ZoomEnd { Enter, Leave, None };

inline void TypeZoom(MainFrame& f, const QString& text, ZoomEnd end = ZoomEnd::Enter)
{
    QLineEdit* edit = f.Zoom->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    if (end == ZoomEnd::Enter) {
        QTest::keyClick(edit, Qt::Key_Return);
    } else if (end == ZoomEnd::Leave) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }
    QApplication::processEvents();
}

} // namespace kel::test
