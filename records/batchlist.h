#pragma once
// A batch file (*.btc): record 1 of 10050 bytes, 201 entries of 50 characters. Entry 0 is never
// used; entries 1..200 name the configurations to run, in order. An unused entry is 50 zero bytes.
#include <filesystem>
#include <string>
#include <string_view>

#include "base/fieldtable.h"
#include "base/fixedrecord.h"
#include "base/status.h"

namespace kel {

namespace fs = std::filesystem;

class BatchList : public FixedRecord<10050> {
public:
    static constexpr int kEntries = 200; // entries 1..200
    static constexpr size_t kEntryWidth = 50;

    // Entry i = 1..200 as stored (50 characters with their padding).
    std::string Entry(int i) const { return text(kEntryWidth * static_cast<size_t>(i), kEntryWidth); }
    // Stores a configuration name, cut to 50 characters and padded with blanks.
    void setEntry(int i, std::string_view name) { setText(kEntryWidth * static_cast<size_t>(i), kEntryWidth, name); }
    // False for an entry of 50 zero bytes.
    bool EntryUsed(int i) const;
};

// Reads record 1 of a batch file and checks it: the program writes exactly the one record, with
// entry 0 unused and every used entry a configuration's name (text without control characters,
// no folder in it) padded with blanks. Anything else is refused as damaged by the file's name,
// and `list` is left empty.
Status ReadBatchList(const fs::path& file, BatchList& list);
// The fields of the record: the unused entry 0 and the 200 configuration names.
const FieldTable& BatchListFields();
// Why `list` is no batch the program writes ("" when it is one): a field outside the table, or
// an entry that is no configuration's name (blank, with control characters or a folder in it).
std::string BatchListProblem(const BatchList& list);
Status WriteBatchList(const fs::path& file, const BatchList& list);

} // namespace kel
