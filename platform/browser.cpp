#include "platform/browser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "platform/helpwindow.h"
#include <utility>

namespace kel {

QUrl WebUrl(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    const bool hasScheme = trimmed.contains(QStringLiteral("://")) || trimmed.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive) ||
                           trimmed.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive) ||
                           trimmed.startsWith(QStringLiteral("javascript:"), Qt::CaseInsensitive);
    QUrl url(hasScheme ? trimmed : QStringLiteral("http://") + trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) || url.host().isEmpty())
        return {};
    return url;
}

bool OpenWebPage(const QString& address)
{
    const QUrl url = WebUrl(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool OpenLocalFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

namespace {

std::function<bool(const QString&)>& HelpOpener()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}

QString& HelpOpenerProgram()
{
    static QString program = QStringLiteral("xdg-open");
    return program;
}

// The wait cursor while the desktop's opener works on a page: until the opener has ended (and the
// help window shows the page, when it failed), until the program gives way to another window (the
// browser came up), or at the most kHelpBusyMs, as an opener that starts a browser itself may run
// as long as that browser.
constexpr int kHelpBusyMs = 5000;

class HelpBusy : public QObject {
public:
    explicit HelpBusy(QObject* owner) : QObject(owner)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QTimer::singleShot(kHelpBusyMs, this, &HelpBusy::release);
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationInactive)
                release();
        });
    }
    ~HelpBusy() override { release(); }
    void release()
    {
        if (released_)
            return;
        released_ = true;
        QApplication::restoreOverrideCursor();
    }

private:
    bool released_ = false;
};

// Hands the page to the desktop's opener. The opener is started on its own and may run as long as
// the browser it starts; when it cannot be started or ends in failure (a desktop with the opener
// but nothing to open a page with), the program's own help window shows the page. The wait
// cursor shows meanwhile (HelpBusy).
void OpenWithDesktop(const QString& path)
{
    const QString& name = HelpOpenerProgram();
    const QString program = QFileInfo(name).isAbsolute() ? name : QStandardPaths::findExecutable(name);
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        ShowHelpWindow(path);
        return;
    }
    auto* process = new QProcess(QCoreApplication::instance());
    auto* busy = new HelpBusy(process);
    process->setProgram(program);
    process->setArguments({QFileInfo(path).absoluteFilePath()});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, busy, path](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            ShowHelpWindow(path);
        busy->release();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, busy, path](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        ShowHelpWindow(path);
        busy->release();
        process->deleteLater();
    });
    process->start();
}

} // namespace

bool OpenHelpFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    const auto& opener = HelpOpener();
    if (!opener)
        OpenWithDesktop(path);
    else if (!opener(path))
        ShowHelpWindow(path); // a desktop with nothing to open the page with
    return true;
}

void SetHelpOpener(std::function<bool(const QString& path)> opener)
{
    HelpOpener() = std::move(opener);
}

void SetHelpOpenerProgram(const QString& program)
{
    HelpOpenerProgram() = program.isEmpty() ? QStringLiteral("xdg-open") : program;
}


} // namespace kel
