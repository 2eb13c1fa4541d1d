#pragma once
// The words printed on a page of a PDF file with their boxes, as poppler's pdftotext reads them
// (-bbox): what a printed page shows, where and how large, without looking at pixels.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

#include <string>
#include <vector>

namespace kel::test {

struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // points from the page's top left corner
};

struct PdfPage {
    double width = 0, height = 0; // points
    std::vector<PdfWord> words;
};

// True when pdftotext is installed (poppler-utils).
inline bool HavePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// The words of page `page` (counted from 1); an empty page when the file cannot be read.
inline PdfPage ReadPdfWords(const std::string& pdf, int page = 1)
{
    PdfPage out;
    QProcess run;
    run.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
              {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
               QString::number(page), QString::fromStdString(pdf), QStringLiteral("-")});
    if (!run.waitForFinished(30000))
        return out;
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    static const QRegularExpression pageTag(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    if (const auto m = pageTag.match(html); m.hasMatch()) {
        out.width = m.captured(1).toDouble();
        out.height = m.captured(2).toDouble();
    }
    static const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    for (auto it = wordTag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        out.words.push_back(PdfWord{text.toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(),
                                    m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return out;
}

} // namespace kel::test
