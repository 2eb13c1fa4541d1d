#include "stats/report/documentreport.h"

#include <QBuffer>
#include <cstdio>
#include <span>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>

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

std::string Inches(int twips)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4gin", twips / 1440.0);
    return buf;
}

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

void DocumentReport::Grid(const std::vector<std::vector<std::string>>& rows)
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
    QTextCharFormat chars;
    chars.setFontPointSize(10);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            QTextCursor cell = table->cellAt(static_cast<int>(r), static_cast<int>(c)).firstCursorPosition();
            cell.setBlockFormat(centred);
            cell.insertText(CellText(rows[r][c]), chars);
        }
    first_ = false;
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
    auto cells = [](const std::vector<GridRow>& rows) {
        std::vector<std::vector<std::string>> out;
        for (const GridRow& r : rows)
            out.push_back(r.cells);
        return out;
    };
    if (s.tableType != 0) {
        Grid(cells(GridBlock(s.main, s.shownType, true)));
        return;
    }
    Grid(cells(GridBlock(s.summary, s.shownType, false)));
    Paragraph("Strategies", 14, true, true, true, 1);
    Grid(cells(GridBlock(s.strategies, s.shownType, false)));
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
    std::error_code ec;
    fs::rename(part, file, ec);
    if (ec)
        return fail(ec.message());
    return Status::Ok();
}

} // namespace kel
