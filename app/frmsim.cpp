#include "app/frmsim.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "ui/colors.h"
#include "records/configfiles.h"
#include "records/keptfiles.h"
#include "state/entries.h"
#include "ui/helpers.h"
#include "ui/messages.h"
#include "ui/simwindows.h"
#include "app/startup.h"
#include "ui/theme.h"
#include "ui/widgets.h"
#include "base/datafolder.h"
#include "base/recordfile.h"
#include "base/version.h"
#include "platform/assistant.h"
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/transition.h"
#include "platform/usersetting.h"
#include "sheet/window/mainframe.h"

namespace kel {

namespace {

constexpr const char* kGuidance =
    "Guided set-up: create a configuration or open one, then choose the playing and betting strategy of "
    "each seat; the strategy windows lead on with their own Back and Next. Wizard Exit ends the guided set-up.";

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The caption of a tool on the toolbar: its menu caption without the access-key marker.
QString ToolbarText(const std::string& caption)
{
    return Q(caption).remove(QLatin1Char('&'));
}

QIcon ToolIcon(QStyle* style, const std::string& name)
{
    static const std::map<std::string, QStyle::StandardPixmap> kIcons = {
        {"Wizard", QStyle::SP_MessageBoxInformation}, {"new", QStyle::SP_FileIcon},
        {"open", QStyle::SP_DialogOpenButton},         {"Setup", QStyle::SP_FileDialogDetailedView},
        {"Rules", QStyle::SP_FileDialogListView},      {"Payoffs", QStyle::SP_FileDialogInfoView},
        {"Playing", QStyle::SP_ArrowForward},          {"Betting", QStyle::SP_ArrowUp},
        {"TC Calc.", QStyle::SP_BrowserReload},        {"Indexes", QStyle::SP_FileDialogContentsView},
        {"Complex", QStyle::SP_DriveHDIcon},           {"Find", QStyle::SP_DirOpenIcon},
        {"Start Sim", QStyle::SP_MediaPlay},           {"Help", QStyle::SP_DialogHelpButton},
        {"save", QStyle::SP_DialogSaveButton},         {"exit", QStyle::SP_DialogCloseButton},
    };
    const auto it = kIcons.find(name);
    return it == kIcons.end() ? QIcon() : style->standardIcon(it->second);
}

} // namespace

QString HelpPage(int command, int context)
{
    if (command == 11)
        return QStringLiteral("index.html");
    static const std::map<int, const char*> kPages = {
        {50, "config.html"},  {51, "rules.html"},   {52, "payoffs.html"}, {53, "playing.html"},
        {54, "betting.html"}, {55, "archive.html"}, {56, "start.html"},   {59, "tccalc.html"},
        {134, "indexes.html"}, {218, "complex.html"},
    };
    const auto it = kPages.find(context);
    return QString::fromUtf8(it == kPages.end() ? "index.html" : it->second);
}


frmsim::frmsim(QWidget* parent)
    : QMainWindow(parent), st_(State()), dispatcher_(st_, Entries(), *this),
      jobChain_(st_.UserSettings, st_.ContinueJob, st_.CurrentTool, JobPorts())
{
    setObjectName(QStringLiteral("frmsim"));
    setWindowTitle(QStringLiteral(" Simulation Configurator"));
    BuildCommandBar();
    BuildPages();
    BuildStatusPanel();

    Timer3_ = new QTimer(this);
    Timer3_->setObjectName(QStringLiteral("Timer3"));
    Timer3_->setInterval(1000);
    Timer3_->setSingleShot(true);
    connect(Timer3_, &QTimer::timeout, this, &frmsim::Timer3_Timer);

    // Ctrl+T anywhere in the window shows the file names in the strategy lists for the rest of the run.
    auto* ctrlT = new QShortcut(QKeySequence(QStringLiteral("Ctrl+T")), this);
    ctrlT->setContext(Qt::WindowShortcut);
    connect(ctrlT, &QShortcut::activated, this, [this] { st_.ShowStratFiles = -1; });

    resize(1000, 700);
}

frmsim::~frmsim() = default;

void frmsim::BuildCommandBar()
{
    for (const BandDef& band : CommandBarLayout()) {
        if (band.name == "MBar")
            continue;
        QWidget* host = nullptr;
        if (band.name == "SBar") {
            SBar_ = addToolBar(QStringLiteral("SBar"));
            SBar_->setObjectName(QStringLiteral("SBar"));
            SBar_->setMovable(false);
            SBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            SBar_->setIconSize(QSize(22, 22));
            host = SBar_;
        } else {
            std::string title;
            for (const ToolDef& header : CommandBarLayout()[1].tools)
                if (header.subBand == band.name)
                    title = header.caption;
            QMenu* menu = menuBar()->addMenu(Q(title));
            menu->setObjectName(Q(band.name));
            host = menu;
        }
        for (const ToolDef& tool : band.tools) {
            auto* a = new QAction(band.name == "SBar" ? ToolbarText(tool.caption) : Q(tool.caption), host);
            a->setObjectName(Q(tool.name));
            a->setToolTip(Q(tool.tooltip));
            a->setStatusTip(Q(tool.tooltip));
            a->setIcon(ToolIcon(style(), tool.name));
            a->setIconVisibleInMenu(false);
            a->setVisible(!tool.hidden);
            // The library's "new" and "open" show as the current tool while their page is shown.
            const bool page = PageOfTool(tool.name) >= 0 ||
                              (band.name == "SBar" && (tool.name == "new" || tool.name == "open"));
            a->setCheckable(page || tool.name == "Balloon Help");
            host->addAction(a);
            if (band.name == "SBar" && (tool.name == "Find" || tool.name == "Help" || tool.name == "new"))
                SBar_->insertSeparator(a);
            const std::string bandName = band.name, toolName = tool.name;
            connect(a, &QAction::triggered, this, [this, a, bandName, toolName](bool checked) {
                // The tick is the dispatcher's to set: undo the toggle the click made.
                if (a->isCheckable())
                    a->setChecked(!checked);
                dispatcher_.SBarCommand(bandName, toolName);
                emit commandFinished();
            });
            tools_[{band.name, tool.name}] = a;
        }
    }
    menuBar()->setObjectName(QStringLiteral("MBar"));
    SBar_->widgetForAction(Tool("SBar", "Start Sim"))->setObjectName(QStringLiteral("cmdsim"));
}

QWidget* frmsim::BuildSplashPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page8"));
    auto* outer = new QVBoxLayout(page);
    auto* panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("SSPanel7"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Plain);
    panel->setMinimumWidth(460);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(40, 32, 40, 28);
    auto* title = new QLabel(QStringLiteral("Kelvane"), panel);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 3.2);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    auto* sub = new QLabel(QStringLiteral("Simulation Configurator"), panel);
    sub->setObjectName(QStringLiteral("lblSubtitle"));
    QFont fs = sub->font();
    fs.setPointSizeF(fs.pointSizeF() * 1.4);
    sub->setFont(fs);
    sub->setAlignment(Qt::AlignCenter);
    SSPanel8_ = new QLabel(QString::fromStdString(ShortVersion()), panel);
    SSPanel8_->setObjectName(QStringLiteral("SSPanel8"));
    SSPanel8_->setAlignment(Qt::AlignCenter);
    v->addWidget(title);
    v->addWidget(sub);
    v->addSpacing(12);
    v->addWidget(SSPanel8_);
    outer->addStretch(2);
    outer->addWidget(panel, 0, Qt::AlignHCenter);
    outer->addStretch(3);
    return page;
}

QWidget* frmsim::BuildStartPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page6"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(TitleBar(QStringLiteral("     Sim Configurator"), QStringLiteral("WebBar"), page));
    auto* row = new QHBoxLayout;
    row->addStretch();
    const struct {
        int index;
        const char* text;
        QStyle::StandardPixmap icon;
    } kButtons[] = {
        {0, "Create a new configuration", QStyle::SP_FileIcon},
        {1, "Guided set-up", QStyle::SP_ArrowRight},
        {2, "Open an existing configuration", QStyle::SP_DialogOpenButton},
        {3, "Ask the assistant", QStyle::SP_MessageBoxQuestion},
    };
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(style()->standardIcon(b.icon), QString::fromUtf8(b.text), page);
        button->setObjectName(QStringLiteral("cmdDo(%1)").arg(b.index));
        button->setIconSize(QSize(40, 40));
        button->setMinimumSize(220, 110);
        connect(button, &QPushButton::clicked, this, [this, i = b.index] { cmdDo_Click(i); });
        cmdDo_[b.index] = button;
        row->addWidget(button);
        row->addSpacing(18);
    }
    row->addStretch();
    v->addStretch(2);
    v->addLayout(row);
    v->addStretch(3);
    return page;
}

QWidget* frmsim::BuildPlaceholderPage(const QString& title)
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(TitleBar(title, QStringLiteral("WebBar"), page));
    v->addStretch();
    return page;
}

void frmsim::BuildPages()
{
    vtab1_ = new QStackedWidget(this);
    vtab1_->setObjectName(QStringLiteral("vtab1(0)"));
    static const char* const kTitles[kPageCount] = {
        "Config.", "Rules", "Payoffs", "Playing Strat", "Bet Strat", "History",
        "Startup", "New/Open", "??", "count", "index", "Shuf",
    };
    for (int p = 0; p < kPageCount; ++p) {
        QWidget* w = p == PageOpening ? BuildSplashPage()
                   : p == PageStart   ? BuildStartPage()
                                      : BuildPlaceholderPage(QStringLiteral("     ") + QString::fromUtf8(kTitles[p]));
        if (w->objectName().isEmpty())
            w->setObjectName(QStringLiteral("page%1").arg(p));
        pages_[p] = w;
        vtab1_->addWidget(w);
    }
    // The guidance panel of the guided set-up sits over the pages while the mode is on.
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pageArea"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    WizTxt_ = new QLabel(QString::fromUtf8(kGuidance), central);
    WizTxt_->setObjectName(QStringLiteral("WizTxt"));
    WizTxt_->setWordWrap(true);
    WizTxt_->setMargin(8);
    WizTxt_->hide();
    column->addWidget(WizTxt_);
    column->addWidget(vtab1_, 1);
    setCentralWidget(central);
    connect(vtab1_, &QStackedWidget::currentChanged, this, [this] {
        UpdateWizardButtons();
        // Once the page has filled itself (the archive page lists its runs on being shown).
        QTimer::singleShot(0, this, [this] { KeepPagesClearOfAgent(); });
    });
    Tran_ = new PageTransition(vtab1_);
    connect(Tran_, &PageTransition::switched, this, [this] {
        if (st_.UserSettings.SoundOff() != -1)
            PlaySound(Q(ResolveInFolder(st_.DataFolder, "fl4.wav").string()));
    });
}

void frmsim::BuildStatusPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("SSPanel3"));
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(6, 2, 6, 2);
    cmdball_ = new QPushButton(QStringLiteral("Balloons"), panel);
    cmdball_->setObjectName(QStringLiteral("cmdball"));
    cmdball_->setToolTip(QStringLiteral("Switch balloon help on or off"));
    cmdhelp_ = new QPushButton(QStringLiteral("?"), panel);
    cmdhelp_->setObjectName(QStringLiteral("cmdhelp"));
    cmdhelp_->setToolTip(QStringLiteral("Help for the current screen"));
    cmdhelp_->setFixedWidth(32);
    KeepOwnColours(cmdball_);
    KeepOwnColours(cmdhelp_);
    connect(cmdball_, &QPushButton::clicked, this, &frmsim::cmdball_Click);
    connect(cmdhelp_, &QPushButton::clicked, this, [this] { ShowHelp(1); });
    cmdexit_ = new QPushButton(panel);
    cmdexit_->setObjectName(QStringLiteral("cmdexit"));
    cmdexit_->hide();
    connect(cmdexit_, &QPushButton::clicked, this, &frmsim::cmdExit_Click);
    h->addWidget(cmdball_);
    h->addWidget(cmdhelp_);
    h->addStretch();
    for (int i = 0; i < 2; ++i) {
        wiz_[static_cast<size_t>(i)] = new QPushButton(i == 0 ? QStringLiteral("< Back") : QStringLiteral("Next >"), panel);
        wiz_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("wiz(%1)").arg(i));
        wiz_[static_cast<size_t>(i)]->hide();
        connect(wiz_[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { wiz_Click(i); });
        h->addWidget(wiz_[static_cast<size_t>(i)]);
    }
    cmdWiz_ = new QPushButton(QStringLiteral("&Wizard Exit"), panel);
    cmdWiz_->setObjectName(QStringLiteral("cmdWiz"));
    cmdWiz_->hide();
    connect(cmdWiz_, &QPushButton::clicked, this, &frmsim::cmdWiz_Click);
    h->addWidget(cmdWiz_);
    statusBar()->addPermanentWidget(panel, 1);
    statusBar()->setSizeGripEnabled(true);
}

QAction* frmsim::Tool(const std::string& band, const std::string& name) const
{
    const auto it = tools_.find({band, name});
    return it == tools_.end() ? nullptr : it->second;
}

void frmsim::RefreshToolAvailability()
{
    for (const auto& [key, action] : tools_)
        action->setEnabled(dispatcher_.IsAvailable(key.second));
    cmdDo_[0]->setEnabled(bool(Entries().DoFlip2));
    cmdDo_[1]->setEnabled(bool(Entries().DoFlip2));
    cmdDo_[2]->setEnabled(bool(Entries().DoFlip2));
    cmdDo_[3]->setEnabled(st_.NoAgent == 0);
}

void frmsim::ShowNoConfigurationCaption()
{
    setWindowTitle(Q(st_.AppTitle) + QStringLiteral(" Simulation Configurator"));
}

bool frmsim::ReadSettings(const QString& appFolder)
{
    std::string settingsNotice;
    if (Status s = StartupInit(st_, appFolder.toStdString(), &settingsNotice); !s) {
        Dialogs().warning(this, Q(st_.AppTitle), Q(s.message()));
        return false;
    }
    if (!settingsNotice.empty())
        Dialogs().warning(this, Q(st_.AppTitle), Q(settingsNotice));
    return true;
}

bool frmsim::Form_Load(const QString& commandLine, const QString& appFolder)
{
    SetProgramMode(st_, commandLine.toStdString());

    QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    st_.TwipsPerPixel = static_cast<int16_t>(std::lround(1440.0 / dpi)) == 15 ? 15 : 12;
    st_.GridScale = st_.TwipsPerPixel == 15 ? 1.25f : 1.0f;
    st_.FormOffset = static_cast<int16_t>(st_.TwipsPerPixel == 15 ? st_.TwipsPerPixel * 28 : 0);
    st_.ScreenClass = ScreenClassFor(screen ? screen->geometry().height() : 768);
    SSPanel8_->setText(QString::fromStdString(ShortVersion()));
    ShowNoConfigurationCaption();

    if (!ReadSettings(appFolder))
        return false;
    // What a MultiSim set, a batch or an index generation kept to put back at its end: a program
    // that ended before then (a crash, a power cut, a session ended) left it on disk, and it goes
    // back now, before any configuration is opened.
    if (const std::string told = PutBackLeftOnDisk(st_.DataFolder); !told.empty())
        Dialogs().information(this, Q(st_.AppTitle), Q(told));

    // The assistant's character; without it every assistant action is skipped.
    AgentChar_ = AssistantCharacter::Create(QStringLiteral("Sim Assistant"));
    st_.NoAgent = AgentChar_ ? 0 : -1;
    if (AgentChar_) {
        AgentChar_->setSoundEffects(st_.UserSettings.SoundOff() == 0);
        // Above the start window only: the program's dialogs open over the character.
        AgentChar_->standAbove(this);
        AgentChar_->installEventFilter(this);
        connect(AgentChar_.get(), &AssistantCharacter::dismissed, this, [this] { st_.AgentActive = 0; });
    }

    st_.LowColour = screen && screen->depth() < 16 ? -1 : 0;
    if (TakeColourWarning(st_))
        Dialogs().information(this, Q(st_.AppTitle), QString::fromUtf8(kColourWarning));
    SetColorScheme(st_);

    CompleteStartupState(st_);
    WriteUserSetting(QStringLiteral("Loc"), Q(LocationValue(QDir::currentPath().toStdString())));
    for (const auto& step : startupSteps_)
        step();

    CenterForm(this);
    vtab1_->setCurrentWidget(pages_[PageOpening]);
    st_.PageRequested = PageOpening;

    const bool balloonsOn = st_.UserSettings.GetFlag(165) == 0;
    Tool("mnuHelp", "Balloon Help")->setChecked(balloonsOn);
    ColourBalloonButton();

    if (Entries().AutoImport)
        Entries().AutoImport();
    DoMainColors();
    RefreshToolAvailability();

    if (st_.VantorMode) {
        if (!Entries().frmVantor) {
            Dialogs().warning(this, Q(st_.AppTitle), QStringLiteral("The Vantor It! window is not part of this program yet."));
            return false;
        }
        hide();
        Entries().frmVantor();
    }
    return true;
}

void frmsim::InstallSetupPages(QWidget* pages, std::function<void(int)> showPage)
{
    setupPages_ = pages;
    showSetupPage_ = std::move(showPage);
    vtab1_->addWidget(pages);
    for (int p : {PageSetup, PageRules, PagePayoffs, PagePlaying, PageBetting, PageTCCalc, PageIndexes, PageComplex}) {
        if (pages_[p] && pages_[p] != pages) {
            vtab1_->removeWidget(pages_[p]);
            pages_[p]->deleteLater();
        }
        pages_[p] = pages;
    }
    FillSetupLists(pages);
    ApplyTheme(pages);
    for (int i = 0; i < 4; ++i)
        if (auto* frame = pages->findChild<QWidget*>(QStringLiteral("SSPanel2(%1)").arg(i)))
            frame->installEventFilter(this);
}

void frmsim::InstallPage(int page, QWidget* widget)
{
    if (page < 0 || page >= kPageCount || page == PageOpening || page == PageStart)
        return;
    vtab1_->addWidget(widget);
    if (pages_[page] && pages_[page] != setupPages_) {
        vtab1_->removeWidget(pages_[page]);
        pages_[page]->deleteLater();
    }
    pages_[page] = widget;
    ApplyTheme(widget);
}

QWidget* frmsim::PageWidget(int page) const
{
    return page >= 0 && page < kPageCount ? pages_[page] : nullptr;
}

void frmsim::FillSetupLists(QWidget* pages)
{
    for (const SetupList& list : SetupLists()) {
        auto* box = pages->findChild<QComboBox*>(QString::fromUtf8(list.control));
        if (!box || box->count() > 0)
            continue;
        for (const std::string& item : list.items)
            box->addItem(Q(item));
        if (list.initial >= 0)
            box->setCurrentIndex(list.initial);
    }
}

int frmsim::CurrentPage() const
{
    QWidget* w = vtab1_->currentWidget();
    if (w == setupPages_ && setupPages_)
        return st_.PageRequested;
    for (int p = 0; p < kPageCount; ++p)
        if (pages_[p] == w)
            return p;
    return -1;
}

int frmsim::HelpContext() const
{
    const int page = CurrentPage();
    if (page == PageIndexes)
        return 134;
    if (page == PageComplex)
        return 218;
    if (page > 5 && page != PageTCCalc)
        return 56;
    return 50 + std::max(page, 0);
}

void frmsim::DoMainColors()
{
    ApplyTheme(this);
    // The title bars and the splash panel are painted after the generic pass.
    if (auto* panel = findChild<QFrame*>(QStringLiteral("SSPanel7"))) {
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, ToQColor(st_.ColorAccent));
        panel->setPalette(p);
    }
    for (auto* label : findChildren<QLabel*>()) {
        if (label->objectName() == QLatin1String("lblTitle") || label->objectName() == QLatin1String("lblSubtitle") ||
            label->objectName() == QLatin1String("SSPanel8")) {
            label->setAutoFillBackground(false);
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, st_.ColorDark ? ToQColor(st_.ColorDark) : QColor(Qt::black));
            label->setPalette(p);
        }
    }
    auto paint = [this](const QString& name, QPalette::ColorRole role, const QColor& colour) {
        for (QWidget* w : findChildren<QWidget*>(name)) {
            QPalette p = w->palette();
            p.setColor(role, colour);
            w->setPalette(p);
            if (role == QPalette::Window)
                w->setAutoFillBackground(true);
        }
    };
    const QColor back = ToQColor(st_.ColorBack), accent = ToQColor(st_.ColorAccent);
    // The seat tabs (a tab's face is its button colour) and the panel that covers a seat page on
    // the "Other Players" tab, which blends with them.
    const QColor seatTabs = ToQColor(ColorMinus(st_.ColorBack, RGB(16, 16, 0)));
    for (const char* tabs : {"vtab3", "vtab5", "VTab9"})
        paint(QLatin1String(tabs), QPalette::Button, seatTabs);
    paint(QStringLiteral("pnlres"), QPalette::Window, seatTabs);
    if (auto* res = findChild<QWidget*>(QStringLiteral("pnlres")); res && res->parentWidget()) {
        QPalette p = res->parentWidget()->palette();
        p.setColor(QPalette::Window, seatTabs);
        res->parentWidget()->setPalette(p);
        res->parentWidget()->setAutoFillBackground(true);
    }
    paint(QStringLiteral("VTabI"), QPalette::Button, accent);
    // The index selection grid: grey where no cell colour is set, the scheme's background in its
    // label row and column.
    paint(QStringLiteral("GI"), QPalette::Base, QColor(192, 192, 192));
    paint(QStringLiteral("GI"), QPalette::Button, back);
    // The strategy names and the panels beside them stand out from the accent panels around them.
    for (const char* name : {"pnlbased", "pnlInf", "pnlSC", "pnlbbbased", "pnlSCB", "SSPanel10(0)", "SSPanel10(1)",
                             "SSPanel10(2)", "SSPanel10(3)", "Panel3D6(4)", "SSPanel6", "optTeam"})
        paint(QLatin1String(name), QPalette::Window, back);
    paint(QStringLiteral("Frame3D1(2)"), QPalette::Window, accent);
    ColourBalloonButton();
}

void frmsim::ColourBalloonButton()
{
    kel::ColourBalloonButton(cmdball_, st_);
}

void frmsim::cmdball_Click()
{
    if (Status s = ToggleBalloonHelp(st_); !s)
        kel::ShowMessage(s.message(), this);
    ColourBalloonButton();
    Tool("mnuHelp", "Balloon Help")->setChecked(st_.UserSettings.GetFlag(165) == 0);
}

void frmsim::doactivate()
{
    const bool ticked = Tool("mnuHelp", "Balloon Help")->isChecked();
    const bool flagSet = st_.UserSettings.GetFlag(165) != 0;
    // The tick wins: the flag follows it.
    if (ticked == flagSet)
        cmdball_Click();
    AttachBalloons();
    st_.SetupHwnd = static_cast<intptr_t>(winId());
    ColourBalloonButton();
}

void frmsim::AttachBalloons() {}

void frmsim::hideEvent(QHideEvent* e)
{
    QMainWindow::hideEvent(e);
    // A minimised window is hidden by the desktop, not by the program, and keeps its place anyway.
    if (!e->spontaneous() && !isMaximized() && !isFullScreen())
        placeWhenHidden_ = pos();
}

void frmsim::showEvent(QShowEvent* e)
{
    // The show event comes before the window is mapped: the place asked for here is where it
    // appears.
    if (placeWhenHidden_ && !e->spontaneous()) {
        move(*placeWhenHidden_);
        placeWhenHidden_.reset();
    }
    QMainWindow::showEvent(e);
    if (!shownBefore_ && !e->spontaneous()) {
        shownBefore_ = true;
        if (QWindow* handle = windowHandle()) {
            awaitingFirstExposure_ = true;
            handle->installEventFilter(this);
        }
    }
}

void frmsim::OnFirstExposure()
{
    awaitingFirstExposure_ = false;
    if (QWindow* handle = windowHandle())
        handle->removeEventFilter(this);
    // Laid out and placed (by a window manager, where there is one) by the time the event loop
    // comes back: the character is placed against the window as it stands.
    QTimer::singleShot(0, this, [this] {
        if (!activatedBefore_ && isVisible())
            Form_Activate();
    });
}

bool frmsim::event(QEvent* e)
{
    const bool handled = QMainWindow::event(e);
    if (e->type() == QEvent::Resize)
        KeepPagesClearOfAgent();
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmsim::PlaceAgent()
{
    if (!AgentChar_)
        return;
    const QRect f = frameGeometry();
    const int y = f.bottom() - AgentChar_->height();
    AgentChar_->moveTo(st_.AgentPosX, y);
}

void frmsim::Form_Activate()
{
    if (st_.SkipSimActivate)
        return;
    activatedBefore_ = true;
    if (st_.NoAgent == 0 && AgentChar_) {
        const QRect f = frameGeometry();
        st_.AgentPosX = static_cast<int16_t>(f.left() + f.width() + AgentChar_->width());
        if (screen() && screen()->geometry().width() < 801)
            st_.AgentPosX = 674;
    }
    doactivate();
    QCoreApplication::processEvents();
    if (st_.SkipSimActivate)
        return;

    if (st_.TipShown[40] == 0 && st_.UserSettings.AssistantSeen(40) == 0 && st_.NoAgent == 0) {
        st_.UserSettings.setAssistantSeen(40, -1);
        ShowAgent();
        QCoreApplication::processEvents();
        if (Entries().AssistantSay)
            Entries().AssistantSay(40, nullptr);
        else
            (void)st_.SaveSettings();
    }

    if (ContinueAfterStats())
        return;
    QApplication::restoreOverrideCursor();
    // Once started, the opening timer runs its course: a later activation does not put it back.
    if (st_.OpeningDone == 0 && !Timer3_->isActive())
        Timer3_->start();
}

void frmsim::StatsWindowClosed()
{
    // The desktop need not activate this window again; the step runs once either way, since
    // whichever comes first consumes the pending flag.
    QTimer::singleShot(0, this, [this] {
        if (st_.ContinueJob == -1 && !st_.SkipSimActivate)
            ContinueAfterStats();
    });
}

bool frmsim::ContinueAfterStats()
{
    if (st_.ArchivedConfigOnView) {
        // The statistics of an archived run are closed: the open configuration comes back from
        // its files (saved before the archived records replaced it in memory).
        st_.ArchivedConfigOnView = 0;
        if (dispatcher_.ConfigOpen) {
            const ConfigReadResult r = ReadConfigRecords(st_.DataFolder, st_.UserSettings.SimName(), st_.SimParam, st_.SimSetup);
            if (!r.status)
                kel::ShowMessage(r.status.message(), this);
        }
        if (Entries().getcfg)
            Entries().getcfg();
        // Without an open configuration the archived records stay on the pages, but the caption
        // names no configuration: there is none that Save would write to.
        if (!dispatcher_.ConfigOpen)
            ShowNoConfigurationCaption();
    }

    return jobChain_.Form_Activate();
}

bool frmsim::ReloadConfiguration(const std::string& name)
{
    // The name comes from the settings or a batch list: it must stay a plain name in the data folder.
    if (!IsBareName(name))
        return false;
    // Checked as Open checks it: a damaged configuration ends the chain with its reason. What it
    // brings into range is not said here, where a message would hold up the unattended chain: Run
    // Batch said it of the batch's entries, and a set's own configuration was saved in range when
    // its first run started.
    const ConfigReadResult r = ReadConfigRecords(st_.DataFolder, name, st_.SimParam, st_.SimSetup);
    if (!r.status)
        kel::ShowMessage(r.status.message(), this);
    return r.opened && r.paramRead;
}

setup::JobChainPorts frmsim::JobPorts()
{
    setup::JobChainPorts p;
    p.readConfiguration = [this](const std::string& name) { return ReloadConfiguration(name); };
    p.getcfg = [] {
        if (Entries().getcfg)
            Entries().getcfg();
    };
    p.showConfigPage = [this] {
        st_.PageRequested = PageSetup;
        QWidget* w = pages_[PageSetup];
        if (w == setupPages_ && showSetupPage_)
            showSetupPage_(PageSetup);
        vtab1_->setCurrentWidget(w);
        vtab1_->update();
    };
    p.multiSimCount = [this] {
        std::string problem;
        const int16_t runs = MultiSimCount(st_.SimParam, &problem);
        if (!problem.empty())
            kel::ShowMessage(problem, this);
        return static_cast<int>(runs);
    };
    p.batchEntry = [this](int n) { return n >= 1 && n <= 200 ? st_.BatchEntries[static_cast<size_t>(n)] : std::string(); };
    p.setToolChecked = [this](const std::string& tool, bool on) { SetToolChecked("SBar", tool, on); };
    p.cmdsim_click = [] {
        if (Entries().cmdsim_click)
            Entries().cmdsim_click();
    };
    p.putBack = [this](const ConfigFilesCopy& copy) { return PutBackConfiguration(copy); };
    p.keepOnDisk = [this](Keeper keeper, const std::vector<ConfigFilesCopy>& copies) {
        return KeepOnDisk(st_.DataFolder, keeper, copies);
    };
    return p;
}

bool frmsim::PutBackConfiguration(const ConfigFilesCopy& copy)
{
    const bool inMemory = EqualsNoCase(copy.name, TrimField(st_.UserSettings.SimName()));
    if (Status written = PutBackConfigFiles(st_.DataFolder, copy); !written) {
        // The copy stays on disk for the next start. The configuration in memory is the one kept,
        // as a put-back leaves it: what the next save writes is what the user has on the pages,
        // never the last run's values.
        const bool shown = inMemory && ReadConfigRecords(copy, st_.SimParam, st_.SimSetup).opened;
        if (shown && Entries().getcfg)
            Entries().getcfg();
        kel::ShowMessage(NotPutBackText(copy.name, written.message(), shown), this);
        return false;
    }
    if (!inMemory)
        return true;
    // The configuration in memory is that one: the records and the pages show it as its files
    // hold it again.
    const ConfigReadResult r = ReadConfigRecords(st_.DataFolder, copy.name, st_.SimParam, st_.SimSetup);
    if (!r.status)
        kel::ShowMessage(r.status.message(), this);
    if (Entries().getcfg)
        Entries().getcfg();
    return true;
}

bool frmsim::BatchStarts()
{
    // The entries the batch runs: 1, 2, ... up to the first unused one, each kept once.
    std::vector<ConfigFilesCopy> kept;
    for (size_t n = 1; n < st_.BatchEntries.size(); ++n) {
        const std::string& entry = st_.BatchEntries[n];
        if (entry.empty() || entry[0] == ' ' || entry[0] == '\0')
            break;
        const std::string name = TrimField(entry);
        const bool seen = std::any_of(kept.begin(), kept.end(), [&](const ConfigFilesCopy& c) { return EqualsNoCase(c.name, name); });
        if (ConfigFilesCopy copy; !seen && IsBareName(name) && KeepConfigFiles(st_.DataFolder, name, copy))
            kept.push_back(std::move(copy));
    }
    if (Status s = jobChain_.BatchStarts(std::move(kept)); !s) {
        kel::ShowMessage("The batch cannot start: the configurations it runs cannot be kept to be put back when it "
                         "ends. " + s.message(),
                         this);
        return false;
    }
    return true;
}

void frmsim::Timer2_Timer()
{
    jobChain_.Timer2_Timer();
}

void frmsim::Timer3_Timer()
{
    Timer3_->stop();
    st_.OpeningDone = -1;
    st_.PageRequested = PageStart;
    DoTran1();
}

void frmsim::DoTran1()
{
    Timer3_->stop();
    st_.OpeningDone = -1;
    // Multi-Tracking and Real Shuffle keep the seat shown; every other simulator starts each page
    // on the first seat.
    if (const int type = st_.SimParam.SimType(); type != 1 && type != 4 && resetSeatTabs_)
        resetSeatTabs_();
    const int page = st_.PageRequested;
    st_.PageRank = PageRankFor(page, st_.PageRank);
    st_.CurrentScreen = ScreenForPage(page, st_.CurrentTool);
    // The character speaks only of the page on view: what it was saying about another one goes.
    // The welcome goes on into the start page, whose tip it ends with.
    if (AgentChar_ && agentScreen_ != st_.CurrentScreen && !(agentScreen_ == 40 && page == PageStart)) {
        AgentChar_->stopAll();
        agentScreen_ = -1;
    }
    if (page != PageStart && Entries().AssistantSay)
        Entries().AssistantSay(st_.CurrentScreen, nullptr);
    const TransitionEffect effect = EffectFor(st_.PreviousRank, st_.PageRank);
    QWidget* target = PageWidget(page);
    if (target) {
        if (target == setupPages_ && showSetupPage_)
            showSetupPage_(page);
        const Wipe wipe = effect == TransitionEffect::First ? Wipe::Fade
                        : effect == TransitionEffect::Left  ? Wipe::ToRight
                                                            : Wipe::ToLeft;
        Tran_->run(target, st_.TransitionTime, wipe);
    }
    st_.PreviousRank = st_.PageRank;
}

void frmsim::cmdDo_Click(int index)
{
    if (index == 1) {
        // The start page's entry to the guided set-up.
        SSPanel2_Click(3);
        return;
    }
    AttachBalloons();
    if ((index == 0 || index == 2) && Entries().DoFlip2) {
        dispatcher_.CurrentCommand = index == 0 ? "new" : "open";
        Entries().DoFlip2(dispatcher_.CurrentCommand);
    } else if (index == 3) {
        if (st_.NoAgent)
            return;
        dispatcher_.CurrentCommand = "Wizard";
        ShowAgent();
        st_.CurrentScreen = 40;
        st_.TipShown[40] = 0;
        if (Entries().AssistantSay)
            Entries().AssistantSay(40, nullptr);
    }
    Finish();
    emit commandFinished();
}

void frmsim::RepaintLibraryButtons()
{
    for (const char* name : {"cmdInit", "CmdDel", "cmdRename"})
        if (auto* b = findChild<QPushButton*>(QString::fromUtf8(name)); b && b->isVisible())
            b->update();
    for (QPushButton* b : {wiz_[0], wiz_[1], cmdWiz_})
        if (b->isVisible())
            b->update();
    QCoreApplication::processEvents();
    vtab1_->update();
}

void frmsim::SSPanel2_Click(int index)
{
    if (index == 0 || index == 2) {
        cmdDo_Click(index);
        return;
    }
    if (index == 3) {
        dispatcher_.CurrentCommand = "Wizard";
        if (st_.WizardOn == 0)
            cmdWiz_Click();
    }
    RepaintLibraryButtons();
    emit commandFinished();
}

void frmsim::cmdWiz_Click()
{
    const auto tabStrips = [this](bool guided) {
        for (const char* name : {"vtab3", "vtab5"})
            if (auto* tabs = findChild<QTabWidget*>(QString::fromUtf8(name)))
                tabs->tabBar()->setStyleSheet(guided ? QStringLiteral("QTabBar::tab{background:#c0c0c0;}") : QString());
    };
    QAction* start = Tool("SBar", "Start Sim");
    if (st_.WizardOn == 0) {
        SBar_->hide();
        menuBar()->hide();
        st_.WizardStep = -1;
        st_.WizardOn = -1;
        WizTxt_->show();
        cmdWiz_->setText(QStringLiteral("&Wizard Exit"));
        cmdWiz_->show();
        wiz_[0]->show();
        wiz_[1]->show();
        tabStrips(true);
        start->setVisible(false);
    } else {
        SBar_->show();
        menuBar()->show();
        st_.WizardOn = 0;
        WizTxt_->hide();
        wiz_[0]->hide();
        wiz_[1]->hide();
        cmdWiz_->setText(Q(st_.AppTitle) + QStringLiteral(" Wizard"));
        cmdWiz_->hide();
        tabStrips(false);
        start->setVisible(true);
        // The library page's buttons come back as its mode has them.
        auto* init = findChild<QPushButton*>(QStringLiteral("cmdInit"));
        auto* del = findChild<QPushButton*>(QStringLiteral("CmdDel"));
        auto* rename = findChild<QPushButton*>(QStringLiteral("cmdRename"));
        if (del && dispatcher_.CurrentCommand == "open")
            del->show();
        if (rename && del)
            rename->setHidden(del->isHidden());
        if (init)
            init->show();
        if (st_.WizardStep == -2) {
            st_.PageRequested = PageStart;
            vtab1_->setCurrentWidget(pages_[PageStart]);
            vtab1_->update();
        }
    }
    UpdateWizardButtons();
}

void frmsim::UpdateWizardButtons()
{
    if (!wiz_[0])
        return;
    const bool library = vtab1_->currentWidget() == pages_[PageLibrary];
    for (QPushButton* b : wiz_) {
        b->setEnabled(library);
        b->setToolTip(library ? QString()
                              : QStringLiteral("The guided set-up takes its next steps in the strategy windows."));
    }
}

void frmsim::wiz_Click(int index)
{
    if (vtab1_->currentWidget() != pages_[PageLibrary])
        return;
    if (index == 0) {
        st_.PageRequested = PageStart;
        DoTran1();
        return;
    }
    if (auto* init = findChild<QPushButton*>(QStringLiteral("cmdInit")))
        init->click();
}

void frmsim::KeepPagesClearOfAgent()
{
    if (!vtab1_ || !AgentChar_ || !AgentChar_->isVisible() || !isVisible() || movingAgent_)
        return;
    QWidget* page = vtab1_->currentWidget();
    QScreen* screen = AgentChar_->screen();
    if (!page || !screen)
        return;
    // Where there is no room beside the window the character stands over it: at the corner of the
    // page area that covers the fewest of the page's controls (where it stands, when none does better).
    const QRect area = screen->availableGeometry();
    const QRect pages(vtab1_->mapToGlobal(QPoint(0, 0)), vtab1_->size());
    const QRect now = AgentChar_->frameGeometry();
    // Only a character asked to stand beside the start window and held over it by the screen's
    // edge moves; one placed for another window stays where that window wants it.
    if (!now.intersects(pages) || st_.AgentPosX <= frameGeometry().right())
        return;
    QRect best = now;
    long least = CoveredControls(page, now);
    const QSize size = now.size();
    for (const QPoint corner : {QPoint(pages.right() + 1 - size.width(), pages.bottom() + 1 - size.height()),
                                QPoint(pages.left(), pages.bottom() + 1 - size.height()),
                                QPoint(pages.right() + 1 - size.width(), pages.top()), pages.topLeft()}) {
        if (least == 0)
            break;
        const QRect spot(HeldInside(area, corner, size), size);
        if (const long covered = CoveredControls(page, spot); covered < least) {
            least = covered;
            best = spot;
        }
    }
    if (best.topLeft() != now.topLeft()) {
        movingAgent_ = true;
        AgentChar_->move(best.topLeft());
        movingAgent_ = false;
    }
}

bool frmsim::eventFilter(QObject* watched, QEvent* e)
{
    if (awaitingFirstExposure_ && watched == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed()) {
        OnFirstExposure();
        return false;
    }
    if (AgentChar_ && watched == AgentChar_.get()) {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show: KeepPagesClearOfAgent(); break;
        default: break;
        }
        return false;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 4; ++i)
            if (watched->objectName() == QStringLiteral("SSPanel2(%1)").arg(i)) {
                SSPanel2_Click(i);
                break;
            }
    }
    return QMainWindow::eventFilter(watched, e);
}

void frmsim::ShowMessage(const std::string& text)
{
    kel::ShowMessage(text, this);
}

void frmsim::SetToolChecked(const std::string& band, const std::string& tool, bool on)
{
    if (QAction* a = Tool(band, tool))
        a->setChecked(on);
}

void frmsim::ShowPage(int page)
{
    st_.PageRequested = static_cast<int16_t>(page);
    DoTran1();
}

void frmsim::Finish()
{
    QCoreApplication::processEvents();
    vtab1_->update();
}

void frmsim::Quit()
{
    quitting_ = true;
    // A set or batch whose end was not seen through (its statistics window still open) leaves its
    // configurations as it found them all the same.
    jobChain_.PutBack();
    jobChain_.PutBackBatch();
    if (AgentChar_)
        AgentChar_->hide();
    QCoreApplication::quit();
}

bool frmsim::CloseSheets()
{
    MainFrame* f = MainFrame::Instance();
    return !f || f->CloseSheetWindows();
}

void frmsim::ShowHelp(int command)
{
    const QString file = QDir(Q(st_.AppFolder.string())).filePath(QStringLiteral("help/") + HelpPage(command, HelpContext()));
    if (!OpenHelpFile(file))
        kel::ShowMessage("The help page " + file.toStdString() + " could not be opened.", this);
}

void frmsim::OpenUrl(const std::string& address)
{
    kel::OpenUrl(address, this);
}

void frmsim::ShowAgent()
{
    if (!AgentChar_)
        return;
    PlaceAgent();
    AgentChar_->show();
    // The character stands beside the window; the user goes on working in the window.
    if (isVisible())
        activateWindow();
    st_.AgentActive = -1;
}

void frmsim::SetAgentSound(bool on)
{
    if (AgentChar_)
        AgentChar_->setSoundEffects(on);
}

void frmsim::ClearBetSideCountLabel()
{
    if (auto* label = findChild<QLabel*>(QStringLiteral("pnlSCB")))
        label->clear();
}

int frmsim::BettingSeat()
{
    if (auto* tabs = findChild<QTabWidget*>(QStringLiteral("vtab5")))
        return tabs->currentIndex();
    if (auto* bar = findChild<QTabBar*>(QStringLiteral("vtab5")))
        return bar->currentIndex();
    return 0;
}

void frmsim::closeEvent(QCloseEvent* e)
{
    if (quitting_) {
        e->accept();
        return;
    }
    // Closing the start window ends the program, whatever other windows are open: the
    // spreadsheet window's changed workbooks ask their save questions first, and a question
    // cancelled keeps the start window and the program as they were. A program left running
    // without its start window could never save the configuration again.
    dispatcher_.ExitProgram();
    if (quitting_)
        e->accept();
    else
        e->ignore();
}

void frmsim::cmdExit_Click()
{
    dispatcher_.ExitProgram();
}

void frmsim::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || st_.NoAgent || !AgentChar_)
        return;
    if (isMinimized() && AgentChar_->isVisible()) {
        agentHiddenByMinimise_ = true;
        AgentChar_->stopAll();
        AgentChar_->hide();
    } else if (windowState() == Qt::WindowNoState && agentHiddenByMinimise_) {
        agentHiddenByMinimise_ = false;
        AgentChar_->show();
    }
}

} // namespace kel
