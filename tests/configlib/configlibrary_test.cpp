#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "configlib/configlibrary.h"
#include "base/recordfile.h"
#include "base/text1252.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class ConfigLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              (std::string("kelvane-library-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A stored configuration whose records carry recognisable values.
    void Store(const std::string& name, int16_t decks, int16_t blackjackPay, int16_t payScaleDone)
    {
        SimParamRecord p;
        p.setDecks(static_cast<uint8_t>(decks));
        p.setBonusPay(15, blackjackPay);
        p.setPayScaleDone(payScaleDone);
        SimSetupRecord s;
        s.setConfigName(name);
        s.setText(1643, 29, "label " + name);
        ASSERT_TRUE(WriteRecord(dir / (name + ".zra"), 1, p).ok());
        ASSERT_TRUE(WriteRecord(dir / (name + ".cfa"), 1, s).ok());
    }
    void Touch(const std::string& file) { std::ofstream(dir / file) << ""; }
    SimParamRecord ReadParam(const std::string& name)
    {
        SimParamRecord p;
        EXPECT_TRUE(ReadRecord(dir / (name + ".zra"), 1, p).ok());
        return p;
    }
    SimSetupRecord ReadSetup(const std::string& name)
    {
        SimSetupRecord s;
        EXPECT_TRUE(ReadRecord(dir / (name + ".cfa"), 1, s).ok());
        return s;
    }

    fs::path dir;
    UserSettingsRecord settings;
    SimParamRecord param;
    SimSetupRecord setup;
};

// One name rule for New and Rename: a name that breaks it is refused, never altered, and both
// give the same message.
// The New page's Init blanks the separators and markup characters before the name rule is checked.
TEST(ConfigNameCleaning, SeparatorsAndMarkupBecomeBlanks)
{
    const struct {
        const char* typed;
        const char* cleaned;
    } cases[] = {
        {"A/B", "A B"},
        {" H17 & DAS ", "H17   DAS"},
        {"c:\\x<y>", "c  x y"},
        {"/Six deck/", "Six deck"},
        {"..", ".."}, // still refused by the name rule
        {"&", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanConfigName(c.typed), c.cleaned) << c.typed;
        if (*c.cleaned && std::string_view(c.cleaned) != "..") {
            EXPECT_TRUE(CheckConfigName(CleanConfigName(c.typed)).ok()) << c.typed;
        }
    }
}

// A refused name is told what is wrong with it, and only that: the New page has already blanked
// the separators, so a name refused there must not be told about them.
TEST(ConfigNameCleaning, TheRefusalNamesItsOwnReason)
{
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"a..b", "a name may not be a dot alone or hold two dots in a row."},
        {".", "a name may not be a dot alone or hold two dots in a row."},
        {"tab\there", "a name may not hold control characters."},
        {"a/b", "a name may not hold / \\ : & < >."},
        {"a&b", "a name may not hold / \\ : & < >."},
    };
    for (const auto& c : cases) {
        const Status s = CheckConfigName(c.name);
        ASSERT_FALSE(s.ok()) << c.name;
        EXPECT_EQ(s.message(), "\"" + std::string(c.name) + "\" is not a valid configuration name: " + c.reason);
        const std::string cleaned = CleanConfigName(c.name);
        if (!CheckConfigName(cleaned).ok()) {
            EXPECT_EQ(CheckConfigName(cleaned).message().find('/'), std::string::npos) << c.name;
        }
    }
}

TEST_F(ConfigLibraryTest, NewAndRenameShareOneNameRule)
{
    Store(kSampleConfigName, 6, 15, -1);
    Store("Old", 2, 15, -1);
    const struct {
        const char* typed;
        bool valid;
    } cases[] = {
        {"Six deck", true},
        {"H17 DAS (fast) v2.1", true},
        {"a/b", false},
        {"a\\b", false},
        {"c:d", false},
        {"H17 & DAS", false},
        {"<fast>", false},
        {"..", false},
        {"x..y", false},
        {"tab\there", false},
        {"temp", false}, // the program's working copies
        {"Temp2", false},
        {"QVd", false},
        {"temporary", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Status rule = CheckNewConfigName(c.typed);
        EXPECT_EQ(rule.ok(), c.valid);
        if (c.valid)
            continue;
        EXPECT_NE(rule.message().find(c.typed), std::string::npos);
        const Status created = CreateConfiguration(dir, c.typed, "", settings, param, setup);
        const Status renamed = RenameConfiguration(dir, "Old", c.typed, setup, settings);
        EXPECT_FALSE(created.ok());
        EXPECT_FALSE(renamed.ok());
        EXPECT_EQ(created.message(), rule.message());
        EXPECT_EQ(renamed.message(), rule.message());
    }
    // Nothing was made or moved: no cleaned-up look-alike of a refused name exists.
    EXPECT_EQ(ListUserConfigurations(dir), std::vector<std::string>{"Old"});
    EXPECT_EQ(ReadParam("Old").Decks(), 2);
    // A valid name is taken as typed, blanks around it trimmed.
    ASSERT_TRUE(CreateConfiguration(dir, "  Six deck ", "", settings, param, setup).ok());
    EXPECT_EQ(settings.SimName(), "Six deck");
    ASSERT_TRUE(RenameConfiguration(dir, "Old", "H17 DAS (fast) v2.1", setup, settings).ok());
    EXPECT_EQ(ReadSetup("H17 DAS (fast) v2.1").ConfigName(), "H17 DAS (fast) v2.1");
}

TEST_F(ConfigLibraryTest, ListsUserConfigurationsWithoutTheReservedOnes)
{
    for (const char* f : {"temp.cfa", "Temp2.CFA", "temps.cfa", "Beta.CFA", "alpha.cfa", "Simple Sample Configuration.cfa",
                          "Complex Sample Configuration.cfa", "QVd.cfa", "qvd.cfa", "notes.txt", "x.zra"})
        Touch(f);
    fs::create_directories(dir / "folder.cfa");
    // Reserved names are compared exactly, so "qvd" is the user's own; the index generator's
    // working copies "temp" and "temp2" are files of any case.
    EXPECT_EQ(ListUserConfigurations(dir), (std::vector<std::string>{"alpha", "Beta", "qvd", "temps"}));
    // The batch window offers the samples too, but never the working copies.
    EXPECT_EQ(ListConfigurations(dir, true),
              (std::vector<std::string>{"alpha", "Beta", "Complex Sample Configuration", "qvd",
                                        "Simple Sample Configuration", "temps"}));
    EXPECT_TRUE(ListUserConfigurations(dir / "missing").empty());
}

TEST_F(ConfigLibraryTest, NewConfigurationCopiesTheSampleOrTheChosenBase)
{
    Store(kSampleConfigName, 6, 3, 0);
    Store("Mine", 2, 3, 0);
    const struct {
        const char* base;
        int16_t decks;
        int16_t blackjackPay; // the chosen base gets the payoff upgrade; the default sample does not
    } cases[] = {
        {"", 6, 3},
        {kSampleConfigName, 6, 15},
        {"Mine", 2, 15},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "New " + std::to_string(++n);
        Status s = CreateConfiguration(dir, name, c.base, settings, param, setup);
        ASSERT_TRUE(s.ok()) << s.message();
        EXPECT_EQ(settings.SimName(), name);
        const SimParamRecord p = ReadParam(name);
        EXPECT_EQ(p.Decks(), c.decks) << c.base;
        EXPECT_EQ(p.BonusPay(15), c.blackjackPay) << c.base;
        EXPECT_TRUE(p == param);
        const SimSetupRecord s2 = ReadSetup(name);
        EXPECT_EQ(s2.ConfigName(), name);
        EXPECT_TRUE(s2 == setup);
    }
    // The bases themselves are not changed.
    EXPECT_EQ(ReadParam("Mine").BonusPay(15), 3);
    EXPECT_EQ(ReadSetup("Mine").ConfigName(), "Mine");
}

TEST_F(ConfigLibraryTest, NewConfigurationRefusalsChangeNothing)
{
    Store(kSampleConfigName, 6, 15, -1);
    Touch("OnlyZra.zra");
    Touch("OnlyCfa.cfa");
    settings.setSimName("Current");
    param.setDecks(8);
    const struct {
        const char* name;
        const char* base;
        const char* message; // nullptr: any message
    } cases[] = {
        {"", "", kMustEnterName},
        {"OnlyZra", "", kConfigExists},
        {"onlyzra", "", kConfigExists}, // file names are matched in any case
        {"..", "", nullptr},
        {"Fine", "No Such Base", nullptr},
    };
    for (const auto& c : cases) {
        Status s = CreateConfiguration(dir, c.name, c.base, settings, param, setup);
        ASSERT_FALSE(s.ok()) << c.name;
        if (c.message) {
            EXPECT_EQ(s.message(), c.message);
        }
        EXPECT_EQ(settings.SimName(), "Current");
        EXPECT_EQ(param.Decks(), 8);
    }
    EXPECT_FALSE(fs::exists(dir / "Fine.cfa"));
    EXPECT_FALSE(fs::exists(dir / "Fine.zra"));

    // A .cfa without its .zra does not make the name taken: it is replaced.
    ASSERT_TRUE(CreateConfiguration(dir, "OnlyCfa", "", settings, param, setup).ok());
    EXPECT_EQ(ReadSetup("OnlyCfa").ConfigName(), "OnlyCfa");
}

TEST_F(ConfigLibraryTest, LongNamesAreCutToTheFieldWidth)
{
    Store(kSampleConfigName, 6, 15, -1);
    const std::string name(60, 'x');
    ASSERT_TRUE(CreateConfiguration(dir, name, "", settings, param, setup).ok());
    const std::string cut(50, 'x');
    EXPECT_EQ(settings.SimName(), cut);
    EXPECT_TRUE(fs::exists(dir / (cut + ".zra")));
    EXPECT_TRUE(fs::exists(dir / (cut + ".cfa")));
    EXPECT_EQ(ReadSetup(cut).ConfigName(), cut);
}

// The files are written under the name cut to its field, so a long name whose first 50
// characters name a stored configuration is refused instead of writing over it.
TEST_F(ConfigLibraryTest, LongNameCutOntoAStoredConfigurationIsRefused)
{
    Store(kSampleConfigName, 6, 15, -1);
    const std::string stored(50, 'y');
    Store(stored, 2, 15, -1);
    settings.setSimName("Current");
    EXPECT_EQ(CreateConfiguration(dir, stored + " and more", "", settings, param, setup).message(), kConfigExists);
    EXPECT_EQ(ReadParam(stored).Decks(), 2);
    EXPECT_EQ(settings.SimName(), "Current");
}

TEST_F(ConfigLibraryTest, DeleteRemovesBothFiles)
{
    Store("Gone", 1, 15, -1);
    Store("Kept", 1, 15, -1);
    DeleteConfiguration(dir, "Gone");
    DeleteConfiguration(dir, "../Kept"); // never outside the data folder
    DeleteConfiguration(dir, "Missing");
    EXPECT_FALSE(fs::exists(dir / "Gone.cfa"));
    EXPECT_FALSE(fs::exists(dir / "Gone.zra"));
    EXPECT_TRUE(fs::exists(dir / "Kept.cfa"));
}

TEST_F(ConfigLibraryTest, RenameMovesBothFilesAndNamesTheRecord)
{
    Store("Old", 4, 15, -1);
    settings.setSimName("Old");
    ASSERT_TRUE(RenameConfiguration(dir, "Old", "  Fresh  ", setup, settings).ok());
    EXPECT_FALSE(fs::exists(dir / "Old.cfa"));
    EXPECT_FALSE(fs::exists(dir / "Old.zra"));
    EXPECT_EQ(ReadParam("Fresh").Decks(), 4);
    const SimSetupRecord s = ReadSetup("Fresh");
    EXPECT_EQ(s.ConfigName(), "Fresh");
    EXPECT_EQ(TrimField(s.text(1643, 29)), "label Old"); // the rest of the record is kept
    EXPECT_TRUE(s == setup);
    EXPECT_EQ(settings.SimName(), "");

    // A change of case only is a rename too.
    ASSERT_TRUE(RenameConfiguration(dir, "Fresh", "FRESH", setup, settings).ok());
    EXPECT_EQ(ReadSetup("FRESH").ConfigName(), "FRESH");
}

TEST_F(ConfigLibraryTest, RenameRefusalsLeaveEveryFileInPlace)
{
    Store("A", 1, 15, -1);
    Store("B", 2, 15, -1);
    Touch("C.zra"); // a stray .zra of another name is not replaced either
    settings.setSimName("A");
    for (const char* target : {"B", "b", "C", "", "../A", "x/y"}) {
        Status s = RenameConfiguration(dir, "A", target, setup, settings);
        EXPECT_FALSE(s.ok()) << target;
        EXPECT_FALSE(s.message().empty());
    }
    // The refusals name their reason: an empty name, and a name that is taken.
    EXPECT_EQ(RenameConfiguration(dir, "A", "   ", setup, settings).message(), kMustEnterNewName);
    EXPECT_EQ(RenameConfiguration(dir, "A", "b", setup, settings).message(), kConfigExists);
    EXPECT_FALSE(RenameConfiguration(dir, "Missing", "D", setup, settings).ok());
    EXPECT_EQ(ReadParam("A").Decks(), 1);
    EXPECT_EQ(ReadParam("B").Decks(), 2);
    EXPECT_EQ(ReadSetup("A").ConfigName(), "A");
    EXPECT_EQ(fs::file_size(dir / "C.zra"), 0u);
    EXPECT_EQ(settings.SimName(), "A");
}

} // namespace
} // namespace kel
