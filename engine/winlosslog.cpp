/*
 * Buffers of win/loss records go to disk here, and a log closed after one engine call is reopened
 * when the next records are flushed.
 */
#include "engine/winlosslog.h"

#include <cerrno>
#include <cstring>

namespace kel {

WinLossLog::~WinLossLog()
{
    Flush(true);
}

bool WinLossLog::Start(const std::filesystem::path& file)
{
    // Leftover records belong to the previous file, so they must go out before path_ changes.
    Flush(true);
    LogRemaining = 0;
    LogTotal = 0;
    error_.clear();
    path_ = file;
    LogFile = std::fopen(file.c_str(), "wb");
    if (!LogFile) {
        error_ = "Cannot open the win/loss log " + file.filename().string() + ": " + std::strerror(errno);
        return false;
    }
    LogRemaining = kLogRounds;
    return true;
}

void WinLossLog::Stop()
{
    Flush(true);
    LogRemaining = 0;
}

void WinLossLog::Flush(bool close)
{
    if (buffered_ > 0) {
        // Append mode keeps what earlier calls wrote; "wb" would erase it.
        if (!LogFile)
            LogFile = std::fopen(path_.c_str(), "ab");
        size_t want = 4 * static_cast<size_t>(buffered_);
        if (!LogFile || std::fwrite(buffer_.data(), 1, want, LogFile) != want) {
            // A log that cannot be written stops; the run itself goes on.
            error_ = "Cannot write the win/loss log " + path_.filename().string() + ": " + std::strerror(errno);
            LogRemaining = 0;
            close = true;
        }
        buffered_ = 0;
    }
    if (close && LogFile) {
        // stdio may hold bytes back until fclose, so a full disk can first show here; an earlier
        // error message is kept.
        if (std::fclose(LogFile) != 0 && error_.empty())
            error_ = "Cannot write the win/loss log " + path_.filename().string();
        LogFile = nullptr;
    }
}

} // namespace kel
