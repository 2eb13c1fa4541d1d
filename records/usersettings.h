#pragma once
// The settings record, record 1 of namessim.dat: everything the program remembers between runs
// that is not part of a configuration. The file stays open as "file 1" while the program runs.
#include <cstdint>
#include <string>

#include "base/fieldtable.h"
#include "base/fixedrecord.h"
#include "base/recordfile.h"
#include "base/status.h"
#include "records/recordfields.h"

namespace kel {

// Record number of the settings record in namessim.dat.
inline constexpr long SettingsRecNo = 1;
inline constexpr const char* kSettingsFileName = "namessim.dat";

class UserSettingsRecord : public FixedRecord<2301> {
public:
    KEL_I16(StatsTableType, 0)
    KEL_I32(UnzipCount, 2)
    KEL_I16(OldSetupNo, 6)
    KEL_I16(BetWindowValue, 8) // stored by the betting-strategy window, read by nothing
    KEL_I16(ConvertedOld, 12)
    KEL_I16(StratNo, 14)
    KEL_I16(ExternalRun, 16)
    KEL_I16(DisplayMode, 18)
    // 22: option flags 0..99 (161 characters); 183: option flags 100..260. Use GetFlag/SetFlag.
    KEL_I16(StartStamp, 344) // set to 30 at every start
    KEL_I16(DeckClass, 346)
    KEL_I16S(IndexRange, 348, 2) // [0] upper end (99 = none), [1] lower end (-99 = none)
    KEL_I16(ReportOrientation, 413) // optland
    KEL_I16(ReportSortBy, 415)      // optsort
    KEL_I16(ReportBySeat, 417)      // optps: 1 "Seat" columns, 0 "Player"
    KEL_YNS(ReportOptions, 419, 8)  // optnn(0..7)
    KEL_I16(ReportDescriptions, 427) // optdoc
    KEL_I16(SmallReportFont, 429)
    KEL_I16(TableWindowView, 451) // strategy table window optA
    KEL_I16(TableWindowMode, 453) // strategy table window OptB
    KEL_TEXT(SimName, 455, 50)
    KEL_I16(LastUserStratNo, 505)
    KEL_TEXT(LastChartKey, 507, 50)
    KEL_I16(BatchOn, 587)
    KEL_I16(LastBetStratNo, 589)
    KEL_I16(ChartFlat, 591) // chart style, toggled -1/0
    KEL_I16(BatchCount, 593)
    KEL_TEXT(BatchFile, 595, 64)
    KEL_I32(ArchiveCount, 659)
    KEL_I16(ChartPasteMode, 663)
    KEL_I16(BatchIndex, 665)
    KEL_I16(ColourWarned, 667)
    KEL_I16(LastMultiStratNo, 669)
    KEL_YNS(ReportTables, 671, 71)
    KEL_I16S(AssistantSeen, 742, 61)
    KEL_I16(VantorIntroShown, 746) // AssistantSeen entry 2: the Vantor window's welcome was given
    KEL_I16(SoundOff, 864)
    KEL_I16(GreyColours, 866)
    KEL_I16(HtmlHelp, 868)
    KEL_I16(NoTransitions, 870)
    KEL_I16S(VantorOptions, 872, 21) // Vantor viewer choices; element 20 (912) is OptB inverted
    KEL_I16S(VantorCustomBets, 914, 16)
    KEL_F32S(VantorSimplify, 972, 11)
    KEL_I16(ArchiveView, 1016)
    KEL_I32(VantorBankroll, 1028)
    KEL_F32(VantorRisk, 1032)
    KEL_F32(VantorKelly, 1036)
    KEL_TEXT(ServiceUser, 1040, 50)
    KEL_TEXT(VantorArchive, 1140, 12)
    KEL_I16(ShuffleNo, 1152)
    // Defaults for new shuffle steps (1154..1174).
    KEL_I16(GrabMode, 1154)         // optq
    KEL_I16(GrabPlusMinus, 1156)    // optCards(2)
    KEL_I16(VideoEditorValue, 1158) // used by the shuffle video editor
    KEL_I16(TopStripCards, 1160)    // optCards(0)
    KEL_I16(BottomStripCards, 1162) // optCards(1)
    KEL_I16(StripPlusMinus, 1164)   // optCards(6)
    KEL_I16(PlugMode, 1166)         // optpq
    KEL_I16(PlugPlusMinus, 1168)    // optCards(5)
    KEL_I16(RifflePlusMinus, 1170)
    KEL_I16(RiffleAmount, 1172)
    KEL_I16(NeatPiles, 1174) // OptNeat
    KEL_I16S(RifflePercent, 1182, 4)
    KEL_I32(LastShuffleNo, 1190)
    KEL_I16S(VantorColumns, 1194, 20)
    KEL_I16S(SummaryColumns, 1234, 20) // -1 = hidden, 0 = shown
    KEL_I16S(RiffleEndPercent, 1276, 4)

    // The online service's password is a secret: the program keeps it in the platform's
    // credential store, never in this file. Older files may hold one as typed; it can be read
    // once to move it and must then be cleared.
    static constexpr size_t kServicePasswordOffset = 1090;
    static constexpr size_t kServicePasswordWidth = 50;
    std::string LegacyServicePassword() const { return textTrim(kServicePasswordOffset, kServicePasswordWidth); }
    void clearServicePassword();

    // Option flags: n in 0..99 and 100..260. -1 when flag n is "Y", else 0. A number outside those
    // ranges reads as not set and is never written.
    int16_t GetFlag(int n) const;
    // Stores "Y" when value is -1, "N" for any other value.
    void SetFlag(int n, int value);
    // The character of flag n as stored ('\0' for a number outside the ranges), for the start-up
    // check of a flag that is neither "Y" nor "N".
    char FlagChar(int n) const;

    static constexpr size_t kFlags1Offset = 22;
    static constexpr size_t kFlags2Offset = 183;
    static constexpr int kFlagMax = 260;
};

// The highest archive number a settings record may hold: the name sl<N>.SZP of an archive fits the
// record's 12-character field of the Vantor archive last opened up to this number.
inline constexpr int32_t kLastArchiveNumber = 999999;

// The fields of the settings record, each with the values the program writes and reads in it.
const FieldTable& UserSettingsFields();

// What makes a settings record read from its file unusable, in the user's words ("the archive
// counter is 110453587; it must be ..."), or nothing: every field lies in its range
// (UserSettingsFields), and the texts that name files (the configuration, the batch file, the
// Vantor archive) are names a file can have. Other texts are taken whatever they hold. A record of
// zero bytes (a fresh file) is sound.
std::string SettingsDamage(const UserSettingsRecord& settings);

// Writes the whole record as record SettingsRecNo of the open settings file.
Status SaveSettings(OpenRecordFile& file1, const UserSettingsRecord& settings);

} // namespace kel
