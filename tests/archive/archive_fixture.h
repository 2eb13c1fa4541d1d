#pragma once
// A data folder of its own for each test, with helpers that write catalogue records and archive
// files the way the program writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/datafolder.h"
#include "base/oledate.h"
#include "base/recordfile.h"
#include "index/indexreport.h"
#include "platform/zip.h"
#include "records/archivelog.h"
#include "records/simarchive.h"
#include "archive/operations.h"
#include "vantor/archiveset.h"
#include "vantor/game.h"
#include "vantor/resultsfile.h"

namespace kel::archivetest {

namespace fs = std::filesystem;

inline std::span<const uint8_t> Bytes(const std::string& s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

inline std::string ReadAll(const fs::path& p)
{
    std::string s;
    EXPECT_TRUE(ReadWholeFile(p, s).ok()) << p;
    return s;
}

inline std::vector<uint8_t> ReadBytes(const fs::path& p)
{
    const std::string s = ReadAll(p);
    return {s.begin(), s.end()};
}

// The run file of an archived run: its configuration's name, the rounds it played and the
// rounds it was asked for.
inline std::vector<uint8_t> RunImage(const std::string& configName, float played, double requested)
{
    auto results = std::make_unique<ResultSet>();
    results->Result004 = played;
    SimSetupRecord setup;
    setup.setConfigName(configName);
    SimParamRecord param;
    param.setRounds(requested);
    std::array<SimArchiveSeat, 7> seats{};
    return BuildSimArchive(*results, setup, param, seats);
}

struct Entry {
    Entry(std::string t, char k = ' ', CivilDateTime w = {2024, 3, 5, 14, 7, 9}, float r = 1'000'000, std::string x = {},
          std::string n = {}, int16_t e = 0)
        : title(std::move(t)), kind(k), when(w), rounds(r), text(std::move(x)), note(std::move(n)), extended(e)
    {
    }
    std::string title;
    char kind;
    CivilDateTime when;
    float rounds;
    std::string text;
    std::string note;
    int16_t extended;
};

class ArchiveFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = Folder("data");
        // The Vantor runs' check, as the program installs it.
        SetVantorSetCheck(CheckVantorSetImage);
    }
    void TearDown() override
    {
        SetVantorSetCheck({});
        for (const fs::path& p : made_)
            fs::remove_all(p);
    }

    // A fresh folder of this test.
    fs::path Folder(const std::string& name)
    {
        const fs::path p = fs::temp_directory_path() /
                           ("kel_archive_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + name);
        fs::remove_all(p);
        fs::create_directories(p);
        made_.push_back(p);
        return p;
    }

    static ArchiveLogRecord Record(const Entry& e)
    {
        ArchiveLogRecord r;
        r.setTitle(e.title);
        r.setSubtitle(e.text);
        r.setDate(ToOleDate(e.when));
        r.setRounds(e.rounds);
        r.setKind(e.kind);
        r.setNote(e.note);
        r.setExtendedRange(e.extended);
        return r;
    }

    // A catalogue of at least n - 1 records, as the archives before archive n leave it (their
    // records empty here), so that record n follows it.
    static void CatalogueBefore(const fs::path& folder, int32_t n)
    {
        const fs::path file = ResolveInFolder(folder, kArchiveLogFileName);
        const auto before = static_cast<uintmax_t>(n - 1) * ArchiveLogRecord::kLength;
        if (before == 0)
            return;
        std::error_code ec;
        if (!fs::exists(file, ec))
            std::ofstream(file, std::ios::binary).flush();
        if (fs::file_size(file, ec) < before)
            fs::resize_file(file, before, ec);
        ASSERT_FALSE(ec) << ec.message();
    }

    // Record n of ARC.LOG and its archive file: sl<n>.SZP holding temp.SZZ (or sl<n>.REP).
    void Archive(const fs::path& folder, int32_t n, const Entry& e, const std::string& ext = ".SZP")
    {
        CatalogueBefore(folder, n);
        ASSERT_TRUE(WriteArchiveLog(folder, n, Record(e)).ok());
        const fs::path file = folder / ("sl" + std::to_string(n) + ext);
        if (ext == ".SZP") {
            const std::string run = "run " + std::to_string(n) + " " + std::string(5000, static_cast<char>('a' + n % 26));
            const ZipMember m = ZipMember::FromBytes("temp.SZZ", Bytes(run));
            ASSERT_TRUE(WriteZip(file, {&m, 1}).ok());
        } else {
            // An index report of three lines without filled counts.
            std::string lines;
            for (int i = 1; i <= 3; ++i) {
                ind::IndexReportRecord line;
                line.setTitle("report " + std::to_string(n) + " line " + std::to_string(i));
                line.setPlay1Name("Stand");
                line.setPlay2Name("Hit");
                for (int c = 0; c < ind::kReportRows; ++c)
                    line.setCounts(c, ind::kEmptyCount);
                lines.append(reinterpret_cast<const char*>(line.raw().data()), line.raw().size());
            }
            std::ofstream(file, std::ios::binary) << lines;
        }
    }
    void Archive(int32_t n, const Entry& e, const std::string& ext = ".SZP") { Archive(dir, n, e, ext); }
    // Record n and an archive file of the content its entry names, whole and in range, as the
    // program writes them: a run file, an empty Vantor set of the entry's count range, or the index
    // report of Archive.
    void SoundArchive(const fs::path& folder, int32_t n, const Entry& e, const std::string& ext = ".SZP")
    {
        Archive(folder, n, e, ext);
        if (ext != ".SZP")
            return;
        std::vector<uint8_t> image;
        if (e.kind == 'N' || e.kind == 'U') {
            const fs::path set = folder / "vantor-set.tmp";
            VantorGame game;
            ASSERT_TRUE(WriteVantorSetStart(set, VantorLayoutOf(Record(e)), game.header, SimSetupRecord{}, SimParamRecord{}).ok());
            image = ReadBytes(set);
            fs::remove(set);
        } else {
            image = RunImage(e.title, e.rounds, e.rounds);
        }
        const ZipMember m = ZipMember::FromBytes("temp.SZZ", image);
        ASSERT_TRUE(WriteZip(folder / ("sl" + std::to_string(n) + ext), {&m, 1}).ok());
    }
    void SoundArchive(int32_t n, const Entry& e, const std::string& ext = ".SZP") { SoundArchive(dir, n, e, ext); }
    // Record n of ARC.LOG and sl<n>.SZP holding a whole run file, as a finished run leaves them.
    void RunArchive(int32_t n, const Entry& e)
    {
        CatalogueBefore(dir, n);
        ASSERT_TRUE(WriteArchiveLog(dir, n, Record(e)).ok());
        const std::vector<uint8_t> run = RunImage(e.title, e.rounds, e.rounds);
        const ZipMember m = ZipMember::FromBytes("temp.SZZ", run);
        ASSERT_TRUE(WriteZip(dir / ("sl" + std::to_string(n) + ".SZP"), {&m, 1}).ok());
    }

    // sl<n>.SZP holding a Vantor set of `layout` whose header tells `roundsM` million rounds a game
    // (the old layout keeps no count); the catalogue is not touched.
    void VantorSetFile(const fs::path& folder, int32_t n, VantorLayout layout, int32_t roundsM)
    {
        std::vector<uint8_t> image;
        if (layout == VantorLayout::Old) {
            image.assign(static_cast<size_t>(kVantorGameSlots * VantorRecordsPerGame(layout)) * kVantorOldRecordLength, 0);
        } else {
            const fs::path set = folder / "vantor-set.tmp";
            VantorHeaderFields header;
            header.roundsM = roundsM;
            ASSERT_TRUE(WriteVantorSetStart(set, layout, header, SimSetupRecord{}, SimParamRecord{}).ok());
            image = ReadBytes(set);
            fs::remove(set);
        }
        const ZipMember m = ZipMember::FromBytes("temp.SZZ", image);
        ASSERT_TRUE(WriteZip(folder / ("sl" + std::to_string(n) + ".SZP"), {&m, 1}).ok());
    }
    // sl<n>.SZP holding a whole run file of `played` rounds; the catalogue is not touched.
    void RunFile(const fs::path& folder, int32_t n, float played)
    {
        const std::vector<uint8_t> run = RunImage("Run " + std::to_string(n), played, played);
        const ZipMember m = ZipMember::FromBytes("temp.SZZ", run);
        ASSERT_TRUE(WriteZip(folder / ("sl" + std::to_string(n) + ".SZP"), {&m, 1}).ok());
    }

    fs::path dir;

private:
    std::vector<fs::path> made_;
};

} // namespace kel::archivetest
