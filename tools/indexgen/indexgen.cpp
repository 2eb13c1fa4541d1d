/*
 * Runs one index generation through files in a scratch folder. GenerateTable writes a
 * configuration and the seat's strategy there, edits the configuration for the job, lets
 * ind::IndexRun produce strategy 400 and reads that strategy back into the result. The list from
 * GeneratedIndexCells both requests the cells and reads their codes, so codes[i] belongs to cell
 * i. TableLine and FileHead then turn results into text.
 */
#include "tools/indexgen/indexgen.h"

#include <cstdio>

#include "base/recordfile.h"
#include "bench/engine_configs.h"
#include "index/indexrun.h"
#include "platform/enginelib.h"
#include "tests/index/index_options.h"

namespace kel::indexgen {

namespace cfg = benchcfg;
using shipgen::GeneratedIndexJob;
using shipgen::GeneratedIndexTable;

namespace {

constexpr int16_t kGenerated = 400;   // the strategy number the generator writes

// The generator's table of a cell of the strategy file: 0 split, 1 hard hit/stand, 3 hard double.
ind::TableKind GeneratorKind(int strategyTable)
{
    // A kind without a case here counts as insurance, so a cell from another table needs its own
    // case.
    switch (strategyTable) {
    case 0: return ind::kSplit;
    case 1: return ind::kHardHS;
    case 3: return ind::kHardDD;
    default: return ind::kInsurance;
    }
}

} // namespace

// A failing step returns at once with out untouched and scratch left in place; scratch is removed
// here only after success.
Status GenerateTable(const fs::path& sourceDir, const fs::path& scratch, const GeneratedIndexJob& job,
                     const shipgen::ComboTables& basic, const bjcalc::HoleCardStrategy& hole, GeneratedIndexTable& out)
{
    std::error_code ec;
    fs::remove_all(scratch, ec);
    cfg::EngineConfig c = cfg::HiLoIndexes(1);
    c.strategy = job.seatStrategy;
    if (Status st = cfg::WriteEngineConfig(sourceDir, scratch, "Gen", c); !st)
        return st;

    // The strategy as basic strategy with its count: the indexes it ships with come from here.
    StrategyRecord seat;
    MultiParamRecord extra;
    if (Status st = shipgen::BuildPlayingStrategy(job.seatStrategy, basic, hole, seat, extra, false); !st)
        return st;
    // The second record follows the first only if the strategy has one, the same layout
    // GenerateShippedData writes.
    std::vector<uint8_t> bytes(seat.raw().begin(), seat.raw().end());
    if (seat.HasRecord2())
        bytes.insert(bytes.end(), extra.raw().begin(), extra.raw().end());
    if (Status st = WriteFileAtomic(scratch / ("RUZ" + std::to_string(job.seatStrategy) + ".dat"), bytes); !st)
        return st;

    SimParamRecord param;
    SimSetupRecord setup;
    if (Status st = ReadRecord(scratch / "Gen.zra", 1, param); !st)
        return st;
    if (Status st = ReadRecord(scratch / "Gen.cfa", 1, setup); !st)
        return st;
    test::ClearIndexOptions(param);
    // Must be taken before setDecks: it relates the base configuration's shuffle point to its own
    // decks. The same fraction then gives the shuffle point for job.decks.
    const float dealt = ind::DealtFraction(param.ShufflePoint(), param.Decks());
    param.setDecks(static_cast<uint8_t>(job.decks));
    ind::SetStandardShoe(param, job.decks);
    param.setShufflePoint(ind::ShufflePointFor(dealt, job.decks));
    param.setH17(0);
    param.setDAS(1);
    param.setNoHoleCard(0);
    for (const shipgen::IndexPlay& p : shipgen::GeneratedIndexCells()) {
        const ind::TableKind kind = GeneratorKind(p.kind);
        param.setIndexTables(static_cast<size_t>(kind), -1);
        // The selection is one flat array in which the kind runs fastest, then the row, then the
        // column: row 3, column 2 lands at kind + 21 + 140 = kind + 161. The strides fit kinds 0
        // to 6 and rows 0 to 9; anything larger would hit another cell's slot.
        param.setIndexSelection(static_cast<size_t>(kind + 7 * p.row + 70 * p.column), 1);
    }
    param.setAddInsurance(-1);
    param.setCreateStrategy(-1);
    param.setIndexStrategyName("Generated indexes");
    setup.setConfigName("Gen");
    if (Status st = WriteRecord(scratch / "Gen.zra", 1, param); !st)
        return st;
    if (Status st = WriteRecord(scratch / "Gen.cfa", 1, setup); !st)
        return st;

    UserSettingsRecord settings;
    settings.setSimName("Gen");
    OpenRecordFile settingsFile;
    if (Status st = settingsFile.open(scratch / "namessim.dat", UserSettingsRecord::kLength, true); !st)
        return st;
    StrategyRecord strategy;
    MultiParamRecord multi;
    int16_t simRunning = 0, simAbort = 0;
    std::string lastMessage, message;
    ind::IndexRunContext ctx{scratch, param, setup, settings, settingsFile, strategy, multi, kGenerated,
                             simRunning, simAbort, 0, lastMessage};
    ind::IndexRunHooks hooks;
    hooks.engine = [](std::string* error) { return EngineObject(4, error); };
    // Each message replaces the one before, so the error below carries the latest.
    hooks.showMessage = [&](const std::string& t) { message = t; };
    ind::IndexRun run(std::move(ctx), std::move(hooks));
    if (Status st = run.Load(); !st)
        return st;
    if (run.Activate() != ind::RunEnd::Completed)
        return Status::Error("The index generator stopped: " + message + " " + run.failure());

    StrategyRecord generated;
    // The result comes from the file named after kGenerated, not from the strategy record handed
    // to the run. A seat strategy numbered 400 would share that file name.
    if (Status st = ReadRecord(scratch / ("RUZ" + std::to_string(kGenerated) + ".dat"), 1, generated); !st)
        return st;
    out.seatStrategy = job.seatStrategy;
    out.decks = job.decks;
    const auto cells = shipgen::GeneratedIndexCells();
    // These kinds are the strategy file's own table numbers, so they are not passed through
    // GeneratorKind as they were when requesting the cells.
    for (size_t i = 0; i < cells.size(); ++i)
        out.codes[i] = generated.IndexTables(0, cells[i].kind, cells[i].row, cells[i].column);
    out.insurance = generated.InsuranceDecks(job.decks);
    fs::remove_all(scratch, ec);
    return Status::Ok();
}

// With strategy 30, 6 decks, codes 5 and -10 and insurance 30, the line reads {30, 6, {5, -10},
// 30}, followed by a comment with the job's count and "6 decks".
std::string TableLine(const GeneratedIndexJob& job, const GeneratedIndexTable& t)
{
    std::string line = "{" + std::to_string(t.seatStrategy) + ", " + std::to_string(t.decks) + ", {";
    for (size_t i = 0; i < t.codes.size(); ++i)
        line += (i ? ", " : "") + std::to_string(t.codes[i]);
    line += "}, " + std::to_string(t.insurance) + "},   // " + job.count + ", " + std::to_string(t.decks) +
            (t.decks == 1 ? " deck" : " decks") + "\n";
    return line;
}

// The text is fixed: a change to the cells, their order or the rules set in GenerateTable must be
// repeated here by hand.
std::string FileHead()
{
    return "// Count indexes made by the index generator: build/bin/kelvane-indexgen (then kelvane-shipgen).\n"
           "// Each line: the strategy the count ran on, decks, the codes of shipgen::GeneratedIndexCells()\n"
           "// (16 v 10, 15 v 10, 12 v 3, 12 v 2, 12 v 4, 12 v 5, 12 v 6, 13 v 2, 13 v 3, 16 v 9; doubling\n"
           "// 10 v 10, 11 v A, 9 v 2, 10 v A, 9 v 7; 10,10 v 5, 6), insurance in tenths. Dealer stands on\n"
           "// soft 17, double after split, 75 % dealt, standard speed; true counts per exact deck remaining\n"
           "// rounded down, running counts in the strategy's own scale. 32000 / -32000: no finite index.\n";
}

} // namespace kel::indexgen
