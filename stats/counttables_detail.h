#pragma once
// Grid helpers the group B table builders (count, hand-type and section tables) share.
#include <string>

#include "stats/counttables.h"

namespace kel::count_detail {

// A width in twips, halves to the even neighbour.
int Twips(double v);
// Red with yellow text; a left-aligned mark also moves the text to the top left.
void MarkNegative(TableModel& g, int r, int c, bool leftAligned);
// Body green from `firstDataRow` down and heading rows 0 and 1 silver, columns 1 to the last.
void PaintBlocks(TableModel& g, int firstDataRow);
// The totals row 2: yellow with blue text.
void TotalsRowLook(TableModel& g);
// Column 0 labels of every data row, from `firstRow` down.
void WriteCountLabels(TableModel& g, int firstRow, const CountScheme& scheme);
// An advantage (a fraction) as a percentage cell; empty for 0.
std::string AdvantageText(double advantage, const StatsFormatContext& fmt);

} // namespace kel::count_detail
