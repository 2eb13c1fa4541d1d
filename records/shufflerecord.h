#pragma once
// A hand-shuffle procedure, record 1 of USH<n>.dat (4696 bytes; also defush.dat and exported
// *.shf files, byte for byte the same). Up to 80 step slots; every per-step field is an array of
// 80 values and is addressed here by slot number s = 1..80, as the editors number the steps.
// Slot 1 is START, slots 2..77 run in order, slot 78 is the interpreter's work slot for the
// sub-steps of the composite steps, 79 and 80 are never run.
//
// A shuffle created blank holds zero bytes everywhere until it is edited; text fields written
// from a shorter text are padded with blanks.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/fixedrecord.h"
#include "base/status.h"
#include "records/recordfields.h"

namespace kel {

namespace fs = std::filesystem;

class ShuffleRecord : public FixedRecord<4696> {
public:
    static constexpr int kSlots = 80;
    static constexpr int kFirstStep = 2, kLastStep = 77; // the slots a run executes
    static constexpr int kWorkSlot = 78;
    static constexpr int kDropSizes = 4;                 // riffle drops of 1..4 cards

    // Field offsets in the file. The reserved stretches are carried unchanged by every read and
    // write of the whole record; no operation reads them.
    static constexpr size_t kReserved1 = 0, kReserved1Width = 16;
    static constexpr size_t kReserved2 = 16, kReserved3 = 96, kReserved23Width = 80;
    static constexpr size_t kFromPile = 176;
    static constexpr size_t kToPile = 336;
    static constexpr size_t kByCards = 496;
    static constexpr size_t kAmount = 656;
    static constexpr size_t kGrabsPlusMinus = 816;
    static constexpr size_t kGrabs = 976;
    static constexpr size_t kStepKind = 1136;
    static constexpr size_t kPlusMinus = 1216;
    static constexpr size_t kAmount2 = 1376;
    static constexpr size_t kToHand = 1536;
    static constexpr size_t kStepReserved = 1696, kStepReservedWidth = 25;
    static constexpr size_t kName = 3696, kNameWidth = 50;
    static constexpr size_t kStepReserved2 = 3746;
    static constexpr size_t kRifflePercent = 3906; // drop size d at kRifflePercent + 160 (d - 1)
    static constexpr size_t kReserved4 = 4546, kReserved4Width = 150;

#define KEL_SHUFFLE_STEP_I16(Name, Off)                                                          \
    int16_t Name(int s) const { return i16(Off, Slot(s)); }                                      \
    void set##Name(int s, int16_t v) { setI16(Off, Slot(s), v); }

    KEL_SHUFFLE_STEP_I16(FromPile, kFromPile)             // the pile the step takes cards from
    KEL_SHUFFLE_STEP_I16(ToPile, kToPile)                 // the pile it puts cards on; 0 none
    KEL_SHUFFLE_STEP_I16(ByCards, kByCards)               // GRAB/PLUG: 0 percent, 1 cards; STRIP: 1 top and bottom
    KEL_SHUFFLE_STEP_I16(Amount, kAmount)                 // the main quantity
    KEL_SHUFFLE_STEP_I16(GrabsPlusMinus, kGrabsPlusMinus) // "Plus or Minus Grabs"; video editor: pile place x
    KEL_SHUFFLE_STEP_I16(Grabs, kGrabs)                   // "Pairs of Grabs", negative = "Top First"; pile place y
    KEL_SHUFFLE_STEP_I16(PlusMinus, kPlusMinus)           // "Plus or Minus" of Amount, in cards
    KEL_SHUFFLE_STEP_I16(Amount2, kAmount2)               // the second quantity
    KEL_SHUFFLE_STEP_I16(ToHand, kToHand)                 // -1: a GRAB's packet stays in the hand
#undef KEL_SHUFFLE_STEP_I16

    // The step kind letter of slot s; a blank or a zero byte is an empty slot.
    char StepKind(int s) const { return static_cast<char>(byte(kStepKind, Slot(s))); }
    void setStepKind(int s, char kind) { setByte(kStepKind, Slot(s), static_cast<uint8_t>(kind)); }

    // "Cards per riff": percent of a riffle's drops that let d = 1..4 cards fall at once.
    int16_t RifflePercent(int s, int d) const { return i16(kRifflePercent + 160 * DropSize(d), Slot(s)); }
    void setRifflePercent(int s, int d, int16_t v) { setI16(kRifflePercent + 160 * DropSize(d), Slot(s), v); }

    KEL_TEXT(Name, kName, kNameWidth) // the shuffle's name; the getter trims the padding

private:
    static size_t Slot(int s) { return detail::FieldIndex(static_cast<size_t>(s - 1), kSlots); }
    static size_t DropSize(int d) { return detail::FieldIndex(static_cast<size_t>(d - 1), kDropSizes); }
};

// Shuffle files in the data folder. New files are written as "USH<n>.dat"; existing ones are
// found whatever the case of their name.
std::string ShuffleFileName(long n);
fs::path ShufflePath(const fs::path& dataFolder, long n);

// Record 1 of a shuffle file. A missing file is an error and is not created; a file that is not
// exactly one record long (cut short, or grown) is damaged: refused with a message naming it, and
// `rec` is left as it was.
Status ReadShuffleFile(const fs::path& file, ShuffleRecord& rec);
Status WriteShuffleFile(const fs::path& file, const ShuffleRecord& rec);

} // namespace kel
