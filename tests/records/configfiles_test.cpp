#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "records/configfiles.h"
#include "records/configfields.h"
#include "records/customamounts.h"
#include "recordlayout_testutil.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& p, std::span<const uint8_t> bytes, const std::string& tail = {})
{
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out << tail;
}

template <typename Rec>
std::string Bytes(const Rec& rec)
{
    return std::string(reinterpret_cast<const char*>(rec.raw().data()), Rec::kLength);
}

// Random bytes with every checked field put back into its range (its lowest value): a record the
// program could have written, its texts and reserved stretches random.
void SoundFields(const FieldTable& table, std::span<uint8_t> record)
{
    for (const FileField& f : table)
        for (size_t i = 0; f.Checked() && i < f.count; ++i)
            if (!FieldAccepts(f, ReadFieldValue(record, f, i)))
                WriteFieldValue(record, f, i, ValuesAtExtremes(f).front());
}

class ConfigFilesTest : public testing::TempDirTest {
protected:
    size_t FileCount() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
};

TEST_F(ConfigFilesTest, OpenAndSaveKeepEveryByteOfBothRecords)
{
    // Random bytes everywhere, reserved stretches included; the marker says the payoffs are
    // already in tenths and the shuffle number matches, so nothing may change.
    SimParamRecord param;
    SimSetupRecord setup;
    testing::FillRandom(param, 11);
    testing::FillRandom(setup, 12);
    SoundFields(SimParamFields(), param.raw());
    SoundFields(SimSetupFields(), setup.raw());
    param.setPayScaleDone(-1);
    // Values a run can play: burn cards below none, a shuffle point past the shoe and burn cards
    // past those dealt before it or not below it are brought into range as they are read
    // (BurnCardsBelowNoneAreReadAsNoneAndTold, ShufflePointAndBurnCardsAreReadAsThePageHoldsThemAndTold).
    param.setBurnCards(static_cast<int16_t>(std::abs(param.BurnCards() / 2)));
    if (const int cards = 52 * param.Decks(); cards > 0) {
        param.setShufflePoint(static_cast<int16_t>(std::min<int>(param.ShufflePoint(), cards - 1)));
        param.setBurnCards(static_cast<int16_t>(std::min<int>(param.BurnCards(), cards - param.ShufflePoint())));
    }
    param.setBurnCards(static_cast<int16_t>(
        BurnCardsUnderShufflePoint(param.BurnCards(), param.ShufflePoint(), param.RoundsPerShoe())));
    ASSERT_EQ(BringIntoPlayableRange(param), "");
    setup.setConfigName("Random"); // a configuration is known by its files' name
    UserSettingsRecord settings;
    settings.setSimName("Random");
    settings.setShuffleNo(4242);
    param.setShuffleNo(4242);
    WriteFile(dir / "Random.zra", param.raw());
    WriteFile(dir / "Random.cfa", setup.raw());

    SimParamRecord p;
    SimSetupRecord s;
    auto r = ReadConfigRecords(dir, settings.SimName(), p, s);
    ASSERT_TRUE(r.opened);
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    ASSERT_TRUE(SaveConfigRecords(dir, settings, p, s).ok());

    EXPECT_EQ(ReadFile(dir / "Random.zra"), Bytes(param));
    EXPECT_EQ(ReadFile(dir / "Random.cfa"), Bytes(setup));
}

TEST_F(ConfigFilesTest, PayoffUpgradeHappensExactlyOnce)
{
    SimParamRecord param;
    param.setBonusPay(15, 3);   // blackjack pays 3 to 2 in the old scale
    param.setBonusPay(0, 10);
    param.setBonusPay(16, 7);   // beyond the 16 amounts: never scaled
    WriteFile(dir / "Old.zra", param.raw());

    UserSettingsRecord settings;
    settings.setSimName("Old");
    SimParamRecord p;
    SimSetupRecord s;
    ASSERT_TRUE(ReadConfigRecords(dir, "Old", p, s).opened);
    EXPECT_EQ(p.BonusPay(15), 15);
    EXPECT_EQ(p.BonusPay(0), 50);
    EXPECT_EQ(p.BonusPay(16), 7);
    EXPECT_EQ(p.PayScaleDone(), -1);
    // The file itself changes only at the next save.
    EXPECT_EQ(ReadFile(dir / "Old.zra"), Bytes(param));

    ASSERT_TRUE(SaveConfigRecords(dir, settings, p, s).ok());
    SimParamRecord again;
    ASSERT_TRUE(ReadConfigRecords(dir, "Old", again, s).opened);
    EXPECT_EQ(again.BonusPay(15), 15);
    EXPECT_EQ(again.BonusPay(0), 50);
}

TEST(PayoffUpgrade, AnAmountThatWouldOverflowStaysAsItIs)
{
    const struct {
        int16_t before, after;
    } cases[] = {{3, 15}, {0, 0}, {-4, -20}, {6553, 32765}, {6554, 6554}, {-6553, -32765}, {-6554, -6554}, {32000, 32000}};
    for (const auto& c : cases) {
        SimParamRecord p;
        p.setBonusPay(7, c.before);
        EXPECT_TRUE(UpgradePayoffScale(p));
        EXPECT_EQ(p.BonusPay(7), c.after) << c.before;
        EXPECT_FALSE(UpgradePayoffScale(p));
        EXPECT_EQ(p.BonusPay(7), c.after) << "scaled twice: " << c.before;
    }
}

TEST_F(ConfigFilesTest, AMissingConfigurationIsReadAsNewAndNoFileIsCreated)
{
    SimParamRecord p;
    SimSetupRecord s;
    testing::FillRandom(p, 1);
    testing::FillRandom(s, 2);
    SimSetupRecord setupBefore = s;
    auto r = ReadConfigRecords(dir, "Nowhere", p, s);
    EXPECT_TRUE(r.opened);
    EXPECT_TRUE(r.status.ok());
    SimParamRecord fresh;
    fresh.setPayScaleDone(-1);
    EXPECT_EQ(p, fresh);
    EXPECT_EQ(s, setupBefore); // no .cfa: the seats in memory stay
    EXPECT_EQ(FileCount(), 0u);
}

TEST_F(ConfigFilesTest, AnEmptyOrMissingSeatFileKeepsTheSeatsInMemory)
{
    SimParamRecord param;
    WriteFile(dir / "a.zra", param.raw());
    WriteFile(dir / "b.zra", param.raw());
    WriteFile(dir / "b.cfa", {});
    for (const char* name : {"a", "b"}) {
        SimParamRecord p;
        SimSetupRecord s;
        s.setPlayStratName(0, "Hi-Lo");
        auto r = ReadConfigRecords(dir, name, p, s);
        EXPECT_TRUE(r.opened && r.status.ok()) << name;
        EXPECT_EQ(s.PlayStratName(0), "Hi-Lo") << name;
    }
    EXPECT_FALSE(fs::exists(dir / "a.cfa"));
}

TEST_F(ConfigFilesTest, NamesAreTrimmedAndMatchedWithoutRegardToCase)
{
    SimParamRecord param;
    param.setHandsPerHour(123);
    SimSetupRecord setup;
    setup.setConfigName("Mixed");
    WriteFile(dir / "MiXeD.ZRA", param.raw());
    WriteFile(dir / "mixed.Cfa", setup.raw());
    SimParamRecord p;
    SimSetupRecord s;
    ASSERT_TRUE(ReadConfigRecords(dir, "  mixed  ", p, s).opened);
    EXPECT_EQ(p.HandsPerHour(), 123);
    EXPECT_EQ(s.ConfigName(), "Mixed");

    // Saving writes back into the files found, not into new ones beside them.
    UserSettingsRecord settings;
    settings.setSimName("MIXED");
    p.setHandsPerHour(321);
    ASSERT_TRUE(SaveConfigRecords(dir, settings, p, s).ok());
    EXPECT_EQ(FileCount(), 2u);
    SimParamRecord back;
    ASSERT_TRUE(ReadRecord(dir / "MiXeD.ZRA", 1, back).ok());
    EXPECT_EQ(back.HandsPerHour(), 321);
}

TEST_F(ConfigFilesTest, ANameThatIsNoFileNameOpensNothing)
{
    fs::create_directories(dir / "sub");
    SimParamRecord param;
    WriteFile(dir / "sub" / "x.zra", param.raw());
    for (const char* name : {"", "   ", "../x", "sub/x", "sub\\x", ".."}) {
        SimParamRecord p;
        SimSetupRecord s;
        testing::FillRandom(p, 4);
        SimParamRecord before = p;
        auto r = ReadConfigRecords(dir, name, p, s);
        EXPECT_FALSE(r.opened) << "'" << name << "'";
        EXPECT_EQ(p, before) << "'" << name << "'";
        EXPECT_FALSE(WriteConfigRecords(dir, name, p, s).ok()) << "'" << name << "'";
    }
    EXPECT_EQ(FileCount(), 1u); // only "sub"
}

TEST_F(ConfigFilesTest, OpenConfigWritesTheSettingsAndClearsABadName)
{
    auto settingsPath = dir / kSettingsFileName;
    OpenRecordFile file1;
    ASSERT_TRUE(file1.open(settingsPath, UserSettingsRecord::kLength, true).ok());

    UserSettingsRecord settings;
    settings.setSimName("../escape");
    settings.setStratNo(17);
    SimParamRecord p;
    SimSetupRecord s;
    auto r = OpenConfig(dir, settings, file1, p, s);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(settings.SimName(), "");

    // The settings were written before the name was tried (with the name as it stood).
    UserSettingsRecord onDisk;
    ASSERT_TRUE(file1.read(SettingsRecNo, onDisk).ok());
    EXPECT_EQ(onDisk.StratNo(), 17);
    EXPECT_EQ(onDisk.SimName(), "../escape");

    SimParamRecord param;
    param.setHandsPerHour(80);
    WriteFile(dir / "Good.zra", param.raw());
    settings.setSimName("Good");
    r = OpenConfig(dir, settings, file1, p, s);
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(p.HandsPerHour(), 80);
    EXPECT_EQ(settings.SimName(), "Good");
}

TEST_F(ConfigFilesTest, SaveCopiesTheShuffleNumberAndWritesWholeRecords)
{
    UserSettingsRecord settings;
    settings.setSimName("New");
    settings.setShuffleNo(-2); // widened with its sign
    SimParamRecord p;
    SimSetupRecord s;
    ASSERT_TRUE(SaveConfigRecords(dir, settings, p, s).ok());
    EXPECT_EQ(p.ShuffleNo(), -2);
    EXPECT_EQ(fs::file_size(dir / "New.zra"), SimParamRecord::kLength);
    EXPECT_EQ(fs::file_size(dir / "New.cfa"), SimSetupRecord::kLength);
    SimParamRecord back;
    ASSERT_TRUE(ReadRecord(dir / "New.zra", 1, back).ok());
    EXPECT_EQ(back.i32(6227), -2);
}

TEST_F(ConfigFilesTest, BytesAfterRecordOneSurviveASave)
{
    SimParamRecord param;
    WriteFile(dir / "Tail.zra", param.raw(), "extra");
    SimParamRecord p;
    SimSetupRecord s;
    ASSERT_TRUE(ReadConfigRecords(dir, "Tail", p, s).opened);
    ASSERT_TRUE(WriteConfigRecords(dir, "Tail", p, s).ok());
    std::string disk = ReadFile(dir / "Tail.zra");
    EXPECT_EQ(disk.size(), SimParamRecord::kLength + 5);
    EXPECT_EQ(disk.substr(SimParamRecord::kLength), "extra");
    EXPECT_EQ(disk.substr(0, SimParamRecord::kLength), Bytes(p));
}

TEST_F(ConfigFilesTest, AFailedSeatFileWriteLeavesTheMainFileUntouched)
{
    SimParamRecord param;
    param.setHandsPerHour(55);
    WriteFile(dir / "Stuck.zra", param.raw());
    fs::create_directories(dir / "Stuck.cfa"); // a folder where the seat file should be
    SimParamRecord p;
    p.setHandsPerHour(99);
    SimSetupRecord s;
    EXPECT_FALSE(WriteConfigRecords(dir, "Stuck", p, s).ok());
    EXPECT_EQ(ReadFile(dir / "Stuck.zra"), Bytes(param));
}

// Damaged configurations, as a disk or another program leaves them: files cut short, an empty seat
// file beside random bytes, fields no set-up page can store. Each is refused by name and no record
// in memory changes; sound configurations (the shipped sample, a new one, one without seats) open.
TEST_F(ConfigFilesTest, ADamagedConfigurationIsRefusedByNameAndChangesNothing)
{
    const fs::path shipped = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    const std::string sampleZra = ReadFile(shipped / "Simple Sample Configuration.zra");
    const std::string sampleCfa = ReadFile(shipped / "Simple Sample Configuration.cfa");
    ASSERT_EQ(sampleZra.size(), SimParamRecord::kLength);
    ASSERT_EQ(sampleCfa.size(), SimSetupRecord::kLength);
    SimParamRecord noise;
    testing::FillRandom(noise, 88);
    const std::string randomZra = Bytes(noise);
    auto with = [](std::string bytes, size_t offset, int16_t v) {
        bytes[offset] = static_cast<char>(v & 0xFF);
        bytes[offset + 1] = static_cast<char>((v >> 8) & 0xFF);
        return bytes;
    };
    auto withByte = [](std::string bytes, size_t offset, uint8_t v) {
        bytes[offset] = static_cast<char>(v);
        return bytes;
    };
    struct Case {
        const char* name;
        std::optional<std::string> zra, cfa; // nullopt: no such file
        const char* damage;                  // "" for a sound configuration
        bool readable;                       // ReadConfigRecords takes it
    };
    const Case cases[] = {
        {"Sound", sampleZra, sampleCfa, "", true},
        {"New", std::nullopt, std::nullopt, "", true},
        {"NoSeats", sampleZra, std::string(), "", true},
        {"EmptyBoth", std::string(), std::string(), "", true},
        {"Noise", randomZra, std::string(), "the number of players is ", false},
        {"NoiseBoth", randomZra, randomZra.substr(0, SimSetupRecord::kLength), "the number of players is ", false},
        {"ShortSeats", sampleZra, sampleCfa.substr(0, 100), "its file ShortSeats.cfa is cut short: 100 of 2676 bytes", false},
        {"ShortMain", sampleZra.substr(0, 4000), sampleCfa, "its file ShortMain.zra is cut short: 4000 of 14443 bytes", false},
        {"EmptyMain", std::string(), sampleCfa, "its file EmptyMain.zra is empty", false},
        {"NoMain", std::nullopt, sampleCfa, "its file NoMain.zra is missing", false},
        {"Seat9", with(sampleZra, 3719, 9), sampleCfa, "Your Seat is 9", false},
        {"Decks9", withByte(sampleZra, 1147, 9), sampleCfa, "Decks is 9", false},
        {"Decks8", withByte(sampleZra, 1147, 8), sampleCfa, "", true},
        {"NoHours", with(sampleZra, 1348, -100), sampleCfa, "Hands per Hour is -100", false},
        {"Players", sampleZra, with(sampleCfa, 1084, 12), "Total number of Players is 12", false},
        // What the set-up pages of this build and the one before stored, and what a loaded table
        // brings, opens.
        {"Splits", with(sampleZra, 3530, 32767), sampleCfa, "", true},
        {"SplitsBelowNone", with(sampleZra, 3530, -1), sampleCfa, "Split to how many hands is -1; it must be a number from 0 to 32767", false},
        {"BlackjackPays", with(sampleZra, 3670, -32768), sampleCfa, "", true},
        {"BurnBelowNone", with(sampleZra, 1356, -26), sampleCfa, "", true},
        {"CalculationType", with(sampleZra, 7643 + 2, 7), sampleCfa, "", true},
        // Choices are named as the window shows them.
        {"HardDouble", with(sampleZra, 3532, 6), sampleCfa,
         "Hard DD on is 6; it must be \"No hard hand\", \"11 only\", \"11 or 10\", \"11, 10 or 9\", \"11, 10, 9 or 8\" or "
         "\"Any hard hand\")",
         false},
        {"FaceDown", withByte(sampleZra, 1151, 2), sampleCfa, "\"Cards dealt face down\" is 2; it must be unticked or ticked)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.zra)
            WriteFile(dir / (std::string(c.name) + ".zra"), {}, *c.zra);
        if (c.cfa)
            WriteFile(dir / (std::string(c.name) + ".cfa"), {}, *c.cfa);
        const Status checked = CheckConfiguration(dir, c.name);
        EXPECT_EQ(checked.ok(), *c.damage == '\0') << checked.message();
        if (*c.damage != '\0') {
            EXPECT_EQ(checked.message().rfind("The configuration \"" + std::string(c.name) + "\" is damaged (" + c.damage, 0), 0u)
                << checked.message();
            EXPECT_NE(checked.message().find(") and cannot be opened."), std::string::npos) << checked.message();
        }

        // The reader itself refuses what is cut short, leaving both records as they were.
        SimParamRecord p;
        SimSetupRecord s;
        testing::FillRandom(p, 5);
        testing::FillRandom(s, 6);
        const SimParamRecord pBefore = p;
        const SimSetupRecord sBefore = s;
        const ConfigReadResult r = ReadConfigRecords(dir, c.name, p, s);
        EXPECT_EQ(r.opened, c.readable);
        EXPECT_EQ(r.damaged, !c.readable);
        if (!c.readable) {
            EXPECT_EQ(p, pBefore);
            EXPECT_EQ(s, sBefore);
            EXPECT_EQ(r.status.message(), checked.message());
        }
    }
}

// A value the files may hold but no run can play (burn cards below none, which an earlier build's
// one-deck spinner wrote) is brought into range as the configuration is read, and the change is
// told by the field's name on the pages; the file itself is left for Save to write.
TEST_F(ConfigFilesTest, BurnCardsBelowNoneAreReadAsNoneAndTold)
{
    const fs::path shipped = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    SimParamRecord sample;
    ASSERT_TRUE(ReadRecord(shipped / "Simple Sample Configuration.zra", 1, sample).ok());
    const struct {
        int16_t burn, read;
        const char* changed;
    } cases[] = {
        {-26, 0, "The configuration \"Burn\" held what no run can play, and was changed: Burn Cards was -26; it is now 0."},
        {-32768, 0, "The configuration \"Burn\" held what no run can play, and was changed: Burn Cards was -32768; it is now 0."},
        {0, 0, ""},
        {12, 12, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.burn);
        SimParamRecord p = sample;
        p.setBurnCards(c.burn);
        WriteFile(dir / "Burn.zra", p.raw());
        SimParamRecord read;
        SimSetupRecord seats;
        const ConfigReadResult r = ReadConfigRecords(dir, "Burn", read, seats);
        ASSERT_TRUE(r.opened) << r.status.message();
        EXPECT_TRUE(r.status.ok());
        EXPECT_EQ(read.BurnCards(), c.read);
        EXPECT_EQ(r.changed, c.changed);
        SimParamRecord onDisk;
        ASSERT_TRUE(ReadRecord(dir / "Burn.zra", 1, onDisk).ok());
        EXPECT_EQ(onDisk.BurnCards(), c.burn);
    }
}

// The shuffle point and the burn cards are read as the Setup page can hold them for the shoe's
// decks, each change told by the field's name: a shuffle point past the shoe's cards becomes the
// shoe's last card, burn cards past those dealt before the shuffle point become as many as are,
// and burn cards not below a shuffle point the shoe is dealt to come just below it (burn cards
// past both limits are told once). With a shuffle point of 0 (the whole shoe dealt) or a fixed
// number of rounds per shoe they stay.
TEST_F(ConfigFilesTest, ShufflePointAndBurnCardsAreReadAsThePageHoldsThemAndTold)
{
    const fs::path shipped = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    SimParamRecord sample;
    ASSERT_TRUE(ReadRecord(shipped / "Simple Sample Configuration.zra", 1, sample).ok());
    const std::string lead = "The configuration \"Shoe\" held what no run can play, and was changed: ";
    const struct {
        int decks, point, burn, pointRead, burnRead;
        std::string changed;
        int roundsPerShoe = 0;
    } cases[] = {
        {2, 150, 1, 103, 1, lead + "Shuffle Point/Cards was 150, past the 104 cards of 2 decks; it is now 103."},
        {2, 103, 5, 103, 1, lead + "Burn Cards was 5, more than the 1 card dealt before the shuffle point; it is now 1."},
        {6, 278, 60, 278, 34,
         lead + "Burn Cards was 60, more than the 34 cards dealt before the shuffle point; it is now 34."},
        {2, 150, -3, 103, 0,
         lead + "Burn Cards was -3; it is now 0. Shuffle Point/Cards was 150, past the 104 cards of 2 decks; it is now "
                "103."},
        {1, 32767, 40, 51, 1,
         lead + "Shuffle Point/Cards was 32767, past the 52 cards of 1 deck; it is now 51. Burn Cards was 40, more than "
                "the 1 card dealt before the shuffle point; it is now 1."},
        {6, 78, 100, 78, 77, lead + "Burn Cards was 100, not fewer than the 78 cards of Shuffle Point/Cards; it is now 77."},
        {6, 78, 234, 78, 77, lead + "Burn Cards was 234, not fewer than the 78 cards of Shuffle Point/Cards; it is now 77."},
        // Past both limits: told once, from the number the file held, by the limit that decided.
        {1, 20, 40, 20, 19, lead + "Burn Cards was 40, not fewer than the 20 cards of Shuffle Point/Cards; it is now 19."},
        {6, 78, 300, 78, 77, lead + "Burn Cards was 300, not fewer than the 78 cards of Shuffle Point/Cards; it is now 77."},
        {1, 40, 50, 40, 12,
         lead + "Burn Cards was 50, more than the 12 cards dealt before the shuffle point; it is now 12."},
        {6, 78, 77, 78, 77, ""},
        {6, 0, 300, 0, 300, ""},
        {6, 78, 100, 78, 100, "", 5},
        {8, 415, 1, 415, 1, ""},
        {0, 500, 7, 500, 7, ""}, // no decks: nothing to judge by
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.decks) + " decks, shuffle point " + std::to_string(c.point) + ", burn " +
                     std::to_string(c.burn));
        SimParamRecord p = sample;
        p.setDecks(static_cast<uint8_t>(c.decks));
        p.setShufflePoint(static_cast<int16_t>(c.point));
        p.setBurnCards(static_cast<int16_t>(c.burn));
        p.setRoundsPerShoe(static_cast<int16_t>(c.roundsPerShoe));
        WriteFile(dir / "Shoe.zra", p.raw());
        SimParamRecord read;
        SimSetupRecord seats;
        const ConfigReadResult r = ReadConfigRecords(dir, "Shoe", read, seats);
        ASSERT_TRUE(r.opened) << r.status.message();
        EXPECT_EQ(read.ShufflePoint(), c.pointRead);
        EXPECT_EQ(read.BurnCards(), c.burnRead);
        EXPECT_EQ(r.changed, c.changed);
    }
}

// Infinite factors of the custom true-count tables are told once for the field, with the seats
// and rows they were found in, every sentence of the notice capitalised: seven seats of 24 rows
// each give one sentence, not 168.
TEST_F(ConfigFilesTest, InfiniteFactorsAreToldOnceWithTheirSeats)
{
    const fs::path shipped = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    SimParamRecord sample;
    ASSERT_TRUE(ReadRecord(shipped / "Simple Sample Configuration.zra", 1, sample).ok());
    const float inf = std::numeric_limits<float>::infinity();
    const std::string lead = "The configuration \"Factors\" held what no run can play, and was changed: ";
    struct Case {
        const char* what;
        std::function<void(SimParamRecord&)> change;
        std::string changed;
    };
    auto rows = [](SimParamRecord& p, size_t seat, int count) { p.setCustomTCRows(seat, static_cast<int16_t>(count)); };
    const Case cases[] = {
        {"seven seats of 24 rows",
         [&](SimParamRecord& p) {
             for (size_t s = 0; s < 7; ++s) {
                 rows(p, s, 24);
                 for (size_t r = 0; r < 24; ++r)
                     p.setCustomTCFactor(7 * r + s, inf);
             }
             p.setBurnCards(-26);
             p.setRiskAversion(inf);
         },
         lead + "Burn Cards was -26; it is now 0. Ratio (Risk Aversion) was infinite; it is now 3.4E+38. The "
                "Multiplier or Divisor of the custom true-count table was infinite in Seats #1 to #7 (rows 1 to "
                "24); it is now 3.4E+38."},
        {"some rows of some seats, of both signs",
         [&](SimParamRecord& p) {
             for (size_t s = 0; s < 7; ++s)
                 rows(p, s, 12);
             for (size_t r : {0, 1, 2, 6})
                 p.setCustomTCFactor(7 * r + 1, inf);
             p.setCustomTCFactor(7 * 4 + 2, inf);
             p.setCustomTCFactor(7 * 4 + 3, inf);
             p.setCustomTCFactor(7 * 9 + 6, -inf);
             p.setCustomTCFactor(7 * 15 + 5, inf); // past the seat's rows: not read, not told
         },
         lead + "The Multiplier or Divisor of the custom true-count table was infinite in Seat #2 (rows 1 to 3 and 7) "
                "and Seats #3 and #4 (row 5) and minus infinite in Seat #7 (row 10); it is now 3.4E+38 and -3.4E+38 "
                "respectively."},
        {"minus infinite alone",
         [&](SimParamRecord& p) {
             rows(p, 0, 2);
             p.setCustomTCFactor(7, -inf);
             p.setRiskAversion(-inf);
         },
         lead + "Ratio (Risk Aversion) was minus infinite; it is now -3.4E+38. The Multiplier or Divisor of the custom "
                "true-count table was minus infinite in Seat #1 (row 2); it is now -3.4E+38."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimParamRecord p = sample;
        for (size_t s = 0; s < 7; ++s) {
            p.setCustomTCRows(s, 0);
            for (size_t r = 0; r < 24; ++r) {
                p.setCustomTCDecks(7 * r + s, 8.0f - 0.25f * static_cast<float>(r));
                p.setCustomTCFactor(7 * r + s, 1.0f);
            }
        }
        c.change(p);
        WriteFile(dir / "Factors.zra", p.raw());
        SimParamRecord read;
        SimSetupRecord seats;
        const ConfigReadResult r = ReadConfigRecords(dir, "Factors", read, seats);
        ASSERT_TRUE(r.opened) << r.status.message();
        EXPECT_EQ(r.changed, c.changed);
        for (size_t i = 0; i < 168; ++i)
            EXPECT_FALSE(std::isinf(read.CustomTCFactor(i)) && static_cast<int>(i / 7) < read.CustomTCRows(i % 7)) << i;
    }
}

// A configuration's files kept before a set or batch runs go back byte for byte, whatever the runs
// wrote into them: bytes past the record too, and a seat file that was missing is removed again.
TEST_F(ConfigFilesTest, KeptFilesGoBackByteForByte)
{
    std::string zra(SimParamRecord::kLength + 7, '\0'), cfa(SimSetupRecord::kLength, '\0');
    for (size_t i = 0; i < zra.size(); ++i)
        zra[i] = static_cast<char>(i * 7 + 3);
    for (size_t i = 0; i < cfa.size(); ++i)
        cfa[i] = static_cast<char>(i * 5 + 1);
    auto write = [&](const fs::path& f, const std::string& b) { WriteFile(f, std::vector<uint8_t>(b.begin(), b.end())); };
    auto bytes = [](const fs::path& f) {
        std::string b;
        EXPECT_TRUE(ReadWholeFile(f, b).ok()) << f;
        return b;
    };
    write(dir / "Kept.zra", zra);
    write(dir / "Kept.cfa", cfa);
    ConfigFilesCopy copy;
    ASSERT_TRUE(KeepConfigFiles(dir, " Kept ", copy).ok());
    EXPECT_EQ(copy.name, "Kept");
    SimParamRecord p;
    SimSetupRecord s;
    p.setBurnCards(25);
    ASSERT_TRUE(WriteConfigRecords(dir, "Kept", p, s).ok());
    ASSERT_TRUE(PutBackConfigFiles(dir, copy).ok());
    EXPECT_TRUE(bytes(dir / "Kept.zra") == zra);
    EXPECT_TRUE(bytes(dir / "Kept.cfa") == cfa);

    fs::remove(dir / "Kept.cfa");
    ASSERT_TRUE(KeepConfigFiles(dir, "Kept", copy).ok());
    EXPECT_FALSE(copy.cfa.has_value());
    ASSERT_TRUE(WriteConfigRecords(dir, "Kept", p, s).ok());
    ASSERT_TRUE(PutBackConfigFiles(dir, copy).ok());
    EXPECT_TRUE(bytes(dir / "Kept.zra") == zra);
    EXPECT_FALSE(fs::exists(dir / "Kept.cfa"));
    EXPECT_FALSE(KeepConfigFiles(dir, "../Kept", copy).ok());
}

// The blocks the option windows keep (custom rules, custom true-count tables, team play, betting
// side counts) are read with the configuration: a value none of those windows stores is refused by
// the configuration's name and the field; the value at the edge of what the window stores passes.
TEST_F(ConfigFilesTest, TheOptionWindowsBlocksAreCheckedOnReading)
{
    const fs::path shipped = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    SimParamRecord sample;
    SimSetupRecord seats;
    ASSERT_TRUE(ReadRecord(shipped / "Simple Sample Configuration.zra", 1, sample).ok());
    ASSERT_TRUE(ReadRecord(shipped / "Simple Sample Configuration.cfa", 1, seats).ok());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Rule r's item k of a two-dimensional field; seat s's row r of a count table.
    auto rule = [](int r, int k) { return static_cast<size_t>(r + 16 * k); };
    auto row = [](int r, int s) { return static_cast<size_t>(7 * r + s); };
    auto table = [&](SimParamRecord& p, int rows) {
        p.setCustomTCRows(2, static_cast<int16_t>(rows));
        for (int r = 0; r < 24; ++r) {
            p.setCustomTCDecks(row(r, 2), 8.0f - 0.25f * static_cast<float>(r));
            p.setCustomTCFactor(row(r, 2), 1.0f);
        }
    };
    struct Case {
        const char* what;
        std::function<void(SimParamRecord&, SimSetupRecord&)> change;
        const char* damage; // "" when the configuration is sound
    };
    const Case cases[] = {
        {"player's cards at the list's end", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomRuleChoices(rule(3, 0), 12); }, ""},
        {"player's cards past it", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomRuleChoices(rule(3, 0), 13); },
         "the \"# of Cards\" choice of the custom rules, Bonus 4 is 13; it must be a number from -1 to 12"},
        {"a total typed, not chosen", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomRuleChoices(rule(0, 1), -1); }, ""},
        {"a total below the list", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomRuleChoices(rule(0, 1), -2); },
         "the \"Hand Total\" choice of the custom rules, Bonus 1 is -2"},
        {"dealer's total past the list", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomDealerChoices(rule(15, 1), 72); },
         "the \"Dealer Total\" choice of the custom rules, SideBet 6 is 72; it must be a number from -1 to 71"},
        {"dealer's suits past the list", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomDealerChoices(rule(10, 2), 7); },
         "the dealer's \"Suits\" choice of the custom rules, SideBet 1 is 7"},
        {"down card at the list's end", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomExactCards(rule(9, 13), 14); }, ""},
        {"down card past it", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomExactCards(rule(9, 13), 15); },
         "the \"Downcard\" choice of the custom rules, Bonus 10 is 15; it must be a number from -1 to 14"},
        {"an exact card of the player", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomExactCards(rule(2, 4), 300); },
         "a player's exact card of the custom rules, Bonus 3, card 5 is 300"},
        {"enable box", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomRuleChecks(rule(11, 0), 17); },
         "the enable box of the custom rules, SideBet 2 is 17; it must be ticked or unticked"},
        {"a switch ticked", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomRuleChecks(rule(1, 2), -1); }, ""},
        {"a switch garbled", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomRuleChecks(rule(1, 2), 2); },
         "the \"Hand must Win\" box of the custom rules, Bonus 2 is 2"},
        {"automatic win", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomAutoWin(4, -7); }, "the \"Automatic Win\" box of the custom rules, Bonus 5 is -7"},
        {"first two cards only", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomFirstTwoOnly(99); },
         "\"First two cards only\" of the custom rules is 99"},
        {"variable payoff at its limit", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomVariablePay(5, kMaxVariablePay); }, ""},
        // An amount past what a run carries is refused by the start of a run; the configuration
        // opens, so that it can be corrected.
        {"variable payoff past it", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomVariablePay(5, kMaxVariablePay + 1); }, ""},
        {"a side bet's count condition, any number", [&](SimParamRecord& p, SimSetupRecord&) { p.setSideBetCount(12, -2000000); }, ""},
        {"custom TC on", [&](SimParamRecord& p, SimSetupRecord&) { p.setCustomTCOn(6, 4); },
         "\"Custom TC On\", Seat #7 is 4"},
        {"a full true-count table", [&](SimParamRecord& p, SimSetupRecord&) { table(p, 24); }, ""},
        {"too many rows", [&](SimParamRecord& p, SimSetupRecord&) { table(p, 25); },
         "the number of rows of the custom true-count table, Seat #3 is 25; it must be a number from 0 to 24"},
        {"negative rows", [&](SimParamRecord& p, SimSetupRecord&) { table(p, -1); }, "the number of rows of the custom true-count table, Seat #3 is -1"},
        {"Set Decks past 8", [&](SimParamRecord& p, SimSetupRecord&) { table(p, 10); p.setCustomTCDecks(row(0, 2), 8.5f); },
         "\"Set Decks\" of the custom true-count table, Seat #3, row 1 is 8.5; it must be a number from 0 to 8"},
        {"a factor that is no number", [&](SimParamRecord& p, SimSetupRecord&) { table(p, 10); p.setCustomTCFactor(row(9, 2), nan); },
         "the Multiplier or Divisor of the custom true-count table, Seat #3, row 10 is not a number"},
        {"rows past the table's count", [&](SimParamRecord& p, SimSetupRecord&) { table(p, 10); p.setCustomTCDecks(row(10, 2), nan); }, ""},
        // A table loaded from a file may hold a row never filled in; the start refuses it when it is used.
        {"a row of 0 decks", [&](SimParamRecord& p, SimSetupRecord&) { table(p, 10); p.setCustomTCDecks(row(9, 2), 0.0f); }, ""},
        {"the big player's call at its last choice", [&](SimParamRecord& p, SimSetupRecord&) { p.setBigPlayerCall(2); }, ""},
        {"the big player's call past it", [&](SimParamRecord& p, SimSetupRecord&) { p.setBigPlayerCall(3); },
         "when the big player is called in is 3; it must be \"After all hands played\", \"After any hand played\" or \"After "
         "first two cards dealt\""},
        {"the big player's call at its first choice", [&](SimParamRecord& p, SimSetupRecord&) { p.setBigPlayerCall(0); }, ""},
        {"the big player's call below it", [&](SimParamRecord& p, SimSetupRecord&) { p.setBigPlayerCall(-1); },
         "when the big player is called in is -1"},
        {"team play on", [&](SimParamRecord& p, SimSetupRecord&) { p.setTeamPlayOn(12); }, "\"Team Play On\" is 12"},
        {"a negative percentage", [&](SimParamRecord& p, SimSetupRecord&) { p.setTeamGrid(2, -1); },
         "the team play's percentage of rounds to entry, 3 rounds is -1"},
        {"big-player rows", [&](SimParamRecord& p, SimSetupRecord&) { p.setBigPlayerRows(25); },
         "the number of rows of the big-player entry table is 25"},
        {"big-player Set Decks", [&](SimParamRecord& p, SimSetupRecord&) { p.setBigPlayerRows(6); p.setBigPlayerDecks(5, -0.5f); },
         "\"Set Decks\" of the big-player entry table, row 6 is -0.5"},
        {"side count at its limits",
         [&](SimParamRecord&, SimSetupRecord& s) {
             s.setBetSCValues(7 * 1 + 4, 670);
             s.setBetSCValues(7 * 10 + 4, -670);
             s.setBetSCInitial(4, -67);
         },
         ""},
        {"a side count value past them", [&](SimParamRecord&, SimSetupRecord& s) { s.setBetSCValues(7 * 10 + 4, 671); },
         "a card's value (in tenths) of the betting side count, Seat #5, card 10 is 671; it must be a number from -670 to 670"},
        {"a side count IRC past them", [&](SimParamRecord&, SimSetupRecord& s) { s.setBetSCInitial(0, 68); },
         "the IRC of the betting side count, Seat #1 is 68"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimParamRecord p = sample;
        SimSetupRecord s = seats;
        c.change(p, s);
        WriteFile(dir / "Blocks.zra", p.raw());
        WriteFile(dir / "Blocks.cfa", s.raw());
        const Status checked = CheckConfiguration(dir, "Blocks");
        if (*c.damage == '\0') {
            EXPECT_TRUE(checked.ok()) << checked.message();
            continue;
        }
        EXPECT_EQ(checked.message().rfind("The configuration \"Blocks\" is damaged (", 0), 0u) << checked.message();
        EXPECT_NE(checked.message().find(c.damage), std::string::npos) << checked.message();
    }
}

TEST(SeatRules, UseTheSeatsOwnRuleSetAndDeckClass)
{
    const struct {
        int16_t das, h17, noHole, multiDeck;
        char flag0, flag6, flag23;
        int16_t deckClass;
    } cases[] = {
        {-1, 0, 0, -1, 'Y', 'N', 'N', 6},
        {0, -1, -1, 0, 'N', 'Y', 'Y', 1},
        {1, 1, 1, 3, 'N', 'N', 'N', 6}, // only -1 sets a flag; any non-zero deck value is a shoe
    };
    for (const auto& c : cases) {
        SimSetupRecord setup;
        setup.setRuleDAS(4, c.das);
        setup.setRuleH17(4, c.h17);
        setup.setRuleNoHole(4, c.noHole);
        setup.setMultiDeck(4, c.multiDeck);
        UserSettingsRecord settings;
        ApplySeatRulesToSettings(setup, 4, settings);
        EXPECT_EQ(settings.FlagChar(0), c.flag0);
        EXPECT_EQ(settings.FlagChar(6), c.flag6);
        EXPECT_EQ(settings.FlagChar(23), c.flag23);
        EXPECT_EQ(settings.DeckClass(), c.deckClass);
    }
}

} // namespace
} // namespace kel
