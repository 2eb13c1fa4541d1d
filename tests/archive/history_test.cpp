#include "archive/history.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <set>

#include "archive/catalogue.h"
#include "base/cnum.h"
#include "archive/operations.h"
#include "archive_fixture.h"

namespace kel {
namespace {

using archivetest::ArchiveFolderTest;
using archivetest::Bytes;
using archivetest::Entry;
using archivetest::ReadAll;

// A zip whose members carry the names given, written with the zip library itself, so that names
// our own writer refuses can be put in.
void CraftZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& members)
{
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    std::vector<std::string> keep;
    keep.reserve(members.size());
    for (const auto& [name, data] : members) {
        keep.push_back(data);
        zip_source_t* src = zip_source_buffer(z, keep.back().data(), keep.back().size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW), 0) << name;
    }
    ASSERT_EQ(zip_close(z), 0);
}

// Every entry under `root`, as paths relative to it.
std::vector<std::string> Listing(const fs::path& root)
{
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out.push_back(fs::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

// An archive holding a whole run file, as bytes of a zip; with `unsound` its results item 6 (hands
// won) holds no number.
std::string RunArchiveBytes(bool unsound)
{
    std::vector<uint8_t> run = archivetest::RunImage("Walk", 1e6f, 1e6);
    if (unsound)
        WriteFieldValue(run, ResultsFileFields()[5], 0, std::numeric_limits<double>::quiet_NaN());
    const fs::path file = fs::temp_directory_path() / "kel_history_run.zip";
    const ZipMember m = ZipMember::FromBytes("temp.SZZ", run);
    EXPECT_TRUE(WriteZip(file, {&m, 1}).ok());
    std::string bytes = ReadAll(file);
    fs::remove(file);
    return bytes;
}

// A history file carrying a run of its own (the run file's configuration named `name`) and the
// descriptor given (none when empty).
void DroppedRun(const fs::path& file, const std::string& name, const std::string& descriptor)
{
    const std::vector<uint8_t> run = archivetest::RunImage(name, 1e6f, 1e6);
    const fs::path archive = file.parent_path() / "run.zip";
    const ZipMember m = ZipMember::FromBytes("temp.SZZ", run);
    ASSERT_TRUE(WriteZip(archive, {&m, 1}).ok());
    std::vector<std::pair<std::string, std::string>> members = {{"temp.xxx", ReadAll(archive)}};
    fs::remove(archive);
    if (!descriptor.empty())
        members.push_back({"arc.xxx", descriptor});
    CraftZip(file, members);
}

// Regional settings of the kinds the system gives: the US, the UK with the 12-hour clock, Germany.
FormatLocale LocaleOf(const char* shortDate, const char* longTime)
{
    FormatLocale l;
    l.shortDate = shortDate;
    l.longTime = longTime;
    return l;
}
const FormatLocale kUS = FormatLocale::EnglishUS();
const FormatLocale kDayFirst = LocaleOf("dd/MM/yyyy", "h:mm:ss AP");
const FormatLocale kGerman = LocaleOf("dd.MM.yy", "HH:mm:ss");

class HistoryTest : public ArchiveFolderTest {
protected:
    void SetUp() override
    {
        ArchiveFolderTest::SetUp();
        ASSERT_TRUE(settingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true).ok());
        ASSERT_TRUE(settingsFile.write(1, settings).ok());
    }
    void TearDown() override
    {
        SetHistoryFileAccess({});
        SetCurrentFormatLocale(FormatLocale::EnglishUS());
        settingsFile.close();
        ArchiveFolderTest::TearDown();
    }
    std::vector<std::string> messages;
    std::function<void(const std::string&)> collect = [this](const std::string& m) { messages.push_back(m); };
    UserSettingsRecord settings;
    OpenRecordFile settingsFile;
};

TEST_F(HistoryTest, DescriptorOfARecord)
{
    ArchiveLogRecord r = ArchiveFolderTest::Record({"Six decks", 'U', {2001, 10, 16, 22, 9, 26}, 5'000'000, "Config", "note"});
    r.setExtendedRange(1);
    r.setByte(ArchiveLogRecord::kNote + 79, 0); // a byte never written: carried as a blank
    const std::string d = BuildHistoryDescriptor(r);
    EXPECT_EQ(d, "Six decks" + std::string(51, ' ') + "~U~10/16/2001 10:09:26 PM~Config" + std::string(34, ' ') +
                     "~5000000~note" + std::string(76, ' ') + "~1");

    // Large rounds in the exponent form; a kind of code 0 written as a blank; midnight as the date alone.
    r.setRounds(3e9f);
    r.setKind('\0');
    r.setDate(ToOleDate({2001, 10, 8, 0, 0, 0}));
    const std::string e = BuildHistoryDescriptor(r);
    EXPECT_NE(e.find("~ ~10/8/2001~"), std::string::npos) << e;
    EXPECT_NE(e.find("~3E+09~"), std::string::npos) << e;
}

TEST_F(HistoryTest, DateTextsBothWays)
{
    const struct {
        const char* text;
        CivilDateTime when;
    } good[] = {
        {"10/16/2001 10:09:26 PM", {2001, 10, 16, 22, 9, 26}}, {"10/16/2001 12:16:50 AM", {2001, 10, 16, 0, 16, 50}},
        {"10/8/2001 1:32:13 AM", {2001, 10, 8, 1, 32, 13}},    {"1/2/2003 12:00:01 PM", {2003, 1, 2, 12, 0, 1}},
        {"2/29/2024", {2024, 2, 29, 0, 0, 0}},
        // Read in the order the text shows: slashes with a 24-hour time and dots put the day first,
        // a four-digit first number is the year.
        {"3/4/99 13:05", {1999, 4, 3, 13, 5, 0}},              {"05/11/2026 14:22:33", {2026, 11, 5, 14, 22, 33}},
        {"05.11.2026 09:41:07", {2026, 11, 5, 9, 41, 7}},      {"05.11.2026", {2026, 11, 5, 0, 0, 0}},
        {"2026-12-17 22:57:02", {2026, 12, 17, 22, 57, 2}},    {"2026/11/05", {2026, 11, 5, 0, 0, 0}},
        // What the order shown cannot be is read in another order.
        {"13/1/2001", {2001, 1, 13, 0, 0, 0}},                 {"16.10.2001 10:09:26", {2001, 10, 16, 10, 9, 26}},
        {"17/12/2026 22:57:02", {2026, 12, 17, 22, 57, 2}},    {"25/12/2025 10:00:00 PM", {2025, 12, 25, 22, 0, 0}},
    };
    for (const auto& g : good) {
        const auto d = ParseGeneralDate(g.text);
        ASSERT_TRUE(d.has_value()) << g.text;
        EXPECT_TRUE(SameSecond(*d, ToOleDate(g.when))) << g.text;
    }
    for (const char* t : {"10/16/2001 10:09:26 PM", "10/8/2001 1:32:13 AM", "2/29/2024", "1/2/2003 12:00:01 PM"})
        EXPECT_EQ(GeneralDateText(*ParseGeneralDate(t)), t);
    for (const char* bad : {"", "abc", "13/13/2001", "2/30/2001", "2/29/2023", "10/16/2001 25:00:00", "10/16/2001 13:00:00 PM",
                            "10/16/2001 0:10 AM", "30.2.2001 10:09:26", "10/16/2001 10:09:26 XM", "10/16/200", "2026-17-12 22:57:02"})
        EXPECT_FALSE(ParseGeneralDate(bad).has_value()) << bad;
}

TEST_F(HistoryTest, DescriptorPartsBackIntoARecord)
{
    const ArchiveLogRecord defaults = ArchiveFolderTest::Record({"import.HST", 'I', {2030, 1, 1, 0, 0, 0}, 0, "", ""});

    // What this program writes comes back field for field, "~" inside the texts included.
    ArchiveLogRecord out = ArchiveFolderTest::Record({"Tilde ~ title", 'N', {2001, 10, 16, 22, 9, 26}, 2e9f, "text~", "~note~"});
    out.setExtendedRange(-1);
    ArchiveLogRecord back = defaults;
    EXPECT_TRUE(ApplyHistoryDescriptor(BuildHistoryDescriptor(out), back));
    EXPECT_EQ(back, out);

    // Kinds: the Vantor kinds and the index report stay, every other becomes "I".
    const std::pair<char, char> kinds[] = {{'N', 'N'}, {'U', 'U'}, {'C', 'C'}, {'X', 'X'}, {'B', 'I'}, {'M', 'I'}, {' ', 'I'}, {'I', 'I'}};
    for (const auto& [written, read] : kinds) {
        ArchiveLogRecord r = out;
        r.setKind(written);
        ArchiveLogRecord b = defaults;
        ApplyHistoryDescriptor(BuildHistoryDescriptor(r), b);
        EXPECT_EQ(b.Kind(), read) << written;
    }

    // A descriptor of other widths is split at every "~"; what is missing or does not convert
    // keeps the defaults. The rounds are a 32-bit count and the flag a 16-bit number: a value
    // outside them does not convert; every value inside is taken as it stands.
    struct Case {
        const char* text;
        std::string title;
        char kind;
        bool date;
        float rounds;
        int16_t flag;
    };
    const Case cases[] = {
        {"Short~U~10/16/2001 10:09:26 PM~txt~2500000~a note~1", "Short", 'U', true, 2.5e6f, 1},
        {"Short~U~not a date~txt~many~a note~x", "Short", 'U', false, 0, 0},
        {"Short~U~1/1/2002~txt~9.5E+09", "Short", 'U', true, 0, 0}, // past the 32-bit counts
        {"Title only", "Title only", 'I', false, 0, 0},
        {"A ~ title~N~1/1/2002", "A ", 'I', false, 0, 0}, // a "~" in a short title shifts the parts
        {"Big~U~1/1/2002~t~1e30~n~99999", "Big", 'U', true, 0, 0},
        {"Ends~U~1/1/2002~t~2147483647~n~32767", "Ends", 'U', true, 2147483647.0f, 32767},
        {"Ends~U~1/1/2002~t~-2147483648~n~-32768", "Ends", 'U', true, -2147483648.0f, -32768},
        {"Past~U~1/1/2002~t~2147483648~n~32768", "Past", 'U', true, 0, 0},
        {"Past~U~1/1/2002~t~-2147483649~n~-32769", "Past", 'U', true, 0, 0},
        {"Minus~U~1/1/2002~t~-5000000~n~1", "Minus", 'U', true, -5e6f, 1},
        {"Half~U~1/1/2002~t~2.5~n~-1.5", "Half", 'U', true, 2, -2}, // rounded, halves to even
        {"Late~U~12/31/9999 11:59:59 PM~t~1", "Late", 'U', true, 1, 0},
        {"Early~U~1/1/0100~t~1", "Early", 'U', true, 1, 0},
        {"Too early~U~12/31/0099~t~1", "Too early", 'U', false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ArchiveLogRecord b = defaults;
        EXPECT_EQ(ApplyHistoryDescriptor(c.text, b), c.date);
        EXPECT_EQ(b.text(ArchiveLogRecord::kTitle, 60), c.title + std::string(60 - c.title.size(), ' '));
        EXPECT_EQ(b.Kind(), c.kind);
        EXPECT_EQ(b.Rounds(), c.rounds);
        EXPECT_EQ(b.ExtendedRange(), c.flag);
        if (!c.date) {
            EXPECT_EQ(b.Date(), defaults.Date());
        }
        EXPECT_EQ(FieldTableProblem(ArchiveLogFields(), b.raw()), "");
    }
}

// Whatever a descriptor holds, the entry taken from it is one the catalogue takes: the import of a
// history file never writes an entry the archive pages would call damaged. Generated descriptors
// of random parts, numbers of every size and dates of every form.
TEST_F(HistoryTest, EveryDescriptorGivesAnEntryTheCatalogueTakes)
{
    std::mt19937 rng(120);
    auto pick = [&rng](std::initializer_list<const char*> from) {
        std::uniform_int_distribution<size_t> d(0, from.size() - 1);
        return std::string(*(from.begin() + static_cast<std::ptrdiff_t>(d(rng))));
    };
    auto number = [&rng] {
        std::uniform_real_distribution<double> exponent(0, 40);
        std::uniform_int_distribution<int> sign(0, 1), form(0, 3);
        const double v = (sign(rng) ? -1 : 1) * std::pow(10.0, exponent(rng));
        switch (form(rng)) {
        case 0: return CFormat("%.0f", v);
        case 1: return CFormat("%g", v);
        case 2: return CFormat("%.3f", v / 1e6);
        default: return CFormat("%E", v);
        }
    };
    auto date = [&rng, &number] {
        std::uniform_int_distribution<int> m(0, 14), d(0, 33), y(0, 12000), h(0, 25), form(0, 2);
        char buf[64];
        if (form(rng) == 0)
            return number();
        std::snprintf(buf, sizeof buf, form(rng) == 1 ? "%d/%d/%04d %d:%02d:%02d PM" : "%d/%d/%d %d:%02d", m(rng), d(rng),
                      y(rng), h(rng), m(rng) * 4, d(rng));
        return std::string(buf);
    };
    const ArchiveLogRecord defaults = ArchiveFolderTest::Record({"import.HST", 'I', {2030, 1, 1, 0, 0, 0}, 0, "", ""});
    for (int i = 0; i < 3000; ++i) {
        const std::string descriptor = pick({"Walk", "", "A long title ~"}) + "~" + pick({"U", "N", "C", "X", " ", "B", "\x01", ""}) +
                                       "~" + date() + "~" + pick({"text", ""}) + "~" +
                                       pick({"", "x", "NaN", "1e999"}) + number() + "~note~" + number();
        SCOPED_TRACE(descriptor);
        ArchiveLogRecord b = defaults;
        ApplyHistoryDescriptor(descriptor, b);
        ASSERT_EQ(FieldTableProblem(ArchiveLogFields(), b.raw()), "");
    }
}

// Export on one installation, import on another: the archive file comes back byte for byte under
// a new number, with its catalogue entry.
TEST_F(HistoryTest, ExportThenImportIsByteEqual)
{
    struct Case {
        Entry entry;
        int32_t n; // archive numbers are 32-bit: one above 32767 travels like any other
        const char* ext;
        const char* importedAs;
        char kind;
    };
    const Case cases[] = {
        {{"Basic run ~ with tilde", ' ', {2024, 3, 5, 14, 7, 9}, 4.5e9f, "Config", "My note", 0}, 40000, ".SZP", "sl5.SZP", 'I'},
        {{"Vantor run", 'U', {2023, 1, 2, 3, 4, 5}, 123457, "", "", -1}, 3, ".SZP", "sl5.SZP", 'U'},
        {{"Index report", 'X', {2022, 6, 7, 8, 9, 10}, 0, "", "rep"}, 3, ".REP", "sl5.REP", 'X'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.title);
        const fs::path a = Folder("a"), b = Folder("b");
        SoundArchive(a, c.n, c.entry, c.ext);
        const std::string key = "sl" + std::to_string(c.n) + c.ext;
        const fs::path hst = Folder("out") / "run.HST";
        ASSERT_TRUE(ExportHistory(a, key, hst).ok());
        EXPECT_TRUE(fs::exists(a / "arc.xxx"));
        EXPECT_EQ(ReadAll(a / "temp.xxx"), ReadAll(a / key));

        // The two members in their order, and the descriptor again as the zip comment.
        std::vector<std::string> names;
        ASSERT_TRUE(ListZipMembers(hst, names).ok());
        EXPECT_EQ(names, (std::vector<std::string>{"temp.xxx", "arc.xxx"}));
        int err = 0;
        zip_t* z = zip_open(hst.c_str(), ZIP_RDONLY, &err);
        ASSERT_NE(z, nullptr);
        int len = 0;
        const char* comment = zip_get_archive_comment(z, &len, ZIP_FL_ENC_RAW);
        EXPECT_EQ(std::string(comment ? comment : "", static_cast<size_t>(len)), ReadAll(a / "arc.xxx"));
        zip_discard(z);

        ImportResult r;
        ASSERT_TRUE(ImportHistory(b, hst, 5, false, r).ok());
        EXPECT_EQ(r.archiveFile, b / c.importedAs);
        EXPECT_EQ(ReadAll(b / c.importedAs), ReadAll(a / key));
        EXPECT_FALSE(fs::exists(hst)); // taken in
        EXPECT_EQ(Listing(b), (std::vector<std::string>{"ARC.LOG", c.importedAs})); // no scratch left

        ArchiveLogRecord in;
        ASSERT_TRUE(ReadArchiveLog(b, 5, in).ok());
        const ArchiveLogRecord orig = CatalogueEntry(a, c.n);
        EXPECT_EQ(in.text(0, 60), orig.text(0, 60));
        EXPECT_EQ(in.Subtitle(), orig.Subtitle());
        EXPECT_EQ(in.Note(), orig.Note());
        EXPECT_TRUE(SameSecond(in.Date(), orig.Date()));
        // A run of more than 2,147,483,647 rounds comes back with rounds 0: the descriptor's count
        // is a 32-bit one. Its archive still shows the rounds its run holds.
        EXPECT_EQ(in.Rounds(), orig.Rounds() > 2147483647.0f ? 0.0f : orig.Rounds());
        EXPECT_EQ(CatalogueEntry(b, 5).Rounds(), orig.Rounds());
        EXPECT_EQ(in.ExtendedRange(), orig.ExtendedRange());
        EXPECT_EQ(in.Kind(), c.kind);
    }
}

TEST_F(HistoryTest, APlainArchiveIsImportedAsItIs)
{
    const fs::path drop = Folder("drop");
    const std::vector<uint8_t> run = archivetest::RunImage("Old run", 3000, 3000);
    const ZipMember m = ZipMember::FromBytes("temp.SZZ", run);
    ASSERT_TRUE(WriteZip(drop / "old run.zip", {&m, 1}).ok());
    const std::string bytes = ReadAll(drop / "old run.zip");

    ImportResult r;
    ASSERT_TRUE(ImportHistory(dir, drop / "old run.zip", 9, false, r).ok());
    EXPECT_EQ(ReadAll(dir / "sl9.SZP"), bytes);
    ArchiveLogRecord rec;
    ASSERT_TRUE(ReadArchiveLog(dir, 9, rec).ok());
    EXPECT_EQ(rec.Title(), "old run.zip");
    EXPECT_EQ(rec.Kind(), 'I');
    EXPECT_EQ(rec.Rounds(), 0);
    EXPECT_EQ(rec.Note(), "");
    EXPECT_EQ(CatalogueEntry(dir, 9).Rounds(), 3000); // the archive shows the rounds its run holds
}

// A history file from someone else may name members with folders: none of it is written
// anywhere, the file stays where it was and the refusal names the member.
TEST_F(HistoryTest, MembersThatWouldEscapeTheFolderAreRefused)
{
    const fs::path outside = Folder("outside");
    const fs::path data = outside / "data";
    fs::create_directories(data);
    const std::string escape = (outside / "escaped.txt").string();
    const std::vector<std::string> names = {"../escaped.txt", "..\\escaped.txt", escape, "C:\\escaped.txt",
                                            "C:escaped.txt",  "sub/temp.xxx",    "../temp.xxx"};
    for (const std::string& bad : names) {
        SCOPED_TRACE(bad);
        const fs::path hst = outside / "crafted.HST";
        CraftZip(hst, {{"temp.xxx", "payload"}, {bad, "evil"}, {"arc.xxx", "T~I~1/1/2002~~1~~0"}});
        ImportResult r;
        const Status s = ImportHistory(data, hst, 4, false, r);
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.message().find(bad), std::string::npos) << s.message();
        EXPECT_TRUE(fs::exists(hst));
        EXPECT_EQ(Listing(outside), (std::vector<std::string>{"crafted.HST", "data"}));

        // "UnZip a file" refuses the same archive before writing anything.
        UnzipOutcome unzipped;
        EXPECT_FALSE(UnzipIntoOwnFolder(hst, {}, unzipped).ok());
        EXPECT_EQ(Listing(outside), (std::vector<std::string>{"crafted.HST", "data"}));
    }
}

// What becomes the archive file must be an archive: a history file carrying anything else is
// refused by its name, nothing is written and it stays where it was. Export refuses a damaged
// archive before it writes anything.
TEST_F(HistoryTest, OnlyASoundArchiveTravels)
{
    const fs::path drop = Folder("drop");
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> members;
        const char* problem;
    } cases[] = {
        {"a run archive that is no zip", {{"temp.xxx", "not a zip"}}, "The archive carried by walk.HST is damaged."},
        {"a run archive without its run", {{"temp.xxx", ""}}, "The archive carried by walk.HST is damaged."},
        {"a descriptor alone", {{"arc.xxx", "Walk~ ~6/7/2022~~5~~0"}}, "temp.SZZ is not in it"},
        {"an index report cut short", {{"temp.xxx", std::string(500, ' ')}, {"arc.xxx", "Walk~X~6/7/2022~~0~~0"}},
         "The index report carried by walk.HST is damaged"},
        {"a run file with a count that is no number", {{"temp.xxx", RunArchiveBytes(true)}}, "results item 6, element 1 is not a number"},
        {"a simulation run marked as a Vantor run", {{"temp.xxx", RunArchiveBytes(false)}, {"arc.xxx", "Walk~N~6/7/2022~~0~~0"}},
         "names a Vantor run (kind \"N\"), but the archive it carries holds none of its kind"},
    };
    for (const auto& c : cases) {
        CraftZip(drop / "walk.HST", c.members);
        const std::string before = ReadAll(drop / "walk.HST");
        ImportResult r;
        const Status s = ImportHistory(dir, drop / "walk.HST", 4, false, r);
        EXPECT_NE(s.message().find(c.problem), std::string::npos) << c.what << ": " << s.message();
        EXPECT_NE(s.message().find("It was not imported."), std::string::npos) << c.what << ": " << s.message();
        EXPECT_EQ(ReadAll(drop / "walk.HST"), before) << c.what;
        EXPECT_EQ(Listing(dir), (std::vector<std::string>{"namessim.dat"})) << c.what;
    }

    Archive(2, {"Walk"});
    std::ofstream(dir / "sl2.SZP", std::ios::binary | std::ios::trunc) << "cut";
    const Status s = ExportHistory(dir, "sl2.SZP", drop / "out.HST");
    EXPECT_EQ(s.message().rfind("The archive sl2.SZP is damaged. Cannot open the archive sl2.SZP: ", 0), 0u) << s.message();
    EXPECT_FALSE(fs::exists(drop / "out.HST"));
    EXPECT_FALSE(fs::exists(dir / "arc.xxx"));
}

// The parts of a history file's descriptor are taken as they convert, whatever the catalogue's
// writers would write: a negative count, a date of another century, any flag. Nothing in a
// descriptor refuses the file; what does not convert keeps the import's default.
TEST_F(HistoryTest, CarriedValuesAreTakenAsTheyConvert)
{
    const fs::path drop = Folder("drop");
    const struct {
        const char* descriptor;
        float rounds;
        CivilDateTime date; // year 0: the time of the import
        int16_t flag;
    } cases[] = {
        {"Walk~ ~6/7/2022~~-5000000~~0", -5e6f, {2022, 6, 7, 0, 0, 0}, 0},
        {"Walk~ ~12/31/9999~~0~~0", 0, {9999, 12, 31, 0, 0, 0}, 0},
        {"Walk~ ~12/29/1899 11:59:59 PM~~1~~0", 1, {1899, 12, 29, 23, 59, 59}, 0},
        {"Walk~ ~6/7/2022~~0~~1", 0, {2022, 6, 7, 0, 0, 0}, 1},
        {"Walk~ ~6/7/2022~~4.5E+09~~99999", 0, {2022, 6, 7, 0, 0, 0}, 0},
        // Read in the order the text shows, whatever the user's locale (the US here): a German
        // date, its day first, as the day it names; a date of no order leaves the time of the
        // import.
        {"Walk~ ~07.06.2022 10:00:00~~3~~0", 3, {2022, 6, 7, 10, 0, 0}, 0},
        {"Walk~ ~25.06.2022 10:00:00~~3~~0", 3, {2022, 6, 25, 10, 0, 0}, 0},
        {"Walk~ ~2022.25.06 10:00:00~~3~~0", 3, {0, 0, 0, 0, 0, 0}, 0},
    };
    int32_t n = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descriptor);
        CraftZip(drop / "walk.HST", {{"temp.xxx", RunArchiveBytes(false)}, {"arc.xxx", c.descriptor}});
        const double before = ToOleDate(NowLocal());
        ImportResult r;
        const Status s = ImportHistory(dir, drop / "walk.HST", n, false, r);
        ASSERT_TRUE(s.ok()) << s.message();
        ArchiveLogRecord in;
        ASSERT_TRUE(ReadArchiveLog(dir, n, in).ok());
        EXPECT_EQ(in.Rounds(), c.rounds);
        EXPECT_EQ(in.ExtendedRange(), c.flag);
        if (c.date.year != 0) {
            EXPECT_TRUE(SameSecond(in.Date(), ToOleDate(c.date)));
        } else {
            EXPECT_GE(in.Date(), before - 1.0 / 86400);
        }
        std::string problem;
        CatalogueEntry(dir, n, &problem);
        EXPECT_EQ(problem, "");
        ++n;
    }
}

// An index run stopped before its first cell files an empty report: it travels like any other, and
// comes back as an index report without a line.
TEST_F(HistoryTest, AnEmptyIndexReportTravels)
{
    Archive(3, {"Stopped at once", 'X'}, ".REP");
    std::ofstream(dir / "sl3.REP", std::ios::binary | std::ios::trunc).flush();
    const fs::path out = Folder("out");
    const Status exported = ExportHistory(dir, "sl3.REP", out / "empty.HST");
    ASSERT_TRUE(exported.ok()) << exported.message();
    const fs::path other = Folder("other");
    ImportResult r;
    const Status imported = ImportHistory(other, out / "empty.HST", 2, false, r);
    ASSERT_TRUE(imported.ok()) << imported.message();
    EXPECT_EQ(r.archiveFile, other / "sl2.REP");
    EXPECT_EQ(fs::file_size(other / "sl2.REP"), 0u);
    EXPECT_EQ(CatalogueEntry(other, 2).Kind(), ArchiveLogRecord::kIndexRun);
}

// Texts travel whatever they hold: letters past ASCII (the descriptor's own bytes in its member,
// the zip comment in UTF-8, which the zip format takes) and control bytes pasted into a title
// (written out as blanks).
TEST_F(HistoryTest, NotesWithAccentedLettersAndPastedControlBytesTravel)
{
    SoundArchive(1, {"Walk\x0B" "title", ' ', {2024, 3, 5, 14, 7, 9}, 1e6f, "", "Walk \xC3\xA4 name \xC3\xA9"});
    const fs::path out = Folder("out");
    const Status exported = ExportHistory(dir, "sl1.SZP", out / "walk.HST");
    ASSERT_TRUE(exported.ok()) << exported.message();
    int err = 0;
    zip_t* z = zip_open((out / "walk.HST").c_str(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr);
    int len = 0;
    const char* comment = zip_get_archive_comment(z, &len, ZIP_FL_ENC_RAW);
    const std::string text(comment ? comment : "", static_cast<size_t>(len));
    zip_discard(z);
    EXPECT_NE(text.find("Walk \xC3\xA4 name \xC3\xA9"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("Walk title", 0), 0u) << text;

    const fs::path other = Folder("other");
    ImportResult r;
    ASSERT_TRUE(ImportHistory(other, out / "walk.HST", 2, false, r).ok());
    EXPECT_EQ(CatalogueEntry(other, 2).Note(), "Walk \xC3\xA4 name \xC3\xA9");
    EXPECT_EQ(CatalogueEntry(other, 2).Title(), "Walk title");
}

TEST_F(HistoryTest, FilesThatCannotBeReadStayWhereTheyAre)
{
    std::ofstream(dir / "junk.HST") << "not a zip at all";
    ImportResult r;
    Status s = ImportHistory(dir, dir / "junk.HST", 2, false, r);
    EXPECT_EQ(s.message().rfind("Compression error: the history file junk.HST ", 0), 0u) << s.message();
    EXPECT_TRUE(r.compressionFailure);
    EXPECT_TRUE(fs::exists(dir / "junk.HST"));
    EXPECT_FALSE(fs::exists(dir / "sl2.SZP"));

    // A history file that is gone: the failed copy names its path.
    s = ImportHistory(dir, dir / "gone.HST", 2, false, r);
    EXPECT_NE(s.message().find((dir / "gone.HST").string()), std::string::npos) << s.message();
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"junk.HST", "namessim.dat"}));
}

TEST_F(HistoryTest, AutomaticImportPurgesAndTakesInTheDropFolder)
{
    // Two sample runs by their fixed dates; the index report of such a date stays.
    Archive(1, {"Sample", 'N', {2001, 10, 8, 1, 32, 13}});
    Archive(2, {"Sample report", 'X', {2001, 10, 16, 22, 9, 26}}, ".REP");
    SoundArchive(3, {"Kept", ' ', {2001, 10, 16, 22, 9, 27}});
    Archive(4, {"Sample", 'U', {2001, 10, 16, 20, 7, 55}});
    settings.setArchiveCount(4);

    // A run exported here that is still in the archive, the same run dropped twice, a stray zip.
    const fs::path out = Folder("out");
    ASSERT_TRUE(ExportHistory(dir, "sl3.SZP", out / "kept.HST").ok());
    const fs::path drop = dir / "AutoImport";
    fs::create_directories(drop);
    fs::copy_file(out / "kept.HST", drop / "a.HST");
    SoundArchive(out, 1, {"Traveller", 'U', {2020, 5, 6, 7, 8, 9}, 42});
    ASSERT_TRUE(ExportHistory(out, "sl1.SZP", drop / "b.hst").ok());
    fs::copy_file(drop / "b.hst", drop / "c.Hst1");
    std::ofstream(drop / "x.zip") << "left alone";

    AutoImport(dir, settings, settingsFile, collect);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(fs::exists(dir / "sl1.SZP"));
    EXPECT_FALSE(fs::exists(dir / "sl4.SZP"));
    EXPECT_TRUE(fs::exists(dir / "sl2.REP"));
    EXPECT_TRUE(fs::exists(dir / "sl3.SZP"));
    EXPECT_EQ(CatalogueEntry(dir, 1).Title(), "Sample"); // records stay

    // a.HST (5) was a duplicate of archive 3, b.hst became archive 6, c.Hst1 (7) its duplicate.
    EXPECT_EQ(settings.ArchiveCount(), 7);
    EXPECT_FALSE(fs::exists(dir / "sl5.SZP"));
    EXPECT_EQ(CatalogueEntry(dir, 5).Date(), 0);
    EXPECT_EQ(ReadAll(dir / "sl6.SZP"), ReadAll(out / "sl1.SZP"));
    EXPECT_EQ(CatalogueEntry(dir, 6).Title(), "Traveller");
    EXPECT_EQ(CatalogueEntry(dir, 6).Kind(), 'U');
    EXPECT_FALSE(fs::exists(dir / "sl7.SZP"));
    EXPECT_EQ(Listing(drop), (std::vector<std::string>{"x.zip"}));
    UserSettingsRecord saved;
    ASSERT_TRUE(ReadRecord(dir / "namessim.dat", 1, saved).ok());
    EXPECT_EQ(saved.ArchiveCount(), 7);

    // Once its archive file is gone, the same run is taken in again.
    fs::remove(dir / "sl6.SZP");
    ASSERT_TRUE(ExportHistory(out, "sl1.SZP", drop / "again.hst").ok());
    AutoImport(dir, settings, settingsFile, collect);
    EXPECT_TRUE(fs::exists(dir / "sl8.SZP"));
    EXPECT_EQ(Listing(drop), (std::vector<std::string>{"x.zip"}));
}

// A dropped file that cannot be imported (no zip, a damaged run, a kind its archive is not) never
// holds up the automatic import: it is set aside into the drop folder's "not imported" folder with
// a message, the files after it are imported, and the next start has nothing to say.
TEST_F(HistoryTest, AutomaticImportSetsAsideWhatItCannotImportAndGoesOn)
{
    AutoImport(dir, settings, settingsFile, collect); // no drop folder: nothing to say
    EXPECT_TRUE(messages.empty());

    const fs::path drop = dir / "autoimport";
    fs::create_directories(drop);
    std::ofstream(drop / "1.hst") << "broken";
    CraftZip(drop / "2.hst", {{"temp.xxx", RunArchiveBytes(true)}});
    CraftZip(drop / "3.hst", {{"temp.xxx", RunArchiveBytes(false)}, {"arc.xxx", "Walk~N~6/7/2022~~0~~0"}});
    CraftZip(drop / "4.hst", {{"temp.xxx", RunArchiveBytes(false)}, {"arc.xxx", "Walk~ ~6/7/2022~~5~~0"}});
    fs::create_directories(drop / kNotImportedFolder);
    std::ofstream(drop / kNotImportedFolder / "1.hst") << "set aside at an earlier start";
    for (const char* name : {"1.hst", "2.hst", "3.hst", "4.hst"})
        fs::last_write_time(drop / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    AutoImport(dir, settings, settingsFile, collect);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].rfind("Compression error: the history file 1.hst ", 0), 0u) << messages[0];
    EXPECT_NE(messages[1].find("results item 6, element 1 is not a number"), std::string::npos) << messages[1];
    EXPECT_NE(messages[2].find("names a Vantor run"), std::string::npos) << messages[2];
    for (const std::string& m : messages)
        EXPECT_NE(m.find("It was moved to " + (drop / kNotImportedFolder).string() + "."), std::string::npos) << m;
    EXPECT_EQ(Listing(drop), (std::vector<std::string>{"not imported", "not imported/1 (2).hst", "not imported/1.hst",
                                                       "not imported/2.hst", "not imported/3.hst"}));
    EXPECT_EQ(ReadAll(drop / kNotImportedFolder / "1 (2).hst"), "broken");
    EXPECT_EQ(CatalogueEntry(dir, 4).Title(), "Walk");
    EXPECT_TRUE(fs::exists(dir / "sl4.SZP"));
    EXPECT_EQ(settings.ArchiveCount(), 4); // the numbers of the refused files stay claimed

    messages.clear();
    AutoImport(dir, settings, settingsFile, collect);
    EXPECT_TRUE(messages.empty());
}

// A history file that cannot be read now (gone between the listing and the import, no right to
// read it) is no refusal of what it holds: a sentence of its own says why, which the automatic
// import's words follow.
TEST_F(HistoryTest, AFileThatCannotBeReadIsNoRefusal)
{
    const fs::path drop = Folder("drop");
    ImportResult r;
    const Status s = ImportHistory(dir, drop / "gone.HST", 2, true, r);
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(s.message(), "The history file " + (drop / "gone.HST").string() + " cannot be read (File not found: gone.HST).");
}

// A dropped file may still be being written when the program starts (a copy under way, a
// browser's download into the folder): one the import cannot read yet is left where it is, under
// its own name, for the next start, as is any file of a name that does not end in ".hst" (a
// download's "walk.HST.part"). Only a file of the exported name, written a while before, is set
// aside.
TEST_F(HistoryTest, AutomaticImportLeavesAFileThatMayStillBeWrittenInPlace)
{
    const fs::path drop = dir / "autoimport";
    fs::create_directories(drop);
    const fs::path out = Folder("out");
    ArchiveFolderTest::RunArchive(1, {"Copied"});
    ASSERT_TRUE(ExportHistory(dir, "sl1.SZP", out / "whole.HST").ok());
    const std::string whole = ReadAll(out / "whole.HST");
    fs::remove(dir / "sl1.SZP");
    settings.setArchiveCount(1);
    const auto ago = [](auto d) { return fs::file_time_type::clock::now() - d; };

    // Half of a history file just copied in, a download's part of one (however old), and its
    // placeholder of no bytes under the final name, just made.
    std::ofstream(drop / "copying.HST", std::ios::binary) << whole.substr(0, whole.size() / 2);
    std::ofstream(drop / "walk.HST.part", std::ios::binary) << whole.substr(0, whole.size() / 3);
    fs::last_write_time(drop / "walk.HST.part", ago(std::chrono::hours(5)));
    std::ofstream(drop / "walk.HST", std::ios::binary);
    // Both stamped a while ahead, so they count as just written however long the machine takes
    // to reach the import.
    for (const char* name : {"copying.HST", "walk.HST"})
        fs::last_write_time(drop / name, fs::file_time_type::clock::now() + std::chrono::hours(1));
    AutoImport(dir, settings, settingsFile, collect);
    const std::string stays = "It stays in " + drop.string() + " for the next start.";
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "The history file copying.HST was not imported: it may still be being written (it was "
                            "written less than two minutes ago). " + stays,
                            "The history file walk.HST was not imported: it may still be being written (it was "
                            "written less than two minutes ago). " + stays,
                            "The history file walk.HST.part was not imported: it may still be being written (its name "
                            "does not end in \".hst\", as a file still being downloaded is named). " + stays}));
    EXPECT_EQ(Listing(drop), (std::vector<std::string>{"copying.HST", "walk.HST", "walk.HST.part"}));

    // The copy has ended, the download too: the next start takes both (the run once, the other
    // its duplicate), and says nothing.
    messages.clear();
    fs::copy_file(out / "whole.HST", drop / "copying.HST", fs::copy_options::overwrite_existing);
    fs::remove(drop / "walk.HST.part");
    fs::copy_file(out / "whole.HST", drop / "walk.HST", fs::copy_options::overwrite_existing);
    AutoImport(dir, settings, settingsFile, collect);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(Listing(drop).empty());
    ASSERT_EQ(ArchiveNumbersInFolder(dir).size(), 1u);
    EXPECT_EQ(CatalogueEntry(dir, *ArchiveNumbersInFolder(dir).begin()).Title(), "Copied");

    // A damaged file written a while ago is set aside at once.
    std::ofstream(drop / "old.HST", std::ios::binary) << whole.substr(0, 100);
    fs::last_write_time(drop / "old.HST", ago(std::chrono::minutes(10)));
    AutoImport(dir, settings, settingsFile, collect);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("It was moved to " + (drop / kNotImportedFolder).string() + "."), std::string::npos)
        << messages[0];
    EXPECT_EQ(Listing(drop), (std::vector<std::string>{"not imported", "not imported/old.HST"}));
}

// A run exported without a catalogue entry carries the date 0 of the empty entry, which tells
// nothing of which run it is: the automatic import tells such runs apart by the archive file they
// carry. The same file dropped again, or one of a run the folder holds already, is a duplicate; a
// run of other contents is imported.
TEST_F(HistoryTest, AutomaticImportTellsRunsWithoutAnEntryByWhatTheyCarry)
{
    const fs::path out = Folder("out");
    ArchiveFolderTest::RunArchive(1, {"Kept"});
    fs::remove(dir / "ARC.LOG");
    ASSERT_TRUE(ExportHistory(dir, "sl1.SZP", out / "here.HST").ok());
    const fs::path elsewhere = Folder("elsewhere");
    for (int32_t n : {1, 2}) {
        const std::vector<uint8_t> run = archivetest::RunImage("Abroad " + std::to_string(n), 1000.0f * static_cast<float>(n), 1000);
        const ZipMember m = ZipMember::FromBytes("temp.SZZ", run);
        ASSERT_TRUE(WriteZip(elsewhere / ("sl" + std::to_string(n) + ".SZP"), {&m, 1}).ok());
        ASSERT_TRUE(ExportHistory(elsewhere, "sl" + std::to_string(n) + ".SZP", out / ("abroad" + std::to_string(n) + ".HST")).ok());
    }
    settings.setArchiveCount(1);

    const fs::path drop = dir / "autoimport";
    fs::create_directories(drop);
    fs::copy_file(out / "here.HST", drop / "a.HST");       // the run of sl1.SZP: a duplicate
    fs::copy_file(out / "abroad1.HST", drop / "b.HST");    // imported
    fs::copy_file(out / "abroad1.HST", drop / "c.HST");    // the same run again: a duplicate
    fs::copy_file(out / "abroad2.HST", drop / "d.HST");    // another run without an entry: imported
    AutoImport(dir, settings, settingsFile, collect);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(Listing(drop).empty());
    EXPECT_EQ(ArchiveNumbersInFolder(dir), (std::set<int32_t>{1, 3, 5}));
    EXPECT_EQ(ReadAll(dir / "sl3.SZP"), ReadAll(elsewhere / "sl1.SZP"));
    EXPECT_EQ(ReadAll(dir / "sl5.SZP"), ReadAll(elsewhere / "sl2.SZP"));
    EXPECT_EQ(CatalogueEntry(dir, 3).Date(), 0);

    // Dropped again at a later start: nothing new.
    fs::copy_file(out / "abroad2.HST", drop / "e.HST");
    AutoImport(dir, settings, settingsFile, collect);
    EXPECT_EQ(ArchiveNumbersInFolder(dir), (std::set<int32_t>{1, 3, 5}));
    EXPECT_TRUE(Listing(drop).empty());
}

// The descriptor's date is written in the general date form of the user's locale and read in the
// order its form shows: the user's own form by the user's locale, a 12-hour time month first (as
// every descriptor was written before), dots or slashes with a 24-hour time day first, a four-digit
// first number as the year, a date alone by the user's locale; where that order makes no date, the
// others are tried. One that converts in no way leaves the default.
TEST_F(HistoryTest, DescriptorDatesFollowTheUsersLocale)
{
    const ArchiveLogRecord xmas = ArchiveFolderTest::Record({"Walk", ' ', {2025, 12, 25, 22, 0, 0}});
    const std::pair<const FormatLocale*, const char*> written[] = {
        {&kUS, "12/25/2025 10:00:00 PM"}, {&kDayFirst, "25/12/2025 10:00:00 PM"}, {&kGerman, "25.12.2025 22:00:00"}};
    for (const auto& [locale, text] : written) {
        SCOPED_TRACE(text);
        SetCurrentFormatLocale(*locale);
        const std::string descriptor = BuildHistoryDescriptor(xmas);
        EXPECT_NE(descriptor.find(std::string("~") + text + "~"), std::string::npos) << descriptor;
        ArchiveLogRecord back = ArchiveFolderTest::Record({"import.HST", 'I', {2030, 1, 1, 0, 0, 0}});
        EXPECT_TRUE(ApplyHistoryDescriptor(descriptor, back));
        EXPECT_EQ(back.Date(), xmas.Date());
    }

    const struct {
        const FormatLocale* locale;
        const char* text;
        CivilDateTime date; // year 0: does not convert, the default stays
    } read[] = {
        {&kDayFirst, "25/12/2025 10:00:00 PM", {2025, 12, 25, 22, 0, 0}},
        {&kUS, "25/12/2025 10:00:00 PM", {2025, 12, 25, 22, 0, 0}}, // can only be day first
        {&kUS, "17/12/2026 22:57:02", {2026, 12, 17, 22, 57, 2}},
        {&kDayFirst, "5/3/2025", {2025, 3, 5, 0, 0, 0}},
        {&kUS, "5/3/2025", {2025, 5, 3, 0, 0, 0}},
        {&kGerman, "5/3/2025", {2025, 3, 5, 0, 0, 0}},
        {&kDayFirst, "12/25/2025 10:00:00 PM", {2025, 12, 25, 22, 0, 0}}, // the build before's form
        {&kGerman, "10/16/2001 10:09:26 PM", {2001, 10, 16, 22, 9, 26}},
        {&kGerman, "25.12.25 22:00:00", {2025, 12, 25, 22, 0, 0}},
        {&kUS, "25.12.25 22:00:00", {2025, 12, 25, 22, 0, 0}},
        {&kDayFirst, "25/13/2025", {0, 0, 0, 0, 0, 0}},
        {&kUS, "2025-12-25 22:00:00", {2025, 12, 25, 22, 0, 0}},
        {&kUS, "05/03/2025 22:00:00", {2025, 3, 5, 22, 0, 0}},
        {&kGerman, "5/3/2025 10:00:00 PM", {2025, 5, 3, 22, 0, 0}},
        {&kDayFirst, "5/3/2025 10:00:00 PM", {2025, 3, 5, 22, 0, 0}}, // the user's own form
        {&kUS, "2025-13-25 22:00:00", {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : read) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.locale->shortDate);
        SetCurrentFormatLocale(*c.locale);
        const ArchiveLogRecord defaults = ArchiveFolderTest::Record({"import.HST", 'I', {2030, 1, 1, 0, 0, 0}});
        ArchiveLogRecord b = defaults;
        EXPECT_EQ(ApplyHistoryDescriptor(std::string("Walk~ ~") + c.text + "~~5~~0", b), c.date.year != 0);
        EXPECT_EQ(b.Date(), c.date.year != 0 ? ToOleDate(c.date) : defaults.Date());
        EXPECT_EQ(b.Rounds(), 5); // the parts after the date in their places
    }
}

// The automatic import's duplicate check compares the descriptor's date as it is read: a run of
// 5 March is found again by "5/3/2025 10:00:00 PM" where the user's own dates are written so, day
// first with a 12-hour time; elsewhere that 12-hour time puts the month first, and it is another
// run, of 3 May.
TEST_F(HistoryTest, TheDuplicateCheckReadsTheDateInTheOrderItShows)
{
    RunArchive(1, {"Walk", ' ', {2025, 3, 5, 22, 0, 0}});
    settings.setArchiveCount(1);
    const fs::path drop = dir / "autoimport";
    fs::create_directories(drop);
    const std::pair<const FormatLocale*, bool> cases[] = {{&kDayFirst, true}, {&kGerman, false}, {&kUS, false}};
    for (const auto& [locale, duplicate] : cases) {
        SCOPED_TRACE(locale->shortDate);
        SetCurrentFormatLocale(*locale);
        DroppedRun(drop / "walk.HST", "Walk again", "Walk~ ~5/3/2025 10:00:00 PM~~5~~0");
        const std::set<int32_t> before = ArchiveNumbersInFolder(dir);
        AutoImport(dir, settings, settingsFile, collect);
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_TRUE(Listing(drop).empty());
        const std::set<int32_t> after = ArchiveNumbersInFolder(dir);
        if (duplicate) {
            EXPECT_EQ(after, before);
        } else {
            ASSERT_EQ(after.size(), before.size() + 1);
            EXPECT_EQ(CatalogueEntry(dir, *after.rbegin()).Date(), ToOleDate({2025, 5, 3, 22, 0, 0}));
            // Its archive removed, the run is not in the archive for the next case.
            fs::remove(ArchivePath(dir, *after.rbegin()));
        }
    }

    // A run exported where the day comes first is found again there, by the descriptor it wrote.
    SetCurrentFormatLocale(kDayFirst);
    const fs::path out = Folder("out");
    ASSERT_TRUE(ExportHistory(dir, "sl1.SZP", out / "here.HST").ok());
    std::vector<uint8_t> descriptor;
    ASSERT_TRUE(ReadZipMember(out / "here.HST", kHistoryDescriptorMember, descriptor).ok());
    EXPECT_NE(std::string(descriptor.begin(), descriptor.end()).find("~05/03/2025 10:00:00 PM~"), std::string::npos);
    fs::copy_file(out / "here.HST", drop / "here.HST");
    const std::set<int32_t> before = ArchiveNumbersInFolder(dir);
    AutoImport(dir, settings, settingsFile, collect);
    EXPECT_EQ(ArchiveNumbersInFolder(dir), before);
    EXPECT_TRUE(Listing(drop).empty());
}

// A failure of the disk around a dropped file (it cannot be read, a scratch file cannot be
// written: no right to read it, a full disk) says nothing of what the file holds. The file stays
// where it is and nothing is set aside; the import stops for this start and says why; the next
// start takes the files in.
TEST_F(HistoryTest, AutomaticImportLeavesFilesInPlaceWhenTheDiskFails)
{
    const fs::path drop = dir / "autoimport";
    fs::create_directories(drop);
    DroppedRun(drop / "a.HST", "Walk a", "Walk a~ ~6/7/2022 10:00:00 AM~~5~~0");
    DroppedRun(drop / "b.HST", "Walk b", "Walk b~ ~6/8/2022 10:00:00 AM~~5~~0");
    for (const char* name : {"a.HST", "b.HST"})
        fs::last_write_time(drop / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    // The n-th write of the import fails as on a full disk.
    const auto failingWrite = [](int failing) {
        return [failing, count = std::make_shared<int>(0)](const fs::path& file, std::span<const uint8_t> bytes) {
            return ++*count == failing ? Status::Error("No space left on device") : WriteFileAtomic(file, bytes);
        };
    };
    const struct {
        const char* what;
        HistoryFileAccess access;
        std::string said;
    } cases[] = {
        {"no right to read it",
         {[](const fs::path& f, std::string&) { return Status::Error("Cannot read " + f.filename().string() + ": Permission denied"); },
          {}, {}},
         "The history file " + (drop / "a.HST").string() + " cannot be read (Cannot read a.HST: Permission denied)."},
        {"no room for the copy read", {{}, failingWrite(1), {}}, ": No space left on device"},
        {"no room for the archive it carries", {{}, failingWrite(2), {}},
         "Cannot write the archive carried by a.HST to "},
    };
    int claimed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        SetHistoryFileAccess(c.access);
        AutoImport(dir, settings, settingsFile, collect);
        SetHistoryFileAccess({});
        ++claimed;
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(c.said), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("The automatic import stops here: a.HST and the files after it stay in " + drop.string() +
                                   " for the next start."),
                  std::string::npos)
            << messages[0];
        EXPECT_EQ(messages[0].find("damaged"), std::string::npos) << messages[0];
        EXPECT_EQ(Listing(drop), (std::vector<std::string>{"a.HST", "b.HST"}));
        EXPECT_TRUE(ArchiveNumbersInFolder(dir).empty());
        EXPECT_EQ(Listing(dir), (std::vector<std::string>{"autoimport", "autoimport/a.HST", "autoimport/b.HST", "namessim.dat"}));
        EXPECT_EQ(settings.ArchiveCount(), claimed); // the number claimed stays claimed
    }

    messages.clear();
    AutoImport(dir, settings, settingsFile, collect);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(Listing(drop).empty());
    EXPECT_EQ(ArchiveNumbersInFolder(dir).size(), 2u);
}

// A dropped file taken in that cannot be removed (a drop folder the user may not change) is named
// at every start, with why, and its run is imported once: a descriptor without a date that
// converts (none given, no descriptor at all) is known by the archive file it carries, as one
// with a date is by its date.
TEST_F(HistoryTest, AFileThatCannotBeRemovedIsNamedAndImportedOnce)
{
    const fs::path drop = dir / "autoimport";
    fs::create_directories(drop);
    const char* const descriptors[] = {"Walk~ ~6/7/2022 10:00:00 AM~~5~~0", "Walk~ ~~~5~~0", "Walk~ ~not a date~~5~~0",
                                       "Walk", ""};
    SetHistoryFileAccess({{}, {}, [](const fs::path&) { return Status::Error("Operation not permitted"); }});
    size_t runs = 0;
    for (const char* descriptor : descriptors) {
        SCOPED_TRACE(descriptor);
        DroppedRun(drop / "walk.HST", "Walk " + std::to_string(runs), descriptor);
        for (int start = 0; start < 3; ++start) {
            messages.clear();
            AutoImport(dir, settings, settingsFile, collect);
            ASSERT_EQ(messages.size(), 1u);
            // A date that converts in no way is named where the run is taken in.
            const bool unread = start == 0 && std::string(descriptor).find("not a date") != std::string::npos;
            EXPECT_EQ(messages[0], "The history file walk.HST " +
                                       std::string(start == 0 ? "was imported" : "holds a run the archive has already") +
                                       ", but it cannot be removed from " + drop.string() +
                                       " (Operation not permitted). Remove it by hand." +
                                       (unread ? " The date it carries, \"not a date\", is no date this program can "
                                                 "read: the run is dated with the moment of its import."
                                               : ""));
        }
        EXPECT_EQ(ArchiveNumbersInFolder(dir).size(), ++runs);
        fs::remove(drop / "walk.HST");
    }
}

} // namespace
} // namespace kel
