// Every kind of data file the program reads, damaged three ways, is refused by its name where it is
// read, and nothing is written, charted or run from it. The rows live in damagedfiles_*.cpp.
#include "damagedfiles.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>

#include "base/recordfile.h"
#include "state/programstate.h"

namespace kel::apptest {

namespace fs = std::filesystem;

// The row decides when the damage lands: before Start() for files read at startup, or after it for
// files read while the program runs. The row's own callbacks then drive the read and add their
// checks, so this body holds what is common to the kinds.
void DamagedFileTest::Run(const DamagedFileKind& row, Damage how)
{
    SCOPED_TRACE(row.kind + ", " + DamageName(how));
    const fs::path file = row.prepare(*this);
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(fs::exists(file)) << file;
    // The fixed seed gives the same noise bytes on each run, so a failure can be repeated.
    auto damage = [&] { DamageFile(file, how, 845u); };
    if (!row.damageAfterStart)
        damage();
    Start();
    if (row.damageAfterStart)
        damage();
    std::string damaged;
    ASSERT_TRUE(ReadWholeFile(file, damaged).ok());
    // Only what is said from here on is judged; both places that Said() reads are emptied
    // together, or a message from startup could pass for the refusal.
    dialogs.messages.clear();
    State().LastMessage.clear();
    if (row.drive)
        row.drive(*this);
    // Lets queued events run, so that messages they raise are in place before Said() collects
    // them.
    QApplication::processEvents();

    // Refused by its name: some message (or the last one shown) names the file.
    const std::string said = Said();
    // For some kinds a given damage still leaves a readable file. Those are listed in row.sound,
    // and the test turns round: the file's name must not be said, and the comparison of bytes
    // below is skipped.
    if (std::find(row.sound.begin(), row.sound.end(), how) != row.sound.end()) {
        EXPECT_EQ(said.find(row.names), std::string::npos) << "said: " << said;
        if (row.expect)
            row.expect(*this, how);
        return;
    }
    EXPECT_NE(said.find(row.names), std::string::npos) << "said: " << said;
    if (!row.mayReplace) {
        std::string after;
        ASSERT_TRUE(ReadWholeFile(file, after).ok());
        // Compared inside EXPECT_TRUE, so a failure prints the sentence and not the bytes of both
        // files.
        EXPECT_TRUE(after == damaged) << "the damaged file was changed";
    }
    if (row.expect)
        row.expect(*this, how);
}

// Joins the dialogs' messages, one to a line, with the last message of the program state, so a
// refusal counts whichever way it was shown.
std::string DamagedFileTest::Said() const
{
    std::string said;
    for (const std::string& m : dialogs.messages)
        said += m + "\n";
    if (!State().LastMessage.empty())
        said += State().LastMessage;
    return said;
}

// Writes one changed record per case into an otherwise sound file. With `past` set, the value must
// be refused by file and field name; without it, the value is legal and the file's name must not
// come up.
void DamagedFileTest::RunFields(const DamagedFileKind& row, bool past)
{
    ASSERT_FALSE(row.fields.empty());
    ASSERT_GT(row.recordLength, 0u);
    const fs::path file = row.prepare(*this);
    ASSERT_TRUE(fs::exists(file)) << file;
    std::string sound;
    ASSERT_TRUE(ReadWholeFile(file, sound).ok());
    // Without a reader of its own, a row's record is the first recordLength bytes of the file,
    // filled with zeros if the file is shorter: 10 bytes for a record of 16 gain 6 zeros.
    auto readRecord = [&] {
        if (row.readRecord)
            return row.readRecord(file);
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(file, bytes).ok());
        bytes.resize(std::max(bytes.size(), row.recordLength));
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(row.recordLength));
    };
    // The default overwrites the start of a copy of the sound file and keeps the rest: a 16-byte
    // record in a 100-byte file leaves bytes 16 to 99 as they were.
    auto writeRecord = [&](const std::vector<uint8_t>& rec) {
        if (row.writeRecord)
            return row.writeRecord(file, rec);
        std::string bytes = sound;
        bytes.replace(0, rec.size(), reinterpret_cast<const char*>(rec.data()), rec.size());
        ASSERT_TRUE(WriteFileAtomic(file, bytes).ok());
    };
    const std::vector<uint8_t> record = readRecord();
    ASSERT_EQ(record.size(), row.recordLength);
    // The unchanged record has to pass its own table first, otherwise a later refusal could not be
    // put down to the one value changed.
    ASSERT_EQ(FieldTableProblem(row.fields, record), "") << "the row's own file is refused";
    // A file read at startup needs a new start for each case; otherwise one running program serves
    // them all.
    const bool restart = !row.damageAfterStart;
    if (!restart)
        Start();
    int cases = 0;
    for (const FileField& f : row.fields) {
        if (!f.Checked())
            continue;
        const std::vector<double> values = past ? ValuesPastEnds(f) : ValuesAtExtremes(f);
        // At the extremes every element is written whichever element is named: once is enough.
        const std::vector<size_t> elements =
            f.count > 1 && past ? std::vector<size_t>{0, f.count - 1} : std::vector<size_t>{0};
        // For a field of 8 elements, this visits 0 and 7 when going past the ends, and 0 alone at
        // the extremes.
        for (size_t i : elements) {
            for (double v : values) {
                SCOPED_TRACE(row.kind + ": " + f.ElementName(i) + " = " + std::to_string(v));
                // Each case begins from the sound file, so nothing an earlier case wrote carries
                // over.
                ASSERT_TRUE(WriteFileAtomic(file, sound).ok());
                std::vector<uint8_t> rec = record;
                WriteFieldValue(rec, f, i, v);
                if (!past) // every element at the extreme: each one is taken
                    for (size_t k = 0; k < f.count; ++k)
                        WriteFieldValue(rec, f, k, v);
                writeRecord(rec);
                std::string written;
                ASSERT_TRUE(ReadWholeFile(file, written).ok());
                // The changed file is already on disk here, so the new Start() reads it; the old
                // state is closed and replaced first.
                if (restart) {
                    w.reset();
                    State().CloseAllFiles();
                    test::FreshProgramState(dialogs);
                    Start();
                }
                dialogs.messages.clear();
                State().LastMessage.clear();
                if (!past && row.driveTaken)
                    row.driveTaken(*this);
                else if (row.drive)
                    row.drive(*this);
                QApplication::processEvents();
                const std::string said = Said();
                ++cases;
                if (past) {
                    // Refused by the file's name and by the field's own.
                    EXPECT_NE(said.find(row.names), std::string::npos) << "said: " << said;
                    // A row may give other words for a field, and then all of them must appear.
                    // The test for an empty list matters because all_of is true for no words at
                    // all.
                    const std::vector<std::string> words = row.fieldWords ? row.fieldWords(f, i) : std::vector<std::string>{};
                    const bool own = !words.empty() && std::all_of(words.begin(), words.end(), [&](const std::string& w) {
                        return said.find(w) != std::string::npos;
                    });
                    EXPECT_TRUE(own || said.find(f.ElementName(i)) != std::string::npos)
                        << "the field's name \"" << f.ElementName(i) << "\" is not said: " << said;
                    if (!row.mayReplace) {
                        std::string after;
                        ASSERT_TRUE(ReadWholeFile(file, after).ok());
                        EXPECT_TRUE(after == written) << "the refused file was changed";
                    }
                    if (row.expect)
                        row.expect(*this, Damage::Noise);
                } else {
                    EXPECT_EQ(said.find(row.names), std::string::npos) << "said: " << said;
                    if (row.taken)
                        row.taken(*this, f, v);
                }
                if (row.reset && !restart)
                    row.reset(*this);
                // An ASSERT that fails in a lambda or callback leaves only that function, so the
                // loops have to be stopped here.
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
    }
    // A table with no checked field would run no case and pass without testing anything.
    EXPECT_GT(cases, 0);
    ASSERT_TRUE(WriteFileAtomic(file, sound).ok());
}

namespace {

std::vector<DamagedFileKind> AllKinds()
{
    std::vector<DamagedFileKind> all;
    for (auto rows : {SettingsFileKinds(), ArchiveFileKinds(), SetupFileKinds(), ShuffleFileKinds(),
                      StrategyFileKinds(), ReportFileKinds(), ChartFileKinds()})
        all.insert(all.end(), rows.begin(), rows.end());
    return all;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DamagedFileTest);

} // namespace

std::vector<DamagedFileKind> FieldTableKinds()
{
    std::vector<DamagedFileKind> rows;
    for (const DamagedFileKind& row : AllKinds())
        if (!row.fields.empty())
            rows.push_back(row);
    return rows;
}

namespace {

TEST_P(DamagedFileTest, IsRefusedByNameWhereItIsRead)
{
    Run(GetParam().row, GetParam().how);
}

// Rows marked fieldsOnly are left out; the others give one case per entry of kDamages, so 5 such
// rows make 15 cases.
std::vector<DamagedFileCase> Cases()
{
    std::vector<DamagedFileCase> cases;
    for (const DamagedFileKind& row : AllKinds())
        if (!row.fieldsOnly)
            for (Damage how : kDamages)
                cases.push_back({row, how});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DamagedFileTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DamagedFileCase>& info) {
                             const char* how = info.param.how == Damage::Noise     ? "Noise"
                                               : info.param.how == Damage::Emptied ? "Emptied"
                                                                                  : "Halved";
                             return info.param.row.id + "_" + how;
                         });

// The field tests: every row with a field table, its fields past their ends and at their extremes.
class FieldFileTest : public DamagedFileTest {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FieldFileTest);

TEST_P(FieldFileTest, FieldsAreCheckedWhereItIsRead)
{
    RunFields(GetParam().row, GetParam().how == Damage::FieldPastEnd);
}

// A table lists every byte of its record once, so no field escapes the check.
TEST(FieldTables, EachCoversItsRecordExactly)
{
    for (const DamagedFileKind& row : FieldTableKinds()) {
        const auto gaps = FieldTableGaps(row.fields, row.recordLength);
        std::string where;
        for (const auto& [from, to] : gaps)
            where += " " + std::to_string(from) + ".." + std::to_string(to);
        EXPECT_TRUE(gaps.empty()) << row.kind << ": bytes not covered once:" << where;
        // The size of each table, kept in the test report: rows of the table and the values they cover.
        size_t values = 0;
        // An array field counts as one row but f.count values: counts of 1, 1 and 8 are reported
        // as 3 fields, 10 values.
        for (const FileField& f : row.fields)
            values += f.count;
        ::testing::Test::RecordProperty(row.id, std::to_string(row.fields.size()) + " fields, " + std::to_string(values) + " values, " +
                                                    std::to_string(row.recordLength) + " bytes: " + row.kind);
    }
}

std::vector<DamagedFileCase> FieldCases()
{
    std::vector<DamagedFileCase> cases;
    for (const DamagedFileKind& row : FieldTableKinds())
        for (Damage how : {Damage::FieldPastEnd, Damage::FieldAtExtremes})
            cases.push_back({row, how});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldFileTest, ::testing::ValuesIn(FieldCases()),
                         [](const ::testing::TestParamInfo<DamagedFileCase>& info) {
                             return info.param.row.id + (info.param.how == Damage::FieldPastEnd ? "_PastEnd" : "_AtExtremes");
                         });

} // namespace
} // namespace kel::apptest
