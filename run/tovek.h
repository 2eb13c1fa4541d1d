#pragma once
// TOVEK.DAT: the player's results by true count for a companion program, written at the end of
// every run. Record 1 of 1296 bytes: four tables of 81 single-precision values, element j for
// true count j - 40: the share of hands (percent), the advantage (percent of the initial bets),
// its standard error (percent) and the standard deviation of a round (units).
#include <array>
#include <filesystem>

#include "base/fixedrecord.h"
#include "base/status.h"
#include "records/results.h"
#include "records/simparam.h"

namespace kel {

namespace fs = std::filesystem;

inline constexpr const char* kTovekFileName = "TOVEK.DAT";

class TovekRecord : public FixedRecord<1296> {
public:
    static constexpr size_t kHandShare = 0, kAdvantage = 324, kStdError = 648, kStdDev = 972;
    float HandShare(int j) const { return f32(kHandShare, j); }
    float Advantage(int j) const { return f32(kAdvantage, j); }
    float StdError(int j) const { return f32(kStdError, j); }
    float StdDev(int j) const { return f32(kStdDev, j); }
};

// The summary of the player's seat: seat 0 for the standard simulator, else the configured seat.
TovekRecord BuildTovek(const ResultSet& results, const SimParamRecord& param);

// Writes the summary as record 1 of TOVEK.DAT in the data folder; later bytes of a longer file
// stay as they are.
Status WriteTovek(const fs::path& dataFolder, const ResultSet& results, const SimParamRecord& param);

} // namespace kel
