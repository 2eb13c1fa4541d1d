// A process that ends while its sound is still loading or playing must end. The probe plays a
// shipped sound and returns from main 0 to 7 ms later; many run side by side so that the ends
// fall at every moment of the sound's start. Each run has a generous limit: this detects a hang
// or a crash on the way out, it does not time anything.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <memory>
#include <vector>

#ifndef KELVANE_SOUND_PROBE
#error "KELVANE_SOUND_PROBE names the probe program"
#endif

namespace {

constexpr int kLimitMs = 60000;

QString Probe() { return QStringLiteral(KELVANE_SOUND_PROBE); }
QString Wav() { return QStringLiteral(KELVANE_SOURCE_DIR "/data/shipped/DRIP2.wav"); }

// A wave file of `seconds` of quiet in the shipped sound's format (16-bit mono at 22,050 Hz), in
// `dir`: played, its stream stays on the server long enough to be seen however slowly the
// machine starts the program that looks.
QString LongWav(const QTemporaryDir& dir, int seconds)
{
    const QString path = dir.filePath(QStringLiteral("long.wav"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    const quint32 rate = 22050, data = rate * 2 * static_cast<quint32>(seconds);
    QByteArray bytes;
    auto u32 = [&bytes](quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char(v >> (8 * i)));
    };
    auto u16 = [&bytes](quint16 v) { bytes.append(char(v)).append(char(v >> 8)); };
    bytes.append("RIFF");
    u32(36 + data);
    bytes.append("WAVEfmt ");
    u32(16);
    u16(1);        // PCM
    u16(1);        // one channel
    u32(rate);
    u32(rate * 2); // bytes a second
    u16(2);        // bytes a frame
    u16(16);       // bits a sample
    bytes.append("data");
    u32(data);
    bytes.append(QByteArray(int(data), '\0'));
    f.write(bytes);
    return path;
}

struct Ends {
    int hung = 0, crashed = 0;
};

Ends RunProbes(const QProcessEnvironment& env, int runs)
{
    constexpr int kAtOnce = 48;
    Ends ends;
    for (int first = 0; first < runs; first += kAtOnce) {
        std::vector<std::unique_ptr<QProcess>> batch;
        for (int i = first; i < first + kAtOnce && i < runs; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(Probe(), {Wav(), QString::number(i % 8)});
            batch.push_back(std::move(p));
        }
        // The whole batch shares one limit, so a batch of hung runs is found out in one go.
        QElapsedTimer started;
        started.start();
        for (auto& p : batch) {
            EXPECT_TRUE(p->waitForStarted(kLimitMs)) << p->errorString().toStdString();
            if (!p->waitForFinished(int(std::max<qint64>(1, kLimitMs - started.elapsed())))) {
                ++ends.hung;
                p->kill();
                p->waitForFinished(kLimitMs);
            } else if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
                ++ends.crashed;
            }
        }
    }
    return ends;
}

TEST(SoundExitTest, EndingWhileASoundStartsNeverHangs)
{
    const Ends ends = RunProbes(QProcessEnvironment::systemEnvironment(), 240);
    EXPECT_EQ(ends.hung, 0) << "runs that never ended";
    EXPECT_EQ(ends.crashed, 0) << "runs that crashed or failed";
}

// A sound server of the test's own, playing into a sink that goes nowhere.
class PrivateSoundServer {
public:
    bool Start()
    {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (server.isEmpty() || !dir_.isValid())
            return false;
        socket_ = dir_.filePath(QStringLiteral("native"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(server, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                                QStringLiteral("--log-level=error"), QStringLiteral("--load=module-null-sink sink_name=kelvane_test"),
                                QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket_});
        if (!process_.waitForStarted(kLimitMs))
            return false;
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(socket_) && t.elapsed() < 20000 && process_.state() == QProcess::Running)
            QThread::msleep(50);
        return QFileInfo::exists(socket_);
    }
    ~PrivateSoundServer()
    {
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    QString Address() const { return QStringLiteral("unix:") + socket_; }

private:
    QTemporaryDir dir_;
    QString socket_;
    QProcess process_;
};

// The sounds reach a sound server, and ending while one plays, or while its stream is being set up
// or taken down, neither hangs nor crashes.
TEST(SoundExitTest, EndingWhileASoundPlaysOnAServerNeverHangsOrCrashes)
{
    PrivateSoundServer server;
    if (!server.Start())
        GTEST_SKIP() << "no sound server could be started here (the pulseaudio program)";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), server.Address());

    const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    if (!pactl.isEmpty()) {
        // A probe that waits plays its sound: the server shows its stream. (The shipped sound lasts
        // a fifth of a second, which a look started on a busy machine can miss.)
        QTemporaryDir dir;
        const QString wav = LongWav(dir, 10);
        ASSERT_FALSE(wav.isEmpty());
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(Probe(), {wav, QStringLiteral("10000")});
        ASSERT_TRUE(probe.waitForStarted(kLimitMs));
        bool heard = false;
        QElapsedTimer t;
        t.start();
        while (!heard && t.elapsed() < 20000 && probe.state() == QProcess::Running) {
            QProcess list;
            list.start(pactl, {QStringLiteral("-s"), server.Address(), QStringLiteral("list"), QStringLiteral("short"),
                               QStringLiteral("sink-inputs")});
            list.waitForFinished(kLimitMs);
            heard = list.readAllStandardOutput().contains("s16le 1ch 22050Hz");
            if (!heard)
                QThread::msleep(20);
        }
        EXPECT_TRUE(heard) << "the sound never reached the server";
        EXPECT_TRUE(probe.waitForFinished(kLimitMs));
        EXPECT_EQ(probe.exitCode(), 0);
    }

    const Ends ends = RunProbes(env, 240);
    EXPECT_EQ(ends.hung, 0) << "runs that never ended";
    EXPECT_EQ(ends.crashed, 0) << "runs that crashed or failed";
}

} // namespace
