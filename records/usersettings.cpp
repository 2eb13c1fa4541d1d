/*
 * Maps the option flags to their bytes in the settings record, describes the whole record as a
 * table of fields with allowed values, and judges, clears and stores records. The flag methods
 * share one helper that turns a flag number into an offset, so a number outside the ranges is
 * handled alike in reading and writing. The damage check runs the field table over the raw bytes
 * first and then looks at the texts that name files. Setters and the password clearing change the
 * record in memory alone; a change reaches the file once the record is saved through the open
 * settings file.
 */
#include "records/usersettings.h"

#include <cmath>
#include <limits>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "base/datafolder.h"
#include "records/fieldrows.h"

namespace kel {

namespace {
// Byte offset of flag n, or 0 when n is not a flag number.
size_t flagOffset(int n)
{
    // The first block holds one character per flag: flag 7 lies at 22 + 7 = 29, and flag 99 at
    // 121.
    if (n >= 0 && n < 100)
        return UserSettingsRecord::kFlags1Offset + static_cast<size_t>(n);
    // The second block does not follow the first directly, as bytes 122 to 182 lie between them.
    // Flag 100 is at 183 and flag 260 at 183 + 160 = 343, the last byte before the start stamp at
    // 344.
    if (n >= 100 && n <= UserSettingsRecord::kFlagMax)
        return UserSettingsRecord::kFlags2Offset + static_cast<size_t>(n - 100);
    // Zero can serve as "no such flag" because the lowest real flag offset is 22. Moving a flag
    // block to the start of the record would break this.
    return 0;
}
} // namespace

int16_t UserSettingsRecord::GetFlag(int n) const
{
    size_t off = flagOffset(n);
    // The conditional applies to the whole "and" expression, so the offset is tested before the
    // byte is read. Only a capital "Y" counts as set; "N", a zero byte and any other character
    // give 0.
    return off != 0 && ch(off) == 'Y' ? -1 : 0;
}

// A caller must pass exactly -1 to set a flag: 1, or a C++ true converted to int, stores "N".
void UserSettingsRecord::SetFlag(int n, int value)
{
    // An offset of 0 skips the write. Without this test a bad flag number would overwrite the
    // first byte of the record, which belongs to the statistics table number.
    if (size_t off = flagOffset(n))
        setCh(off, value == -1 ? 'Y' : 'N');
}

char UserSettingsRecord::FlagChar(int n) const
{
    size_t off = flagOffset(n);
    // Unlike GetFlag, this keeps "N" apart from a character that is neither letter. A '\0' is
    // ambiguous, though: it stands for a bad number and also for a zero byte stored in a valid
    // flag.
    return off != 0 ? ch(off) : '\0';
}

// The rows run in offset order and cover the record's 2301 bytes without gap or overlap, reserved
// stretches included. When a field is added or resized, shrink or split the neighbouring row so
// that each row still starts where the one before it ends.
const FieldTable& UserSettingsFields()
{
    using namespace fieldrows;
    using R = UserSettingsRecord;
    // Numbers the program only ever writes as -1 or 0 are read as switches (tested against 0), so
    // 1 is taken too.
    auto sw = [](std::string name, size_t offset, size_t count = 1, ElementName el = {}) {
        // The count is in elements of two bytes, not in bytes: the 61 marks from 742 take 122
        // bytes and end at 864, where the sound switch starts.
        return Range(std::move(name), FieldType::I16, offset, -1, 1, count, std::move(el));
    };
    // Names an element by its own flag number rather than its place in the block: element 5 of the
    // block starting at 100 becomes "flag 105".
    auto flagNo = [](size_t first) { return [first](size_t i) { return "flag " + std::to_string(first + i); }; };
    // The closure keeps the pointer, not a copy of the text, so the argument must outlive the
    // table, as the string literals used below do.
    auto numbered = [](const char* what, size_t first) {
        return [what, first](size_t i) { return std::string(what) + " " + std::to_string(first + i); };
    };
    // Built once, on the first call, and shared by later calls. The outer lambda borrows the local
    // helpers by reference, which works because it runs at once; the naming functions stored in
    // the table hold their own copies of the starting number.
    static const FieldTable table = [&] {
        FieldTable t = {
            // -1 while a report prints the configuration pages.
            Range("the statistics table last shown", FieldType::I16, 0, -1, 210),
            Reserved(2, 4, "the unzip counter"),
            Range("the old configuration's number", FieldType::I16, 6, 0, 98),
            Reserved(8, 4),
            Range("the mark of converted old files", FieldType::I16, 12, -1, 0),
            // A strategy number of any of the lists (the inference tables' counted below 0).
            AnyI16("the strategy chosen last", 14),
            sw("the mark of an outside run", 16),
            Range("the display mode", FieldType::I16, 18, 0, 3),
            Reserved(20, 2),
            YesNo("an option flag", R::kFlags1Offset, 100, flagNo(0)),
            Reserved(R::kFlags1Offset + 100, 61, "the option flags never addressed"),
            YesNo("an option flag", R::kFlags2Offset, 161, flagNo(100)),
            Reserved(344, 2, "the start stamp"),
            Range("the deck class", FieldType::I16, 346, 0, 8),
            Range("an end of the index range", FieldType::I16, 348, -99, 99, 2,
                  [](size_t i) { return std::string(i == 0 ? "the upper end" : "the lower end"); }),
            Reserved(352, 61),
            Range("the report orientation", FieldType::I16, 413, 0, 1),
            Range("the report order", FieldType::I16, 415, 0, 1),
            Range("the report's seat titles", FieldType::I16, 417, 0, 1),
            YesNo("a report option", 419, 8, numbered("option", 1)),
            sw("the report descriptions switch", 427),
            sw("the small report type switch", 429),
            Reserved(431, 20, "the date of a results file"),
            AnyI16("the strategy table window's view", 451),
            AnyI16("the strategy table window's mode", 453),
            Text("the configuration name", 455, 50),
            // The strategy counters only grow, by one a strategy, up to what their 16 bits hold.
            Range("the last user playing-strategy number", FieldType::I16, 505, 0, INT16_MAX),
            Text("the chart last shown", 507, 50),
            Reserved(557, 30),
            Range("the batch entry running", FieldType::I16, 587, 0, 200),
            Range("the last user betting-strategy number", FieldType::I16, 589, 0, INT16_MAX),
            sw("the chart style", 591),
            Range("the number of batch entries", FieldType::I16, 593, 0, 200),
            Text("the batch file name", 595, 64),
            Range("the archive counter", FieldType::I32, 659, 0, kLastArchiveNumber),
            // 0 with row labels, 1 linked to the worksheet, 2 data only.
            Range("the chart paste mode", FieldType::I16, 663, 0, 2),
            // 9999 after an abort; a set of more runs counts past it.
            Range("the MultiSim run in progress", FieldType::I16, 665, 0, INT16_MAX),
            sw("the colour warning mark", 667),
            Range("the last multi-strategy number", FieldType::I16, 669, 0, INT16_MAX),
            YesNo("a report table choice", 671, 71, numbered("table", 1)),
            sw("a mark of the assistant", 742, 61, numbered("mark", 1)),
            sw("the sound switch", 864),
            sw("the grey colours switch", 866),
            sw("the HTML help switch", 868),
            sw("the page transitions switch", 870),
            // The Vantor viewer's choices: its lists and options take only their own values; its
            // spin boxes refuse a stored value outside their ranges and keep their own.
            Range("the Vantor viewer's rule set", FieldType::I16, 872, 0, 8),
            Range("the Vantor viewer's deck choice", FieldType::I16, 874, 0, 4),
            AnyI16("a Vantor viewer setting", 876, 7, numbered("setting", 3)),
            sw("a Vantor viewer check box", 890, 3, numbered("box", 1)),
            Range("the Vantor viewer's simplification", FieldType::I16, 896, -1, 3),
            AnyI16("a Vantor viewer bankroll setting", 898, 3, numbered("setting", 1)),
            Range("the Vantor viewer's function", FieldType::I16, 904, -1, 3),
            AnyI16("the Vantor viewer's percent box", 906),
            Reserved(908, 4),
            sw("the Vantor viewer's hidden option", 912),
            Reserved(914, 4, "the Vantor custom bets of the header rows"),
            Range("a Vantor custom bet", FieldType::I16, 918, 0, 32000, 14, numbered("row", 3)),
            Reserved(946, 26),
            AnyF32("the Vantor simplify table", 972, 11, numbered("level", 1)),
            Range("the archive sort order", FieldType::I16, 1016, -1, 2),
            Reserved(1018, 10),
            Range("the Vantor bankroll", FieldType::I32, 1028, 0, INT32_MAX),
            Range("the Vantor risk", FieldType::F32, 1032, 0, std::numeric_limits<float>::max()),
            Range("the Vantor Kelly factor", FieldType::F32, 1036, 0, std::numeric_limits<float>::max()),
            Text("the online service's user name", 1040, 50),
            Text("the online service's password", R::kServicePasswordOffset, R::kServicePasswordWidth),
            Text("the Vantor archive last opened", 1140, 12),
            Range("the current shuffle", FieldType::I16, 1152, 0, INT16_MAX),
            Range("the grab default mode", FieldType::I16, 1154, 0, 1),
            Range("the grab default plus or minus", FieldType::I16, 1156, 0, 26),
            AnyI16("the shuffle video editor's value", 1158),
            Range("the cards per top strip", FieldType::I16, 1160, 0, 26),
            Range("the cards per bottom strip", FieldType::I16, 1162, 0, 26),
            Range("the strip default plus or minus", FieldType::I16, 1164, 0, 6),
            Range("the plug default mode", FieldType::I16, 1166, 0, 1),
            Range("the plug default plus or minus", FieldType::I16, 1168, 0, 26),
            Range("the riffle default plus or minus", FieldType::I16, 1170, 0, 26),
            Range("the riffle default amount", FieldType::I16, 1172, 0, 26),
            sw("the neat piles switch", 1174),
            Reserved(1176, 6),
            Range("a riffle percentage", FieldType::I16, 1182, 0, 100, 4, numbered("value", 1)),
            Range("the last user shuffle number", FieldType::I32, 1190, 0, INT16_MAX),
            sw("a Vantor column switch", 1194, 20, numbered("column", 0)),
            sw("a summary column switch", 1234, 20, numbered("column", 0)),
            Reserved(1274, 2),
            Range("a riffle end percentage", FieldType::I16, 1276, 0, 100, 4, numbered("value", 1)),
            Reserved(1284, 2),
            Reserved(1286, 1015),
        };
        return t;
    }();
    return table;
}

// Reports the first problem found, not a full list. An empty result means the record can be used.
std::string SettingsDamage(const UserSettingsRecord& us)
{
    // The field table goes first, so a number out of range is reported before an unusable name.
    if (std::string why = FieldTableProblem(UserSettingsFields(), us.raw()); !why.empty())
        return why;
    // Texts are taken whatever they hold and shown cleaned; those that name files keep the rules
    // of file names. The configuration's files are named after it.
    if (const std::string name = us.SimName(); !name.empty() && !IsBareName(name))
        return "the configuration name \"" + ShownLine(name) + "\" is no file name";
    // These two texts are tested for control characters alone, not with IsBareName as the
    // configuration name is. An empty text has no characters to test and passes.
    const std::pair<const char*, std::string> files[] = {
        {"the batch file name", us.BatchFile()},
        {"the Vantor archive last opened", us.VantorArchive()},
    };
    // The cast to uint8_t matters where char is signed: byte 0xE4 would otherwise be -28, fall
    // below 0x20 and be refused as a control character. It also keeps the code in the message
    // positive. A tab in the batch file name is reported as character code 9.
    for (const auto& [what, text] : files)
        for (const char c : text)
            if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F)
                return std::string(what) + " holds the character code " + std::to_string(static_cast<uint8_t>(c)) +
                       ", which no file name holds";
    return {};
}

void UserSettingsRecord::clearServicePassword()
{
    // Overwrites the full field width, bytes 1090 to 1139, so nothing remains behind a shorter
    // text. The user name before it and the archive name after it are untouched. The copy in the
    // file stays until the record is saved.
    std::memset(raw().data() + kServicePasswordOffset, 0, kServicePasswordWidth);
}

// The record is written as it stands, without a call to SettingsDamage, and a failed write comes
// back to the caller as the returned status.
Status SaveSettings(OpenRecordFile& file1, const UserSettingsRecord& settings)
{
    // The caller owns the file and opens it beforehand; a closed file gives an error here and is
    // not reopened.
    if (!file1.isOpen())
        return Status::Error("The settings file is not open.");
    return file1.write(SettingsRecNo, settings);
}

} // namespace kel
