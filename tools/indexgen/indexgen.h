#pragma once
// The generator of the count index tables the shipped strategies carry: each job of
// shipgen::GeneratedIndexJobs() run through the index generator on the index engine library, and
// the results written as tools/shipgen/generated_indexes.inc.
#include <filesystem>
#include <string>

#include "base/status.h"
#include "tools/shipgen/shipgen.h"

namespace kel::indexgen {

namespace fs = std::filesystem;

// Runs one job in `scratch` (created, then removed): the job's strategy as basic strategy with
// its count (no indexes), dealer stands on soft 17, double after split, `job.decks` standard decks
// dealt to 75 %, the true count per exact deck remaining rounded down, the standard speed. The
// engine library is the one beside the running program.
Status GenerateTable(const fs::path& sourceDir, const fs::path& scratch, const shipgen::GeneratedIndexJob& job,
                     const shipgen::ComboTables& basic, const bjcalc::HoleCardStrategy& hole,
                     shipgen::GeneratedIndexTable& out);

// One table as a line of generated_indexes.inc, with a comment naming the job.
std::string TableLine(const shipgen::GeneratedIndexJob& job, const shipgen::GeneratedIndexTable& t);

// The head of generated_indexes.inc: how it was made.
std::string FileHead();

} // namespace kel::indexgen
