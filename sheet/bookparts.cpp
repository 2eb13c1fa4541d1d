/*
 * Collects, as short English phrases, the contents of a workbook package that a worksheet would
 * lose on saving, and carries links to other workbooks across a save. For a sheet, the reader
 * feeds elements and out-of-range cells into SheetExtras, and keep then follows the part's
 * relationships and puts the phrases into the worksheet. ReadBookParts does the same for the
 * workbook as a whole and also stores its links, which WriteLinks later puts into a written
 * package. NotKeptMessage joins the phrases of sheets and workbook into one question for the user.
 * Relationships and package paths go through ReadRelations and Resolve, and an unreadable part
 * mostly counts as an empty one.
 */
#include "sheet/bookparts.h"

#include <QString>

#include <algorithm>
#include <limits>
#include <set>

#include "base/format.h"
#include "platform/zip.h"
#include "sheet/sheetfile.h"

namespace kel::sheet::bookparts {

namespace fs = std::filesystem;

namespace {

std::string S(QStringView v) { return v.toString().toStdString(); }

// The locale is fixed so that the numbers match the English sentences around them: 1048576 gives
// "1,048,576" whatever the user's settings.
std::string Count(long long n) { return Format(double(n), "#,##0", FormatLocale::EnglishUS()); }

// XML booleans may be written either way. An absent attribute arrives as an empty view and so
// counts as off.
bool IsOn(QStringView v) { return v == u"1" || v == u"true"; }

// A part of the package as text; empty when it is not there or cannot be read.
std::string PartText(const fs::path& package, const std::string& part)
{
    std::vector<uint8_t> bytes;
    // An empty name is what Resolve gives for a target outside the package, so such a relationship
    // ends up as empty text here.
    if (part.empty() || !ReadPackagePart(package, part, bytes, kWorkbookPartLimit))
        return {};
    return std::string(bytes.begin(), bytes.end());
}

// `target` as a path in the package, read from the folder `from` ("xl/worksheets"): "../x" goes
// up a folder, a leading "/" starts at the package's root. Empty for one that leaves the package.
std::string Resolve(const std::string& from, const std::string& target)
{
    // The folders walked so far, used as a stack. From "xl/worksheets", the target
    // "../comments1.xml" pushes xl and worksheets, pops worksheets and pushes the file name,
    // giving "xl/comments1.xml".
    std::vector<std::string> parts;
    auto walk = [&](const std::string& path) {
        // The bound is inclusive so that an empty path makes one harmless pass with an empty
        // piece. After the last piece, start becomes size + 1 and ends the loop.
        for (size_t start = 0; start <= path.size();) {
            const size_t slash = std::min(path.find('/', start), path.size());
            const std::string piece = path.substr(start, slash - start);
            if (piece == "..") {
                // Going up from the root would leave the package; the walk fails and Resolve
                // returns an empty path.
                if (parts.empty())
                    return false;
                parts.pop_back();
            } else if (!piece.empty() && piece != ".") {
                parts.push_back(piece);
            }
            start = slash + 1;
        }
        return true;
    };
    // For a target with a leading slash the starting folder is not walked at all; the empty piece
    // before that slash is then skipped like any other.
    if (!target.starts_with('/') && !walk(from))
        return {};
    if (!walk(target))
        return {};
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

// The elements of an XML text by their local names, each counted once per start.
std::map<std::string, int> Elements(const std::string& xml)
{
    std::map<std::string, int> out;
    // The reader also reports its end after an XML error, so a damaged text yields the elements
    // counted up to the damage instead of looping.
    for (QXmlStreamReader x(QByteArray::fromStdString(xml)); !x.atEnd();)
        if (x.readNext() == QXmlStreamReader::StartElement)
            ++out[S(x.name())];
    return out;
}

// "C1", "C1 and D4", "C1, D4 and 3 more": the first few of a list of places.
std::string Places(const std::vector<std::string>& places)
{
    constexpr size_t kNamed = 3;
    std::string out;
    // Four places are all named, because "and 1 more" would be no shorter than the name. Five give
    // three names and "and 2 more".
    const size_t named = places.size() > kNamed + 1 ? kNamed : places.size();
    for (size_t i = 0; i < named; ++i)
        out += (i == 0 ? "" : i + 1 == named && named == places.size() ? " and " : ", ") + places[i];
    if (named < places.size())
        out += " and " + Count(static_cast<long long>(places.size() - named)) + " more";
    return out;
}

// The kinds of FormatLost bits, as the user knows them.
std::vector<std::string> FormatKinds(unsigned lost)
{
    std::vector<std::string> out;
    // The order of this list is the order of the phrases in the message, whatever the values of
    // the bits.
    for (const auto& [bit, what] : {std::pair{kLostWrap, "text wrapped in its cell"}, std::pair{kLostVertical, "vertical alignment"},
                                    std::pair{kLostHorizontal, "justified, filled or distributed alignment"},
                                    std::pair{kLostTurned, "rotated or indented text"}, std::pair{kLostStrike, "struck-through text"},
                                    std::pair{kLostPattern, "patterned or shaded fills"}})
        if (lost & bit)
            out.emplace_back(what);
    return out;
}

} // namespace

std::map<std::string, Relation> ReadRelations(const fs::path& package, const std::string& part)
{
    std::map<std::string, Relation> out;
    const size_t slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash);
    const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
    // "xl/workbook.xml" leads to "xl/_rels/workbook.xml.rels"; a part at the package's root has no
    // folder, so its path begins with "_rels/". When that part is absent the text is empty and the
    // loop below finds nothing.
    const std::string rels = PartText(package, (folder.empty() ? "" : folder + "/") + "_rels/" + name + ".rels");
    for (QXmlStreamReader x(QByteArray::fromStdString(rels)); !x.atEnd();) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"Relationship")
            continue;
        const auto a = x.attributes();
        Relation r;
        const QString type = a.value(QLatin1String("Type")).toString();
        // Comparing just the last word makes the kind independent of the address before it.
        // Without any slash lastIndexOf gives -1, and the whole type is taken.
        r.kind = type.mid(type.lastIndexOf('/') + 1).toStdString();
        r.external = a.value(QLatin1String("TargetMode")) == u"External";
        const std::string target = S(a.value(QLatin1String("Target")));
        // Internal targets are relative to the folder of the part itself, not to its _rels folder.
        // External ones are not package paths, so resolving them would garble them.
        r.target = r.external ? target : Resolve(folder, target);
        out[S(a.value(QLatin1String("Id")))] = r;
    }
    return out;
}

void SheetExtras::add(const std::string& what)
{
    // Elements such as grouped rows can repeat thousands of times in a sheet; the search keeps one
    // phrase for each kind, in the order first met.
    if (std::find(other.begin(), other.end(), what) == other.end())
        other.push_back(what);
}

// Elements are told apart by local name, whatever their prefix. The branches for sqref and for
// headers and footers read the element's text, which moves the reader on to its end tag, so the
// caller must go on from there and not expect the start element still to be current.
void SheetExtras::element(QStringView n, const QXmlStreamAttributes& a, QXmlStreamReader& x)
{
    // Extensions of the format hold kinds of their own, and kinds of the main part in a newer
    // form (conditional formats and validations with more rules, ranges given apart).
    if (n == u"conditionalFormatting" || n == u"dataValidation") {
        std::vector<std::string>& list = n == u"conditionalFormatting" ? conditional : validation;
        // The entry is added even when the range is empty, since a non-empty list is what tells
        // keep that the sheet has this kind at all.
        list.push_back(S(a.value(QLatin1String("sqref"))));
        // With no range in the attribute, the entry just added waits for a later sqref element. A
        // next rule that has its own range clears the wait. The pointer leads to a member of this
        // same object, so a copy taken while it is set would still write into the original.
        pending = list.back().empty() ? &list : nullptr;
    } else if (n == u"sqref" && pending) {
        // The range of an extension's conditional format or validation, given after its rules.
        pending->back() = x.readElementText().toStdString();
        pending = nullptr;
    } else if (n == u"hyperlink") {
        hyperlinks.push_back(S(a.value(QLatin1String("ref"))));
    } else if (n == u"sheetProtection") {
        // The password may be stored in the older attribute or as a hash. Either one gives the
        // same phrase, which add keeps once; protection without a password is not reported here.
        for (const char* attr : {"password", "hashValue"})
            if (!a.value(QLatin1String(attr)).isEmpty())
                add("the password of the sheet's protection");
    } else if (n == u"oddHeader" || n == u"oddFooter" || n == u"evenHeader" || n == u"evenFooter" || n == u"firstHeader" ||
               n == u"firstFooter") {
        // Header and footer elements can be present with nothing in them, and blank ones lose
        // nothing.
        if (!x.readElementText().trimmed().isEmpty())
            add("page headers and footers");
    } else if ((n == u"row" || n == u"col") && a.value(QLatin1String("outlineLevel")).toInt() > 0) {
        add("grouped rows or columns");
    } else if (n == u"tabColor") {
        add("the colour of its tab");
    } else if (n == u"pageSetUpPr" && IsOn(a.value(QLatin1String("fitToPage")))) {
        add("printing fitted to pages");
    } else if (n == u"pageSetup" && a.hasAttribute(QLatin1String("scale")) && a.value(QLatin1String("scale")).toInt() != 100) {
        add("printing at a scale");
    } else if (n == u"sparklineGroup") {
        add("sparklines");
    } else if (n == u"scenario") {
        add("scenarios");
    } else if (n == u"customSheetView") {
        add("custom views");
    } else if (n == u"protectedRange") {
        add("ranges open to editing under protection");
    } else if (n == u"dataConsolidate") {
        add("data consolidation");
    } else if (n == u"oleObject") {
        add("embedded objects");
    } else if (n == u"control") {
        add("form controls");
    } else if (n == u"picture") {
        add("a background picture");
    }
}

void SheetExtras::beyond(long long row, long long col)
{
    // The count goes up for each cell, but the place is recorded just for the first, so both
    // notices name the cell met first. The column is clamped to 1 to 1,048,576 before the cast,
    // which keeps an absurd number from a file within int; the row is printed as given.
    if (beyondCells++ == 0)
        firstBeyond = ColumnName(static_cast<int>(std::clamp(col, 1LL, 1LL << 20))) + std::to_string(row);
}

std::string SheetExtras::beyondNotice(const std::string& sheet) const
{
    if (beyondCells == 0)
        return {};
    // As the notice of a CSV file of that size says it.
    return "Sheet \"" + sheet + "\": the sheet holds " + Count(kMaxRows) + " rows and " + Count(kMaxCols) + " columns; cell " +
           firstBeyond + " lies beyond them. What the workbook holds past row " + Count(kMaxRows) + " or column " +
           ColumnName(kMaxCols) + " (" + Count(beyondCells) + (beyondCells == 1 ? " cell" : " cells") +
           " with contents) was not read, and saving the workbook over its file leaves it out.";
}

void SheetExtras::keep(const fs::path& package, const std::string& part, Worksheet& ws)
{
    std::vector<std::string> out;
    std::vector<std::string> notes;
    bool charts = false, pictures = false, shapes = false;
    for (const auto& [id, r] : ReadRelations(package, part)) {
        // An external relationship leads to no part that could be read. Web links are still
        // reported, through the hyperlink elements of the sheet itself.
        if (r.external)
            continue;
        if (r.kind == "comments") {
            for (QXmlStreamReader x(QByteArray::fromStdString(PartText(package, r.target))); !x.atEnd();)
                if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"comment")
                    notes.push_back(S(x.attributes().value(QLatin1String("ref"))));
        } else if (r.kind == "threadedComment") {
            add("threaded comments");
        } else if (r.kind == "table" && r.target != tableTaken) {
            add("tables");
        } else if (r.kind == "pivotTable") {
            add("pivot tables");
        } else if (r.kind == "drawing") {
            // A drawing part may be empty (some programs write one beside the notes).
            const std::map<std::string, int> e = Elements(PartText(package, r.target));
            charts = charts || e.count("chart") > 0;
            pictures = pictures || e.count("pic") > 0;
            // Connector lines (cxnSp) count as shapes. The three flags gather over all drawings,
            // so each kind is named once however many there are.
            shapes = shapes || e.count("sp") > 0 || e.count("cxnSp") > 0;
        }
    }
    if (!notes.empty())
        out.push_back((notes.size() == 1 ? "a note on " : "notes on ") + Places(notes));
    if (!hyperlinks.empty())
        out.push_back((hyperlinks.size() == 1 ? "a hyperlink on " : "hyperlinks on ") + Places(hyperlinks));
    // Several rules often share one range, so repeats are dropped, as are ranges never given.
    // "A1:A9", "" and "A1:A9" become " of A1:A9"; if none is left, the kind is named alone.
    auto ranges = [](const std::vector<std::string>& list) {
        std::vector<std::string> named;
        for (const std::string& r : list)
            if (!r.empty() && std::find(named.begin(), named.end(), r) == named.end())
                named.push_back(r);
        return named.empty() ? std::string() : " of " + Places(named);
    };
    if (!conditional.empty())
        out.push_back("conditional formatting" + ranges(conditional));
    if (!validation.empty())
        out.push_back("data validation" + ranges(validation));
    if (charts)
        out.emplace_back("charts");
    if (pictures)
        out.emplace_back("pictures");
    if (shapes)
        out.emplace_back("shapes");
    out.insert(out.end(), other.begin(), other.end());
    if (richText)
        out.emplace_back("texts formatted in parts of a cell");
    for (const std::string& f : FormatKinds(lostFormats))
        out.push_back(f);
    if (beyondCells > 0)
        out.push_back(Count(beyondCells) + (beyondCells == 1 ? " cell" : " cells") + " beyond the sheet's last row or column (from " +
                      firstBeyond + ")");
    ws.NotKept = std::move(out);
}

void ReadBookParts(const fs::path& package, const QByteArray& bookXml, const std::map<std::string, Relation>& bookRelations,
                   Worksheet::BookParts& out)
{
    // Results of an earlier read are dropped first, as links are appended below and would
    // otherwise shift in number.
    out = {};
    auto add = [&](const std::string& what) {
        if (std::find(out.notKept.begin(), out.notKept.end(), what) == out.notKept.end())
            out.notKept.push_back(what);
    };
    for (QXmlStreamReader x(bookXml); !x.atEnd();) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = x.attributes();
        if (x.name() == u"externalReference") {
            // A link to another workbook, kept whole: its part and the relationships that name
            // the other workbook.
            const auto r = bookRelations.find(S(a.value(QLatin1String("r:id"))));
            Worksheet::BookParts::Link link;
            if (r != bookRelations.end() && !r->second.external) {
                link.part = PartText(package, r->second.target);
                const size_t slash = r->second.target.rfind('/');
                // For "xl/externalLinks/externalLink1.xml" this reads
                // "xl/externalLinks/_rels/externalLink1.xml.rels". If the target has no slash,
                // npos + 1 wraps to 0, so the folder is empty and the whole target is the name.
                link.rels = PartText(package, r->second.target.substr(0, slash + 1) + "_rels/" + r->second.target.substr(slash + 1) + ".rels");
            }
            // One that cannot be read stays in its place in the count, naming nothing.
            if (link.part.empty())
                link.part = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<externalLink "
                            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>";
            // The position in this list is the link's number less one. Leaving out the second of
            // three links would turn the third into number 2, and formulas that refer to number 3
            // would lose their workbook.
            out.links.push_back(std::move(link));
        } else if (x.name() == u"workbookProtection") {
            for (const char* attr : {"lockStructure", "lockWindows"})
                if (IsOn(a.value(QLatin1String(attr))))
                    add("the protection of its structure");
            for (const char* attr : {"workbookPassword", "workbookHashValue"})
                if (!a.value(QLatin1String(attr)).isEmpty())
                    add("the protection of its structure");
        }
    }
    for (const auto& [id, r] : bookRelations) {
        if (r.kind == "vbaProject")
            add("macros");
        else if (r.kind == "connections")
            add("data connections");
        else if (r.kind == "slicerCache" || r.kind == "timelineCache")
            add("slicers");
    }
    // The document's properties as the user gives them (not those every program writes).
    for (QXmlStreamReader x(QByteArray::fromStdString(PartText(package, "docProps/core.xml"))); !x.atEnd();) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView n = x.name();
        // The name is tested before the text is read, and that order matters: reading the text of
        // the root element would run through the whole document and no property would be seen.
        if ((n == u"title" || n == u"subject" || n == u"keywords" || n == u"description" || n == u"category") &&
            !x.readElementText(QXmlStreamReader::SkipChildElements).trimmed().isEmpty())
            add("document properties (title, subject, keywords)");
    }
    if (Elements(PartText(package, "docProps/custom.xml")).count("property"))
        add("custom document properties");
}

// Expects a package that already holds the workbook's relationships and content types. With no
// links it touches nothing. A failure part of the way can leave link parts in the package and
// workbookXml already changed, so the caller should use neither after an error.
Status WriteLinks(const fs::path& package, const std::vector<Worksheet::BookParts::Link>& links, std::string& workbookXml)
{
    if (links.empty())
        return Status::Ok();
    auto put = [&](const std::string& part, const std::string& text, bool replace) {
        return AddPackagePart(package, part, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, replace);
    };
    auto text = [&](const std::string& part, std::string& out) {
        std::vector<uint8_t> bytes;
        // Unlike PartText this reports a failed read and sets no practical size limit: both texts
        // are written back whole, and starting from an empty one would wipe out the entries
        // already there.
        if (Status s = ReadPackagePart(package, part, bytes, std::numeric_limits<uint64_t>::max()); !s)
            return s;
        out.assign(bytes.begin(), bytes.end());
        return Status::Ok();
    };
    std::string rels, types;
    if (Status s = text("xl/_rels/workbook.xml.rels", rels); !s)
        return s;
    if (Status s = text("[Content_Types].xml", types); !s)
        return s;
    std::string list;
    for (size_t i = 0; i < links.size(); ++i) {
        // Parts are renumbered from 1 in list order, whatever they were called when read: links[0]
        // becomes externalLink1.xml with the id rIdLink1. The link's own relationships must follow
        // the same name to be found.
        const std::string n = std::to_string(i + 1);
        const std::string part = "xl/externalLinks/externalLink" + n + ".xml";
        if (Status s = put(part, links[i].part, false); !s)
            return s;
        if (!links[i].rels.empty())
            if (Status s = put("xl/externalLinks/_rels/externalLink" + n + ".xml.rels", links[i].rels, false); !s)
                return s;
        // Ids must be unique among the workbook's relationships, so whatever writes that part must
        // not use the form rIdLink1, rIdLink2 itself.
        const std::string id = "rIdLink" + n;
        // Looked up anew for each link, because the previous insertion has moved the closing tag.
        const size_t end = rels.rfind("</Relationships>");
        if (end == std::string::npos)
            return Status::Error("the workbook's relationships have no end");
        rels.insert(end, "<Relationship Id=\"" + id +
                             "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLink\" "
                             "Target=\"externalLinks/externalLink" + n + ".xml\"/>");
        const size_t typesEnd = types.rfind("</Types>");
        if (typesEnd == std::string::npos)
            return Status::Error("the package's content types have no end");
        types.insert(typesEnd, "<Override PartName=\"/" + part +
                                   "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.externalLink+xml\"/>");
        // The order of these entries defines the number by which formulas and names refer to each
        // link.
        list += "<externalReference r:id=\"" + id + "\"/>";
    }
    // After the list of sheets, before the names that count the links.
    const size_t sheetsEnd = workbookXml.find("</sheets>");
    if (sheetsEnd == std::string::npos)
        return Status::Error("the workbook part has no list of sheets");
    // 9 is the length of "</sheets>", so the list goes in directly behind that tag.
    workbookXml.insert(sheetsEnd + 9, "<externalReferences>" + list + "</externalReferences>");
    // The entries just inserted use the prefix r, which has no meaning unless the workbook part
    // declares it.
    if (workbookXml.find("xmlns:r=") == std::string::npos)
        return Status::Error("the workbook part names no relationships");
    // The two index parts are replaced last and once, when the entries for all links are in them;
    // the link parts they name are in the package by then.
    if (Status s = put("xl/_rels/workbook.xml.rels", rels, true); !s)
        return s;
    return put("[Content_Types].xml", types, true);
}

std::string NotKeptMessage(const std::vector<const Worksheet*>& sheets, const std::string& file)
{
    std::string list;
    // Sheets of one workbook can share the same FileParts. Remembering the pointers prints the
    // workbook's line once, under the first of its sheets in the list, rather than again for each
    // sheet.
    std::set<const Worksheet::BookParts*> books;
    for (const Worksheet* ws : sheets) {
        if (!ws->NotKept.empty()) {
            std::string kinds;
            for (size_t i = 0; i < ws->NotKept.size(); ++i)
                kinds += (i == 0 ? "" : "; ") + ws->NotKept[i];
            list += "\n- sheet \"" + ws->Name + "\": " + kinds;
        }
        if (ws->FileParts && !ws->FileParts->notKept.empty() && books.insert(ws->FileParts.get()).second) {
            std::string kinds;
            for (size_t i = 0; i < ws->FileParts->notKept.size(); ++i)
                kinds += (i == 0 ? "" : "; ") + ws->FileParts->notKept[i];
            list += "\n- the workbook: " + kinds;
        }
    }
    if (list.empty())
        return {};
    // The text explains the answers Yes, No and Cancel, so the dialog that shows it must offer
    // these three with these effects.
    return file + " holds what this worksheet does not keep; saving over it leaves out:" + list +
           "\n\nYes saves over it all the same; No saves the workbook under another name (Save As) and leaves this file as it "
           "is; Cancel saves nothing.";
}

} // namespace kel::sheet::bookparts
