#pragma once
// The shuffle library: the USH<n>.dat files of the data folder. Numbers up to 2000 are standard
// shuffles, from 2001 up user shuffles; the current shuffle's number lives in a 16-bit settings
// field, so only numbers up to 32767 can become current. The library window calls these and
// keeps the settings record; nothing here shows anything.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "records/shufflerecord.h"

namespace kel {

namespace fs = std::filesystem;

inline constexpr int32_t kLastStandardShuffle = 2000;
inline constexpr int32_t kHighestCurrentShuffle = 32767;
inline constexpr const char* kBlankShuffleFile = "defush.dat";

struct ShuffleFileEntry {
    int32_t number = 0;
    std::string fileName; // as found in the folder
    std::string name;     // the stored name without its padding, as shown (base/fieldtable.h ShownLine);
                          // empty for a damaged file
    bool damaged = false; // the file fails CheckShuffleFile
};

// Whether shuffle file `file` holds one sound shuffle: exactly one record (a cut or grown file is
// damaged) that passes ValidateShuffle, the check an import makes. The message names the file; a
// missing file is an error of its own ("File not found: ...").
Status CheckShuffleFile(const fs::path& file);
// Reads shuffle n of `folder` when CheckShuffleFile passes; else `rec` stays as it was.
Status ReadSoundShuffle(const fs::path& folder, int32_t n, ShuffleRecord& rec);
// Why shuffle n may not be opened, edited or played: the damage of its file, or "" when the file
// is sound or missing (a missing shuffle starts blank in the editors).
std::string ShuffleDamage(const fs::path& folder, int32_t n);

// The shuffle files of the folder, by number. A file whose number part is not a plain decimal
// number (digits, no leading zero) is left out, and so is a second file of the same number
// spelt in another case.
std::vector<ShuffleFileEntry> ListShuffles(const fs::path& folder);

// The text of a shuffle's node in the library: the name, and with `showFiles` the file name in
// square brackets after a blank. A damaged file is shown by its file name and the mark
// " (damaged)": nothing read from it is shown.
std::string ShuffleNodeText(const ShuffleFileEntry& entry, bool showFiles);
inline constexpr const char* kDamagedMark = " (damaged)";

// The name stored in shuffle n as it is shown (control bytes replaced), the file name with the
// damaged mark when its file is damaged, or the empty text when there is no such file.
std::string ShuffleName(const fs::path& folder, int32_t n);

// The next user number: `lastUserNo` is raised to 2000 when below, then counted up past every
// number whose file exists; it keeps the number handed out. Numbers given out once are not
// reused. Refused when no number up to 32767 is free.
Status NextUserShuffleNo(const fs::path& folder, int32_t& lastUserNo);

// A blank shuffle: zero bytes, the name, and one START step of 6 decks, 70 % penetration and a
// spread of 13. The names a shuffle is given here, by NewShuffle and by RenameShuffle are stored
// as they are shown: a control byte pasted into the name box becomes a blank.
ShuffleRecord BlankShuffle(std::string_view name);

// Creates a user shuffle named `name`: a copy of shuffle `base` (refused when that one is damaged),
// or without one a blank shuffle (then also written to defush.dat). `shuffle` receives the new record, `lastUserNo` the new
// number (see NextUserShuffleNo).
Status NewShuffle(const fs::path& folder, std::string_view name, std::optional<int32_t> base, ShuffleRecord& shuffle,
                  int32_t& lastUserNo);

// Whether shuffle n may be deleted: shuffle 0 always stays (it is the fallback current shuffle).
Status MayDeleteShuffle(int32_t n);
Status DeleteShuffle(const fs::path& folder, int32_t n);

// Writes a new name into shuffle n; nothing else of the record changes. A damaged shuffle is
// refused and its file left as it is.
Status RenameShuffle(const fs::path& folder, int32_t n, std::string_view name);

// Copies shuffle n, byte for byte, to `dest` (replacing a file there). A damaged shuffle is
// refused.
Status ExportShuffle(const fs::path& folder, int32_t n, const fs::path& dest);

// Moves an exported shuffle into the library as the next user number (`lastUserNo`). The file
// must be one shuffle record whose steps pass ValidateShuffle. The source is deleted only after
// the copy has been read back identical; on any failure before that it stays where it was and
// no library file is left behind. `imported` receives the new number once the copy is made. A
// shuffle file of the library itself (USH<n>.dat in `folder`) is refused and left where it is.
Status ImportShuffle(const fs::path& folder, const fs::path& source, int32_t& lastUserNo, int32_t& imported);

// Why a Real Shuffle run cannot play shuffle n, in words that name the shuffle as the user knows
// it; empty when it can. A shuffle that cannot be read, a damaged one (named by its file), and one
// whose procedure has no step after START are refused.
std::string ShuffleRunRefusal(const fs::path& folder, int32_t n);

} // namespace kel
