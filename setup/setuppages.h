#pragma once
// The set-up pages as widgets, for the start window to host. Each widget mirrors one control of
// the SetupForm's model (objectName = the control's form name, "optx(80)" for array members);
// a user edit goes through the model's setters, so it raises the same handlers as a change
// made from code, and every change of the model is shown at once.
#include <QWidget>

#include <map>
#include <string>

#include "setup/setupform.h"

class QTabWidget;
class QStackedWidget;
class QLabel;

namespace kel::setup {

class SetupPages : public QWidget {
    Q_OBJECT
public:
    explicit SetupPages(SetupForm& form, QWidget* parent = nullptr);
    ~SetupPages() override;

    SetupForm& form() { return form_; }
    QTabWidget* pageTabs() const { return vtab1_; }
    // Puts a page that another part of the window owns (the archive page, for one) at its place.
    void installPage(int index, QWidget* page, const QString& title);

signals:
    void captionChanged(const QString& caption);
    void helpContextChanged(int id);

private:
    QWidget* makeWidget(const Control& c);
    void buildPage(int page, QWidget* host);
    void sync(const std::string& key);
    void syncCover();

    SetupForm& form_;
    SetupModel& model_;
    QTabWidget* vtab1_ = nullptr;
    QTabWidget* vtabd_ = nullptr;
    std::map<std::string, QWidget*> widgets_;
    std::map<std::string, QLabel*> labels_;
    std::map<int, QStackedWidget*> seatStacks_; // Playing, Betting, TC Calc: controls or pnlres
    std::map<int, QWidget*> coverSlots_;
    QWidget* pnlres_ = nullptr;
    int observer_ = 0;
};

} // namespace kel::setup
