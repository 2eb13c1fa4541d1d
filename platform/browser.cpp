#include "platform/browser.h"

#include <QDesktopServices>
#include <QFileInfo>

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

} // namespace

bool OpenHelpFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    const auto& opener = HelpOpener();
    if (opener ? opener(path) : OpenLocalFile(path))
        return true;
    // A desktop with nothing to open the page with: the program's own help window shows it.
    ShowHelpWindow(path);
    return true;
}

void SetHelpOpener(std::function<bool(const QString& path)> opener)
{
    HelpOpener() = std::move(opener);
}


} // namespace kel
