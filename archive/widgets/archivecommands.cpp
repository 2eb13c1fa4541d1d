#include "archive/widgets/archivecommands.h"

#include <QFileInfo>
#include <QDir>
#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "archive/archiveentry.h"
#include "archive/catalogue.h"
#include "archive/history.h"
#include "archive/operations.h"
#include "archive/widgets/archivetree.h"
#include "archive/widgets/frmnotes.h"
#include "base/datafolder.h"
#include "base/text1252.h"
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "state/programstate.h"
#include "ui/messages.h"

namespace kel {

namespace {

const QString kHistoryFilter = QStringLiteral("History Files (*.HST *.hst)");

QString DataFolderText()
{
    return QString::fromStdString(State().DataFolder.string());
}

} // namespace

bool AddNote(ArchiveTree& tree, QWidget* owner, const ArchivePageStyle& style)
{
    if (tree.SelectedCount() == 0) {
        ShowMessage(style.noSelection, owner);
        return false;
    }
    if (!tree.CheckSelection(owner))
        return false;
    if (!tree.OneRun()) {
        ShowMessage(kOneNoteOnly, owner);
        return false;
    }
    const std::string key = ArchiveTree::KeyOf(tree.FirstSelected());
    const auto n = ArchiveNumberOf(key);
    if (!n)
        return false;
    const fs::path folder = State().DataFolder;
    // A damaged entry is not shown, and never written over with what it holds.
    ArchiveLogRecord log;
    if (Status s = ReadArchiveEntry(folder, *n, key, log); !s) {
        ShowMessage(s.message(), owner);
        return false;
    }
    // A run without a dated entry gets the title it carries and its file's time, so the entry
    // written names it as every archived run is named (a blank title would leave the Vantor
    // viewer's caption ending at its dash, and the date 0 is no moment).
    DateUndatedEntry(ResolveInFolder(folder, key), log);
    {
        frmNotes notes(log, owner);
        notes.exec();
    }
    if (Status s = WriteArchiveLog(folder, *n, log); !s) {
        ShowMessage(s.message(), owner);
        return false;
    }
    return true;
}

bool DeleteSelected(ArchiveTree& tree, QWidget* owner, const ArchivePageStyle& style)
{
    if (style.vantor && !tree.CheckSelection(owner))
        return false;
    if (tree.SelectedCount() == 0) {
        ShowMessage(style.noSelection, owner);
        return false;
    }
    if (!style.vantor && !tree.CheckSelection(owner))
        return false;
    const fs::path folder = State().DataFolder;
    if (tree.OneRun()) {
        if (!Dialogs().questionDefaultNo(owner, QString::fromUtf8(kConfirmDelete), QString::fromUtf8(kDeleteOne)))
            return false;
        DeleteArchiveFile(folder, ArchiveTree::KeyOf(tree.FirstSelected()), false);
        return true;
    }
    if (!Dialogs().questionDefaultNo(owner, QString::fromUtf8(kConfirmDelete), QString::fromUtf8(kDeleteMany)))
        return false;
    for (const SelectedNode& node : tree.Selection()) {
        if (node.children.empty()) {
            DeleteArchiveFile(folder, node.key, true, style.vantor);
            continue;
        }
        // A group stands for its runs; its own key is never a file.
        for (const std::string& child : node.children)
            DeleteArchiveFile(folder, child, true, style.vantor);
    }
    return true;
}

void ExportSelected(ArchiveTree& tree, QWidget* owner)
{
    if (tree.SelectedCount() == 0) {
        ShowMessage(kNoFileSelected, owner);
        return;
    }
    if (!tree.CheckSelection(owner))
        return;
    if (!tree.OneRun()) {
        ShowMessage(kNoMultipleLoad, owner);
        return;
    }
    const std::string key = ArchiveTree::KeyOf(tree.FirstSelected());
    // A run that cannot be exported is refused before a file is asked for.
    ArchiveLogRecord entry;
    if (Status s = CheckHistoryExport(State().DataFolder, key, entry); !s) {
        ShowMessage(s.message(), owner);
        return;
    }
    QString target = Dialogs().saveFileName(owner, QStringLiteral("Specify History Output File"),
                                            QDir(DataFolderText()).filePath(QStringLiteral("*.HST")), kHistoryFilter);
    if (target.isEmpty()) {
        ShowMessage(kCanceled, owner);
        return;
    }
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".HST");
    if (Status s = ExportHistory(State().DataFolder, key, fs::path(target.toStdString())); !s) {
        ShowMessage(s.message(), owner);
        return;
    }
    ShowMessage(kDone, owner);
}

bool ImportHistoryFile(QWidget* owner, const ArchivePageStyle& style)
{
    ProgramState& st = State();
    int32_t n = 0;
    // The number is claimed first and stays claimed whatever follows.
    if (Status s = ClaimArchiveNumber(st.DataFolder, st.UserSettings, st.SettingsFile, n); !s) {
        ShowMessage(s.message(), owner);
        return false;
    }
    const QString chosen =
        Dialogs().openFileName(owner, QStringLiteral("Specify History Input File"), DataFolderText(), kHistoryFilter);
    if (chosen.isEmpty()) {
        ShowMessage(kCanceled, owner);
        return false;
    }
    ImportResult result;
    if (Status s = ImportHistory(st.DataFolder, fs::path(chosen.toStdString()), n, false, result); !s) {
        ShowMessage(s.message(), owner);
        return false;
    }
    // A run of a blank title is named by the file it came in.
    const std::string title = Trim(ShownLine(result.record.Title()));
    std::string said = style.vantor ? std::string(kDone)
                                    : "Imported " + (title.empty() ? fs::path(chosen.toStdString()).filename().string() : title) + ".";
    if (const std::string date = UnreadDateSentence(result); !date.empty())
        said += " " + date;
    ShowMessage(said, owner);
    return true;
}

std::string CatalogueDamageNews(const ArchiveTreeModel& model, std::vector<std::string>& told)
{
    // A long damaged catalogue can hold thousands of problems: each is looked up, not searched for.
    const std::unordered_set<std::string_view> known(told.begin(), told.end());
    const bool news = std::any_of(model.damage.begin(), model.damage.end(),
                                  [&known](const std::string& problem) { return !known.contains(problem); });
    told = model.damage;
    return news ? CatalogueDamageText(model) : std::string();
}

void SayCatalogueDamage(const ArchiveTreeModel& model, std::vector<std::string>& told, QWidget* owner)
{
    if (std::string text = CatalogueDamageNews(model, told); !text.empty())
        ShowMessage(text, owner);
}

void OpenArchiveWebPage(QWidget* owner)
{
    if (!OpenWebPage(QString::fromUtf8(kArchiveWebPage)))
        Dialogs().warning(owner, QStringLiteral("Browser Not Found"), QStringLiteral("Could not find associated Browser"));
}

} // namespace kel
