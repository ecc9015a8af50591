#include "app/iniClass.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
}

class TestPreferences : public QObject
{
    Q_OBJECT
private slots:
    // Each row: the file before, a list of SetPreference calls (section, key,
    // value triples), the exact bytes after, and reads (section, key, value)
    // checked after the writes.
    void file_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("sets");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QStringList>("reads");

        QTest::newRow("empty file gets section and key, CR ended")
            << QByteArray() << QStringList{"Options", "UseMusic", "1"} << QByteArray("[Options]\rUseMusic=1\r")
            << QStringList{"Options", "UseMusic", "1", "options", "usemusic", "1", "Options", "UseSounds", ""};
        QTest::newRow("new section at the end, new key at the end of its section")
            << QByteArray()
            << QStringList{"Options", "UseMusic", "1", "Party", "Players", "3", "Options", "SoundVolume", "80"}
            << QByteArray("[Options]\rUseMusic=1\rSoundVolume=80\r[Party]\rPlayers=3\r")
            << QStringList{"Party", "Players", "3", "Options", "SoundVolume", "80"};
        QTest::newRow("replacing keeps the written case and every other byte")
            << QByteArray("[OPTIONS]\rusemusic=0\rSoundVolume=80\r") << QStringList{"Options", "UseMusic", "1"}
            << QByteArray("[OPTIONS]\rusemusic=1\rSoundVolume=80\r") << QStringList{"Options", "UseMusic", "1"};
        QTest::newRow("value holding = reads back whole")
            << QByteArray() << QStringList{"Network", "IP", "a=b=c"} << QByteArray("[Network]\rIP=a=b=c\r")
            << QStringList{"Network", "IP", "a=b=c"};
        QTest::newRow("empty value reads as absent")
            << QByteArray() << QStringList{"Party", "Name1", ""} << QByteArray("[Party]\rName1=\r")
            << QStringList{"Party", "Name1", ""};
        QTest::newRow("key missing from its section is not taken from a later one")
            << QByteArray("[Options]\rUseSounds=1\r[Party]\rUseMusic=0\r") << QStringList{"Options", "UseMusic", "1"}
            << QByteArray("[Options]\rUseSounds=1\rUseMusic=1\r[Party]\rUseMusic=0\r")
            << QStringList{"Options", "UseMusic", "1", "Party", "UseMusic", "0"};
        QTest::newRow("a key is not matched by the end of a longer key")
            << QByteArray("[Options]\rSoundVolume=80\r") << QStringList{"Options", "Volume", "5"}
            << QByteArray("[Options]\rSoundVolume=80\rVolume=5\r")
            << QStringList{"Options", "Volume", "5", "Options", "SoundVolume", "80"};
        QTest::newRow("BestScore and BestScorePro stay apart")
            << QByteArray("[BestScorePro]\rScore=50\r[BestScore]\rScore=60\r") << QStringList{"BestScore", "Name", "Ann"}
            << QByteArray("[BestScorePro]\rScore=50\r[BestScore]\rScore=60\rName=Ann\r")
            << QStringList{"BestScore", "Score", "60", "BestScorePro", "Score", "50", "BestScorePro", "Name", ""};
        QTest::newRow("values that look like keys or sections match nothing")
            << QByteArray()
            << QStringList{"Party", "Name1", "Name2=x", "Party", "Name2", "[Network]", "Network", "IP", "10.0.0.2"}
            << QByteArray("[Party]\rName1=Name2=x\rName2=[Network]\r[Network]\rIP=10.0.0.2\r")
            << QStringList{"Party", "Name2", "[Network]", "Party", "Name1", "Name2=x", "Network", "IP", "10.0.0.2"};
        QTest::newRow("CR and LF in a value cannot start a line")
            << QByteArray() << QStringList{"Party", "Name1", "Bob\r[Options]\nUseSounds=0\r\nx"}
            << QByteArray("[Party]\rName1=Bob [Options] UseSounds=0 x\r")
            << QStringList{"Options", "UseSounds", "", "Party", "Name1", "Bob [Options] UseSounds=0 x"};
        QTest::newRow("LF line ends read, rewritten with CR")
            << QByteArray("[Options]\nUseSounds=0\nUseMusic=0\n") << QStringList{"Options", "SoundVolume", "5"}
            << QByteArray("[Options]\rUseSounds=0\rUseMusic=0\rSoundVolume=5\r")
            << QStringList{"Options", "UseMusic", "0", "Options", "UseSounds", "0"};
        QTest::newRow("CRLF and no final line end lose nothing")
            << QByteArray("[Options]\r\nUseSounds=0\r\n[Party]\r\nPlayers=2") << QStringList{"Options", "UseSounds", "1"}
            << QByteArray("[Options]\rUseSounds=1\r[Party]\rPlayers=2\r")
            << QStringList{"Party", "Players", "2", "Options", "UseSounds", "1"};
        QTest::newRow("case of the reader's key is ignored")
            << QByteArray() << QStringList{"Party", "BallColor1", "3"} << QByteArray("[Party]\rBallColor1=3\r")
            << QStringList{"Party", "BallCOlor1", "3"};
        QTest::newRow("a section line right after another")
            << QByteArray("[A]\r[B]\rk=1\r") << QStringList{"A", "k", "2"} << QByteArray("[A]\rk=2\r[B]\rk=1\r")
            << QStringList{"A", "k", "2", "B", "k", "1"};
        QTest::newRow("UTF-8 text round trip, byte-order mark ignored")
            << QByteArray("\xEF\xBB\xBF[Party]\rName1=x\r") << QStringList{"Party", "Name1", QString::fromUtf8("Zoë")}
            << QByteArray("[Party]\rName1=Zo\xC3\xAB\r") << QStringList{"Party", "Name1", QString::fromUtf8("Zoë")};
        // Another editor's Latin-1 and bytes that are no text at all.
        const QByteArray foreign("[Party]\rName1=\xFF\xFE\x80\rName2=Zo\xEB\r\xC3(\r[Caf\xE9]\rk=\xE9t\xE9\r[Options]\rUseMusic=");
        QTest::newRow("lines that are not UTF-8 keep their bytes, read as Latin-1")
            << foreign + "0\r" << QStringList{"Options", "UseMusic", "1"} << foreign + "1\r"
            << QStringList{"Party", "Name2", QString::fromUtf8("Zoë"), "Party", "Name1", QString::fromUtf8("ÿþ\u0080"),
                           QString::fromUtf8("café"), "K", QString::fromUtf8("été")};
        QTest::newRow("a Latin-1 line written keeps its key's bytes, its value in UTF-8")
            << QByteArray("[Party]\rNAME2=Zo\xEB\rName3=\xE9\r") << QStringList{"Party", "Name2", QString::fromUtf8("Zoë!")}
            << QByteArray("[Party]\rNAME2=Zo\xC3\xAB!\rName3=\xE9\r") << QStringList{"Party", "Name2", QString::fromUtf8("Zoë!")};
    }
    void file()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, sets);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, reads);
        QTemporaryDir dir;
        const QString path = dir.filePath("Vira.ini");
        writeBytes(path, before);
        iniClass ini(path);
        for (qsizetype i = 0; i + 2 < sets.size(); i += 3)
            ini.SetPreference(sets[i], sets[i + 1], sets[i + 2]);
        QCOMPARE(readBytes(path), after);
        for (qsizetype i = 0; i + 2 < reads.size(); i += 3) {
            QString value = "stale";
            const int length = ini.GetPreference(reads[i], reads[i + 1], value);
            QCOMPARE(value, reads[i + 2]);
            QCOMPARE(length, int(reads[i + 2].size()));
        }
    }

    void missingFiles()
    {
        QTemporaryDir dir;
        // No file reference: reads give nothing, writes make nothing.
        iniClass none{QString()};
        QString value = "stale";
        QCOMPARE(none.GetPreference("Options", "UseMusic", value), 0);
        QVERIFY(value.isEmpty());
        none.SetPreference("Options", "UseMusic", "1");

        // A missing file is made empty by the constructor.
        const QString path = dir.filePath("Vira.ini");
        iniClass ini(path);
        QCOMPARE(readBytes(path), QByteArray());
        // Removed behind its back: writing does not bring it back.
        QFile::remove(path);
        ini.SetPreference("Options", "UseMusic", "1");
        QVERIFY(!QFile::exists(path));
        QCOMPARE(ini.GetPreference("Options", "UseMusic", value), 0);

        // A file that cannot be made: no file, and none made later.
        const QString nowhere = dir.filePath("no/such/folder/Vira.ini");
        iniClass unmade(nowhere);
        QCOMPARE(unmade.GetPreference("Options", "UseMusic", value), 0);
        unmade.SetPreference("Options", "UseMusic", "1");
        QVERIFY(!QFileInfo::exists(dir.filePath("no")));
    }

    // A file too large to be ours is neither read nor written over; a write
    // that would take the file past the bound is not made.
    void sizeBound_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("written");
        const qint64 max = iniClass::MaxFileBytes;
        QTest::newRow("at the bound") << max << "UseSounds" << true << true;
        QTest::newRow("a write past the bound") << max << "UseMusic" << true << false;
        QTest::newRow("one byte over") << max + 1 << "UseSounds" << false << false;
        QTest::newRow("50 MB") << qint64(50) * 1024 * 1024 << "UseSounds" << false << false;
    }
    void sizeBound()
    {
        QFETCH(qint64, size);
        QFETCH(QString, key);
        QFETCH(bool, read);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("Vira.ini");
        const QByteArray head("[Options]\rUseSounds=0\r[Notes]\rN=");
        QByteArray before = head + QByteArray(std::min<qint64>(size, iniClass::MaxFileBytes + 1) - head.size() - 1, 'n') + '\r';
        writeBytes(path, before);
        if (size > before.size()) { // the rest is a hole in the file: nothing to write
            QFile file(path);
            QVERIFY(file.resize(size));
            before = readBytes(path);
        }
        QCOMPARE(QFileInfo(path).size(), size);

        iniClass ini(path);
        QString value;
        QCOMPARE(ini.GetPreference("Options", "UseSounds", value), read ? 1 : 0);
        QCOMPARE(value, read ? QString("0") : QString());
        ini.SetPreference("Options", key, "1");
        QByteArray after = before;
        if (written)
            after.replace("UseSounds=0", "UseSounds=1");
        QVERIFY(readBytes(path) == after); // no QCOMPARE: it would print megabytes
    }

    // The file is replaced as a whole (new file renamed over the old), never
    // truncated and written in place: a second name for the old file still
    // sees the old settings whole.
    void rewriteIsAtomic()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Vira.ini");
        const QString link = dir.filePath("old-link");
        const QByteArray before("[Options]\rUseMusic=0\r");
        writeBytes(path, before);
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
        iniClass ini(path);
        ini.SetPreference("Options", "UseMusic", "1");
        QCOMPARE(readBytes(path), QByteArray("[Options]\rUseMusic=1\r"));
        QCOMPARE(readBytes(link), before);
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
