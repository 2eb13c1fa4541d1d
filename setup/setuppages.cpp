/*
 * Builds the Qt widgets for the set-up controls and keeps them in step with the model in both
 * directions. build makes the pages, buildPage sorts a page's controls into frames and rows, and
 * makeWidget creates a widget and wires its edits to the model. The model answers with the key of
 * what changed, and sync writes that state into the widget with signals blocked, so it does not
 * come back as an edit. Visibility takes its own path through applyVisibility and refreshFrame.
 * The lookup maps filled while building must be ready before the observer is registered. Colours
 * and entry checks come from an optional PageLogic.
 */
#include "setup/setuppages.h"

#include <algorithm>
#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "setup/masks.h"
#include "setup/pagelogic.h"
#include "setup/pagewidgets.h"
#include "ui/rangespinbox.h"

namespace kel::setup {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Captions are plain text: an ampersand shows as itself, not as a shortcut mark.
QString Caption(const std::string& s) { return Q(s).replace("&", "&&"); }

// An empty caption gives one empty title, not an empty list, which agrees with the model's
// tabCount.
QStringList Titles(const std::string& caption) { return Q(caption).split('|'); }

// The hand list's table column holds an index-table code and shows it by name.
class IndexKindDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The one list serves both display and editor. The codes have gaps (there is no 2 or 3), so a
    // position in the box is not the code: "Soft H/S" stands at position 2 but has code 4.
    static const std::vector<std::pair<int, QString>>& Entries()
    {
        static const std::vector<std::pair<int, QString>> e = {{0, "- - - Select - - -"}, {1, "Hard DD"},
                                                               {4, "Soft H/S"}, {5, "Surrender"},
                                                               {6, "Hard H/S"}, {7, "Insurance"}};
        return e;
    }
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        bool ok = false;
        int code = value.toString().toInt(&ok);
        // Text that is not a number, such as a heading, or a code without an entry is shown as it
        // stands.
        for (const auto& [k, label] : Entries())
            if (ok && k == code)
                return label;
        return QStyledItemDelegate::displayText(value, locale);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        // The code travels as the item's data, and the two methods below go by it rather than by
        // position.
        for (const auto& [k, label] : Entries())
            box->addItem(label, k);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // An empty cell reads as 0 and opens on the "Select" entry. An unlisted code finds nothing
        // and leaves the box without a choice; setModelData then writes nothing and the cell keeps
        // its code.
        box->setCurrentIndex(box->findData(index.data(Qt::EditRole).toString().toInt()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        if (box->currentIndex() >= 0)
            model->setData(index, QString::number(box->currentData().toInt()), Qt::EditRole);
    }
};

bool IsSeatPage(int page) { return page == kPlayingPage || page == kBettingPage || page == kTcCalcPage; }

// Any page other than Playing or Betting gives "VTab9", so ask IsSeatPage first.
const char* SeatTabsOf(int page)
{
    return page == kPlayingPage ? "vtab3" : page == kBettingPage ? "vtab5" : "VTab9";
}

// Tab rows that the pages place themselves rather than as a row of a frame.
bool IsPageTabs(const Control& c) { return c.kind == CtlKind::Tabs && c.group.empty(); }

struct Key {
    const char* name;
    int index;
};

// Panels of the model that frame a whole group box of the view.
struct FrameGroup {
    Key panel;
    int page;
    const char* group;
};
// buildPage matches these by page and group text. The text must equal the group of the declared
// controls exactly, or the frame no longer follows its panel.
const FrameGroup kFrameGroups[] = {
    {{"SSPanel2", 10}, kConfigPage, "Data Collection"},
    {{"SSPanel2", 6}, kTcCalcPage, "Count Recalculations"},
    {{"SSPanel2", 5}, kTcCalcPage, "True Count Divisor"},
    {{"SSPanel2", 8}, kTcCalcPage, "Deck Estimate"},
    {{"SSPanel2", 4}, kTcCalcPage, "Deck Estimation Resolution"},
    {{"SSPanel2", 17}, kTcCalcPage, "Custom TC Calc"},
    {{"Panel3D5", 19}, kIndexesPage, "Index Selection Tables"},
    {{"Panel3D5", 20}, kIndexesPage, "Strategy"},
    {{"Panel3D5", 21}, kIndexesPage, "Composition Dependent Indexes"},
    {{"Panel3D5", 22}, kIndexesPage, "Indexes"},
    {{"Panel3D5", 29}, kIndexesPage, "Table Sets"},
};

// Panels that frame part of a group, or carry the label of one control: hidden, they hide the
// controls they govern.
struct Governs {
    Key panel;
    std::vector<Key> controls;
};
// A control may stand under several panels, as sp(10) does under SSPanel2(13) and Panel3D3(0); it
// shows only while all of them are visible. Keys without a declared panel or a built widget are
// skipped by build.
const std::vector<Governs>& GovernedControls()
{
    static const std::vector<Governs> g = {
        {{"SSPanel2", 13}, {{"sp", 0}, {"sp", 10}, {"Panel3D8", -1}, {"Panel3D9", -1}, {"optnr", -1}, {"sp", 13},
                            {"optrox", -1}, {"sp", 16}}},
        {{"Panel3D5", 16}, {{"optx", 17}, {"optx", 18}}},
        {{"SSPanel2", 0}, {{"sp", 7}, {"OptTenSC", -1}, {"optPeekRL", 0}, {"optPeekRL", 1}, {"optvary", -1}}},
        {{"Panel3D5", 0}, {{"sp", 9}}},
        {{"Panel3D5", 1}, {{"sp", 5}}},
        {{"Panel3D5", 3}, {{"sp", 82}}},
        {{"Panel3D5", 5}, {{"sp", 3}}},
        {{"Panel3D5", 9}, {{"sp", 14}}},
        {{"Panel3D6", 2}, {{"sp", 6}}},
        {{"Panel3D6", 3}, {{"sp", 7}}},
        {{"Panel3D6", 5}, {{"sp", 13}}},
        {{"Panel3D6", 6}, {{"pnlh", -1}}},
        {{"Panel3D6", 7}, {{"Panel3D9", -1}}},
        {{"Panel3D6", 8}, {{"sp", 16}}},
        {{"Panel3D3", 0}, {{"sp", 10}}},
        {{"Panel3D3", 1}, {{"Panel3D8", -1}}},
        {{"Label1", 6}, {{"pnlbbbased", -1}}},
        {{"SSPanel1", 0}, {{"cmddefinebet", -1}, {"Command3D3", 0}, {"Command3D3", 1}, {"cmdMultB", -1}}},
    };
    return g;
}

// Widths in pixels of the boxes that hold a number, a name or a short value.
int TextWidth(const Control& c)
{
    if (c.name == "BonusP")
        return 70;
    // A box without a limit has maxLength 0 and so gets the narrow width.
    return c.maxLength > 14 ? 220 : 100;
}

int PanelWidth(const Control& c)
{
    if (c.name == "Panel3D8" || c.name == "Panel3D9" || c.name == "pnlh")
        return 70;
    return 240;
}

bool FramedPanel(const Control& c)
{
    // The rfind from position 0 tests for names that begin with "pnl".
    return !c.label.empty() || c.name.rfind("pnl", 0) == 0 || c.name == "SSPanel10" || c.name == "Panel3D8" ||
           c.name == "Panel3D9";
}

// Twips of the grid's design into pixels, never narrower than its widest text.
int ColumnPixels(int twips, int textWidth) { return std::max(twips / 15, textWidth + 10); }

// The colour is packed as 0xRRGGBB, with red in the high byte.
QColor FromRgb(uint32_t rgb) { return QColor(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF)); }

QColor CellBrush(CellColour c)
{
    switch (c) {
    case CellColour::Green: return FromRgb(kGreenRgb);
    case CellColour::Red: return FromRgb(kRedRgb);
    case CellColour::Grey: return FromRgb(kGreyRgb);
    case CellColour::Plain: break;
    }
    // An invalid colour stands for "no colour of its own"; syncGrid then uses the palette's base
    // colour.
    return {};
}

// Used both for the rows and for the fixed height of the grids without a scroll bar, so rows and
// height must go on sharing it or the last rows are cut off.
constexpr int kRowHeight = 22;

} // namespace

SetupPages::SetupPages(SetupForm& form, QWidget* parent) : QWidget(parent), form_(form), model_(form.model())
{
    build();
}

// logic_ is set before build runs, because build ends by syncing the controls, and that already
// asks logic_ for colours and widths.
SetupPages::SetupPages(SetupForm& form, PageLogic& logic, QWidget* parent)
    : QWidget(parent), form_(form), model_(form.model()), logic_(&logic)
{
    build();
}

void SetupPages::build()
{
    setObjectName("SetupPages");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    vtab1_ = new QTabWidget(this);
    vtab1_->setObjectName("vtab1");
    outer->addWidget(vtab1_);

    // The message panel that covers a seat page on the "Other Players" tab, with the general
    // strategy of the other players in it. It moves to whichever seat page is shown.
    pnlres_ = new QFrame(this);
    static_cast<QFrame*>(pnlres_)->setFrameShape(QFrame::StyledPanel);
    auto* resLayout = new QVBoxLayout(pnlres_);
    auto* resText = new QLabel;
    resText->setObjectName("pnlres");
    resText->setWordWrap(true);
    // This label is not made by makeWidget, so it is entered by hand; sync finds it here and
    // writes the panel's text into it.
    widgets_["pnlres"] = resText;
    resLayout->addWidget(resText);
    QWidget* other = makeWidget(model_.get("cmbOther"));
    resLayout->addWidget(other, 0, Qt::AlignLeft);
    resLayout->addStretch(1);

    const QStringList titles = Titles(model_.text("vtab1"));
    for (int p = 0; p < kPageCount; ++p) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* host = new QWidget;
        buildPage(p, host);
        scroll->setWidget(host);
        // A page is added even when the caption has no title for it, so that tab positions stay
        // equal to the Page numbers.
        vtab1_->addTab(scroll, p < titles.size() ? titles[p].trimmed() : QString());
    }
    // Pages 6 to 8 belong to other parts of the window and stay hidden until installed.
    for (int p = 6; p <= 8; ++p)
        vtab1_->setTabVisible(p, false);

    // The panels that show or hide controls and frames.
    for (const Governs& g : GovernedControls()) {
        // shown looks these panels up with byKey, which throws for an unknown key, so only
        // declared panels may enter the maps.
        if (!model_.has(g.panel.name, g.panel.index))
            continue;
        const std::string panel = ControlKey(g.panel.name, g.panel.index);
        for (const Key& k : g.controls) {
            const std::string key = ControlKey(k.name, k.index);
            if (!widgets_.count(key))
                continue;
            // The relation is kept both ways: sync goes from a changed panel to its controls,
            // shown from a control to the panels around it.
            panelShows_[panel].push_back(key);
            wrappedBy_[key].push_back(panel);
        }
    }
    for (size_t i = 0; i < frames_.size(); ++i)
        if (!frames_[i].panel.empty())
            panelFrames_[frames_[i].panel].push_back(i);
    // The controls the simulator type can hide. keepsRoom reads this set, so that switching the
    // type leaves gaps instead of moving the layout.
    for (const MaskRow& r : SimTypeMask())
        simMasked_.insert(ControlKey(std::string(r.name), r.index));

    // Connected only after the tabs are added: the first tab added becomes current and would
    // signal a page change while the window is half built.
    connect(vtab1_, &QTabWidget::currentChanged, this, [this](int idx) { model_.userSelectTab("vtab1", idx); });
    observer_ = model_.observe([this](const std::string& key) { sync(key); });
    for (const std::string& key : model_.order())
        sync(key);
    sync("pnlres");
    // A last pass over the frames, now that lastShown_ has an answer for their members. During the
    // loop above, members not yet synced counted as shown.
    for (size_t i = 0; i < frames_.size(); ++i)
        refreshFrame(i);
}

SetupPages::~SetupPages()
{
    // The observer's lambda holds `this`, so it has to leave the model before the widget goes. The
    // model must outlive this view.
    model_.unobserve(observer_);
}

void SetupPages::installPage(int index, QWidget* page, const QString& title)
{
    if (index < 0 || index >= vtab1_->count())
        return;
    // Taking a tab out and putting one in moves the current index. Unblocked, these steps would
    // reach the model as page changes by the user.
    QSignalBlocker block(vtab1_);
    int current = vtab1_->currentIndex();
    // removeTab does not delete the page, so its pointer is fetched first and deleted here. The
    // replaced page must not hold widgets of model controls, as widgets_ would keep pointers to
    // them.
    QWidget* old = vtab1_->widget(index);
    vtab1_->removeTab(index);
    delete old;
    vtab1_->insertTab(index, page, title);
    vtab1_->setTabVisible(index, true);
    // The number of tabs is the same again, so the old index points to the same page.
    vtab1_->setCurrentIndex(current);
}

void SetupPages::buildPage(int page, QWidget* host)
{
    auto* pageLayout = new QVBoxLayout(host);
    QVBoxLayout* contentLayout = pageLayout;

    if (IsSeatPage(page)) {
        const char* tabsName = SeatTabsOf(page);
        pageLayout->addWidget(makeWidget(model_.get(tabsName)));
        auto* stack = new QStackedWidget;
        auto* content = new QWidget;
        contentLayout = new QVBoxLayout(content);
        contentLayout->setContentsMargins(0, 0, 0, 0);
        auto* slot = new QWidget;
        // The slot gets its empty layout now, because syncCover adds the cover panel through
        // slot->layout().
        new QVBoxLayout(slot);
        // The order counts: syncCover takes index 0 as the page's controls and index 1 as the
        // cover.
        stack->addWidget(content);
        stack->addWidget(slot);
        pageLayout->addWidget(stack, 1);
        seatStacks_[page] = stack;
        coverSlots_[page] = slot;
    }

    // Sub-tabs of the Complex page.
    std::map<int, QGridLayout*> frameGrids;
    // frameGrids is keyed by sub-tab number on the Complex page, and by -1 on the others, which
    // have one grid.
    if (page == kComplexPage) {
        vtabd_ = new ColourTabWidget;
        vtabd_->setObjectName("VTABD");
        widgets_["VTABD"] = vtabd_;
        const QStringList subs = Titles(model_.text("VTABD"));
        for (int i = 0; i < subs.size(); ++i) {
            auto* w = new QWidget;
            frameGrids[i] = new QGridLayout(w);
            vtabd_->addTab(w, subs[i]);
        }
        connect(vtabd_, &QTabWidget::currentChanged, this, [this](int i) {
            // Qt reports -1 when no tab is left, which is not a choice by the user.
            if (i >= 0)
                model_.userSelectTab("VTABD", i);
        });
        contentLayout->addWidget(vtabd_, 1);
    } else {
        frameGrids[-1] = new QGridLayout;
        contentLayout->addLayout(frameGrids[-1]);
    }

    // The page's controls by frame (in order of first appearance) and by row within a frame.
    struct Pending {
        int subTab;
        std::string group;
        std::vector<std::vector<std::string>> rows;
    };
    std::vector<Pending> pending;
    for (const std::string& key : model_.order()) {
        const Control& c = model_.byKey(key);
        // Left out are the page's own tab rows, placed separately, and the two controls that live
        // in the cover panel.
        if (c.page != page || IsPageTabs(c) || key == "pnlres" || key == "cmbOther")
            continue;
        auto it = std::find_if(pending.begin(), pending.end(),
                               [&](const Pending& p) { return p.subTab == c.subTab && p.group == c.group; });
        if (it == pending.end()) {
            pending.push_back({c.subTab, c.group, {}});
            it = pending.end() - 1;
        }
        // The first control of a frame opens a row even if it is marked sameRow, since the control
        // before it may stand in another frame; without that, back() below would read an empty
        // list.
        if (!c.sameRow || it->rows.empty())
            it->rows.emplace_back();
        it->rows.back().push_back(key);
    }

    std::map<int, int> placed;
    std::map<int, std::array<QVBoxLayout*, 2>> frameColumns;
    // The frames in the order Tab visits them: the ungrouped controls at the top of the page, then
    // per sub-tab down the left column and down the right one.
    std::vector<size_t> ungrouped;
    std::map<int, std::array<std::vector<size_t>, 2>> columnFrames;
    for (const Pending& p : pending) {
        Frame f;
        QWidget* frameWidget = nullptr;
        if (p.group.empty()) {
            frameWidget = new QWidget;
            // Position 0 puts ungrouped controls above the grid or sub-tabs, which are already in
            // the layout.
            contentLayout->insertWidget(0, frameWidget);
        } else {
            auto* box = new QGroupBox(Caption(p.group));
            box->setObjectName(Q("frame:" + p.group));
            f.box = box;
            frameWidget = box;
            for (const FrameGroup& g : kFrameGroups)
                if (g.page == page && p.group == g.group && model_.has(g.panel.name, g.panel.index))
                    f.panel = ControlKey(g.panel.name, g.panel.index);
        }
        for (const auto& row : p.rows)
            for (const std::string& key : row) {
                f.members.push_back(key);
                // The frame is not stored yet, so the current size is the index it gets a few
                // lines below.
                frameOf_[key] = frames_.size();
            }
        const size_t frameIndex = frames_.size();
        // The frame is stored as a copy, so its box, panel and members have to be complete by now.
        frames_.push_back(f);
        placeRows(frameWidget, p.rows);
        if (f.box) {
            // Frames alternate between two columns; each column stacks its own frames, so a short
            // frame beside a tall one leaves no gap above the next frame of its column.
            const int sub = frameGrids.count(p.subTab) ? p.subTab : frameGrids.begin()->first;
            auto& cols = frameColumns[sub];
            if (!cols[0]) {
                for (int i = 0; i < 2; ++i) {
                    cols[i] = new QVBoxLayout;
                    frameGrids[sub]->addLayout(cols[i], 0, i);
                }
            }
            // Counted per sub-tab: frames 0, 2 and 4 go to the left column, 1 and 3 to the right.
            const int n = placed[sub]++;
            cols[n % 2]->addWidget(f.box);
            columnFrames[sub][n % 2].push_back(frameIndex);
        } else {
            ungrouped.push_back(frameIndex);
        }
    }
    std::vector<size_t> tabOrder = ungrouped;
    for (const auto& [sub, cols] : columnFrames)
        for (const std::vector<size_t>& col : cols)
            tabOrder.insert(tabOrder.end(), col.begin(), col.end());
    QWidget* previous = nullptr;
    for (size_t i : tabOrder)
        for (const std::string& key : frames_[i].members) {
            QWidget* w = widgets_.at(key);
            // Widgets that Tab does not reach, such as captions, are left out, so that the chain
            // links focusable neighbours directly.
            if (!(w->focusPolicy() & Qt::TabFocus))
                continue;
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    for (auto& [sub, cols] : frameColumns)
        for (QVBoxLayout* col : cols)
            col->addStretch(1);
    for (auto& [sub, grid] : frameGrids) {
        // Row 1 is empty and takes the spare height, which keeps the frames at the top.
        grid->setRowStretch(1, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
    }
    // On the Complex page the tab widget itself already takes the spare height.
    if (page != kComplexPage)
        contentLayout->addStretch(1);
}

void SetupPages::placeRows(QWidget* frame, const std::vector<std::vector<std::string>>& rows)
{
    // A label column, then the controls; controls that share a row go to the columns after it,
    // so the boxes of a frame line up under one another.
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(8);
    int usedColumns = 2;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& row = rows[static_cast<size_t>(r)];
        int col = 0;
        for (const std::string& key : row) {
            const Control& c = model_.byKey(key);
            QWidget* w = makeWidget(c);
            // Check boxes, options and buttons draw their caption themselves; the other kinds need
            // a label beside them.
            const bool labelled = !c.label.empty() && c.kind != CtlKind::Check && c.kind != CtlKind::Option &&
                                  c.kind != CtlKind::Button;
            if (c.name == "cmbTCR")
                col = std::max(col, 2); // the resolutions stand in one column
            if (labelled) {
                auto* label = new QLabel(Q(c.label).trimmed());
                label->setBuddy(w);
                // Remembered so that applyVisibility hides the label together with its control.
                labels_[key] = label;
                grid->addWidget(label, r, col++);
            }
            // A control alone on its row without a label spans the columns (-1 means up to the
            // last), so a long caption does not widen the label column. usedColumns is not
            // affected by it.
            if (row.size() == 1 && !labelled) {
                grid->addWidget(w, r, 0, 1, -1, Qt::AlignLeft | Qt::AlignVCenter);
                continue;
            }
            grid->addWidget(w, r, col++, Qt::AlignLeft | Qt::AlignVCenter);
        }
        usedColumns = std::max(usedColumns, col);
    }
    // The column after the last one used takes the spare width, so the boxes stay close to their
    // labels.
    grid->setColumnStretch(usedColumns, 1);
}

QWidget* SetupPages::makeWidget(const Control& c)
{
    const std::string key = ControlKey(c.name, c.index);
    // The lambdas below outlive this call, so they capture copies of the name and index rather
    // than the Control.
    const std::string name = c.name;
    const int index = c.index;
    QWidget* w = nullptr;
    switch (c.kind) {
    case CtlKind::Check: {
        auto* b = new QCheckBox(Caption(c.label));
        connect(b, &QCheckBox::toggled, this, [this, name, index](bool on) { model_.setChecked(name, index, on); });
        w = b;
        break;
    }
    case CtlKind::Option: {
        auto* b = new QRadioButton(Caption(c.label));
        b->setAutoExclusive(false); // the model keeps the group; it may have none selected
        connect(b, &QRadioButton::clicked, this, [this, name, index, key](bool on) {
            if (on)
                model_.select(name, index);
            else
                sync(key); // clicking the selected option leaves it selected
        });
        w = b;
        break;
    }
    case CtlKind::Spin: {
        auto* s = new RangeSpinBox;
        s->setRange(c.min, c.max);
        s->setMinimumWidth(72); // one width for the spinners of a frame, whatever their range
        // If the model refuses the value, the box already shows it; sync puts the model's value
        // back.
        connect(s, &QSpinBox::valueChanged, this, [this, name, index, key](int v) {
            if (!model_.setSpin(index, v, name))
                sync(key);
        });
        // SpinTyped gives the user the message with the range, then sync restores the number the
        // model kept.
        connect(s, &RangeSpinBox::outOfRange, this, [this, name, index, key](qlonglong v) {
            form_.SpinTyped(name, index, v);
            sync(key);
        });
        w = s;
        break;
    }
    case CtlKind::Combo: {
        auto* b = new QComboBox;
        for (const std::string& item : c.items)
            b->addItem(Q(item));
        // Connected after the items are added: the first item makes the box choose index 0, which
        // would otherwise overwrite the model's choice.
        connect(b, &QComboBox::currentIndexChanged, this, [this, name, index](int i) { model_.setListIndex(name, index, i); });
        w = b;
        break;
    }
    case CtlKind::Text: {
        auto* e = new QLineEdit;
        if (c.maxLength > 0)
            e->setMaxLength(c.maxLength);
        e->setFixedWidth(TextWidth(c));
        // textEdited comes only from the user's edits, so a text set by sync is not marked as
        // typed.
        connect(e, &QLineEdit::textEdited, this, [this, name, index](const QString& t) {
            model_.typeText(name, index, t.toStdString());
        });
        // The session and heat boxes take digits only.
        if (name == "SessText")
            e->installEventFilter(new KeyFilter(SessionKeyAccepted, e));
        else if (name == "HeatText")
            e->installEventFilter(new KeyFilter(HeatKeyAccepted, e));
        w = e;
        break;
    }
    case CtlKind::Panel: {
        auto* l = new QLabel;
        // Plain text keeps a name with angle brackets from being read as markup.
        l->setTextFormat(Qt::PlainText);
        if (FramedPanel(c)) {
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            if (c.name == "SSPanel10" || c.name == "pnlHC") {
                // The strategy names of the Complex page's two-column frames give way on a
                // narrow window rather than push the page past it.
                l->setMinimumWidth(150);
                l->setMaximumWidth(PanelWidth(c));
                l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            } else {
                l->setFixedWidth(PanelWidth(c));
            }
            l->setContentsMargins(3, 2, 3, 2); // the height of the boxes beside it
        }
        if (c.name == "SSPanel2" && (c.index == 11 || c.index == 15)) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        w = l;
        break;
    }
    case CtlKind::Grid: {
        auto* t = new QTableWidget(c.rows, c.cols);
        t->horizontalHeader()->hide();
        t->verticalHeader()->hide();
        t->verticalHeader()->setDefaultSectionSize(kRowHeight);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (name == "GCD") {
            const int colWidth = 110;
            t->horizontalHeader()->setDefaultSectionSize(colWidth);
            t->setItemDelegateForColumn(2, new IndexKindDelegate(t));
            // This grid scrolls, so its width includes room for the scroll bar beside its columns.
            t->setFixedWidth(colWidth * c.cols + 2 * t->frameWidth() + t->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
            t->setMinimumHeight(180);
            t->setMaximumHeight(420);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        } else {
            t->horizontalHeader()->setDefaultSectionSize(48);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            int labelWidth = 48;
            if (name == "G10") {
                labelWidth = 70; // "Percent"
                t->setColumnWidth(0, labelWidth);
            }
            // One label column plus the rest at 48 pixels: for G10 that is 70 + 48 * (cols - 1),
            // plus the frame on both sides.
            t->setFixedWidth(labelWidth + 48 * (c.cols - 1) + 2 * t->frameWidth());
        }
        if (name == "GI") {
            // Cells are chosen by clicking, never typed into.
            t->setEditTriggers(QAbstractItemView::NoEditTriggers);
            t->setSelectionMode(QAbstractItemView::NoSelection);
            t->setFocusPolicy(Qt::NoFocus);
            t->horizontalHeader()->setMinimumSectionSize(16);
            t->installEventFilter(this); // new colours repaint its cells
        }
        if (name == "GShoe")
            t->setSpan(0, 0, 1, c.cols); // the title over every rank
        connect(t, &QTableWidget::cellClicked, this, [this, name](int r, int col) { gridClicked(name, r, col); });
        // itemChanged also fires for changes made by code; syncGrid gets past it only because sync
        // blocks the table's signals.
        connect(t, &QTableWidget::itemChanged, this, [this, name](QTableWidgetItem* item) {
            gridEdited(name, item->row(), item->column(), item->text(),
                       (item->flags() & Qt::ItemIsUserCheckable) != 0, item->checkState() == Qt::Checked);
        });
        // A cell typed over with the text it shows changes no item, yet the user typed it: it
        // stores what it reads, not the value it was filled from.
        connect(t->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this, name, t](QWidget* editor) {
            // The table-kind column edits with a combo box, for which this cast gives null, so it
            // is left out here.
            const auto* line = qobject_cast<QLineEdit*>(editor);
            const QModelIndex at = t->indexAt(editor->geometry().center());
            // Only unchanged text is handled here, to set the typed mark. Text that differs
            // changes the item and goes through gridEdited with its checks.
            if (line && at.isValid() && model_.cell(name, at.row(), at.column()) == line->text().toStdString())
                model_.typeCell(name, at.row(), at.column(), line->text().toStdString());
        });
        w = t;
        break;
    }
    case CtlKind::Tabs: {
        auto* bar = new QTabBar;
        bar->setExpanding(false);
        bar->setDrawBase(false);
        connect(bar, &QTabBar::currentChanged, this, [this, name](int i) {
            if (i >= 0)
                model_.userSelectTab(name, i);
        });
        w = bar;
        break;
    }
    case CtlKind::Button: {
        auto* b = new QPushButton(Caption(c.label));
        // A button has no state to store, so the click goes straight to the handler.
        connect(b, &QPushButton::clicked, this, [this, name, index] { model_.raise(name, index); });
        w = b;
        break;
    }
    }
    // The object name is the control's key; eventFilter recognises the index grid by it.
    w->setObjectName(Q(key));
    widgets_[key] = w;
    return w;
}

bool SetupPages::eventFilter(QObject* watched, QEvent* event)
{
    // The palette event can arrive before makeWidget has entered the grid in widgets_, hence the
    // count. The event is passed on either way.
    if (event->type() == QEvent::PaletteChange && watched->objectName() == QLatin1String("GI") &&
        widgets_.count("GI"))
        sync("GI");
    return QWidget::eventFilter(watched, event);
}

void SetupPages::gridClicked(const std::string& name, int row, int col)
{
    if (!logic_)
        return;
    if (name == "GI") {
        logic_->GI_Click(row, col);
    } else if (name == "GShoe" && row == 2) {
        // A count typed in makes the shoe a modified one.
        logic_->GShoe_Click(row, col);
        auto* t = static_cast<QTableWidget*>(widgets_.at("GShoe"));
        // A single click opens the editor at once. The cell has an item only after syncGrid has
        // created one.
        if (QTableWidgetItem* item = t->item(row, col))
            t->editItem(item);
    }
}

void SetupPages::gridEdited(const std::string& name, int row, int col, const QString& text, bool checkable, bool checked)
{
    // For a cell with a check box in the model (state not 0) the edit is taken as its check mark,
    // 1 for on and 2 for off, and its text is not stored.
    if (checkable && model_.cellCheck(name, row, col) != 0) {
        model_.setCellCheck(name, row, col, checked ? 1 : 2);
        return;
    }
    std::string value = text.toStdString();
    // The check may refuse the entry, or accept it and rewrite `value` in place.
    if (name == "G10" && logic_ && !logic_->G10_ValidateEdit(row, col, value)) {
        sync(name); // refused: the cell shows what it held
        return;
    }
    model_.typeCell(name, row, col, value);
    // typeCell notifies only when the cell's text changes. If the rewritten entry equals what the
    // cell held before, the table would go on showing the typed text without this sync.
    if (value != text.toStdString())
        sync(name); // the check rewrote the entry
}

void SetupPages::syncGrid(QTableWidget* t, const Control& c)
{
    // Runs with the table's signals blocked by sync; the item changes below would otherwise return
    // through gridEdited and be marked as typed.
    t->setRowCount(c.rows);
    t->setColumnCount(c.cols);
    const bool gi = c.name == "GI";
    for (int r = 0; r < c.rows; ++r)
        for (int col = 0; col < c.cols; ++col) {
            QTableWidgetItem* item = t->item(r, col);
            // Items are created when first needed, since a new or enlarged table has none.
            if (!item) {
                item = new QTableWidgetItem;
                t->setItem(r, col, item);
            }
            item->setText(Q(c.cells[static_cast<size_t>(r * c.cols + col)]));
            int state = c.cellCheck[static_cast<size_t>(r * c.cols + col)];
            if (state != 0) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(state == 1 ? Qt::Checked : Qt::Unchecked);
            }
            // Label rows and columns are not edited.
            bool fixed = (c.name == "GShoe" && r < 2) || ((c.name == "G10" || gi) && (r == 0 || col == 0)) ||
                         (c.name == "GCD" && r == 0);
            // The grid's own colours: the start window gives the index grid its scheme's.
            if (fixed) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setBackground(t->palette().button());
            }
            if (gi) {
                item->setTextAlignment(Qt::AlignCenter);
                if (!fixed) {
                    QColor colour = logic_ ? CellBrush(logic_->GIColour(r, col)) : QColor();
                    item->setBackground(colour.isValid() ? QBrush(colour) : t->palette().base());
                }
            }
        }
    if (gi) {
        const QFontMetrics fm(font());
        // Without a PageLogic the list is empty and the columns fall back to 330 twips below.
        const std::vector<int> noWidths;
        const std::vector<int>& twips = logic_ ? logic_->GIColumnWidths() : noWidths;
        // The dealer's columns share one width, so the grid reads as a chart.
        auto widest = [&](int from, int to) {
            int w = 0;
            for (int col = from; col < to; ++col)
                for (int r = 0; r < c.rows; ++r)
                    w = std::max(w, fm.horizontalAdvance(Q(c.cells[static_cast<size_t>(r * c.cols + col)])));
            return w;
        };
        const int cardsWide = widest(1, c.cols);
        int width = 2 * t->frameWidth();
        for (int col = 0; col < c.cols; ++col) {
            int tw = col < static_cast<int>(twips.size()) ? twips[static_cast<size_t>(col)] : 330;
            // The fallback of 330 twips makes 330 / 15 = 22 pixels. With a widest text of 20
            // pixels the column becomes 30, with one of 10 it stays at 22.
            t->setColumnWidth(col, ColumnPixels(tw, col == 0 ? widest(0, 1) : cardsWide));
            width += t->columnWidth(col);
        }
        t->setFixedWidth(width);
    }
    // These grids have no vertical scroll bar, so their height must fit the rows exactly; the hand
    // list scrolls within its minimum and maximum height.
    if (c.name != "GCD")
        t->setFixedHeight(kRowHeight * c.rows + 2 * t->frameWidth());
}

void SetupPages::sync(const std::string& key)
{
    // These two keys are plain properties, not controls, so they have to return before byKey,
    // which would throw for them.
    if (key == "caption") {
        emit captionChanged(Q(form_.caption()));
        return;
    }
    if (key == "helpContextId") {
        emit helpContextChanged(form_.helpContextId());
        return;
    }
    if (key == "vtab1") {
        QSignalBlocker block(vtab1_);
        vtab1_->setCurrentIndex(model_.currentTab("vtab1"));
        // The cover panel belongs to one seat page at a time, so a page change may have to move or
        // hide it.
        syncCover();
        return;
    }
    // Done before the widget lookup, so that a panel without a widget of its own still shows and
    // hides what it governs.
    if (auto p = panelShows_.find(key); p != panelShows_.end())
        for (const std::string& k : p->second)
            applyVisibility(k);
    if (auto f = panelFrames_.find(key); f != panelFrames_.end())
        for (size_t i : f->second)
            refreshFrame(i);
    auto it = widgets_.find(key);
    if (it == widgets_.end())
        return;
    QWidget* w = it->second;
    const Control& c = model_.byKey(key);
    // Without the block, the setters below would send the model's own state back to it as user
    // edits.
    QSignalBlocker block(w);
    switch (c.kind) {
    case CtlKind::Check:
        static_cast<QCheckBox*>(w)->setChecked(c.checked);
        break;
    case CtlKind::Option:
        static_cast<QRadioButton*>(w)->setChecked(c.checked);
        break;
    case CtlKind::Spin: {
        auto* s = static_cast<QSpinBox*>(w);
        // The range goes first. A box still at 1..6 would cut a new value of 8 down to 6 before
        // the range 1..8 arrived.
        s->setRange(c.min, c.max);
        s->setValue(c.value);
        break;
    }
    case CtlKind::Combo:
        static_cast<QComboBox*>(w)->setCurrentIndex(c.value);
        break;
    case CtlKind::Text: {
        auto* e = static_cast<QLineEdit*>(w);
        // Setting a text moves the cursor to the end, so an equal text is left alone; otherwise
        // typing in the middle of a box would throw the cursor out of place.
        if (e->text() != Q(c.text)) {
            e->setText(Q(c.text));
            // A number longer than the box is read from its start, as typed, not from its end.
            if (!e->hasFocus())
                e->setCursorPosition(0);
        }
        break;
    }
    case CtlKind::Panel:
        static_cast<QLabel*>(w)->setText(Q(c.text));
        break;
    case CtlKind::Grid:
        syncGrid(static_cast<QTableWidget*>(w), c);
        break;
    case CtlKind::Tabs: {
        // VTABD is a tab widget with pages, the other tab rows are bare bars, so they need
        // different casts.
        if (auto* tw = qobject_cast<QTabWidget*>(w)) {
            tw->setCurrentIndex(c.currentTab);
            if (key == "VTABD")
                syncComplexTabs();
            break;
        }
        auto* bar = static_cast<QTabBar*>(w);
        const QStringList titles = Titles(c.text);
        bool same = bar->count() == titles.size();
        for (int i = 0; same && i < titles.size(); ++i)
            same = bar->tabText(i) == titles[i];
        // The titles are rebuilt only when they differ, so choosing a tab does not tear the bar
        // down while it is in use.
        if (!same) {
            while (bar->count() > 0)
                bar->removeTab(0);
            for (const QString& t : titles)
                bar->addTab(t);
            bar->setMinimumHeight(bar->sizeHint().height());
        }
        // If the model's tab lies past the last title, the last one is shown.
        bar->setCurrentIndex(std::min(c.currentTab, bar->count() - 1));
        break;
    }
    case CtlKind::Button:
        if (key == "SSBonus")
            syncAttention();
        break;
    }
    w->setEnabled(c.enabled);
    w->setToolTip(Q(c.toolTip));
    // The cover panel depends on the current page as well as on its own flag, so syncCover decides
    // on it.
    if (key != "pnlres")
        applyVisibility(key);
    else
        syncCover();
}

bool SetupPages::shown(const std::string& key) const
{
    const Control& c = model_.byKey(key);
    // A tab row with one untitled tab (no table chosen) has nothing to offer.
    if (c.kind == CtlKind::Tabs && !IsPageTabs(c) && c.text.empty())
        return false;
    if (!c.visible)
        return false;
    // Both the control's own flag and each panel around it must allow it: sp(10) disappears as
    // soon as either of its two panels is hidden.
    if (auto it = wrappedBy_.find(key); it != wrappedBy_.end())
        for (const std::string& panel : it->second)
            if (!model_.byKey(panel).visible)
                return false;
    return true;
}

bool SetupPages::keepsRoom(const std::string& key) const
{
    if (simMasked_.count(key))
        return true;
    // A control inside a panel the simulator type hides keeps its room while it would show
    // without that panel; one the other options hide (Rounds/Shoe without fixed rounds) gives it up.
    auto it = wrappedBy_.find(key);
    if (it == wrappedBy_.end() || !model_.byKey(key).visible)
        return false;
    return std::any_of(it->second.begin(), it->second.end(), [this](const std::string& p) { return simMasked_.count(p) > 0; });
}

namespace {

void KeepRoomWhenHidden(QWidget* w, bool keep)
{
    QSizePolicy sp = w->sizePolicy();
    // A changed size policy makes Qt lay out the window again, so an equal setting is skipped.
    if (sp.retainSizeWhenHidden() == keep)
        return;
    sp.setRetainSizeWhenHidden(keep);
    w->setSizePolicy(sp);
}

} // namespace

void SetupPages::applyVisibility(const std::string& key)
{
    auto it = widgets_.find(key);
    if (it == widgets_.end() || key == "pnlres" || key == "VTABD")
        return;
    const bool on = shown(key);
    const bool keep = keepsRoom(key);
    // Set before the widget is hidden, so that the layout already knows whether to hold its place.
    KeepRoomWhenHidden(it->second, keep);
    it->second->setVisible(on);
    if (auto l = labels_.find(key); l != labels_.end()) {
        KeepRoomWhenHidden(l->second, keep);
        l->second->setVisible(on);
    }
    // The answer is recorded here because Qt's isVisible is false for widgets on a page that is
    // not current. The frame is looked at again only when the answer changed.
    auto last = lastShown_.find(key);
    if (last != lastShown_.end() && last->second == on)
        return;
    // Stored before refreshFrame runs, as that reads lastShown_ to see whether the frame has a
    // member left to show.
    lastShown_[key] = on;
    if (auto f = frameOf_.find(key); f != frameOf_.end())
        refreshFrame(f->second);
}

void SetupPages::refreshFrame(size_t i)
{
    const Frame& f = frames_[i];
    // The ungrouped controls have no box to hide.
    if (!f.box)
        return;
    // A frame whose panel is hidden goes, and so does one with nothing left to show.
    bool on = f.panel.empty() || model_.byKey(f.panel).visible;
    if (on)
        on = std::any_of(f.members.begin(), f.members.end(), [this](const std::string& k) {
            auto it = lastShown_.find(k);
            // A member without an entry has not been synced yet and counts as shown.
            return it == lastShown_.end() || it->second;
        });
    // A frame the simulator type empties or hides keeps its place in its column.
    const bool keep = simMasked_.count(f.panel) > 0 ||
                      std::any_of(f.members.begin(), f.members.end(), [this](const std::string& k) { return keepsRoom(k); });
    KeepRoomWhenHidden(f.box, keep);
    f.box->setVisible(on);
}

void SetupPages::syncAttention()
{
    auto* b = static_cast<QPushButton*>(widgets_.at("SSBonus"));
    const int style = logic_ ? logic_->bonusAttention() : 0;
    // An unset property also reads as 0, so isValid lets the first call through even for style 0.
    if (b->property("attention").toInt() == style && b->property("attention").isValid())
        return;
    b->setProperty("attention", style);
    // Custom rules in force: the button stands out until they are all off again.
    QFont f = font();
    f.setBold(style != 0);
    b->setFont(f);
    // Starting from the page's palette rather than the button's takes the colour away again when
    // the style returns to 0.
    QPalette pal = palette();
    if (style != 0)
        pal.setColor(QPalette::Button, FromRgb(kOrange));
    b->setPalette(pal);
}

void SetupPages::syncComplexTabs()
{
    if (!logic_ || !vtabd_)
        return;
    ColourTabBar* bar = vtabd_->colourTabBar();
    // Colours are asked for the first six sub-tabs; kNoTabColour becomes an invalid colour, which
    // means none.
    for (int i = 0; i < bar->count() && i < 6; ++i) {
        const uint32_t rgb = logic_->complexTabColour(i);
        bar->setTabColour(i, rgb == kNoTabColour ? QColor() : FromRgb(rgb));
    }
}

void SetupPages::syncCover()
{
    int page = model_.currentTab("vtab1");
    bool covered = model_.visible("pnlres") && IsSeatPage(page);
    for (auto& [p, stack] : seatStacks_) {
        if (covered && p == page) {
            // There is one cover panel for the three seat pages. Adding it to this slot's layout
            // takes it out of the slot it was in before.
            coverSlots_[p]->layout()->addWidget(pnlres_);
            stack->setCurrentIndex(1);
        } else {
            stack->setCurrentIndex(0);
        }
    }
    // Done after the move, so the panel is shown in its new place, or hidden when the page is not
    // a covered seat page.
    pnlres_->setVisible(covered);
}

} // namespace kel::setup
