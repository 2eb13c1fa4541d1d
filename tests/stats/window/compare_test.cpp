/*
 * Tests the comparison of the run on view with an archived run: the table of differences between
 * two equally shaped tables, the text form of a single-precision number, and the loading of an
 * archived run. The difference tests fill two tables cell by cell and check text and colour of the
 * result. The loading tests build run files in each archive layout, zip them into a scratch folder
 * and load them back, then check that a failed load changes nothing in the caller's records.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "base/lefield.h"
#include "platform/zip.h"
#include "records/simarchive.h"
#include "stats/window/compare.h"

using namespace kel;

namespace fs = std::filesystem;

TEST(DifferenceView, CellsBecomeRunOnViewMinusComparison)
{
    TableModel onView(4, 4), other(4, 4);
    // Fills both tables alike except for three figures. Rows 0 and 1 are headings and column 0
    // holds labels, so subtraction starts at row 2, column 1.
    auto fill = [](TableModel& t, const char* a, const char* b, const char* c) {
        t.setText(0, 1, "Won");
        t.setText(1, 1, "Units");
        t.setText(2, 0, "+1");
        t.setText(2, 1, a);
        t.setText(2, 2, b);
        t.setText(3, 1, c);
        t.setText(3, 3, "7");
        t.setColours(3, 3, colour::Silver, colour::Black);
    };
    fill(onView, "12.5%", "1,000", "abc");
    fill(other, "10%", "250", "3");
    TableModel d = DifferenceTable(onView, other);
    EXPECT_EQ(d.text(2, 1), "2.5");
    EXPECT_EQ(d.text(2, 2), "750"); // grouped thousands are read as the number they show
    EXPECT_EQ(d.text(3, 1), "-3");  // text on view counts as 0
    EXPECT_EQ(d.text(3, 3), "7");   // grey cells keep their text
    EXPECT_EQ(d.text(2, 0), "+1");  // the label column and headings stay
    EXPECT_EQ(d.text(1, 1), "Units");
}

// Each difference reads as the difference of the two figures on show, at their decimals, and
// takes the colour of its own sign (red with yellow text below zero), not the comparison run's.
TEST(DifferenceView, FiguresDecimalsAndTheDifferencesOwnSign)
{
    struct Case {
        const char* mine;
        const char* theirs;
        const char* difference;
    };
    // The result takes the larger number of decimals of the two figures: 0.38 - 0.5 gives -0.12.
    // An empty cell or a word counts as 0 and adds no decimals, so 7.125 stays 7.125. The pairs
    // with negative figures separate the colour of the result from that of its inputs: -1 - -3 is
    // 2, green although both inputs are red.
    const Case cases[] = {
        {"1,783.83", "1,779.35", "4.48"}, {"0.38", "0.5", "-0.12"},   {"10.00%", "1.28%", "8.72"},
        {"5", "-3", "8"},                 {"-5", "-3", "-2"},         {"-1", "-3", "2"},
        {"2", "3", "-1"},                 {"-0.3", "-0.3", "0.0"},    {"7.125", "", "7.125"},
        {"2E+07", "1E+07", "1E+07"},      {"1.10", "None", "1.10"},
    };
    const int n = static_cast<int>(std::size(cases));
    // Two rows more than there are cases, because the first two rows are headings and are not
    // subtracted; case i stands in row i + 2.
    TableModel onView(n + 2, 2), other(n + 2, 2);
    // Colours each input by its own sign, so a colour merely carried over from either table shows
    // up as wrong where the difference has the other sign.
    auto put = [](TableModel& t, int r, const char* text) {
        t.setText(r, 1, text);
        if (text[0] == '-')
            t.setColours(r, 1, colour::Red, colour::Yellow);
        else
            t.setColours(r, 1, colour::Green, colour::Black);
    };
    for (int i = 0; i < n; ++i) {
        put(onView, i + 2, cases[i].mine);
        put(other, i + 2, cases[i].theirs);
    }
    const TableModel d = DifferenceTable(onView, other);
    for (int i = 0; i < n; ++i) {
        const Cell& cell = d.cell(i + 2, 1);
        EXPECT_EQ(cell.text, cases[i].difference) << cases[i].mine << " - " << cases[i].theirs;
        // Equal figures must give "0.0" without a minus sign, and so count as not below zero.
        const bool below = cases[i].difference[0] == '-';
        EXPECT_EQ(cell.look.back, below ? colour::Red : colour::Green) << cases[i].mine << " - " << cases[i].theirs;
        EXPECT_EQ(cell.look.fore, below ? colour::Yellow : colour::Black) << cases[i].mine << " - " << cases[i].theirs;
    }
}

TEST(DifferenceView, SingleText)
{
    struct Case {
        float v;
        const char* text;
    };
    // At most seven significant digits are shown, so 12345678 is rounded to 1.234568E+07. The
    // plain form ends between 1234567 and 10000000 at the upper end, and between 0.0001 and
    // 0.00001 at the lower.
    for (Case c : {Case{0, "0"}, Case{2.5f, "2.5"}, Case{-3, "-3"}, Case{1234567, "1234567"},
                   Case{12345678, "1.234568E+07"}, Case{10000000, "1E+07"}, Case{0.0001f, "0.0001"},
                   Case{0.00001f, "1E-05"}, Case{0.1f, "0.1"}, Case{-0.015625f, "-0.015625"},
                   Case{1.0f / 3, "0.3333333"}})
        EXPECT_EQ(SingleText(c.v), c.text) << c.v;
}

namespace {

// A scratch folder of the test's own, removed afterwards.
struct Folder {
    fs::path dir;
    Folder()
    {
        // The folder carries the running test's name, so tests do not share one.
        // current_test_info() is null outside a running test, so a Folder must be created inside a
        // test body.
        dir = fs::temp_directory_path() /
              ("kelvane-compare-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() { fs::remove_all(dir); }
};

// The run file of an archived run in one of its three layouts: results, then the configuration
// where the layout keeps it (the oldest layout has no marker).
std::vector<uint8_t> RunImage(SimArchiveLayout layout, double rounds, const std::string& title)
{
    auto results = std::make_unique<ResultSet>();
    // The number of rounds and the title are the two marks by which the tests recognise the run
    // after loading.
    results->Result004 = rounds;
    SimSetupRecord setup;
    setup.setConfigName(title);
    SimParamRecord param;
    param.setSimType(0);
    std::array<SimArchiveSeat, 7> seats{};
    std::vector<uint8_t> image = BuildSimArchive(*results, setup, param, seats);
    if (layout == SimArchiveLayout::Current)
        return image;
    if (layout == SimArchiveLayout::Previous) {
        // Here the previous layout differs from the current one only in its marker, which is
        // overwritten in place.
        le::PutI32(image.data() + kSimArchiveMarkerOffset, kSimArchiveMarkerPrevious);
        return image;
    }
    // The oldest layout is put together by hand: the encoded results first, then the two
    // configuration records at their own offsets.
    std::vector<uint8_t> old = EncodeResults(*results);
    const SimArchiveOffsets at = SimArchiveOffsetsOf(SimArchiveLayout::Oldest);
    // The resize must come before the copies, since std::copy writes into existing bytes and does
    // not grow the vector. The seat blocks stay zero.
    old.resize(at.seats + kSimArchiveSeats * at.seatBlock(), 0);
    std::copy(setup.raw().begin(), setup.raw().end(), old.begin() + at.setup);
    std::copy(param.raw().begin(), param.raw().end(), old.begin() + at.param);
    return old;
}

// Writes a zip with a single member; its name is a parameter so that a test can store the run
// under a wrong one. A failed ASSERT_TRUE leaves only this function, not the calling test.
void WriteArchive(const fs::path& file, const char* member, const std::vector<uint8_t>& image)
{
    std::vector<ZipMember> members{ZipMember::FromBytes(member, image)};
    ASSERT_TRUE(WriteZip(file, members));
}

} // namespace

TEST(ArchivedRun, EveryLayoutLoadsIntoItsOwnRecords)
{
    Folder f;
    struct Case {
        SimArchiveLayout layout;
        const char* archive;
        double rounds;
    };
    // Each case has its own rounds and title, so records left from another case cannot pass.
    // "SL2.szp" also shows that the case of the archive's name is accepted.
    for (Case c : {Case{SimArchiveLayout::Current, "sl1.SZP", 1e6}, Case{SimArchiveLayout::Previous, "SL2.szp", 2e6},
                   Case{SimArchiveLayout::Oldest, "sl3.SZP", 3e6}}) {
        std::vector<uint8_t> image = RunImage(c.layout, c.rounds, std::string("Run ") + c.archive);
        // Makes sure the image really is of the layout meant, so that the load below exercises
        // that layout.
        ASSERT_EQ(DetectSimArchiveLayout(image), c.layout);
        WriteArchive(f.dir / c.archive, "temp.SZZ", image);
        ArchivedRun run;
        const fs::path scratch = f.dir / "scratch.SZZ";
        // The data folder's own temp.SZZ (the run on view) is never touched.
        std::ofstream(f.dir / "temp.SZZ") << "on view";
        Status s = LoadArchivedRun(f.dir, c.archive, scratch, run);
        ASSERT_TRUE(s) << s.message();
        EXPECT_EQ(run.results->Result004, c.rounds);
        EXPECT_EQ(run.setup.ConfigName(), std::string("Run ") + c.archive);
        // The scratch file must be gone after a load that succeeds.
        EXPECT_FALSE(fs::exists(scratch));
        // "on view" is seven bytes long; a run unpacked over the file would change its size.
        EXPECT_EQ(fs::file_size(f.dir / "temp.SZZ"), 7u);
    }
}

TEST(ArchivedRun, FailuresLeaveTheRunUntouched)
{
    Folder f;
    WriteArchive(f.dir / "sl4.SZP", "other.dat", RunImage(SimArchiveLayout::Current, 5, "x"));
    std::vector<uint8_t> cut = RunImage(SimArchiveLayout::Current, 5, "x");
    // Cut short, the run file cannot be read as a run, though the zip around it is sound. This is
    // the one case whose failure is not a compression error.
    cut.resize(1000);
    WriteArchive(f.dir / "sl5.SZP", "temp.SZZ", cut);
    std::ofstream(f.dir / "sl6.SZP") << "not a zip";
    // A compression error says why after its colon.
    struct Case {
        const char* archive;
        bool compression;
        const char* reason;
    };
    // In turn: a zip without the expected member, a file that is no zip, a file that is not there,
    // a name that leads out of the data folder, and the shortened run.
    for (Case c : {Case{"sl4.SZP", true, "Cannot read the archive sl4.SZP: temp.SZZ is not in it"},
                   Case{"sl6.SZP", true, "Cannot open the archive sl6.SZP: "},
                   Case{"missing.SZP", true, "Cannot open the archive missing.SZP: "},
                   Case{"../sl1.SZP", true, "\"../sl1.SZP\" is not an archive of the data folder"},
                   Case{"sl5.SZP", false, ""}}) {
        ArchivedRun run;
        // Known values set beforehand: a load that filled in only part of the run before failing
        // would replace one of them.
        run.results->Result004 = 42;
        run.setup.setConfigName("on view");
        Status s = LoadArchivedRun(f.dir, c.archive, f.dir / "scratch.SZZ", run);
        EXPECT_FALSE(s) << c.archive;
        // rfind with position 0 looks only at the start of the text, so this asks whether the
        // message begins with the compression error's prefix.
        EXPECT_EQ(s.message().rfind(kCompressionError, 0) == 0, c.compression) << c.archive << ": " << s.message();
        if (c.compression) {
            // The reason must be found exactly where the prefix ends, with nothing between them.
            EXPECT_EQ(s.message().find(c.reason), std::string(kCompressionError).size()) << s.message();
            EXPECT_GT(s.message().size(), std::string(kCompressionError).size() + 10) << s.message();
        }
        EXPECT_EQ(run.results->Result004, 42) << c.archive;
        EXPECT_EQ(run.setup.ConfigName(), "on view") << c.archive;
    }
}
