#pragma once
// The printed index report (report kind 120) drawn from the index report file temp.rep.
#include <filesystem>
#include <vector>

#include "index/indexreport.h"
#include "print/printlayer.h"

namespace kel::rep {

// Draws the report of `records` (starting and ending its own document). The windows read them
// from the data folder's temp.rep first (ind::ReadFolderReport) and print nothing when they
// cannot.
void PrintIndexReport(ReportDocument& doc, const std::vector<ind::IndexReportRecord>& records,
                      const ReportContext& ctx);

} // namespace kel::rep
