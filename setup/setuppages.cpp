#include "setup/setuppages.h"

#include <QCheckBox>
#include <QComboBox>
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

namespace kel::setup {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Captions are plain text: an ampersand shows as itself, not as a shortcut mark.
QString Caption(const std::string& s) { return Q(s).replace("&", "&&"); }

QStringList Titles(const std::string& caption) { return Q(caption).split('|'); }

// The hand list's table column holds an index-table code and shows it by name.
class IndexKindDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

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
        for (const auto& [k, label] : Entries())
            if (ok && k == code)
                return label;
        return QStyledItemDelegate::displayText(value, locale);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        for (const auto& [k, label] : Entries())
            box->addItem(label, k);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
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

const char* SeatTabsOf(int page)
{
    return page == kPlayingPage ? "vtab3" : page == kBettingPage ? "vtab5" : "VTab9";
}

} // namespace

SetupPages::SetupPages(SetupForm& form, QWidget* parent) : QWidget(parent), form_(form), model_(form.model())
{
    setObjectName("SetupPages");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    vtab1_ = new QTabWidget(this);
    vtab1_->setObjectName("vtab1");
    outer->addWidget(vtab1_);

    // The message panel that covers a seat page on the "Other Players" tab, with the general
    // strategy of the other players in it. It moves to whichever seat page is shown.
    pnlres_ = new QFrame(this); // moved onto the seat page it covers when shown
    static_cast<QFrame*>(pnlres_)->setFrameShape(QFrame::StyledPanel);
    auto* resLayout = new QVBoxLayout(pnlres_);
    auto* resText = new QLabel;
    resText->setObjectName("pnlres");
    resText->setWordWrap(true);
    widgets_["pnlres"] = resText;
    resLayout->addWidget(resText);
    QWidget* other = makeWidget(model_.get("cmbOther"));
    resLayout->addWidget(other);
    resLayout->addStretch(1);

    const QStringList titles = Titles(model_.text("vtab1"));
    for (int p = 0; p < kPageCount; ++p) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* host = new QWidget;
        buildPage(p, host);
        scroll->setWidget(host);
        vtab1_->addTab(scroll, p < titles.size() ? titles[p].trimmed() : QString());
    }
    // Pages 6 to 8 belong to other parts of the window and stay hidden until installed.
    for (int p = 6; p <= 8; ++p)
        vtab1_->setTabVisible(p, false);

    connect(vtab1_, &QTabWidget::currentChanged, this, [this](int idx) { model_.userSelectTab("vtab1", idx); });
    observer_ = model_.observe([this](const std::string& key) { sync(key); });
    for (const std::string& key : model_.order())
        sync(key);
    sync("pnlres");
}

SetupPages::~SetupPages()
{
    model_.unobserve(observer_);
}

void SetupPages::installPage(int index, QWidget* page, const QString& title)
{
    if (index < 0 || index >= vtab1_->count())
        return;
    QSignalBlocker block(vtab1_);
    int current = vtab1_->currentIndex();
    QWidget* old = vtab1_->widget(index);
    vtab1_->removeTab(index);
    delete old;
    vtab1_->insertTab(index, page, title);
    vtab1_->setTabVisible(index, true);
    vtab1_->setCurrentIndex(current);
}

void SetupPages::buildPage(int page, QWidget* host)
{
    auto* pageLayout = new QVBoxLayout(host);
    QWidget* content = host;
    QVBoxLayout* contentLayout = pageLayout;

    if (IsSeatPage(page)) {
        const char* tabsName = SeatTabsOf(page);
        pageLayout->addWidget(makeWidget(model_.get(tabsName)));
        auto* stack = new QStackedWidget;
        content = new QWidget;
        contentLayout = new QVBoxLayout(content);
        auto* slot = new QWidget;
        new QVBoxLayout(slot);
        stack->addWidget(content);
        stack->addWidget(slot);
        pageLayout->addWidget(stack, 1);
        seatStacks_[page] = stack;
        coverSlots_[page] = slot;
    }

    // Sub-tabs of the Complex page.
    std::map<int, QWidget*> subPages;
    if (page == kComplexPage) {
        vtabd_ = new QTabWidget;
        vtabd_->setObjectName("VTABD");
        widgets_["VTABD"] = vtabd_;
        const QStringList subs = Titles(model_.text("VTABD"));
        for (int i = 0; i < subs.size(); ++i) {
            auto* w = new QWidget;
            new QGridLayout(w);
            vtabd_->addTab(w, subs[i]);
            subPages[i] = w;
        }
        contentLayout->addWidget(vtabd_);
    }

    // Frames in a grid of two columns (one per sub-tab on the Complex page), rows of controls in each.
    auto* frames = new QGridLayout;
    if (page != kComplexPage)
        contentLayout->addLayout(frames);
    std::map<std::pair<int, std::string>, QVBoxLayout*> groups;
    std::map<int, int> framesPlaced;
    QHBoxLayout* row = nullptr;
    for (const std::string& key : model_.order()) {
        const Control& c = model_.byKey(key);
        if (c.page != page || c.kind == CtlKind::Tabs || key == "pnlres" || key == "cmbOther")
            continue;
        auto gk = std::make_pair(c.subTab, c.group);
        QVBoxLayout* box = nullptr;
        if (auto it = groups.find(gk); it != groups.end()) {
            box = it->second;
        } else if (c.group.empty()) {
            box = new QVBoxLayout;
            contentLayout->insertLayout(0, box);
            groups[gk] = box;
        } else {
            auto* frame = new QGroupBox(Caption(c.group));
            box = new QVBoxLayout(frame);
            groups[gk] = box;
            QGridLayout* grid = frames;
            if (page == kComplexPage)
                grid = static_cast<QGridLayout*>(subPages[c.subTab]->layout());
            int n = framesPlaced[c.subTab]++;
            grid->addWidget(frame, n / 2, n % 2, Qt::AlignTop);
        }
        if (!c.sameRow || !row) {
            row = new QHBoxLayout;
            box->addLayout(row);
        } else {
            row->takeAt(row->count() - 1); // the stretch closing the row
        }
        bool labelled = !c.label.empty() && c.kind != CtlKind::Check && c.kind != CtlKind::Option &&
                        c.kind != CtlKind::Button;
        if (labelled) {
            auto* label = new QLabel(Q(c.label).trimmed());
            labels_[key] = label;
            row->addWidget(label);
        }
        row->addWidget(makeWidget(c), c.kind == CtlKind::Grid || c.kind == CtlKind::Panel ? 1 : 0);
        row->addStretch(1);
    }
    for (auto& [sub, w] : subPages)
        static_cast<QGridLayout*>(w->layout())->setRowStretch(framesPlaced[sub] / 2 + 1, 1);
    frames->setRowStretch(framesPlaced[-1] / 2 + 1, 1);
    contentLayout->addStretch(1);
}

QWidget* SetupPages::makeWidget(const Control& c)
{
    const std::string key = ControlKey(c.name, c.index);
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
        auto* s = new QSpinBox;
        s->setRange(c.min, c.max);
        connect(s, &QSpinBox::valueChanged, this, [this, name, index, key](int v) {
            if (!model_.setSpin(index, v, name))
                sync(key);
        });
        w = s;
        break;
    }
    case CtlKind::Combo: {
        auto* b = new QComboBox;
        for (const std::string& item : c.items)
            b->addItem(Q(item));
        connect(b, &QComboBox::currentIndexChanged, this, [this, name, index](int i) { model_.setListIndex(name, index, i); });
        w = b;
        break;
    }
    case CtlKind::Text: {
        auto* e = new QLineEdit;
        if (c.maxLength > 0)
            e->setMaxLength(c.maxLength);
        e->setMaximumWidth(c.maxLength > 0 && c.maxLength <= 14 ? 110 : 220);
        connect(e, &QLineEdit::textEdited, this, [this, name, index](const QString& t) {
            model_.setText(name, index, t.toStdString());
        });
        w = e;
        break;
    }
    case CtlKind::Panel: {
        auto* l = new QLabel;
        l->setTextFormat(Qt::PlainText);
        if (!c.label.empty() || c.name.rfind("pnl", 0) == 0 || c.name == "SSPanel10" || c.name.rfind("Panel3D", 0) == 0) {
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            l->setMinimumWidth(c.name.rfind("Panel3D", 0) == 0 ? 60 : 180);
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
        const int colWidth = name == "GCD" ? 110 : 48;
        t->horizontalHeader()->setDefaultSectionSize(colWidth);
        t->verticalHeader()->setDefaultSectionSize(22);
        t->setMinimumWidth(colWidth * c.cols + 4 + (name == "GCD" ? t->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0));
        if (name == "GCD")
            t->setItemDelegateForColumn(2, new IndexKindDelegate(t));
        t->setMinimumHeight(name == "GCD" ? 180 : 22 * c.rows + 4);
        t->setMaximumHeight(name == "GCD" ? 420 : 22 * c.rows + 4);
        t->setVerticalScrollBarPolicy(name == "GCD" ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(t, &QTableWidget::itemChanged, this, [this, name](QTableWidgetItem* item) {
            int r = item->row(), col = item->column();
            if (model_.cellCheck(name, r, col) != 0)
                model_.setCellCheck(name, r, col, item->checkState() == Qt::Checked ? 1 : 2);
            else
                model_.setCell(name, r, col, item->text().toStdString());
        });
        w = t;
        break;
    }
    case CtlKind::Tabs: {
        auto* bar = new QTabBar;
        bar->setExpanding(false);
        connect(bar, &QTabBar::currentChanged, this, [this, name](int i) {
            if (i >= 0)
                model_.userSelectTab(name, i);
        });
        w = bar;
        break;
    }
    case CtlKind::Button: {
        auto* b = new QPushButton(Caption(c.label));
        connect(b, &QPushButton::clicked, this, [this, name, index] { model_.raise(name, index); });
        w = b;
        break;
    }
    }
    w->setObjectName(Q(key));
    widgets_[key] = w;
    return w;
}

void SetupPages::sync(const std::string& key)
{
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
        syncCover();
        return;
    }
    auto it = widgets_.find(key);
    if (it == widgets_.end())
        return;
    QWidget* w = it->second;
    const Control& c = model_.byKey(key);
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
        s->setRange(c.min, c.max);
        s->setValue(c.value);
        break;
    }
    case CtlKind::Combo:
        static_cast<QComboBox*>(w)->setCurrentIndex(c.value);
        break;
    case CtlKind::Text: {
        auto* e = static_cast<QLineEdit*>(w);
        if (e->text() != Q(c.text))
            e->setText(Q(c.text));
        break;
    }
    case CtlKind::Panel:
        static_cast<QLabel*>(w)->setText(Q(c.text));
        break;
    case CtlKind::Grid: {
        auto* t = static_cast<QTableWidget*>(w);
        t->setRowCount(c.rows);
        t->setColumnCount(c.cols);
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.cols; ++col) {
                QTableWidgetItem* item = t->item(r, col);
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
                bool fixed = (c.name == "GShoe" && r < 2) || (c.name == "G10" && (r == 0 || col == 0)) ||
                             (c.name == "GCD" && r == 0);
                if (fixed) {
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                    item->setBackground(palette().button());
                }
            }
        break;
    }
    case CtlKind::Tabs: {
        if (auto* tw = qobject_cast<QTabWidget*>(w)) {
            tw->setCurrentIndex(c.currentTab);
            break;
        }
        auto* bar = static_cast<QTabBar*>(w);
        const QStringList titles = Titles(c.text);
        bool same = bar->count() == titles.size();
        for (int i = 0; same && i < titles.size(); ++i)
            same = bar->tabText(i) == titles[i];
        if (!same) {
            while (bar->count() > 0)
                bar->removeTab(0);
            for (const QString& t : titles)
                bar->addTab(t);
            bar->setMinimumHeight(bar->sizeHint().height());
        }
        bar->setCurrentIndex(std::min(c.currentTab, bar->count() - 1));
        break;
    }
    case CtlKind::Button:
        break;
    }
    w->setEnabled(c.enabled);
    if (key != "pnlres") {
        w->setVisible(c.visible);
        if (auto l = labels_.find(key); l != labels_.end())
            l->second->setVisible(c.visible);
    } else {
        syncCover();
    }
}

void SetupPages::syncCover()
{
    int page = model_.currentTab("vtab1");
    bool covered = model_.visible("pnlres") && IsSeatPage(page);
    for (auto& [p, stack] : seatStacks_) {
        if (covered && p == page) {
            coverSlots_[p]->layout()->addWidget(pnlres_);
            stack->setCurrentIndex(1);
        } else {
            stack->setCurrentIndex(0);
        }
    }
    pnlres_->setVisible(covered);
}

} // namespace kel::setup
