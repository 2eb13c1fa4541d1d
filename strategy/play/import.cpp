/*
 * Brings playing strategies from another folder into the data folder. ListImportable offers the
 * numbered files that pass its checks, and ImportStrategy takes one file through the same steps:
 * read the first record, refuse a file that holds nothing, read the second record where there is
 * one, convert, check the fields. Conversion precedes the field check so that the check judges the
 * values as they will be stored. ImportStrategy then settles the name, takes and saves a user
 * number, writes the file and last replaces the strategy in ProgramState, so a failure before that
 * leaves it unchanged.
 */
#include "strategy/play/import.h"

#include <algorithm>
#include <charconv>

#include "base/datafolder.h"
#include "base/text1252.h"
#include "data/catalogue.h"
#include "base/recordfile.h"
#include "records/strategyfile.h"
#include "state/programstate.h"
#include "strategy/play/library.h"
#include "inputs/play/playloader.h"

namespace kel::play {

namespace {

constexpr int kSevenOffset = 7;

// Two folders are the same when they name the same place, whatever the letter case.
bool SameFolder(const fs::path& a, const fs::path& b)
{
    // The file system itself is asked first, so links and different spellings of one folder match.
    // That needs both paths to exist; the comparison of names below decides the rest.
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec))
        return true;
    auto norm = [](const fs::path& p) {
        std::string s = p.lexically_normal().string();
        // Keeps at least one character, so that a root of a single slash stays a path; "data/" and
        // "DATA" compare equal.
        while (s.size() > 1 && (s.back() == '/' || s.back() == '\\'))
            s.pop_back();
        return s;
    };
    return EqualsNoCase(norm(a), norm(b));
}

// The names the strategy trees show: every playing strategy of the data folder and the included
// strategies of the catalogue.
std::vector<std::string> ShownNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const catalogue::PlayingStrategyEntry& e : catalogue::PlayingStrategies()) {
        names.emplace_back(e.text);
        names.emplace_back(e.attachText);
    }
    for (const StrategyFileEntry& e : ListStrategyFiles(folder, StrategyFileKind::Playing)) {
        StrategyRecord rec;
        if (ReadRecord(e.path, 1, rec))
            names.push_back(rec.StrategyName());
    }
    return names;
}

// Refuses a file that holds no strategy: an empty file, one shorter than a strategy record (the
// current form), or a record of nothing but zeros. Its fields are checked once it is converted.
Status CheckImportSource(const fs::path& source, const StrategyRecord& rec, ImportForm form)
{
    std::error_code ec;
    const auto size = fs::file_size(source, ec);
    const std::string file = source.filename().string();
    if (ec)
        return Status::Error(source.string() + " cannot be read: " + ec.message());
    if (size == 0)
        return Status::Error(file + " is empty: it holds no strategy to import.");
    if (form == ImportForm::Current && size < StrategyRecord::kLength)
        return Status::Error(file + " is not a playing strategy file: it is " + std::to_string(size) +
                             " bytes long, shorter than one strategy.");
    const auto bytes = rec.raw();
    if (std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; }))
        return Status::Error(file + " holds no strategy: every byte of it is zero.");
    return Status::Ok();
}

// The strategy as it is written into the data folder: every field in the range the program
// writes, in both records.
Status CheckImported(const fs::path& source, const StrategyRecord& rec, const MultiParamRecord& extra)
{
    Status s = CheckStrategy(rec);
    // The second record counts only when the first passes and says it has one; otherwise extra was
    // never filled and must not decide.
    if (s && rec.HasRecord2() != 0)
        if (Status e = CheckMultiParam(extra); !e)
            s = Status::Error("in its second record, " + e.message());
    if (!s)
        return Status::Error(source.filename().string() + " is not a strategy this program can use: " + s.message() +
                             ".");
    return Status::Ok();
}

} // namespace

std::string UniqueStrategyName(std::string_view name, const std::vector<std::string>& taken)
{
    const std::string base = Trim(name.substr(0, std::min(name.size(), StrategyRecord::kNameWidth)));
    auto free = [&taken](const std::string& candidate) {
        return std::none_of(taken.begin(), taken.end(),
                            [&candidate](const std::string& t) { return EqualsNoCase(Trim(t), candidate); });
    };
    if (free(base))
        return base;
    for (int k = 2;; ++k) {
        const std::string suffix = " (" + std::to_string(k) + ")";
        // The suffix must survive the cut: with a 30-character name, " (2)" leaves room for 26
        // characters and " (10)" for 25. The min keeps the unsigned subtraction from wrapping.
        const size_t room = StrategyRecord::kNameWidth - std::min(suffix.size(), StrategyRecord::kNameWidth);
        const std::string candidate = Trim(base.substr(0, std::min(base.size(), room))) + suffix;
        if (free(candidate))
            return candidate;
    }
}

void ConvertImported(StrategyRecord& rec, MultiParamRecord& extra, ImportForm form)
{
    const int16_t seven = rec.PointValues(kSevenOffset);
    // Point values are in tenths, so 10 is a whole point and becomes 5, half a point; the older
    // form holds the whole point as 10000. In the current form a 7 whose BlackPointValues entry is
    // not 0 is left alone.
    if ((form == ImportForm::Current && seven == 10 && rec.BlackPointValues(kSevenOffset) == 0) ||
        (form == ImportForm::Old && seven == 10000)) {
        rec.setPointValues(kSevenOffset, 5);
        rec.setHalfPoints(-1);
    }
    const bool extraColumns = rec.HasRecord2() != 0;
    {
        const int j = kSplit;
        for (int v = 0; v < 8; ++v)
            for (int k = 0; k < kRows; ++k)
                for (int t = 0; t < (extraColumns ? kColumns : 10); ++t) {
                    const int c = t < 10 ? rec.IndexTables(v, j, k, t) : extra.IndexTables2(v, j, k, t - 10);
                    // Only 31001 to 31999 are reversed indexes; 32000 is the fixed no-split code
                    // and must stay. An index of 5 is stored as 31505 and becomes 31505 - 63000 =
                    // -31495, which is 5 - 31500. The result is negative, so a second pass would
                    // leave it alone.
                    if (c <= 31000 || c >= 32000)
                        continue;
                    if (t < 10)
                        rec.setIndexTables(v, j, k, t, static_cast<int16_t>(c - 63000));
                    else
                        extra.setIndexTables2(v, j, k, t - 10, static_cast<int16_t>(c - 63000));
                }
    }
}

Status ListImportable(const fs::path& dataFolder, const fs::path& folder, std::vector<ImportEntry>& out,
                      std::vector<std::string>& errors)
{
    out.clear();
    if (SameFolder(dataFolder, folder))
        return Status::Error(kImportFromSelf);
    std::error_code ec;
    std::vector<std::pair<int, fs::path>> found;
    // A failed open or step leaves ec set and ends the loop. The increment overwrites whatever
    // is_regular_file left in ec, so the test after the loop sees only listing errors.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string name = it->path().filename().string();
        // Eight characters are the least that "ruz", one digit and ".dat" need; the length test
        // also keeps the substr positions valid.
        if (name.size() < 8 || !EqualsNoCase(name.substr(0, 3), "ruz") || !EqualsNoCase(name.substr(name.size() - 4), ".dat"))
            continue;
        const std::string digits = name.substr(3, name.size() - 7);
        int n = 0;
        // The digits must be used up: ruz12a.dat stops at the letter and is passed over, as is a
        // number too large for int.
        const auto [p, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (err != std::errc() || p != digits.data() + digits.size())
            continue; // not a numbered strategy file
        if (n >= 100 && n <= 19999)
            found.emplace_back(n, it->path());
    }
    if (ec)
        return Status::Error("The folder " + folder.string() + " cannot be listed: " + ec.message());
    std::sort(found.begin(), found.end());
    for (const auto& [n, path] : found) {
        StrategyRecord rec;
        if (Status s = ReadRecord(path, 1, rec); !s) {
            errors.push_back(path.string() + ": " + s.message());
            continue;
        }
        if (Status s = CheckImportSource(path, rec, ImportForm::Current); !s) {
            errors.push_back(s.message());
            continue;
        }
        MultiParamRecord extra;
        // ConvertImported reads this record when HasRecord2 is set, so it must be filled first.
        if (rec.HasRecord2() != 0 && !ReadRecord(path, 2, extra)) {
            errors.push_back(path.filename().string() + ": its second record cannot be read.");
            continue;
        }
        ConvertImported(rec, extra, ImportForm::Current);
        if (Status s = CheckImported(path, rec, extra); !s) {
            errors.push_back(s.message());
            continue;
        }
        out.push_back({path.filename().string(), rec.StrategyNameField()});
    }
    return Status::Ok();
}

Status ImportStrategy(ProgramState& st, const fs::path& source, ImportForm form, int16_t& number)
{
    std::error_code ec;
    if (!fs::is_regular_file(source, ec))
        return Status::Error(source.string() + " Not found");
    StrategyRecord rec;
    MultiParamRecord extra;
    if (Status s = ReadRecord(source, 1, rec); !s)
        return Status::Error(source.string() + ": " + s.message());
    if (Status s = CheckImportSource(source, rec, form); !s)
        return s;
    // A strategy with extra dealer columns keeps them: record 2 comes along.
    if (rec.HasRecord2() != 0)
        if (Status s = ReadRecord(source, 2, extra); !s)
            return Status::Error(source.string() + ": its second record cannot be read: " + s.message());
    ConvertImported(rec, extra, form);
    if (Status s = CheckImported(source, rec, extra); !s)
        return s;
    // A name the trees already show is told apart; any other stays as stored, control characters
    // (which no list shows) replaced.
    const std::string stored = rec.StrategyNameField();
    // UniqueStrategyName returns a trimmed name, so the stored one is trimmed for the comparison;
    // otherwise padding alone would look like a rename.
    if (const std::string name = UniqueStrategyName(stored, ShownNames(st.DataFolder)); name != Trim(stored))
        rec.setStrategyName(name);
    else
        rec.setStrategyName(stored);
    int16_t last = st.UserSettings.LastUserStratNo();
    if (Status s = NextUserStrategyNo(st.DataFolder, last); !s)
        return s;
    // The number is saved before the file is written: if the write fails, the settings still count
    // it as used, rather than a written file having a number the settings do not know.
    st.UserSettings.setLastUserStratNo(last);
    if (Status s = st.SaveSettings(); !s)
        return s;
    if (Status s = WriteStrategy(st.DataFolder, last, rec, extra); !s)
        return Status::Error("Strategy " + std::to_string(last) + " could not be written: " + s.message());
    st.Strategy = rec;
    st.MultiParam = extra;
    number = last;
    return Status::Ok();
}

fs::path OldStrategyFile(const fs::path& folder, int k) { return folder / ("US" + std::to_string(k + 7) + ".bin"); }

} // namespace kel::play
