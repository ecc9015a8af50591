#include "media/PulseStream.h"

#include "media/SoundLog.h"
#include "media/SoundOutput.h"

#include <QCoreApplication>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
using Kind = PulseStream::Kind;

// Every report happens with the main loop's lock held: the library's
// callbacks run on its thread with the lock taken, and the callers' calls
// take it first.
class Server final : public PulseServer
{
public:
    Server(SoundSource &source, const Kind &kind, SoundReports &reports)
        : m_reports(reports), m_source(source), m_kind(kind)
    {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return;
        // Named apart from the music player's own thread.
        pa_threaded_mainloop_set_name(m_loop, ("pulse-" + QByteArray(kind.name)).constData());
        m_api = pa_threaded_mainloop_get_api(m_loop);
        if (pa_threaded_mainloop_start(m_loop) < 0) {
            pa_threaded_mainloop_free(m_loop);
            m_loop = nullptr;
        }
    }
    ~Server() override
    {
        if (!m_loop)
            return;
        call([this] {
            stopTimer();
            disconnect();
        });
        pa_threaded_mainloop_stop(m_loop);
        pa_threaded_mainloop_free(m_loop);
    }

    void call(const std::function<void()> &f) override
    {
        if (!m_loop)
            return;
        pa_threaded_mainloop_lock(m_loop);
        f();
        pa_threaded_mainloop_unlock(m_loop);
    }

    void connect() override
    {
        pa_proplist *properties = pa_proplist_new();
        const QString name = QCoreApplication::applicationName();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME,
                         name.isEmpty() ? "Quillmere Rira-Vira" : name.toUtf8().constData());
        m_context = pa_context_new_with_proplist(m_api, nullptr, properties);
        pa_proplist_free(properties);
        if (!m_context) {
            m_reports.lost();
            return;
        }
        pa_context_set_state_callback(m_context, &Server::contextChanged, this);
        // Never start a server of our own: a missing one is waited for.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            m_reports.lost();
    }

    // The members are cleared before the client library is called: a
    // disconnect ends the context's streams, whose callbacks may still run
    // (a stream that failed keeps its callbacks until it is terminated), and
    // those find no current stream or context and are passed over.
    void disconnect() override
    {
        closeStream();
        for (pa_stream *stream : std::exchange(m_closing, {}))
            drop(stream);
        if (pa_context *context = std::exchange(m_context, nullptr)) {
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
    }

    // A stream with nothing to play is closed, the connection kept: even a
    // stream that plays nothing would hold the server to its short latency,
    // waking it and the device many times a second. The next sound opens a
    // new one, so nothing stale is heard before it.
    void closeStream() override
    {
        m_lastFeed = 0;
        pa_stream *stream = std::exchange(m_stream, nullptr);
        if (!stream)
            return;
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_set_underflow_callback(stream, nullptr, nullptr);
        // The server cannot be told to drop a stream it has not answered
        // for yet: it is dropped once the answer comes, or it would stay on
        // the server, silent, until the connection ends.
        if (pa_stream_get_state(stream) == PA_STREAM_CREATING) {
            pa_stream_set_state_callback(stream, &Server::closingChanged, this);
            m_closing.push_back(stream);
            return;
        }
        drop(stream);
    }

    void openStream() override
    {
        if (!m_context || pa_context_get_state(m_context) != PA_CONTEXT_READY || m_stream)
            return;
        const pa_sample_spec format{PA_SAMPLE_S16LE, uint32_t(m_source.sampleRate()), 2};
        const QByteArray name = "Quillmere Rira-Vira " + QByteArray(m_kind.name);
        // A server that restores stream volumes keeps them by the stream's
        // role, else by its application: each stream is an application of
        // its own there, so that neither is handed the other's volume (nor
        // another game's).
        pa_proplist *properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, ("quillmere-rira-vira." + QByteArray(m_kind.name)).constData());
        m_stream = pa_stream_new_with_proplist(m_context, name.constData(), &format, nullptr, properties);
        pa_proplist_free(properties);
        if (!m_stream) {
            m_reports.lost();
            return;
        }
        pa_stream_set_state_callback(m_stream, &Server::streamChanged, this);
        pa_stream_set_write_callback(m_stream, &Server::streamWritable, this);
        pa_stream_set_underflow_callback(m_stream, &Server::streamUnderflow, this);
        const auto bytes = [&format](int ms) {
            return ms > 0 ? uint32_t(pa_usec_to_bytes(pa_usec_t(ms) * PA_USEC_PER_MSEC, &format)) : uint32_t(-1);
        };
        pa_buffer_attr buffer;
        buffer.maxlength = uint32_t(-1);
        buffer.tlength = bytes(m_kind.bufferMs);
        buffer.prebuf = bytes(m_kind.startMs);
        buffer.minreq = bytes(m_kind.requestMs);
        buffer.fragsize = uint32_t(-1);
        // Not every server takes the volume given here: it is set again
        // once the stream is ready (streamChanged).
        const auto flags = m_kind.lowLatency ? PA_STREAM_ADJUST_LATENCY : PA_STREAM_NOFLAGS;
        const pa_cvolume volume = levels();
        if (pa_stream_connect_playback(m_stream, nullptr, &buffer, flags, &volume, nullptr) < 0)
            m_reports.lost();
    }

    void flush() override
    {
        if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY)
            done(pa_stream_flush(m_stream, nullptr, nullptr));
    }

    void setVolume(int volume) override
    {
        m_volume = volume;
        if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY)
            setStreamVolume(); // a stream being opened is given it once ready
    }

    qint64 writableSize() override
    {
        const size_t bytes = m_stream ? pa_stream_writable_size(m_stream) : 0;
        return bytes == size_t(-1) ? 0 : qint64(bytes);
    }

    bool write(const char *data, qint64 bytes) override
    {
        return m_stream && pa_stream_write(m_stream, data, size_t(bytes), nullptr, 0, PA_SEEK_RELATIVE) == 0;
    }

    void startTimer(int ms) override
    {
        stopTimer();
        timeval when{};
        pa_gettimeofday(&when);
        pa_timeval_add(&when, pa_usec_t(ms) * PA_USEC_PER_MSEC);
        m_timer = m_api->time_new(m_api, &when, &Server::timerFired, this);
    }

    void stopTimer() override
    {
        if (m_timer) {
            m_api->time_free(m_timer);
            m_timer = nullptr;
        }
    }

private:
    pa_cvolume levels() const
    {
        pa_cvolume levels;
        pa_cvolume_set(&levels, 2, pa_sw_volume_from_linear(m_volume / 100.0));
        return levels;
    }
    void setStreamVolume()
    {
        const pa_cvolume volume = levels();
        done(pa_context_set_sink_input_volume(m_context, pa_stream_get_index(m_stream), &volume, nullptr, nullptr));
    }
    // An operation whose answer nobody waits for.
    static void done(pa_operation *operation)
    {
        if (operation)
            pa_operation_unref(operation);
    }

    // A stream or context that is no longer the current one is the client
    // library winding it up: nothing of it reaches the output.
    static void contextChanged(pa_context *context, void *self)
    {
        auto *server = static_cast<Server *>(self);
        if (context != server->m_context)
            return;
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            server->openStream();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            server->m_reports.lost();
            break;
        default:
            break;
        }
    }

    static void streamChanged(pa_stream *stream, void *self)
    {
        auto *server = static_cast<Server *>(self);
        if (stream != server->m_stream)
            return;
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            // Before the first block is written, so that none is heard at
            // another volume.
            server->setStreamVolume();
            server->m_reports.connected();
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            server->m_reports.lost();
            break;
        default:
            break;
        }
    }

    static void streamWritable(pa_stream *stream, size_t bytes, void *self)
    {
        auto *server = static_cast<Server *>(self);
        if (stream != server->m_stream)
            return;
        if (SoundLog::instance().enabled()) {
            const qint64 now = SoundLog::now();
            const qint64 gap = qint64(server->m_kind.feedGapMs) * 1'000'000;
            if (server->m_lastFeed && now - server->m_lastFeed > gap)
                SoundLog::instance().feedGap(server->m_kind.feedGapLine, now,
                                             now - server->m_lastFeed);
            server->m_lastFeed = now;
        }
        server->m_reports.writable(qint64(bytes));
    }

    // A stream closed while the server was still making it: dropped once
    // it is made, or forgotten when the server refused it.
    static void closingChanged(pa_stream *stream, void *self)
    {
        auto *server = static_cast<Server *>(self);
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_CREATING || state == PA_STREAM_UNCONNECTED)
            return;
        const auto closing = std::find(server->m_closing.begin(), server->m_closing.end(), stream);
        if (closing == server->m_closing.end())
            return;
        server->m_closing.erase(closing);
        server->drop(stream);
    }
    // Lets go of a stream that no longer plays: nothing of it reaches the
    // output, and the server is told to end it when it is on the server.
    void drop(pa_stream *stream)
    {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        if (pa_stream_get_state(stream) == PA_STREAM_READY)
            pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }

    // The server ran out of sound: heard as a gap, unless nothing played.
    static void streamUnderflow(pa_stream *, void *self)
    {
        auto *server = static_cast<Server *>(self);
        if (SoundLog::instance().enabled() && !server->m_source.idle())
            SoundLog::instance().note(QByteArray(server->m_kind.name) + ": underflow");
    }

    static void timerFired(pa_mainloop_api *api, pa_time_event *event, const timeval *, void *self)
    {
        auto *server = static_cast<Server *>(self);
        api->time_free(event);
        server->m_timer = nullptr;
        server->m_reports.timeout();
    }

    SoundReports &m_reports;
    SoundSource &m_source;
    const Kind &m_kind;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_mainloop_api *m_api = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    std::vector<pa_stream *> m_closing; // closed before the server had made them
    pa_time_event *m_timer = nullptr;
    qint64 m_lastFeed = 0; // CLOCK_MONOTONIC ns of the last top-up, while the log is on
    int m_volume = 100;    // 0-100
};

}

int PulseStream::Kind::watchdogMs() const { return bufferMs + SoundOutput::WatchdogMs; }

const PulseStream::Kind PulseStream::Effects{"effects", 40, 0, 0, true, 25, "effects feed gap"};
const PulseStream::Kind PulseStream::Music{"music", 2000, 200, 100, false, 2000, "music feed gap"};

std::unique_ptr<PulseServer> PulseServer::make(SoundSource &source, const PulseStream::Kind &kind, SoundReports &reports)
{
    return std::make_unique<Server>(source, kind, reports);
}

// The server reports to the output, which is made after it: nothing is
// reported before the output asks for a connection.
struct PulseStream::Parts
{
    Parts(SoundSource &source, const Kind &kind)
        : server(source, kind, output), output(source, server, kind.name, kind.watchdogMs()) {}
    ~Parts()
    {
        server.call([this] { output.setWanted(false); });
    }
    Server server;
    SoundOutput output;
};

PulseStream::PulseStream(SoundSource &source, const Kind &kind) : m_parts(std::make_unique<Parts>(source, kind)) {}

PulseStream::~PulseStream() = default;

void PulseStream::setWanted(bool wanted)
{
    m_parts->server.call([&] { m_parts->output.setWanted(wanted); });
}

void PulseStream::wake()
{
    m_parts->server.call([&] { m_parts->output.wake(); });
}

void PulseStream::flush()
{
    m_parts->server.call([&] { m_parts->output.flush(); });
}

void PulseStream::setVolume(int volume)
{
    m_parts->server.call([&] { m_parts->output.setVolume(volume); });
}
