#include "platform/browser.h"

#include <QDesktopServices>
#include <QFileInfo>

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

bool OpenHelpFile(const QString& path)
{
    return OpenLocalFile(path);
}


} // namespace kel
