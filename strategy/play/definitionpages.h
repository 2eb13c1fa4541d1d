#pragma once
// The five definition pages of the configurator as widgets over the headless DefinitionPages:
// the strategy type (page 5), the counts (page 3), the side-count cards (page 11), the insurance
// rule (page 4) and the group indexes (page 6). Every user change goes through the headless
// handlers and cell checks; render() shows the model again.
#include <QObject>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "records/strategy.h"
#include "strategy/play/definition.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace kel::play {

class DefinitionPagesView : public QObject {
    Q_OBJECT
public:
    using MessageFn = std::function<void(const std::string&)>;
    // `record` is the strategy the pages show; the red/black option reads its black values.
    DefinitionPagesView(DefinitionPages& model, const StrategyRecord& record, MessageFn message, QWidget* parent);

    // The page widget of a page number (5, 3, 11, 4, 6).
    QWidget* page(int number) const { return pages_.at(number); }
    // Shows the model in every control.
    void render();

    // The composition-dependent index window is opened from the insurance page.
    QPushButton* compositionButton() const { return SSCommand2_; }

private:
    QWidget* buildTypePage(QWidget* parent);
    QWidget* buildCountsPage(QWidget* parent);
    QWidget* buildSideCountPage(QWidget* parent);
    QWidget* buildInsurancePage(QWidget* parent);
    QWidget* buildGroupsPage(QWidget* parent);
    // A grid of `rows` rows: row 0 the title over the columns from `titleFrom`, row 1 the labels.
    QTableWidget* makeGrid(const QString& name, int rows, const std::vector<std::string>& labels,
                           const QString& title, int titleFrom, QWidget* parent);
    // A cell of a value row changed by the user.
    void cellEdited(QTableWidget* grid, QTableWidgetItem* item);
    void setCell(QTableWidget* grid, int row, int col, const std::string& text, bool editable);
    std::string* modelCell(QTableWidget* grid, int row, int col);

    DefinitionPages& m_;
    const StrategyRecord& rec_;
    MessageFn message_;
    bool rendering_ = false;
    std::map<int, QWidget*> pages_;

    QPushButton* optcc_[2] = {};
    std::map<int, QCheckBox*> optx_;
    std::array<QRadioButton*, 4> optd_{};
    QCheckBox* optHalves_ = nullptr;
    QCheckBox* optRB_ = nullptr;
    std::array<QCheckBox*, 10> OptSC_{};
    std::array<QRadioButton*, 4> opti_{};
    QPushButton* SSCommand2_ = nullptr;
    QTableWidget* G10_ = nullptr;
    QTableWidget* G11_ = nullptr;
    QTableWidget* G12_ = nullptr;
    QTableWidget* G13_ = nullptr;
    QTableWidget* GG_ = nullptr;
};

} // namespace kel::play
