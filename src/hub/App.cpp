/*
 * Runs the game's start-up and guards its event loop. run() queues Event_Open, which moves old
 * settings and shipped courses into the user's folders, makes sure a courses folder exists, fills
 * Module1's global state from the preferences file and the picture assets, and then shows the hub.
 * notify() wraps every event delivery, so an exception from a start-up step or any later handler
 * becomes a report through reportUncaught. That report shows two messages and stops the loop with
 * code 1. copyFolder only ever puts a whole copy in place, because it builds the copy under a
 * temporary name and renames it at the end.
 */
#include "hub/App.h"

#include "ui/Menus.h"
#include "app/Module1.h"
#include "app/Version.h"
#include "hub/frmQuillmere.h"
#include "app/iniClass.h"
#include "assets/Assets.h"
#include "media/Audio.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "platform/Numbers.h"
#include "platform/Services.h"

#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QMetaObject>
#include <QTimer>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace {

const QString kSettingsFolder = QStringLiteral("QuillmereDeze");
const QString kGameFolder = QStringLiteral("Quillmere Rira-Vira");
const QString kIniName = QStringLiteral("Vira.ini");

// Copies the folder `source` with everything in it to `target`, which must
// not exist. The copy is made under a temporary name and renamed at the end,
// so a failed copy leaves nothing behind.
bool copyFolder(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isDir() || QFileInfo::exists(target))
        return false;
    const QString partial = target + QStringLiteral(".partial");
    // A partial folder left over from an earlier interrupted copy is cleared first, so its stale
    // files can never be renamed into the target.
    QDir(partial).removeRecursively();
    if (!QDir().mkpath(partial))
        return false;
    const QDir from(source);
    bool ok = true;
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    // The loop stops at the first failed mkpath or copy. QDirIterator lists a folder before its
    // contents, so each file's folder already exists in the partial copy when the file is copied
    // into it.
    while (ok && it.hasNext()) {
        const QString path = it.next();
        const QString destination = partial + u'/' + from.relativeFilePath(path);
        const QFileInfo info = it.fileInfo();
        if (info.isDir())
            ok = QDir().mkpath(destination);
        else
            ok = QFile::copy(path, destination);
    }
    if (ok)
        ok = QDir().rename(partial, target);
    if (!ok)
        QDir(partial).removeRecursively();
    return ok;
}

QByteArray readAll(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

PicturePtr need(const PicturePtr &picture, const char *name)
{
    // Every picture check goes through here, so a missing asset stops start-up with a
    // NilObjectException that names it, for example "the picture rock3 is missing".
    if (!picture)
        throw NilObjectException(std::string("the picture ") + name + " is missing");
    return picture;
}

void makeTransparent(const PicturePtr &picture, const char *name)
{
    need(picture, name)->setTransparent(1);
}

// Reads one option of section "Options": true when absent or empty.
bool readSwitch(const char *key)
{
    QString value;
    // GetPreference returning 0 or less counts as not found. A value that is found counts as on
    // only when Numbers::val reads it as exactly 1, so a stored 0 turns the option off.
    if (Module1::myINI->GetPreference(QStringLiteral("Options"), QString::fromLatin1(key), value) > 0)
        return Numbers::val(value) == 1.0;
    return true;
}

int readNumber(const char *key, int fallback)
{
    QString value;
    // Unlike readSwitch, a found value is converted to int as it stands, with no range check here.
    if (Module1::myINI->GetPreference(QStringLiteral("Options"), QString::fromLatin1(key), value) > 0)
        return Numbers::toInt32(value);
    return fallback;
}

QString describe(const QMetaObject *receiver, QEvent::Type type)
{
    QString where = receiver ? QString::fromLatin1(receiver->className()) : QStringLiteral("?");
    // valueToKey gives null for a type with no enum name, such as a user-defined event number, and
    // such a type is then shown as its number.
    const char *name = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    return where + u'.' + (name ? QString::fromLatin1(name) : QString::number(int(type)));
}

QString typeName(const std::type_info &type)
{
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence the std::free. When it fails, status is
    // non-zero and the raw mangled name is used instead; free(nullptr) does nothing.
    char *plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && plain ? plain : type.name());
    std::free(plain);
    return name;
}

}

namespace modINICheck {

void CheckINILocation(const QString &folderName)
{
    // Any exception is swallowed, so this first step can never stop the Open event.
    try {
        const QString support = Folders::applicationSupport();
        if (support.isEmpty())
            return;
        const QString target = support + u'/' + folderName;
        // An existing target is left as it is, so the folder is copied at most once.
        if (QFileInfo::exists(target))
            return;
        const QString preferences = Folders::preferences();
        if (preferences.isEmpty())
            return;
        const QString source = preferences + u'/' + folderName;
        if (!QFileInfo(source).isDir())
            return;
        // The mkpath result is not checked; copyFolder returns false without any message if the
        // copy cannot be made.
        QDir().mkpath(support);
        copyFolder(source, target);
    } catch (...) {
        // Silent: start-up goes on.
    }
}

}

App::App(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The name only: a display name of its own would make Qt add
    // " — Quillmere Rira-Vira" to every window's title.
    setApplicationName(QStringLiteral("Quillmere Rira-Vira"));
    setApplicationVersion(QString::fromLatin1(ViraVersion));
    // The game menu bar exists from the start, before any window.
    Menus::ensureBuilt();
}

App::~App() = default;

int App::run()
{
    // The call is queued so Event_Open runs from inside exec(). Its exceptions then pass through
    // notify() and are reported, and the hub is shown only once the loop is running.
    QMetaObject::invokeMethod(this, [] { Event_Open(); }, Qt::QueuedConnection);
    const int code = exec();
    // The shared menus are widgets: they must go while the application is
    // still there, not with the other statics after main returns.
    Menus::destroyAll();
    return code;
}

void App::Event_Open()
{
    // If the folder this copies holds a Vira.ini, the next step finds settings already in place,
    // keeps them and deletes the file beside the program.
    modINICheck::CheckINILocation(kSettingsFolder);
    CheckINILocation();
    MoveCourses();
    EnsureCoursesFolder();
    // Initialize comes after the folder steps because it opens Vira.ini only when the settings
    // folder exists.
    Initialize();
    frmQuillmere::instance()->show();
}

void App::CheckINILocation()
{
    try {
        const QString support = Folders::applicationSupport();
        if (support.isEmpty())
            return;
        const QString settings = support + u'/' + kSettingsFolder;
        // The settings folder is made even when there is no old file to move, so Initialize later
        // finds it and opens Vira.ini inside it.
        if (!QDir().mkpath(settings))
            return;
        const QString program = Folders::program();
        if (program.isEmpty())
            return;
        const QString old = program + u'/' + kIniName;
        if (!QFileInfo(old).isFile())
            return;
        const QString current = settings + u'/' + kIniName;
        // Under the settings file's lock, from the look until the copy is in
        // place: another copy of the game that has made its own file and
        // stores a setting meanwhile finds the copy and keeps it.
        const FileLock lock(current);
        // Without the lock nothing is moved, and the old file stays for a later start to try
        // again.
        if (!lock.ok())
            return;
        if (QFileInfo::exists(current)) {
            // The settings folder has its own, newer settings: they win.
            QFile::remove(old);
            return;
        }
        bool ok = false;
        const QByteArray bytes = readAll(old, &ok);
        // On a failed read or write the old file stays where it is, so the move is tried again on
        // the next start.
        if (!ok || !AtomicFile::write(current, bytes))
            return;
        // Delete the old file only once its copy is known to be whole.
        bool readBack = false;
        // Both the bytes and readBack are checked, because an unreadable copy returns an empty
        // array, which would match an empty old file.
        if (readAll(current, &readBack) == bytes && readBack)
            QFile::remove(old);
    } catch (...) {
        // Silent: start-up goes on.
    }
}

void App::MoveCourses()
{
    try {
        if (!Module1::CoursesFolderItem().isEmpty())
            return; // "Quillmere Rira-Vira" exists: nothing is copied
        const QString game = Folders::documents() + u'/' + kGameFolder;
        // Both failures throw so that the single catch below shows one message; the kind of
        // exception is not looked at.
        if (!QDir().mkpath(game))
            throw std::runtime_error("cannot make the game documents folder");
        const QString shipped = Folders::programCourses();
        // No courses beside the program: nothing to copy; the courses folder
        // is made empty by the next step.
        if (!QFileInfo(shipped).isDir())
            return;
        // copyFolder refuses a Courses folder that already exists, and that refusal also ends in
        // the error message.
        if (!copyFolder(shipped, game + QStringLiteral("/Courses")))
            throw std::runtime_error("cannot copy the shipped courses");
    } catch (...) {
        Module1::ShowMessageBox(QStringLiteral("Error moving courses."), 0);
    }
}

void App::EnsureCoursesFolder()
{
    const QString courses = Module1::CoursesFolderItem();
    // A non-empty path that is not a folder is treated the same as a missing one.
    if (!courses.isEmpty() && QFileInfo(courses).isDir())
        return;
    const QString game = Folders::documents() + u'/' + kGameFolder;
    if (!QDir().mkpath(game) || !QDir().mkpath(game + QStringLiteral("/Courses")))
        throw std::runtime_error("cannot make the courses folder in " + game.toStdString());
}

void App::Initialize()
{
    using namespace Module1;
    sep = QString(QChar(187));
    pi = 3.141592653589793;

    QString iniPath;
    // applicationSupport() is tested for emptiness on its own because an empty result would still
    // join into the non-empty path "/QuillmereDeze".
    const QString settings = Folders::applicationSupport() + u'/' + kSettingsFolder;
    if (!Folders::applicationSupport().isEmpty() && QFileInfo(settings).isDir())
        iniPath = settings + u'/' + kIniName;
    // Every option read later in this method goes through myINI, so it has to be made first.
    myINI = std::make_shared<iniClass>(iniPath);

    // Only slots 1 to 4 are filled; slot 0 is left alone.
    for (size_t i = 1; i <= 4; ++i)
        gPlayers[i] = std::make_shared<cPlayer>();
    myTeeBox = std::make_shared<cboard>();
    myBall = std::make_shared<cBall>();

    pStone[0] = Assets::rock3();
    // GetRockEgg draws from rock3, so a missing rock3 throws from there, naming rock3, before the
    // loop below checks slot 0.
    pStone[1] = GetRockEgg();
    pStone[2] = Assets::Rock2();
    pStone[3] = Assets::brick1();
    pStone[4] = Assets::brick2();
    pStone[5] = Assets::rock5();
    pStone[6] = Assets::hLog();
    pStone[7] = Assets::vLog();
    pStone[8] = Assets::bridge1();
    pStone[9] = Assets::bridge2();
    // The first empty slot throws a NilObjectException that names the table, and the pictures
    // after it are then never made transparent.
    for (size_t i = 0; i < pStone.size(); ++i)
        makeTransparent(pStone[i], "of a hard hazard");

    pSand[0] = Assets::Sand2();
    pSand[1] = Assets::Sand2();
    pSand[2] = Assets::sand3();
    pSand[3] = Assets::sand4();
    pSand[4] = Assets::sand5();
    pSand[5] = Assets::littlewater();
    for (size_t i = 0; i < pSand.size(); ++i)
        makeTransparent(pSand[i], "of a soft hazard");

    pHills[0] = Assets::HillNorth();
    pHills[1] = Assets::HillNorth();
    pHills[2] = Assets::HillSouth();
    pHills[3] = Assets::HillEast();
    pHills[4] = Assets::HillWest();
    pHills[5] = Assets::HillNorthEast();
    pHills[6] = Assets::HillSouthEast();
    pHills[7] = Assets::HillSouthWest();
    pHills[8] = Assets::HillNorthWest();

// #item turns the asset's name into the message text, so a missing picture is reported as, for
// example, "the picture phole is missing".
#define VIRA_TRANSPARENT(item) makeTransparent(Assets::item(), #item)
    VIRA_TRANSPARENT(SPORTS18);
    VIRA_TRANSPARENT(pBallButton);
    VIRA_TRANSPARENT(turbo);
    VIRA_TRANSPARENT(phole);
    VIRA_TRANSPARENT(tvButton);
    VIRA_TRANSPARENT(pMat);
    VIRA_TRANSPARENT(HostGame);
    VIRA_TRANSPARENT(JoinGame);
    VIRA_TRANSPARENT(helppic);
    VIRA_TRANSPARENT(pball);
    VIRA_TRANSPARENT(Strokes);
    VIRA_TRANSPARENT(HoleInOne);
    VIRA_TRANSPARENT(pOOB);
    VIRA_TRANSPARENT(pPar);
    VIRA_TRANSPARENT(pbogey);
    VIRA_TRANSPARENT(pbirdie);
    VIRA_TRANSPARENT(pEagle);
#undef VIRA_TRANSPARENT

    pMisc[1] = Assets::RandomPad2();
    pMisc[2] = Assets::water();
    pMisc[3] = Assets::pkicker();
    pMisc[4] = Assets::gopherpop();
    pMisc[5] = Assets::PipeIn();
    pMisc[6] = Assets::PipeOut();
    pMisc[7] = Assets::LaserPost();
    pMisc[8] = Assets::LaserBox();
    // These loops start at 1 because pMisc and pClipart are filled from index 1.
    for (size_t i = 1; i < pMisc.size(); ++i)
        makeTransparent(pMisc[i], "of an animated object");

    pClipart[1] = Assets::flytrap();
    pClipart[2] = Assets::chimp();
    pClipart[3] = Assets::CACTUs();
    pClipart[4] = Assets::elepahant2();
    pClipart[5] = Assets::moose();
    pClipart[6] = Assets::bearpaw();
    pClipart[7] = Assets::gopher();
    pClipart[8] = Assets::cowskull();
    pClipart[9] = Assets::TREE1();
    pClipart[10] = Assets::TREE2();
    pClipart[11] = Assets::LEAF();
    pClipart[12] = Assets::HIPPO();
    pClipart[13] = Assets::buffalo();
    pClipart[14] = Assets::lion();
    pClipart[15] = Assets::Castle();
    pClipart[16] = Assets::windmill();
    for (size_t i = 1; i <= 16; ++i)
        makeTransparent(pClipart[i], "of a clipart");

    UseSounds = readSwitch("UseSounds");
    UseMusic = readSwitch("UseMusic");
    SoundVolume = readNumber("SoundVolume", 100);      // kept as stored; clamped when applied
    BackgroundVolume = readNumber("BackgroundVolume", 70);
    Use3DCubeEffect = readSwitch("Use3DCube");

    // Sounds are loaded after the options are read, and the effects switch takes UseSounds as it
    // was just read.
    Assets::loadSounds();
    AudioOutput::instance().setEffectsOn(UseSounds);
}

PicturePtr App::GetRockEgg()
{
    const QDate today = Clock::instance().today();
    // The date is built without leading zeros (4 July gives "7/4"), which matches the keys in the
    // table below.
    const QString date = QString::number(today.month()) + u'/' + QString::number(today.day());
    PicturePtr egg = Picture::create(50, 33);

    // Each holiday's cell in EasterEggs is 50 pixels wide and starts at 50 times its place in the
    // table. For example, "10/31" copies the 50 x 33 area starting at x 150.
    static const struct
    {
        const char *date;
        int x;
    } holidays[] = {{"2/14", 0}, {"3/17", 50}, {"7/4", 100}, {"10/31", 150}, {"12/25", 200}};
    for (const auto &holiday : holidays) {
        if (date == QLatin1String(holiday.date)) {
            egg->drawPicture(*need(Assets::EasterEggs(), "EasterEggs"), QRect(0, 0, 50, 33),
                             QRect(holiday.x, 0, 50, 33));
            return egg;
        }
    }
    // On any other day, rock3 is drawn from the top-left into the 50 x 33 picture.
    egg->drawPicture(*need(Assets::rock3(), "rock3"), 0, 0);
    return egg;
}

QString App::unexpectedErrorText()
{
    // GlobalErrorMSG holds the most recent activity text, such as "At the Quillmere", which the
    // hub sets when it opens.
    return QStringLiteral("Quillmere Rira-Vira has encountered an unexpected error. Best Guess: ") +
           Module1::GlobalErrorMSG;
}

bool App::Event_UnhandledException(const QString &stackEntry)
{
    Dialogs &dialogs = Dialogs::instance();
    dialogs.msgBox(unexpectedErrorText());
    dialogs.msgBox(stackEntry);
    // This always returns false, so reportUncaught ends the program after the two messages.
    return false;
}

bool App::notify(QObject *receiver, QEvent *event)
{
    // Taken up front: the receiver may be gone by the time an error arrives.
    const QMetaObject *meta = receiver ? receiver->metaObject() : nullptr;
    const QEvent::Type type = event ? event->type() : QEvent::None;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        reportUncaught(describe(meta, type) + QStringLiteral(" (") + typeName(typeid(error)) + QStringLiteral(": ") +
                       QString::fromUtf8(error.what()) + u')');
    } catch (...) {
        reportUncaught(describe(meta, type) + QStringLiteral(" (unknown exception)"));
    }
    // Returning true tells Qt the event was taken; by this point reportUncaught has already asked
    // the loop to stop.
    return true;
}

void App::reportUncaught(const QString &stackEntry)
{
    // The reporting flag guards against a second error raised while the messages are still up and
    // this call is still active. In that case the dialogs are skipped and the code goes straight
    // to the exit.
    static bool reporting = false;
    if (!reporting) {
        reporting = true;
        const bool handled = Event_UnhandledException(stackEntry);
        reporting = false;
        if (handled)
            return;
    }
    // Not handled: the program ends.
    closeAllWindows();
    // Inside App this exit is QCoreApplication::exit, not the C library's. exec() therefore
    // returns 1 to run(), which still destroys the menus.
    exit(1);
}
