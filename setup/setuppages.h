#pragma once
// The set-up pages as widgets, for the start window to host. Each widget mirrors one control of
// the SetupForm's model (objectName = the control's form name, "optx(80)" for array members);
// a user edit goes through the model's setters, so it raises the same handlers as a change
// made from code, and every change of the model is shown at once.
//
// With the page logic given, the pages also show what only the logic knows (the colours of the
// index-selection grid, the Complex page's sub-tabs and the custom-bonus button) and send the
// grid clicks and checked edits to it. The logic adds controls of its own to the model, so it
// must exist before the pages are built: hence it is a constructor argument.
#include <QWidget>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "setup/setupform.h"

class QTabWidget;
class QStackedWidget;
class QLabel;
class QGroupBox;
class QTableWidget;
class QPushButton;

namespace kel::setup {

class PageLogic;
class ColourTabWidget;

class SetupPages : public QWidget {
    Q_OBJECT
public:
    explicit SetupPages(SetupForm& form, QWidget* parent = nullptr);
    // The pages of a form whose page logic is attached; `logic` must outlive the pages.
    SetupPages(SetupForm& form, PageLogic& logic, QWidget* parent = nullptr);
    ~SetupPages() override;

    SetupForm& form() { return form_; }
    QTabWidget* pageTabs() const { return vtab1_; }
    // Puts a page that another part of the window owns (the archive page, for one) at its place.
    void installPage(int index, QWidget* page, const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void captionChanged(const QString& caption);
    void helpContextChanged(int id);

private:
    // A frame of controls on a page: a group box, or the page's own area for ungrouped controls.
    struct Frame {
        QWidget* box = nullptr; // the QGroupBox; null for the ungrouped area
        std::string panel;      // the model's frame panel that shows or hides the whole box
        std::vector<std::string> members;
    };

    void build();
    QWidget* makeWidget(const Control& c);
    void buildPage(int page, QWidget* host);
    void placeRows(QWidget* frame, const std::vector<std::vector<std::string>>& rows);
    void sync(const std::string& key);
    void syncGrid(QTableWidget* t, const Control& c);
    void syncCover();
    void syncAttention();
    void syncComplexTabs();
    void gridClicked(const std::string& name, int row, int col);
    void gridEdited(const std::string& name, int row, int col, const QString& text, bool checkable, bool checked);
    // Shown when the control, every frame panel around it and its label panel are visible.
    bool shown(const std::string& key) const;
    void applyVisibility(const std::string& key);
    void refreshFrame(size_t frame);
    // True when the control is hidden only by the simulator type: it keeps its room, so a
    // change of simulator does not move the controls around it.
    bool keepsRoom(const std::string& key) const;

    SetupForm& form_;
    SetupModel& model_;
    PageLogic* logic_ = nullptr;
    QTabWidget* vtab1_ = nullptr;
    ColourTabWidget* vtabd_ = nullptr;
    std::map<std::string, QWidget*> widgets_;
    std::map<std::string, QLabel*> labels_;
    std::map<int, QStackedWidget*> seatStacks_; // Playing, Betting, TC Calc: controls or pnlres
    std::map<int, QWidget*> coverSlots_;
    QWidget* pnlres_ = nullptr;
    std::vector<Frame> frames_;
    std::map<std::string, size_t> frameOf_;                     // control key -> its frame
    std::map<std::string, std::vector<std::string>> wrappedBy_; // control key -> panels around it
    std::map<std::string, std::vector<std::string>> panelShows_; // panel key -> the controls it governs
    std::map<std::string, std::vector<size_t>> panelFrames_;     // panel key -> the frames it is
    std::map<std::string, bool> lastShown_;
    std::set<std::string> simMasked_; // controls and panels the simulator type shows or hides
    int observer_ = 0;
};

} // namespace kel::setup
