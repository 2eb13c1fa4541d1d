#include "app/startup.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <system_error>

#include "ui/helpers.h"
#include "base/datafolder.h"
#include "base/recordfile.h"
#include "records/archivelog.h"

namespace kel {

bool HasVantorSwitch(std::string_view commandLine)
{
    return commandLine.find("/QV") != std::string_view::npos;
}

void SetProgramMode(ProgramState& st, std::string_view commandLine)
{
    st.CommandLine = std::string(commandLine);
    st.VantorMode = HasVantorSwitch(commandLine) ? -1 : 0;
    st.HelpFileName = st.VantorMode ? "zrqv.hlp" : "kelvane.hlp";
    st.AppTitle = "Kelvane";
}

std::string LocationValue(std::string folder)
{
    static constexpr std::string_view kShort = "PROGRA~1";
    static constexpr std::string_view kLong = "Program Files";
    for (size_t p = folder.find(kShort); p != std::string::npos; p = folder.find(kShort, p + kLong.size()))
        folder.replace(p, kShort.size(), kLong);
    return folder;
}

int16_t ScreenClassFor(int heightPixels)
{
    if (heightPixels == 600)
        return 1;
    if (heightPixels < 768 || heightPixels > 2000)
        return 0;
    return 2;
}

namespace {

// Flag n of the two Y/N arrays, written as the fresh-file initialisation writes it.
void SetFlagChar(UserSettingsRecord& us, int n, char c)
{
    if (n < 100)
        us.setCh(UserSettingsRecord::kFlags1Offset + n, c);
    else
        us.setCh(UserSettingsRecord::kFlags2Offset + (n - 100), c);
}

bool StartsWithUser(const std::string& rawName)
{
    return rawName.compare(0, 5, "User ") == 0;
}

// Reads record 1 of an old file into `rec`; false when the file is missing or unreadable.
template <typename Rec>
bool ReadOld(const fs::path& folder, const std::string& name, Rec& rec)
{
    if (!ExistsInFolder(folder, name))
        return false;
    Rec tmp;
    if (!ReadRecord(ResolveInFolder(folder, name), 1, tmp))
        return false;
    rec = tmp;
    return true;
}

template <typename Rec>
void WriteConverted(const fs::path& folder, const std::string& name, const Rec& rec)
{
    // A target that cannot be written is skipped like an unreadable source.
    (void)WriteRecord(ResolveInFolder(folder, name), 1, rec);
}

std::string TwoDigits(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

} // namespace

void UpgradeOldStrategy(StrategyRecord& rec)
{
    constexpr size_t first = StrategyRecord::kPointValues;
    constexpr size_t second = StrategyRecord::kBlackPointValues;
    if (rec.i16(first, 7) != 10000)
        return;
    for (size_t i = 1; i <= 10; ++i)
        rec.setI16(second, i, rec.i16(first, i));
    rec.setI16(StrategyRecord::kRedBlack, -1);
    rec.setI16(first, 7, 10);
    rec.setI16(second, 7, 0);
}

void SetFirstStartValues(UserSettingsRecord& us)
{
    us.setIndexRange(0, 99);
    us.setIndexRange(1, -99);
    us.setLastChartKey("Summary Chart");
    us.setConvertedOld(-1);
    us.setLastUserStratNo(110);
}

UserSettingsRecord DefaultSettings(const fs::path& dataFolder)
{
    UserSettingsRecord us;
    SetFirstStartValues(us);
    // The counters go on from the highest number the folder's files use, so that a number handed
    // out next (the index generator takes the playing-strategy counter plus one as it is) names
    // no file the user already has.
    int32_t play = us.LastUserStratNo(), multi = 0, bet = 0, shuffle = 0;
    auto raise = [](int32_t& counter, std::optional<int32_t> n, int32_t lo, int32_t hi) {
        if (n && *n >= lo && *n <= hi)
            counter = std::max(counter, *n);
    };
    std::error_code ec;
    for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        raise(play, NumberInName(name, "RUZ", ".dat"), 100, 19999);
        raise(play, NumberInName(name, "USC", ".dat"), 100, 19999);
        raise(multi, NumberInName(name, "RUZ", ".dat"), 20001, 29999);
        raise(bet, NumberInName(name, "sambet", ".zr"), 100, 29999);
        raise(shuffle, NumberInName(name, "USH", ".dat"), 2001, INT16_MAX);
    }
    us.setLastUserStratNo(static_cast<int16_t>(play));
    us.setLastMultiStratNo(static_cast<int16_t>(multi));
    us.setLastBetStratNo(static_cast<int16_t>(bet));
    us.setLastShuffleNo(shuffle);
    // New archives follow the catalogue, stepping over archive files that have no record.
    const long catalogue = RecordCount(ResolveInFolder(dataFolder, kArchiveLogFileName), ArchiveLogRecord::kLength);
    us.setArchiveCount(static_cast<int32_t>(std::min<long>(catalogue, kLastArchiveNumber)));
    return us;
}

std::string SettingsFileDamage(uintmax_t fileSize, const UserSettingsRecord& settings)
{
    if (fileSize == 0)
        return "it is empty";
    if (fileSize < UserSettingsRecord::kLength)
        return "it holds " + std::to_string(fileSize) + " of the " + std::to_string(UserSettingsRecord::kLength) +
               " bytes of its record";
    return SettingsDamage(settings);
}

void FirstStartInit(ProgramState& st)
{
    UserSettingsRecord& us = st.UserSettings;
    SetFirstStartValues(us);

    const fs::path& folder = st.DataFolder;
    // Old user strategies US8..US17 become RUZ100..RUZ109, unless they still carry a "User "
    // name, which marks a slot the user never filled.
    for (int n = 8; n <= 17; ++n) {
        StrategyRecord rec;
        if (!ReadOld(folder, "US" + std::to_string(n) + ".BIN", rec))
            continue;
        UpgradeOldStrategy(rec);
        if (!StartsWithUser(rec.text(StrategyRecord::kName, StrategyRecord::kNameWidth)))
            WriteConverted(folder, "RUZ" + std::to_string(n + 92) + ".DAT", rec);
    }
    for (int n = 0; n <= 80; ++n) {
        if (n >= 8 && n <= 17)
            continue;
        StrategyRecord rec;
        if (!ReadOld(folder, "US" + std::to_string(n) + ".BIN", rec))
            continue;
        UpgradeOldStrategy(rec);
        WriteConverted(folder, "RUZ" + std::to_string(n) + ".DAT", rec);
    }

    (void)st.SaveSettings();

    // The old configuration pair becomes <name>.cfa and <name>.zra under the name stored in it.
    const std::string nn = TwoDigits(us.OldSetupNo() + 1);
    if (!ExistsInFolder(folder, "setup" + nn + ".zr"))
        return;
    SimSetupRecord setup;
    if (!ReadOld(folder, "simcfg" + nn + ".bin", setup))
        return;
    st.SimSetup = setup;
    const std::string rawName = setup.text(1008, 50);
    const std::string name = setup.ConfigName();
    // The name comes from the file: it must stay a plain name inside the data folder.
    if (StartsWithUser(rawName) || !IsBareName(name))
        return;
    WriteConverted(folder, name + ".cfa", setup);
    SimParamRecord param;
    if (!ReadOld(folder, "setup" + nn + ".zr", param))
        return;
    st.SimParam = param;
    WriteConverted(folder, name + ".zra", param);
}

std::optional<fs::path> KeepDamagedSettings(const fs::path& settingsFile, std::string& fault)
{
    const fs::path folder = settingsFile.parent_path();
    for (int n = 1; n <= kDamagedSettingsCopies; ++n) {
        const fs::path kept = folder / (std::string(kDamagedSettingsFileName) + (n == 1 ? "" : std::to_string(n)));
        std::error_code ec;
        // A name already in use, by a file, a folder or anything else, is never written over.
        if (fs::symlink_status(kept, ec).type() != fs::file_type::not_found || (ec && ec != std::errc::no_such_file_or_directory))
            continue;
        fs::rename(settingsFile, kept, ec);
        if (!ec)
            return kept;
        fault = ec.message();
        return std::nullopt;
    }
    fault = "the names " + std::string(kDamagedSettingsFileName) + " to " + kDamagedSettingsFileName +
            std::to_string(kDamagedSettingsCopies) + " are all taken";
    return std::nullopt;
}

Status StartupInit(ProgramState& st, const fs::path& appFolder, std::string* notice)
{
    st.StatsScaleNum = 20;
    st.WaitCtl[0] = 20;
    st.AppFolder = appFolder;
    st.HelpFilePath = st.VantorMode ? "zrqv.hlp" : st.HelpFileName;
    st.DataFolder = st.AppFolder;

    std::error_code ec;
    if (!fs::is_regular_file(ResolveInFolder(appFolder, kProgramFolderMarker), ec))
        return Status::Error("The installation in " + appFolder.string() +
                             " is incomplete: the file " + kProgramFolderMarker +
                             " is missing. Please install the program again.");

    const fs::path settingsPath = ResolveInFolder(st.DataFolder, kSettingsFileName);
    const bool existed = fs::exists(settingsPath, ec);
    const uintmax_t size = existed ? fs::file_size(settingsPath, ec) : 0;
    if (Status s = st.SettingsFile.open(settingsPath, UserSettingsRecord::kLength, true); !s)
        return Status::Error("The settings file " + settingsPath.string() +
                             " cannot be opened: " + s.message());
    UserSettingsRecord us;
    if (Status s = st.SettingsFile.read(SettingsRecNo, us); !s) {
        st.SettingsFile.close();
        return Status::Error("The settings file " + settingsPath.string() +
                             " cannot be read: " + s.message());
    }
    // A missing file is a first start. One the program wrote holds a whole record of sound
    // values; anything else is damaged, and nothing of it is kept in use: its counters would name
    // files and records far past any the program made, and its texts would become file names.
    if (const std::string why = existed ? SettingsFileDamage(size, us) : std::string(); !why.empty()) {
        st.SettingsFile.close();
        const std::string told = "The settings file " + settingsPath.filename().string() + " is damaged: " + why +
                                 ". The program starts with its default settings";
        us = DefaultSettings(st.DataFolder);
        std::string moveFault;
        const std::optional<fs::path> kept = KeepDamagedSettings(settingsPath, moveFault);
        if (kept) {
            if (Status s = st.SettingsFile.open(settingsPath, UserSettingsRecord::kLength, true); !s)
                return Status::Error("The settings file " + settingsPath.string() + " cannot be opened: " + s.message());
            if (notice)
                *notice = told + "; the damaged file is kept as " + kept->filename().string() + ".";
        } else {
            // Never lost: the damaged file stays where it is, and this session keeps its settings
            // to itself, in a working copy of its own that every writer of the settings uses as
            // it would use the file (a configuration opened, a run archived, a strategy made).
            st.SettingsLeftInPlace = true;
            if (Status s = st.SettingsFile.openScratch(settingsPath, UserSettingsRecord::kLength); !s)
                return Status::Error("The settings file " + settingsPath.string() + " is damaged and no working copy of "
                                     "the settings can be made: " + s.message());
            if (notice)
                *notice = told + ". The damaged file could not be set aside (" + moveFault +
                          "), so it is left as it is, and settings changed in this session are not saved.";
        }
    }
    st.UserSettings = us;

    st.PlayStratNo[0] = 8;
    FillReportPageNames(st.ReportPageNames);

    if (st.UserSettings.ConvertedOld() == 0)
        FirstStartInit(st);

    const char f0 = st.UserSettings.FlagChar(0);
    if (f0 != 'Y' && f0 != 'N') {
        for (int n = 0; n <= 99; ++n) {
            SetFlagChar(st.UserSettings, n, 'N');
            SetFlagChar(st.UserSettings, 100 + n, 'N');
        }
        st.UserSettings.setSmallReportFont(-1);
    }
    st.UserSettings.setStartStamp(30);
    if (Status s = st.SaveSettings(); !s)
        return Status::Error("The settings file " + settingsPath.string() +
                             " cannot be written: " + s.message());
    return Status::Ok();
}

void PrepareSeats(SimSetupRecord& setup)
{
    for (size_t s = 0; s < 7; ++s) {
        if (setup.EngineCopyB(s) == 0)
            setup.setEngineCopyB(s, 1);
        bool neverWritten = true;
        for (size_t i = 0; i < 30; ++i)
            neverWritten = neverWritten && setup.byte(210 + 30 * s + i) == 0;
        if (neverWritten)
            setup.setPlayStratName(s, "Basic Strategy");
    }
}

void CompleteStartupState(ProgramState& st)
{
    st.CurrentTool = "Setup";
    st.WizardOn = 0;
    st.ResultsPath = DefaultResultsPath(st.DataFolder);
    st.PlaySeat = st.BetSeat = st.TCSeat = -1;
    PrepareSeats(st.SimSetup);
    // A batch cut off by the end of the previous run is not resumed.
    st.UserSettings.setBatchOn(0);
    FillSpecialCodeNames(st.SpecialCodeNames);
    st.ArchiveVersionMarker = -12345679;
}

bool TakeColourWarning(ProgramState& st)
{
    if (!st.LowColour || st.UserSettings.ColourWarned() != 0)
        return false;
    st.UserSettings.setColourWarned(-1);
    (void)st.SaveSettings();
    return true;
}

void FillReportPageNames(std::array<std::string, 211>& names)
{
    static const std::pair<int, const char*> kNames[] = {
        {0, "Summary"},
        {1, "Hand Types"},
        {2, "Win, Loss & Tied Percentages by Hand Type"},
        {3, "Hand Depth"},
        {4, "Win, Loss & Tied Percentages by Hand Depth"},
        {5, "Streaks - Hands in a Row"},
        {6, "Number of each Dealt Hand"},
        {7, "Units Won/Lost by each Dealt Hand"},
        {8, "Advantages for each Dealt Hand"},
        {9, "Average Bet for each Dealt Hand"},
        {10, "Total Bet by each Dealt Hand"},
        {11, "Percentage of Total Hands for each Dealt Hand"},
        {12, "True Count Won/Lost"},
        {13, "Running Count Won/Lost"},
        {14, "Win, Loss & Tied Percentages by True Count"},
        {15, "Win, Loss & Tied Percentages by Running Count"},
        {16, "Bankroll Excursions"},
        {17, "Total Streaks and Bonuses"},
        {18, "Cumulative True Count"},
        {19, "Cumulative Running Count"},
        {20, "Cumulative Distributions by TC"},
        {21, "Cumulative Distributions by RC"},
        {22, "Cumulative Hand Depth"},
        {23, "Cumulative Win, Loss & Tied by Depth"},
        {24, "Streaks - Units per Hour "},
        {25, "Win Rate per Hour for each Dealt Hand"},
        {26, "Won/Lost per Hand for each Dealt Hand"},
        {27, "Standard Deviations"},
        {28, "Variances"},
        {30, "Streaks - Hours in a Row"},
        {101, "Floating Advantage"},
        {102, "Floating Advantage"},
        {103, "Counting by Inference by Hand Length"},
        {104, "Counting by Inference by Drawn Card"},
        {110, "True Count Distributions"},
        {111, "Running Count Distributions"},
        {112, "True Count Contributions"},
        {113, "Running Count Contributions"},
        {116, "Cumulative Contributions by TC"},
        {117, "Cumulative Contributions by RC"},
        {121, "Units Bet"},
        {122, "Win, Loss & Tied Percentages by Units Bets"},
        {126, "Bonuses"},
        {127, "Custom Bonuses"},
        {128, "Miscellaneous Stats"},
        {129, "Custom Side Bets"},
        {200, "Hands Won"},
        {201, "Hands Lost"},
        {202, "Hands Pushed"},
        {203, "Hands Won (excluding pushes)"},
        {204, "Hands Lost (excluding pushes)"},
    };
    names.fill(std::string());
    for (const auto& [i, text] : kNames)
        names[i] = text;
}

void FillSpecialCodeNames(std::array<std::string, 60>& names)
{
    static const std::pair<int, const char*> kTexts[] = {
        {1001, "*A - Surrender 10,6 only"},
        {1002, "*B - Surrender except for 8,7"},
        {1003, "*C - 7,7 Hit < 0; else Hit < 13"},
        {1004, "*D - Stand with 3 or more cards"},
        {1005, "*E - <-6 Hit; >6 Double; else Double if not 6,2"},
        {1006, "*F - 7,7 Hit < 1; else Hit < 15"},
        {1007, "*G - 15; 7,7 Hit < 6 with 2-deck; Hit < 11 with shoe"},
        {1008, "*H - Hit < 2 with shoe; else Hit < 0"},
        {1009, "*I - Hit unless 7,7 vs. 10 and >= -6"},
        {1010, "*J - Pivot"},
        {1011, "*K - Pivot+2"},
        {1012, "*L - Hit unless 7,7 vs. 10 and >= -1"},
        {1013, "*M - If 9,5 then 6 else 5"},
        {1014, "*N - If 7,7: 0 for 1 deck or 4 for 2 deck; else hit"},
        {1015, "*O - Use Insurance Table"},
        {1016, "*P - Use Negative of Insurance Table"},
        {1017, "*VR - 21 + 3 * remaining decks"},
        {1018, "*VP - 21 - 7 * remaining decks"},
        {1019, "*Q - Hit 10,2"},
        {1020, "*R - Don't Double 2,9 and 3,8"},
        {1021, "*S3 - Stand, except hit with 3 or more cards"},
        {1022, "*S4 - Stand, except hit with 4 or more cards"},
        {1023, "*S5 - Stand, except hit with 5 or more cards"},
        {1024, "*S6 - Stand, except hit with 6 or more cards"},
        {1025, "*D3 - Double, except hit with 3 or more cards"},
        {1026, "*D4 - Double, except hit with 4 or more cards"},
        {1027, "*D5 - Double, except hit with 5 or more cards"},
        {1028, "*D6 - Double, except hit with 6 or more cards"},
        {1029, "*R3 - Surrender, except hit with 3 or more cards"},
        {1030, "*R3* - Stand with 3 or 4 cards and hit with 5 cards"},
        {1031, "*R4 - Surrender, except hit with 4 or more cards"},
        {1032, "*Rh - Surrender on first two cards, otherwise hit"},
        {1033, "*S4* - Hit with 4 or more cards or any 678 possible"},
        {1034, "*S5* - Hit with 5 or more cards or any 678 possible"},
        {1035, "*S5' - Hit with 5 or more cards or suited 678 possible"},
        {1036, "*S5\" - Hit with 5 or more cards or spaded 678 possible"},
        {1037, "*S6\" - Hit with 6 or more cards or spaded 678 possible"},
        {1038, "*P$ - Split, except hit when two sevens are suited"},
        {1040, "*KC - Key Count"},
        {1041, "*SC - Starting Count"},
        {1043, "*G1 - Group I"},
        {1044, "*G2 - Group II"},
        {1045, "*G3 - Group III"},
        {1046, "*G4 - Group IV"},
        {1047, "*G5 - Group V"},
    };
    constexpr size_t kWidth = 53;
    names.fill(std::string(kWidth, ' '));
    for (const auto& [code, text] : kTexts) {
        std::string s = text;
        s.resize(kWidth, ' ');
        names[code - 1001] = s;
    }
}

const std::vector<SetupList>& SetupLists()
{
    static const std::vector<SetupList> kLists = [] {
        const std::vector<std::string> tcr = {"Full Deck", "Half Deck", "Quarter Deck", "Exact Card"};
        return std::vector<SetupList>{
            {"cmbTCR(0)", tcr, -1},
            {"cmbTCR(1)", tcr, -1},
            {"cmbTCR(2)", tcr, -1},
            {"cmbHDD",
             {"No hard hand", "11 only", "11 or 10", "11, 10 or 9", "11, 10, 9 or 8", "Any hard hand"},
             -1},
            {"cmbSDD", {"No soft hand", "A8 and A9 only", "Any soft hand"}, -1},
            {"cmbSim", {"Standard", "Multi-Tracking", "Vantor It!", "ZeZurir", "Real Shuffle"}, -1},
            {"cmbOther", {"Average Players", "Mimic Dealer", "Never Bust"}, 0},
        };
    }();
    return kLists;
}

} // namespace kel
