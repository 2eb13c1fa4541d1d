#include "records/strategyfile.h"

#include <algorithm>
#include <cstdlib>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "records/inference.h"

namespace kel {

std::string StrategyFileNumber(int16_t n)
{
    return std::to_string(n >= 8 && n <= 17 ? n + 92 : n);
}

fs::path StrategyPath(const fs::path& folder, int16_t n)
{
    return ResolveInFolder(folder, "RUZ" + StrategyFileNumber(n) + ".dat");
}

Status ReadStrategy(const fs::path& folder, int16_t n, StrategyRecord& strategy)
{
    strategy.clear();
    return ReadRecord(ResolveInFolder(folder, "RUZ" + std::to_string(n) + ".dat"), 1, strategy);
}

Status WriteStrategy(const fs::path& folder, int16_t n, const StrategyRecord& strategy,
                     const MultiParamRecord& multiParam)
{
    const fs::path file = StrategyPath(folder, n);
    if (Status s = WriteRecord(file, 1, strategy); !s)
        return s;
    if (strategy.HasRecord2() != 0)
        return WriteRecord(file, 2, multiParam);
    return Status::Ok();
}

namespace {

// A file of whole records, at least `least` of them; the message names the file and what it holds.
Status CheckWholeRecords(const fs::path& file, size_t length, uintmax_t least, const std::string& what)
{
    const std::string name = file.filename().string();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status))
        return Status::Error("File not found: " + name);
    if (!fs::is_regular_file(status))
        return Status::Error(name + " is not a " + what + " file.");
    const uintmax_t size = fs::file_size(file, ec);
    if (ec)
        return Status::Error(name + " cannot be read: " + ec.message());
    if (size == 0)
        return Status::Error("The " + what + " file " + name + " is empty.");
    if (size % length != 0 || size < least * length)
        return Status::Error("The " + what + " file " + name + " is damaged: it holds " + std::to_string(size) +
                             " bytes, not " + (least > 1 ? "two whole records" : "a whole record") + " of " +
                             std::to_string(length) + " bytes.");
    return Status::Ok();
}

} // namespace

namespace {

constexpr int kUnusedStartCard = 9999;
constexpr int32_t kNoThreshold = 999999999;
constexpr int kDepthComponents = 6;

Status Outside(const std::string& what, long long v, long long lo, long long hi)
{
    return Status::Error(what + " is " + std::to_string(v) + "; it must lie between " + std::to_string(lo) + " and " +
                         std::to_string(hi));
}

bool IsFlag(int v) { return v == 0 || v == -1 || v == 1; }

Status NotAFlag(const std::string& what, int v)
{
    return Status::Error(what + " is " + std::to_string(v) + "; it must be 0, -1 or 1");
}

} // namespace

Status CheckStrategy(const StrategyRecord& rec)
{
    static const char* const kSetFlags[4] = {"the double-after-split table-set flag", "the multiple-deck table-set flag",
                                             "the soft-17 table-set flag", "the no-hole-card table-set flag"};
    for (int i = 0; i < 4; ++i)
        if (!IsFlag(rec.TableSetFlags(i)))
            return NotAFlag(kSetFlags[i], rec.TableSetFlags(i));
    if (rec.TrueCountDivisor() < 0 || rec.TrueCountDivisor() > 3)
        return Outside("the true-count divisor", rec.TrueCountDivisor(), 0, 3);
    if (rec.DeckSplit() < 0 || rec.DeckSplit() > 1)
        return Outside("the deck split of the table sets", rec.DeckSplit(), 0, 1);
    if (!IsFlag(rec.RedBlack()))
        return NotAFlag("the red/black flag", rec.RedBlack());
    if (!IsFlag(rec.HalfPoints()))
        return NotAFlag("the half-point flag", rec.HalfPoints());
    if (!IsFlag(rec.MultiDepth()))
        return NotAFlag("the multi-depth flag", rec.MultiDepth());
    if (!IsFlag(rec.HasRecord2()))
        return NotAFlag("the extra-columns flag", rec.HasRecord2());
    for (int k = 0; k < 4; ++k)
        if (rec.CDCount(k) < 0 || rec.CDCount(k) > 100)
            return Outside("the number of composition-dependent entries of kind " + std::to_string(k + 1),
                           rec.CDCount(k), 0, 100);
    if (rec.MultiDepth() != 0 && (rec.DepthSwitchMode() < 0 || rec.DepthSwitchMode() > 2))
        return Outside("the switch of the multi-depth components", rec.DepthSwitchMode(), 0, 2);
    return Status::Ok();
}

Status CheckStrategyFile(const fs::path& folder, int16_t n)
{
    const fs::path file = StrategyPath(folder, n);
    if (Status s = CheckWholeRecords(file, StrategyRecord::kLength, 1, "strategy"); !s)
        return s;
    StrategyRecord rec;
    if (Status s = ReadRecord(file, 1, rec); !s)
        return s;
    // Garbled settings (random bytes of the right length) are named before anything is read from
    // them, the extra-columns flag among them.
    if (Status s = CheckStrategy(rec); !s)
        return Status::Error("The strategy file " + file.filename().string() + " is damaged: " + s.message() + ".");
    if (rec.HasRecord2() != 0)
        return CheckWholeRecords(file, StrategyRecord::kLength, 2, "strategy");
    return Status::Ok();
}

bool IsMultiDepthStrategyNumber(int n) { return n > 20000 && (n < 30112 || n > 30114); }

int DepthComponentsPlayed(const StrategyRecord& md)
{
    int played = kDepthComponents;
    const int mode = md.DepthSwitchMode();
    if (mode == 0 || mode == 1) {
        for (int j = 0; j < kDepthComponents; ++j)
            if (mode == 0 ? md.DepthStartCards(j) == kUnusedStartCard : md.DepthBankrolls(j) == kNoThreshold) {
                played = j;
                break;
            }
    } else {
        played = 5;
    }
    return std::max(played, 1);
}

Status CheckPlayingStrategy(const fs::path& folder, int16_t n, bool firstComponentOnly)
{
    if (Status s = CheckStrategyFile(folder, n); !s)
        return s;
    if (!IsMultiDepthStrategyNumber(n))
        return Status::Ok();
    StrategyRecord md;
    if (Status s = ReadRecord(StrategyPath(folder, n), 1, md); !s)
        return s;
    const int played = firstComponentOnly ? 1 : DepthComponentsPlayed(md);
    for (int k = 0; k < played; ++k) {
        const int16_t c = md.DepthStrategies(k);
        if (Status s = CheckStrategyFile(folder, c); !s) {
            StrategyRecord part;
            (void)ReadRecord(StrategyPath(folder, c), 1, part); // what is left of a damaged file
            return ComponentRefusal(k, "playing strategy", c, part.StrategyName(), s);
        }
    }
    return Status::Ok();
}

namespace {

// Whether `utf8` (a decoded text field) reads as a name someone typed: no control character, nor
// any of the codes Windows-1252 leaves undefined (they decode to C1 controls, C2 80..C2 9F in
// UTF-8). A text field of a garbled file fails this.
bool IsTypedText(std::string_view utf8)
{
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0)
            return false;
    }
    return true;
}

} // namespace

Status ComponentRefusal(int k, const std::string& kind, int number, const std::string& storedName, const Status& why)
{
    const std::string name = Trim(storedName);
    const std::string which = !name.empty() && IsTypedText(name) ? "\"" + name + "\"" : kind + " " + std::to_string(number);
    return Status::Error("its component " + std::to_string(k + 1) + " (" + which + ") cannot be used: " + why.message());
}

std::string InferenceFileName(int16_t n)
{
    return "USC" + std::to_string(n) + ".dat";
}

Status CheckInferenceFile(const fs::path& folder, int16_t n)
{
    const fs::path file = ResolveInFolder(folder, InferenceFileName(n));
    const char* const what = "counting-by-inference strategy";
    if (Status s = CheckWholeRecords(file, InferenceRecord::kLength, 1, what); !s)
        return s;
    InferenceRecord rec;
    if (Status s = ReadRecord(file, 1, rec); !s)
        return s;
    auto damaged = [&](const std::string& why) {
        return Status::Error("The " + std::string(what) + " file " + file.filename().string() + " is damaged: " + why +
                             ".");
    };
    if (rec.InferenceMethod() < 0 || rec.InferenceMethod() > 2)
        return damaged(Outside("the inference method", rec.InferenceMethod(), 0, 2).message());
    // The name is text, blank or zero padded. The name box takes a pasted text whole, so a tab or a
    // line break may stand in a name the program wrote; other control characters come only from
    // garbage.
    const auto name = rec.raw().subspan(InferenceRecord::kInferenceName, InferenceRecord::kInferenceNameWidth);
    auto garbage = [](uint8_t c) { return c != 0 && c < 32 && c != '\t' && c != '\n' && c != '\r'; };
    if (std::any_of(name.begin(), name.end(), garbage))
        return damaged("its name holds characters that are not text");
    // Every table value is a count adjustment the engine adds as it stands, whatever its size, so
    // no value is refused here: the window keeps a value beyond what it lets the user type.
    return Status::Ok();
}

Status LoadStrategy(const fs::path& folder, int16_t n, StrategyRecord& strategy, MultiParamRecord& multiParam)
{
    strategy.clear();
    multiParam.clear();
    if (Status s = CheckStrategyFile(folder, n); !s)
        return s;
    const fs::path file = StrategyPath(folder, n);
    if (Status s = ReadRecord(file, 1, strategy); !s)
        return s;
    if (strategy.HasRecord2() != 0)
        return ReadRecord(file, 2, multiParam);
    return Status::Ok();
}

int16_t StrategyLookup(const StrategyRecord& strategy, const MultiParamRecord& multiParam, int v, int j, int k, int t)
{
    if (t <= 9)
        return strategy.IndexTables(v, j, k, t);
    return multiParam.IndexTables2(v, j, k, t - 10);
}

namespace {
// Codes of the special band that the editor shows as they stand, whatever the index range.
bool KeptAsShown(int c)
{
    return c == 1010 || c == 1040 || c == 1041 || (c >= 1043 && c <= 1047);
}
} // namespace

int16_t ClampIndexCode(int16_t code, int16_t upper, int16_t lower)
{
    int c = code;
    switch (c) {
    case 1003: c = 13; break;
    case 1006:
    case 1007: c = 15; break;
    case 1008: c = 2; break;
    case 1009:
    case 10012:
    case 10014: c = 32000; break;
    case 10017: c = -32000; break;
    default:
        if (c >= 1000 && c <= 1199 && !KeptAsShown(c))
            return 32000;
    }
    if (c > upper && c < 32000 && !KeptAsShown(c))
        c = upper;
    if (c < lower && c > -31000)
        c = lower;
    return static_cast<int16_t>(c);
}

} // namespace kel
