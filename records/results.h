#pragma once
// The statistics of one simulation run: the 153 result items Result001..Result153 that the run
// driver fills and the statistics tables, charts, reports and the archive read. The same items,
// in the same order, make up the results file (zrsimout.dat, temp.SZZ, zrsimtmp.dat).
//
// Index conventions shared by every reader: seat 0..6; true-count index 40 - true count (0..80);
// running-count index 70 - running count (0..140); depth step 0..79; up card 0..8 for 2..10 and
// 9 for the ace. Money is in tenths of a unit times the bet.
//
// In memory every sum is a double (the file's Single and Double items) or a 64-bit integer (its
// Long and Integer items), so long runs keep their precision; only the file narrows them. The
// first index varies fastest, as in the file. A ResultSet is about 570 KB: keep it on the heap.
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "base/fieldtable.h"
#include "base/status.h"

namespace kel {

namespace fs = std::filesystem;

// How an item is stored in the results file.
enum class ResultFileKind : uint8_t {
    Single,  // 32-bit float
    Double,  // 64-bit float
    Long,    // 32-bit signed
    Integer, // 16-bit signed, written twice
};

namespace result_kind {
using Single = double;
using Double = double;
using Long = int64_t;
using Integer = int64_t;
} // namespace result_kind

template <typename T, size_t... Extent>
class ResultArray {
public:
    using value_type = T;
    static constexpr size_t kRank = sizeof...(Extent);
    static constexpr size_t kSize = (Extent * ...);
    static constexpr std::array<size_t, kRank> kExtents{Extent...};

    template <typename... I>
        requires(sizeof...(I) == kRank)
    T& operator()(I... index) { return v_[offset({static_cast<size_t>(index)...})]; }
    template <typename... I>
        requires(sizeof...(I) == kRank)
    const T& operator()(I... index) const { return v_[offset({static_cast<size_t>(index)...})]; }

    // The elements in memory order (first index fastest).
    std::span<T> elements() { return v_; }
    std::span<const T> elements() const { return v_; }
    static constexpr size_t size() { return kSize; }
    void clear() { v_.fill(T{}); }

private:
    static size_t offset(const std::array<size_t, kRank>& idx)
    {
        size_t off = 0;
        for (size_t d = kRank; d-- > 0;) {
            assert(idx[d] < kExtents[d]);
            off = off * kExtents[d] + idx[d];
        }
        return off;
    }
    std::array<T, kSize> v_{};
};

// The items in file order. S(name, kind) is a scalar; A(name, kind, stored, extents...) an
// array of which the first `stored` elements (in memory order) are kept in the file.
#define KEL_RESULT_ITEMS(S, A) \
    S(Result001, Single) \
    S(Result002, Single) \
    S(Result003, Single) \
    S(Result004, Single) \
    A(Result005, Single, 7, 7) \
    A(Result006, Single, 7, 7) \
    A(Result007, Single, 7, 7) \
    A(Result008, Single, 7, 7) \
    A(Result009, Single, 7, 7) \
    A(Result010, Single, 7, 7) \
    A(Result011, Single, 7, 7) \
    A(Result012, Single, 7, 7) \
    A(Result013, Single, 7, 7) \
    A(Result014, Single, 7, 7) \
    A(Result015, Single, 7, 7) \
    A(Result016, Double, 7, 7) \
    A(Result017, Double, 7, 7) \
    A(Result018, Double, 7, 7) \
    A(Result019, Single, 7, 7) \
    A(Result020, Single, 7, 7) \
    A(Result021, Single, 7, 7) \
    A(Result022, Double, 7, 7) \
    A(Result023, Single, 7, 7) \
    A(Result024, Single, 7, 7) \
    A(Result025, Integer, 7, 7) \
    A(Result026, Integer, 7, 7) \
    A(Result027, Integer, 7, 7) \
    A(Result028, Integer, 7, 7) \
    A(Result029, Single, 7, 7) \
    A(Result030, Integer, 7, 7) \
    A(Result031, Integer, 7, 7) \
    A(Result032, Integer, 7, 7) \
    A(Result033, Integer, 7, 7) \
    A(Result034, Single, 7, 7) \
    A(Result035, Single, 7, 7) \
    A(Result036, Single, 7, 7) \
    A(Result037, Single, 7, 7) \
    A(Result038, Single, 7, 7) \
    A(Result039, Single, 7, 7) \
    A(Result040, Long, 7, 7) \
    S(Result041, Single) \
    S(Result042, Single) \
    A(Result043, Integer, 7, 7) \
    A(Result044, Single, 7, 7) \
    A(Result045, Single, 7, 7) \
    A(Result046, Single, 7, 7) \
    A(Result047, Single, 63, 10, 7) \
    S(Result048, Single) \
    A(Result049, Single, 1400, 10, 20, 7) \
    A(Result050, Single, 1400, 10, 20, 7) \
    A(Result051, Single, 1400, 10, 20, 7) \
    A(Result052, Single, 1400, 10, 20, 7) \
    A(Result053, Single, 1400, 10, 20, 7) \
    A(Result054, Single, 1400, 10, 20, 7) \
    A(Result055, Single, 294, 42, 7) \
    A(Result056, Single, 294, 42, 7) \
    A(Result057, Long, 2940, 420, 7) \
    A(Result058, Single, 80, 80) \
    A(Result059, Single, 560, 80, 7) \
    A(Result060, Single, 560, 80, 7) \
    A(Result061, Single, 560, 80, 7) \
    A(Result062, Single, 560, 80, 7) \
    A(Result063, Single, 560, 80, 7) \
    A(Result064, Single, 560, 80, 7) \
    A(Result065, Single, 560, 80, 7) \
    A(Result066, Single, 560, 80, 7) \
    A(Result067, Single, 2352, 6, 56, 7) \
    S(Result068, Single) \
    A(Result069, Single, 987, 141, 7) \
    A(Result070, Single, 987, 141, 7) \
    A(Result071, Single, 987, 141, 7) \
    A(Result072, Single, 987, 141, 7) \
    A(Result073, Single, 987, 141, 7) \
    A(Result074, Single, 987, 141, 7) \
    A(Result075, Single, 987, 141, 7) \
    A(Result076, Single, 987, 141, 7) \
    A(Result077, Single, 567, 81, 7) \
    A(Result078, Single, 567, 81, 7) \
    A(Result079, Single, 567, 81, 7) \
    A(Result080, Single, 567, 81, 7) \
    A(Result081, Single, 567, 81, 7) \
    A(Result082, Single, 567, 81, 7) \
    A(Result083, Single, 567, 81, 7) \
    A(Result084, Single, 567, 81, 7) \
    A(Result085, Double, 567, 81, 7) \
    A(Result086, Double, 567, 81, 7) \
    A(Result087, Single, 567, 81, 7) \
    A(Result088, Double, 7, 7) \
    A(Result089, Single, 567, 81, 7) \
    A(Result090, Single, 567, 81, 7) \
    A(Result091, Single, 567, 81, 7) \
    A(Result092, Single, 567, 81, 7) \
    A(Result093, Single, 567, 81, 7) \
    A(Result094, Single, 567, 81, 7) \
    A(Result095, Single, 567, 81, 7) \
    A(Result096, Single, 567, 81, 7) \
    A(Result097, Single, 567, 81, 7) \
    A(Result098, Single, 567, 81, 7) \
    A(Result099, Single, 539, 8, 11, 7) \
    A(Result100, Single, 539, 8, 11, 7) \
    A(Result101, Single, 539, 8, 11, 7) \
    A(Result102, Single, 539, 8, 11, 7) \
    A(Result103, Single, 539, 8, 11, 7) \
    A(Result104, Single, 539, 8, 11, 7) \
    A(Result105, Single, 539, 8, 11, 7) \
    A(Result106, Single, 539, 8, 11, 7) \
    A(Result107, Double, 539, 8, 11, 7) \
    A(Result108, Double, 539, 8, 11, 7) \
    A(Result109, Single, 539, 8, 11, 7) \
    A(Result110, Double, 70, 70) \
    A(Result111, Double, 70, 70) \
    A(Result112, Double, 70, 70) \
    A(Result113, Double, 200, 200) \
    A(Result114, Double, 200, 200) \
    A(Result115, Double, 200, 200) \
    A(Result116, Double, 7, 7) \
    A(Result117, Double, 7, 7) \
    A(Result118, Double, 7, 7) \
    A(Result119, Double, 7, 7) \
    A(Result120, Double, 7, 7) \
    A(Result121, Double, 7, 7) \
    S(Result122, Double) \
    S(Result123, Double) \
    A(Result124, Single, 987, 141, 7) \
    A(Result125, Single, 987, 141, 7) \
    A(Result126, Single, 987, 141, 7) \
    A(Result127, Single, 987, 141, 7) \
    A(Result128, Single, 987, 141, 7) \
    A(Result129, Single, 987, 141, 7) \
    A(Result130, Single, 987, 141, 7) \
    A(Result131, Single, 987, 141, 7) \
    A(Result132, Single, 987, 141, 7) \
    A(Result133, Single, 987, 141, 7) \
    A(Result134, Single, 7, 7) \
    A(Result135, Single, 7, 7) \
    A(Result136, Single, 80, 80) \
    A(Result137, Single, 1400, 10, 20, 7) \
    A(Result138, Single, 1400, 10, 20, 7) \
    A(Result139, Single, 1400, 10, 20, 7) \
    A(Result140, Single, 1400, 10, 20, 7) \
    A(Result141, Single, 112, 16, 7) \
    A(Result142, Single, 112, 16, 7) \
    A(Result143, Single, 1701, 3, 7, 81) \
    A(Result144, Single, 1701, 3, 7, 81) \
    A(Result145, Single, 1701, 3, 7, 81) \
    A(Result146, Double, 7, 7) \
    A(Result147, Double, 7, 7) \
    A(Result148, Double, 7, 7) \
    A(Result149, Double, 7, 7) \
    A(Result150, Double, 7, 7) \
    A(Result151, Double, 29, 30) \
    A(Result152, Single, 560, 80, 7) \
    A(Result153, Single, 560, 80, 7)

// One item as the file walk sees it.
struct ResultItemInfo {
    int number;             // 1..153
    const char* name;       // "Result001"..
    ResultFileKind kind;
    size_t size;            // elements in memory
    size_t stored;          // elements kept in the file
};

struct ResultSet {
#define KEL_RESULT_SCALAR(name, kind) result_kind::kind name = 0;
#define KEL_RESULT_ARRAY(name, kind, stored, ...) ResultArray<result_kind::kind, __VA_ARGS__> name;
    KEL_RESULT_ITEMS(KEL_RESULT_SCALAR, KEL_RESULT_ARRAY)
#undef KEL_RESULT_SCALAR
#undef KEL_RESULT_ARRAY

    // Every item zero: the state at the start of a run.
    void clear();

    // Calls f(info, elements) for the 153 items in file order; `elements` is a std::span of
    // double or of int64_t covering the whole item (a scalar is a span of one).
    template <typename F>
    void forEachItem(F&& f);
    template <typename F>
    void forEachItem(F&& f) const;
};

template <typename F>
void ResultSet::forEachItem(F&& f)
{
    int number = 0;
#define KEL_RESULT_SCALAR(name, kind) \
    f(ResultItemInfo{++number, #name, ResultFileKind::kind, 1, 1}, std::span<result_kind::kind>(&name, 1));
#define KEL_RESULT_ARRAY(name, kind, stored, ...) \
    f(ResultItemInfo{++number, #name, ResultFileKind::kind, name.size(), stored}, name.elements());
    KEL_RESULT_ITEMS(KEL_RESULT_SCALAR, KEL_RESULT_ARRAY)
#undef KEL_RESULT_SCALAR
#undef KEL_RESULT_ARRAY
}

template <typename F>
void ResultSet::forEachItem(F&& f) const
{
    int number = 0;
#define KEL_RESULT_SCALAR(name, kind) \
    f(ResultItemInfo{++number, #name, ResultFileKind::kind, 1, 1}, std::span<const result_kind::kind>(&name, 1));
#define KEL_RESULT_ARRAY(name, kind, stored, ...) \
    f(ResultItemInfo{++number, #name, ResultFileKind::kind, name.size(), stored}, name.elements());
    KEL_RESULT_ITEMS(KEL_RESULT_SCALAR, KEL_RESULT_ARRAY)
#undef KEL_RESULT_SCALAR
#undef KEL_RESULT_ARRAY
}

// The results file: the items back to back, then a zero tail that older readers expect.
inline constexpr size_t kResultItemsBytes = 284096;
inline constexpr size_t kResultsTailBytes = 29427;
inline constexpr size_t kResultsFileBytes = kResultItemsBytes + kResultsTailBytes; // 313,523

// Bytes one element of the kind takes in the file (an Integer's two copies counted once).
size_t ResultFileElementBytes(ResultFileKind kind);

// The file image of `results`, tail included. Values beyond a file field's range are clamped
// (Long, Integer); Single items are rounded to single precision.
std::vector<uint8_t> EncodeResults(const ResultSet& results);

// Reads the items from the start of `image`. Elements an item does not store keep their values.
// When the image ends before the last item, every element it does not reach is set to zero and
// an error naming the shortfall is returned (what could be read stays loaded).
Status DecodeResults(std::span<const uint8_t> image, ResultSet& results);

// The fields of the results file, item after item (the kResultItemsBytes bytes before its zero
// tail): a 32- or 64-bit float item holds finite values (the Parts give them no narrower range, and
// the run driver writes any finite sum), a 32-bit item any value, and a 16-bit item its elements
// once and then again, the second copy never read.
const FieldTable& ResultsFileFields();
// Why an image of the results cannot be a run's statistics ("" when it can): the first element of
// an item that holds no number, "item 57, element 3 is not a number; ...". Only the items held whole
// before `end` are checked (an archive of the oldest layout keeps fewer items).
std::string ResultsProblem(std::span<const uint8_t> image, size_t end = kResultItemsBytes);

// Writes the whole file at once; a failure leaves any previous file as it was.
Status WriteResultsFile(const fs::path& file, const ResultSet& results);
// Reads a results file; a missing file is an error and leaves `results` unchanged.
Status ReadResultsFile(const fs::path& file, ResultSet& results);

// The data folder's zrsimout.dat: the results file of the run held in memory (and of a run in
// progress), the default results file.
fs::path DefaultResultsPath(const fs::path& dataFolder);

// Loads the results named by `resultsPath`. When that is the data folder's zrsimout.dat, the
// results in memory are already the current ones and nothing is read.
Status LoadResults(const fs::path& resultsPath, const fs::path& dataFolder, ResultSet& results);

} // namespace kel
