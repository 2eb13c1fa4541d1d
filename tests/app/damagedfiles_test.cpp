// Every kind of data file the program reads, damaged three ways, is refused by its name where it is
// read, and nothing is written, charted or run from it. The rows live in damagedfiles_*.cpp.
#include "damagedfiles.h"

#include <QApplication>
#include <gtest/gtest.h>

#include "base/recordfile.h"
#include "state/programstate.h"

namespace kel::apptest {

namespace fs = std::filesystem;

void DamagedFileTest::Run(const DamagedFileKind& row, Damage how)
{
    SCOPED_TRACE(row.kind + ", " + DamageName(how));
    const fs::path file = row.prepare(*this);
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(fs::exists(file)) << file;
    auto damage = [&] { DamageFile(file, how, 845u); };
    if (!row.damageAfterStart)
        damage();
    Start();
    if (row.damageAfterStart)
        damage();
    std::string damaged;
    ASSERT_TRUE(ReadWholeFile(file, damaged).ok());
    dialogs.messages.clear();
    State().LastMessage.clear();
    if (row.drive)
        row.drive(*this);
    QApplication::processEvents();

    // Refused by its name: some message (or the last one shown) names the file.
    std::string said;
    for (const std::string& m : dialogs.messages)
        said += m + "\n";
    if (!State().LastMessage.empty())
        said += State().LastMessage;
    EXPECT_NE(said.find(row.names), std::string::npos) << "said: " << said;
    if (!row.mayReplace) {
        std::string after;
        ASSERT_TRUE(ReadWholeFile(file, after).ok());
        EXPECT_TRUE(after == damaged) << "the damaged file was changed";
    }
    if (row.expect)
        row.expect(*this, how);
}

namespace {

std::vector<DamagedFileKind> AllKinds()
{
    std::vector<DamagedFileKind> all;
    for (auto rows : {SettingsFileKinds(), ArchiveFileKinds(), SetupFileKinds(), ShuffleFileKinds()})
        all.insert(all.end(), rows.begin(), rows.end());
    return all;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DamagedFileTest);

TEST_P(DamagedFileTest, IsRefusedByNameWhereItIsRead)
{
    Run(GetParam().row, GetParam().how);
}

std::vector<DamagedFileCase> Cases()
{
    std::vector<DamagedFileCase> cases;
    for (const DamagedFileKind& row : AllKinds())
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

} // namespace
} // namespace kel::apptest
