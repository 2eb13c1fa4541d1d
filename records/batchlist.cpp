/*
 * Loads a batch file as one fixed-size record and refuses it unless its contents pass two layers
 * of checks. ReadBatchList tests the file's size, reads record 1 and hands it to BatchListProblem,
 * which runs the field table first and then the file-name rules on the used entries. Writing
 * stores the record as given, without these checks.
 */
#include "records/batchlist.h"

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "records/fieldrows.h"

namespace kel {

bool BatchList::EntryUsed(int i) const
{
    // One non-zero byte is enough, so an entry of 50 blanks counts as used and BatchListProblem
    // refuses it as blank.
    const size_t start = kEntryWidth * static_cast<size_t>(i);
    for (size_t k = 0; k < kEntryWidth; ++k)
        if (byte(start + k) != 0)
            return true;
    return false;
}

const FieldTable& BatchListFields()
{
    using namespace fieldrows;
    // Entry 0 is never used: the window writes it as zero bytes.
    static const FieldTable table = {
        Codes("its unused first entry", FieldType::C1, 0, {0}, BatchList::kEntryWidth,
              [](size_t i) { return "character " + std::to_string(i + 1); }),
        Text("a configuration's name", BatchList::kEntryWidth, BatchList::kEntryWidth, BatchList::kEntries,
             [](size_t i) { return "entry " + std::to_string(i + 1); }),
    };
    return table;
}

std::string BatchListProblem(const BatchList& list)
{
    if (std::string why = FieldTableProblem(BatchListFields(), list.raw()); !why.empty())
        return why;
    // Every entry names a configuration's files, so it keeps the rules of file names.
    for (int i = 1; i <= BatchList::kEntries; ++i) {
        if (!list.EntryUsed(i))
            continue;
        const std::string entry = list.Entry(i);
        const std::string which = "entry " + std::to_string(i);
        // The padding is cut off before the name is judged. Blanks inside the name stay, and a
        // zero byte after it counts as a control character.
        const size_t end = entry.find_last_not_of(' ');
        if (end == std::string::npos)
            return which + " is blank";
        for (size_t k = 0; k <= end; ++k) {
            const auto c = static_cast<unsigned char>(entry[k]);
            if (c < 0x20 || c == 0x7f)
                return which + " holds control characters";
        }
        if (!IsBareName(entry.substr(0, end + 1)))
            return which + " is no configuration's name";
    }
    return {};
}

Status ReadBatchList(const fs::path& file, BatchList& list)
{
    list.clear();
    const std::string refused = "The batch file " + file.filename().string() + " is damaged: ";
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // A failed size query is not reported here but left to the read below.
    if (!ec && size != BatchList::kLength)
        return Status::Error(refused + "it holds " + std::to_string(size) + " bytes, where a batch holds " +
                             std::to_string(BatchList::kLength) + ".");
    if (Status s = ReadRecord(file, 1, list); !s)
        return s;
    if (std::string problem = BatchListProblem(list); !problem.empty()) {
        // Entries that passed are dropped too, so a caller cannot run part of a refused batch.
        list.clear();
        return Status::Error(refused + problem + ".");
    }
    return Status::Ok();
}

Status WriteBatchList(const fs::path& file, const BatchList& list)
{
    return WriteRecord(file, 1, list);
}

} // namespace kel
