// The record readers over one input: the same bytes stand for every kind of record file of the
// data folder (configuration, playing and betting strategies, batch list, archive catalogue,
// settings), each read as the program reads it and walked through its accessors. The shared
// playing-strategy loader runs over the strategy with a request taken from the input's first bytes.
#include <cstdint>
#include <span>

#include "base/recordfile.h"
#include "fuzz_support.h"
#include "records/archivelog.h"
#include "records/batchlist.h"
#include "records/betramps.h"
#include "records/betstrategy.h"
#include "records/configfiles.h"
#include "records/inference.h"
#include "records/strategyfile.h"
#include "records/usersettings.h"
#include "inputs/play/playloader.h"

namespace {

using namespace kel;

// Keeps a value the compiler could otherwise drop.
volatile long long gSink = 0;
void keep(long long v) { gSink = gSink + v; }

// The walk goes on whether or not the files opened, so the accessors also run on records a failed
// read leaves behind. The name is passed with spaces around it, although the files on disk are
// conf.zra and conf.cfa.
void readConfiguration(const fs::path& dir)
{
    SimParamRecord param;
    SimSetupRecord setup;
    const ConfigReadResult r = ReadConfigRecords(dir, " conf ", param, setup);
    keep(r.opened);
    UserSettingsRecord settings;
    // One settings record serves all seats, so each seat's rules are laid over those of the seat
    // before.
    for (size_t seat = 0; seat < SimSetupRecord::kSeats; ++seat) {
        ApplySeatRulesToSettings(setup, seat, settings);
        keep(setup.PlayStrat(seat) + setup.BetStrat(seat) + static_cast<long long>(setup.PlayStratName(seat).size()));
    }
    keep(static_cast<long long>(setup.ConfigName().size()));
}

void readStrategies(const fs::path& dir, std::span<const uint8_t> input)
{
    StrategyRecord strategy;
    MultiParamRecord extra;
    keep(ReadStrategy(dir, 101, strategy).ok());
    if (LoadStrategy(dir, 101, strategy, extra).ok()) {
        // 8 * 7 * 11 * 23 = 14,168 lookups. Each code found goes through ClampIndexCode with the
        // limits 3 and -3.
        for (int v = 0; v < 8; ++v)
            for (int j = 0; j < 7; ++j)
                for (int k = 0; k < 11; ++k)
                    for (int t = 0; t < 23; ++t)
                        keep(ClampIndexCode(StrategyLookup(strategy, extra, v, j, k, t), 3, -3));
    }

    // The loader as the engine and as the program ask for it.
    const auto byte = [&](size_t i) { return i < input.size() ? int{input[i]} : 0; };
    for (play::LoadRequest req : {play::EngineRequest(), play::ProgramRequest()}) {
        // The input's bytes serve twice, as the strategy file and as the request, and bytes past
        // its end count as 0. The mode is 0 to 2, plus 100 when the top bit is set: 0x85 is 133,
        // 133 % 3 = 1, so the mode is 101.
        req.mode = (byte(0) % 3) + (byte(0) & 0x80 ? 100 : 0);
        req.deckClass = 1 + byte(1) % 8;
        req.das = byte(2) & 1;
        req.h17 = byte(2) & 2;
        req.noHoleCard = byte(2) & 4;
        // Without this bit the request keeps the limits it was made with. With it the upper limit
        // lies between -5 and 14 and the lower between -19 and 0, so the two may cross: two zero
        // bytes give upper -5 and lower 0.
        if (byte(2) & 8) {
            req.indexUpper = byte(3) % 20 - 5;
            req.indexLower = -(byte(4) % 20);
        }
        play::LoadResult out;
        if (play::LoadStrategyFromFolder(dir, 101, req, out).ok())
            keep(out.tables.t[0][0] + out.columnsLimit + out.insuranceIndex);
    }
}

// A record that cannot be read ends the walk here. LowestColumn's answer goes straight into
// ColumnLevel, so a column number worked out from the input is used as an index as well as the
// fixed ones.
void readBetting(const fs::path& dir)
{
    BetStrategyRecord bet;
    if (!ReadBetStrategy(dir, 1, bet).ok())
        return;
    InitBetRamps(bet);
    keep(bet.CountColumn(0) + bet.ColumnLevel(bet.LowestColumn()) + bet.LowestLevel() + bet.ShuffleCode());
    for (int row = 0; row < BetStrategyRecord::kRows; ++row)
        for (int column = 0; column < BetStrategyRecord::kColumns; ++column)
            keep(BetCodeTotal(bet.WonTable(row, column)) + BetCodeTotal(bet.LostTable(row, column)));
    keep(static_cast<long long>(bet.ShortName().size() + bet.StratName().size()));
}

void readLists(const fs::path& dir)
{
    BatchList list;
    if (ReadBatchList(dir / "runs.btc", list).ok())
        for (int i = 1; i <= BatchList::kEntries; ++i)
            keep(list.EntryUsed(i) + static_cast<long long>(list.Entry(i).size()));

    // Asks for the first two records, the last one and one past the end. When the count is 0, this
    // also asks for record number 0.
    const long records = RecordCount(dir / kArchiveLogFileName, ArchiveLogRecord::kLength);
    for (long n : {1L, 2L, records, records + 1}) {
        ArchiveLogRecord rec;
        // Date and Rounds enter the sum only through comparisons, because converting a NaN or a
        // huge floating-point value to an integer is undefined behaviour. The date compared with
        // itself gives 0 for a NaN and 1 otherwise.
        if (ReadArchiveLog(dir, n, rec).ok())
            keep(static_cast<long long>(rec.Title().size() + rec.Subtitle().size() + rec.Note().size()) + rec.Kind() +
                 rec.ExtendedRange() + (rec.Date() == rec.Date()) + (rec.Rounds() > 0));
    }

    InferenceRecord inference;
    if (ReadRecord(dir / "USC1.dat", 1, inference).ok())
        keep(inference.InferenceTableA(10, 6) + inference.InferenceTableB(10, 9) +
             static_cast<long long>(inference.InferenceName().size()));

    OpenRecordFile file1;
    UserSettingsRecord settings;
    if (file1.open(dir / kSettingsFileName, UserSettingsRecord::kLength, false).ok() &&
        file1.read(SettingsRecNo, settings).ok()) {
        // Runs one number past each end of the range 0 to kFlagMax, so the accessors must cope
        // with flag numbers that do not exist.
        for (int n = -1; n <= UserSettingsRecord::kFlagMax + 1; ++n)
            keep(settings.GetFlag(n) + settings.FlagChar(n));
        keep(static_cast<long long>(settings.SimName().size()));
        keep(static_cast<long long>(SettingsDamage(settings).size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> input(data, size);
    const fs::path dir = fuzz::FreshFolder();
    // The readers look for fixed file names, so the input is written under each of them. The
    // numbers in these names go with the numbers the functions above ask for, such as strategy
    // 101, and have to change together with them.
    for (const char* name : {"conf.zra", "conf.cfa", "RUZ101.dat", "RUZ5.dat", "sambet1.zr", "runs.btc",
                             kArchiveLogFileName, "USC1.dat", kSettingsFileName})
        fuzz::PutFile(dir, name, input);
    readConfiguration(dir);
    readStrategies(dir, input);
    readBetting(dir);
    readLists(dir);
    return 0;
}
