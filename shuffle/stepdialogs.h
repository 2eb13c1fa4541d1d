#pragma once
// What the plug dialog computes from its entries: one to four plugs, each with its grab
// percentage, its position in the target pile and its cards, and the checks that keep the
// dialog open.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kel {

struct PlugRow {
    std::optional<int> grab; // "Grab #" or "Grab %"; empty: the last plug takes the rest
    int position = 0;        // "Plug #" or "Plug %"
};

struct PlugResult {
    int percent = 0;  // PlugTable column 0
    int position = 0; // column 1
    int cards = 0;    // column 2
};

struct PlugAnswer {
    std::vector<PlugResult> plugs; // filled even when refused, as far as the rows were handled
    std::string refusal;           // empty: the plugs are accepted
};

// `grabbed` cards were taken from a pile that keeps `left`; grab and plug modes: true for "by
// number of cards". Refused: a plug position above 100 %, a plug that grabs nothing (an empty
// grab cell before the last plug included), grabs above the whole from-pile and a multi-plug that
// leaves part of it; a percentage share is never taken of nothing (earlier plugs at 100 %).
PlugAnswer ComputePlugs(int grabbed, int left, bool grabByCards, bool plugByCards, const std::vector<PlugRow>& rows);

// The cell check of the plug dialog: "%" removed, the whole part of a number taken as a positive
// number; nullopt for a text that is not a number ("Non-numeric character"). An empty text is
// accepted as empty (the optional inside is empty).
std::optional<std::optional<int>> PlugCellValue(const std::string& text);

} // namespace kel
