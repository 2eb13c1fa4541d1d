/*
 * Searches window titles for a text and answers "X" when none fits; EngineRunning turns that
 * answer into a flag.
 */
#include "ui/windowsearch.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace kel {

namespace {

bool Matches(const std::string& title, std::string_view text)
{
    // rfind from position 0 tests only the beginning, so a title with that word further in can
    // still match.
    return !title.empty() && title.find(text) != std::string::npos && title.rfind("dozav32", 0) != 0;
}

} // namespace

std::string FindTitleIn(const std::vector<std::string>& titles, std::string_view text)
{
    for (const std::string& title : titles)
        if (Matches(title, text))
            return title;
    return "X";
}

std::string FindWindowTitle(std::string_view text)
{
    // The list is fixed before events run: a window deleted meanwhile turns null, and one opened
    // meanwhile is not searched.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow())
            windows.emplace_back(w);
    for (const QPointer<QWidget>& w : windows) {
        if (!w) // closed while the search let events run
            continue;
        const std::string title = w->windowTitle().toStdString();
        if (Matches(title, text))
            return title;
        QCoreApplication::processEvents();
    }
    return "X";
}

int EngineRunning()
{
    return FindWindowTitle("zodazude") != "X" ? -1 : 0;
}

} // namespace kel
