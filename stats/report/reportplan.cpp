/*
 * Defines the report's entries and turns the user's selection into an ordered list of sections.
 * The catalogue is built once, and an entry's place in it is also the number of its choice flag,
 * so the list shown and the flags both depend on its order. A request is tested by
 * CheckReportRequest, and PlanReport then walks the tables and seats without repeating that test.
 */
#include "stats/report/reportplan.h"

#include <set>

#include "records/usersettings.h"
#include "stats/window/catalogue.h"

namespace kel {

namespace {

struct BandText {
    const char* band;
    const char* prefix;
};
// The order here fixes the catalogue positions, and with them which saved flag belongs to which
// table. Moving a band would attach stored choices to other tables.
const BandText kBands[] = {{"Won/Lost", "Won/Lost: "}, {"Percent", "Percent: "}, {"Streaks", "Misc: "},
                           {"Dealt", "Dealt: "},       {"Cumulative", "Cumulative: "}};

} // namespace

const std::vector<ReportListItem>& ReportCatalogue()
{
    static const std::vector<ReportListItem> items = [] {
        std::vector<ReportListItem> out;
        out.push_back({0, "Configuration", "", "", kConfigurationSection});
        out.push_back({1, "Summary", "", "Summary Chart", 0});
        for (const BandText& b : kBands)
            for (const TablePopup& p : TablePopups()) {
                if (std::string(p.band) != b.band)
                    continue;
                for (const std::string& tool : p.tools) {
                    if (tool == "Reverse")
                        continue;
                    const TableEntry* e = FindTableTool(tool);
                    // Taken after "Reverse" is skipped, so that tool uses up no number; the first
                    // tool kept gets 2, after Configuration and Summary.
                    const int position = static_cast<int>(out.size());
                    out.push_back({position, b.prefix + tool, b.band, tool, e ? e->type : 0});
                }
            }
        return out;
    }();
    return items;
}

std::vector<ReportListItem> ReportList(const std::function<bool(const std::string&, const std::string&)>& enabled)
{
    std::vector<ReportListItem> out;
    // With no `enabled` function every entry is listed. Filtered entries keep their catalogue
    // position, so positions in the result can have gaps.
    for (const ReportListItem& item : ReportCatalogue())
        if (item.band.empty() || !enabled || enabled(item.band, item.tool))
            out.push_back(item);
    return out;
}

bool ReportChosen(const UserSettingsRecord& settings, const ReportListItem& item)
{
    // An entry at position 71 or beyond has no flag: it reads as not chosen, and SetReportChosen
    // ignores it.
    return item.position >= 0 && item.position < kReportFlagCount && settings.ReportTables(item.position);
}

void SetReportChosen(UserSettingsRecord& settings, const ReportListItem& item, bool on)
{
    if (item.position >= 0 && item.position < kReportFlagCount)
        settings.setReportTables(item.position, on);
}

std::string CheckReportRequest(const ReportRequest& request)
{
    bool seat = false;
    for (bool s : request.seats)
        seat = seat || s;
    if (!seat)
        return "You have not selected any seats";
    if (request.chosen.empty())
        return "You have not selected any reports";
    return {};
}

std::vector<ReportStep> PlanReport(const ReportRequest& request)
{
    std::vector<ReportStep> steps;
    std::set<int> done;
    std::vector<const ReportListItem*> tables;
    for (const ReportListItem& item : request.chosen) {
        if (item.tableType == kConfigurationSection) {
            // Only configuration steps are added in this loop, so the test also drops a second
            // configuration entry.
            if (steps.empty())
                steps.push_back({kConfigurationSection, -1, ""});
        } else {
            tables.push_back(&item);
        }
    }
    auto output = [&](const ReportListItem& item, int seat) {
        const int type = item.tableType;
        // With the Summary chosen for seats 0, 2 and 7, seat 0 is written, seat 2 is skipped and
        // seat 7 is written. Types 16 and 17 keep the first ticked seat reached.
        if (done.count(type) && ((type == 0 && seat != 7) || type == 16 || type == 17))
            return;
        done.insert(type);
        steps.push_back({type, seat, item.tool});
    };
    if (!request.byTable) {
        for (int seat = 0; seat < 8; ++seat)
            if (request.seats[seat])
                for (const ReportListItem* item : tables)
                    output(*item, seat);
    } else {
        for (const ReportListItem* item : tables)
            for (int seat = 0; seat < 8; ++seat)
                if (request.seats[seat])
                    output(*item, seat);
    }
    return steps;
}

} // namespace kel
