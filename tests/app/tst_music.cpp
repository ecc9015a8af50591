/*
 * Tests Module1's background music and sounds switches against RecordingAudio, with a fresh
 * temporary program folder and settings file for every slot. PlayMusic only queues a request. The
 * request runs once the event loop turns, through processEvents or YieldToMusic. At that point it
 * reads the mnuMusic check, stores UseMusic, records LastMusicIndex and plays the track at
 * BackgroundVolume limited to 0..100. Module1's globals outlive each slot, so init resets them and
 * ticks both menu items, and cleanup runs anything still queued before it drops the settings and
 * folders.
 */
#include "ui/Menus.h"
#include "app/Module1.h"
#include "app/cMusicThread.h"
#include "app/iniClass.h"
#include "media/Audio.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
// The value starts empty, so a key that is not stored reads as an empty string.
QString stored(const char *key)
{
    QString value;
    Module1::myINI->GetPreference("Options", key, value);
    return value;
}
}

class TestMusic : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolders> temp;
    // Each slot gets a new one in init; cleanup drops it.
    std::unique_ptr<RecordingAudio> audio;

    // The path a track is expected at, inside the temporary program folder's Music folder.
    QString track(const QString &name) { return temp->folders.program + "/Music/" + name; }

private slots:
    void init()
    {
        temp = std::make_unique<TempFolders>();
        audio = std::make_unique<RecordingAudio>();
        QDir().mkpath(temp->folders.program + "/Music");
        // Hole2.mp3 and Hole6.mp3 are left out on purpose, so index 2 can test a track whose file
        // is missing.
        for (const char *name : {"mOpen.mp3", "Hole1.mp3", "Hole3.mp3", "Hole4.mp3", "mEnding.mp3"}) {
            QFile file(temp->folders.program + "/Music/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QFile(temp->root() + "/Vira.ini").open(QIODevice::WriteOnly);
        Module1::myINI = std::make_shared<iniClass>(temp->root() + "/Vira.ini");
        // These Module1 globals keep their values between slots, so each slot starts from the same
        // music state.
        Module1::mMusic.reset();
        Module1::LastMusicIndex = 0;
        Module1::BackgroundVolume = 70;
        Menus::item("mnuMusic")->setChecked(true);
        Menus::item("mnuSounds")->setChecked(true);
    }
    void cleanup()
    {
        // Runs requests a slot left queued while that slot's recorder and settings file still
        // exist.
        cMusicThread::runPending();
        Module1::myINI.reset();
        audio.reset();
        temp.reset();
    }

    void trackFiles_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("file");
        QTest::newRow("opening") << 0 << "mOpen.mp3";
        QTest::newRow("hole 3") << 3 << "Hole3.mp3";
        // Hole6.mp3 is never written, yet its path is still expected, so trackFile maps the index
        // without checking the disk.
        QTest::newRow("hole 6") << 6 << "Hole6.mp3";
        QTest::newRow("ending") << 7 << "mEnding.mp3";
        QTest::newRow("silence below") << -1 << "";
        // Indexes outside 0..7 give a null string, which the music code treats as silence.
        QTest::newRow("silence above") << 8 << "";
    }
    void trackFiles()
    {
        QFETCH(int, index);
        QFETCH(QString, file);
        QCOMPARE(cMusicThread::trackFile(index), file.isEmpty() ? QString() : track(file));
    }

    // Requests wait for the event loop and then run in order; the last one
    // decides what plays.
    void requestsRunInOrderOnTheLoop()
    {
        Module1::PlayMusic(0);
        Module1::PlayMusic(3);
        // Both calls have only queued their requests: nothing has played and nothing is stored
        // until the loop runs.
        QVERIFY(audio->music.isEmpty()); // nothing happens inside the caller's handler
        QVERIFY(stored("UseMusic").isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(audio->music, QStringList({track("mOpen.mp3"), track("Hole3.mp3")}));
        // Hole 3's track replaces the opening track with no stop recorded in between.
        QCOMPARE(audio->stops, 0); // hole 3's track replaces the opening one, with no stop between
        QCOMPARE(audio->musicPlaying, track("Hole3.mp3"));
        QCOMPARE(audio->musicVolume, 70);
        QCOMPARE(Module1::LastMusicIndex, 3);
        QCOMPARE(stored("UseMusic"), QString("1"));
        QVERIFY(Module1::UseMusic);
    }

    void silenceAndMissingTracks_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("no track number") << -1;
        QTest::newRow("past the last track") << 8;
        QTest::newRow("track file missing") << 2;
    }
    void silenceAndMissingTracks()
    {
        QFETCH(int, index);
        Module1::PlayMusic(1);
        Module1::PlayMusic(index);
        // YieldToMusic lets the queued requests run, just as processEvents does.
        Module1::YieldToMusic();
        QCOMPARE(audio->music, QStringList({track("Hole1.mp3")}));
        QVERIFY(audio->musicPlaying.isEmpty());
        // Even a silent or missing track is recorded as the last index, including -1 and 8, and
        // UseMusic stays "1".
        QCOMPARE(Module1::LastMusicIndex, index);
        QCOMPARE(stored("UseMusic"), QString("1"));
    }

    // The switch is read when the request runs, not when it was made.
    void musicOffStopsAndStores()
    {
        Module1::PlayMusic(0);
        Module1::YieldToMusic();
        Module1::PlayMusic(4);
        // The switch is turned off after the request is queued but before it runs, and the request
        // obeys the newer state.
        Menus::item("mnuMusic")->setChecked(false);
        Module1::YieldToMusic();
        QCOMPARE(audio->music, QStringList({track("mOpen.mp3")}));
        QVERIFY(audio->musicPlaying.isEmpty());
        QCOMPARE(stored("UseMusic"), QString("0"));
        QVERIFY(!Module1::UseMusic);
        QCOMPARE(Module1::LastMusicIndex, 4);
        // Switched on again, the last request plays from its start.
        Menus::item("mnuMusic")->setChecked(true);
        // Turned back on, replaying the stored index plays Hole4.mp3 again.
        Module1::PlayMusic(Module1::LastMusicIndex);
        Module1::YieldToMusic();
        QCOMPARE(audio->musicPlaying, track("Hole4.mp3"));
    }

    void volumeClampedOnlyWhenApplied_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("applied");
        QTest::newRow("above") << 150 << 100;
        QTest::newRow("below") << -20 << 0;
        QTest::newRow("inside") << 35 << 35;
    }
    void volumeClampedOnlyWhenApplied()
    {
        QFETCH(int, stored);
        QFETCH(int, applied);
        Module1::BackgroundVolume = stored;
        // Index 7 is the ending track; it is used here only to carry the volume.
        Module1::PlayMusic(7);
        Module1::YieldToMusic();
        QCOMPARE(audio->musicVolume, applied);
        // The limit applies only to the volume handed to the audio layer; the stored value stays
        // 150 or -20.
        QCOMPARE(Module1::BackgroundVolume, stored);
    }

    void soundsSwitch()
    {
        Menus::item("mnuSounds")->setChecked(false);
        // The toggle reads the menu's check, then sets UseSounds, stores "0" or "1", and opens or
        // closes the effects stream to match.
        Module1::ToggleSoundsUsage();
        QVERIFY(!Module1::UseSounds);
        QCOMPARE(stored("UseSounds"), QString("0"));
        QVERIFY(!audio->effectsOn); // no effects stream is kept open
        Menus::item("mnuSounds")->setChecked(true);
        Module1::ToggleSoundsUsage();
        QVERIFY(Module1::UseSounds);
        QCOMPARE(stored("UseSounds"), QString("1"));
        QVERIFY(audio->effectsOn);
    }
};

QTEST_MAIN(TestMusic)
#include "tst_music.moc"
