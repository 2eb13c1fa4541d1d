/*
 * Asks the online Tablewise service for casinos, then for one casino's games, and loads the chosen
 * game into the user settings and the caller's viewer options. Both queries go through Start,
 * which holds the single running request in reply_ and notes in mode_ what was asked for. Finished
 * reads mode_ to decide how to parse the answer. The parsed casinos and games are kept beside the
 * widgets and looked up by clicked row, so list and data must be filled together. However the
 * dialog ends, done first stores the user name and password.
 */
#include "vantor/window/frmtablewise.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "base/fieldtable.h"
#include "platform/keyring/keyring.h"
#include "platform/usersetting.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

// Store, Lookup and Clear must all use this same name; after a change, passwords already in the
// keyring would no longer be found.
constexpr const char* kKeyringService = "Tablewise";
// 1 << 20 is 1,048,576 bytes; whatever a longer reply holds beyond that is not read and does not
// reach the parsers.
constexpr qint64 kLargestReply = qint64{1} << 20;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Used for the user name only. The password is taken exactly as typed, since spaces at its ends
// may belong to it.
std::string Trimmed(const QLineEdit* e) { return e->text().trimmed().toStdString(); }

} // namespace

frmTablewise::frmTablewise(ProgramState& st, Options options, QWidget* owner)
    : QDialog(owner), st_(st), options_(std::move(options))
{
    setObjectName(QStringLiteral("frmTablewise"));
    setWindowTitle(QStringLiteral("Tablewise"));
    // The rest of the class uses this pointer without a null check, so the fallback has to be in
    // place before the password lookup further down.
    if (!options_.credentials)
        options_.credentials = &ProgramCredentials();
    net_ = new QNetworkAccessManager(this);

    auto* v = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("     Tablewise Search"), this);
    header->setObjectName(QStringLiteral("WebBar(8)"));
    v->addWidget(header);
    auto* instructions = new QLabel(QStringLiteral("You can set the rules according to any casino in the online Tablewise "
                                                   "database. Enter your Tablewise Userid & Password. Then enter a casino "
                                                   "name and click Search. Click on the ? for subscription info."),
                                    this);
    instructions->setObjectName(QStringLiteral("pnlsys(1)"));
    instructions->setWordWrap(true);
    v->addWidget(instructions);

    // The order fixes the meaning of UserID everywhere else: 0 is the user name, 1 the password, 2
    // the search text.
    const char* labels[3] = {"User:", "Password:", "Search for:"};
    auto* form = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        form->addWidget(new QLabel(QString::fromUtf8(labels[i]), this));
        UserID[static_cast<size_t>(i)] = new QLineEdit(this);
        UserID[static_cast<size_t>(i)]->setObjectName(QStringLiteral("UserID(%1)").arg(i));
        form->addWidget(UserID[static_cast<size_t>(i)]);
    }
    UserID[1]->setEchoMode(QLineEdit::Password);
    v->addLayout(form);
    auto* buttons = new QHBoxLayout;
    DoNet = new QPushButton(QStringLiteral("&Search"), this);
    DoNet->setObjectName(QStringLiteral("DoNet"));
    SSCommand1 = new QPushButton(QStringLiteral("&myConditions"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    buttons->addWidget(DoNet);
    buttons->addWidget(SSCommand1);
    // "?": the window's help page, with what a subscription gives.
    cmdhelp = new QPushButton(QStringLiteral("?"), this);
    cmdhelp->setObjectName(QStringLiteral("cmdhelp"));
    cmdhelp->setFixedWidth(32);
    KeepOwnColours(cmdhelp);
    buttons->addStretch();
    buttons->addWidget(cmdhelp);
    buttons->addWidget(cmdExit);
    v->addLayout(buttons);

    WebBar0 = new QLabel(QStringLiteral("     Tablewise search results"), this);
    WebBar0->setObjectName(QStringLiteral("WebBar(0)"));
    pnlsys0 = new QLabel(this);
    pnlsys0->setObjectName(QStringLiteral("pnlsys(0)"));
    v->addWidget(WebBar0);
    v->addWidget(pnlsys0);
    // The casino list and the games grid share this part of the layout. Both start hidden, and
    // Finished shows the one that fits the answer.
    combo1 = new QListWidget(this);
    combo1->setObjectName(QStringLiteral("combo1"));
    combo1->hide();
    G1 = new QTableWidget(this);
    G1->setObjectName(QStringLiteral("G1"));
    G1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G1->hide();
    v->addWidget(combo1, 1);
    v->addWidget(G1, 1);
    SSPanel2 = new QLabel(this);
    SSPanel2->setObjectName(QStringLiteral("SSPanel2(2)"));
    v->addWidget(SSPanel2);

    connect(DoNet, &QPushButton::clicked, this, &frmTablewise::DoNet_Click);
    connect(SSCommand1, &QPushButton::clicked, this, &frmTablewise::SSCommand1_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmTablewise::cmdExit_Click);
    connect(cmdhelp, &QPushButton::clicked, this, [this] { ShowHelpPage(this, st_, "tablewise.html"); });
    connect(combo1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { combo1_Click(combo1->row(item)); });
    connect(G1, &QTableWidget::cellClicked, this, &frmTablewise::G1_Click);

    // Form_Load: the user name from the settings, the password from the keyring. A password an
    // older settings file kept in the clear moves into the store and leaves the file.
    UserSettingsRecord& us = st_.UserSettings;
    const std::string user = us.ServiceUser();
    UserID[0]->setText(Q(ShownLine(user))); // a name from the file shows without control characters
    // This has to run before the lookup below: a password moved here is then found in the store
    // and shown in this same opening. The old copy is cleared even when there is no user name to
    // store it under.
    if (const std::string legacy = us.LegacyServicePassword(); !legacy.empty()) {
        if (!user.empty())
            options_.credentials->Store(kKeyringService, user, legacy);
        us.clearServicePassword();
        (void)st_.SaveSettings();
    }
    if (!user.empty())
        if (const std::optional<std::string> secret = options_.credentials->Lookup(kKeyringService, user))
            UserID[1]->setText(Q(*secret));
    if (!options_.credentials->persistent())
        SSPanel2->setText(QStringLiteral("No keyring is available: the password is kept only while the program runs."));
    ApplyTheme(this, st_);
    if (Entries().AssistantSay)
        Entries().AssistantSay(132, this);
    // The focus is set from the event loop, once the constructor has returned. With the name
    // already known, the user can type a search at once; without one, the focus is left alone.
    if (!user.empty())
        QTimer::singleShot(0, UserID[2], [this] { UserID[2]->setFocus(); });
}

frmTablewise::~frmTablewise()
{
    // abort() emits finished at once. Without the disconnect before it, Finished would run on a
    // window that is being destroyed.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

void frmTablewise::DoNet_Click()
{
    Start(TablewiseSearchPath(UserID[2]->text().toStdString()), Mode::Casinos, true);
}

void frmTablewise::SSCommand1_Click()
{
    // The answer has the same form as a search result, so it is handled as a casino list too.
    Start(TablewiseMyConditionsPath(), Mode::Casinos, true);
}

void frmTablewise::combo1_Click(int row)
{
    if (row < 0 || row >= static_cast<int>(casinos_.size()))
        return;
    const TablewiseCasino& casino = casinos_[static_cast<size_t>(row)];
    // No path comes back when the id is not a number; the list then stays up and no request is
    // sent.
    const std::optional<std::string> path = TablewiseGamesPath(casino.id);
    if (!path) {
        SSPanel2->setText(QStringLiteral("The service gave this casino an id that is not a number."));
        return;
    }
    // Kept because the games reply is handled later, when Finished needs the name for its header.
    // Passing false sends the user name and password that fetched the list, even if the fields
    // have been edited since.
    casinoName_ = casino.name;
    Start(*path, Mode::Games, false);
}

void frmTablewise::Start(const std::string& pathAndQuery, Mode mode, bool newCredentials)
{
    // Both checks come before anything is changed, so a bad address or a request still running
    // leaves the window, the mode and the kept credentials as they were.
    const std::optional<std::string> base = TablewiseServiceBase(options_.serviceAddress);
    if (!base) {
        ShowMessage(TablewiseAddressProblem(options_.serviceAddress, UserSettingFile().toStdString()), this);
        return;
    }
    if (Busy()) {
        ShowMessage("The previous request is still under way.", this);
        return;
    }
    if (newCredentials) {
        user_ = Trimmed(UserID[0]);
        password_ = UserID[1]->text().toStdString();
    }
    mode_ = mode;
    G1->hide();
    combo1->hide();
    QNetworkRequest request(QUrl(Q(*base + pathAndQuery), QUrl::StrictMode));
    // HTTP Basic authentication: the name and password joined by a colon, then Base64. For
    // example, "ann:pw" is sent as "Basic YW5uOnB3".
    const QByteArray pair = QByteArray::fromStdString(user_ + ":" + password_);
    request.setRawHeader("Authorization", "Basic " + pair.toBase64());
    request.setTransferTimeout(options_.timeoutMs);
    // Redirects are followed, except from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    SSPanel2->setText(QStringLiteral("Sending a request to the host computer."));
    reply_ = net_->get(request);
    connect(reply_.data(), &QNetworkReply::finished, this, &frmTablewise::Finished);
}

void frmTablewise::Finished()
{
    QNetworkReply* reply = reply_.data();
    // Cleared first, so that each path out of this function leaves no request marked as running.
    // The object is released with deleteLater because its own signal is still being delivered.
    reply_ = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    // Without an HTTP answer the attribute is empty and this is 0, so the tests below fall through
    // to the timeout and general messages.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        // Nothing that was shown or kept changes: only the status line says what went wrong.
        const QNetworkReply::NetworkError error = reply->error();
        // The status is tested before the network error, because an HTTP refusal also sets an
        // error. A 404 with the reason "Not Found" shows as "404: Not Found"; a 200 cut short has
        // no message of its own and reaches the last two branches.
        if (status == 401)
            SSPanel2->setText(QString::fromUtf8(kTablewiseRefused));
        else if (status >= 300)
            SSPanel2->setText(QString::number(status) + QStringLiteral(": ") +
                              reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        else if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
            SSPanel2->setText(QStringLiteral("The service did not answer in time."));
        else  // no answer at all, or one cut short
            SSPanel2->setText(QStringLiteral("The request failed: ") + reply->errorString());
        return;
    }
    const QByteArray body = reply->read(kLargestReply);
    const std::string text = body.toStdString();
    SSPanel2->setText(QStringLiteral("The request has completed and all data has been received."));
    G1->hide();

    if (mode_ == Mode::Casinos) {
        const TablewiseCasinoReply r = ParseCasinoReply(text);
        // The old rows and their data go before the refusal test, so a refused login leaves no
        // earlier casinos behind.
        combo1->clear();
        casinos_.clear();
        if (r.refused) {
            SSPanel2->setText(QString::fromUtf8(kTablewiseRefused));
            return;
        }
        casinos_ = r.casinos;
        WebBar0->setText(Q(r.header));
        pnlsys0->setText(Q(r.hint));
        // Items are added in the order of casinos_, because combo1_Click uses the row as the index
        // into it.
        for (const TablewiseCasino& c : casinos_)
            combo1->addItem(Q(c.name));
        combo1->setVisible(!casinos_.empty());
        return;
    }

    games_ = ParseGamesReply(text);
    const auto grid = TablewiseGamesGrid(games_);
    WebBar0->setText(Q(TablewiseGamesHeader(casinoName_, grid.size())));
    // With no games the casino list comes back, still filled from the last search, so another
    // casino can be picked without a new request.
    if (grid.empty()) {
        pnlsys0->setText(QStringLiteral(
            "There are no games in the database for the selected casino. Try another casino or search."));
        G1->setRowCount(0);
        combo1->show();
        return;
    }
    pnlsys0->setText(QStringLiteral("To load a rule set below, click on the desired row."));
    G1->clear();
    G1->setRowCount(static_cast<int>(grid.size()));
    // The width comes from the first row, and the loop reads that many cells from every row
    // unchecked, so the rows must be equally long.
    G1->setColumnCount(static_cast<int>(grid.front().size()));
    for (int r = 0; r < G1->rowCount(); ++r)
        for (int c = 0; c < G1->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(Q(grid[static_cast<size_t>(r)][static_cast<size_t>(c)]));
            item->setTextAlignment(Qt::AlignCenter);
            // The last column is marked red because a click there opens a web page instead of
            // loading the game.
            if (c == G1->columnCount() - 1)
                item->setForeground(Qt::red);
            G1->setItem(r, c, item);
        }
    G1->resizeColumnsToContents();
    combo1->hide();
    G1->show();
}

void frmTablewise::G1_Click(int row, int column)
{
    // The grid row is used directly as the index into games_.games, so the grid must keep the
    // order of the games and must not be sorted on screen.
    if (row < 0 || row >= static_cast<int>(games_.games.size()) || column < 0)
        return;
    const TablewiseGame& game = games_.games[static_cast<size_t>(row)];
    if (column == G1->columnCount() - 1) {
        const std::optional<std::string> address = TablewiseDecodeAddress(options_.serviceAddress, game.id);
        if (!address) {
            ShowMessage("Web Page not Opened", this);
            return;
        }
        OpenUrl(*address, this);
        return;
    }
    penetration_ = LoadTablewiseGame(game, st_.UserSettings, options_.vantor, 0);
    (void)st_.SaveSettings();
    // Set before accept(), which runs done and ends the dialog, so the result is complete by the
    // time the caller continues.
    loaded_ = true;
    accept();
}

void frmTablewise::cmdExit_Click()
{
    reject();
}

void frmTablewise::Form_Unload()
{
    // Saves once only; a second call through done does nothing.
    if (unloaded_)
        return;
    unloaded_ = true;
    UserSettingsRecord& us = st_.UserSettings;
    const std::string user = Trimmed(UserID[0]);
    const std::string password = UserID[1]->text().toStdString();
    us.setServiceUser(user);
    us.clearServicePassword();
    // An emptied password field deletes the stored password for that user, while a filled one
    // replaces it. With no user name the store is not touched, as its entries are kept by user.
    if (!user.empty()) {
        if (password.empty())
            options_.credentials->Clear(kKeyringService, user);
        else
            options_.credentials->Store(kKeyringService, user, password);
    }
    (void)st_.SaveSettings();
}

void frmTablewise::closeEvent(QCloseEvent* e)
{
    // The abort runs Finished straight away, while the widgets still exist, and leaves reply_
    // null. The base class then ends the dialog through done.
    if (reply_)
        reply_->abort();
    QDialog::closeEvent(e);
}

void frmTablewise::done(int result)
{
    // Every way out (Exit, the close box, Escape, a loaded game) keeps the user name and password.
    Form_Unload();
    // Comes last, so the settings are already saved when the caller gets the result.
    QDialog::done(result);
}

} // namespace kel
