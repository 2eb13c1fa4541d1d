#include <QApplication>
#include <QLocale>
#include <QStringList>

#include "app/frmsim.h"
#include "ui/messages.h"
#include "app/wiring.h"
#include "base/format.h"
#include "platform/placement.h"
#include "platform/singleinstance.h"
#include "stats/widgets/qtlocale.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Every window and dialog opens inside the screen, with or without a window manager.
    kel::InstallWindowPlacement(app);
    // Money and grouped numbers follow the user's regional settings.
    kel::SetCurrentFormatLocale(kel::FormatLocaleFromQt(QLocale::system()));

    // One running copy: a second start ends at once.
    kel::SingleInstance instance(QApplication::applicationDirPath());
    if (!instance.acquired())
        return 0;

    kel::AppDialogService dialogs;
    kel::SetDialogService(&dialogs);
    kel::WireEntries();

    kel::frmsim w;
    kel::WireStartWindow(w);
    if (!w.Form_Load(QApplication::arguments().join(QLatin1Char(' ')), QApplication::applicationDirPath()))
        return 1;
    if (!kel::State().VantorMode)
        w.show();
    const int rc = app.exec();
    kel::SetDialogService(nullptr);
    return rc;
}
