#pragma once
// The report options panel of the statistics window and the report command it offers: which
// sections (configuration, summary, tables), for which seats or players, in which order, with or
// without descriptions; then the report as an HTML file opened in the browser, as a clipboard
// post, or as an OpenDocument text file opened with the desktop's default application.
#include <QFrame>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "stats/report/reportplan.h"
#include "stats/report/reportsections.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kel {

class DocumentReport;
class HtmlReport;
class frmsimout;

class ReportPanel : public QFrame {
    Q_OBJECT
public:
    struct Hooks {
        // A copy of the set-up window's controls as they stand; unset: the configuration section
        // reads nothing (every row 0, no rule items).
        std::function<SetupSnapshot()> setupSnapshot;
        // Opens a finished report file (the browser for HTML, the default application for the
        // document); false when nothing could open it.
        std::function<bool(const QString& file)> openFile;
    };

    ReportPanel(frmsimout& window, Hooks hooks);

    void ShowReportOptions();
    void cmdExit2_Click();
    // Report output: 1 HTML (a file, or the clipboard while QuickPost is set), 3 document.
    void cmdprint2_Click(int index, bool quickPost);
    // The printed report: each chosen section printed in turn (`preview`: into the print
    // preview instead of straight to the printer).
    void cmdprint_Click(bool preview);
    // The page set-up ("printsetup"): the paper of the next print; the orientation chosen there
    // becomes the report options' orientation, which every report reads.
    void PrintSetup();

    void List1_Click();
    void cmdSelect_Click(int index);
    void optnn_Click();
    void optps_Click(int index, bool value);
    void optsort_Click(int index, bool value);
    void optland_Click(int index, bool value);
    void optdoc_Click(bool value);
    void optfont_Click(bool value);

    bool isOpen() const { return !isHidden(); }

    QListWidget* List1 = nullptr;
    std::array<QPushButton*, 2> cmdSelect{};
    std::array<QCheckBox*, 8> optnn{};
    std::array<QRadioButton*, 2> optps{};
    std::array<QRadioButton*, 2> optsort{};
    std::array<QRadioButton*, 2> optland{};
    QCheckBox* optdoc = nullptr;
    QCheckBox* optfont = nullptr;
    QPushButton* cmdexit2 = nullptr;

    // The entries List1 shows, in its order.
    const std::vector<ReportListItem>& items() const { return items_; }

private:
    ReportRequest Request() const;
    // Puts the step's seat and table on view, as the report reads them.
    void ShowStep(const ReportStep& step);
    // Leaves the multi-hand view the report's player order asked for.
    void BeginPlayerOrder();
    void EndPlayerOrder();
    void PlayerView();
    TableSectionData Section(const ReportStep& step) const;
    void Message(const std::string& text);

    frmsimout& w_;
    Hooks hooks_;
    std::vector<ReportListItem> items_;
    std::array<int, 9> seatSnapshot_{};
    int savedTableType_ = 0;
    std::string savedChartKey_;
    bool optionsLoading_ = false;
};

} // namespace kel
