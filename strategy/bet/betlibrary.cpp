/*
 * Builds the tree of betting strategies that the library page lists, and manages the numbers and
 * files behind it. BetTree puts in the folders, then the built-in catalogue entries when they are
 * wanted, and last the sambet files of the data folder that can be read as records. A node's key
 * is its strategy number as text, which BetKey turns back into a number and DeleteBetStrategy into
 * a file name. NextBetStrategyNo checks the folder itself before giving out a number, so it
 * doesn't depend on a tree built earlier.
 */
#include "strategy/bet/betlibrary.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "data/catalogue.h"
#include "records/betstrategy.h"

namespace kel::bet {

using play::TreeNode;

namespace {

bool AllDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The number part of "sambet<digits>.zr" in any letter case.
std::optional<std::string> NumberText(std::string_view file)
{
    // Ten characters is the shortest match: six for the prefix, one digit and three for the
    // extension. The length test comes first so that both substr calls stay in range.
    if (file.size() < 10 || !EqualsNoCase(file.substr(0, 6), "sambet") ||
        !EqualsNoCase(file.substr(file.size() - 3), ".zr"))
        return std::nullopt;
    // The 9 is prefix plus extension: "sambet12.zr" has 11 characters, which leaves the 2 digits
    // "12".
    std::string_view digits = file.substr(6, file.size() - 9);
    if (!AllDigits(digits))
        return std::nullopt;
    return std::string(digits);
}

// The value of a digit string, saturated so a long run of digits can't wrap.
long DigitValue(std::string_view digits)
{
    long v = 0;
    for (char c : digits) {
        v = v * 10 + (c - '0');
        // Checked after every digit, so v is at most 1000000 before the next multiplication and
        // the result fits even a 32-bit long.
        if (v > 1000000)
            return 1000000;
    }
    return v;
}

// Collects nodes in insertion order and keeps the first one for each key; a later node with the
// same key is dropped silently.
class Nodes {
public:
    void add(TreeNode n)
    {
        if (keys_.insert(n.key).second)
            nodes_.push_back(std::move(n));
    }
    void folder(const std::string& key, const std::string& parent, bool expanded, bool sorted = false)
    {
        add({key, key, parent, play::kGroupPicture, play::kSelectedPicture, expanded, sorted});
    }
    void strategy(const std::string& key, const std::string& text, const std::string& parent)
    {
        add({key, text, parent, play::kStrategyPicture, play::kSelectedPicture, false, false});
    }
    std::vector<TreeNode> take() { return std::move(nodes_); }

private:
    std::vector<TreeNode> nodes_;
    std::set<std::string> keys_;
};

// Appends node indices depth first, each parent ahead of its children, following the order
// ShownChildren gives.
void Visit(const std::vector<TreeNode>& nodes, int parent, std::vector<int>& order)
{
    for (int i : play::ShownChildren(nodes, parent)) {
        order.push_back(i);
        Visit(nodes, i, order);
    }
}

} // namespace

// Leading zeros are accepted, so "007" gives 7. "32768" is refused because it doesn't fit the
// 16-bit number, and so are folder names, which aren't all digits.
std::optional<int16_t> BetKey(std::string_view key)
{
    if (!AllDigits(key))
        return std::nullopt;
    const long v = DigitValue(key);
    if (v > INT16_MAX)
        return std::nullopt;
    return static_cast<int16_t>(v);
}

std::vector<TreeNode> BetTree(const fs::path& folder, const BetTreeOptions& options)
{
    Nodes b;
    b.add({kBetRootKey, kBetRootKey, "", play::kGroupPicture, play::kNoPicture, true, false});
    // These go in before the folder is scanned, so a file whose digits equal a built-in key can't
    // replace that entry.
    if (EqualsNoCase(options.currentCommand, "new") || options.attachMode) {
        b.folder(kStandardFolder, kBetRootKey, false);
        b.folder(kAdvancedFolder, kBetRootKey, false);
        for (const auto& e : catalogue::BettingStrategies())
            b.strategy(std::to_string(e.number), std::string(e.caption), std::string(e.folder));
    }
    if (options.userStratTree)
        b.folder(kMultiDepthFolder, kBetRootKey, EqualsNoCase(options.currentCommand, "open"), true);
    b.folder(kUserFolder, kBetRootKey, true, true);

    std::error_code ec;
    // The error_code forms don't throw: a folder that can't be opened or read further ends the
    // loop, and the nodes gathered so far are still returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        const std::optional<std::string> key = NumberText(file);
        if (!key)
            continue;
        const long n = DigitValue(*key);
        if (!ListedNumber(n))
            continue;
        // A file that can't be read as a record is left out; the listing goes on.
        BetStrategyRecord rec;
        // On failure file_size returns the largest possible value, which passes the length test;
        // checking fe afterwards catches that case.
        std::error_code fe;
        if (!fs::is_regular_file(it->path(), fe) || fs::file_size(it->path(), fe) < BetStrategyRecord::kLength || fe ||
            !ReadRecord(it->path(), 1, rec))
            continue;
        // A whole record with a field out of range is listed by its file name, so it can be
        // deleted; opening or attaching it says what is wrong.
        if (!CheckBetStrategy(rec)) {
            b.strategy(*key, file + " (cannot be read)", kUserFolder);
            continue;
        }
        const bool multi = rec.MultiDepth() == -1;
        if (multi && !options.userStratTree)
            continue;
        if (n <= 26 && EqualsNoCase(rec.text(BetStrategyRecord::kStratName, 8), "Strategy"))
            continue;
        std::string caption = rec.StratName();
        if (options.showFiles)
            caption += " [" + file + "]";
        // The key keeps the digits as the file has them, zeros included, so that deletion can
        // rebuild the same name.
        b.strategy(*key, caption, multi ? kMultiDepthFolder : kUserFolder);
    }
    return b.take();
}

// Returns an index into nodes, not a position in the shown order, or -1 when no visited node has
// that key.
int BetNodeOfNumber(const std::vector<TreeNode>& nodes, int number)
{
    std::vector<int> order;
    Visit(nodes, -1, order);
    const std::string key = std::to_string(number);
    for (int i : order)
        if (EqualsNoCase(nodes[static_cast<size_t>(i)].key, key))
            return i;
    return -1;
}

Status NextBetStrategyNo(const fs::path& folder, int16_t& lastBetNo)
{
    // The sum is computed as int, so it can't overflow int16_t. lastBetNo changes only when a free
    // number is found.
    for (int n = std::max<int>(lastBetNo + 1, kFirstNewBetNo); n < kFirstBuiltInBetNo; ++n) {
        // A number whose file is there belongs to a strategy already: giving it out would write
        // the new strategy over it.
        if (ExistsInFolder(folder, "sambet" + std::to_string(n) + ".zr"))
            continue;
        lastBetNo = static_cast<int16_t>(n);
        return Status::Ok();
    }
    return Status::Error("There is no free number for a new betting strategy: user strategies are numbered " +
                         std::to_string(kFirstNewBetNo) + " to " + std::to_string(kFirstBuiltInBetNo - 1) +
                         ". Delete a user strategy you no longer need.");
}

Status DeleteBetStrategy(const fs::path& folder, std::string_view key)
{
    const std::optional<int16_t> n = BetKey(key);
    if (!n)
        return Status::Error("Select a strategy from the list before hitting DELETE.");
    if (*n >= kFirstBuiltInBetNo)
        return Status::Error("The included strategies cannot be deleted.");
    const std::string name = "sambet" + std::string(key) + ".zr";
    if (!IsBareName(name))
        return Status::Error("\"" + name + "\" is not a file name of the data folder.");
    const fs::path file = ResolveInFolder(folder, name);
    std::error_code ec;
    // remove returns false without an error when the file doesn't exist, hence the two endings of
    // the message.
    if (!fs::remove(file, ec) || ec)
        return Status::Error("Strategy file " + name + " could not be deleted" +
                             (ec ? ": " + ec.message() : std::string(": it is no longer there.")));
    return Status::Ok();
}

} // namespace kel::bet
