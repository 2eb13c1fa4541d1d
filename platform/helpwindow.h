#pragma once
// The program's own help window: the shipped help pages in a text browser, for a desktop that has
// nothing to open them with. Links between the pages and to anchors are followed inside the
// window; web addresses go to the desktop. Help asked for from a modal dialog belongs to that
// dialog, so the dialog does not block it; when the dialog closes it goes back to the window
// below (the next modal dialog, or none) and stays where it was.
#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QPushButton;

namespace kel {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the help page `path` (a local HTML file).
    void showPage(const QString& path);
    QTextBrowser* browser() const { return browser_; }
    // The page on view.
    QUrl page() const;
    // Makes the window a window of `owner` (nullptr: a window of its own), so that a modal
    // `owner` does not block it; it keeps its place and stays shown if it was.
    void attachTo(QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateButtons();

    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* contents_ = nullptr;
};

// Shows `path` in the program's one help window, made on first use and raised after that; the
// window, for a test to look at.
HelpWindow* ShowHelpWindow(const QString& path);

} // namespace kel
