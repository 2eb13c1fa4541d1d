#include "records/customtable.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <system_error>

#include "base/recordfile.h"
#include "base/vbnum.h"

namespace kel {

namespace {

size_t At(int row, int seat) { return static_cast<size_t>(kCustomTableSeats * row + seat); }

// Rows a record claims for a column: a negative count means none, more than 24 means all.
int Rows(int16_t stored) { return std::clamp<int>(stored, 0, kCustomTableRows); }

// "The file" and its name, when the caller gave one.
std::string TheFile(std::string_view file)
{
    return file.empty() ? std::string("The file") : "The file " + std::string(file);
}

Status NotANumber(std::string_view file)
{
    return Status::Error(TheFile(file) + " is damaged: its table holds a value that is not a number.");
}

// A row's Set Decks: at most the 8 decks a shoe can hold. A row never filled in holds 0, which
// the windows show and refuse on OK as any typed 0.
Status CheckDecks(float decks, int row, std::string_view file)
{
    if (decks >= 0 && decks <= 8)
        return Status::Ok();
    return Status::Error(TheFile(file) + " is damaged: the Set Decks of row " + std::to_string(row + 1) +
                         " must be between .01 and 8.");
}

} // namespace

Status ReadCustomTable(const std::filesystem::path& file, CustomTableRecord& rec)
{
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(file, ec);
    if (!std::filesystem::exists(file, ec))
        return Status::Error("The file " + file.filename().string() + " does not exist.");
    if (!regular)
        return Status::Error(file.filename().string() + " is not a file.");
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size < CustomTableRecord::kLength)
        return Status::Error(file.filename().string() + " is not a custom table file: it holds " + std::to_string(size) +
                             " bytes, a table needs " + std::to_string(CustomTableRecord::kLength) + ".");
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
    const int n = Rows(rec.TableRows(0));
    if (n == 0)
        return Status::Error(TheFile(file) + " holds no big-player table.");
    int16_t count1[kCustomTableRows], count2[kCustomTableRows];
    for (int r = 0; r < kCustomTableRows; ++r) {
        const auto i = static_cast<size_t>(r);
        const std::optional<int16_t> c1 = CInt(rec.TableValues(At(r, 0)));
        const std::optional<int16_t> c2 = CInt(rec.TableCount2(i));
        if (r < n) {
            if (!std::isfinite(rec.TableDecks(At(r, 0))) || !std::isfinite(rec.TableValues(At(r, 0))) ||
                !std::isfinite(rec.TableCount2(i)))
                return NotANumber(file);
            if (!c1 || !c2)
                return Status::Error(TheFile(file) + " is damaged: a count of row " + std::to_string(r + 1) +
                                     " lies outside -32768 to 32767.");
            if (Status s = CheckDecks(rec.TableDecks(At(r, 0)), r, file); !s)
                return s;
        }
        // Rows past the table are carried along as they stand, as far as a count can hold them.
        count1[r] = c1 ? *c1 : 0;
        count2[r] = c2 ? *c2 : 0;
    }
    for (int r = 0; r < kCustomTableRows; ++r) {
        const auto i = static_cast<size_t>(r);
        param.setBigPlayerDecks(i, rec.TableDecks(At(r, 0)));
        param.setBigPlayerCol3(i, count1[r]);
        param.setBigPlayerCol4(i, count2[r]);
    }
    param.setBigPlayerRows(static_cast<int16_t>(n));
    return Status::Ok();
}

CustomTableRecord TrueCountTable(const SimParamRecord& param, int seat)
{
    CustomTableRecord rec;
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
    const int s = std::clamp(seat, 0, kCustomTableSeats - 1);
    int from = -1;
    if (Rows(rec.TableRows(static_cast<size_t>(s))) > 0) {
        from = s;
    } else {
        // A file saved from another seat holds that seat's column only.
        int tables = 0;
        for (int c = 0; c < kCustomTableSeats; ++c)
            if (Rows(rec.TableRows(static_cast<size_t>(c))) > 0) {
                ++tables;
                from = c;
            }
        if (tables > 1)
            return Status::Error(TheFile(file) + " holds tables of other seats but none for this seat.");
    }
    if (from < 0)
        return Status::Error(TheFile(file) + " holds no custom true-count table.");
    const int n = Rows(rec.TableRows(static_cast<size_t>(from)));
    for (int r = 0; r < n; ++r) {
        if (!std::isfinite(rec.TableDecks(At(r, from))) || !std::isfinite(rec.TableValues(At(r, from))))
            return NotANumber(file);
        if (Status s = CheckDecks(rec.TableDecks(At(r, from)), r, file); !s)
            return s;
    }
    for (int r = 0; r < kCustomTableRows; ++r) {
        param.setCustomTCDecks(At(r, s), rec.TableDecks(At(r, from)));
        param.setCustomTCFactor(At(r, s), rec.TableValues(At(r, from)));
    }
    param.setCustomTCMode(static_cast<size_t>(s), rec.TableMode(static_cast<size_t>(from)));
    param.setCustomTCRows(static_cast<size_t>(s), static_cast<int16_t>(n));
    return Status::Ok();
}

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

std::string TrueCountTableFault(const SimParamRecord& param, int seat)
{
    const int s = std::clamp(seat, 0, kCustomTableSeats - 1);
    const int rows = param.CustomTCRows(static_cast<size_t>(s));
    if (rows == 0)
        return " has no rows.";
    if (rows < 0 || rows > kCustomTableRows)
        return " has " + std::to_string(rows) + " rows; it can have 1 to " + std::to_string(kCustomTableRows) + ".";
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
    static constexpr float kDecks[] = {6, 5, 4, 3, 2.5f, 2, 1.5f, 1, 0.5f, 0.25f};
    const int s = std::clamp(seat, 0, 6);
    for (int r = 0; r < 10; ++r) {
        param.setCustomTCDecks(At(r, s), kDecks[r]);
        param.setCustomTCFactor(At(r, s), kDecks[r] * 2); // half decks
    }
    param.setCustomTCRows(static_cast<size_t>(s), 10);
    param.setCustomTCMode(static_cast<size_t>(s), 1);
}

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
