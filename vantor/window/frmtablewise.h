#pragma once
// The online conditions lookup "Tablewise": searches casinos of the outside conditions service,
// lists a casino's games and loads a chosen game into the option flags, the deck count and the
// penetration (and, opened from the Vantor window, into its Rules page). Requests go over HTTP(S)
// with the user's name and password; the reading of requests and replies is vantor/tablewise.h.
//
// The password lives in the keyring (or in memory for the session where there is none), never in
// the settings file; the user name is kept in the settings.
#include <QDialog>
#include <QPointer>
#include <array>
#include <optional>
#include <string>

#include "vantor/rulespage.h"
#include "vantor/tablewise.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTableWidget;

namespace kel {

struct ProgramState;
class CredentialStore;

class frmTablewise : public QDialog {
    Q_OBJECT
public:
    struct Options {
        std::string serviceAddress;       // the service's http(s) address (a setting)
        int timeoutMs = 30000;            // a request that takes longer ends with a message
        CredentialStore* credentials = nullptr;  // the program's store when null
        VantorRulesPage* vantor = nullptr;       // the Vantor window's Rules page, when it asked
    };

    frmTablewise(ProgramState& st, Options options, QWidget* owner = nullptr);
    ~frmTablewise() override;

    void DoNet_Click();
    void SSCommand1_Click();
    void combo1_Click(int row);
    void G1_Click(int row, int column);
    void cmdExit_Click();

    // After the window closed: whether a game was loaded, and its penetration in percent.
    bool Loaded() const { return loaded_; }
    int16_t Penetration() const { return penetration_; }
    // True while a request is under way.
    bool Busy() const { return !reply_.isNull(); }

    std::array<QLineEdit*, 3> UserID{};
    QPushButton* DoNet = nullptr;
    QPushButton* SSCommand1 = nullptr;
    QListWidget* combo1 = nullptr;
    QTableWidget* G1 = nullptr;
    QLabel* SSPanel2 = nullptr;  // status line SSPanel2(2)
    QLabel* WebBar0 = nullptr;
    QLabel* pnlsys0 = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdhelp = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int result) override;

private:
    enum class Mode { Casinos, Games };
    void Start(const std::string& pathAndQuery, Mode mode, bool newCredentials);
    void Finished();
    void Form_Unload();

    ProgramState& st_;
    Options options_;
    QNetworkAccessManager* net_ = nullptr;
    QPointer<QNetworkReply> reply_;
    Mode mode_ = Mode::Casinos;
    std::string user_, password_;  // the credentials of the last search
    std::string casinoName_;
    std::vector<TablewiseCasino> casinos_;
    TablewiseGamesReply games_;
    bool loaded_ = false;
    int16_t penetration_ = 0;
    bool unloaded_ = false;
};

} // namespace kel
