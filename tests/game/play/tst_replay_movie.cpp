// "Save Replay as Movie" through the game window's handler on a fixture
// course, with the file and the compression chosen in recorded dialogs and
// the movie read back with libavformat.
#include "PuttTestKit.h"

#include "ui/Menus.h"
#include "game/play/Replay.h"
#include "game/play/cPictureButton.h"
#include "game/play/frmQT.h"
#include "media/MovieWriter.h"
#include "support/MovieReadBack.h"
#include "support/RunTreeMovie.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace PuttTestKit;

namespace {

// Records what the save-file and compression dialogs were offered.
class MovieDialogs : public RecordingDialogs
{
public:
    // Keeps the suggested path and the filter, counts the dialog, and then answers with whatever
    // the recording base gives, which is the next name queued in fileNames.
    QString saveFile(const QString &title, const QString &suggestedPath, const QString &filter) override
    {
        suggested = suggestedPath;
        saveFilter = filter;
        ++saveDialogs;
        return RecordingDialogs::saveFile(title, suggestedPath, filter);
    }
    // Keeps the compression rows offered; the row returned comes from the base, taken from the
    // queued choices.
    int choose(const QString &title, const QString &label, const QStringList &items, int current) override
    {
        offered = items;
        return RecordingDialogs::choose(title, label, items, current);
    }
    QString suggested;
    QString saveFilter;
    // stopsShort expects exactly one save dialog, and withoutMovieLibrary expects none.
    int saveDialogs = 0;
    QStringList offered;
};

// Hidden files are listed too, so a leftover temporary or half-written file would break the
// single-entry comparisons.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A file that cannot be opened reads as empty, so a removed keep.mov fails the comparison with
// "keep".
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// n positions wandering over the field, as a shot would record them.
std::vector<int> wanderingPath(int n)
{
    // Positions come as x, y pairs, with x in 30..469 and y in 30..369; i = 0 gives (30, 30), i =
    // 1 gives (37, 33), and at i = 63 x wraps to 31.
    std::vector<int> list;
    for (int i = 0; i < n; ++i) {
        list.push_back(30 + (i * 7) % 440);
        list.push_back(30 + (i * 3) % 340);
    }
    return list;
}

}

class tst_ReplayMovie : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FieldTestKit::Kit> kit;
    frmGame *w = nullptr;
    QString folder; // where the movies go

    // A golfer who has just finished the hole well: both buttons on offer.
    void finishedHole(const std::vector<int> &path)
    {
        // The round is started first; after that the whole-hole history is the path to be filmed,
        // and the shot history is kept different, so a movie taken from the wrong list would show
        // up in the packet count.
        startRound(w, 1);
        w->mHoleHistory = path;
        w->mHistory = {5, 5, 6, 6};
        w->TurboReplay = false;
        // A banner X that the closing check can find again after the export has moved the banner
        // aside.
        w->field.sScore->X = 100;
        for (cPictureButton *button : {static_cast<cPictureButton *>(w->cTVButton1),
                                       static_cast<cPictureButton *>(w->cBallButton1)}) {
            // Both buttons start enabled, so the closing check shows that the export leaves them
            // enabled.
            button->setEnabled(true);
            button->Refresh();
        }
    }

    // What holds after every export, whatever became of it.
    void verifyClosingStep()
    {
        QVERIFY(!w->doingReplay);
        QCOMPARE(w->field.sScore->X, 100);
        // As after a TV replay, the export ends by arming the single-shot timer that puts the TV
        // face back.
        QVERIFY(w->Timer5->isActive() && w->Timer5->isSingleShot());
        // No movie window may be left open.
        QVERIFY(!frmQT::existing());
        QVERIFY(w->cTVButton1->isEnabled());
        QVERIFY(w->cBallButton1->isEnabled());
    }

private slots:
    void initTestCase()
    {
        // Points MovieWriter at the run tree's library. withoutMovieLibrary redirects it and calls
        // this again at its end.
        useRunTreeMovieLibrary();
        QVERIFY(MovieWriter::isAvailable());
        w = frmGame::instance();
        // Stopped so that the game does not advance between the steps of a test.
        w->Timer3->stop();
    }

    void init()
    {
        kit = std::make_unique<FieldTestKit::Kit>();
        QVERIFY(FieldTestKit::Kit::useCourseText(readFixture(QStringLiteral("play/round.vmg"))));
        // Inside the kit's folder, which goes with the kit in cleanup.
        folder = kit->dir.path() + QStringLiteral("/Movies");
        QVERIFY(QDir().mkpath(folder));
    }

    void cleanup()
    {
        // Every export leaves Timer5 running, so it is stopped before the round is cleared.
        w->Timer5->stop();
        w->CleanUpAfterGame();
        kit.reset();
    }

    void suggestedName_data()
    {
        QTest::addColumn<int>("hole");
        QTest::addColumn<QString>("golfer");
        QTest::addColumn<QString>("name");
        QTest::newRow("as typed") << 7 << "Ann" << "Hole 7 Ann replay.mov";
        QTest::newRow("spaces kept") << 12 << " Mary  Lou" << "Hole 12  Mary  Lou replay.mov";
        // Slashes are dropped and dots kept, so "../../etc/Ann" turns into "....etcAnn".
        QTest::newRow("no way out of the folder") << 3 << "../../etc/Ann" << "Hole 3 ....etcAnn replay.mov";
        QTest::newRow("backslash, colon, line end") << 1 << "C:\\Ann\n" << "Hole 1 CAnn replay.mov";
        // An empty name leaves the two spaces around it.
        QTest::newRow("no name") << 18 << "" << "Hole 18  replay.mov";
    }
    void suggestedName()
    {
        QFETCH(int, hole);
        QFETCH(QString, golfer);
        QFETCH(QString, name);
        QCOMPARE(ReplayMovie::suggestedFileName(hole, golfer), name);
    }

    void exportsOneFramePerPosition_data()
    {
        QTest::addColumn<int>("positions");
        QTest::addColumn<bool>("loneNumber");
        QTest::addColumn<bool>("replaceExisting");
        QTest::newRow("no positions") << 0 << false << false;
        QTest::newRow("one position over an existing file") << 1 << false << true;
        // 200 positions at 40 frames a second make a 5-second movie.
        QTest::newRow("200 positions") << 200 << false << false;
        // The lone 77 that follows three whole pairs has no partner and makes no frame.
        QTest::newRow("lone last number") << 3 << true << false;
    }
    void exportsOneFramePerPosition()
    {
        QFETCH(int, positions);
        QFETCH(bool, loneNumber);
        QFETCH(bool, replaceExisting);
        ManualClock clock(1000);
        MovieDialogs dialogs;
        std::vector<int> path = wanderingPath(positions);
        if (loneNumber)
            path.push_back(77);
        finishedHole(path);
        const QPoint ballAt(w->field.sBall->X, w->field.sBall->Y);
        Module1::myBall->RealX = ballAt.x() + 0.5;
        // Gives the suggested name "Hole 1 ..Ann replay.mov" checked below.
        Module1::gPlayers[1]->Name = QStringLiteral("../Ann");
        const QString file = folder + QStringLiteral("/my replay.mov");
        if (replaceExisting) {
            QFile existing(file);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("old");
        }
        dialogs.fileNames = {file};

        // The handler reports false here even when the movie is written.
        QCOMPARE(w->_mnuSaveMovie_Action(), false);

        // When nothing is shown to the golfer, the export succeeded.
        QCOMPARE(dialogs.lines, QStringList());
        QCOMPARE(QFileInfo(dialogs.suggested).fileName(), QStringLiteral("Hole 1 ..Ann replay.mov"));
        QCOMPARE(QFileInfo(dialogs.suggested).absolutePath(), QFileInfo(Folders::documents()).absoluteFilePath());
        QVERIFY(dialogs.saveFilter.contains(QStringLiteral("*.mov")));
        // One compression row is offered for each available encoder, in the same order.
        QCOMPARE(dialogs.offered.size(), MovieWriter::availableEncoders().size());
        QCOMPARE(dialogs.offered.first(), MovieWriter::availableEncoders().first().description);

        QCOMPARE(entries(folder), QStringList{QStringLiteral("my replay.mov")});
        const MovieInfo movie = readBack(file);
        QVERIFY(movie.opened);
        // One packet per whole pair. The length is positions / 40, so 200 positions give 5.0
        // seconds.
        QCOMPARE(movie.packets, positions);
        // With no positions, only the opened file and its zero packets are checked.
        if (positions > 0) {
            QCOMPARE(movie.videoStreams, 1);
            QCOMPARE(movie.width, 500);
            QCOMPARE(movie.height, 400);
            QCOMPARE(movie.frameRate, 40.0);
            QCOMPARE(movie.seconds, positions / 40.0);
        }
        // The ball is back where it stood before the export.
        QCOMPARE(QPoint(w->field.sBall->X, w->field.sBall->Y), ballAt);
        // Even the fraction of the ball's position is restored.
        QCOMPARE(Module1::myBall->RealX, ballAt.x() + 0.5);
        verifyClosingStep();
        QCOMPARE(w->mHoleHistory, path);
    }

    // Every way the export stops short: what is reported, and that no file
    // is left half-written and none it was to replace is harmed.
    void stopsShort_data()
    {
        QTest::addColumn<QString>("chosenFile"); // in the movie folder; empty: cancelled
        QTest::addColumn<int>("compression");    // the row chosen; -1: cancelled
        QTest::addColumn<int>("sizeLimit");      // bytes a file may grow to; 0: no limit
        QTest::addColumn<QString>("message");
        QTest::newRow("save dialog cancelled") << "" << 0 << 0 << "";
        QTest::newRow("compression cancelled") << "keep.mov" << -1 << 0 << "";
        QTest::newRow("folder gone") << "gone/keep.mov" << 0 << 0 << "Unable to create movie.";
#ifdef Q_OS_UNIX
        // Only on Unix, because it relies on the file-size resource limit.
        QTest::newRow("disk full") << "keep.mov" << 0 << 1024 << "Unable to create movie.";
#endif
    }
    void stopsShort()
    {
        QFETCH(QString, chosenFile);
        QFETCH(int, compression);
        QFETCH(int, sizeLimit);
        QFETCH(QString, message);
        ManualClock clock(1000);
        MovieDialogs dialogs;
        finishedHole(wanderingPath(60));
        // Every row must leave this file, and only it, as it was. In two rows it is the file
        // chosen to be replaced.
        const QString keep = folder + QStringLiteral("/keep.mov");
        {
            QFile existing(keep);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("keep");
        }
        // With no name queued, the save dialog answers as cancelled.
        if (!chosenFile.isEmpty())
            dialogs.fileNames = {folder + u'/' + chosenFile};
        dialogs.choices = {compression};

#ifdef Q_OS_UNIX
        rlimit saved {};
        auto oldHandler = SIG_DFL;
        if (sizeLimit > 0) {
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
            // With SIGXFSZ ignored, growing past the limit makes writes fail instead of ending the
            // process.
            oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = saved;
            small.rlim_cur = rlim_t(sizeLimit);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
#endif
        w->_mnuSaveMovie_Action();
#ifdef Q_OS_UNIX
        // The limit and the handler are put back before any check, because a failing QCOMPARE
        // returns at once and would leave them in place.
        if (sizeLimit > 0) {
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
        }
#endif

        QCOMPARE(dialogs.lines, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(dialogs.saveDialogs, 1);
        // Neither the new movie nor a temporary file may remain, and "gone/keep.mov" must not
        // create its folder.
        QCOMPARE(entries(folder), QStringList{QStringLiteral("keep.mov")});
        QCOMPARE(contents(keep), QByteArray("keep"));
        verifyClosingStep();
    }

    // Without a working movie library the menu offers the item on the
    // library's presence alone; choosing it then says the movie cannot be
    // made, writes nothing, and the item stays disabled from then on.
    void withoutMovieLibrary_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << false;
        QTest::newRow("not a library") << true;
    }
    void withoutMovieLibrary()
    {
        QFETCH(bool, present);
        ManualClock clock(1000);
        MovieDialogs dialogs;
        // The library's file name is joined to the kit folder by literal concatenation.
        const QString library = kit->dir.path() + QStringLiteral("/" VIRA_MOVIE_LIBRARY);
        // A library file that exists but cannot be loaded as one.
        if (present) {
            QFile broken(library);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("not a library");
        }
        MovieWriter::setLibraryPath(library);
        finishedHole(wanderingPath(10));
        Menus::updateEnabled(w);
        // Before the first attempt, the item's state depends only on whether the file is there.
        QCOMPARE(Menus::item(QStringLiteral("mnuSaveMovie"))->isEnabled(), present);

        w->_mnuSaveMovie_Action();
        QCOMPARE(dialogs.lines, QStringList{QStringLiteral("Unable to create movie.")});
        // The failure is reported before any file is asked for.
        QCOMPARE(dialogs.saveDialogs, 0);
        QVERIFY(entries(folder).isEmpty());
        verifyClosingStep();
        Menus::updateEnabled(w);
        // After a failed attempt the item stays disabled, whether or not the file is present.
        QVERIFY(!Menus::item(QStringLiteral("mnuSaveMovie"))->isEnabled());
        // The working library is put back for later tests.
        useRunTreeMovieLibrary();
    }
};

QTEST_MAIN(tst_ReplayMovie)
#include "tst_replay_movie.moc"
