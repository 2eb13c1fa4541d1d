#include <QApplication>
#include <QLocale>

#include <clocale>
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
    // The application has just set the C library's locale from the environment, so under a
    // decimal-comma locale printf and strtod would write and read "1,5". Every number a file holds
    // is written and read with a point on its own account; numbers stay in the "C" form here as a
    // second guard. What the user sees follows the regional settings taken from QLocale::system(),
    // which reads the environment, not the C library.
    std::setlocale(LC_NUMERIC, "C");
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
