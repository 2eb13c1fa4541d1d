#pragma once
// The custom table file: one count table kept apart from any configuration, record 1 of a
// random-access file of 1698-byte records. Two kinds share the record: the big-player entry table
// of team play (*.cbp, in seat column 0 with Count 2 in TableCount2) and one seat's custom
// true-count calculation (*.ctc; ctc.def holds one per seat). The engines never read these files:
// a table reaches them through its copy in the configuration record.
//
// 24 x 7 tables hold row r (0..23) of seat s (0..6) at element 7r + s.
#include <filesystem>
#include <string>
#include <string_view>

#include "base/fieldtable.h"
#include "base/fixedrecord.h"
#include "base/status.h"
#include "records/recordfields.h"
#include "records/simparam.h"

namespace kel {

class CustomTableRecord : public FixedRecord<1698> {
public:
    KEL_F32S(TableDecks, 0, 168)     // Set Decks per row and seat
    KEL_F32S(TableValues, 672, 168)  // true count: factor per row and seat; big player: Count 1
    KEL_I16S(TableMode, 1344, 7)     // true count: 0 Multiply, 1 Divide
    KEL_I16S(TableRows, 1358, 7)     // rows per seat (big player: element 0)
    KEL_F32S(TableCount2, 1372, 24)  // big player: Count 2 per row
    KEL_BYTES(TableText, 1468, 230)  // never filled, never read
};

inline constexpr int kCustomTableRows = 24;
inline constexpr int kCustomTableSeats = 7;

// Reads record 1. A missing file is an error (nothing is created), and so is a file shorter than
// one record: it is not a custom table file or it was cut short.
Status ReadCustomTable(const std::filesystem::path& file, CustomTableRecord& rec);
// Writes record 1, creating the file when it is missing; bytes past the record are kept.
Status WriteCustomTable(const std::filesystem::path& file, const CustomTableRecord& rec);

// The fields of a custom table file as a load of the kind reads them: a big-player entry table
// (*.cbp) or custom true-count tables (*.ctc, ctc.def). The kinds are told apart by the window that
// loads them, never by their fields: a true-count load reads a big-player file's first column as
// a Multiply table (its Count 2 column is not read), a big-player load reads a true-count file's
// first seat as Set Decks and Count 1.
const FieldTable& CustomTableFields(bool bigPlayer);
// Why `rec` cannot be read as a table of the kind ("" when it can): the first field it reads that
// the configuration cannot hold (a number that is not one, a count past what a count holds, a Set
// Decks outside 0 to 8, a row count outside 0 to 24), the rows past a table's row count left
// unread. Nothing else is checked: a loaded table is taken as stored, and the windows check it
// when they store it again.
std::string CustomTableProblem(const CustomTableRecord& rec, bool bigPlayer);

// The big-player entry table of the configuration (BPDecks, BPCount1, BPCount2, BPRows) into an
// all-zero record, all 24 rows as they stand.
CustomTableRecord BigPlayerTable(const SimParamRecord& param);
// The other way, from the first seat's column: counts rounded half to even. A record that cannot
// be read (CustomTableProblem) or holds no rows there is refused with a message naming `file` when
// it is given, and `param` is left as it was.
Status LoadBigPlayerTable(const CustomTableRecord& rec, SimParamRecord& param, std::string_view file = {});

// Seat `seat`'s custom true-count table of the configuration into an all-zero record.
CustomTableRecord TrueCountTable(const SimParamRecord& param, int seat);
// The other way, into seat `seat` only. A file holds the column of the seat it was saved from:
// when the seat's own column is empty and the file has exactly one table, that table is taken.
// The calculation type is copied as stored (every value but 1, Divide, is Multiply). A record that
// cannot be read (CustomTableProblem), or holds no table for the seat, is refused with a message
// (naming `file` when it is given) and `param` is left as it was.
Status LoadTrueCountTable(const CustomTableRecord& rec, int seat, SimParamRecord& param,
                          std::string_view file = {});

// How a Set Decks that no count table can use is told after the words that name it: " is not a
// number." or " is 8.5; it must be above 0 and at most 8."; "" for a number above 0 and at most 8.
std::string SetDecksFault(float decks);
// Why seat `seat`'s custom true-count table of `param` cannot give the seat its true counts, told
// after the table's name ("" when it can): " has no rows.", " has 25 rows; it can have 1 to 24.",
// ": \"Set Decks\" of row 3 is not a number." or ": \"Divisor\" of row 4 is not a number." (the
// factor named by the table's calculation type). Rows past the table's count are not read.
std::string TrueCountTableFault(const SimParamRecord& param, int seat);

// The default tables: seat `seat`'s 10-row Divide table by half decks (divisor 12 at 6 decks down
// to 0.5 at a quarter deck), and the 6-row big-player entry table (8 to 2 decks).
void StoreDefaultTrueCountTable(int seat, SimParamRecord& param);
void StoreDefaultBigPlayerTable(SimParamRecord& param);

} // namespace kel
