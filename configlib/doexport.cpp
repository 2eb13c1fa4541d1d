/*
 * Carries one export from the choice of path to the closing message: a cancelled dialog,
 * unreadable settings and a refused export each show their own message and end it there.
 */
#include "configlib/doexport.h"

#include <QDir>

#include "configlib/configlibrary.h"
#include "configlib/export.h"
#include "platform/dialogs.h"
#include "state/programstate.h"
#include "ui/messages.h"

namespace kel {

void DoExport(ProgramState& st, QWidget* owner)
{
    const QString suggested = QDir(QString::fromStdString(st.DataFolder.string())).filePath(QString::fromUtf8(kExportDefaultName));
    const QString chosen = Dialogs().saveFileName(owner, QStringLiteral("Specify zip File"), suggested,
                                                  QStringLiteral("Zip files (*.zip)"));
    if (chosen.isEmpty()) {
        ShowMessage(kCanceled, owner);
        return;
    }
    // A name typed as "trip" becomes "trip.zip"; the last message shows this final path, not the
    // typed one.
    const fs::path zip = ExportZipPath(chosen.toStdString());
    // A session keeping its settings to itself (the damaged file left in place) exports them.
    std::string own;
    if (st.SettingsLeftInPlace) {
        if (Status s = st.SettingsFile.readAll(own); !s) {
            ShowMessage("Compression error: " + s.message(), owner);
            return;
        }
    }
    // Seat 0 is the first seat. A null last argument makes the export read the settings file from
    // the data folder.
    if (Status s = ExportConfiguration(st.DataFolder, st.UserSettings.SimName(), st.SimSetup.PlayStrat(0),
                                       st.SimSetup.BetStrat(0), zip, st.SettingsLeftInPlace ? &own : nullptr);
        !s) {
        ShowMessage(s.message(), owner);
        return;
    }
    ShowMessage("Zipped into " + zip.string(), owner);
}

} // namespace kel
