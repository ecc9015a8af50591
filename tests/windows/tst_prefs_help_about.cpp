/*
 * Tests the preferences, play help, design help and about windows, which are reached through the
 * window registry or their static Show and existing accessors. init builds temporary folders
 * holding two empty music files and an ini file, resets Module1's globals and the Music menu
 * check, and installs a RecordingAudio that logs each music start. cleanup closes every window and
 * flushes deferred deletions so the next test builds them afresh, then drops the audio, the ini
 * object and the folders. Each test drives a window through its widgets, keys or clicks, and
 * compares what it shows or saves with the globals, the file on disk and the recorded audio.
 */
#include "ui/Menus.h"
#include "ui/WindowRegistry.h"
#include "WindowCatalog.h"
#include "app/Module1.h"
#include "app/iniClass.h"
#include "media/Audio.h"
#include "support/TestSupport.h"
#include "windows/LinkOpener.h"
#include "windows/frmAbout.h"
#include "windows/frmDesignHelp.h"
#include "windows/frmPlayHelp.h"
#include "windows/frmPrefs.h"
#include "windows/InfoWindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QAbstractItemView>
#include <QTabWidget>
#include <QWindow>
#include <QtTest>

namespace {
// The version written in the project's CMakeLists.txt.
QString projectVersion()
{
    // The path is fixed at compile time, one folder above the test sources. If the file can't be
    // opened, a marker text is returned so the version comparison reports it.
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../CMakeLists.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no CMakeLists.txt)");
    // Captures the dotted number after VERSION in a project() call; "project(Name VERSION 1.4.2
    // LANGUAGES CXX)" yields "1.4.2". With no match, captured(1) is an empty string.
    const QRegularExpression project(QStringLiteral("project\\(\\s*\\w+\\s+VERSION\\s+([0-9.]+)"));
    return project.match(QString::fromUtf8(file.readAll())).captured(1);
}

// Closes a window and lets its deferred deletion run, so the next request
// builds it afresh.
template <class T>
void closeNow()
{
    if (T *window = T::existing())
        window->close();
    // Flushing DeferredDelete events runs the pending deletion now rather than on a later
    // event-loop turn, so existing() must be null by the check below. QVERIFY here leaves only
    // this helper, but the failure is still recorded for the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!T::existing());
}

QString readIni(const QString &path, const QString &key)
{
    // A fresh iniClass opened on the path, so the value comes from the file as it was written and
    // not from the object the windows use.
    iniClass ini(path);
    QString value;
    ini.GetPreference(QStringLiteral("Options"), key, value);
    return value;
}

QStringList shownParagraphs(QPlainTextEdit *area) { return InfoKit::paragraphsOf(area->toPlainText()); }

// Returns false if the window isn't active before the wait times out; callers wrap the call in
// QVERIFY.
bool showInFront(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Each showing of a window: whether it was shown without taking the focus.
class ShowWatch : public QObject
{
public:
    // One entry per Show event, in order: true when the widget had WA_ShowWithoutActivating at
    // that moment.
    QList<bool> quiet;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            quiet << static_cast<QWidget *>(watched)->testAttribute(Qt::WA_ShowWithoutActivating);
        // Returning false lets the Show event reach the widget as usual.
        return false;
    }
};

QList<bool> pressedButtons(const frmPlayHelp *help)
{
    // Checked state of each topic button in button order. The tests expect exactly one true, at
    // the topic shown.
    QList<bool> pressed;
    for (QPushButton *button : help->BevelButton1)
        pressed << button->isChecked();
    return pressed;
}
}

class TestPrefsHelpAbout : public QObject
{
    Q_OBJECT
private slots:
    // The windows by name, as the game registers them at start.
    void initTestCase() { WindowCatalog::registerAll(); }

    void init()
    {
        // New folders for each test, so files written by one test can't reach the next.
        m_folders = std::make_unique<TempFolders>();
        // The music folder must exist before the files are created. Opening a file write-only
        // creates it empty; only the name matters, since the tests check the path of the track
        // started.
        QDir().mkpath(Folders::music());
        for (const char *track : {"mOpen.mp3", "Hole3.mp3"}) {
            QFile file(Folders::music() + u'/' + QLatin1String(track));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        m_iniPath = m_folders->folders.applicationSupport + QStringLiteral("/Vira.ini");
        QFile ini(m_iniPath);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Carriage-return line endings. UseSounds=1 is written here so the save tests can check
        // that a save leaves keys it doesn't own as they were.
        ini.write("[Options]\rUseSounds=1\r");
        ini.close();
        // Points the windows' saves at this test's file.
        Module1::myINI = std::make_shared<iniClass>(m_iniPath);
        // 100, 70 and true are the "start-up defaults" row of prefsOpenFromGlobals and the values
        // the close-without-saving test expects to survive.
        Module1::SoundVolume = 100;
        Module1::BackgroundVolume = 70;
        Module1::Use3DCubeEffect = true;
        // The save tests expect index 3 to restart Hole3.mp3.
        Module1::LastMusicIndex = 3;
        // -1 is the value the play help treats as coming from the menu item, showing topic 0.
        Module1::helpPlayIndex = -1;
        // The Music check mark is shared by all windows, so it is reset here; a save test may have
        // turned it off.
        Menus::item(QStringLiteral("mnuMusic"))->setChecked(true);
        m_audio = std::make_unique<RecordingAudio>();
    }

    void cleanup()
    {
        // Every window is closed and deleted, so no test starts with one left open by the test
        // before it.
        closeNow<frmPrefs>();
        closeNow<frmPlayHelp>();
        closeNow<frmDesignHelp>();
        closeNow<frmAbout>();
        // Runs the same music step the tests run after a save, before the recorder is reset, so
        // work a test left pending happens while the recorder still exists. The folders are
        // dropped last, after nothing holds the ini file.
        Module1::YieldToMusic();
        m_audio.reset();
        Module1::myINI.reset();
        m_folders.reset();
    }

    // The hub's and the game's menu handlers reach these windows by name.
    void openedByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("preferences") << "frmPrefs";
        QTest::newRow("play help") << "frmPlayHelp";
        QTest::newRow("design help") << "frmDesignHelp";
        QTest::newRow("about") << "frmAbout";
    }
    void openedByName()
    {
        QFETCH(QString, name);
        // Returns true only for a registered name.
        QVERIFY(WindowRegistry::show(name));
        QWidget *shown = nullptr;
        // Exactly one of the four windows may exist after the request, and its class name must
        // equal the name used.
        for (QWidget *window : {static_cast<QWidget *>(frmPrefs::existing()), static_cast<QWidget *>(frmPlayHelp::existing()),
                                static_cast<QWidget *>(frmDesignHelp::existing()), static_cast<QWidget *>(frmAbout::existing())}) {
            if (window) {
                QVERIFY2(!shown, "one window only");
                shown = window;
            }
        }
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(QString::fromLatin1(shown->metaObject()->className()), name);
    }

    // A help window stays above the game's windows: it is tied to the window
    // in front when it opens, and anew to each window that comes to the
    // front after it (a new screen, a screen shown again, one clicked on),
    // without taking the focus from that window.
    void helpStaysAboveTheWindowInFront_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("play help") << "frmPlayHelp";
        QTest::newRow("design help") << "frmDesignHelp";
    }
    void helpStaysAboveTheWindowInFront()
    {
        QFETCH(QString, name);
        // Held by unique_ptr so it can be destroyed part-way through the test, like a window that
        // closes when a round begins.
        auto opener = std::make_unique<ViraWindow>(); // the party window, say
        ViraWindow game;
        ViraWindow other;
        for (ViraWindow *window : {opener.get(), &game, &other})
            window->resize(300, 200);
        QVERIFY(showInFront(*opener));
        QVERIFY(WindowRegistry::show(name));
        ViraWindow *help = name == QLatin1String("frmPlayHelp") ? static_cast<ViraWindow *>(frmPlayHelp::existing())
                                                                : frmDesignHelp::existing();
        // The help must be a floating Tool window; the checks below follow its native window's
        // transient parent.
        QVERIFY(help && help->isVisible() && help->isFloating());
        QCOMPARE(help->windowType(), Qt::Tool);
        // Null before the help has a native window.
        const auto tiedTo = [help] { return help->windowHandle() ? help->windowHandle()->transientParent() : nullptr; };
        QCOMPARE(tiedTo(), opener->windowHandle());

        // The round begins: the game window shows, the window that opened
        // the help closes. The help is shown anew, tied to the game window,
        // and leaves the focus where it is.
        ShowWatch watch;
        // Installed only after the first showing, so just the re-showings that follow are counted.
        help->installEventFilter(&watch);
        QVERIFY(showInFront(game));
        // Destroying the window the help was tied to must move the tie to the window now in front,
        // the game.
        opener.reset();
        QTRY_COMPARE(tiedTo(), game.windowHandle());
        QVERIFY(help->isVisible());
        // One re-showing, and it was done without activating, so the game keeps the focus.
        QCOMPARE(watch.quiet, QList<bool>({true}));

        // Another window is clicked, then the game window again.
        QVERIFY(showInFront(other));
        QTRY_COMPARE(tiedTo(), other.windowHandle());
        QVERIFY(showInFront(game));
        QTRY_COMPARE(tiedTo(), game.windowHandle());

        // The game window hidden between rounds and shown again: a window
        // manager has forgotten the tie meanwhile, so the help is tied anew.
        watch.quiet.clear();
        // Hiding and showing the game again must trigger one more quiet re-showing of the help.
        game.hide();
        QVERIFY(showInFront(game));
        QTRY_COMPARE(watch.quiet, QList<bool>({true}));
        QCOMPARE(tiedTo(), game.windowHandle());
        // The attribute is cleared after the quiet showing, so a later request of the player's
        // activates the help as usual.
        QVERIFY(!help->testAttribute(Qt::WA_ShowWithoutActivating)); // a request of the player's still brings it up
        help->removeEventFilter(&watch);
    }

    // ---- Preferences ----

    void prefsOpenFromGlobals_data()
    {
        QTest::addColumn<int>("sound");
        QTest::addColumn<int>("music");
        QTest::addColumn<bool>("cube");
        QTest::newRow("start-up defaults") << 100 << 70 << true;
        QTest::newRow("both silent, no cube") << 0 << 0 << false;
    }
    void prefsOpenFromGlobals()
    {
        QFETCH(int, sound);
        QFETCH(int, music);
        QFETCH(bool, cube);
        Module1::SoundVolume = sound;
        Module1::BackgroundVolume = music;
        Module1::Use3DCubeEffect = cube;
        // Show builds the window from the globals set just above.
        frmPrefs::Show();
        frmPrefs *prefs = frmPrefs::existing();
        QCOMPARE(prefs->Slider1->value(), sound);
        QCOMPARE(prefs->Slider2->value(), music);
        QCOMPARE(prefs->CheckBox1->isChecked(), cube);
        // The window opens on the Sound tab.
        QCOMPARE(prefs->TabPanel1->tabText(prefs->TabPanel1->currentIndex()), QStringLiteral("Sound"));
        QCOMPARE(prefs->Slider1->pageStep(), 20);
        QCOMPARE(prefs->Slider2->maximum(), 100);
        // Centred on the main screen like the hub and the about window
        // (content area, half pixels dropped).
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The content area is 381 x 230. On a 1920 x 1080 screen at (0, 0), (1920 - 381) / 2 = 769
        // (769.5 with the half dropped) and (1080 - 230) / 2 = 425.
        QCOMPARE(QPoint(prefs->contentLeft(), prefs->contentTop()),
                 QPoint(screen.left() + (screen.width() - 381) / 2, screen.top() + (screen.height() - 230) / 2));
    }

    void prefsSaveStoresAndApplies_data()
    {
        QTest::addColumn<int>("sound");
        QTest::addColumn<int>("music");
        QTest::addColumn<bool>("cube");
        QTest::addColumn<bool>("musicOn");
        QTest::addColumn<int>("lastTrack");
        QTest::addColumn<QString>("restarted"); // the track played again, empty for none
        // Music restarts whenever the Music check is on and a track index is stored, even at
        // volume zero. It does not restart with the check off or with index -1.
        QTest::newRow("new volumes, track restarts") << 35 << 55 << true << true << 3 << "Hole3.mp3";
        QTest::newRow("both at zero, restarts silent") << 0 << 0 << false << true << 3 << "Hole3.mp3";
        QTest::newRow("music switched off") << 80 << 90 << true << false << 3 << "";
        QTest::newRow("music stopped by the manager") << 80 << 90 << false << true << -1 << "";
    }
    void prefsSaveStoresAndApplies()
    {
        QFETCH(int, sound);
        QFETCH(int, music);
        QFETCH(bool, cube);
        QFETCH(bool, musicOn);
        QFETCH(int, lastTrack);
        QFETCH(QString, restarted);
        // The Music menu check is shared state, read when saving to decide on a restart.
        Menus::item(QStringLiteral("mnuMusic"))->setChecked(musicOn);
        Module1::LastMusicIndex = lastTrack;
        frmPrefs::Show();
        frmPrefs *prefs = frmPrefs::existing();
        prefs->Slider1->setValue(sound);
        prefs->Slider2->setValue(music);
        prefs->CheckBox1->setChecked(cube);
        // PushButton1 is the save button: it writes the ini file and the globals.
        QTest::mouseClick(prefs->PushButton1, Qt::LeftButton);
        // The music restart happens only on this step, so the recorder is read after it.
        Module1::YieldToMusic();

        QCOMPARE(readIni(m_iniPath, QStringLiteral("SoundVolume")), QString::number(sound));
        QCOMPARE(readIni(m_iniPath, QStringLiteral("BackgroundVolume")), QString::number(music));
        QCOMPARE(readIni(m_iniPath, QStringLiteral("Use3DCube")), cube ? QStringLiteral("1") : QStringLiteral("0"));
        // A key the preferences don't write must keep the value init gave it.
        QCOMPARE(readIni(m_iniPath, QStringLiteral("UseSounds")), QStringLiteral("1"));
        QCOMPARE(Module1::SoundVolume, sound);
        QCOMPARE(Module1::BackgroundVolume, music);
        QCOMPARE(Module1::Use3DCubeEffect, cube);
        if (restarted.isEmpty()) {
            QVERIFY(m_audio->music.isEmpty());
        } else {
            QCOMPARE(m_audio->music.size(), 1);
            // Exactly one start, of the stored track, at the newly saved music volume.
            QVERIFY(m_audio->music.last().endsWith(u'/' + restarted));
            QCOMPARE(m_audio->musicVolume, music);
        }
        // Saving leaves the window open, still showing the saved value.
        QVERIFY(frmPrefs::existing() && frmPrefs::existing()->isVisible());
        QCOMPARE(prefs->Slider2->value(), music);
    }

    void prefsSaveTwiceRestartsTwice()
    {
        frmPrefs::Show();
        frmPrefs *prefs = frmPrefs::existing();
        prefs->Slider2->setValue(40);
        // The save action is called directly, twice; each call must restart the music, and neither
        // may be merged with the other.
        prefs->PushButton1_Action();
        Module1::YieldToMusic();
        prefs->PushButton1_Action();
        Module1::YieldToMusic();
        QCOMPARE(m_audio->music.size(), 2);
        QCOMPARE(m_audio->musicVolume, 40);
        QCOMPARE(readIni(m_iniPath, QStringLiteral("BackgroundVolume")), QStringLiteral("40"));
    }

    void prefsCloseWithoutSavingChangesNothing()
    {
        // The file's bytes before the window opens, compared byte for byte after it closes.
        QFile before(m_iniPath);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray original = before.readAll();
        before.close();
        frmPrefs::Show();
        frmPrefs *prefs = frmPrefs::existing();
        prefs->Slider1->setValue(5);
        prefs->CheckBox1->setChecked(false);
        // Escape closes without saving; the flush below finishes the deletion.
        QTest::keyClick(prefs, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmPrefs::existing());
        QFile after(m_iniPath);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), original);
        QCOMPARE(Module1::SoundVolume, 100);
        QVERIFY(Module1::Use3DCubeEffect);
        // The next opening shows the globals again.
        frmPrefs::Show();
        // A new window reads the unchanged global (100), not the discarded slider value 5.
        QCOMPARE(frmPrefs::existing()->Slider1->value(), 100);
    }

    void prefsWithoutFileStillApplies()
    {
        QFile::remove(m_iniPath);
        // An iniClass on an empty path: the save has no file to write, yet the globals and the
        // music volume must still change.
        Module1::myINI = std::make_shared<iniClass>(QString());
        frmPrefs::Show();
        frmPrefs *prefs = frmPrefs::existing();
        prefs->Slider2->setValue(12);
        prefs->CheckBox1->setChecked(false);
        prefs->PushButton1_Action();
        Module1::YieldToMusic();
        // Nothing recreates the removed file.
        QVERIFY(!QFile::exists(m_iniPath));
        QCOMPARE(Module1::BackgroundVolume, 12);
        QVERIFY(!Module1::Use3DCubeEffect);
        QCOMPARE(m_audio->musicVolume, 12);
    }

    void prefsSecondRequestKeepsUnsavedValues()
    {
        frmPrefs::Show();
        frmPrefs *first = frmPrefs::existing();
        first->Slider1->setValue(7);
        // A second request reuses the open window, keeping the unsaved slider value.
        frmPrefs::Show();
        QCOMPARE(frmPrefs::existing(), first);
        QCOMPARE(first->Slider1->value(), 7);
    }

    // ---- Play help ----

    void playHelpTopic_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("menu item") << -1 << 0 << "Setting up a golf party" << 3;
        QTest::newRow("party help spot") << 0 << 0 << "Setting up a golf party" << 3;
        QTest::newRow("putting") << 1 << 1 << "Putting" << 6;
        QTest::newRow("turbo") << 2 << 2 << "Turbo Shot" << 1;
        QTest::newRow("out of bounds") << 3 << 3 << "Out of Bounds" << 1;
        QTest::newRow("replacing") << 4 << 4 << "Replacing the Ball" << 1;
        QTest::newRow("network spot") << 5 << 5 << "Network Game" << 3;
        QTest::newRow("movies") << 6 << 6 << "Saving Replay Movies" << 1;
    }
    void playHelpTopic()
    {
        QFETCH(int, start);
        QFETCH(int, topic);
        QFETCH(QString, caption);
        QFETCH(int, paragraphs);
        // -1 (the menu item) shows topic 0; any other index shows that topic.
        Module1::helpPlayIndex = start;
        frmPlayHelp::Show();
        frmPlayHelp *help = frmPlayHelp::existing();
        QCOMPARE(help->windowTitle(), QStringLiteral("How to play"));
        QCOMPARE(help->BevelButton1.at(topic)->text(), caption);
        const QStringList shown = shownParagraphs(help->EditField1);
        QCOMPARE(shown, frmPlayHelp::TopicParagraphs(topic));
        QCOMPARE(shown.size(), paragraphs);
        // Paragraphs are separated by "\r\r", so the text has one separator fewer than paragraphs;
        // Putting's 6 paragraphs give 5.
        QCOMPARE(frmPlayHelp::TopicText(topic).count(QStringLiteral("\r\r")), paragraphs - 1);
        // Seven topic buttons, only the shown topic's pressed.
        QList<bool> expected(7, false);
        expected[topic] = true;
        QCOMPARE(pressedButtons(help), expected);
    }

    void playHelpButtonsActAsAGroup()
    {
        frmPlayHelp::Show();
        frmPlayHelp *help = frmPlayHelp::existing();
        // Clicking a button switches the text and releases the one pressed before, like radio
        // buttons.
        QTest::mouseClick(help->BevelButton1.at(2), Qt::LeftButton);
        QCOMPARE(shownParagraphs(help->EditField1), frmPlayHelp::TopicParagraphs(2));
        QCOMPARE(pressedButtons(help), QList<bool>({false, false, true, false, false, false, false}));
        QTest::mouseClick(help->BevelButton1.at(5), Qt::LeftButton);
        QCOMPARE(pressedButtons(help), QList<bool>({false, false, false, false, false, true, false}));
        QCOMPARE(shownParagraphs(help->EditField1), frmPlayHelp::TopicParagraphs(5));
    }

    void playHelpSecondRequestKeepsTopic()
    {
        frmPlayHelp::Show();
        frmPlayHelp *help = frmPlayHelp::existing();
        help->SelectHelpText(3);
        // The index is read only when the window is built, so the open window keeps topic 3.
        Module1::helpPlayIndex = 5;
        frmPlayHelp::Show();
        QCOMPARE(frmPlayHelp::existing(), help);
        QCOMPARE(shownParagraphs(help->EditField1), frmPlayHelp::TopicParagraphs(3));
    }

    void playHelpTexts()
    {
        // Indexes past either end give empty text: 7 is one past the last topic, and -2 is below
        // the "menu" value -1.
        QVERIFY(frmPlayHelp::TopicText(7).isEmpty());
        QVERIFY(frmPlayHelp::TopicText(-2).isEmpty());
        // The third putting step carries the Shift-key sentences.
        QVERIFY(frmPlayHelp::TopicParagraphs(1).at(3).contains(QStringLiteral("Shift")));
        // Every player slot's port is named, and movies need nothing installed.
        const QString network = frmPlayHelp::TopicText(5);
        // Each of the four port numbers must appear in the network topic.
        for (const char *port : {"2001", "2002", "2003", "2004"})
            QVERIFY2(network.contains(QLatin1String(port)), port);
        const QString movies = frmPlayHelp::TopicText(6);
        QVERIFY(movies.contains(QStringLiteral("\"Save Replay as Movie\"")));
        // The movie topic must not ask for anything to be installed.
        QVERIFY(!movies.contains(QStringLiteral("QuickTime"), Qt::CaseInsensitive));
        QVERIFY(!movies.contains(QStringLiteral("install"), Qt::CaseInsensitive));
    }

    // ---- Design help ----

    void designHelpTopic_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("first") << 0 << "Adding a wall" << 1;
        QTest::newRow("tee box") << 3 << "Placing the tee box" << 2;
        QTest::newRow("copy") << 11 << "Copy / Paste" << 1;
        QTest::newRow("hard") << 14 << "Adding a hard obstacle" << 2;
        QTest::newRow("soft") << 15 << "Adding a soft obstacle" << 2;
        QTest::newRow("last") << 20 << "Working with bridges" << 1;
    }
    void designHelpTopic()
    {
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(int, paragraphs);
        frmDesignHelp::Show();
        frmDesignHelp *help = frmDesignHelp::existing();
        // The 21 topics open on the first one, whose text is shown before any choice is made.
        QCOMPARE(help->PopupMenu1->count(), 21);
        QCOMPARE(help->PopupMenu1->currentIndex(), 0);
        QCOMPARE(shownParagraphs(help->EditField1), frmDesignHelp::TopicParagraphs(0));
        // Changing the list's index replaces the shown text with that topic's paragraphs.
        help->PopupMenu1->setCurrentIndex(row);
        QCOMPARE(help->PopupMenu1->currentText(), title);
        QCOMPARE(shownParagraphs(help->EditField1), frmDesignHelp::TopicParagraphs(row));
        QCOMPARE(shownParagraphs(help->EditField1).size(), paragraphs);
    }

    // Return and Escape press "Close" of the design help and the preferences,
    // but not while the design help's topic list is open: then Return
    // chooses the topic picked with the arrow keys, Escape closes the list,
    // and the window stays.
    void keysOfAnOpenList_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("listOpen");
        QTest::addColumn<int>("key");
        // Two keys times three cases gives six rows.
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
            const char *name = key == Qt::Key_Return ? "Return" : "Escape";
            QTest::addRow("design help, topic list open, %s", name) << "design help" << true << key;
            QTest::addRow("design help, no list open, %s", name) << "design help" << false << key;
            QTest::addRow("preferences, %s", name) << "preferences" << false << key;
        }
    }
    void keysOfAnOpenList()
    {
        QFETCH(QString, window);
        QFETCH(bool, listOpen);
        QFETCH(int, key);
        QWidget *w = nullptr;
        QPushButton *close = nullptr;
        if (window == QLatin1String("design help")) {
            frmDesignHelp::Show();
            w = frmDesignHelp::existing();
            // The design help's Close is PushButton1; the preferences' Close is PushButton2.
            close = frmDesignHelp::existing()->PushButton1;
        } else {
            frmPrefs::Show();
            w = frmPrefs::existing();
            close = frmPrefs::existing()->PushButton2;
        }
        // Makes the window active so key clicks reach its focus widget.
        QApplication::setActiveWindow(w);
        // Counts clicks of Close, however they come about.
        QSignalSpy closed(close, &QAbstractButton::clicked);
        if (listOpen) {
            QComboBox *topics = frmDesignHelp::existing()->PopupMenu1;
            topics->setFocus();
            topics->showPopup();
            QWidget *popup = topics->view()->window();
            QVERIFY(popup->isVisible());
            // Down highlights row 1. Return picks it, while Escape closes the list and leaves row
            // 0, without clicking Close or hiding the window.
            QTest::keyClick(topics->view(), Qt::Key_Down);
            QTest::keyClick(topics->view(), Qt::Key(key));
            QVERIFY(!popup->isVisible());
            QCOMPARE(topics->currentIndex(), key == Qt::Key_Return ? 1 : 0);
            QCOMPARE(closed.count(), 0);
            QVERIFY(w->isVisible());
        }
        // After the list has closed, the same key sent again, or the first key in the other rows,
        // must click Close exactly once.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(focus, Qt::Key(key));
        QCOMPARE(closed.count(), 1);
    }

    void designHelpEveryTopicHasText()
    {
        const QStringList titles = frmDesignHelp::TopicTitles();
        // Each of the 21 titles has text, and index 21, one past the end, has none.
        QCOMPARE(titles.size(), 21);
        for (int row = 0; row < titles.size(); ++row)
            QVERIFY2(!frmDesignHelp::TopicText(row).isEmpty(), qPrintable(titles.at(row)));
        QVERIFY(frmDesignHelp::TopicText(21).isEmpty());
    }

    void designHelpNamesTheDesignersCaptions()
    {
        QString all;
        for (int row = 0; row < 21; ++row)
            all += frmDesignHelp::TopicText(row) + u'\n';
        // The designer's own menu items, as the menu bar spells them.
        for (const char *item : {"mnuSave", "mnuClearBest", "mnuManage", "mnuCopy", "mnuPaste"}) {
            // The ampersand mnemonic markers are dropped, so each item's caption is looked for in
            // quotes as it reads on screen.
            const QString text = Menus::item(QLatin1String(item), Menus::Bar::Design)->text().remove(u'&');
            QVERIFY2(all.contains(u'"' + text + u'"'), qPrintable(text));
        }
        for (const char *caption : {"\"Snap To Layout Grid\"", "\"Hard\"", "\"Soft\"", "\"Course Manager\""})
            QVERIFY2(all.contains(QLatin1String(caption)), caption);
        // Older captions and names that must no longer appear in the help text.
        for (const char *stale : {"\"Save Course\"", "\"Copy\"", "\"Paste\"", "\"Use Grid\"", "\"Hard Obstacle\"",
                                  "\"Soft Obstacle\"", "Add Object\" pop-up", "Manage Courses screen"})
            QVERIFY2(!all.contains(QLatin1String(stale)), stale);
    }

    // ---- About ----

    void aboutOpens()
    {
        frmAbout::Show();
        frmAbout *about = frmAbout::existing();
        QCOMPARE(about->windowTitle(), QStringLiteral("About Quillmere Rira-Vira"));
        // The window is built without a close button.
        QVERIFY(!(about->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(about->TabPanel1->tabText(about->TabPanel1->currentIndex()), QStringLiteral("About"));
        // The version label must match the project's version in CMakeLists.txt.
        QCOMPARE(about->StaticText6->text(), projectVersion());
        QVERIFY(about->Canvas4->picture());
        // Centred on the main screen (content area, half pixels dropped).
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint content = about->centralWidget()->mapToGlobal(QPoint(0, 0));
        // The content area is 403 x 314. On a 1920 x 1080 screen at (0, 0), (1920 - 403) / 2 = 758
        // (758.5 with the half dropped) and (1080 - 314) / 2 = 383.
        QCOMPARE(content, QPoint(screen.left() + (screen.width() - 403) / 2, screen.top() + (screen.height() - 314) / 2));
    }

    void aboutLinkOpensItsAddress_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("label");
        QTest::newRow("about tab") << 0 << "StaticText5";
        QTest::newRow("contact tab") << 1 << "StaticText11";
    }
    void aboutLinkOpensItsAddress()
    {
        QFETCH(int, tab);
        QFETCH(QString, label);
        // Records each address the window asks to open, so the click can be checked.
        LinkOpener::Recorder browser;
        frmAbout::Show();
        frmAbout *about = frmAbout::existing();
        about->TabPanel1->setCurrentIndex(tab);
        auto *link = about->findChild<QLabel *>(label);
        QVERIFY(link);
        QVERIFY(link->isVisible());
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!link->text().contains(QStringLiteral("://")));
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(browser.opened, QList<QUrl>({QUrl(QStringLiteral("http://") + link->text())}));
    }

    void aboutEscapeCloses()
    {
        frmAbout::Show();
        QTest::keyClick(frmAbout::existing(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmAbout::existing());
    }

    // No close box: the window manager's close is refused, "Close" closes.
    void aboutRefusesTheWindowManagersClose()
    {
        frmAbout::Show();
        frmAbout *about = frmAbout::existing();
        // Returns false here, because the window refuses the window manager's close, so the same
        // window stays up and visible.
        QVERIFY(!closeFromWindowManager(about));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frmAbout::existing(), about);
        QVERIFY(about->isVisible());
        // The Close button still closes and deletes the window.
        about->PushButton1->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmAbout::existing());
    }

    void linkAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::newRow("bare host") << "www.quillmere.example" << "http://www.quillmere.example";
        QTest::newRow("host and path") << " www.quillmere.example/courses " << "http://www.quillmere.example/courses";
        QTest::newRow("own scheme kept") << "https://www.quillmere.example" << "https://www.quillmere.example";
        QTest::newRow("mail kept") << "mailto:help@quillmere.example" << "mailto:help@quillmere.example";
    }
    void linkAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        QCOMPARE(LinkOpener::urlFor(text), QUrl(url));
    }

private:
    // Rebuilt in init and dropped in cleanup for each test.
    std::unique_ptr<TempFolders> m_folders;
    std::unique_ptr<RecordingAudio> m_audio;
    QString m_iniPath;
};

QTEST_MAIN(TestPrefsHelpAbout)
#include "tst_prefs_help_about.moc"
