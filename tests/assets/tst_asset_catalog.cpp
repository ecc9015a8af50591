// Loading rules of the asset catalog, against a private resources folder.
#include "assets/Assets.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

namespace {

// Writes a 4 by 3 BMP filled with one colour, under exactly the file name given, so tests can
// control case and content.
void writePicture(const QString &folder, const QString &file, QRgb colour = qRgb(10, 120, 30))
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    // If QVERIFY fails here, it returns only from this helper; the test is marked failed, but the
    // caller carries on.
    QVERIFY(image.save(folder + u'/' + file, "BMP"));
}

void writeBytes(const QString &folder, const QString &file, const QByteArray &bytes)
{
    // Writes raw bytes under the exact name given; as in writePicture, a failed open ends only
    // this helper.
    QFile out(folder + u'/' + file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// The smallest RIFF/WAVE file: a header and no samples.
QByteArray emptyWave()
{
    QByteArray wav("RIFF");
    // Built from the four tag bytes plus a fixed hex header. Tests use it as the wave file the
    // sound loader accepts, unlike Putt.wav's plain text.
    wav += QByteArray::fromHex("24000000") + "WAVEfmt " + QByteArray::fromHex("10000000010001002256000044ac00000200100064617461" "00000000");
    return wav;
}

}

class TestAssetCatalog : public QObject
{
    Q_OBJECT
private slots:
    // The catalog caches loads and failures between calls, so it is cleared before and after each
    // slot.
    void init() { Assets::resetForTests(); }
    void cleanup() { Assets::resetForTests(); }

    void catalogHoldsEveryItemOnce()
    {
        int pictures = 0, sounds = 0, texts = 0, steps = 0;
        QSet<QString> names, files;
        // Counts entries by kind and by transparency flag, and gathers their names and file names
        // into sets.
        for (const Assets::CatalogEntry &e : Assets::catalog()) {
            pictures += e.kind == Assets::Kind::Picture;
            sounds += e.kind == Assets::Kind::Sound;
            texts += e.kind == Assets::Kind::Text;
            steps += e.transparencyStep;
            names.insert(e.name);
            files.insert(e.fileName);
        }
        QCOMPARE(pictures, 130);
        QCOMPARE(sounds, 14);
        QCOMPARE(texts, 2);
        QCOMPARE(steps, 25);
        // The three kind counts add up to 146, the same as the distinct names and files, so no
        // name or file repeats among them.
        QCOMPARE(names.size(), 146);
        QCOMPARE(files.size(), 146);
    }

    // A picture that failed is tried again; once loaded it is held, one object for every caller.
    void pictureRetriesUntilItLoads()
    {
        TempFolders temp(true);
        // Before Grass.bmp exists, the accessor gives null.
        QVERIFY(!Assets::Grass());
        writePicture(temp.folders.resources, "Grass.bmp");
        const PicturePtr first = Assets::Grass();
        QVERIFY(first);
        QCOMPARE(first->width(), 4);
        // The file is deleted once it has loaded. The next call still returns the same object, so
        // the picture is held, not read again.
        QVERIFY(QFile::remove(temp.folders.resources + "/Grass.bmp"));
        const PicturePtr second = Assets::Grass();
        QCOMPARE(second.get(), first.get());
        QCOMPARE(Assets::pictureByName("Grass").get(), first.get());
        // A change through one pointer shows through the accessor, since every caller shares one
        // object.
        first->setTransparent(1);
        QCOMPARE(Assets::Grass()->transparent(), 1);
    }

    void transparencyStep_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("transparent");
        QTest::newRow("laser box 2") << "LaserBox2" << "LaserBox2.bmp" << 1;
        QTest::newRow("pipe in icon") << "PipeIn20" << "PipeIn20.bmp" << 1;
        // The flag is set item by item: PipeIn20 gets it, but PipeIn does not.
        QTest::newRow("pipe in") << "PipeIn" << "PipeIn.bmp" << 0;
        QTest::newRow("duff shot") << "DuffShot" << "DuffShot.bmp" << 1;
        QTest::newRow("pink ball") << "pballPink" << "pballPink.bmp" << 1;
        QTest::newRow("white ball") << "pball" << "pball.bmp" << 0;
        // The item name and file name may differ in case: Numbers loads from numbers.bmp.
        QTest::newRow("digits") << "Numbers" << "numbers.bmp" << 0;
        QTest::newRow("square frame") << "pFrameSquare" << "pFrameSquare.bmp" << 1;
        QTest::newRow("L frame") << "pFrameL" << "pFrameL.bmp" << 0;
    }
    // The accessor sets white transparency only on the call that loads the file.
    void transparencyStep()
    {
        QFETCH(QString, item);
        QFETCH(QString, file);
        QFETCH(int, transparent);
        TempFolders temp(true);
        QVERIFY(!Assets::pictureByName(item));
        writePicture(temp.folders.resources, file);
        const PicturePtr picture = Assets::pictureByName(item);
        QVERIFY(picture);
        QCOMPARE(picture->transparent(), transparent);
        // Flipping the flag and asking again must show the flip, so later calls do not set the
        // flag again.
        picture->setTransparent(1 - transparent);
        QCOMPARE(Assets::pictureByName(item)->transparent(), 1 - transparent);
    }

    void fileNamesKeepTheirCase_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("otherCase");
        QTest::newRow("flytrap") << "flytrap" << "flytrap.BMP" << "flytrap.bmp";
        QTest::newRow("gopher") << "gopher" << "gopher.bmp" << "gopher.BMP";
        QTest::newRow("title") << "SPORTS18" << "SPORTS18.BMP" << "SPORTS18.bmp";
        QTest::newRow("digits") << "Numbers" << "numbers.bmp" << "Numbers.bmp";
        // An item can load from a file with a quite different name, as AllDeze does from
        // All-Vira.bmp.
        QTest::newRow("golfers") << "AllDeze" << "All-Vira.bmp" << "AllDeze.bmp";
        QTest::newRow("play icon") << "pPlayGame" << "PlayGame.bmp" << "pPlayGame.bmp";
    }
    void fileNamesKeepTheirCase()
    {
        QFETCH(QString, item);
        QFETCH(QString, file);
        QFETCH(QString, otherCase);
        TempFolders temp(true);
        // A file whose name differs only in case is written first and must not be found.
        writePicture(temp.folders.resources, otherCase);
        QVERIFY(!Assets::pictureByName(item));
        writePicture(temp.folders.resources, file);
        QVERIFY(Assets::pictureByName(item));
    }

    void lookalikeNamesAreDistinctItems()
    {
        TempFolders temp(true);
        writePicture(temp.folders.resources, "Sand2.bmp", qRgb(200, 180, 100));
        writePicture(temp.folders.resources, "pSand2.bmp", qRgb(20, 40, 60));
        QVERIFY(Assets::Sand2());
        QVERIFY(Assets::pSand2());
        // Sand2 and pSand2 are separate items, and the pixel check shows pSand2 was read from its
        // own file.
        QVERIFY(Assets::Sand2() != Assets::pSand2());
        QCOMPARE(Assets::pSand2()->pixel(0, 0), qRgb(20, 40, 60));
        // Lookup by name keeps case and kind: "sand2" matches no picture, "Putt" names a sound,
        // not a picture, and "Grass" names a picture, not a sound.
        QVERIFY(!Assets::pictureByName("sand2"));
        QVERIFY(!Assets::pictureByName("Putt"));
        QVERIFY(!Assets::soundByName("Grass"));
    }

    // A sound or text is tried once per run: a file added later is not seen.
    void soundAndTextAreTriedOnce()
    {
        TempFolders temp(true);
        QVERIFY(!Assets::InCup());
        QVERIFY(Assets::democourse().isEmpty());
        writeBytes(temp.folders.resources, "In Cup.wav", emptyWave());
        writeBytes(temp.folders.resources, "democourse.txt", "<VMKDeze/>");
        // The files now exist, but the earlier failures are remembered, so neither item loads yet.
        QVERIFY(!Assets::InCup());
        QVERIFY(!Assets::soundByName("InCup"));
        QVERIFY(Assets::democourse().isEmpty());

        // Clearing the cache forgets the failures, so the next calls read the new files.
        Assets::resetForTests();
        const SoundPtr sound = Assets::InCup();
        QVERIFY(sound);
        QCOMPARE(Assets::soundByName("InCup").get(), sound.get());
        // The item is InCup, but its file name has a space: "In Cup.wav".
        QCOMPARE(QFileInfo(sound->path()).fileName(), QString("In Cup.wav"));
        QCOMPARE(Assets::democourse(), QString("<VMKDeze/>"));
        // democoursepro.txt was never written, so it stays empty.
        QVERIFY(Assets::democoursepro().isEmpty());
    }

    void soundNeedsAWaveFile()
    {
        TempFolders temp(true);
        writeBytes(temp.folders.resources, "Sand.wav", emptyWave());
        // A .wav whose bytes are no wave data is refused, while Sound1 loads from Sand.wav.
        writeBytes(temp.folders.resources, "Putt.wav", "not a sound at all");
        const SoundPtr sand = Assets::Sound1();
        QVERIFY(sand);
        QCOMPARE(QFileInfo(sand->path()).fileName(), QString("Sand.wav"));
        QVERIFY(!Assets::Putt());
    }

    void missingResourcesFolderGivesNothing()
    {
        TempFolders temp(true);
        // With the whole resources folder gone, sounds give null and texts give an empty string.
        QVERIFY(QDir(temp.folders.resources).removeRecursively());
        QVERIFY(!Assets::TextHolder());
        QVERIFY(!Assets::applause());
        QVERIFY(Assets::democoursepro().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAssetCatalog)
#include "tst_asset_catalog.moc"
