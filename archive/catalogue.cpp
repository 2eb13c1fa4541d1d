/*
 * Builds the archive trees of the start window and the Vantor list from the files in a folder, and
 * words the dates, rounds, notes and damage shown with them. BuildArchiveTree lists the archive
 * files by number, reads each one's ARC.LOG record and has TakeArchiveEntry check it against the
 * file. Sound entries become nodes under a category chosen by their kind, while problems are
 * collected for CatalogueDamageText. TreeBuilder gathers the nodes by key and finally lays them
 * out parent first. The files drive the listing, so a catalogue record without an archive file
 * does not appear.
 */
#include "archive/catalogue.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>

#include "archive/archiveentry.h"
#include "base/datafolder.h"
#include "base/oledate.h"
#include "base/fieldtable.h"
#include "base/text1252.h"

namespace kel {

namespace {

// Categories are told from runs and groups by key alone. A category added to the tree must be
// listed here too, or SelectionIsAcceptable would let it through as if it were a run.
constexpr std::array<const char*, 10> kCategoryKeys = {
    kArchiveRoot, kCatVantor, kCatIncluded, kCatUser, kCatOld, kCatIndex, kCatMulti, kCatBatch, kCatImported, kCatBasic,
};

// Reads catalogue records by number from one open ARC.LOG; a missing file or a record past its
// end reads as an empty record.
class CatalogueReader {
public:
    explicit CatalogueReader(const fs::path& folder) : in_(ResolveInFolder(folder, kArchiveLogFileName), std::ios::binary) {}
    // `held` receives how many bytes of the record the catalogue holds.
    ArchiveLogRecord read(int32_t n, size_t& held)
    {
        ArchiveLogRecord rec;
        held = 0;
        if (!in_ || n < 1)
            return rec;
        in_.clear();
        // Records are numbered from 1, so record 1 starts at byte 0. Both factors are widened
        // before multiplying, which keeps a high number from overflowing 32 bits.
        in_.seekg(static_cast<std::streamoff>(n - 1) * static_cast<std::streamoff>(ArchiveLogRecord::kLength));
        auto raw = rec.raw();
        in_.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
        const auto got = static_cast<size_t>(std::max<std::streamsize>(in_.gcount(), 0));
        // A record cut short by the end of the file keeps the bytes it has and is zero after them;
        // `held` lets the caller tell those zeros from stored ones.
        std::fill(raw.begin() + static_cast<std::ptrdiff_t>(got), raw.end(), uint8_t{0});
        held = got;
        return rec;
    }

private:
    std::ifstream in_;
};

struct ArchiveFile {
    int32_t n;
    std::string name;
    bool report;
};

// Archive files of the folder, ordered by number (then name), so that runs added "as listed"
// come in the order they were archived.
std::vector<ArchiveFile> ListArchiveFiles(const fs::path& folder)
{
    std::vector<ArchiveFile> files;
    for (const fs::path& file : FolderFiles(folder)) {
        const std::string name = file.filename().string();
        // Files whose names carry no archive number are passed over.
        if (const auto n = ArchiveNumberOf(name))
            files.push_back({*n, name, IsReportArchiveName(name)});
    }
    std::sort(files.begin(), files.end(), [](const ArchiveFile& a, const ArchiveFile& b) {
        return a.n != b.n ? a.n < b.n : a.name < b.name;
    });
    return files;
}

// Compares without regard to ASCII case, and falls back to the exact bytes when that ties, so
// "Run" and "run" still have a fixed order ("Run" first).
bool TextLess(const std::string& a, const std::string& b)
{
    const std::string la = ToLowerAscii(a), lb = ToLowerAscii(b);
    return la != lb ? la < lb : a < b;
}

// Collects nodes in the order they are added, with an index by key. Parents are named by key
// rather than linked, so they are resolved only in finish; a node whose parent was never added is
// not reached there and is left out.
class TreeBuilder {
public:
    void add(ArchiveNode node)
    {
        // The first node with a key wins; a later one is dropped without notice.
        if (index_.count(node.key))
            return;
        index_[node.key] = nodes_.size();
        nodes_.push_back(std::move(node));
    }
    bool has(const std::string& key) const { return index_.count(key) != 0; }
    ArchiveNode& at(const std::string& key) { return nodes_[index_.at(key)]; }

    // Depth first from the root, each node's children in its own order.
    ArchiveTreeModel finish() const
    {
        // The pointers refer into nodes_, which does not change during this const call.
        std::map<std::string, std::vector<const ArchiveNode*>> kids;
        for (const ArchiveNode& n : nodes_)
            kids[n.parent].push_back(&n);
        ArchiveTreeModel out;
        std::vector<const ArchiveNode*> stack;
        auto push = [&](const std::string& parent, ChildOrder order) {
            std::vector<const ArchiveNode*> c = kids[parent];
            // The sort is stable, so children with equal text keep the order they were added in.
            // Descending swaps the arguments instead of negating the result, which would break the
            // strict ordering the sort needs.
            if (order != ChildOrder::AsAdded)
                std::stable_sort(c.begin(), c.end(), [order](const ArchiveNode* a, const ArchiveNode* b) {
                    return order == ChildOrder::Ascending ? TextLess(a->text, b->text) : TextLess(b->text, a->text);
                });
            // Children go on the stack last first, so the first is popped first. With children A
            // and B, A is popped, its own children are pushed above B, and B follows once A's
            // branch is done.
            for (auto it = c.rbegin(); it != c.rend(); ++it)
                stack.push_back(*it);
        };
        // The root is the node with an empty parent, so the walk starts from the empty key. A node
        // must therefore never have an empty key itself, or the walk would start over at the root.
        push("", ChildOrder::AsAdded);
        while (!stack.empty()) {
            const ArchiveNode* n = stack.back();
            stack.pop_back();
            out.nodes.push_back(*n);
            push(n->key, n->order);
        }
        return out;
    }

private:
    std::vector<ArchiveNode> nodes_;
    std::map<std::string, size_t> index_;
};

// The key doubles as the shown text, so changing a category's wording changes its key as well.
ArchiveNode Category(const char* key, const char* parent, ChildOrder order, bool expanded = false)
{
    ArchiveNode n;
    n.key = key;
    n.text = key;
    n.parent = parent;
    n.image = kImageFolder;
    n.selectedImage = kImageSelected;
    n.order = order;
    n.expanded = expanded;
    return n;
}

ArchiveNode RunNode(const std::string& key, std::string text, const std::string& parent)
{
    ArchiveNode n;
    n.key = key;
    n.text = std::move(text);
    n.parent = parent;
    n.image = kImageRun;
    n.selectedImage = kImageSelected;
    n.bold = false;
    return n;
}

// A text field of a record as a tree shows it: on one line, control bytes replaced.
std::string ShownField(const ArchiveLogRecord& r, size_t offset, size_t width)
{
    return ShownLine(r.text(offset, width));
}

std::string ShownTitle(const ArchiveLogRecord& r)
{
    return ShownField(r, ArchiveLogRecord::kTitle, ArchiveLogRecord::kTitleWidth);
}

// An entry never written (an archive the catalogue holds no record for, read as the empty entry)
// has no date: its run is told by its title, or its file name while it has none.
bool Undated(const ArchiveLogRecord& r)
{
    return r.Date() == 0;
}

// The suffix is added after trimming, because its parts begin with the space that separates them
// from the title.
std::string UndatedText(const ArchiveLogRecord& r, const std::string& name, const std::string& suffix)
{
    const std::string title = Trim(ShownTitle(r));
    return (title.empty() ? name : title) + suffix;
}

std::string DateFirst(const ArchiveLogRecord& r, const std::string& name, const std::string& suffix)
{
    if (Undated(r))
        return UndatedText(r, name, suffix);
    return Trim(ArchiveDateTimeText(r.Date()) + " - " + ShownTitle(r)) + suffix;
}

std::string TitleFirst(const ArchiveLogRecord& r, const std::string& name, const std::string& suffix)
{
    if (Undated(r))
        return UndatedText(r, name, suffix);
    return Trim(ShownTitle(r)) + " - " + ArchiveDateTimeText(r.Date()) + suffix;
}

// Sort 2 puts the title first; other values put the date first and differ only in the direction
// BuildArchiveTree picks.
std::string BySort(const ArchiveLogRecord& r, const std::string& name, int16_t sort, const std::string& suffix)
{
    return sort == 2 ? TitleFirst(r, name, suffix) : DateFirst(r, name, suffix);
}

} // namespace

// Works with error codes, so a missing or unreadable folder gives an empty list instead of an
// exception. An error partway through ends the walk and keeps the files found so far.
std::vector<fs::path> FolderFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (it->is_regular_file(fec))
            files.push_back(it->path());
    }
    return files;
}

bool IsCategoryKey(std::string_view key)
{
    return std::find(kCategoryKeys.begin(), kCategoryKeys.end(), key) != kCategoryKeys.end();
}

bool IsVantorCategory(std::string_view key)
{
    return key == kCatIncluded || key == kCatUser || key == kCatOld;
}

bool IsVantorKind(char kind)
{
    return kind == 'N' || kind == 'U' || kind == 'C';
}

// Opens ARC.LOG anew for one record, unlike BuildArchiveTree, which keeps one reader for the whole
// folder. The record is returned even when it is not sound, so a caller that passes no `problem`
// cannot tell.
ArchiveLogRecord CatalogueEntry(const fs::path& folder, int32_t n, std::string* problem)
{
    size_t held = 0;
    ArchiveLogRecord rec = CatalogueReader(folder).read(n, held);
    const fs::path file = ArchivePath(folder, n);
    std::string why = TakeArchiveEntry(rec, held, ReadArchiveFacts(file), file.filename().string());
    if (problem)
        *problem = std::move(why);
    return rec;
}

std::string BatchFileTitle(std::string_view batchFile)
{
    const std::string path = Trim(batchFile);
    const size_t cut = path.find_last_of("/\\");
    // Either slash counts as a separator: "sets\night.txt" gives "night.txt", and a path ending in
    // a separator gives an empty title.
    return cut == std::string::npos ? path : Trim(path.substr(cut + 1));
}

std::string ArchiveDateText(double date)
{
    const CivilDateTime t = FromOleDate(date);
    char buf[16];
    // Year, month and day with leading zeros make the text sort in time order within a century,
    // which the date-first lists rely on. Adding 100 before the second remainder keeps a negative
    // year at two digits: -1 gives 99.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", ((t.year % 100) + 100) % 100, t.month, t.day);
    return buf;
}

std::string ArchiveRunName(const ArchiveLogRecord& record, int32_t n)
{
    const std::string title = ShownLine(record.Title());
    if (record.Date() == 0) // an entry never written: no date to tell the run by
        return title.empty() ? "run " + std::to_string(n) : title + " (run " + std::to_string(n) + ")";
    return title + " (run " + std::to_string(n) + ", " + ArchiveDateTimeText(record.Date()) + ")";
}

// Seconds are dropped, so runs archived within the same minute read alike; the groups of
// BuildArchiveTree build on this.
std::string ArchiveTimeText(double date)
{
    const CivilDateTime t = FromOleDate(date);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
    return buf;
}

std::string ArchiveDateTimeText(double date) { return ArchiveDateText(date) + " " + ArchiveTimeText(date); }

std::string RoundsPart(float rounds, const FormatLocale& locale)
{
    // The grouped mask has room for nine digits. A float near there moves in steps of 64, so
    // 999,999,936 is the last value shown in full and 1,000,000,000 already takes the exponent
    // form.
    return " (" + FormatSingle(rounds, static_cast<double>(rounds) > 999'999'999.0 ? "0.0000e-00" : "###,###,##0", locale) + ")";
}

std::string NotePart(const ArchiveLogRecord& rec)
{
    const auto raw = rec.raw().subspan(ArchiveLogRecord::kNote, ArchiveLogRecord::kNoteWidth);
    // A zero first byte means no note, whatever bytes follow it; a field of blanks counts as none
    // too, so no empty brackets are shown.
    if (raw[0] == 0 || std::all_of(raw.begin(), raw.end(), [](uint8_t b) { return b == ' '; }))
        return {};
    return " [" + Trim(ShownLine(rec.text(ArchiveLogRecord::kNote, ArchiveLogRecord::kNoteWidth))) + "]";
}

// The pointer refers into `nodes` and holds only while that vector is left unchanged; a key not in
// the tree gives nullptr.
const ArchiveNode* ArchiveTreeModel::find(std::string_view key) const
{
    for (const ArchiveNode& n : nodes)
        if (n.key == key)
            return &n;
    return nullptr;
}

std::vector<const ArchiveNode*> ArchiveTreeModel::children(std::string_view key) const
{
    std::vector<const ArchiveNode*> out;
    // Nodes with an empty key, or with the asked key itself, are skipped so that a caller
    // descending the tree cannot be led back to the same node.
    for (const ArchiveNode& n : nodes)
        if (n.parent == key && !n.key.empty() && n.key != key)
            out.push_back(&n);
    return out;
}

ArchiveTreeModel BuildArchiveTree(const fs::path& folder, const ArchiveTreeOptions& o)
{
    const bool start = o.kind == ArchiveTreeKind::Start;
    TreeBuilder tree;
    ArchiveNode root = Category(kArchiveRoot, "", ChildOrder::AsAdded, true);
    root.selectedImage = 0;
    tree.add(root);

    // The two trees number their orders differently. In the start window sort 0 puts the newest
    // date on top and 1 the oldest; in the Vantor tree 1 is the descending one. Titles (2) ascend
    // in both.
    const ChildOrder vantorOrder = start ? (o.sort == 0 ? ChildOrder::Descending : ChildOrder::Ascending)
                                         : (o.sort == 1 ? ChildOrder::Descending : ChildOrder::Ascending);
    tree.add(Category(kCatVantor, kArchiveRoot, ChildOrder::AsAdded, !start));
    for (const char* cat : {kCatIncluded, kCatUser, kCatOld})
        tree.add(Category(cat, kCatVantor, vantorOrder, !start));
    if (start) {
        for (const char* cat : {kCatIndex, kCatMulti, kCatBatch, kCatImported})
            tree.add(Category(cat, kArchiveRoot, ChildOrder::Ascending));
        tree.add(Category(kCatBasic, kArchiveRoot, ChildOrder::Ascending, true));
    }

    CatalogueReader catalogue(folder);
    ArchiveTreeModel out;
    for (const ArchiveFile& f : ListArchiveFiles(folder)) {
        if (f.report && !start)
            continue; // the Vantor tree reads run archives only
        size_t held = 0;
        // The bytes held matter as much as the record: TakeArchiveEntry needs them to fill in what
        // the catalogue lacks, so an uncatalogued Vantor set arrives below as 'U' and finds its
        // category.
        ArchiveLogRecord r = catalogue.read(f.n, held);
        // An archive the catalogue holds no entry for reads as the entry its file tells, and every
        // run shows the rounds its file holds. A run the catalogue holds a damaged entry for is
        // listed by its file name alone, marked damaged, where the start window lists runs of no
        // known kind; nothing of its entry is shown. The Vantor tree cannot tell whether it is a
        // Vantor run and leaves it out.
        const ArchiveFacts facts = f.report ? ArchiveFacts{} : ReadArchiveFacts(folder / f.name);
        if (std::string problem = TakeArchiveEntry(r, held, facts, f.name); !problem.empty()) {
            out.damage.push_back(std::move(problem));
            if (start)
                tree.add(RunNode(f.name, f.name + kDamagedArchiveMark, kCatBasic));
            continue;
        }
        const char kind = r.Kind();
        // Reports are settled before the kind is looked at, so a report is listed with the index
        // reports whatever kind its entry names.
        if (f.report) {
            if (start)
                tree.add(RunNode(f.name, BySort(r, f.name, o.sort, NotePart(r)), kCatIndex));
            continue;
        }
        if (!start && !IsVantorKind(kind))
            continue;

        std::string suffix;
        // The Vantor tree leaves out a count of zero, as with an old set that keeps none; the
        // start window shows it as " (0)".
        if (start || r.Rounds() != 0)
            suffix += RoundsPart(r.Rounds(), o.locale);
        if (start && o.showFiles)
            suffix += " [" + f.name + "]";
        suffix += NotePart(r);

        if (kind == 'N' || kind == 'U' || kind == 'C' || (kind == '\0' && start)) {
            // Code 0 gets here only in the start window and falls to the old runs, as
            // ReconcileArchiveEntry accepts it as it stands.
            const char* cat = kind == 'N' ? kCatIncluded : kind == 'U' ? kCatUser : kCatOld;
            tree.add(RunNode(f.name, BySort(r, f.name, o.sort, suffix), cat));
        } else if (kind == ArchiveLogRecord::kMultiSimRun || kind == ArchiveLogRecord::kBatchRun) {
            // Runs of one set share the group of their title and minute of archiving. A batch
            // shows its file's name, not the folders of its path.
            const std::string group = Trim(ArchiveDateTimeText(r.Date()) + " - " + BatchFileTitle(ShownLine(r.Title())));
            // The first run of a group creates it and so decides its category; a later run with
            // the same text joins it even if its kind is the other one. The group keeps its runs
            // as added, which is by archive number.
            if (!tree.has(group)) {
                ArchiveNode g = Category("", kind == ArchiveLogRecord::kMultiSimRun ? kCatMulti : kCatBatch, ChildOrder::AsAdded);
                // The key must be set before the node is added, because the builder indexes it by
                // key at that moment.
                g.key = g.text = group;
                tree.add(std::move(g));
            }
            // The runs of a group often share their minute and their text (a batch listing one
            // configuration twice): the archive number tells them apart.
            const std::string line = Trim(ArchiveDateTimeText(r.Date()) + " - " +
                                          ShownField(r, ArchiveLogRecord::kSubtitle, ArchiveLogRecord::kSubtitleWidth)) +
                                     " #" + std::to_string(f.n) + suffix;
            tree.add(RunNode(f.name, line, group));
        } else if (kind == ArchiveLogRecord::kImported) {
            tree.add(RunNode(f.name, DateFirst(r, f.name, suffix), kCatImported));
        } else {
            tree.add(RunNode(f.name, DateFirst(r, f.name, suffix), kCatBasic));
        }
    }
    ArchiveTreeModel built = tree.finish();
    // `out` has only gathered the problems; the nodes come from finish, which returns a model of
    // its own.
    built.damage = std::move(out.damage);
    built.damagedListed = start;
    return built;
}

std::string CatalogueDamageText(const ArchiveTreeModel& model)
{
    if (model.damage.empty())
        return {};
    std::string problems;
    for (size_t i = 0; i < model.damage.size() && i < kDamageNamed; ++i)
        problems += (problems.empty() ? "" : "; ") + model.damage[i];
    // Taking the smaller value first keeps the unsigned subtraction from wrapping when there are
    // fewer problems than the limit. Five problems under a limit of three would name three and add
    // "and 2 more archives have no sound entry".
    if (const size_t more = model.damage.size() - std::min(model.damage.size(), kDamageNamed); more > 0)
        problems += "; and " + Format(static_cast<double>(more), "#,##0") + (more == 1 ? " more archive has" : " more archives have") +
                    " no sound entry";
    return ArchiveLogDamageText(problems) +
           (model.damagedListed ? " The archive lists those runs by their file names, marked damaged; Delete removes a run."
                                : " This list leaves those runs out; the archive page of the start window lists them by "
                                  "their file names, marked damaged.");
}

// A group may be selected, since its key is no category and its children are runs. Selecting a
// category, or a node with a category directly beneath it such as the root, is refused. An empty
// selection passes.
bool SelectionIsAcceptable(const std::vector<SelectedNode>& selection)
{
    for (const SelectedNode& node : selection) {
        if (IsCategoryKey(node.key))
            return false;
        for (const std::string& child : node.children)
            if (IsCategoryKey(child))
                return false;
    }
    return true;
}

int16_t NextArchiveSort(int16_t sort)
{
    // -1 counts as 0, so the first step from it gives 1. From there the order goes 1, 2, 0 and
    // round again; any other value comes back unchanged.
    if (sort == -1)
        sort = 0;
    switch (sort) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 0;
    default: return sort;
    }
}

} // namespace kel
