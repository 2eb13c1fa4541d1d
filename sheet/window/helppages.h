#pragma once
// The help pages the spreadsheet window serves from the shipped help folder: the page listing
// the worksheet functions (made from the formula evaluator's own table) and a search of the pages.
#include <QString>
#include <string>
#include <vector>

namespace kel {

// The help page "functions.html": every worksheet function formulas can use, with its
// arguments and one line on what it gives, in the style of the other shipped pages.
std::string FunctionsHelpPage();

// The help pages of `folder` (its *.html files) whose title or text holds every word of
// `words` (letter case ignored), by title; nothing for no words.
struct HelpHit {
    QString file;  // the page's file name, such as "spreadsheet.html"
    QString title; // its title
};
std::vector<HelpHit> SearchHelpPages(const QString& folder, const QString& words);

} // namespace kel
