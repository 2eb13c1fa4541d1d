#pragma once
// The dialog service of a window test: it answers every question and file dialog as the test
// sets it up, and keeps what the windows said.
#include <QPrinter>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace kel::test {

struct FakeDialogs : DialogService {
    std::vector<std::string> messages, questions;
    bool yes = true;            // the answer to every question
    QString openPath, savePath; // the file dialogs' answers; empty: cancelled
    AbortAnswer answer = AbortAnswer::Continue; // the answer to every abort question
    std::vector<std::string> abortQuestions;

    void message(QWidget*, const QString& text) override { messages.push_back(text.toStdString()); }
    void information(QWidget*, const QString&, const QString& text) override { messages.push_back(text.toStdString()); }
    void warning(QWidget*, const QString&, const QString& text) override { messages.push_back(text.toStdString()); }
    AbortAnswer abortQuestion(QWidget*, const QString& text) override
    {
        abortQuestions.push_back(text.toStdString());
        return answer;
    }
    bool question(QWidget*, const QString&, const QString& text) override
    {
        questions.push_back(text.toStdString());
        return yes;
    }
    bool questionDefaultNo(QWidget* owner, const QString& title, const QString& text) override
    {
        return question(owner, title, text);
    }
    int yesNoCancel = 1; // the answer to every Yes/No/Cancel question
    int questionYesNoCancel(QWidget*, const QString&, const QString& text) override
    {
        questions.push_back(text.toStdString());
        return yesNoCancel;
    }
    // The file type chosen in a save dialog that offers several; empty: the one shown first.
    QString saveType;
    // Where the last open and save dialogs started.
    QString openFolder, saveFolder;
    QString openFileName(QWidget*, const QString&, const QString& folder, const QString&) override
    {
        openFolder = folder;
        return openPath;
    }
    QString saveFileName(QWidget*, const QString&, const QString& suggested, const QString&) override
    {
        saveFolder = suggested;
        return savePath;
    }
    QString saveFileNameOfType(QWidget*, const QString&, const QString& suggested, const QString&, QString& type) override
    {
        saveFolder = suggested;
        if (!saveType.isEmpty())
            type = saveType;
        return savePath;
    }
    // The print dialog: the test's PDF file is chosen (the choice where no printer is installed);
    // an empty path cancels. Every title the dialog was asked with is kept.
    QString printPdf;
    std::vector<std::string> printTitles;
    int printDialogs = 0;
    bool print(QWidget*, QPrinter& printer) override
    {
        ++printDialogs;
        printTitles.push_back(printer.docName().toStdString());
        if (printPdf.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printPdf);
        return true;
    }
    // The page set-up: accepted with the orientation the test sets.
    QPageLayout::Orientation pageOrientation = QPageLayout::Portrait;
    int pageSetups = 0;
    bool pageSetup(QWidget*, QPrinter& printer) override
    {
        ++pageSetups;
        printer.setPageOrientation(pageOrientation);
        return true;
    }

    std::string last() const { return messages.empty() ? std::string() : messages.back(); }
    bool said(const std::string& m) const { return std::find(messages.begin(), messages.end(), m) != messages.end(); }
};

} // namespace kel::test
