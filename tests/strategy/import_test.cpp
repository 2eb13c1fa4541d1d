// Strategy import: a strategy file written by this program's own strategy writer, in a folder of
// another installation, listed, imported and compared field by field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/recordfile.h"
#include "data/catalogue.h"
#include "records/strategyfile.h"
#include "records/usersettings.h"
#include "state/programstate.h"
#include "strategy/play/import.h"
#include "inputs/play/playloader.h"

namespace kel::play {
namespace {

namespace fs = std::filesystem;

void WriteFileBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root = fs::temp_directory_path() / ("kelvane-import-" + name);
        fs::remove_all(root);
        data = root / "Data";
        source = root / "other";
        fs::create_directories(data);
        fs::create_directories(source);
        st = std::make_unique<ProgramState>();
        st->DataFolder = data;
        ASSERT_TRUE(st->SettingsFile.open(data / kSettingsFileName, UserSettingsRecord::kLength, true));
        // Strategy 100 is taken here already: an import never writes over it.
        ASSERT_TRUE(WriteRecord(data / "RUZ100.dat", 1, StrategyRecord{}).ok());

        // The fixture: a Double Exposure strategy with both records, made by the strategy writer.
        rec.setStrategyName("Imported Count");
        for (int r = 1; r <= 10; ++r)
            rec.setPointValues(r, static_cast<int16_t>(r % 3 == 0 ? -10 : 10));
        rec.setPointValues(7, 10);
        rec.setBlackPointValues(7, 0);
        rec.setIndexTables(0, kHardStand, 1, 8, 4);
        rec.setIndexTables(1, kSplit, 2, 3, 31503);   // reversed index 3 in the other encoding
        rec.setIndexTables(0, kSurrender, 1, 8, 31502);
        rec.setInsuranceRule(30);
        rec.setCDCount(0, 1);
        rec.setCDUpCard(0, 0, 10);
        rec.setHasRecord2(-1);
        extra.setIndexTables2(0, kSplit, 0, 2, 31504);
        extra.setIndexTables2(0, kHardStand, 3, 5, -7);
        ASSERT_TRUE(WriteStrategy(source, 150, rec, extra).ok());
        ASSERT_TRUE(WriteRecord(source / "RUZ5.dat", 1, StrategyRecord{}).ok());
        ASSERT_TRUE(WriteRecord(source / "RUZ20002.dat", 1, StrategyRecord{}).ok());
        ASSERT_TRUE(WriteRecord(source / "ruzold.dat", 1, StrategyRecord{}).ok());
    }
    void TearDown() override
    {
        st.reset();
        fs::remove_all(root);
    }

    fs::path root, data, source;
    std::unique_ptr<ProgramState> st;
    StrategyRecord rec;
    MultiParamRecord extra;
};

TEST_F(ImportTest, ListsOnlyUserStrategiesOfAnotherFolder)
{
    std::vector<ImportEntry> list;
    std::vector<std::string> errors;
    ASSERT_TRUE(ListImportable(data, source, list, errors).ok());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].file, "RUZ150.dat");
    EXPECT_EQ(list[0].name, "Imported Count" + std::string(16, ' '));
    EXPECT_TRUE(errors.empty());

    Status self = ListImportable(data, fs::path(root / "DATA"), list, errors);
    fs::path upper = root / "DATA";
    if (!fs::exists(upper)) { // a case-sensitive file system: the same folder named in another case
        EXPECT_EQ(self.message(), kImportFromSelf);
    }
    EXPECT_EQ(ListImportable(data, data / "", list, errors).message(), kImportFromSelf);
    EXPECT_TRUE(list.empty());
}

TEST_F(ImportTest, ImportedStrategyMatchesItsSourceFieldByField)
{
    int16_t n = 0;
    ASSERT_TRUE(ImportStrategy(*st, source / "RUZ150.dat", ImportForm::Current, n).ok());
    EXPECT_EQ(n, 101);
    UserSettingsRecord saved;
    ASSERT_TRUE(ReadRecord(data / kSettingsFileName, 1, saved).ok());
    EXPECT_EQ(saved.LastUserStratNo(), 101);

    StrategyRecord got;
    MultiParamRecord gotExtra;
    ASSERT_TRUE(ReadRecord(data / "RUZ101.dat", 1, got).ok());
    ASSERT_TRUE(ReadRecord(data / "RUZ101.dat", 2, gotExtra).ok()) << "record 2 comes along";

    // The changed fields.
    EXPECT_EQ(got.PointValues(7), 5);
    EXPECT_EQ(got.HalfPoints(), -1);
    EXPECT_EQ(got.IndexTables(1, kSplit, 2, 3), 3 - 31500);
    EXPECT_EQ(gotExtra.IndexTables2(0, kSplit, 0, 2), 4 - 31500);
    // Every other field as written: the records agree byte for byte once the changes are undone.
    got.setPointValues(7, 10);
    got.setHalfPoints(0);
    got.setIndexTables(1, kSplit, 2, 3, 31503);
    gotExtra.setIndexTables2(0, kSplit, 0, 2, 31504);
    for (size_t i = 0; i < StrategyRecord::kLength; ++i)
        ASSERT_EQ(got.raw()[i], rec.raw()[i]) << "record 1, offset " << i;
    for (size_t i = 0; i < MultiParamRecord::kLength; ++i)
        ASSERT_EQ(gotExtra.raw()[i], extra.raw()[i]) << "record 2, offset " << i;
    EXPECT_EQ(st->Strategy.StrategyName(), "Imported Count");

    // A second import takes the next number; a source that vanished is reported.
    ASSERT_TRUE(ImportStrategy(*st, source / "RUZ150.dat", ImportForm::Current, n).ok());
    EXPECT_EQ(n, 102);
    EXPECT_EQ(ImportStrategy(*st, source / "RUZ151.dat", ImportForm::Current, n).message(),
              (source / "RUZ151.dat").string() + " Not found");
}

// An imported strategy whose name a strategy of the trees already has is told apart by a number;
// any other name stays as stored.
TEST_F(ImportTest, ImportedNamesAreNotDuplicated)
{
    const std::vector<std::string> taken = {"Walk HiLo", "Walk HiLo (2)", "  Spaced  ",
                                            std::string(30, 'L')};
    const std::pair<std::string, std::string> cases[] = {
        {"Walk HiLo", "Walk HiLo (3)"},
        {"walk hilo     ", "walk hilo (3)"}, // letter case and blanks do not tell names apart
        {"Spaced", "Spaced (2)"},
        {"Walk", "Walk"},
        {std::string(30, 'L'), std::string(26, 'L') + " (2)"}, // cut to fit the 30 characters
    };
    for (const auto& [name, want] : cases) {
        const std::string got = UniqueStrategyName(name, taken);
        EXPECT_EQ(got, want) << name;
        EXPECT_LE(got.size(), StrategyRecord::kNameWidth);
    }

    // Two imports of one source and one of an included strategy's name.
    StrategyRecord mine;
    mine.setStrategyName("Walk HiLo");
    ASSERT_TRUE(WriteRecord(data / "RUZ120.dat", 1, mine).ok());
    rec.setStrategyName("Walk HiLo");
    ASSERT_TRUE(WriteStrategy(source, 150, rec, extra).ok());
    StrategyRecord included;
    included.setStrategyName(std::string(catalogue::PlayingStrategies()[0].text));
    ASSERT_TRUE(WriteRecord(source / "RUZ151.dat", 1, included).ok());
    int16_t n = 0;
    for (const char* want : {"Walk HiLo (2)", "Walk HiLo (3)"}) {
        ASSERT_TRUE(ImportStrategy(*st, source / "RUZ150.dat", ImportForm::Current, n).ok());
        StrategyRecord got;
        ASSERT_TRUE(ReadRecord(data / ("RUZ" + std::to_string(n) + ".dat"), 1, got).ok());
        EXPECT_EQ(got.StrategyName(), want);
        EXPECT_EQ(st->Strategy.StrategyName(), want);
    }
    ASSERT_TRUE(ImportStrategy(*st, source / "RUZ151.dat", ImportForm::Current, n).ok());
    EXPECT_EQ(st->Strategy.StrategyName(), std::string(catalogue::PlayingStrategies()[0].text) + " (2)");
}

// A file that holds no strategy (empty, cut short, all zeros, random bytes) is refused by name in
// both forms: nothing is written, no number is taken and the strategy in work stays; the list of
// importable strategies reports it instead of offering it.
TEST_F(ImportTest, FilesWithoutAStrategyAreRefusedByName)
{
    std::string noise(2 * StrategyRecord::kLength, '\0');
    uint32_t x = 12345;
    for (char& c : noise) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    struct Case {
        const char* file;
        std::string bytes;
        ImportForm form;
        const char* why;
    };
    const Case cases[] = {
        {"RUZ160.dat", "", ImportForm::Current, "is empty"},
        {"RUZ161.dat", std::string(100, 'A'), ImportForm::Current, "shorter than one strategy"},
        {"RUZ162.dat", std::string(StrategyRecord::kLength, '\0'), ImportForm::Current, "every byte of it is zero"},
        {"RUZ163.dat", noise, ImportForm::Current, "is not a strategy this program can use: "},
        {"US8.bin", "", ImportForm::Old, "is empty"},
        {"US9.bin", noise.substr(0, 5000), ImportForm::Old, "is not a strategy this program can use: "},
    };
    st->Strategy.setStrategyName("In Work");
    for (const Case& c : cases) {
        WriteFileBytes(source / c.file, c.bytes);
        int16_t n = 0;
        const Status s = ImportStrategy(*st, source / c.file, c.form, n);
        EXPECT_FALSE(s.ok()) << c.file;
        EXPECT_NE(s.message().find(c.file), std::string::npos) << s.message();
        EXPECT_NE(s.message().find(c.why), std::string::npos) << s.message();
        EXPECT_EQ(n, 0);
        EXPECT_FALSE(fs::exists(data / "RUZ101.dat")) << c.file;
        EXPECT_EQ(st->Strategy.StrategyName(), "In Work");
    }
    EXPECT_EQ(st->UserSettings.LastUserStratNo(), 0);

    std::vector<ImportEntry> list;
    std::vector<std::string> errors;
    ASSERT_TRUE(ListImportable(data, source, list, errors).ok());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].file, "RUZ150.dat");
    ASSERT_EQ(errors.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(errors[i].find(cases[i].file), std::string::npos) << errors[i];
}

TEST_F(ImportTest, SevenPointChangeByForm)
{
    struct Case {
        ImportForm form;
        int16_t seven, blackSeven;
        int16_t want;
        int16_t half;
    } cases[] = {
        {ImportForm::Current, 10, 0, 5, -1},
        {ImportForm::Current, 10, 10, 10, 0},
        {ImportForm::Current, 5, 0, 5, 0},
        {ImportForm::Old, 10000, 0, 5, -1},
        {ImportForm::Old, 10, 0, 10, 0},
    };
    for (const Case& c : cases) {
        StrategyRecord r;
        MultiParamRecord x;
        r.setPointValues(7, c.seven);
        r.setBlackPointValues(7, c.blackSeven);
        ConvertImported(r, x, c.form);
        EXPECT_EQ(r.PointValues(7), c.want) << c.seven << "/" << c.blackSeven;
        EXPECT_EQ(r.HalfPoints(), c.half) << c.seven << "/" << c.blackSeven;
    }
    EXPECT_EQ(OldStrategyFile(source, 1), source / "US8.bin");
    EXPECT_EQ(OldStrategyFile(source, 10), source / "US17.bin");
}

} // namespace
} // namespace kel::play
