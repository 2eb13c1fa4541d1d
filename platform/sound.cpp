#include "platform/sound.h"

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>
#include <pulse/stream.h>

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/wavefile.h"

namespace kel {

namespace {

using Clock = std::chrono::steady_clock;

pa_sample_format_t SampleFormat(WaveSound::Sample s)
{
    switch (s) {
    case WaveSound::Sample::UInt8: return PA_SAMPLE_U8;
    case WaveSound::Sample::Int16: return PA_SAMPLE_S16LE;
    case WaveSound::Sample::Int32: return PA_SAMPLE_S32LE;
    case WaveSound::Sample::Float: return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_INVALID;
}

// One sound played on the desktop's sound server from a thread of its own, with a main loop of
// its own: nothing of it is shared with the rest of the process, and every wait in it is a poll of
// at most 20 ms, so a playback told to stop has let go of everything within a few hundredths of a
// second, whatever the server is doing. A machine without a sound server plays nothing.
class Playback {
public:
    explicit Playback(WaveSound wave) : wave_(std::move(wave)), thread_([this] { Run(); }) {}
    ~Playback()
    {
        stop_ = true;
        thread_.join();
    }
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

private:
    void Run()
    {
        pa_mainloop* const loop = pa_mainloop_new();
        if (!loop)
            return;
        pa_context* const context = pa_context_new(pa_mainloop_get_api(loop), "Kelvane");
        pa_stream* stream = nullptr;
        pa_operation* drain = nullptr;
        const pa_sample_spec spec{SampleFormat(wave_.sample), uint32_t(wave_.rate), uint8_t(wave_.channels)};
        const size_t frame = pa_sample_spec_valid(&spec) ? pa_frame_size(&spec) : 0;
        // A server that stops answering is given up after the sound's length and a few seconds.
        const auto length = std::chrono::milliseconds(frame ? wave_.frames.size() / frame * 1000 / spec.rate : 0);
        const auto giveUp = Clock::now() + length + std::chrono::seconds(5);
        size_t sent = 0;
        if (context && frame && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
            while (!stop_ && Clock::now() < giveUp) {
                if (pa_mainloop_prepare(loop, 20000) < 0 || pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0)
                    break;
                const pa_context_state_t cs = pa_context_get_state(context);
                if (!PA_CONTEXT_IS_GOOD(cs))
                    break;
                if (cs != PA_CONTEXT_READY)
                    continue;
                if (!stream) {
                    stream = pa_stream_new(context, "sound", &spec, nullptr);
                    if (!stream || pa_stream_connect_playback(stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0)
                        break;
                    continue;
                }
                const pa_stream_state_t ss = pa_stream_get_state(stream);
                if (!PA_STREAM_IS_GOOD(ss))
                    break;
                if (ss != PA_STREAM_READY)
                    continue;
                bool failed = false;
                while (sent < wave_.frames.size()) {
                    const size_t room = pa_stream_writable_size(stream);
                    if (room == 0 || room == size_t(-1))
                        break;
                    const size_t n = std::min(room, wave_.frames.size() - sent);
                    if (pa_stream_write(stream, wave_.frames.data() + sent, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                        failed = true;
                        break;
                    }
                    sent += n;
                }
                if (failed)
                    break;
                if (sent == wave_.frames.size() && !drain && !(drain = pa_stream_drain(stream, nullptr, nullptr)))
                    break;
                if (drain && pa_operation_get_state(drain) != PA_OPERATION_RUNNING)
                    break;  // played to its end
            }
        }
        if (drain) {
            pa_operation_cancel(drain);
            pa_operation_unref(drain);
        }
        if (stream) {
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        if (context) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        pa_mainloop_free(loop);
    }

    WaveSound wave_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The program's one sound output. It goes with the application object that owns it (and stops when
// the application is told to quit), so no sound is left playing while the process ends.
class SoundPlayer : public QObject {
public:
    explicit SoundPlayer(QCoreApplication* app) : QObject(app)
    {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { current_.reset(); });
    }

    void Play(const QString& path)
    {
        // A new sound replaces the one still playing.
        current_.reset();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray raw = file.readAll();
        std::optional<WaveSound> wave = ReadWave(std::vector<uint8_t>(raw.begin(), raw.end()));
        if (wave && !wave->frames.empty())
            current_ = std::make_unique<Playback>(std::move(*wave));
    }

private:
    std::unique_ptr<Playback> current_;
};

} // namespace

void PlaySound(const QString& path)
{
    QCoreApplication* const app = QCoreApplication::instance();
    if (!app)
        return;
    static QPointer<SoundPlayer> player;
    if (!player)
        player = new SoundPlayer(app);
    player->Play(path);
}

} // namespace kel
