#include "stats/report/documentreport.h"

#include <QBuffer>
#include <span>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "base/cnum.h"
#include "base/recordfile.h"
#include "platform/zip.h"

namespace kel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A cell's text as one paragraph: a heading the grid draws on two lines ("Units" over "W/L")
// takes a blank for its line break and wraps within its cell. A second paragraph in a cell would
// be written out as a cell of its own and push every later figure of the row one heading to the
// right, and a break within the line is written with a tab before it that the word processor
// moves onto a line of its own.
QString CellText(const std::string& s)
{
    QString t = Q(s);
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QChar('\r'), QChar(' '));
    t.replace(QChar('\n'), QChar(' '));
    return t;
}

std::string Inches(int twips) { return CFormat("%.4gin", twips / 1440.0); }

// The document's styles: one page layout, used by the default master page, so that every page
// of the text takes the chosen orientation.
std::string StylesXml(bool landscape, int paperWidth, int paperHeight)
{
    const int w = landscape ? paperHeight : paperWidth, h = landscape ? paperWidth : paperHeight;
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                       "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                       "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">\n"
                       " <office:automatic-styles>\n"
                       "  <style:page-layout style:name=\"pm1\">\n"
                       "   <style:page-layout-properties fo:page-width=\"") +
           Inches(w) + "\" fo:page-height=\"" + Inches(h) + "\" style:print-orientation=\"" +
           (landscape ? "landscape" : "portrait") +
           "\" fo:margin-top=\"0.75in\" fo:margin-bottom=\"0.75in\" fo:margin-left=\"0.75in\" "
           "fo:margin-right=\"0.75in\"/>\n"
           "  </style:page-layout>\n"
           " </office:automatic-styles>\n"
           " <office:master-styles>\n"
           "  <style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>\n"
           " </office:master-styles>\n"
           "</office:document-styles>\n";
}

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// The document's content with a covered cell in each place a merged cell covers. A reader lays the
// cells of a row out one after the other, so a row must hold one element for every column; the
// text writer leaves the covered places out, which would move every later cell of the row one
// column to the left.
QByteArray WithCoveredCells(const QByteArray& content)
{
    if (content.contains("covered-table-cell"))
        return content; // a writer that writes them itself
    const QString tableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    QXmlStreamReader in(content);
    QByteArray out;
    QXmlStreamWriter w(&out);
    struct Table {
        std::vector<int> below;   // further rows each column is covered for, by a cell above
        std::vector<bool> covered; // the columns of the current row a cell above covers
        size_t col = 0;            // the next column of the current row
        std::vector<int> across;   // per open cell: the further columns it covers in its row
    };
    std::vector<Table> tables;
    // The places of the row a cell above covers, from the next column on.
    auto cover = [&](Table& t) {
        while (t.col < t.covered.size() && t.covered[t.col]) {
            w.writeEmptyElement(tableNs, QStringLiteral("covered-table-cell"));
            ++t.col;
        }
    };
    while (!in.atEnd()) {
        in.readNext();
        const bool table = in.namespaceUri() == tableNs;
        const auto name = in.name();
        if (in.isStartElement() && table && name == QStringLiteral("table")) {
            tables.emplace_back();
        } else if (in.isStartElement() && table && name == QStringLiteral("table-row") && !tables.empty()) {
            Table& t = tables.back();
            t.col = 0;
            t.covered.assign(t.below.size(), false);
            for (size_t c = 0; c < t.below.size(); ++c)
                if (t.below[c] > 0) {
                    t.covered[c] = true;
                    --t.below[c];
                }
        } else if (in.isStartElement() && table && name == QStringLiteral("table-cell") && !tables.empty()) {
            Table& t = tables.back();
            cover(t);
            const int cols = std::max(1, in.attributes().value(tableNs, QStringLiteral("number-columns-spanned")).toInt());
            const int rows = std::max(1, in.attributes().value(tableNs, QStringLiteral("number-rows-spanned")).toInt());
            if (t.below.size() < t.col + static_cast<size_t>(cols))
                t.below.resize(t.col + static_cast<size_t>(cols), 0);
            for (int k = 0; k < cols; ++k)
                t.below[t.col + static_cast<size_t>(k)] = std::max(t.below[t.col + static_cast<size_t>(k)], rows - 1);
            t.across.push_back(cols - 1);
            t.col += static_cast<size_t>(cols);
        } else if (in.isEndElement() && table && name == QStringLiteral("table-cell") && !tables.empty()) {
            w.writeCurrentToken(in);
            Table& t = tables.back();
            for (int k = 0; !t.across.empty() && k < t.across.back(); ++k)
                w.writeEmptyElement(tableNs, QStringLiteral("covered-table-cell"));
            if (!t.across.empty())
                t.across.pop_back();
            continue;
        } else if (in.isEndElement() && table && name == QStringLiteral("table-row") && !tables.empty()) {
            cover(tables.back());
        } else if (in.isEndElement() && table && name == QStringLiteral("table") && !tables.empty()) {
            tables.pop_back();
        }
        w.writeCurrentToken(in);
    }
    return in.hasError() ? content : out;
}

} // namespace

DocumentReport::DocumentReport() : doc_(std::make_unique<QTextDocument>()) {}
DocumentReport::~DocumentReport() = default;

void DocumentReport::Paragraph(const std::string& text, int points, bool centred, bool bold, bool blue,
                               int headingLevel)
{
    QTextCursor cur(doc_.get());
    cur.movePosition(QTextCursor::End);
    QTextBlockFormat block;
    block.setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    block.setHeadingLevel(headingLevel);
    QTextCharFormat chars;
    chars.setFontPointSize(points);
    chars.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    chars.setForeground(blue ? QColor(0, 0, 255) : QColor(0, 0, 0));
    if (first_) {
        cur.setBlockFormat(block);
        cur.setBlockCharFormat(chars);
        first_ = false;
    } else {
        cur.insertBlock(block, chars);
    }
    cur.insertText(Q(text), chars);
}

void DocumentReport::Grid(const std::vector<std::vector<std::string>>& rows, const std::vector<CellSpan>& spans)
{
    size_t cols = 0;
    for (const auto& r : rows)
        cols = std::max(cols, r.size());
    if (rows.empty() || cols == 0)
        return;
    QTextCursor cur(doc_.get());
    cur.movePosition(QTextCursor::End);
    QTextTableFormat fmt;
    fmt.setAlignment(Qt::AlignHCenter);
    fmt.setBorder(1);
    fmt.setCellPadding(2);
    fmt.setCellSpacing(0);
    QTextTable* table = cur.insertTable(static_cast<int>(rows.size()), static_cast<int>(cols), fmt);
    for (const CellSpan& m : spans)
        table->mergeCells(m.row, m.col, m.rows, m.cols);
    QTextCharFormat chars;
    chars.setFontPointSize(10);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            // A merged cell holds the text of its first row and column once.
            const QTextTableCell at = table->cellAt(static_cast<int>(r), static_cast<int>(c));
            if (at.row() != static_cast<int>(r) || at.column() != static_cast<int>(c))
                continue;
            QTextCursor cell = at.firstCursorPosition();
            cell.setBlockFormat(centred);
            cell.insertText(CellText(rows[r][c]), chars);
        }
    first_ = false;
}

void DocumentReport::Block(const TableModel& t, int shownType, bool filter)
{
    const std::vector<GridRow> block = GridBlock(t, shownType, filter);
    std::vector<std::vector<std::string>> rows;
    for (const GridRow& r : block)
        rows.push_back(r.cells);
    // The headings the grid draws as one cell (a group heading over its columns, "Units W/L" over
    // both heading rows), over the rows and columns the block keeps; the figures stay apart.
    const std::vector<int> columns = GridBlockColumns(t, filter);
    auto kept = [](const auto& list, auto key, int from, int count, int& first) {
        int n = 0;
        for (size_t i = 0; i < list.size(); ++i)
            if (key(list[i]) >= from && key(list[i]) < from + count && n++ == 0)
                first = static_cast<int>(i);
        return n;
    };
    std::vector<CellSpan> spans;
    for (const CellSpan& m : t.mergedSpans()) {
        if (m.row + m.rows > t.fixedRows())
            continue;
        CellSpan s;
        s.rows = kept(block, [](const GridRow& r) { return r.row; }, m.row, m.rows, s.row);
        s.cols = kept(columns, [](int c) { return c; }, m.col, m.cols, s.col);
        if (s.rows > 0 && s.cols > 0 && s.rows * s.cols > 1)
            spans.push_back(s);
    }
    Grid(rows, spans);
}

void DocumentReport::Title(const std::string& productLine, const std::string& configTitle, const std::string& dateAndTime)
{
    Paragraph(productLine, 24, true, true, true, 0);
    Paragraph(configTitle, 18, true, true, true, 0);
    Paragraph(dateAndTime, 16, true, true, true, 0);
}

void DocumentReport::Configuration(const std::vector<ConfigRow>& rows, const std::vector<RuleItem>& rules)
{
    Paragraph("Configuration", 14, true, true, true, 1);
    std::vector<std::vector<std::string>> grid;
    for (const ConfigRow& r : rows)
        grid.push_back({r.label, r.value});
    Grid(grid);
    Paragraph("Rules", 14, true, true, true, 1);
    for (const RuleItem& item : rules)
        Paragraph(item.text, 10, false, item.on, item.on, 0);
    for (int i = 0; i < 3; ++i)
        Paragraph("", 10, false, true, true, 0);
    Paragraph("Player Options", 14, true, true, true, 1);
}

void DocumentReport::Table(const TableSectionData& s, bool withDescription)
{
    Paragraph(s.title, 14, true, true, true, 1);
    if (withDescription)
        Paragraph(s.description, 10, true, true, true, 0);
    if (s.tableType != 0) {
        Block(s.main, s.shownType, true);
        return;
    }
    Block(s.summary, s.shownType, false);
    Paragraph("Strategies", 14, true, true, true, 1);
    Block(s.strategies, s.shownType, false);
}

void DocumentReport::setPageLayout(bool landscape, int paperWidth, int paperHeight)
{
    landscape_ = landscape;
    if (paperWidth > 0 && paperHeight > 0) {
        paperWidth_ = paperWidth;
        paperHeight_ = paperHeight;
    }
}

Status DocumentReport::Save(const fs::path& file) const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, QByteArrayLiteral("odf"));
    if (!writer.write(doc_.get()))
        return Status::Error("The document could not be made.");
    const QByteArray& bytes = buffer.data();
    std::string data(bytes.constData(), static_cast<size_t>(bytes.size()));
    // The text writer knows no page layout: the styles part that holds it is added to its package,
    // and named in the package's manifest, before the file takes its name.
    fs::path part = file;
    part += ".part";
    auto fail = [&](const std::string& why) {
        std::error_code ec;
        fs::remove(part, ec);
        return Status::Error("The document could not be written to " + file.string() + ": " + why);
    };
    if (Status s = WriteFileAtomic(part, data); !s)
        return fail(s.message());
    std::vector<uint8_t> manifestBytes;
    if (Status s = ReadPackagePart(part, "META-INF/manifest.xml", manifestBytes); !s)
        return fail(s.message());
    std::string manifest(manifestBytes.begin(), manifestBytes.end());
    const size_t end = manifest.rfind("</manifest:manifest>");
    if (end == std::string::npos)
        return fail("the package has no manifest");
    manifest.insert(end, " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"styles.xml\"/>\n");
    const std::string styles = StylesXml(landscape_, paperWidth_, paperHeight_);
    if (Status s = AddPackagePart(part, "styles.xml", Bytes(styles)); !s)
        return fail(s.message());
    if (Status s = AddPackagePart(part, "META-INF/manifest.xml", Bytes(manifest), true); !s)
        return fail(s.message());
    std::vector<uint8_t> contentBytes;
    if (Status s = ReadPackagePart(part, "content.xml", contentBytes); !s)
        return fail(s.message());
    const QByteArray content = WithCoveredCells(
        QByteArray(reinterpret_cast<const char*>(contentBytes.data()), static_cast<qsizetype>(contentBytes.size())));
    if (Status s = AddPackagePart(part, "content.xml", {reinterpret_cast<const uint8_t*>(content.constData()),
                                                         static_cast<size_t>(content.size())}, true);
        !s)
        return fail(s.message());
    std::error_code ec;
    fs::rename(part, file, ec);
    if (ec)
        return fail(ec.message());
    return Status::Ok();
}

} // namespace kel
