#include "records/usersettings.h"

#include <cstring>

namespace kel {

namespace {
// Byte offset of flag n, or 0 when n is not a flag number.
size_t flagOffset(int n)
{
    if (n >= 0 && n < 100)
        return UserSettingsRecord::kFlags1Offset + static_cast<size_t>(n);
    if (n >= 100 && n <= UserSettingsRecord::kFlagMax)
        return UserSettingsRecord::kFlags2Offset + static_cast<size_t>(n - 100);
    return 0;
}
} // namespace

int16_t UserSettingsRecord::GetFlag(int n) const
{
    size_t off = flagOffset(n);
    return off != 0 && ch(off) == 'Y' ? -1 : 0;
}

void UserSettingsRecord::SetFlag(int n, int value)
{
    if (size_t off = flagOffset(n))
        setCh(off, value == -1 ? 'Y' : 'N');
}

char UserSettingsRecord::FlagChar(int n) const
{
    size_t off = flagOffset(n);
    return off != 0 ? ch(off) : '\0';
}

void UserSettingsRecord::clearServicePassword()
{
    std::memset(raw().data() + kServicePasswordOffset, 0, kServicePasswordWidth);
}

Status SaveSettings(OpenRecordFile& file1, const UserSettingsRecord& settings)
{
    if (!file1.isOpen())
        return Status::Error("The settings file is not open.");
    return file1.write(SettingsRecNo, settings);
}

} // namespace kel
