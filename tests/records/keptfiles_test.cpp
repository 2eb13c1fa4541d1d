// What sets, batches and index generations keep on disk to put back, and what the next start puts
// back of it: whole files, the earliest copy of a configuration staying, a missing file missing
// again, each keeper's file gone once its copies are back, and a file that cannot be read told.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "records/configfiles.h"
#include "records/keptfiles.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class KeptFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("kelvane-kept-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const std::string& file, const std::string& bytes) { ASSERT_TRUE(WriteFileAtomic(dir / file, bytes).ok()); }
    std::string Read(const std::string& file)
    {
        std::string b;
        EXPECT_TRUE(ReadWholeFile(dir / file, b).ok()) << file;
        return b;
    }
    static ConfigFilesCopy Copy(const std::string& name, std::optional<std::string> zra, std::optional<std::string> cfa)
    {
        ConfigFilesCopy c;
        c.name = name;
        c.zra = std::move(zra);
        c.cfa = std::move(cfa);
        return c;
    }
    bool AnyKept() const
    {
        for (Keeper k : {Keeper::Set, Keeper::Generation, Keeper::Batch})
            if (fs::exists(dir / KeptFileName(k)))
                return true;
        return false;
    }

    fs::path dir;
};

// Copies with every kind of content (binary bytes with zeros, an empty file, a missing one) come
// back as they were kept; an empty list removes the keeper's file.
TEST_F(KeptFiles, KeptCopiesReadBackAsKept)
{
    const std::string binary("\x00\x01\xff\r\n\x1a zra", 10);
    const std::vector<ConfigFilesCopy> copies = {Copy("Walk", binary, std::string(2676, '\x07')),
                                                 Copy("No Seats", std::string(), std::nullopt)};
    ASSERT_TRUE(KeepOnDisk(dir, Keeper::Batch, copies).ok());
    std::vector<ConfigFilesCopy> read;
    ASSERT_TRUE(ReadKeptOnDisk(dir, Keeper::Batch, read).ok());
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, copies[i].name);
        EXPECT_TRUE(read[i].zra == copies[i].zra);
        EXPECT_TRUE(read[i].cfa == copies[i].cfa);
    }
    // Nothing else kept: the other keepers read empty.
    ASSERT_TRUE(ReadKeptOnDisk(dir, Keeper::Set, read).ok());
    EXPECT_TRUE(read.empty());

    ASSERT_TRUE(KeepOnDisk(dir, Keeper::Batch, {}).ok());
    EXPECT_FALSE(AnyKept());
    ASSERT_TRUE(KeepOnDisk(dir, Keeper::Batch, {}).ok()); // nothing to remove: fine
}

// At the start: a set inside a batch kept "Walk" after the batch did; the batch's copy (the
// earlier one) is what stays. A file that was missing when kept is removed again. The user is told
// once a keeper, and nothing is left kept.
TEST_F(KeptFiles, TheStartPutsBackTheEarliestCopyAndSaysSo)
{
    Write("Walk.zra", "the set's run");
    Write("Walk.cfa", "the set's seats");
    Write("Other.zra", "the batch's run");
    Write("Other.cfa", "made by the batch");
    ASSERT_TRUE(KeepOnDisk(dir, Keeper::Batch, {Copy("Walk", "as saved", "seats as saved"), Copy("Other", "other", std::nullopt)}).ok());
    ASSERT_TRUE(KeepOnDisk(dir, Keeper::Set, {Copy("Walk", "as the set started", "seats as the set started")}).ok());

    EXPECT_EQ(PutBackLeftOnDisk(dir),
              "A MultiSim set had not put back what it kept when the program ended: the configuration \"Walk\" is back "
              "as it was before it.\nA batch had not put back what it kept when the program ended: the configurations "
              "\"Walk\" and \"Other\" are back as they were before it.");
    EXPECT_EQ(Read("Walk.zra"), "as saved");
    EXPECT_EQ(Read("Walk.cfa"), "seats as saved");
    EXPECT_EQ(Read("Other.zra"), "other");
    EXPECT_FALSE(fs::exists(dir / "Other.cfa"));
    EXPECT_FALSE(AnyKept());
    EXPECT_EQ(PutBackLeftOnDisk(dir), "");

    // A generation's copy.
    ASSERT_TRUE(KeepOnDisk(dir, Keeper::Generation, {Copy("Walk", "before the generation", "seats")}).ok());
    EXPECT_EQ(PutBackLeftOnDisk(dir),
              "An index generation had not put back what it kept when the program ended: the configuration \"Walk\" is "
              "back as it was before it.");
    EXPECT_EQ(Read("Walk.zra"), "before the generation");
}

// A keeper's file that is not one this program wrote (cut short, another file's bytes, a name that
// leaves the data folder) puts nothing back: it is told, and removed.
TEST_F(KeptFiles, AFileThatCannotBeReadIsToldAndPutsNothingBack)
{
    ASSERT_TRUE(KeepOnDisk(dir, Keeper::Set, {Copy("Walk", "kept", "kept seats")}).ok());
    const std::string whole = Read(KeptFileName(Keeper::Set));
    ASSERT_TRUE(KeepOnDisk(dir, Keeper::Set, {Copy("../Walk", "kept", "kept seats")}).ok());
    const std::string outside = Read(KeptFileName(Keeper::Set));
    const std::string bad[] = {whole.substr(0, whole.size() - 1), whole + "x", "not kept files", outside};
    for (const std::string& bytes : bad) {
        SCOPED_TRACE(bytes.size());
        Write("Walk.zra", "as the set left it");
        Write(KeptFileName(Keeper::Set), bytes);
        const std::string told = PutBackLeftOnDisk(dir);
        EXPECT_EQ(told.rfind("A MultiSim set had not put back what it kept when the program ended, and what it kept "
                             "cannot be read (",
                             0),
                  0u)
            << told;
        EXPECT_EQ(Read("Walk.zra"), "as the set left it");
        EXPECT_FALSE(AnyKept());
    }
}

// A configuration the start cannot put back (its file cannot be written) stays kept for the next
// start, alone: what did go back is no longer kept, so a later save of it is not written over.
TEST_F(KeptFiles, WhatTheStartCannotPutBackStaysKeptAlone)
{
    Write("Other.zra", "the batch's run");
    fs::create_directories(dir / "Walk.cfa.part"); // Walk.cfa cannot be replaced
    ASSERT_TRUE(KeepOnDisk(dir, Keeper::Batch, {Copy("Walk", "as saved", "seats"), Copy("Other", "other", "other seats")}).ok());
    const std::string told = PutBackLeftOnDisk(dir);
    EXPECT_EQ(told.rfind("A batch had not put back what it kept when the program ended: the configuration \"Other\" is "
                         "back as it was before it; \"Walk\" (",
                         0),
              0u)
        << told;
    EXPECT_EQ(Read("Other.zra"), "other");
    std::vector<ConfigFilesCopy> left;
    ASSERT_TRUE(ReadKeptOnDisk(dir, Keeper::Batch, left).ok());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "Walk");

    fs::remove_all(dir / "Walk.cfa.part");
    Write("Other.zra", "saved by the user since");
    EXPECT_EQ(PutBackLeftOnDisk(dir),
              "A batch had not put back what it kept when the program ended: the configuration \"Walk\" is back as it "
              "was before it.");
    EXPECT_EQ(Read("Walk.zra"), "as saved");
    EXPECT_EQ(Read("Other.zra"), "saved by the user since");
    EXPECT_FALSE(AnyKept());
}

// A save of a configuration drops every copy of it (any letter case) from every keeper, and
// nothing else: a keeper left with none loses its file; one that cannot be read is left for the
// next start to tell.
TEST_F(KeptFiles, ASaveDropsTheKeptCopiesOfItsConfigurationOnly)
{
    ASSERT_TRUE(KeepOnDisk(dir, Keeper::Set, {Copy("Walk", "before the set", "seats")}).ok());
    ASSERT_TRUE(KeepOnDisk(dir, Keeper::Batch, {Copy("Walk", "before the batch", "seats"), Copy("Other", "other", std::nullopt)}).ok());
    Write(KeptFileName(Keeper::Generation), "not kept files");
    ASSERT_TRUE(DropKeptCopies(dir, " WALK ").ok());

    EXPECT_FALSE(fs::exists(dir / KeptFileName(Keeper::Set)));
    std::vector<ConfigFilesCopy> left;
    ASSERT_TRUE(ReadKeptOnDisk(dir, Keeper::Batch, left).ok());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "Other");
    EXPECT_TRUE(left[0].zra == std::optional<std::string>("other"));
    EXPECT_EQ(Read(KeptFileName(Keeper::Generation)), "not kept files");

    ASSERT_TRUE(DropKeptCopies(dir, "Nothing Kept").ok());
    ASSERT_TRUE(DropKeptCopies(dir, "Other").ok());
    EXPECT_FALSE(fs::exists(dir / KeptFileName(Keeper::Batch)));
}

// Before a configuration is opened, the copy the next start would leave in place (the batch's,
// kept before the set's) goes back, and no keeper holds one of it any more; other configurations'
// copies stay. While its file cannot be written, that copy is returned with the reason, and
// everything stays kept.
TEST_F(KeptFiles, AnOpeningPutsBackTheEarliestCopyFirst)
{
    Write("Walk.zra", "the set's last run");
    ASSERT_TRUE(KeepOnDisk(dir, Keeper::Set, {Copy("Walk", "before the set", "set seats")}).ok());
    ASSERT_TRUE(KeepOnDisk(dir, Keeper::Batch, {Copy("Walk", "before the batch", "seats"), Copy("Other", "other", "o")}).ok());
    Status why;
    fs::create_directories(dir / "Walk.cfa.part"); // Walk.cfa cannot be replaced
    const std::optional<ConfigFilesCopy> waiting = PutBackKeptCopy(dir, "walk", why);
    ASSERT_TRUE(waiting.has_value());
    EXPECT_TRUE(waiting->zra == std::optional<std::string>("before the batch"));
    EXPECT_FALSE(why.ok());
    EXPECT_EQ(why.message().rfind("Cannot write Walk.cfa", 0), 0u) << why.message();
    EXPECT_EQ(Read("Walk.zra"), "the set's last run");
    EXPECT_TRUE(fs::exists(dir / KeptFileName(Keeper::Set)));

    fs::remove_all(dir / "Walk.cfa.part");
    EXPECT_FALSE(PutBackKeptCopy(dir, "Walk", why).has_value());
    EXPECT_TRUE(why.ok());
    EXPECT_EQ(Read("Walk.zra"), "before the batch");
    EXPECT_EQ(Read("Walk.cfa"), "seats");
    EXPECT_FALSE(fs::exists(dir / KeptFileName(Keeper::Set)));
    std::vector<ConfigFilesCopy> left;
    ASSERT_TRUE(ReadKeptOnDisk(dir, Keeper::Batch, left).ok());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "Other");
    // Nothing kept of it: nothing written.
    Write("Walk.zra", "saved by the user");
    EXPECT_FALSE(PutBackKeptCopy(dir, "Walk", why).has_value());
    EXPECT_TRUE(why.ok());
    EXPECT_EQ(Read("Walk.zra"), "saved by the user");
}

} // namespace
} // namespace kel
