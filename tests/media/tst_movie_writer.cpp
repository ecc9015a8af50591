/*
 * Tests MovieWriter against a movie library loaded at run time. Covered cases: a missing or broken
 * library, movies of 0, 1 and 200 frames read back for size, rate, packet count and permissions,
 * every offered encoder, compression chosen through recorded dialog answers, and cleanup after
 * cancel, refused set-ups or a failing disk. A writer is driven through create, addVideoTrack, an
 * optional setCompression or chooseCompression, appendFrame, and then finish or cancel. While
 * writing, a work file sits beside the target and only the target is left after finish. readBack
 * opens the result through libavcodec's side to count packets and read the stream's properties.
 */
#include "platform/Dialogs.h"
#include "media/MovieWriter.h"
#include "support/MovieReadBack.h"
#include "support/RunTreeMovie.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

extern "C" {
#include <libavcodec/avcodec.h>
}

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// A field-like frame with a ball at a position that changes per frame.
QImage frameWithBall(int index, int w = 500, int h = 400)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(7, 186, 0));
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    // The ball's x is 20 + index mod (w−40), so at width 500 it moves one pixel per index and
    // wraps after 460.
    painter.drawEllipse(QPoint(20 + index % (w - 40), h / 2), 6, 6);
    return image;
}

QStringList entries(const QString &folder)
{
    // Hidden files are included, so a hidden work file left beside the target would be counted.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which can never equal "keep".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestMovieWriter : public QObject
{
    Q_OBJECT
private slots:
    // Points the writer at the library built with the tests before any slot runs.
    void initTestCase() { useRunTreeMovieLibrary(); }

    // A movie library that is missing or no library: nothing is available,
    // a movie cannot start and says why; nothing breaks.
    void withoutTheLibrary_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: no file
        QTest::newRow("missing") << QByteArray();
        // The bytes begin with the ELF magic but are not a loadable library.
        QTest::newRow("not a library") << QByteArray("\x7f" "ELF but not really");
    }
    void withoutTheLibrary()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        const QString library = dir.filePath(QStringLiteral(VIRA_MOVIE_LIBRARY));
        if (!contents.isEmpty()) {
            QFile file(library);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        MovieWriter::setLibraryPath(library);
        // Before any load attempt, mayBeAvailable only reflects whether the file exists. After
        // isAvailable fails to load it, the next line expects mayBeAvailable to turn false.
        QCOMPARE(MovieWriter::mayBeAvailable(), !contents.isEmpty());
        QVERIFY(!MovieWriter::isAvailable());
        QVERIFY(!MovieWriter::mayBeAvailable());
        QVERIFY(MovieWriter::availableEncoders().isEmpty());
        MovieWriter writer;
        QVERIFY(!writer.create(dir.filePath(QStringLiteral("m.mov"))));
        QVERIFY(writer.errorString().startsWith(QStringLiteral("The movie library")));
        QVERIFY(!writer.addVideoTrack(500, 400, 40.0));
        QVERIFY(!writer.finish());
        QVERIFY(!writer.isOpen());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("m.mov"))));
        // Restores the working library so that later slots find it again.
        useRunTreeMovieLibrary();
        QVERIFY(MovieWriter::mayBeAvailable());
    }

    void availability()
    {
        QVERIFY(MovieWriter::isAvailable());
        const QList<MovieEncoder> encoders = MovieWriter::availableEncoders();
        QVERIFY(!encoders.isEmpty());
        // Only when this libavcodec offers libx264 must the first offered encoder be H.264.
        if (avcodec_find_encoder(AV_CODEC_ID_H264) && avcodec_find_encoder_by_name("libx264"))
            QVERIFY(encoders.first().description.startsWith("H.264"));
    }

    void framesSizeAndRate_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("replaceExisting");
        QTest::newRow("no frames") << 0 << false;
        QTest::newRow("one frame over an existing file") << 1 << true;
        QTest::newRow("200 frames") << 200 << false;
    }
    void framesSizeAndRate()
    {
        QFETCH(int, frames);
        QFETCH(bool, replaceExisting);
        QTemporaryDir dir;
        const QString path = dir.filePath("Hole 7 Ann replay.mov");
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                         | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
        if (replaceExisting) {
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
            // When an existing file is replaced, the finished movie must take that file's narrower
            // permissions, with no group or other read.
            permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
            QVERIFY(QFile::setPermissions(path, permissions));
        }

        MovieWriter writer;
        QVERIFY2(writer.create(path), qPrintable(writer.errorString()));
        QVERIFY2(writer.addVideoTrack(500, 400, 40.0), qPrintable(writer.errorString()));
        QVERIFY2(writer.setCompression(MovieWriter::availableEncoders().first().name), qPrintable(writer.errorString()));
        for (int i = 0; i < frames; ++i)
            QVERIFY2(writer.appendFrame(frameWithBall(i)), qPrintable(writer.errorString()));
        QVERIFY2(writer.finish(), qPrintable(writer.errorString()));
        QCOMPARE(writer.framesWritten(), frames);
        // Only the target remains, so the work file has been renamed or removed.
        QCOMPARE(entries(dir.path()), QStringList{"Hole 7 Ann replay.mov"});
        QCOMPARE(QFileInfo(path).permissions(), permissions); // not the work file's own

        const MovieInfo info = readBack(path);
        QVERIFY(info.opened);
        QCOMPARE(info.packets, frames);
        if (frames == 0)
            return; // a movie without samples carries no track
        QCOMPARE(info.videoStreams, 1);
        QCOMPARE(info.width, 500);
        QCOMPARE(info.height, 400);
        QCOMPARE(info.frameRate, 40.0);
        // 200 frames at 40 fps give 5.0 s, and one frame gives 0.025 s.
        QCOMPARE(info.seconds, frames / 40.0); // the last frame keeps its time
    }

    // Every encoder offered really writes a movie that reads back.
    void everyOfferedEncoderWorks()
    {
        for (const MovieEncoder &encoder : MovieWriter::availableEncoders()) {
            // Each encoder gets a fresh folder and writer, and every message starts with the
            // encoder's name.
            QTemporaryDir dir;
            const QString path = dir.filePath("m.mov");
            MovieWriter writer;
            QVERIFY(writer.create(path));
            QVERIFY(writer.addVideoTrack(500, 400, 40.0));
            QVERIFY2(writer.setCompression(encoder.name), qPrintable(encoder.name + ": " + writer.errorString()));
            for (int i = 0; i < 3; ++i)
                QVERIFY2(writer.appendFrame(frameWithBall(i * 50)), qPrintable(encoder.name + ": " + writer.errorString()));
            QVERIFY2(writer.finish(), qPrintable(encoder.name + ": " + writer.errorString()));
            const MovieInfo info = readBack(path);
            QVERIFY2(info.packets == 3, qPrintable(encoder.name));
            QVERIFY2(info.width == 500 && info.height == 400, qPrintable(encoder.name));
        }
    }

    void chosenCompressionIsUsed()
    {
        const QList<MovieEncoder> encoders = MovieWriter::availableEncoders();
        int mjpeg = -1;
        for (int i = 0; i < encoders.size(); ++i)
            if (encoders[i].name == "mjpeg")
                mjpeg = i;
        if (mjpeg < 0)
            QSKIP("no mjpeg encoder here");
        QTemporaryDir dir;
        const QString path = dir.filePath("m.mov");
        RecordingDialogs dialogs;
        // chooseCompression is answered from this list in order: -1 cancels the first call and
        // mjpeg's index answers the second. The index refers to availableEncoders' order.
        dialogs.choices = {-1, mjpeg};
        MovieWriter writer;
        QVERIFY(writer.create(path));
        QVERIFY(writer.addVideoTrack(500, 400, 40.0));
        QVERIFY(!writer.chooseCompression()); // cancelled: nothing chosen, still open
        QVERIFY(writer.errorString().isEmpty());
        QVERIFY(writer.isOpen());
        QVERIFY(writer.chooseCompression());
        QVERIFY(writer.appendFrame(frameWithBall(0)));
        QVERIFY(writer.finish());
        QCOMPARE(readBack(path).codec, AV_CODEC_ID_MJPEG);
    }

    // A cancelled movie leaves no file and leaves an existing one alone.
    void cancelLeavesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("keep.mov");
        {
            QFile existing(path);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("keep");
        }
        {
            MovieWriter writer;
            QVERIFY(writer.create(path));
            QVERIFY(writer.addVideoTrack(500, 400, 40.0));
            QVERIFY(writer.appendFrame(frameWithBall(1)));
            // While writing, the movie goes to a separate work file, so the target still holds its
            // old bytes.
            QCOMPARE(entries(dir.path()).size(), 2); // the target and the work file
            writer.cancel();
            QVERIFY(!writer.isOpen());
            QCOMPARE(entries(dir.path()), QStringList{"keep.mov"});
        }
        {
            // The destructor of an unfinished writer must remove its work file and must not create
            // other.mov.
            MovieWriter writer; // dropped unfinished
            QVERIFY(writer.create(dir.filePath("other.mov")));
            QVERIFY(writer.addVideoTrack(500, 400, 40.0));
        }
        QCOMPARE(entries(dir.path()), QStringList{"keep.mov"});
        QCOMPARE(contents(path), QByteArray("keep"));
    }

    void refusedSetUps_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("created");
        // The missing folder fails at create. Zero width and zero rate pass create but fail at
        // addVideoTrack, which must close the writer and remove its work file.
        QTest::newRow("missing folder") << "no/such/folder/m.mov" << 500 << 40.0 << false;
        QTest::newRow("no size") << "m.mov" << 0 << 40.0 << true;
        QTest::newRow("no frame rate") << "m.mov" << 500 << 0.0 << true;
    }
    void refusedSetUps()
    {
        QFETCH(QString, file);
        QFETCH(int, width);
        QFETCH(double, rate);
        QFETCH(bool, created);
        QTemporaryDir dir;
        MovieWriter writer;
        QCOMPARE(writer.create(dir.filePath(file)), created);
        if (created)
            QVERIFY(!writer.addVideoTrack(width, 400, rate));
        QVERIFY(!writer.errorString().isEmpty());
        QVERIFY(!writer.isOpen());
        QVERIFY(entries(dir.path()).isEmpty());
    }

#ifdef Q_OS_UNIX
    // The disk fills up while the movie is written: the failure is reported,
    // nothing partial stays behind and the file being replaced survives.
    void failedWriteLeavesNoPartialFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("keep.mov");
        {
            QFile existing(path);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("keep");
        }
        // Fresh noise in every frame: nothing for the encoder to squeeze.
        quint32 seed = 1;
        // Each pixel advances a 32-bit linear congruential step and uses the seed's top 24 bits as
        // its RGB value. A 500×400 frame is 600,000 bytes of raw pixels.
        auto noise = [&seed] {
            QImage image(500, 400, QImage::Format_RGB32);
            for (int y = 0; y < 400; ++y)
                for (int x = 0; x < 500; ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    image.setPixel(x, y, seed >> 8);
                }
            return image;
        };

        rlimit saved {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Past RLIMIT_FSIZE the kernel sends SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with an error instead.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // 256 KiB is far less than 40 frames of noise need, so a write must fail before finish can
        // succeed.
        small.rlim_cur = 256 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);

        // setUp separates a failure while setting up from the expected failure while writing.
        bool setUp, ok;
        QString error;
        {
            MovieWriter writer;
            setUp = writer.create(path) && writer.addVideoTrack(500, 400, 40.0)
                    && writer.setCompression(MovieWriter::availableEncoders().first().name);
            ok = setUp;
            for (int i = 0; ok && i < 40; ++i)
                ok = writer.appendFrame(noise());
            if (ok)
                ok = writer.finish();
            // The message is read before the writer is destroyed at the end of the block, and
            // destruction runs under the limit.
            error = writer.errorString();
        }
        // The limit and the handler are restored before any check, because a failing QVERIFY
        // returns from the slot and would skip this.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(setUp);
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        QCOMPARE(entries(dir.path()), QStringList{"keep.mov"});
        QCOMPARE(contents(path), QByteArray("keep"));
    }
#endif
};

QTEST_MAIN(TestMovieWriter)
#include "tst_movie_writer.moc"
