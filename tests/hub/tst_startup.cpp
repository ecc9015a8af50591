// Runs under the game's own application object, as the game starts.
#include "hub/App.h"
#include "ui/Menus.h"
#include "app/Module1.h"
#include "ui/WindowRegistry.h"
#include "WindowCatalog.h"
#include "app/cMusicThread.h"
#include "hub/frmQuillmere.h"
#include "app/iniClass.h"
#include "assets/Assets.h"
#include "media/Audio.h"
#include "media/EffectMixer.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/Services.h"
#include "support/SecondCopy.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScreen>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <cerrno>
#include <optional>
#include <unistd.h>

namespace {

const QRgb kRock = qRgb(120, 60, 20);
QRgb eggColour(int cell) { return qRgb(40 * cell, 200 - 30 * cell, 90); }

// A resources folder of our own: every catalog picture as a small BMP, with a
// rock smaller than its 50 x 33 cell and a holiday strip of five coloured cells.
void writeResources(const QString &folder)
{
    for (const Assets::CatalogEntry &entry : Assets::catalog()) {
        if (entry.kind != Assets::Kind::Picture)
            continue;
        QImage image(12, 12, QImage::Format_RGB32);
        image.fill(qRgb(30, 90, 150));
        if (entry.name == "rock3") {
            image = QImage(40, 20, QImage::Format_RGB32);
            image.fill(kRock);
        } else if (entry.name == "EasterEggs") {
            image = QImage(250, 33, QImage::Format_RGB32);
            for (int cell = 0; cell < 5; ++cell)
                for (int y = 0; y < 33; ++y)
                    for (int x = 0; x < 50; ++x)
                        image.setPixel(cell * 50 + x, y, eggColour(cell));
        }
        QVERIFY(image.save(folder + '/' + entry.fileName, "BMP"));
    }
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The recording output that also decodes each effect it is handed, as the
// real one does.
class DecodingAudio : public RecordingAudio
{
public:
    bool loadEffect(const QString &path) override
    {
        RecordingAudio::loadEffect(path);
        return mixer.load(path);
    }
    EffectMixer mixer;
};

// The title a window manager shows for a window: when the application was
// given a display name of its own, Qt's window-system platforms add " — " and
// that name to every window's title. Without one the display name is the
// application's name and follows it, which tells the two apart.
QString shownTitle(const QWidget *window)
{
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(name + QStringLiteral(" (probe)"));
    const bool ownDisplayName = QGuiApplication::applicationDisplayName() != QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(name);
    const QString displayName = QGuiApplication::applicationDisplayName();
    const QString title = window->windowHandle() ? window->windowHandle()->title() : window->windowTitle();
    return ownDisplayName && !title.endsWith(displayName) ? title + QStringLiteral(" \u2014 ") + displayName : title;
}

// Every entry under `folder` (links not followed) with what it holds: a
// link's target, a file's checksum.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray &entry = entries[QDir(folder).relativeFilePath(path)];
        if (info.isSymLink())
            entry = "-> " + info.symLinkTarget().toUtf8();
        else if (info.isFile())
            entry = QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256).toHex();
    }
    return entries;
}

// Another copy of the game starting: it moves the old Vira.ini from beside
// the program into the settings folder, and stalls just before the copy
// takes its place there. Arguments: the application-support folder, the
// program's folder.
int movingSettingsRole(const QStringList &args)
{
    FolderOverrides folders;
    folders.applicationSupport = args[0];
    folders.program = args[1];
    Folders::setOverrides(folders);
    SecondCopy::stallBeforeReplacing();
    App::CheckINILocation();
    return 0;
}

void closeHub()
{
    if (frmQuillmere *hub = frmQuillmere::existing())
        delete hub;
}

}

class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolders> temp;
    std::unique_ptr<RecordingDialogs> dialogs;
    std::unique_ptr<RecordingAudio> audio;

    QString settingsIni() const { return temp->folders.applicationSupport + "/QuillmereDeze/Vira.ini"; }
    QString courses() const { return temp->folders.documents + "/Quillmere Rira-Vira/Courses"; }

private slots:
    void init()
    {
        temp = std::make_unique<TempFolders>(true);
        dialogs = std::make_unique<RecordingDialogs>();
        audio = std::make_unique<RecordingAudio>();
        writeResources(temp->folders.resources);
        Assets::resetForTests();
        Module1::GlobalErrorMSG.clear();
        Menus::item("mnuSounds")->setChecked(false);
        Menus::item("mnuMusic")->setChecked(false);
    }
    void cleanup()
    {
        closeHub();
        cMusicThread::runPending();
        Module1::myINI.reset();
        audio.reset();
        dialogs.reset();
        temp.reset();
    }

    // A first run prepares every folder, copies the shipped courses and shows
    // the hub with every option at its default; a second run copies nothing.
    void firstAndSecondRun()
    {
        writeFile(temp->folders.program + "/Courses/Hills.vmg", "<VMKDeze/>");
        writeFile(temp->folders.program + "/Courses/More/Deep.vmg", "<VMKDeze/>");
        QVERIFY(Module1::GlobalErrorMSG.isEmpty());

        App::Event_Open();
        QVERIFY(dialogs->requests.empty());
        QVERIFY(dialogs->lines.isEmpty());
        QVERIFY(QFileInfo(settingsIni()).isFile());
        QCOMPARE(readFile(settingsIni()), QByteArray());
        QCOMPARE(entries(courses()), QStringList({"Hills.vmg", "More"}));
        QCOMPARE(entries(courses() + "/More"), QStringList({"Deep.vmg"}));
        QCOMPARE(Module1::myINI->fileName(), settingsIni());
        QVERIFY(Module1::UseSounds && Module1::UseMusic && Module1::Use3DCubeEffect);
        QCOMPARE(Module1::SoundVolume, 100);
        QCOMPARE(Module1::BackgroundVolume, 70);
        frmQuillmere *hub = frmQuillmere::existing();
        QVERIFY(hub && hub->isVisible());
        QCOMPARE(Module1::GlobalErrorMSG, QString("At the Quillmere"));

        // Second run: the user's own changes to the courses folder stay.
        closeHub();
        QFile::remove(courses() + "/Hills.vmg");
        App::Event_Open();
        QCOMPARE(entries(courses()), QStringList({"More"}));
        QVERIFY(dialogs->requests.empty());
    }

    void coursesFolder_data()
    {
        QTest::addColumn<bool>("gameFolder");
        QTest::addColumn<bool>("coursesFolder");
        QTest::addColumn<bool>("shipped");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("game folder without Courses: made empty") << true << false << true << QStringList();
        QTest::newRow("both there: untouched") << true << true << true << QStringList({"Mine.vmg"});
        QTest::newRow("nothing shipped: made empty, no message") << false << false << false << QStringList();
        QTest::newRow("first run: shipped copied") << false << false << true << QStringList({"Hills.vmg"});
    }
    void coursesFolder()
    {
        QFETCH(bool, gameFolder);
        QFETCH(bool, coursesFolder);
        QFETCH(bool, shipped);
        QFETCH(QStringList, expected);
        if (gameFolder)
            QDir().mkpath(temp->folders.documents + "/Quillmere Rira-Vira");
        if (coursesFolder)
            writeFile(courses() + "/Mine.vmg", "<VMKDeze/>");
        if (shipped)
            writeFile(temp->folders.program + "/Courses/Hills.vmg", "<VMKDeze/>");
        App::MoveCourses();
        App::EnsureCoursesFolder();
        QVERIFY(QFileInfo(courses()).isDir());
        QCOMPARE(entries(courses()), expected);
        QVERIFY(dialogs->requests.empty());
        QVERIFY(!QFileInfo::exists(courses() + ".partial"));
    }

    // A failed copy shows its message, leaves no half copy, and start-up
    // still makes the courses folder.
    void failedCourseCopy()
    {
        writeFile(temp->folders.program + "/Courses/Hills.vmg", "<VMKDeze/>");
        // The game folder's name is taken by a plain file: nothing can be made.
        writeFile(temp->folders.documents + "/Quillmere Rira-Vira", "not a folder");
        App::MoveCourses();
        QCOMPARE(dialogs->messages(), QStringList({"Error moving courses."}));
        QCOMPARE(dialogs->requests.front().icon, 0);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, App::EnsureCoursesFolder());
    }

    void settingsMoves_data()
    {
        QTest::addColumn<QByteArray>("inPreferences"); // null: none
        QTest::addColumn<QByteArray>("inSettings");
        QTest::addColumn<QByteArray>("besideProgram");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray none;
        QTest::newRow("old settings folder copied") << QByteArray("[A]\rk=old\r") << none << none
                                                    << QByteArray("[A]\rk=old\r");
        QTest::newRow("both settings folders: newer kept") << QByteArray("[A]\rk=old\r") << QByteArray("[A]\rk=new\r")
                                                           << none << QByteArray("[A]\rk=new\r");
        QTest::newRow("old file beside the program moved") << none << none << QByteArray("[A]\rk=program\r")
                                                           << QByteArray("[A]\rk=program\r");
        QTest::newRow("old file beside the program never overwrites")
            << none << QByteArray("[A]\rk=new\r") << QByteArray("[A]\rk=program\r") << QByteArray("[A]\rk=new\r");
        QTest::newRow("nothing anywhere") << none << none << none << QByteArray();
    }
    void settingsMoves()
    {
        QFETCH(QByteArray, inPreferences);
        QFETCH(QByteArray, inSettings);
        QFETCH(QByteArray, besideProgram);
        QFETCH(QByteArray, expected);
        const QString preferencesIni = temp->folders.preferences + "/QuillmereDeze/Vira.ini";
        const QString programIni = temp->folders.program + "/Vira.ini";
        if (!inPreferences.isNull())
            writeFile(preferencesIni, inPreferences);
        if (!inSettings.isNull())
            writeFile(settingsIni(), inSettings);
        if (!besideProgram.isNull())
            writeFile(programIni, besideProgram);

        modINICheck::CheckINILocation("QuillmereDeze");
        App::CheckINILocation();
        QVERIFY(QFileInfo(temp->folders.applicationSupport + "/QuillmereDeze").isDir());
        QCOMPARE(readFile(settingsIni()), expected);
        QVERIFY(!QFileInfo::exists(programIni));
        if (!inPreferences.isNull())
            QCOMPARE(readFile(preferencesIni), inPreferences); // the old folder is left alone
    }

    // This copy of the game makes its Vira.ini and stores a setting while
    // another, starting at the same moment, moves the old file from beside
    // the program into the settings folder: the setting waits for the move
    // and goes into the moved file.
    void settingsMovedWhileAnotherCopyStores()
    {
        const QString programIni = temp->folders.program + "/Vira.ini";
        writeFile(programIni, "[Party]\rPlayers=2\r");
        QVERIFY(QDir().mkpath(temp->folders.applicationSupport + "/QuillmereDeze"));
        SecondCopy::Copy other("moving settings", {temp->folders.applicationSupport, temp->folders.program});
        QVERIFY(other.waitFor("stalled"));
        iniClass ini(settingsIni());
        QVERIFY(SecondCopy::race(other, [&] { ini.SetPreference("Options", "UseSounds", "0"); }));
        QCOMPARE(readFile(settingsIni()), QByteArray("[Party]\rPlayers=2\r[Options]\rUseSounds=0\r"));
        QVERIFY(!QFileInfo::exists(programIni));
    }

    // No Vira.ini and none can be made, or one too large to be ours: the hub
    // opens on the defaults without a word, and the game writes no settings,
    // neither there nor anywhere else.
    void unusableSettingsFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read-only settings folder") << "read-only";
        QTest::newRow("no free inode") << "no inode";
        QTest::newRow("link loop") << "loop";
        QTest::newRow("link into a missing folder") << "dangling";
        QTest::newRow("50 MB file") << "large";
    }
    void unusableSettingsFile()
    {
        QFETCH(QString, kind);
        const QString settings = temp->folders.applicationSupport + "/QuillmereDeze";
        QVERIFY(QDir().mkpath(settings));
        const QByteArray ini = QFile::encodeName(settingsIni());
        if (kind == "loop")
            QCOMPARE(::symlink("Vira.ini", ini.constData()), 0);
        else if (kind == "dangling")
            QCOMPARE(::symlink("missing/Vira.ini", ini.constData()), 0);
        if (kind == "large") {
            writeFile(settingsIni(), "[Options]\rUseSounds=0\rUseMusic=0\rSoundVolume=5\rBackgroundVolume=6\rUse3DCube=0\r");
            QFile file(settingsIni());
            QVERIFY(file.resize(qint64(50) * 1024 * 1024));
        }
        std::optional<WriteLock> lock;
        if (kind == "read-only") {
            lock.emplace(settings);
            if (!lock->ok || QFileInfo(settings).isWritable())
                QSKIP("cannot make a folder unwritable here");
        }
        struct Hook
        {
            explicit Hook(bool full)
            {
                if (full) // a new file needs an inode, and none is free
                    AtomicFile::setFaultHook([](AtomicFile::Step step) { return step == AtomicFile::Step::Open ? ENOSPC : 0; });
            }
            ~Hook() { AtomicFile::setFaultHook({}); }
        } hook(kind == "no inode");
        const QMap<QString, QByteArray> before = snapshot(temp->root());

        try { // what would reach the unexpected-error message
            App::Event_Open();
        } catch (const std::exception &error) {
            QFAIL(qPrintable(QStringLiteral("start-up stopped: ") + QString::fromUtf8(error.what())));
        }
        frmQuillmere *hub = frmQuillmere::existing();
        QVERIFY(hub && hub->isVisible());
        QVERIFY(Module1::UseSounds && Module1::UseMusic && Module1::Use3DCubeEffect);
        QCOMPARE(Module1::SoundVolume, 100);
        QCOMPARE(Module1::BackgroundVolume, 70);
        // A change is kept for the run, and saved nowhere.
        QVERIFY(hub->invokeMenu("mnuSounds"));
        QVERIFY(!Module1::UseSounds);
        Module1::YieldToMusic();
        cMusicThread::runPending();
        QVERIFY(dialogs->requests.empty());
        QVERIFY(dialogs->lines.isEmpty());
        QMap<QString, QByteArray> after = snapshot(temp->root());
        const QString documents = QDir(temp->root()).relativeFilePath(temp->folders.documents);
        for (auto it = after.begin(); it != after.end();) // start-up makes the courses folder
            it = it.key().startsWith(documents) && !before.contains(it.key()) ? after.erase(it) : std::next(it);
        QCOMPARE(after, before);
    }

    // A Vira.ini that is there but cannot be read: start-up stops with the
    // reason (the unexpected-error message shows it), and writes no settings.
    void unreadableSettingsFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a read error") << "read error";
        QTest::newRow("no permission to read") << "no permission";
    }
    void unreadableSettingsFile()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(temp->folders.applicationSupport + "/QuillmereDeze"));
        if (kind == "read error") {
            // A file whose every read fails, as on a failing disk.
            QVERIFY(QFile::link("/proc/self/mem", settingsIni()));
        } else {
            writeFile(settingsIni(), "[Options]\rUseSounds=0\r");
            QVERIFY(QFile::setPermissions(settingsIni(), QFileDevice::Permissions()));
            if (QFile(settingsIni()).open(QIODevice::ReadOnly))
                QSKIP("this user reads every file");
        }
        const QMap<QString, QByteArray> before = snapshot(temp->folders.applicationSupport);
        QString reason;
        try {
            App::Event_Open();
        } catch (const std::runtime_error &error) {
            reason = QString::fromUtf8(error.what());
        }
        QCOMPARE(reason, "cannot read the preferences file " + settingsIni());
        QVERIFY(!frmQuillmere::existing());
        QVERIFY(dialogs->requests.empty());
        QCOMPARE(snapshot(temp->folders.applicationSupport), before);
    }

    void options_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<bool>("music");
        QTest::addColumn<int>("soundVolume");
        QTest::addColumn<int>("backgroundVolume");
        QTest::addColumn<bool>("cube");
        QTest::newRow("empty file: defaults") << QByteArray() << true << true << 100 << 70 << true;
        QTest::newRow("switches off") << QByteArray("[Options]\rUseSounds=0\rUseMusic=0\rUse3DCube=0\r") << false
                                      << false << 100 << 70 << false;
        QTest::newRow("only 1 means on") << QByteArray("[Options]\rUseSounds=yes\rUseMusic=1.0\rUse3DCube=2\r")
                                         << false << true << 100 << 70 << false;
        QTest::newRow("empty values take defaults") << QByteArray("[Options]\rUseSounds=\rSoundVolume=\r") << true
                                                    << true << 100 << 70 << true;
        QTest::newRow("volumes kept as stored") << QByteArray("[Options]\rSoundVolume=abc\rBackgroundVolume=150\r")
                                                << true << true << 0 << 150 << true;
        QTest::newRow("fraction dropped, LF file") << QByteArray("[Options]\nBackgroundVolume=55.7\n") << true << true
                                                   << 100 << 55 << true;
    }
    void options()
    {
        QFETCH(QByteArray, ini);
        writeFile(settingsIni(), ini);
        App::Initialize();
        QTEST(Module1::UseSounds, "sounds");
        QTEST(Module1::UseMusic, "music");
        QTEST(Module1::SoundVolume, "soundVolume");
        QTEST(Module1::BackgroundVolume, "backgroundVolume");
        QTEST(Module1::Use3DCubeEffect, "cube");
    }

    void globalState()
    {
        // No settings folder: the preferences object gets no file, defaults hold.
        App::Initialize();
        QVERIFY(Module1::myINI->fileName().isEmpty());
        QVERIFY(Module1::UseMusic);
        QCOMPARE(Module1::sep, QString(QChar(187)));
        QCOMPARE(Module1::pi, 3.141592653589793);
        QVERIFY(!Module1::gPlayers[0]);
        for (int i = 1; i <= 4; ++i)
            QVERIFY(Module1::gPlayers[i]);
        QVERIFY(Module1::myBall && Module1::myTeeBox);
        QVERIFY(!Module1::pMisc[0] && !Module1::pClipart[0]);
        QVERIFY(Module1::pictureAt(Module1::pClipart, 16));
        QVERIFY(!Module1::pictureAt(Module1::pClipart, 17));
        QCOMPARE(Module1::pSand[0], Module1::pSand[1]);
        QCOMPARE(Module1::pHills[0], Module1::pHills[1]);
        // Transparency is set on the shared catalog pictures.
        QCOMPARE(Assets::rock3()->transparent(), 1);
        QCOMPARE(Assets::Sand2()->transparent(), 1);
        QCOMPARE(Assets::pEagle()->transparent(), 1);
        QCOMPARE(Assets::HillNorth()->transparent(), 0);
        QCOMPARE(Assets::Numbers()->transparent(), 0);
        QCOMPARE(Module1::pStone[1]->transparent(), 1);
        QVERIFY(Module1::pStone[1] != Assets::rock3()); // a picture of its own
    }

    // Start-up decodes every effect of the catalog: no play waits for a file.
    void effectsDecodedAtStartUp()
    {
        audio.reset();
        DecodingAudio decoding;
        QStringList files;
        for (const Assets::CatalogEntry &entry : Assets::catalog()) {
            if (entry.kind != Assets::Kind::Sound)
                continue;
            files << temp->folders.resources + '/' + entry.fileName;
            QVERIFY(QFile::copy(QStringLiteral(VIRA_RUN_RESOURCES_DIR) + '/' + entry.fileName, files.last()));
        }
        QCOMPARE(files.size(), 14);
        App::Initialize();
        for (const QString &file : files) {
            QVERIFY2(decoding.loadedEffects.contains(file), qPrintable(file));
            QVERIFY2(decoding.mixer.frameCount(file) > EffectPcm::SampleRate / 100, qPrintable(file));
        }
        QVERIFY(decoding.effects.isEmpty()); // decoded, not played
        // The effects' stream follows the Sounds switch read at start-up.
        QCOMPARE(decoding.effectsOn, Module1::UseSounds);
    }

    void missingPictures()
    {
        // A missing hill is stored empty; a missing hazard ends start-up.
        QFile::remove(temp->folders.resources + "/HillWest.bmp");
        App::Initialize();
        QVERIFY(!Module1::pHills[4]);
        QFile::remove(temp->folders.resources + "/brick1.bmp");
        Assets::resetForTests();
        QVERIFY_THROWS_EXCEPTION(NilObjectException, App::Initialize());
    }

    void rockEgg_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("cell"); // -1: the plain rock
        QTest::newRow("valentine") << QDate(2026, 2, 14) << 0;
        QTest::newRow("st patrick") << QDate(2026, 3, 17) << 1;
        QTest::newRow("independence") << QDate(2026, 7, 4) << 2;
        QTest::newRow("halloween") << QDate(2026, 10, 31) << 3;
        QTest::newRow("christmas") << QDate(2026, 12, 25) << 4;
        QTest::newRow("ordinary day") << QDate(2026, 12, 12) << -1;
        QTest::newRow("leap day") << QDate(2028, 2, 29) << -1;
    }
    void rockEgg()
    {
        QFETCH(QDate, date);
        QFETCH(int, cell);
        ManualClock clock;
        clock.dateTime = QDateTime(date, QTime(9, 0));
        PicturePtr egg = App::GetRockEgg();
        QCOMPARE(egg->width(), 50);
        QCOMPARE(egg->height(), 33);
        if (cell >= 0) {
            QCOMPARE(egg->pixel(0, 0), eggColour(cell));
            QCOMPARE(egg->pixel(49, 32), eggColour(cell));
        } else {
            QCOMPARE(egg->pixel(0, 0), kRock);
            QCOMPARE(egg->pixel(39, 19), kRock);
            QCOMPARE(egg->pixel(45, 25), qRgb(255, 255, 255)); // outside the rock: white, so transparent
        }
    }

    // Sounds on and music off: the hub checks only "Sounds", and its timer's
    // request stops the music and stores the switch.
    void hubOpens()
    {
        writeFile(settingsIni(), "[Options]\rUseSounds=1\rUseMusic=0\r");
        writeFile(temp->folders.program + "/Music/mOpen.mp3", "");
        App::Event_Open();
        frmQuillmere *hub = frmQuillmere::existing();
        QVERIFY(hub);
        QCOMPARE(hub->windowTitle(), QString("The Quillmere"));
        // The window manager shows each window's own title, nothing added.
        QCOMPARE(QCoreApplication::applicationName(), QString("Quillmere Rira-Vira"));
        QCOMPARE(shownTitle(hub), QString("The Quillmere"));
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible())
                QCOMPARE(shownTitle(window), window->windowTitle());
        QCOMPARE(hub->centralWidget()->size(), QSize(267, 273));
        QVERIFY(!(hub->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(QTest::qWaitForWindowExposed(hub));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(hub->contentLeft(), (screen.width() - 267) / 2);
        QCOMPARE(hub->contentTop(), (screen.height() - 273) / 2);
        QCOMPARE(hub->BevelButton1->text(), QString("Play Vira"));
        QCOMPARE(hub->BevelButton2->text(), QString("Course Manager"));
        QCOMPARE(Assets::pPlayGame()->transparent(), 1);
        QVERIFY(Menus::item("mnuSounds")->isChecked());
        QVERIFY(!Menus::item("mnuMusic")->isChecked());

        QTRY_COMPARE(Module1::LastMusicIndex, 0);
        QCoreApplication::processEvents();
        QVERIFY(audio->music.isEmpty());
        QString value;
        Module1::myINI->GetPreference("Options", "UseMusic", value);
        QCOMPARE(value, QString("0"));

        // "Background Music" checks the item and plays the hub's track.
        Module1::LastMusicIndex = 0;
        QVERIFY(hub->invokeMenu("mnuMusic"));
        Module1::YieldToMusic();
        QVERIFY(Menus::item("mnuMusic")->isChecked());
        QCOMPARE(audio->musicPlaying, temp->folders.program + "/Music/mOpen.mp3");
        // "Sounds" unchecks and stores.
        QVERIFY(hub->invokeMenu("mnuSounds"));
        QVERIFY(!Module1::UseSounds);
        Module1::myINI->GetPreference("Options", "UseSounds", value);
        QCOMPARE(value, QString("0"));

        Menus::updateEnabled(hub);
        QVERIFY(!Menus::item("mnuScoreCard")->isEnabled());
        QVERIFY(Menus::item("FileQuit")->isEnabled());
        QVERIFY(Menus::item("mnuPrefs")->isEnabled());
        QVERIFY(!Menus::item("mnuQuillmere")->isEnabled());
        QVERIFY(!Menus::item("mnuViewHigh")->isEnabled());
    }

    // The buttons and Help items open screens by name; a screen not yet
    // there leaves the hub open.
    void hubLeadsOn()
    {
        App::Event_Open();
        QPointer<frmQuillmere> hub = frmQuillmere::existing();
        QStringList shown;
        WindowCatalog::registerAll(); // the catalog first, then our stand-ins
        for (const char *name : {"frmPlayHelp", "frmAbout", "frmPrefs"})
            WindowRegistry::add(name, [&shown, name] { shown << name; });
        WindowRegistry::add("frmManageCourses", [] {});
        Module1::helpPlayIndex = 5;
        hub->invokeMenu("mnuPlayHelp");
        QCOMPARE(Module1::helpPlayIndex, -1);
        hub->invokeMenu("mnuAbout");
        hub->invokeMenu("mnuPrefs");
        QCOMPARE(shown, QStringList({"frmPlayHelp", "frmAbout", "frmPrefs"}));

        WindowRegistry::add("frmPlayers", [&shown] { shown << "frmPlayers"; });
        hub->BevelButton1->click();
        QCOMPARE(shown.last(), QString("frmPlayers"));
        QVERIFY(!hub->isVisible());
        // Closed for good at once: a return, even in the same event, gets a
        // new hub that opens (and asks for its music) again.
        QVERIFY(!frmQuillmere::existing());
        Module1::GlobalErrorMSG = "Picking Players";
        WindowRegistry::show("frmQuillmere");
        QVERIFY(frmQuillmere::existing() && frmQuillmere::existing() != hub.data());
        QVERIFY(frmQuillmere::existing()->isVisible());
        QCOMPARE(Module1::GlobalErrorMSG, QString("At the Quillmere"));
        QTRY_VERIFY(hub.isNull());
        frmQuillmere::existing()->BevelButton2->click();
        QVERIFY(!frmQuillmere::existing() || !frmQuillmere::existing()->isVisible());
    }

    // The hub has no close box either: a close asked of the window manager
    // does what "Exit" does, closing every window. (Last: it asks the
    // application to quit.)
    void hubCloseFromTheWindowManagerQuits()
    {
        App::Event_Open();
        QPointer<frmQuillmere> hub = frmQuillmere::existing();
        QVERIFY(hub);
        QWidget other;
        other.show();
        QVERIFY(!closeFromWindowManager(hub));
        QVERIFY(hub->isVisible()); // not closed by the event itself ...
        QTRY_VERIFY(!other.isVisible()); // ... but by the quit after it
        QTRY_VERIFY(hub.isNull() || !hub->isVisible());
        QVERIFY(!frmQuillmere::existing());
    }
};

int main(int argc, char **argv)
{
    SecondCopy::playRoleIfAsked({{"moving settings", &movingSettingsRole}});
    App app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
