#include "records/usersettings.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "base/datafolder.h"

namespace kel {

namespace {
// Byte offset of flag n, or 0 when n is not a flag number.
size_t flagOffset(int n)
{
    if (n >= 0 && n < 100)
        return UserSettingsRecord::kFlags1Offset + static_cast<size_t>(n);
    if (n >= 100 && n <= UserSettingsRecord::kFlagMax)
        return UserSettingsRecord::kFlags2Offset + static_cast<size_t>(n - 100);
    return 0;
}
} // namespace

int16_t UserSettingsRecord::GetFlag(int n) const
{
    size_t off = flagOffset(n);
    return off != 0 && ch(off) == 'Y' ? -1 : 0;
}

void UserSettingsRecord::SetFlag(int n, int value)
{
    if (size_t off = flagOffset(n))
        setCh(off, value == -1 ? 'Y' : 'N');
}

char UserSettingsRecord::FlagChar(int n) const
{
    size_t off = flagOffset(n);
    return off != 0 ? ch(off) : '\0';
}

std::string SettingsDamage(const UserSettingsRecord& us)
{
    using R = UserSettingsRecord;
    auto outside = [](const std::string& what, long long v, long long lo, long long hi) -> std::string {
        if (v >= lo && v <= hi)
            return {};
        return what + " is " + std::to_string(v);
    };
    // Counters, codes and switches: (what, value of element i, elements, lowest, highest). Switches
    // the program writes as -1/0 are taken in any of -1, 0 and 1, as readers test them against 0.
    struct Range {
        const char* what;
        long long (*value)(const R&, size_t);
        size_t count;
        long long lo, hi;
    };
    static const Range kRanges[] = {
        // -1 while a report prints the configuration pages.
        {"the statistics table last shown", [](const R& r, size_t) -> long long { return r.StatsTableType(); }, 1, -1, 210},
        {"the old configuration's number", [](const R& r, size_t) -> long long { return r.OldSetupNo(); }, 1, 0, 98},
        {"the mark of converted old files", [](const R& r, size_t) -> long long { return r.ConvertedOld(); }, 1, -1, 0},
        {"the mark of an outside run", [](const R& r, size_t) -> long long { return r.ExternalRun(); }, 1, -1, 1},
        {"the display mode", [](const R& r, size_t) -> long long { return r.DisplayMode(); }, 1, 0, 3},
        {"the deck class", [](const R& r, size_t) -> long long { return r.DeckClass(); }, 1, 0, 8},
        {"an end of the index range", [](const R& r, size_t i) -> long long { return r.IndexRange(i); }, 2, -99, 99},
        {"the report orientation", [](const R& r, size_t) -> long long { return r.ReportOrientation(); }, 1, 0, 1},
        {"the report order", [](const R& r, size_t) -> long long { return r.ReportSortBy(); }, 1, 0, 1},
        {"the report's seat titles", [](const R& r, size_t) -> long long { return r.ReportBySeat(); }, 1, 0, 1},
        {"the report descriptions switch", [](const R& r, size_t) -> long long { return r.ReportDescriptions(); }, 1, -1, 1},
        {"the small report type switch", [](const R& r, size_t) -> long long { return r.SmallReportFont(); }, 1, -1, 1},
        // The strategy counters only grow, by one a strategy, up to what their 16 bits hold: the
        // index generator takes the next playing-strategy number past 19999 too.
        {"the last user playing-strategy number", [](const R& r, size_t) -> long long { return r.LastUserStratNo(); }, 1, 0, INT16_MAX},
        {"the batch entry running", [](const R& r, size_t) -> long long { return r.BatchOn(); }, 1, 0, 200},
        {"the last user betting-strategy number", [](const R& r, size_t) -> long long { return r.LastBetStratNo(); }, 1, 0, INT16_MAX},
        {"the chart style", [](const R& r, size_t) -> long long { return r.ChartFlat(); }, 1, -1, 1},
        {"the number of batch entries", [](const R& r, size_t) -> long long { return r.BatchCount(); }, 1, 0, 200},
        {"the archive counter", [](const R& r, size_t) -> long long { return r.ArchiveCount(); }, 1, 0, kLastArchiveNumber},
        // 0 with row labels, 1 linked to the worksheet, 2 data only.
        {"the chart paste mode", [](const R& r, size_t) -> long long { return r.ChartPasteMode(); }, 1, 0, 2},
        // 9999 after an abort; a set of more runs counts past it.
        {"the MultiSim run in progress", [](const R& r, size_t) -> long long { return r.BatchIndex(); }, 1, 0, INT16_MAX},
        {"the colour warning mark", [](const R& r, size_t) -> long long { return r.ColourWarned(); }, 1, -1, 1},
        {"the last multi-strategy number", [](const R& r, size_t) -> long long { return r.LastMultiStratNo(); }, 1, 0, INT16_MAX},
        {"a mark of the assistant", [](const R& r, size_t i) -> long long { return r.AssistantSeen(i); }, 61, -1, 1},
        {"the sound switch", [](const R& r, size_t) -> long long { return r.SoundOff(); }, 1, -1, 1},
        {"the grey colours switch", [](const R& r, size_t) -> long long { return r.GreyColours(); }, 1, -1, 1},
        {"the HTML help switch", [](const R& r, size_t) -> long long { return r.HtmlHelp(); }, 1, -1, 1},
        {"the page transitions switch", [](const R& r, size_t) -> long long { return r.NoTransitions(); }, 1, -1, 1},
        {"the archive sort order", [](const R& r, size_t) -> long long { return r.ArchiveView(); }, 1, -1, 2},
        {"the Vantor bankroll", [](const R& r, size_t) -> long long { return r.VantorBankroll(); }, 1, 0, INT32_MAX},
        {"the current shuffle", [](const R& r, size_t) -> long long { return r.ShuffleNo(); }, 1, 0, INT16_MAX},
        {"the grab default mode", [](const R& r, size_t) -> long long { return r.GrabMode(); }, 1, 0, 1},
        {"the grab default plus or minus", [](const R& r, size_t) -> long long { return r.GrabPlusMinus(); }, 1, 0, 26},
        {"the cards per top strip", [](const R& r, size_t) -> long long { return r.TopStripCards(); }, 1, 0, 26},
        {"the cards per bottom strip", [](const R& r, size_t) -> long long { return r.BottomStripCards(); }, 1, 0, 26},
        {"the strip default plus or minus", [](const R& r, size_t) -> long long { return r.StripPlusMinus(); }, 1, 0, 6},
        {"the plug default mode", [](const R& r, size_t) -> long long { return r.PlugMode(); }, 1, 0, 1},
        {"the plug default plus or minus", [](const R& r, size_t) -> long long { return r.PlugPlusMinus(); }, 1, 0, 26},
        {"the riffle default plus or minus", [](const R& r, size_t) -> long long { return r.RifflePlusMinus(); }, 1, 0, 26},
        {"the riffle default amount", [](const R& r, size_t) -> long long { return r.RiffleAmount(); }, 1, 0, 26},
        {"the neat piles switch", [](const R& r, size_t) -> long long { return r.NeatPiles(); }, 1, -1, 1},
        {"a riffle percentage", [](const R& r, size_t i) -> long long { return r.RifflePercent(i); }, 4, 0, 100},
        {"the last user shuffle number", [](const R& r, size_t) -> long long { return r.LastShuffleNo(); }, 1, 0, INT16_MAX},
        {"a Vantor column switch", [](const R& r, size_t i) -> long long { return r.VantorColumns(i); }, 20, -1, 1},
        {"a summary column switch", [](const R& r, size_t i) -> long long { return r.SummaryColumns(i); }, 20, -1, 1},
        {"a riffle end percentage", [](const R& r, size_t i) -> long long { return r.RiffleEndPercent(i); }, 4, 0, 100},
    };
    for (const Range& range : kRanges)
        for (size_t i = 0; i < range.count; ++i)
            if (std::string why = outside(range.what, range.value(us, i), range.lo, range.hi); !why.empty())
                return why;

    // Numbers the Vantor viewer computes with.
    for (size_t i = 0; i < 11; ++i)
        if (!std::isfinite(us.VantorSimplify(i)))
            return "a Vantor simplify level is not a number";
    if (!std::isfinite(us.VantorRisk()) || us.VantorRisk() < 0 || !std::isfinite(us.VantorKelly()) || us.VantorKelly() < 0)
        return "the Vantor risk or Kelly factor is not a number of zero or more";

    // Y/N fields: "Y", "N", a blank, or a code-0 character never written.
    struct Marks {
        const char* what;
        size_t off, count;
    };
    static const Marks kMarks[] = {
        {"an option flag", R::kFlags1Offset, 100},
        {"an option flag", R::kFlags2Offset, 161},
        {"a report option", 419, 8},       // ReportOptions
        {"a report table choice", 671, 71}, // ReportTables
    };
    for (const Marks& m : kMarks)
        for (size_t i = 0; i < m.count; ++i)
            if (const char c = us.ch(m.off + i); c != 'Y' && c != 'N' && c != ' ' && c != '\0')
                return std::string(m.what) + " holds the character code " + std::to_string(static_cast<uint8_t>(c));

    // Texts: characters the keyboard gives, up to the code-0 byte that ends a text written short.
    const std::pair<const char*, std::string> texts[] = {
        {"the configuration name", us.SimName()},
        {"the chart last shown", us.LastChartKey()},
        {"the batch file name", us.BatchFile()},
        {"the online service's user name", us.ServiceUser()},
        {"the online service's password", us.LegacyServicePassword()},
        {"the Vantor archive last opened", us.VantorArchive()},
    };
    for (const auto& [what, text] : texts)
        for (const char c : text)
            if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F)
                return std::string(what) + " holds the character code " + std::to_string(static_cast<uint8_t>(c));
    // The configuration's files are named after it.
    if (const std::string name = us.SimName(); !name.empty() && !IsBareName(name))
        return "the configuration name \"" + name + "\" is no file name";
    return {};
}

void UserSettingsRecord::clearServicePassword()
{
    std::memset(raw().data() + kServicePasswordOffset, 0, kServicePasswordWidth);
}

Status SaveSettings(OpenRecordFile& file1, const UserSettingsRecord& settings)
{
    if (!file1.isOpen())
        return Status::Error("The settings file is not open.");
    return file1.write(SettingsRecNo, settings);
}

} // namespace kel
