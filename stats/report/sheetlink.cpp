#include "stats/report/sheetlink.h"

#include <optional>

#include "stats/columnsort.h"

namespace kel {

namespace {

// The cells a heading spanning several cells covers besides its first one: the table draws such a
// heading once, so a copy of it shows it once, in its first cell, and leaves the others empty
// (a long heading then runs over into them instead of being cut by its own repeats).
std::vector<bool> SpanTails(const TableModel& t)
{
    std::vector<bool> tail(static_cast<size_t>(t.rows()) * static_cast<size_t>(t.cols()), false);
    for (const CellSpan& s : t.mergedSpans())
        for (int r = s.row; r < s.row + s.rows && r < t.rows(); ++r)
            for (int c = s.col; c < s.col + s.cols && c < t.cols(); ++c)
                if (r != s.row || c != s.col)
                    tail[static_cast<size_t>(r) * static_cast<size_t>(t.cols()) + static_cast<size_t>(c)] = true;
    return tail;
}

// The first cell of the span that covers (r, c): (r, c) itself when no span covers it.
std::pair<int, int> SpanHead(const std::vector<CellSpan>& spans, int r, int c)
{
    for (const CellSpan& s : spans)
        if (r >= s.row && r < s.row + s.rows && c >= s.col && c < s.col + s.cols)
            return {s.row, s.col};
    return {r, c};
}

} // namespace

std::string ClipText(const TableModel& t)
{
    const std::vector<bool> tail = SpanTails(t);
    std::string out;
    for (int r = 0; r < t.rows(); ++r) {
        if (r > 0)
            out += "\r\n";
        for (int c = 0; c < t.cols(); ++c) {
            if (c > 0)
                out += '\t';
            if (!tail[static_cast<size_t>(r) * static_cast<size_t>(t.cols()) + static_cast<size_t>(c)])
                out += t.text(r, c);
        }
    }
    return out;
}

std::string ColumnsClipText(const TableModel& table, const std::vector<int>& columns)
{
    // A heading spanning several of the chosen columns goes to the first of them once; a column
    // chosen on its own keeps the heading it stands under.
    const std::vector<CellSpan> spans = table.mergedSpans();
    std::vector<int> chosen;
    for (int c : columns)
        if (c >= 0 && c < table.cols())
            chosen.push_back(c);
    std::string text;
    for (int r = 0; r < table.rows(); ++r) {
        if (r > 0)
            text += "\r\n";
        for (size_t i = 0; i < chosen.size(); ++i) {
            if (i > 0)
                text += '\t';
            const int c = chosen[i];
            const auto head = SpanHead(spans, r, c);
            // Held by the cell above in the same column, or by the chosen column before it.
            const bool repeat = head.first < r || (i > 0 && SpanHead(spans, r, chosen[i - 1]) == head);
            if (!repeat)
                text += table.text(r, c);
        }
    }
    return text;
}

std::string LinkNumberFormat(std::string_view text)
{
    auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    const std::string_view t = text.substr(b, e - b);
    size_t i = 0;
    const bool plus = i < t.size() && t[i] == '+';
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        ++i;
    const bool currency = i < t.size() && t[i] == '$';
    if (currency)
        ++i;
    // The whole part: digits, with separators only between digits.
    size_t wholeDigits = 0;
    bool grouped = false;
    for (; i < t.size(); ++i) {
        if (digit(t[i]))
            ++wholeDigits;
        else if (t[i] == ',' && wholeDigits > 0 && i + 1 < t.size() && digit(t[i + 1]))
            grouped = true;
        else
            break;
    }
    size_t decimals = 0;
    bool point = false;
    if (i < t.size() && t[i] == '.') {
        point = true;
        for (++i; i < t.size() && digit(t[i]); ++i)
            ++decimals;
    }
    if (wholeDigits == 0 && decimals == 0)
        return {};
    std::string exponent;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        exponent = t[i];
        ++i;
        exponent += (i < t.size() && t[i] == '+') ? '+' : '-';
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        size_t expDigits = 0;
        for (; i < t.size() && digit(t[i]); ++i)
            ++expDigits;
        if (expDigits == 0)
            return {};
        exponent += std::string(expDigits, '0');
    }
    const bool percent = i < t.size() && t[i] == '%';
    if (percent)
        ++i;
    if (i != t.size())
        return {};
    std::string f = currency ? "$" : "";
    f += grouped ? "#,##0" : wholeDigits == 0 ? "#" : "0";
    if (point && decimals > 0)
        f += "." + std::string(decimals, '0');
    f += exponent;
    if (percent)
        f += '%';
    // A figure written with its plus sign (a count label such as "+1") keeps it.
    if (plus)
        return "+" + f + ";-" + f + ";" + f;
    return f == "0" ? std::string() : f;
}

namespace {

// Whether `t` is a figure written exactly as `locale` writes one: a sign, the whole part's digits
// (where they are grouped, the locale's separator between thousands, every group after the first
// of three digits), the locale's decimal sign with its decimals, an exponent and a percent sign.
// A date ("15.03.2024"), a version ("1.2.3") or a figure in another form ("1.5" where the decimal
// sign is a comma) is none.
bool InLocaleForm(std::string_view t, const FormatLocale& locale)
{
    const std::string& point = locale.decimalPoint;
    const std::string& group = locale.groupSeparator;
    auto digit = [&](size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        ++i;
    size_t whole = 0, run = 0; // the whole part's digits, and those since the last separator
    bool grouped = false;
    for (;;) {
        if (digit(i)) {
            ++whole;
            ++run;
            ++i;
        } else if (!group.empty() && t.substr(i).starts_with(group) && run > 0 && run <= 3 && (!grouped || run == 3)) {
            grouped = true;
            run = 0;
            i += group.size();
        } else {
            break;
        }
    }
    if (grouped && run != 3)
        return false;
    size_t decimals = 0;
    if (!point.empty() && t.substr(i).starts_with(point)) {
        for (i += point.size(); digit(i); ++i)
            ++decimals;
        if (decimals == 0)
            return false;
    }
    if (whole == 0 && decimals == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+'))
            ++i;
        if (!digit(i))
            return false;
        while (digit(i))
            ++i;
    }
    if (i < t.size() && t[i] == '%')
        ++i;
    return i == t.size();
}

std::string_view WithoutBlanks(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    return t;
}

} // namespace

std::string SheetFigure(std::string_view text, SheetReads sheetReads, const FormatLocale& locale)
{
    const std::string& point = locale.decimalPoint;
    const std::string& group = locale.groupSeparator;
    if (point == "." && (group == "," || group.empty()))
        return std::string(text);
    const std::optional<double> v = ReadCellNumber(text, locale);
    if (!v)
        return std::string(text);
    // The user's separators swapped for the worksheet's, in one pass.
    auto swapped = [&](std::string_view t) {
        std::string out;
        for (size_t i = 0; i < t.size();) {
            if (!group.empty() && t.substr(i).starts_with(group)) {
                out += ',';
                i += group.size();
            } else if (!point.empty() && t.substr(i).starts_with(point)) {
                out += '.';
                i += point.size();
            } else {
                out += t[i++];
            }
        }
        return out;
    };
    // Rewritten only where the worksheet reads the figure rewritten as the number it is (a
    // percentage as a number, and the figure before its sign as the one the table shows).
    auto same = [&](std::string t) {
        if (!sheetReads(t))
            return false;
        if (WithoutBlanks(t).ends_with('%'))
            t.erase(t.rfind('%'), 1);
        const std::optional<double> back = sheetReads(t);
        return back && *back == *v;
    };
    if (InLocaleForm(WithoutBlanks(text), locale))
        if (const std::string figure = swapped(text); same(figure))
            return figure;
    // Money in the user's currency form: its figure, with the sign the form gives it.
    const std::string_view t = WithoutBlanks(text);
    for (const std::string* form : {&locale.currencyNegative, &locale.currencyPositive}) {
        const size_t at = form->find("{}");
        if (at == std::string::npos || form->find('$') != std::string::npos ||
            (form == &locale.currencyNegative && *form == locale.currencyPositive))
            continue;
        const std::string_view before = std::string_view(*form).substr(0, at), after = std::string_view(*form).substr(at + 2);
        if (t.size() < before.size() + after.size() || !t.starts_with(before) || !t.ends_with(after))
            continue;
        const std::string_view amount = t.substr(before.size(), t.size() - before.size() - after.size());
        if (!InLocaleForm(amount, locale))
            continue;
        std::string core = swapped(amount);
        if (form == &locale.currencyNegative && !core.starts_with('-'))
            core.insert(0, 1, '-');
        if (same(core))
            return core;
    }
    return std::string(text);
}

std::string SheetFigures(std::string_view clipText, SheetReads sheetReads, const FormatLocale& locale)
{
    std::string out, cell;
    for (size_t i = 0; i < clipText.size(); ++i) {
        const char ch = clipText[i];
        // A cell in quotation marks (a text that holds tabs or line breaks) is kept as it is, up to
        // its closing mark before a tab, a line break or the end.
        if (ch == '"' && cell.empty() && (i == 0 || std::string_view("\t\r\n").find(clipText[i - 1]) != std::string_view::npos)) {
            size_t j = i + 1;
            for (; j < clipText.size(); ++j)
                if (clipText[j] == '"') {
                    if (j + 1 < clipText.size() && clipText[j + 1] == '"')
                        ++j;
                    else
                        break;
                }
            if (j < clipText.size() && (j + 1 == clipText.size() || std::string_view("\t\r\n").find(clipText[j + 1]) != std::string_view::npos)) {
                out.append(clipText.substr(i, j + 1 - i));
                i = j;
                continue;
            }
        }
        if (ch == '\t' || ch == '\r' || ch == '\n') {
            out += SheetFigure(cell, sheetReads, locale);
            out += ch;
            cell.clear();
        } else {
            cell += ch;
        }
    }
    return out + SheetFigure(cell, sheetReads, locale);
}

bool PasteIntoNextColumn(SheetTarget& sheet, const std::string& text, int16_t& spreadRow)
{
    if (!sheet.PasteAt(text, 1, spreadRow + 1)) {
        spreadRow = 0;
        if (!sheet.NewSheet())
            return false;
        (void)sheet.PasteAt(text, 1, 1);
    }
    ++spreadRow;
    return true;
}

bool CopyColumnsToSheet(SheetTarget& sheet, const TableModel& table, const std::vector<int>& columns, int16_t& spreadRow)
{
    return PasteIntoNextColumn(sheet, ColumnsClipText(table, columns), spreadRow);
}

void SheetLink::Push(int tableType, const TableModel& table)
{
    bool ok = true;
    if (on_) {
        if (tableType != lastType_) {
            ok = target_.ClearSheet() && ok;
            lastType_ = tableType;
        }
    } else {
        ok = target_.Attach();
        on_ = true;
    }
    const std::string text = ClipText(table);
    ok = target_.Paste(text, table.rows(), table.cols()) && ok;
    if (!ok) {
        (void)target_.Attach();
        (void)target_.Paste(text, table.rows(), table.cols());
    }
}

} // namespace kel
