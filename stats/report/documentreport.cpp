#include "stats/report/documentreport.h"

#include <QBuffer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>

#include "base/recordfile.h"

namespace kel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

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
            cell.insertText(Q(rows[r][c]), chars);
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

Status DocumentReport::Save(const fs::path& file) const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, QByteArrayLiteral("odf"));
    if (!writer.write(doc_.get()))
        return Status::Error("The document could not be made.");
    const QByteArray& bytes = buffer.data();
    std::string data(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (Status s = WriteFileAtomic(file, data); !s)
        return Status::Error("The document could not be written to " + file.string() + ": " + s.message());
    return Status::Ok();
}

} // namespace kel
