#pragma once
// The batch window's work without the window: a batch file (*.btc, BatchList) being edited, the
// list of its entries as the window shows them, and the arming of a batch run. The entries live
// in the program's batch list (the run driver reads them while a batch runs), so they outlive
// the window; the open file and the shown list belong to one window's life.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "records/usersettings.h"

namespace kel {

namespace fs = std::filesystem;

inline constexpr const char* kBatchOpenFirst = "Open or Create a batch file first.";
inline constexpr const char* kBatchFull = "A batch holds at most 200 configurations; this one is full.";
inline constexpr const char* kBatchNoneLoaded = "Open a Batch File";
inline constexpr const char* kBatchNoJobs = "No batch jobs";
inline constexpr const char* kBatchClearQuestion = "Are you sure you want to clear all of the entries?";

// Why a batch cannot run configuration `name` of `dataFolder` as its own Start would, "" when it
// can: a damaged configuration, the Vantor It! or index-generator simulator (each starts from its
// own window), or what Start would refuse in it (Start's own reason), the launch's checks of the
// shoe's cards and of the rounds dealt per shoe among them, all read from its files.
std::string BatchEntryRefusal(const fs::path& dataFolder, const std::string& name);

class BatchEditor {
public:
    // Entry n (1..200) of `entries` is a configuration name, empty when unused; entry 0 is unused.
    explicit BatchEditor(std::array<std::string, 201>& entries) : entries_(entries) {}

    bool FileOpen() const { return !file_.empty(); }
    const fs::path& File() const { return file_; }
    // The entries shown, in entry order.
    const std::vector<std::string>& Items() const { return items_; }

    // "open": reads the batch file (a file that does not exist yet gives an empty batch, made on
    // the next save) and lists its used entries. A damaged file is refused (ReadBatchList) and
    // leaves no file open, so nothing is listed from it or saved over it.
    Status Open(const fs::path& file);
    // "new": an empty batch for `file`, written on the next save.
    void New(const fs::path& file);
    // "Clear": every entry unused and the list empty; the file keeps its entries until the next save.
    void Clear();
    // A click on a configuration: added after the last used entry. Refused while no batch file is
    // open and once entry 200 is used.
    Status Add(std::string_view configName);
    // Writes the entries as record 1 of the open batch file (whole, or not at all). Nothing to do
    // while no file is open.
    Status Save() const;
    // "Run Batch": refused while entry 1 is unused or the list is empty; otherwise the settings
    // record is armed (BatchOn 1, SimName entry 1, BatchCount the entries listed, BatchFile the
    // file's path, or its name alone when the path does not fit the field's 64 characters). The
    // caller writes the settings record.
    Status Arm(UserSettingsRecord& settings) const;
    // Before a batch is armed: every entry the batch would run (entries 1, 2, ... up to the first
    // unused one) names a configuration of `dataFolder` that opens undamaged and that a batch can
    // run as its own Start would. The Vantor It! and index-generator simulators start from their
    // own windows, so an entry set to either is refused, by number and name, with the reason. An
    // entry that Start would refuse (its seats' strategy or betting files, its rules, its hand
    // shuffle) is refused with Start's own reason, read from the entry's files.
    Status CheckEntries(const fs::path& dataFolder) const;
    // What the runs of entries 2, 3, ... will bring into range in their configurations
    // (BringIntoPlayableRange), one notice a configuration, and the runs of each entry's MultiSim
    // set that burn fewer than its Burn Cards (multisim::SetBurnNotice), said at Run Batch: the
    // batch then runs unattended, and entry 1's configuration says its own changes when the batch
    // opens it. "" when none.
    std::string PlayableRangeNotices(const fs::path& dataFolder) const;

private:
    std::array<std::string, 201>& entries_;
    fs::path file_;
    std::vector<std::string> items_;
};

} // namespace kel
