#pragma once
// The commands both archive pages share, on the tree of the page that runs them: Add Note,
// Delete, Export and Import of history files, and the archive download page.
#include <string>
#include <vector>

#include "base/status.h"

class QWidget;

namespace kel {

class ArchiveTree;
struct ArchiveTreeModel;

// What differs between the start window's page and the Vantor window's.
struct ArchivePageStyle {
    const char* noSelection;  // "You must click on a file first." / "You must click on a sim first."
    bool vantor;              // the Vantor window's page
};

inline constexpr const char* kNoFileSelected = "You must click on a file first.";
inline constexpr const char* kNoSimSelected = "You must click on a sim first.";
inline constexpr const char* kOneNoteOnly = "You can apply a note only to one file at a time";
inline constexpr const char* kNoMultipleLoad = "You cannot select multiple sims to load.";
inline constexpr const char* kCanceled = "Canceled";
inline constexpr const char* kDone = "Done.";
inline constexpr const char* kConfirmDelete = "Confirm Delete";
inline constexpr const char* kDeleteOne = "Are you sure you want to delete this sim?";
inline constexpr const char* kDeleteMany = "Are you sure you want to delete multiple sims?";
inline constexpr const char* kViewerMissing = "The Vantor It! viewer is not part of this program yet.";
// The archive download page (no scheme: the browser completes it).
inline constexpr const char* kArchiveWebPage = "www.velmora.example/zrqvArchivesV3.htm";

// Add Note: one run's title and note in the notes window, written back to its catalogue record.
// True when the record was written (the caller rebuilds its tree).
bool AddNote(ArchiveTree& tree, QWidget* owner, const ArchivePageStyle& style);

// Delete: the files of the selected runs (of a group, its runs) after the question. True when
// the user answered Yes (the caller rebuilds its tree).
bool DeleteSelected(ArchiveTree& tree, QWidget* owner, const ArchivePageStyle& style);

// Export of the one selected run to a history file the user names.
void ExportSelected(ArchiveTree& tree, QWidget* owner);

// Import of a history file the user picks, under a newly claimed number. True when a run was
// imported (the caller rebuilds its tree after the message).
bool ImportHistoryFile(QWidget* owner, const ArchivePageStyle& style);

// Says what CatalogueDamageText tells of `model` when it holds a problem that `told` (the problems
// the page knew at its last load) does not: a damaged catalogue is said once, not again at every
// reload nor after a Delete of one of its runs; `told` then keeps the model's problems.
void SayCatalogueDamage(const ArchiveTreeModel& model, std::vector<std::string>& told, QWidget* owner);
// What SayCatalogueDamage would say ("" for nothing new), `told` brought up to date as it does.
std::string CatalogueDamageNews(const ArchiveTreeModel& model, std::vector<std::string>& told);

// Opens the archive download page in the browser.
void OpenArchiveWebPage(QWidget* owner);

} // namespace kel
