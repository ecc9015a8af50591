/*
 * Queues music requests and applies them one at a time on the main loop. Run appends the index to
 * a shared queue and posts at most one queued drain. runPending takes requests from the front in
 * order, and Event_Run applies each one: it reads the Background Music item, stores that switch,
 * then starts or stops a track. A flag keeps one drain from running inside another.
 */
#include "app/cMusicThread.h"

#include "ui/Menus.h"
#include "app/Module1.h"
#include "app/iniClass.h"
#include "media/Audio.h"
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <deque>

namespace {
std::deque<int> g_waiting;
// True while a drain is posted but has not started, so a burst of requests posts only one.
bool g_drainPosted = false;
bool g_running = false;

bool musicChecked()
{
    QAction *item = Menus::item(QStringLiteral("mnuMusic"));
    return item && item->isChecked();
}

void storeMusicSwitch(bool on)
{
    if (Module1::myINI)
        Module1::myINI->SetPreference(QStringLiteral("Options"), QStringLiteral("UseMusic"),
                                      on ? QStringLiteral("1") : QStringLiteral("0"));
    Module1::UseMusic = on;
}
}

QString cMusicThread::trackFile(int index)
{
    QString name;
    if (index == 0)
        name = QStringLiteral("mOpen.mp3");
    else if (index >= 1 && index <= 6)
        name = QStringLiteral("Hole") + QString::number(index) + QStringLiteral(".mp3");
    else if (index == 7)
        name = QStringLiteral("mEnding.mp3");
    else
        return {};
    return Folders::music() + u'/' + name;
}

void cMusicThread::Run()
{
    g_waiting.push_back(index);
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is no event loop, so the request runs at once.
    if (!app) {
        runPending();
        return;
    }
    if (!g_drainPosted) {
        g_drainPosted = true;
        QMetaObject::invokeMethod(app, [] { runPending(); }, Qt::QueuedConnection);
    }
}

void cMusicThread::Event_Run()
{
    AudioOutput &audio = AudioOutput::instance();
    if (musicChecked()) {
        storeMusicSwitch(true);
        const QString file = trackFile(index);
        // A missing or unreadable file stops the music that plays instead of keeping the old
        // track.
        const bool found = !file.isEmpty() && QFileInfo(file).isFile() && QFileInfo(file).isReadable();
        if (found) {
            // The new track replaces the old one in the stream at once.
            Module1::mMusic = std::make_shared<Sound>(file);
            Module1::mMusic->Volume = Module1::BackgroundVolume; // kept as stored
            audio.playMusic(file, AudioOutput::clampVolume(Module1::BackgroundVolume));
        } else if (Module1::mMusic) {
            audio.stopMusic();
        }
    } else {
        if (Module1::mMusic)
            audio.stopMusic();
        storeMusicSwitch(false);
    }
    // Recorded even when nothing played, so it holds the last request handled.
    Module1::LastMusicIndex = index;
}

void cMusicThread::runPending()
{
    // Cleared first, so a request queued from here on posts a drain of its own and is never left
    // waiting.
    g_drainPosted = false;
    // A nested call, such as from YieldToMusic inside a run, returns at once; the outer loop picks
    // up what was added.
    if (g_running)
        return;
    struct Running
    {
        Running() { g_running = true; }
        ~Running() { g_running = false; }
    } running;
    while (!g_waiting.empty()) {
        cMusicThread run;
        run.index = g_waiting.front();
        g_waiting.pop_front();
        run.Event_Run();
    }
}

bool cMusicThread::hasPending()
{
    return !g_waiting.empty();
}
