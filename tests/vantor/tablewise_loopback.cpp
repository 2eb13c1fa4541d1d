// The online conditions lookup against a small service on 127.0.0.1 that the test starts: a
// search, a casino's games and a game's transfer into the Vantor Rules page; a refused login; a
// reply cut short; a reply with more rows than it claims; a service too slow to answer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../fakedialogs.h"
#include "../windowfixture.h"
#include "base/recordfile.h"
#include "platform/browser.h"
#include "platform/keyring/keyring.h"
#include "platform/usersetting.h"
#include "vantor/window/frmtablewise.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// Answers each request with what `answer` gives for its path: a whole HTTP response, sent and
// then the connection closed; an empty answer keeps the connection open without a word.
class FakeService {
public:
    FakeService()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    buffer->append(s->readAll());
                    const int end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QList<QByteArray> lines = buffer->left(end).split('\n');
                    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
                    const std::string path = requestLine.value(1).toStdString();
                    std::string auth;
                    for (const QByteArray& l : lines)
                        if (l.toLower().startsWith("authorization:"))
                            auth = l.mid(14).trimmed().toStdString();
                    requests.push_back({path, auth});
                    buffer->clear();
                    const std::string response = answer(path);
                    if (response.empty()) {
                        held.push_back(s);
                        return;
                    }
                    s->write(response.data(), static_cast<qint64>(response.size()));
                    s->flush();
                    s->disconnectFromHost();
                });
            }
        });
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(server.serverPort()); }

    static std::string Ok(const std::string& body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    struct Request {
        std::string path, auth;
    };
    QTcpServer server;
    std::function<std::string(const std::string& path)> answer;
    std::vector<Request> requests;
    std::vector<QTcpSocket*> held;
};

class TablewiseLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server's sockets need the application's event loop: it comes first.
        test::App("vantor_window_tests");
        server = std::make_unique<FakeService>();
        test::FreshProgramState(dialogs);
        dir = test::TestFolder("kel_tablewise_");
        ASSERT_TRUE(test::UseDataFolder(dir));
        ASSERT_TRUE(server->server.isListening());
        State().UserSettings.setServiceUser("ann");
        keyring.Store("Tablewise", "ann", "secret pw");
    }
    void TearDown() override { test::CloseProgramState(dir); }

    // The service answers at once; the time-out only ends a request it holds, so a busy machine
    // gets a generous one.
    std::unique_ptr<frmTablewise> Open(int timeoutMs = 60000)
    {
        frmTablewise::Options o;
        o.serviceAddress = server->address();
        o.timeoutMs = timeoutMs;
        o.credentials = &keyring;
        o.vantor = &page;
        return std::make_unique<frmTablewise>(State(), std::move(o));
    }

    // Runs the event loop until the window's request has ended (a guard, not a timing check).
    static void Wait(frmTablewise& w)
    {
        QElapsedTimer t;
        t.start();
        while (w.Busy() && t.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(w.Busy());
    }

    test::FakeDialogs dialogs;
    fs::path dir;
    std::unique_ptr<FakeService> server;
    MemoryCredentialStore keyring;
    VantorRulesPage page;
};

const std::string kCasinos = "2\r\nx|casino_id=17|casino=Alpha+\r\ny|casino_id=23|casino=Beta\r\n";
const std::string kGames = "1\nx|game_id=5|pen_min=70|pen_max=75|min=10|max=500|r1=h17|r2=das|r3=6d|r4=pk\n\n";

TEST_F(TablewiseLoopback, SearchGamesAndTransferIntoTheRules)
{
    server->answer = [](const std::string& path) {
        return FakeService::Ok(path.find("list_games") != std::string::npos ? kGames : kCasinos);
    };
    auto w = Open();
    EXPECT_EQ(w->UserID[0]->text(), QStringLiteral("ann"));
    EXPECT_EQ(w->UserID[1]->text(), QStringLiteral("secret pw"));
    w->UserID[2]->setText(QStringLiteral(" Lucky's "));
    w->DoNet->click();
    Wait(*w);
    ASSERT_EQ(server->requests.size(), 1u);
    EXPECT_EQ(server->requests[0].path,
              "/conditions/zrlink.cgi?program=zr&version=22&mode=search_casinos&casino_subtext=Lucky%26apost%3Bs");
    EXPECT_EQ(server->requests[0].auth, "Basic " + QByteArray("ann:secret pw").toBase64().toStdString());
    ASSERT_EQ(w->combo1->count(), 2);
    EXPECT_EQ(w->combo1->item(0)->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(w->WebBar0->text(), QStringLiteral("     Tablewise search Results: 2 casinos found."));

    // The games of Beta, with the credentials of the search although the boxes changed since.
    w->UserID[0]->setText(QStringLiteral("bob"));
    w->combo1_Click(1);
    Wait(*w);
    ASSERT_EQ(server->requests.size(), 2u);
    EXPECT_EQ(server->requests[1].path, "/conditions/zrlink.cgi?program=zr&version=22&mode=list_games&casino_id=23");
    EXPECT_EQ(server->requests[1].auth, server->requests[0].auth);
    ASSERT_EQ(w->G1->rowCount(), 1);
    EXPECT_EQ(w->G1->item(0, 1)->text(), QStringLiteral("h17"));
    EXPECT_EQ(w->G1->item(0, 5)->text(), QStringLiteral("70%-75%"));
    EXPECT_EQ(w->WebBar0->text(), QStringLiteral("     Beta : 1 games found."));

    // Loading the game: options, deck count, penetration, the Vantor page; the window closes and
    // keeps the user name in the settings and the password out of them.
    w->UserID[0]->setText(QStringLiteral("ann"));
    w->G1_Click(0, 1);
    EXPECT_TRUE(w->Loaded());
    EXPECT_EQ(w->Penetration(), 72);
    const UserSettingsRecord& us = State().UserSettings;
    EXPECT_EQ(us.GetFlag(6), -1);
    EXPECT_EQ(us.GetFlag(0), -1);
    EXPECT_EQ(us.DeckClass(), 6);
    EXPECT_TRUE(page.box[17]);
    UserSettingsRecord saved;
    ASSERT_TRUE(ReadRecord(dir / kSettingsFileName, 1, saved).ok());
    EXPECT_EQ(saved.ServiceUser(), "ann");
    EXPECT_EQ(saved.LegacyServicePassword(), "");
    EXPECT_EQ(saved.DeckClass(), 6);
    std::string file;
    ASSERT_TRUE(ReadWholeFile(dir / kSettingsFileName, file).ok());
    EXPECT_EQ(file.find("secret pw"), std::string::npos);
    EXPECT_EQ(keyring.Lookup("Tablewise", "ann"), "secret pw");
}

TEST_F(TablewiseLoopback, RefusedCutShortOverlongAndSlowReplies)
{
    std::string next;
    server->answer = [&next](const std::string&) { return next; };
    auto w = Open();

    // A refused login: the status says so, nothing else changes.
    next = "HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    w->DoNet->click();
    Wait(*w);
    EXPECT_EQ(w->SSPanel2->text(), QStringLiteral("Invalid userid or password"));
    EXPECT_EQ(w->combo1->count(), 0);
    // The same in the reply's text.
    next = FakeService::Ok("<html>401 Authorization Required</html>");
    w->DoNet->click();
    Wait(*w);
    EXPECT_EQ(w->SSPanel2->text(), QStringLiteral("Invalid userid or password"));

    // A casino list, then a reply cut short: the list stays as it was.
    next = FakeService::Ok(kCasinos);
    w->DoNet->click();
    Wait(*w);
    ASSERT_EQ(w->combo1->count(), 2);
    next = "HTTP/1.1 200 OK\r\nContent-Length: 500\r\nConnection: close\r\n\r\n1\nx|casino_id=99|casino=Gamma";
    w->DoNet->click();
    Wait(*w);
    EXPECT_TRUE(w->SSPanel2->text().startsWith(QStringLiteral("The request failed"))) << w->SSPanel2->text().toStdString();
    EXPECT_EQ(w->combo1->count(), 2);

    // Other failures show their status.
    next = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    w->DoNet->click();
    Wait(*w);
    EXPECT_EQ(w->SSPanel2->text(), QStringLiteral("503: Service Unavailable"));

    // A games reply with more rows than it claims shows the rows it claims.
    next = FakeService::Ok("1\nx|game_id=5|r1=h17\n\nx|game_id=6|r1=s17\n\nx|game_id=7|r1=das\n");
    w->combo1_Click(0);
    Wait(*w);
    EXPECT_EQ(w->G1->rowCount(), 1);

    // A service that never answers: the request ends after its time-out, and the window can ask
    // again.
    const UserSettingsRecord before = State().UserSettings;
    EXPECT_FALSE(w->Loaded());
    w.reset();
    auto slow = Open(400);
    next.clear();
    slow->DoNet->click();
    Wait(*slow);
    EXPECT_EQ(slow->SSPanel2->text(), QStringLiteral("The service did not answer in time."));
    EXPECT_EQ(slow->combo1->count(), 0);
    EXPECT_TRUE(State().UserSettings == before);
    next = FakeService::Ok(kCasinos);
    slow->DoNet->click();
    Wait(*slow);
    EXPECT_EQ(slow->combo1->count(), 2);
}

TEST_F(TablewiseLoopback, AnAddressThatIsNoWebAddressSendsNothing)
{
    frmTablewise::Options o;
    o.serviceAddress = "file:///etc/passwd";
    o.credentials = &keyring;
    frmTablewise w(State(), std::move(o));
    w.DoNet->click();
    EXPECT_FALSE(w.Busy());
    EXPECT_EQ(dialogs.last(), TablewiseAddressProblem("file:///etc/passwd", UserSettingFile().toStdString()));
    EXPECT_EQ(dialogs.last().rfind("The address of the online conditions service is not set to an http or https address.", 0), 0u);
    // No address at all: the message says how to set one, in the file the program reads it from.
    frmTablewise::Options none;
    none.credentials = &keyring;
    frmTablewise unset(State(), std::move(none));
    unset.SSCommand1->click();
    EXPECT_FALSE(unset.Busy());
    EXPECT_NE(dialogs.last().find("TablewiseAddress=https://"), std::string::npos) << dialogs.last();
    EXPECT_NE(dialogs.last().find(UserSettingFile().toStdString()), std::string::npos) << dialogs.last();
}

// "?" opens the window's help page and sends nothing.
TEST_F(TablewiseLoopback, HelpButtonOpensItsPage)
{
    State().AppFolder = std::filesystem::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    std::vector<std::string> opened;
    SetHelpOpener([&opened](const QString& path) {
        opened.push_back(QFileInfo(path).fileName().toStdString());
        return true;
    });
    auto w = Open();
    w->cmdhelp->click();
    SetHelpOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"tablewise.html"});
    EXPECT_FALSE(w->Busy());
    EXPECT_TRUE(dialogs.messages.empty());
    // The page says how to set the service's address, as the window's message does.
    std::string page;
    ASSERT_TRUE(ReadWholeFile(State().AppFolder / "help" / "tablewise.html", page).ok());
    for (const char* part : {"TablewiseAddress=https://&lt;service-host&gt;", "[General]", "Velmora.conf"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
}

} // namespace
} // namespace kel
