#pragma once
// Which sections a report holds and in which order: the entries of the report list, the choice
// flags kept for them in the settings record, and the walk over tables and seats.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace kel {

class UserSettingsRecord;

inline constexpr int kConfigurationSection = -1;
inline constexpr int kReportFlagCount = 71;

// One entry of the report list. `position` is the entry's place in the full catalogue of
// entries (every tool enabled) and names its choice flag, so a tool that a run disables never
// moves another table onto its flag.
struct ReportListItem {
    int position = 0;
    std::string text;      // "Configuration", "Summary", "Won/Lost: True Count Won/Lost", ...
    std::string band;      // band of the tool; empty for the first two
    std::string tool;      // the tool's name; "Summary Chart" for the Summary
    int tableType = 0;     // kConfigurationSection for "Configuration"
};

// Every entry: "Configuration", "Summary", then the tools of the bands "Won/Lost", "Percent",
// "Streaks" (shown as "Misc: "), "Dealt" and "Cumulative" in band order ("Reverse" left out).
const std::vector<ReportListItem>& ReportCatalogue();

// The entries the list shows: the first two and each whose tool is enabled.
std::vector<ReportListItem> ReportList(const std::function<bool(const std::string& band, const std::string& tool)>& enabled);

// The choice flags of the settings record, by catalogue position.
bool ReportChosen(const UserSettingsRecord& settings, const ReportListItem& item);
void SetReportChosen(UserSettingsRecord& settings, const ReportListItem& item, bool on);

struct ReportRequest {
    std::vector<ReportListItem> chosen; // selected entries, in list order
    std::array<bool, 8> seats{};        // seat box i both shown and ticked
    bool byTable = false;               // "Report Type" order: tables outside, seats inside
};

struct ReportStep {
    int tableType = 0;  // kConfigurationSection for the configuration section
    int seat = -1;      // 0..7 (7 the totals); -1 for the configuration section
    std::string tool;   // the entry's tool, which the window chooses before the section
};

// The refusal of a request ("You have not selected any seats" / "... any reports"); empty when
// the request can be made.
std::string CheckReportRequest(const ReportRequest& request);

// The sections in order: the configuration first when chosen, then the tables by seat or by
// table. The Summary is written once for the seats 1..7 (again for the totals), the tables 16
// and 17 once in all.
std::vector<ReportStep> PlanReport(const ReportRequest& request);

} // namespace kel
