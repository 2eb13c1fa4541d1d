#pragma once
// The win/loss log KLog.ZR: one 4-byte little-endian record per round played, the running total
// of the round results in tenths of a unit, for the first 1,000,000 rounds of a run.
//
// `Start` empties the file for the new run. Records are collected in a small buffer and written
// when it fills; `EndCall` writes what is left and closes the file after every engine call, so
// the log is complete and closed whenever the program has control, including at the end of a run.
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace kel {

inline constexpr int32_t kLogRounds = 1000000;

class WinLossLog {
public:
    WinLossLog() = default;
    ~WinLossLog();
    WinLossLog(const WinLossLog&) = delete;
    WinLossLog& operator=(const WinLossLog&) = delete;

    // Empties (or creates) the log and arms it for 1,000,000 records. False with `error()` set
    // when the file cannot be created.
    bool Start(const std::filesystem::path& file);
    // Disarms the log; nothing more is written.
    void Stop();

    // Adds one round's result W (tenths) to the running total and records the total. The total
    // is kept in 64 bits; a record holds it held to the 32-bit range of the file's field.
    void Record(int64_t w)
    {
        if (LogRemaining <= 0)
            return;
        LogTotal += w;
        const int64_t held = LogTotal > INT32_MAX ? INT32_MAX : LogTotal < INT32_MIN ? INT32_MIN : LogTotal;
        uint32_t v = static_cast<uint32_t>(static_cast<int32_t>(held));
        uint8_t* p = buffer_.data() + 4 * buffered_;
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        p[3] = static_cast<uint8_t>(v >> 24);
        ++buffered_;
        if (--LogRemaining == 0 || buffered_ == kBufferRecords)
            Flush(LogRemaining == 0);
    }

    // Writes the buffered records and closes the file; called at the end of every engine call.
    void EndCall() { Flush(true); }

    int32_t LogRemaining = 0;  // records still to write
    int64_t LogTotal = 0;      // the running total of the run, tenths
    bool isOpen() const { return LogFile != nullptr; }
    const std::string& error() const { return error_; }

private:
    static constexpr int kBufferRecords = 4096;
    void Flush(bool close);

    std::FILE* LogFile = nullptr;
    std::filesystem::path path_;
    std::array<uint8_t, 4 * kBufferRecords> buffer_{};
    int buffered_ = 0;
    std::string error_;
};

} // namespace kel
