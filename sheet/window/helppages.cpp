#include "sheet/window/helppages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "sheet/formula.h"

namespace kel {

namespace {

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '&')
            out += "&amp;";
        else if (ch == '<')
            out += "&lt;";
        else if (ch == '>')
            out += "&gt;";
        else
            out += ch;
    }
    return out;
}

} // namespace

std::string FunctionsHelpPage()
{
    std::string html =
        "<!DOCTYPE html>\n"
        "<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Worksheet functions</title>\n"
        "<style>body{font-family:sans-serif;max-width:46em;margin:2em auto;line-height:1.45}h1{color:#b83038}"
        "td{vertical-align:top;padding:0.15em 0.6em 0.15em 0}</style>\n"
        "</head><body>\n"
        "<h1>Worksheet functions</h1>\n"
        "<p>A formula starts with <code>=</code> and may use these functions, the operators + - * / ^ and "
        "&amp;, numbers, texts in quotes, cell references such as <code>B3</code>, ranges such as "
        "<code>A1:A9</code> and defined names. A name that is not listed here gives <code>#NAME?</code>.</p>\n"
        "<table>\n";
    for (const sheet::SheetFunction& f : sheet::SheetFunctions())
        html += "<tr><td><code>" + Escaped(f.name) + "(" + Escaped(f.arguments) + ")</code></td><td>" +
                Escaped(f.description) + "</td></tr>\n";
    html += "</table>\n"
            "<p><a href=\"spreadsheet.html\">Spreadsheet and charts</a> &middot; <a href=\"index.html\">Contents</a></p>\n"
            "</body></html>\n";
    return html;
}

std::vector<HelpHit> SearchHelpPages(const QString& folder, const QString& words)
{
    const QStringList wanted = words.simplified().split(' ', Qt::SkipEmptyParts);
    std::vector<HelpHit> hits;
    if (wanted.isEmpty())
        return hits;
    static const QRegularExpression titleTag("<title>(.*?)</title>", QRegularExpression::CaseInsensitiveOption |
                                                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag("<[^>]*>");
    const QDir dir(folder);
    for (const QString& name : dir.entryList({"*.html"}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch m = titleTag.match(html);
        const QString title = m.hasMatch() ? m.captured(1).simplified() : name;
        QString text = html;
        text.remove(QRegularExpression("<style.*?</style>", QRegularExpression::DotMatchesEverythingOption));
        text.replace(tag, " ");
        text.replace("&amp;", "&");
        text = text.simplified();
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&](const QString& w) {
            return title.contains(w, Qt::CaseInsensitive) || text.contains(w, Qt::CaseInsensitive);
        });
        if (all)
            hits.push_back({name, title});
    }
    std::sort(hits.begin(), hits.end(), [](const HelpHit& a, const HelpHit& b) {
        return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
    });
    return hits;
}

} // namespace kel
