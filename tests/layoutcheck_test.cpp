// The layout check of the screenshot tests finds each kind of fault it is there for, and nothing
// in a window that shows everything whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "layoutcheck.h"

namespace kel {
namespace {

QApplication& App()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // static. The application is made on the first call and never deleted.
    static int argc = 1;
    static char name[] = "layoutcheck_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

bool Mentions(const std::vector<std::string>& problems, const std::string& what)
{
    for (const std::string& p : problems)
        if (p.find(what) != std::string::npos)
            return true;
    return false;
}

TEST(LayoutCheck, AWindowLaidOutByALayoutIsWhole)
{
    App();
    QWidget w;
    auto* box = new QVBoxLayout(&w);
    box->addWidget(new QLabel(QStringLiteral("A label that says a good deal")));
    box->addWidget(new QPushButton(QStringLiteral("OK")));
    // The stack hides the page that is not current, so the check passes over it as not visible.
    auto* stack = new QStackedWidget;
    stack->addWidget(new QLabel(QStringLiteral("first page")));
    stack->addWidget(new QLabel(QStringLiteral("second page")));
    box->addWidget(stack);
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(test::LayoutIsWhole(&w));
}

TEST(LayoutCheck, FindsEachFault)
{
    App();
    QWidget w;
    w.resize(300, 200);
    auto* a = new QPushButton(QStringLiteral("a"), &w);
    // Object names go into the problem texts, which is how the expectations below tell the
    // controls apart.
    a->setObjectName(QStringLiteral("first"));
    a->setGeometry(10, 10, 80, 30);
    auto* b = new QPushButton(QStringLiteral("b"), &w);
    b->setObjectName(QStringLiteral("second"));
    // Columns 60 to 89 and rows 20 to 39 fall in both buttons: an overlap of 30 x 20.
    b->setGeometry(60, 20, 80, 30);                 // over the first
    auto* out = new QPushButton(QStringLiteral("c"), &w);
    out->setObjectName(QStringLiteral("outside"));
    out->setGeometry(250, 150, 80, 30);             // past the right and bottom edges
    auto* cut = new QLabel(QStringLiteral("This text needs far more room than it has"), &w);
    cut->setObjectName(QStringLiteral("cut"));
    // Without word wrap the text is measured unbroken against the label's 40 pixels, with one
    // pixel of slack.
    cut->setGeometry(10, 100, 40, 20);
    auto* hidden = new QPushButton(QStringLiteral("hidden"), &w);
    hidden->setGeometry(0, 0, 500, 500);
    hidden->hide();                                 // not shown: not looked at
    // What a scrolled area holds may be larger than its viewport.
    auto* area = new QScrollArea(&w);
    area->setGeometry(150, 60, 100, 60);
    auto* inner = new QLabel(QStringLiteral("wide content"));
    // Far larger than the 100 x 60 area, yet no fault: the inside-the-parent rule is skipped for
    // children of a viewport.
    inner->setMinimumSize(400, 400);
    area->setWidget(inner);
    w.show();
    QApplication::processEvents();

    const std::vector<std::string> problems = test::LayoutProblems(&w);
    // One overlap, one control outside its parent, one cut label. The exact count also proves that
    // the hidden button and the scrolled label add nothing.
    EXPECT_EQ(problems.size(), 3u);
    EXPECT_TRUE(Mentions(problems, "first [QPushButton]") && Mentions(problems, "overlap")) << problems.size();
    EXPECT_TRUE(Mentions(problems, "outside [QPushButton]") && Mentions(problems, "runs outside")) << problems.size();
    EXPECT_TRUE(Mentions(problems, "label cut")) << problems.size();
    EXPECT_FALSE(test::LayoutIsWhole(&w, "broken"));
}

} // namespace
} // namespace kel
