#pragma once
// The strategy window tests' dialog service: every message and question is recorded, and the
// questions are answered with `yes`.
#include <QString>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace kel::test {

struct FakeDialogs : DialogService {
    std::vector<std::string> messages, questions;
    bool yes = true;
    void message(QWidget*, const QString& text) override { messages.push_back(text.toStdString()); }
    void information(QWidget*, const QString&, const QString& text) override { messages.push_back(text.toStdString()); }
    void warning(QWidget*, const QString&, const QString& text) override { messages.push_back(text.toStdString()); }
    bool question(QWidget*, const QString&, const QString& text) override
    {
        questions.push_back(text.toStdString());
        return yes;
    }
    std::string last() const { return messages.empty() ? std::string() : messages.back(); }
};

} // namespace kel::test
