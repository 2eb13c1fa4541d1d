#pragma once
// The archive as the archive pages show it: archive N is the file sl<N>.SZP (a simulation or
// Vantor run) or sl<N>.REP (an index-generator report) in the data folder, described by record N
// of ARC.LOG. The trees are rebuilt from the folder and the catalogue at every load; this file
// builds their contents (nodes, keys, texts, orders) without a widget, and checks a selection.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/datafolder.h"
#include "base/format.h"
#include "records/archivelog.h"

namespace kel {

namespace fs = std::filesystem;

// Category keys (each key is also the node's text).
inline constexpr const char* kArchiveRoot = "Archives";
inline constexpr const char* kCatVantor = "ZrQV Simulations";
inline constexpr const char* kCatIncluded = "Included Simulations";
inline constexpr const char* kCatUser = "User Simulations";
inline constexpr const char* kCatOld = "Old Simulations";
inline constexpr const char* kCatIndex = "ZeZurir Simulations";
inline constexpr const char* kCatMulti = "Multi-Simulations";
inline constexpr const char* kCatBatch = "Batch Simulations";
inline constexpr const char* kCatImported = "Imported Simulations";
inline constexpr const char* kCatBasic = "Basic Simulations";

inline constexpr const char* kMajorCategoryMessage = "Cannot select a major category.";

// True for the root and the nine category keys (exact, case-sensitive).
bool IsCategoryKey(std::string_view key);
// True for the three categories of Vantor runs.
bool IsVantorCategory(std::string_view key);
// The Vantor kinds: "N" included, "U" user, "C" old layout.
bool IsVantorKind(char kind);

// The regular files of a folder, in listing order; a folder that cannot be read gives none.
std::vector<fs::path> FolderFiles(const fs::path& folder);

// The entry of archive N (sl<N>.SZP) as the trees take it (TakeArchiveEntry): record N of ARC.LOG
// held against its file; a catalogue without record N (or no catalogue at all) gives the entry the
// file tells. `problem` receives why it is no sound entry ("" for a sound one).
ArchiveLogRecord CatalogueEntry(const fs::path& folder, int32_t n, std::string* problem = nullptr);

// Node pictures of the image lists.
inline constexpr int kImageRun = 1;
inline constexpr int kImageFolder = 4;
inline constexpr int kImageSelected = 10;

enum class ChildOrder { AsAdded, Ascending, Descending };

struct ArchiveNode {
    std::string key;
    std::string text;
    std::string parent; // key of the parent node; empty for the root
    int image = kImageFolder;
    int selectedImage = 0; // 0: none
    bool bold = true;
    bool expanded = false;
    ChildOrder order = ChildOrder::AsAdded;
    bool run() const { return !bold; }
};

// The nodes of a tree in display order: every node comes after its parent, and the children of a
// node come in the order they are shown (the node's own child order already applied).
struct ArchiveTreeModel {
    std::vector<ArchiveNode> nodes;
    // Why the catalogue describes none of some archive files of the folder, one text each
    // (ArchiveLogEntryProblem).
    std::vector<std::string> damage;
    // Whether the tree lists those archives (by their file names, marked damaged) or leaves them out.
    bool damagedListed = false;
    const ArchiveNode* find(std::string_view key) const;
    std::vector<const ArchiveNode*> children(std::string_view key) const;
};

enum class ArchiveTreeKind {
    Start,  // the start window's tree: every kind, by category
    Vantor, // the Vantor window's tree: the Vantor runs alone
};

struct ArchiveTreeOptions {
    ArchiveTreeKind kind = ArchiveTreeKind::Start;
    int16_t sort = 0;              // ArchiveSort: 0 date descending, 1 date ascending, 2 by name
    bool showFiles = false;        // ShowStratFiles: the file name after a run's rounds
    FormatLocale locale = CurrentFormatLocale();
};

ArchiveTreeModel BuildArchiveTree(const fs::path& folder, const ArchiveTreeOptions& options);

// The mark after the file name of a run whose catalogue entry is missing or damaged.
inline constexpr const char* kDamagedArchiveMark = " (damaged)";
// What a tree's page says of the catalogue's damage: "" when the catalogue describes every archive
// file the tree read. The first kDamageNamed problems are told, the rest counted, so that a long
// catalogue cut short still makes a message that fits the screen.
std::string CatalogueDamageText(const ArchiveTreeModel& model);
inline constexpr size_t kDamageNamed = 5;

// The title a batch archive shows: the file name of the batch file, without the folders of its
// path ("/home/u/batches/walk.btc" -> "walk.btc"; "\" counts as a separator too, for catalogues
// written elsewhere). A title without a separator is returned trimmed.
std::string BatchFileTitle(std::string_view batchFile);

// The pieces of a run's text (exposed for the tests and the notes window).
// D = "yy/mm/dd", T = "hh:mm" (24-hour clock) of a catalogue date.
std::string ArchiveDateText(double date);
std::string ArchiveTimeText(double date);
// "D T", as the archive tree shows a run's date.
std::string ArchiveDateTimeText(double date);
// A run as the user tells it from the others of the same title: its trimmed title, then its
// archive number and date, "WalkC (run 12, 26/12/15 13:20)".
std::string ArchiveRunName(const ArchiveLogRecord& record, int32_t n);
// " (rounds)" with grouping, or in exponent form above 999,999,999.
std::string RoundsPart(float rounds, const FormatLocale& locale);
// " [note]" unless the note is empty (first byte code 0, or all blanks).
std::string NotePart(const ArchiveLogRecord& rec);

// A selected node as the commands see it: its key and the keys of its children (one level).
struct SelectedNode {
    std::string key;
    std::vector<std::string> children;
};

// The selection check of both trees: false when a selected node, or a child of one, is the root
// or a category.
bool SelectionIsAcceptable(const std::vector<SelectedNode>& selection);

// The Vantor window's Sort button: -1 counts as 0; 0 -> 1 -> 2 -> 0; any other value stays.
int16_t NextArchiveSort(int16_t sort);

} // namespace kel
