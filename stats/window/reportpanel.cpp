#include "stats/window/reportpanel.h"
#include "state/entries.h"
#include "base/version.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPrinter>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

#include "base/text1252.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "print/window/ppv.h"
#include "state/programstate.h"
#include "stats/report/documentreport.h"
#include "stats/report/htmlreport.h"
#include "stats/widgets/statsgridmodel.h"
#include "stats/window/catalogue.h"
#include "stats/window/frmsimout.h"
#include "stats/window/windowstate.h"
#include "ui/messages.h"

namespace kel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString WithSuffix(QString file, const QString& suffix)
{
    if (QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + suffix;
    return file;
}

} // namespace

ReportPanel::ReportPanel(frmsimout& window, Hooks hooks) : QFrame(window.centralWidget()), w_(window), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("Panel3D8"));
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    auto* strip = new QLabel(QStringLiteral("     Reporting Facility"), this);
    strip->setObjectName(QStringLiteral("WebBar_10"));
    QFont f = strip->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    strip->setFont(f);
    outer->addWidget(strip);
    outer->addStretch(1);

    auto* inner = new QFrame(this);
    inner->setObjectName(QStringLiteral("Panel3D6"));
    inner->setFrameShape(QFrame::Panel);
    inner->setFrameShadow(QFrame::Raised);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(inner);
    centre->addStretch(1);
    outer->addLayout(centre);
    outer->addStretch(1);

    auto* grid = new QHBoxLayout(inner);
    auto* reports = new QGroupBox(QStringLiteral("Reports"), inner);
    reports->setObjectName(QStringLiteral("Frame3D2_0"));
    auto* rl = new QVBoxLayout(reports);
    List1 = new QListWidget(reports);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    List1->setMinimumSize(300, 320);
    rl->addWidget(List1);
    auto* selects = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        cmdSelect[i] = new QPushButton(i == 0 ? QStringLiteral("Select All") : QStringLiteral("Deselect All"), reports);
        cmdSelect[i]->setObjectName(QStringLiteral("cmdSelect_%1").arg(i));
        connect(cmdSelect[i], &QPushButton::clicked, this, [this, i] { cmdSelect_Click(i); });
        selects->addWidget(cmdSelect[i]);
    }
    rl->addLayout(selects);
    grid->addWidget(reports);
    connect(List1, &QListWidget::itemSelectionChanged, this, &ReportPanel::List1_Click);

    auto* right = new QVBoxLayout;
    auto* seatsBox = new QGroupBox(QStringLiteral("Players Reported"), inner);
    seatsBox->setObjectName(QStringLiteral("Frame3D2_1"));
    auto* sl = new QVBoxLayout(seatsBox);
    for (int i = 0; i < 8; ++i) {
        optnn[i] = new QCheckBox(i == 7 ? QStringLiteral("Totals Report") : QStringLiteral("Player #%1").arg(i + 1), seatsBox);
        optnn[i]->setObjectName(QStringLiteral("optnn_%1").arg(i));
        optnn[i]->hide();
        connect(optnn[i], &QCheckBox::clicked, this, &ReportPanel::optnn_Click);
        sl->addWidget(optnn[i]);
    }
    right->addWidget(seatsBox);

    auto options = [&](const char* name, const QString& title, std::array<QRadioButton*, 2>& buttons,
                       const char* control, std::array<QString, 2> captions, auto handler) {
        auto* box = new QGroupBox(title, inner);
        box->setObjectName(QString::fromLatin1(name));
        auto* l = new QVBoxLayout(box);
        for (int i = 0; i < 2; ++i) {
            buttons[i] = new QRadioButton(captions[i], box);
            buttons[i]->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(control)).arg(i));
            connect(buttons[i], &QRadioButton::toggled, this, [this, i, handler](bool on) { (this->*handler)(i, on); });
            l->addWidget(buttons[i]);
        }
        right->addWidget(box);
        return box;
    };
    auto* players = options("Frame3D3_2", QStringLiteral("Multi-hand Players"), optps, "optps",
                            {QStringLiteral("Report by Player"), QStringLiteral("Report by Seat")}, &ReportPanel::optps_Click);
    players->hide();
    options("Frame3D3_1", QStringLiteral("Sort Reports by:"), optsort, "optsort",
            {QStringLiteral("Player/Seat"), QStringLiteral("Report Type")}, &ReportPanel::optsort_Click);
    options("Frame3D3_0", QStringLiteral("Orientation"), optland, "optland",
            {QStringLiteral("Portrait"), QStringLiteral("Landscape")}, &ReportPanel::optland_Click);
    auto* docBox = new QGroupBox(QStringLiteral("Documentation"), inner);
    docBox->setObjectName(QStringLiteral("Frame3D3_3"));
    optdoc = new QCheckBox(QStringLiteral("Include descriptions before tables"), docBox);
    optdoc->setObjectName(QStringLiteral("optdoc"));
    (new QVBoxLayout(docBox))->addWidget(optdoc);
    connect(optdoc, &QCheckBox::clicked, this, &ReportPanel::optdoc_Click);
    right->addWidget(docBox);
    auto* fontBox = new QGroupBox(QStringLiteral("Fonts"), inner);
    fontBox->setObjectName(QStringLiteral("Frame3D3_4"));
    optfont = new QCheckBox(QStringLiteral("Small Fonts"), fontBox);
    optfont->setObjectName(QStringLiteral("optfont"));
    (new QVBoxLayout(fontBox))->addWidget(optfont);
    connect(optfont, &QCheckBox::clicked, this, &ReportPanel::optfont_Click);
    right->addWidget(fontBox);
    cmdexit2 = new QPushButton(QStringLiteral("E&xit"), inner);
    cmdexit2->setObjectName(QStringLiteral("cmdexit2"));
    connect(cmdexit2, &QPushButton::clicked, this, &ReportPanel::cmdExit2_Click);
    right->addWidget(cmdexit2);
    right->addStretch(1);
    grid->addLayout(right);

    auto* help = new QLabel(
        QStringLiteral("Click on all of the reports that you would like and all of the seats that you would like. "
                       "Then, chose PRINT to got to the printer, MS Word to go to Microsoft Word or WWW to format in "
                       "HTML for Internet posting."),
        this);
    help->setObjectName(QStringLiteral("Panel3D2_3"));
    help->setWordWrap(true);
    outer->addWidget(help);

    // The stored choices go into the controls without being written back.
    const UserSettingsRecord& us = State().UserSettings;
    optionsLoading_ = true;
    optsort[us.ReportSortBy() != 0 ? 1 : 0]->setChecked(true);
    optland[us.ReportOrientation() != 0 ? 1 : 0]->setChecked(true);
    optps[us.ReportBySeat() != 0 ? 1 : 0]->setChecked(true);
    optdoc->setChecked(us.ReportDescriptions() != 0);
    optfont->setChecked(us.SmallReportFont() != 0);
    for (int i = 0; i < 8; ++i)
        optnn[i]->setChecked(us.ReportOptions(i));
    optionsLoading_ = false;
    hide();
}

void ReportPanel::Message(const std::string& text) { ShowMessage(text, &w_); }

void ReportPanel::ShowReportOptions()
{
    ProgramState& st = State();
    StatsWindowState& sw = StatsShared();
    w_.setProperty("helpContext", 79);
    items_ = ReportList([this](const std::string& band, const std::string& tool) {
        QAction* a = w_.Tool(Q(band), Q(tool));
        return a && a->isEnabled();
    });
    optionsLoading_ = true;
    List1->clear();
    for (const ReportListItem& item : items_) {
        List1->addItem(Q(item.text));
        List1->item(List1->count() - 1)->setSelected(ReportChosen(st.UserSettings, item));
    }
    optionsLoading_ = false;
    seatSnapshot_ = w_.seatSelection().looks;
    optps[st.UserSettings.ReportBySeat() != 0 ? 1 : 0]->setChecked(true);
    optps_Click(st.UserSettings.ReportBySeat() != 0 ? 1 : 0, true);

    for (const char* band : {"GBar", "SBar"})
        w_.Band(QString::fromLatin1(band))->hide();
    w_.menuBar()->hide();
    w_.Band(QStringLiteral("PBar"))->show();
    setGeometry(w_.centralWidget()->rect());
    show();
    raise();
    w_.Frame3D1->hide();
    savedTableType_ = sw.StatsTableShown;
    savedChartKey_ = sw.ChartKey;
    sw.PrintStatsGrid = -1;
    w_.Form_Resize();
}

void ReportPanel::cmdExit2_Click()
{
    ProgramState& st = State();
    StatsWindowState& sw = StatsShared();
    sw.PrintStatsGrid = 0;
    hide();
    w_.Band(QStringLiteral("PBar"))->hide();
    for (const char* band : {"GBar", "SBar"})
        w_.Band(QString::fromLatin1(band))->show();
    w_.menuBar()->show();
    w_.setProperty("helpContext", 69);
    (void)st.SaveSettings();
    for (int i = 0; i < 8; ++i)
        if (seatSnapshot_[i] == kLookDown && w_.seatSelection().looks[i] != kLookDown)
            w_.ppb_Click(i);
    if (w_.seatSelection().looks[kMultiHandButton] != seatSnapshot_[kMultiHandButton])
        w_.ppb_Click(kMultiHandButton);
    // The table on view before the panel comes back under its own name: the report went through
    // its tables on screen.
    sw.StatsTableShown = static_cast<int16_t>(savedTableType_);
    sw.ChartKey = savedChartKey_;
    w_.SaveBatchRecord();
}

void ReportPanel::List1_Click()
{
    if (optionsLoading_)
        return;
    UserSettingsRecord& us = State().UserSettings;
    for (int i = 0; i < List1->count() && i < static_cast<int>(items_.size()); ++i)
        SetReportChosen(us, items_[i], List1->item(i)->isSelected());
}

void ReportPanel::cmdSelect_Click(int index)
{
    optionsLoading_ = true;
    for (int i = 0; i < List1->count(); ++i)
        List1->item(i)->setSelected(index == 0);
    optionsLoading_ = false;
    List1_Click();
    (void)State().SaveSettings();
}

void ReportPanel::optnn_Click()
{
    if (optionsLoading_)
        return;
    for (int i = 0; i < 8; ++i)
        State().UserSettings.setReportOptions(i, optnn[i]->isChecked());
}

void ReportPanel::optps_Click(int index, bool value)
{
    UserSettingsRecord& us = State().UserSettings;
    if (value)
        us.setReportBySeat(static_cast<int16_t>(index));
    if (!value)
        return;
    const QString word = us.ReportBySeat() == 1 ? QStringLiteral("Seat") : QStringLiteral("Player");
    for (int i = 0; i < 7; ++i) {
        optnn[i]->setText(word + QStringLiteral(" #") + QString::number(i + 1));
        optnn[i]->hide();
    }
    if (auto* box = findChild<QGroupBox*>(QStringLiteral("Frame3D2_1")))
        box->setTitle(word + QStringLiteral("s Reported"));
    optsort[0]->setText(word);
    if (!optionsLoading_) {
        const bool multiDown = w_.seatSelection().looks[kMultiHandButton] == kLookDown;
        if ((multiDown && index == 1) || (!multiDown && index == 0))
            w_.ppb_Click(kMultiHandButton);
    }
    // The boxes of the seats in play.
    const SeatSelection& seats = w_.seatSelection();
    const int n = seats.combosEnabled() ? seats.comboCount() : 1;
    for (int i = 0; i < 7; ++i)
        optnn[i]->setVisible(i < n);
}

void ReportPanel::optsort_Click(int index, bool value)
{
    if (!optionsLoading_ && value)
        State().UserSettings.setReportSortBy(static_cast<int16_t>(index));
}

void ReportPanel::optland_Click(int index, bool value)
{
    if (!optionsLoading_ && value)
        State().UserSettings.setReportOrientation(static_cast<int16_t>(index));
}

void ReportPanel::PrintSetup()
{
    if (!SetUpPage(&w_))
        return;
    optland[ProgramPrinter().pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0]->setChecked(true);
}

void ReportPanel::optdoc_Click(bool value) { State().UserSettings.setReportDescriptions(value ? -1 : 0); }

void ReportPanel::optfont_Click(bool value) { State().UserSettings.setSmallReportFont(value ? -1 : 0); }

ReportRequest ReportPanel::Request() const
{
    ReportRequest r;
    for (int i = 0; i < List1->count() && i < static_cast<int>(items_.size()); ++i)
        if (List1->item(i)->isSelected())
            r.chosen.push_back(items_[i]);
    for (int i = 0; i < 8; ++i)
        r.seats[i] = !optnn[i]->isHidden() && optnn[i]->isChecked();
    r.byTable = State().UserSettings.ReportSortBy() != 0;
    return r;
}

// With "Report by Player" and neither all seats nor the multi-hand players on view, the
// multi-hand view is switched on before a grid is read.
void ReportPanel::PlayerView()
{
    const auto& looks = w_.seatSelection().looks;
    if (optps[0]->isChecked() && looks[kAllSeatsButton] == kLookUp && looks[kMultiHandButton] == kLookUp)
        w_.ppb_Click(kMultiHandButton);
}

TableSectionData ReportPanel::Section(const ReportStep& step) const
{
    static const std::array<std::string, kHelpTextCount> help = StatsHelpTexts();
    const ProgramState& st = State();
    const int shown = StatsShared().StatsTableShown;
    TableSectionData s;
    s.tableType = step.tableType;
    s.shownType = shown;
    const std::string title = ReportTableTitle(shown, st.ReportPageNames);
    s.title = SectionTitle(step.tableType, optnn[std::clamp(step.seat, 0, 7)]->text().toStdString(), title);
    s.description = SectionDescription(shown, step.tableType < kHelpTextCount ? help[step.tableType] : "");
    s.main = w_.G1->table();
    s.summary = w_.G2->table();
    s.strategies = w_.G2b->table();
    const TableModel& g4 = w_.G4->table();
    for (int r = 2; r <= 5; ++r)
        s.totals.push_back(r < g4.rows() && g4.cols() > 0 ? g4.text(r, 0) : std::string());
    return s;
}

void ReportPanel::BeginPlayerOrder()
{
    const bool byPlayer = optps[0]->isChecked();
    const int multi = w_.seatSelection().looks[kMultiHandButton];
    if ((byPlayer && multi == kLookUp) || (!byPlayer && multi == kLookDown))
        w_.ppb_Click(kMultiHandButton);
}

void ReportPanel::EndPlayerOrder()
{
    if (optps[0]->isChecked() && w_.seatSelection().looks[kMultiHandButton] == kLookUp) {
        w_.ppb_Click(0);
        w_.ppb_Click(kMultiHandButton);
    }
}

void ReportPanel::ShowStep(const ReportStep& step)
{
    StatsWindowState& sw = StatsShared();
    // The seat (7: all seats) becomes the seat on view.
    if (step.seat >= 0 && step.seat <= kAllSeatsButton && w_.seatSelection().looks[step.seat] == kLookUp)
        w_.ppb_Click(step.seat);
    sw.StatsTableShown = static_cast<int16_t>(step.tableType);
    sw.ChartKey = step.tool;
    w_.SaveBatchRecord();
    PlayerView();
}

void ReportPanel::cmdprint_Click(bool preview)
{
    const ReportRequest request = Request();
    if (std::string refusal = CheckReportRequest(request); !refusal.empty()) {
        Message(refusal);
        return;
    }
    // Every section goes into one print: the print dialog is asked once, and a PDF file holds
    // the whole report.
    std::optional<rep::PrintJob> job;
    if (!preview) {
        job.emplace(&w_, QStringLiteral("Simulation Report - %1").arg(QString::fromStdString(Trim(State().SimSetup.ConfigName()))));
        if (!job->accepted())
            return;
    }
    const setup::SetupModel* pages = Entries().SetupPages ? Entries().SetupPages() : nullptr;
    const int fontSize = optfont->isChecked() ? 8 : 10;
    UserSettingsRecord& us = State().UserSettings;
    const int16_t tableType = us.StatsTableType();
    BeginPlayerOrder();
    for (const ReportStep& step : PlanReport(request)) {
        // The printed report reads the section from the table type: -1 the configuration pages.
        if (step.tableType == kConfigurationSection) {
            us.setStatsTableType(-1);
            StatsShared().StatsTableShown = -1;
        } else {
            ShowStep(step);
            us.setStatsTableType(static_cast<int16_t>(step.tableType));
        }
        if (Entries().PrintSimSection)
            Entries().PrintSimSection(w_, pages, fontSize, optdoc->isChecked(), preview);
    }
    us.setStatsTableType(tableType);
    EndPlayerOrder();
}

void ReportPanel::cmdprint2_Click(int index, bool quickPost)
{
    ProgramState& st = State();
    const ReportRequest request = Request();
    if (std::string refusal = CheckReportRequest(request); !refusal.empty()) {
        Message(refusal);
        return;
    }
    const bool html = index != 3;
    QString file;
    std::string headTemplate, footTemplate;
    StatsWindowState& sw = StatsShared();
    if (!quickPost) {
        // The dialog starts in the folder the user last saved a report in.
        const QString folder = QString::fromStdString(sw.ReportFolder.empty() ? st.DataFolder.string() : sw.ReportFolder);
        file = html ? Dialogs().saveFileName(&w_, QStringLiteral("HTML Output File"), folder, QStringLiteral("*.HTM"))
                    : Dialogs().saveFileName(&w_, QStringLiteral("Document Output File"), folder,
                                             QStringLiteral("OpenDocument Text (*.odt)"));
        if (file.isEmpty()) {
            Message("Canceled");
            return;
        }
        file = WithSuffix(file, html ? QStringLiteral("htm") : QStringLiteral("odt"));
        sw.ReportFolder = QFileInfo(file).absolutePath().toStdString();
        if (html)
            if (Status s = ReadHtmlTemplates(st.DataFolder, headTemplate, footTemplate); !s) {
                Message(s.message());
                return;
            }
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    BeginPlayerOrder();

    HtmlReport page(quickPost);
    DocumentReport doc;
    const std::string configTitle = st.SimSetup.text(1008, 50);
    const std::string when = rep::ReportDateLine(); // the date line of the printed reports
    const rep::PageSetup paper = rep::ProgramPageSetup();
    doc.setPageLayout(st.UserSettings.ReportOrientation() != 0, paper.paperWidth, paper.paperHeight);
    if (html)
        page.Head(configTitle, when);
    else
        doc.Title("Orvantis " + st.AppTitle + " " + ShortVersion(), configTitle, when);

    const bool descriptions = optdoc->isChecked();
    for (const ReportStep& step : PlanReport(request)) {
        if (step.tableType == kConfigurationSection) {
            const SetupSnapshot setup = hooks_.setupSnapshot ? hooks_.setupSnapshot() : SetupSnapshot();
            const auto rows = ConfigurationRows(setup);
            if (html)
                page.Configuration(rows, RuleItems(setup, RuleOrder::Html));
            else
                doc.Configuration(rows, RuleItems(setup, RuleOrder::Document));
            continue;
        }
        ShowStep(step);
        const TableSectionData section = Section(step);
        if (html)
            page.Table(section, descriptions);
        else
            doc.Table(section, descriptions);
    }
    EndPlayerOrder();
    QApplication::restoreOverrideCursor();

    if (quickPost) {
        // The post is kept in temp.htm of the data folder (the program's folder may not be
        // writable), also when it is too large for the clipboard.
        const std::string bytes = Utf8ToCp1252Markup(page.text()); // the shipped templates' encoding
        if (const Status written = WriteHtmlReport(st.DataFolder / kQuickPostFile, bytes); !written) {
            Message(written.message());
            return;
        }
        if (bytes.size() > kQuickPostLimit) {
            Message("Report too large for Quick-Post");
            return;
        }
        QApplication::clipboard()->setText(Q(page.text()) + QStringLiteral("</CENTER>"));
    } else {
        const fs::path target = fs::path(file.toStdString());
        const Status written = html ? WriteHtmlReport(target, HtmlFileBytes(headTemplate, page.text(), footTemplate))
                                    : doc.Save(target);
        if (!written) {
            Message(written.message());
            return;
        }
        if (hooks_.openFile && !hooks_.openFile(file)) {
            // One message: the report is there, and why it is not on view.
            QApplication::beep();
            Message("The report was written to " + file.toStdString() + ", but no program could be started to show it.");
            return;
        }
    }
    QApplication::beep();
    Message("Done.");
}

} // namespace kel
