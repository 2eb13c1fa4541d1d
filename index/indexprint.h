#pragma once
// The printed index report (report kind 120) drawn from the index report file temp.rep.
#include <filesystem>
#include <vector>

#include "index/indexreport.h"
#include "print/printlayer.h"

namespace kel::rep {

// Draws the report of `records` (starting and ending its own document).
void PrintIndexReport(ReportDocument& doc, const std::vector<ind::IndexReportRecord>& records,
                      const ReportContext& ctx);
// The same from the data folder's temp.rep, read from its first record; a missing or unreadable
// file gives the page frame and the date line alone.
void PrintIndexReportFile(ReportDocument& doc, const std::filesystem::path& dataFolder, const ReportContext& ctx);

} // namespace kel::rep
