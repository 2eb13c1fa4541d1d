#include "configlib/batch.h"

#include <algorithm>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "records/batchlist.h"
#include "records/configfiles.h"
#include "setup/multisim.h"
#include "setup/setupconv.h"
#include "ui/helpers.h"
#include "setup/startrun.h"

namespace kel {

namespace {

// The simulator types (list index of the Setup page's simulator box) a batch cannot run.
constexpr int kBatchVantorType = 2, kBatchIndexGenType = 3;

} // namespace

Status BatchEditor::Open(const fs::path& file)
{
    file_ = file;
    items_.clear();
    for (std::string& e : entries_)
        e.clear();
    std::error_code ec;
    if (!fs::exists(file, ec))
        return Status::Ok();
    BatchList list;
    if (Status s = ReadBatchList(file, list); !s) {
        // A damaged file is not open: no save writes the window's list over it.
        file_.clear();
        return s;
    }
    for (int i = 1; i <= BatchList::kEntries; ++i) {
        if (!list.EntryUsed(i))
            continue;
        entries_[static_cast<size_t>(i)] = list.Entry(i);
        items_.push_back(list.Entry(i));
    }
    return Status::Ok();
}

void BatchEditor::New(const fs::path& file)
{
    file_ = file;
    Clear();
}

void BatchEditor::Clear()
{
    items_.clear();
    for (std::string& e : entries_)
        e.clear();
}

Status BatchEditor::Add(std::string_view configName)
{
    if (!FileOpen())
        return Status::Error(kBatchOpenFirst);
    // After the last used entry, so an entry kept after a gap is never written over.
    int last = 0;
    for (int i = 1; i <= BatchList::kEntries; ++i)
        if (!entries_[static_cast<size_t>(i)].empty())
            last = i;
    if (last >= BatchList::kEntries)
        return Status::Error(kBatchFull);
    BatchList cut;
    cut.setEntry(1, configName);
    entries_[static_cast<size_t>(last + 1)] = cut.Entry(1);
    items_.push_back(cut.Entry(1));
    return Status::Ok();
}

Status BatchEditor::Save() const
{
    if (!FileOpen())
        return Status::Ok();
    BatchList list;
    for (int i = 1; i <= BatchList::kEntries; ++i)
        if (!entries_[static_cast<size_t>(i)].empty())
            list.setEntry(i, entries_[static_cast<size_t>(i)]);
    // The file holds this one record: it is replaced whole.
    return WriteFileAtomic(file_, std::span<const uint8_t>(list.raw()));
}

Status BatchEditor::Arm(UserSettingsRecord& settings) const
{
    if (entries_[1].empty())
        return Status::Error(kBatchNoneLoaded);
    if (items_.empty())
        return Status::Error(kBatchNoJobs);
    settings.setBatchOn(1);
    settings.setSimName(entries_[1]);
    settings.setBatchCount(static_cast<int16_t>(items_.size()));
    // The field holds 64 characters: a longer path would lose its end, the file's name, which
    // is what the archive shows of it; the name alone is kept then.
    const std::string path = file_.string();
    settings.setBatchFile(path.size() <= 64 ? path : file_.filename().string());
    return Status::Ok();
}

std::string BatchEntryRefusal(const fs::path& dataFolder, const std::string& name)
{
    SimParamRecord param;
    if (Status s = CheckConfiguration(dataFolder, name, &param); !s)
        return s.message();
    if (param.SimType() == kBatchVantorType)
        return "its simulator is Vantor It!, which runs from the Vantor It! Setup window, not in a batch. Take it out "
               "of the batch or change its simulator.";
    if (param.SimType() == kBatchIndexGenType)
        return "its simulator is ZeZurir, the index generator, which starts with Start Gen on its Setup page, not in "
               "a batch. Take it out of the batch or change its simulator.";
    // What Start would refuse in this configuration, with Start's own reason.
    if (std::string no = setup::ConfigurationRefusal(dataFolder, name); !no.empty())
        return no;
    // And what its launch checks on the Setup page the configuration's records fill: the cards of
    // a modified shoe (a shoe of 1 to 8 decks always passes), and the rounds dealt per shoe for the
    // seats the page shows. A deck count of 0 leaves the page's spinner as it was: not judged here.
    const int shoeCards = setup::ShoeCardsOf(param);
    if (param.PayoffSwitch(23) != 0) // "Use modified shoe"
        if (std::string no = setup::ShoeSizeRefusal(shoeCards); !no.empty())
            return no;
    // A MultiSim set whose slots cannot be counted (a step of 0), or whose runs the Setup page
    // cannot hold, as its start refuses it.
    if (std::string problem; MultiSimCount(param, &problem) <= 1 && !problem.empty())
        return problem;
    SimSetupRecord seats;
    const ConfigReadResult r = ReadConfigRecords(dataFolder, name, param, seats);
    if (!r.status)
        return r.status.message();
    if (std::string no = multisim::SetRefusal(param, seats); !no.empty())
        return no;
    if (param.Decks() < 1)
        return {};
    // The seat tabs as the Setup page shows them: its players' spinner holds the seat record's
    // count (the main record's without a seat record).
    const int seatTabs = setup::SeatTabsOf(param.SimType(), r.setupRead ? seats.Players() : param.Players());
    if (std::string no = setup::BurnCardsRefusal(param, seatTabs); !no.empty())
        return no;
    return setup::RoundsPerShoeRefusal(param.Decks(), seatTabs, param.RoundsPerShoe());
}

Status BatchEditor::CheckEntries(const fs::path& dataFolder) const
{
    for (int i = 1; i <= BatchList::kEntries; ++i) {
        const std::string& entry = entries_[static_cast<size_t>(i)];
        // The run stops at the first unused entry or one that begins with a blank.
        if (entry.empty() || entry[0] == ' ' || entry[0] == '\0')
            break;
        const std::string name = TrimField(entry);
        const std::string which = "Batch entry " + std::to_string(i) + ", \"" + name + "\": ";
        std::error_code ec;
        if (!IsBareName(name) || !fs::exists(ResolveInFolder(dataFolder, name + kConfigParamExt), ec))
            return Status::Error(which + "there is no such configuration. Take it out of the batch.");
        if (Status s = CheckConfiguration(dataFolder, name); !s)
            return Status::Error("Batch entry " + std::to_string(i) + ": " + s.message());
        if (std::string no = BatchEntryRefusal(dataFolder, name); !no.empty())
            return Status::Error(which + no);
    }
    return Status::Ok();
}

std::string BatchEditor::PlayableRangeNotices(const fs::path& dataFolder) const
{
    std::vector<std::string> told;
    std::string notices;
    for (int i = 1; i <= BatchList::kEntries; ++i) {
        const std::string& entry = entries_[static_cast<size_t>(i)];
        if (entry.empty() || entry[0] == ' ' || entry[0] == '\0')
            break;
        const std::string name = TrimField(entry);
        if (std::find(told.begin(), told.end(), name) != told.end())
            continue;
        told.push_back(name);
        SimParamRecord param;
        SimSetupRecord setup;
        const ConfigReadResult r = ReadConfigRecords(dataFolder, name, param, setup);
        if (i > 1 && !r.changed.empty())
            notices += (notices.empty() ? "" : "\n") + r.changed;
        if (!r.opened)
            continue;
        if (const std::string burn = multisim::SetBurnNotice(param, setup); !burn.empty())
            notices += (notices.empty() ? "" : "\n") + ("The configuration \"" + name + "\": " + burn);
    }
    return notices;
}

} // namespace kel
