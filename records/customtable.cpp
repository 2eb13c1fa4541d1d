/*
 * Moves custom true-count and big-player tables between the configuration record and a table
 * record that is read from or written to a file of its own. Both kinds share one record layout, so
 * the caller says which kind it expects and a matching field table decides what is checked.
 * Loading checks the whole record before it changes the configuration, so a refused file leaves
 * the configuration as it was. The last functions word the faults of a table held in the
 * configuration and store the default tables.
 */
#include "records/customtable.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <system_error>

#include "base/recordfile.h"
#include "base/vbnum.h"
#include "records/fieldrows.h"

namespace kel {

namespace {

// Cells are stored row by row, the seven seats side by side: row 2, seat 3 (both from 0) is cell 7
// * 2 + 3 = 17.
size_t At(int row, int seat) { return static_cast<size_t>(kCustomTableSeats * row + seat); }

// "The file" and its name, when the caller gave one.
std::string TheFile(std::string_view file)
{
    return file.empty() ? std::string("The file") : "The file " + std::string(file);
}

using namespace fieldrows;

constexpr const char* kDecks = "\"Set Decks\"";
constexpr const char* kFactor = "the Multiplier or Divisor";

// The reverse of At, with the row counted from 1 for display: cell 17 is the seat at index 3, row
// 3.
std::string SeatRow(size_t i)
{
    return SeatName(i % kCustomTableSeats) + ", row " + std::to_string(i / kCustomTableSeats + 1);
}

std::string RowOf(size_t r) { return "row " + std::to_string(r + 1); }

// What a true-count load reads: every seat's Set Decks and factor in the rows it uses, the
// calculation types (every value but Divide is Multiply) and the row counts. A big-player table's
// Count 2 column is not read: such a file loads as a Multiply table of its Count 1 values.
FieldTable BuildTrueCountFields()
{
    const auto seat = [](size_t s) { return SeatName(s); };
    const size_t cells = kCustomTableRows * kCustomTableSeats;
    // The offsets follow from 24 rows of 7 seats: 168 floats take 672 bytes, so Set Decks starts
    // at 0, the factors at 672 and the calculation types at 1344. Seven 16-bit values later come
    // the row counts at 1358, then Count 2 at 1372. Changing either dimension moves all of these.
    return {
        Range(kDecks, FieldType::F32, 0, 0, 8, cells, SeatRow),
        AnyF32(kFactor, 672, cells, SeatRow),
        AnyI16("the calculation type", 1344, kCustomTableSeats, seat),
        Range("the number of rows", FieldType::I16, 1358, 0, kCustomTableRows, kCustomTableSeats, seat),
        Reserved(1372, 4 * kCustomTableRows, "the Count 2 column of a big-player entry table"),
        Reserved(1468, 230, "the text never filled"),
    };
}

// Counts are numbers that round (half to even) to what a 16-bit count holds, in every row: the
// rows past the table's end come from the configuration's own 16-bit counts.
FileField Count(std::string name, size_t offset, size_t stride)
{
    // The bounds are uneven because halves round to even: -32768.5 becomes -32768 and fits, while
    // 32767.5 would become 32768 and overflow the cast made on loading.
    return Range(std::move(name), FieldType::F32, offset, INT16_MIN - 0.5, INT16_MAX + 0.49, kCustomTableRows, RowOf, stride);
}

// What a big-player load reads: the first seat's column, its row count and the Count 2 column. The
// other seats' columns, the calculation types and their row counts are not read, so a true-count
// file loads as the table of its first seat.
FieldTable BuildBigPlayerFields()
{
    // One seat's column is read by stepping a whole row, 28 bytes, from cell to cell; the 24 bytes
    // between belong to the other six seats.
    const size_t rowBytes = 4 * kCustomTableSeats;
    const size_t others = rowBytes - 4;
    return {
        Range(kDecks, FieldType::F32, 0, 0, 8, kCustomTableRows, RowOf, rowBytes),
        Reserved(4, others, "\"Set Decks\" of the other seats' columns", kCustomTableRows, rowBytes),
        Count("Count 1", 672, rowBytes),
        Reserved(676, others, "the factors of the other seats' columns", kCustomTableRows, rowBytes),
        Reserved(1344, 2 * kCustomTableSeats, "the calculation types of a true-count table"),
        Range("the number of rows", FieldType::I16, 1358, 0, kCustomTableRows),
        Reserved(1360, 2 * (kCustomTableSeats - 1), "the row counts of the other seats' columns"),
        Count("Count 2", 1372, 4),
        Reserved(1468, 230, "the text never filled"),
    };
}

} // namespace

const FieldTable& CustomTableFields(bool bigPlayer)
{
    // Each table is built once, on the first call, and lives until the program ends, so callers
    // may keep the reference.
    static const FieldTable trueCount = BuildTrueCountFields();
    static const FieldTable bp = BuildBigPlayerFields();
    return bigPlayer ? bp : trueCount;
}

std::string CustomTableProblem(const CustomTableRecord& rec, bool bigPlayer)
{
    // Row counts start at byte 1358. A true-count table has one for each of its seven seats; a
    // big-player table uses just the first.
    static const std::vector<CountedRows> trueCountRows = {{kDecks, 1358, kCustomTableSeats}, {kFactor, 1358, kCustomTableSeats}};
    static const std::vector<CountedRows> bigPlayerRows = {{kDecks, 1358, 1}};
    return CountedTableProblem(CustomTableFields(bigPlayer), bigPlayer ? bigPlayerRows : trueCountRows, rec.raw());
}

Status ReadCustomTable(const std::filesystem::path& file, CustomTableRecord& rec)
{
    // Existence is tested before the file type, so that a missing file is reported as missing and
    // not as "not a file".
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(file, ec);
    if (!std::filesystem::exists(file, ec))
        return Status::Error("The file " + file.filename().string() + " does not exist.");
    if (!regular)
        return Status::Error(file.filename().string() + " is not a file.");
    const auto size = std::filesystem::file_size(file, ec);
    // When the size can't be had, this test is passed over and the read below reports any failure.
    if (!ec && size < CustomTableRecord::kLength)
        return Status::Error(file.filename().string() + " is not a custom table file: it holds " + std::to_string(size) +
                             " bytes, a table needs " + std::to_string(CustomTableRecord::kLength) + ".");
    // Read into a local record first, so the caller's record keeps its contents when the read
    // fails.
    CustomTableRecord read;
    if (Status s = ReadRecord(file, 1, read); !s)
        return s;
    rec = read;
    return Status::Ok();
}

Status WriteCustomTable(const std::filesystem::path& file, const CustomTableRecord& rec)
{
    return WriteRecord(file, 1, rec);
}

// Fills the first seat's column and Count 2 in all 24 rows, including those past the row count.
// The 16-bit counts convert to float exactly, so saving and loading gives the same numbers back.
CustomTableRecord BigPlayerTable(const SimParamRecord& param)
{
    CustomTableRecord rec;
    for (int r = 0; r < kCustomTableRows; ++r) {
        const auto i = static_cast<size_t>(r);
        rec.setTableDecks(At(r, 0), param.BigPlayerDecks(i));
        rec.setTableValues(At(r, 0), static_cast<float>(param.BigPlayerCol3(i)));
        rec.setTableCount2(i, static_cast<float>(param.BigPlayerCol4(i)));
    }
    rec.setTableRows(0, param.BigPlayerRows());
    return rec;
}

Status LoadBigPlayerTable(const CustomTableRecord& rec, SimParamRecord& param, std::string_view file)
{
    // This must come before the copying: the range check on the counts is what makes the 16-bit
    // casts below valid.
    if (const std::string why = CustomTableProblem(rec, true); !why.empty())
        return Status::Error(TheFile(file) + " is damaged: " + why + ".");
    const int n = rec.TableRows(0);
    if (n == 0)
        return Status::Error(TheFile(file) + " holds no big-player table.");
    for (int r = 0; r < kCustomTableRows; ++r) {
        const auto i = static_cast<size_t>(r);
        param.setBigPlayerDecks(i, rec.TableDecks(At(r, 0)));
        // Halves go to the even neighbour: 2.5 is stored as 2 and 3.5 as 4.
        param.setBigPlayerCol3(i, static_cast<int16_t>(RoundHalfEven(rec.TableValues(At(r, 0)))));
        param.setBigPlayerCol4(i, static_cast<int16_t>(RoundHalfEven(rec.TableCount2(i))));
    }
    param.setBigPlayerRows(static_cast<int16_t>(n));
    return Status::Ok();
}

// Fills one seat's column, calculation type and row count, and leaves the rest as a new record has
// them. LoadTrueCountTable looks at the row counts to find which column was filled.
CustomTableRecord TrueCountTable(const SimParamRecord& param, int seat)
{
    CustomTableRecord rec;
    // A seat outside 0 to 6 is taken as the nearest one, which keeps the cell index inside the
    // table.
    const int s = std::clamp(seat, 0, kCustomTableSeats - 1);
    for (int r = 0; r < kCustomTableRows; ++r) {
        rec.setTableDecks(At(r, s), param.CustomTCDecks(At(r, s)));
        rec.setTableValues(At(r, s), param.CustomTCFactor(At(r, s)));
    }
    rec.setTableMode(static_cast<size_t>(s), param.CustomTCMode(static_cast<size_t>(s)));
    rec.setTableRows(static_cast<size_t>(s), param.CustomTCRows(static_cast<size_t>(s)));
    return rec;
}

Status LoadTrueCountTable(const CustomTableRecord& rec, int seat, SimParamRecord& param, std::string_view file)
{
    if (const std::string why = CustomTableProblem(rec, false); !why.empty())
        return Status::Error(TheFile(file) + " is damaged: " + why + ".");
    const int s = std::clamp(seat, 0, kCustomTableSeats - 1);
    // `from` is the column read and `s` the column written. The seat's own column wins whenever it
    // has rows, even if other seats have tables too.
    int from = -1;
    if (rec.TableRows(static_cast<size_t>(s)) > 0) {
        from = s;
    } else {
        // A file saved from another seat holds that seat's column only.
        int tables = 0;
        for (int c = 0; c < kCustomTableSeats; ++c)
            if (rec.TableRows(static_cast<size_t>(c)) > 0) {
                ++tables;
                from = c;
            }
        // With one other table the choice is plain: a file saved from seat 2 fills seat 5 from
        // column 2. With two or more, no column can be preferred, so the load is refused.
        if (tables > 1)
            return Status::Error(TheFile(file) + " holds tables of other seats but none for this seat.");
    }
    if (from < 0)
        return Status::Error(TheFile(file) + " holds no custom true-count table.");
    // All 24 rows are copied, so what the seat held past the new row count is replaced as well.
    for (int r = 0; r < kCustomTableRows; ++r) {
        param.setCustomTCDecks(At(r, s), rec.TableDecks(At(r, from)));
        param.setCustomTCFactor(At(r, s), rec.TableValues(At(r, from)));
    }
    param.setCustomTCMode(static_cast<size_t>(s), rec.TableMode(static_cast<size_t>(from)));
    param.setCustomTCRows(static_cast<size_t>(s), rec.TableRows(static_cast<size_t>(from)));
    return Status::Ok();
}

// Returns the end of a sentence, with its leading space, for the caller to put after the field's
// name; "" means the value is usable. Infinity and NaN are caught first and so never reach the
// number formatting. 8 passes, 0 does not.
std::string SetDecksFault(float decks)
{
    if (!std::isfinite(decks))
        return " is not a number.";
    if (decks > 0.0f && decks <= 8.0f)
        return {};
    std::ostringstream shown;
    shown << decks;
    return " is " + shown.str() + "; it must be above 0 and at most 8.";
}

// Like SetDecksFault, gives text to follow a name the caller supplies, "" when the table can be
// used. Just the rows in use are examined, so leftovers past the row count do no harm.
std::string TrueCountTableFault(const SimParamRecord& param, int seat)
{
    const int s = std::clamp(seat, 0, kCustomTableSeats - 1);
    const int rows = param.CustomTCRows(static_cast<size_t>(s));
    if (rows == 0)
        return " has no rows.";
    // Checked before the loop, since a count above 24 would index past the seat's column.
    if (rows < 0 || rows > kCustomTableRows)
        return " has " + std::to_string(rows) + " rows; it can have 1 to " + std::to_string(kCustomTableRows) + ".";
    // The message uses the name that fits the calculation type: 1 divides, and every other value
    // multiplies.
    const char* factor = param.CustomTCMode(static_cast<size_t>(s)) == 1 ? "Divisor" : "Multiplier";
    for (int r = 0; r < rows; ++r) {
        const std::string row = " of row " + std::to_string(r + 1);
        if (std::string no = SetDecksFault(param.CustomTCDecks(At(r, s))); !no.empty())
            return ": \"Set Decks\"" + row + no;
        if (!std::isfinite(param.CustomTCFactor(At(r, s))))
            return ": \"" + std::string(factor) + "\"" + row + " is not a number.";
    }
    return {};
}

void StoreDefaultTrueCountTable(int seat, SimParamRecord& param)
{
    // Hides the label of the same name at the top of the file. The entries run from most decks to
    // fewest.
    static constexpr float kDecks[] = {6, 5, 4, 3, 2.5f, 2, 1.5f, 1, 0.5f, 0.25f};
    const int s = std::clamp(seat, 0, 6);
    for (int r = 0; r < 10; ++r) {
        param.setCustomTCDecks(At(r, s), kDecks[r]);
        // With type 1 set below, the factor is a divisor equal to the number of half decks: 6
        // decks divide by 12, 0.25 by 0.5.
        param.setCustomTCFactor(At(r, s), kDecks[r] * 2); // half decks
    }
    // Rows 11 to 24 keep their old values; the row count of 10 puts them out of use.
    param.setCustomTCRows(static_cast<size_t>(s), 10);
    param.setCustomTCMode(static_cast<size_t>(s), 1);
}

// The three lists are read side by side: the first row is 8 decks with counts 2 and 1, the last 2
// decks with 7 and 4. Rows past the sixth are left as they were.
void StoreDefaultBigPlayerTable(SimParamRecord& param)
{
    static constexpr float kDecks[] = {8, 6, 5, 4, 3, 2};
    static constexpr int16_t kCount1[] = {2, 3, 4, 5, 6, 7};
    static constexpr int16_t kCount2[] = {1, 2, 3, 3, 3, 4};
    for (size_t r = 0; r < 6; ++r) {
        param.setBigPlayerDecks(r, kDecks[r]);
        param.setBigPlayerCol3(r, kCount1[r]);
        param.setBigPlayerCol4(r, kCount2[r]);
    }
    param.setBigPlayerRows(6);
}

} // namespace kel
