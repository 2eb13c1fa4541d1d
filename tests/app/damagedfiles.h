#pragma once
// One table of every kind of data file the program reads. Each row names the kind, makes (or picks
// from the shipped files) one file of that kind in a fresh data folder, and drives the command that
// reads it through the start window as the program wires it. The test damages the file three ways
// (random bytes of its own length, emptied, cut to half) and checks that the command refused it by
// its name, that the damaged file is left as it was, and what the row adds (nothing written,
// charted or run).
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/fieldtable.h"
#include "damagefile.h"
#include "startwindow_fixture.h"

namespace kel::apptest {

class DamagedFileTest;

struct DamagedFileKind {
    std::string id;   // an identifier for the test's name, e.g. "ArchiveCatalogue"
    std::string kind; // what the file is, e.g. "the archive catalogue ARC.LOG"
    // Before the program starts: makes the file in t.dir (or picks a shipped one) and returns it.
    std::function<std::filesystem::path(DamagedFileTest& t)> prepare;
    // Whether the program is started before the file is damaged: false for files read at start-up.
    bool damageAfterStart = true;
    // Drives the command that reads the file, through the program's own windows and commands.
    std::function<void(DamagedFileTest& t)> drive;
    // A text every refusal of the file holds (its name as the user knows it, mostly the file name).
    std::string names;
    // Whether the command may replace the damaged file (the settings file is replaced by defaults).
    bool mayReplace = false;
    // Further checks after the command: nothing written, charted or run from the damaged file.
    std::function<void(DamagedFileTest& t, Damage how)> expect;

    // The kind's fields, for the field tests (a row without a table takes no part in them): the
    // table its reader checks, and how the record it describes is read from and written into the
    // file (inside an archive, at a record number). Without `readRecord`/`writeRecord` the record is
    // the file's first `recordLength` bytes.
    FieldTable fields = {};
    size_t recordLength = 0;
    std::function<std::vector<uint8_t>(const std::filesystem::path& file)> readRecord = {};
    std::function<void(const std::filesystem::path& file, const std::vector<uint8_t>& record)> writeRecord = {};
    // After the command read a file whose fields are all in range (field `f` at `value`): what shows
    // the file was taken and used (listed, shown, run). Without it, only that nothing refused it.
    std::function<void(DamagedFileTest& t, const FileField& f, double value)> taken = {};
    // The command for the taken files, when it differs from `drive` (a run instead of a refusal).
    std::function<void(DamagedFileTest& t)> driveTaken = {};
    // Brings the program back to where `drive` found it (closes what the command opened), so the
    // next field runs on the same program; files read at start-up restart the program instead.
    std::function<void(DamagedFileTest& t)> reset = {};
    // A row made for the field tests only (the three damages of its kind are another row's).
    bool fieldsOnly = false;
    // The damages that leave a file of this kind sound (a text cut in half is still text): the
    // file is taken (nothing says `names`) and `expect` checks it was used.
    std::vector<Damage> sound = {};
    // How the row's reader names element i of field f where it has words of its own for it (the
    // words its users know, a shuffle's step by its number). A refusal of the field alone past its
    // range says the table's own name for it (ElementName), or else every text given here.
    std::function<std::vector<std::string>(const FileField& f, size_t i)> fieldWords = {};
};

// The rows, one function for each group of kinds, each in a source of its own.
std::vector<DamagedFileKind> SettingsFileKinds();   // the settings file
std::vector<DamagedFileKind> ArchiveFileKinds();    // catalogue, archived runs, logs, batches, reports
std::vector<DamagedFileKind> SetupFileKinds();      // configuration blocks, inference, custom tables
std::vector<DamagedFileKind> ShuffleFileKinds();    // shuffles, tracking set-up
std::vector<DamagedFileKind> StrategyFileKinds();   // playing, betting and inference strategies
std::vector<DamagedFileKind> ReportFileKinds();     // win/loss log, index reports, Vantor runs, templates
std::vector<DamagedFileKind> ChartFileKinds();      // the chart window's files

struct DamagedFileCase {
    DamagedFileKind row;
    Damage how;
};
// How a case is named in test listings: its kind and its damage.
inline void PrintTo(const DamagedFileCase& c, std::ostream* os) { *os << c.row.kind << ", " << DamageName(c.how); }

// The fixture of the table test; a row's functions reach the data folder, the start window and
// the dialogs answered through it.
class DamagedFileTest : public StartWindowFixture, public ::testing::WithParamInterface<DamagedFileCase> {
public:
    DamagedFileTest() : StartWindowFixture("app_files_tests", "kelvane-damaged-") {}
    using StartWindowFixture::Click;
    using StartWindowFixture::Start;
    using StartWindowFixture::dialogs;
    using StartWindowFixture::dir;
    using StartWindowFixture::w;
    template <typename T>
    T* Find(const char* name) { return StartWindowFixture::Find<T>(name); }
    // Runs one row with one damage; the body of the table test.
    void Run(const DamagedFileKind& row, Damage how);
    // Walks the row's field table: every checked field alone (its first and last element) at each
    // value just past its range must be refused by the row's names and the field's own, the file
    // left as it was; with `past` false, every field at each extreme of its range must be taken
    // (nothing said of the file's damage) and what `taken` checks must hold.
    void RunFields(const DamagedFileKind& row, bool past);
    // What was said since the last command: the messages and the last message shown.
    std::string Said() const;
};

// The rows that carry a field table.
std::vector<DamagedFileKind> FieldTableKinds();

} // namespace kel::apptest
