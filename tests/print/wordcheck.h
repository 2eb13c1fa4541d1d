#pragma once
// Words a laid-out report cut inside: every text line on the pages must be made of whole words of
// the texts the report handed over (paragraphs, table cells, the page frame), or of the pieces a
// word may break into after a "/" or "-" ("Win/" over "Lose"). Anything else is a cut word.
#include <set>
#include <string>
#include <vector>

#include "print/document.h"

namespace kel::test {

namespace wordcheck_detail {

inline std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> out;
    std::string w;
    for (char c : text) {
        if (c == ' ' || c == '\r' || c == '\n') {
            if (!w.empty())
                out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty())
        out.push_back(w);
    return out;
}

// A word and every run of its pieces (split after "/" or "-" inside it).
inline void AddWord(std::set<std::string>& allowed, const std::string& word)
{
    std::vector<std::string> pieces(1);
    for (size_t c = 0; c < word.size(); ++c) {
        pieces.back() += word[c];
        if ((word[c] == '/' || word[c] == '-') && c > 0 && c + 1 < word.size())
            pieces.emplace_back();
    }
    for (size_t a = 0; a < pieces.size(); ++a) {
        std::string run;
        for (size_t b = a; b < pieces.size(); ++b)
            allowed.insert(run += pieces[b]);
    }
}

} // namespace wordcheck_detail

// The text lines of `doc` that hold a word cut inside, each with its page ("p3: Insur").
inline std::vector<std::string> CutWords(const kel::rep::ReportDocument& doc)
{
    using namespace wordcheck_detail;
    std::set<std::string> allowed;
    auto addText = [&](const std::string& text) {
        for (const std::string& w : Words(text))
            AddWord(allowed, w);
    };
    for (const kel::rep::Call& c : doc.calls()) {
        if (c.op == "paragraph") {
            addText(c.arg);
        } else if (c.op == "table") {
            for (const auto& row : kel::rep::ParseTableString(c.arg).rows)
                for (const std::string& cell : row)
                    addText(cell);
        } else if (c.op == "header" || c.op == "footer") {
            for (int p = doc.firstPageNumber(); p < doc.firstPageNumber() + doc.pageCount(); ++p) {
                const kel::rep::FrameParts parts = kel::rep::SplitFrame(c.arg, p);
                addText(parts.left + " " + parts.centre + " " + parts.right);
            }
        }
    }
    std::vector<std::string> cut;
    for (size_t p = 0; p < doc.pages().size(); ++p)
        for (const kel::rep::DrawOp& o : doc.pages()[p].ops)
            if (o.kind == kel::rep::DrawOp::Text)
                for (const std::string& w : Words(o.text))
                    if (!allowed.count(w))
                        cut.push_back("p" + std::to_string(p + 1) + ": " + w + " (in \"" + o.text + "\")");
    return cut;
}

} // namespace kel::test
