#pragma once
// What a workbook file holds besides the cells, formats and names the worksheet keeps
// (sheetfile_read.cpp and sheetfile_write.cpp read and write those): found while a workbook is
// read, so that saving over the file can say first what it would leave out; and the links to
// other workbooks, which are kept and written back as they were read. Inside the sheet library.
#include <QByteArray>
#include <QStringView>
#include <QXmlStreamReader>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/status.h"
#include "sheet/worksheet.h"

namespace kel::sheet::bookparts {

// One relationship of a package part: its kind (the last word of its type, "comments",
// "hyperlink", "drawing" ...) and the part it leads to, as a path in the package; an external
// target (a web address, another file) is kept as written.
struct Relation {
    std::string kind, target;
    bool external = false;
};
// The relationships of `part` ("xl/worksheets/sheet1.xml" has its own in
// "xl/worksheets/_rels/sheet1.xml.rels"), by id; none when it has none.
std::map<std::string, Relation> ReadRelations(const std::filesystem::path& package, const std::string& part);

// What of a cell's format the worksheet does not carry, as bits of one style.
enum FormatLost : unsigned {
    kLostWrap = 1,
    kLostVertical = 2,
    kLostHorizontal = 4,
    kLostTurned = 8,
    kLostStrike = 16,
    kLostPattern = 32,
};

// What one sheet part holds that the worksheet does not keep, gathered from its elements as the
// sheet's reader meets them, and from the parts it leads to once it is read.
struct SheetExtras {
    // Elements of the sheet part; `x` is positioned on the element's start.
    void element(QStringView name, const QXmlStreamAttributes& a, QXmlStreamReader& x);
    // A cell with contents beyond the sheet's last row or column, at (row, col).
    void beyond(long long row, long long col);
    unsigned lostFormats = 0; // what of the cells' formats is not kept, as FormatLost bits
    // The table part whose autofilter the sheet keeps (as a package path); the others are not kept.
    std::string tableTaken;
    bool richText = false;    // a cell's text with parts of it formatted apart
    // Puts what the sheet held into ws.NotKept, with what the parts of `package` that the sheet
    // part at `part` leads to hold (notes, charts, pictures, tables ...).
    void keep(const std::filesystem::path& package, const std::string& part, Worksheet& ws);
    // What `beyond` met, said as the notice of the open: empty when nothing.
    std::string beyondNotice(const std::string& sheet) const;

private:
    std::vector<std::string> conditional, validation, hyperlinks;
    std::vector<std::string> other; // further kinds, each once
    void add(const std::string& what);
    long long beyondCells = 0;
    std::string firstBeyond;
    // The list whose last range an extension gives after its rules (a conditional format's or a
    // validation's); null for none.
    std::vector<std::string>* pending = nullptr;
};

// What the workbook part and its relationships hold beyond the sheets that the worksheet does not
// keep (macros, its structure's protection, document properties ...), and the links to other
// workbooks, in the order names and formulas count them.
void ReadBookParts(const std::filesystem::path& package, const QByteArray& bookXml,
                   const std::map<std::string, Relation>& bookRelations, Worksheet::BookParts& out);

// Puts the links back into the package written at `package`: their parts, the relationships
// and content types naming them, and the list of them in `workbookXml` (the workbook part's
// text, written back by the caller).
Status WriteLinks(const std::filesystem::path& package, const std::vector<Worksheet::BookParts::Link>& links,
                  std::string& workbookXml);

// What saving `sheets` over the file they were read from leaves out of it, said to the user with
// the file's name; empty when nothing.
std::string NotKeptMessage(const std::vector<const Worksheet*>& sheets, const std::string& file);

} // namespace kel::sheet::bookparts
