/*
 * Builds the text of the worksheet functions help page and finds help pages by words. The page is
 * put together on each call from a written introduction and two tables of the formula evaluator,
 * its example cells and its functions, so a function added to the evaluator's table appears on the
 * page with no change here. The search reads the pages of the folder afresh each time, strips them
 * to plain text by pattern and compares words. The two parts share no state, and neither writes a
 * file.
 */
#include "sheet/window/helppages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <string>
#include <utility>

#include "base/text1252.h"
#include "sheet/formula.h"

namespace kel {

// The string grows in three steps: the introduction, a grid of the example cells and one table row
// per function. Texts from the evaluator's tables are plain text and must pass through
// EscapeMarkup; the introduction is HTML already and spells its own entities.
std::string FunctionsHelpPage()
{
    // These rules of the evaluator are written out by hand, unlike the tables below, so a change
    // in how formulas work has to be repeated here in words.
    std::string html =
        "<!DOCTYPE html>\n"
        "<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Worksheet functions</title>\n"
        "<style>body{font-family:sans-serif;max-width:46em;margin:2em auto;line-height:1.45}h1{color:#b83038}"
        "td{vertical-align:top;padding:0.15em 0.6em 0.15em 0}table.cells td{border:1px solid #bbb;min-width:3em}</style>\n"
        "</head><body>\n"
        "<h1>Worksheet functions</h1>\n"
        "<p>A formula starts with <code>=</code> and may use these functions, numbers, texts in quotes, the "
        "logical values <code>TRUE</code> and <code>FALSE</code>, cell references such as <code>B3</code> "
        "(<code>Sheet2!B3</code> on another sheet), ranges such as <code>A1:A9</code>, a union of "
        "references in parentheses (<code>SUM((A1:A3,C1))</code>) and defined names (a sheet's own also after its "
        "sheet's name: <code>Calc!Tax</code>). The operators are, from the first done to the "
        "last: the reference operators, <code>:</code> (the range spanning two references, so that "
        "<code>A1:INDEX(A1:A9,3)</code> is <code>A1:A3</code>) and a blank (the cells two references share: "
        "<code>A1:C3 B2:D2</code> is <code>B2:C2</code>, <code>#NULL!</code> when they share none); then "
        "<code>%</code>, <code>^</code>, <code>*</code> and <code>/</code>, <code>+</code> and "
        "<code>-</code>, <code>&amp;</code> (joins texts), and the comparisons <code>=</code>, "
        "<code>&lt;&gt;</code>, <code>&lt;</code>, <code>&gt;</code>, <code>&lt;=</code> and "
        "<code>&gt;=</code>, which give TRUE or FALSE (texts compare without regard to letter case).</p>\n"
        "<p>INDEX, CHOOSE, IF, OFFSET and INDIRECT give references: their result can be a function's range "
        "(<code>SUM(CHOOSE(2,A1:A3,C1:C3))</code>, <code>SUM(OFFSET(A1,1,1,2,2))</code>) or either end of a "
        "range. Where one value is wanted, "
        "a range of one column gives its cell in the formula's own row, and a range of one row its cell "
        "in the formula's own column (<code>=Total</code> in row 2, with Total naming "
        "<code>Data!$A$1:$A$6</code>, gives <code>Data!A2</code>); any other range gives "
        "<code>#VALUE!</code>. SUMPRODUCT works an expression over ranges out cell by cell "
        "(<code>SUMPRODUCT((A1:A9=\"win\")*B1:B9)</code>); an IF or CHOOSE within it whose test is one value "
        "gives the branch chosen as it stands (<code>SUMPRODUCT(IF(A1>100,D1:D8,1))</code> is 1 where A1 is 100 "
        "or less), one whose test is over a range takes each branch's value at each place; a place past the "
        "end of a shorter range is <code>#N/A</code>, which IFERROR and the IS functions take like any other "
        "error.</p>\n"
        "<p>An array formula, as workbook files hold them and as the entry bar shows them in braces "
        "(<code>{=SUM(A1:A5*B1:B5)}</code>), is worked out cell by cell in the same way, and every function "
        "that takes a range takes an expression over ranges there as the whole array (SUM, AND, OR, COUNTA, "
        "ROWS, COLUMNS, INDEX, MATCH, VLOOKUP, COUNTIF, LARGE, ...); typing an entry in braces "
        "makes one of one cell. An array formula over several cells is worked out place by place, each "
        "cell of its block showing its own place (<code>{=A1:A3*2}</code> in B1:B3 gives each row's number "
        "doubled), and is changed only whole. A formula of a workbook file that calls a function not "
        "listed here shows the value the file held until something it uses changes (a cell, a range "
        "INDIRECT or OFFSET builds, a row hidden in a range it is given), and then <code>#NAME?</code>; the "
        "file's opening names such functions, and saving writes those formulas for the program that opens "
        "the file to compute.</p>\n"
        "<p>Where a function adds up or counts numbers, the texts, logical values and empty cells of a "
        "range are left out, while a value written into the formula counts (TRUE as 1, \"2\" as 2). "
        "An error passes on through every operator and function except IFERROR and the IS functions, also "
        "where a function wants a range (<code>VLOOKUP(9,#REF!,3,FALSE)</code> gives <code>#REF!</code>): "
        "<code>#DIV/0!</code> a division by zero, <code>#VALUE!</code> a value of the wrong kind or a wrong "
        "number of arguments, <code>#N/A</code> a value a lookup did not find, <code>#NUM!</code> a number "
        "out of range, <code>#REF!</code> a reference to a deleted cell or to a cell that cut cells were "
        "pasted over, <code>#NAME?</code> a name that is not listed here or a formula that cannot be read. "
        "Formulas that depend on themselves, directly or through other cells (a circular reference), "
        "show 0 in every cell of the loop until the loop is broken, and a notice names one of its "
        "cells.</p>\n"
        "<p>The examples work on these cells:</p>\n"
        "<table class=\"cells\">\n";
    // The example cells as a small grid.
    int rows = 0, cols = 0;
    // The grid is as large as the example cells need: cells B3 and D1 give 3 rows and 4 columns. A
    // reference that does not parse is passed over.
    for (const sheet::ExampleCell& c : sheet::FunctionExampleCells())
        if (const auto rc = sheet::ParseRef(c.ref)) {
            rows = std::max(rows, rc->first);
            cols = std::max(cols, rc->second);
        }
    // The empty corner cell stands over the column of row numbers, so that the letters line up
    // with their cells.
    html += "<tr><td></td>";
    for (int c = 1; c <= cols; ++c)
        html += "<td><b>" + sheet::ColumnName(c) + "</b></td>";
    html += "</tr>\n";
    for (int r = 1; r <= rows; ++r) {
        html += "<tr><td><b>" + std::to_string(r) + "</b></td>";
        for (int c = 1; c <= cols; ++c) {
            std::string entry;
            // Every place of the grid looks through all example cells. If two name the same cell,
            // the later entry shows; a place without one still gets an empty table cell, which
            // keeps the columns in line.
            for (const sheet::ExampleCell& e : sheet::FunctionExampleCells())
                if (sheet::ParseRef(e.ref) == std::make_pair(r, c))
                    entry = e.entry;
            html += "<td>" + EscapeMarkup(entry) + "</td>";
        }
        html += "</tr>\n";
    }
    html += "</table>\n<table>\n";
    // The rows follow the order of the evaluator's table. The equals sign is put before the
    // example here, so f.example has to come without one.
    for (const sheet::SheetFunction& f : sheet::SheetFunctions())
        html += "<tr><td><code>" + EscapeMarkup(f.name) + "(" + EscapeMarkup(f.arguments) + ")</code></td><td>" +
                EscapeMarkup(f.description) + "<br>Example: <code>=" + EscapeMarkup(f.example) + "</code> gives <code>" +
                EscapeMarkup(f.result) + "</code></td></tr>\n";
    html += "</table>\n"
            "<p><a href=\"spreadsheet.html\">Spreadsheet and charts</a> &middot; <a href=\"index.html\">Contents</a></p>\n"
            "</body></html>\n";
    return html;
}

// Words match as parts of words and need not stand together: "sum" finds "summary", and one word
// may be in the title while another is in the text.
std::vector<HelpHit> SearchHelpPages(const QString& folder, const QString& words)
{
    // simplified() turns tabs and runs of blanks into single blanks, so splitting at a blank is
    // enough. A search of blanks alone must end up as an empty list, because an empty word would
    // be found in every page.
    const QStringList wanted = words.simplified().split(' ', Qt::SkipEmptyParts);
    std::vector<HelpHit> hits;
    if (wanted.isEmpty())
        return hits;
    // The lazy group stops at the first closing tag, and the dot option lets a title run over
    // several lines.
    static const QRegularExpression titleTag("<title>(.*?)</title>", QRegularExpression::CaseInsensitiveOption |
                                                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag("<[^>]*>");
    const QDir dir(folder);
    // The list holds bare file names, which become HelpHit::file; a folder that does not exist
    // gives no names and so no hits.
    for (const QString& name : dir.entryList({"*.html"}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        // A page that cannot be opened is left out and the search goes on with the others.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch m = titleTag.match(html);
        // A page without a title is listed under its file name, which then takes part in the
        // search as its title.
        const QString title = m.hasMatch() ? m.captured(1).simplified() : name;
        QString text = html;
        // Style blocks must go before the tags do: removing the tags alone would leave words of
        // the style rules, such as "margin", to be found as text.
        text.remove(QRegularExpression("<style.*?</style>", QRegularExpression::DotMatchesEverythingOption));
        // A blank takes the place of each tag, so that the texts of neighbouring table cells,
        // "Sum" and "Adds", do not run together as "SumAdds".
        text.replace(tag, " ");
        text.replace("&amp;", "&");
        text = text.simplified();
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&](const QString& w) {
            return title.contains(w, Qt::CaseInsensitive) || text.contains(w, Qt::CaseInsensitive);
        });
        if (all)
            hits.push_back({name, title});
    }
    // The hits were gathered by file name. Pages with equal titles may come out in either order,
    // as std::sort does not keep it.
    std::sort(hits.begin(), hits.end(), [](const HelpHit& a, const HelpHit& b) {
        return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
    });
    return hits;
}

} // namespace kel
