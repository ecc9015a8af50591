#include "app/iniClass.h"
#include "platform/AtomicFile.h"
#include "support/SecondCopy.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace std::chrono_literals;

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

// A second copy of the game that stores `count` settings, keys `prefix` + 0,
// 1, ..., in section "Copies" of the file at `path`, one write each, once the
// test says so. Arguments: path, prefix, count.
int settingsRole(const QStringList &args)
{
    // Each waits for the other's writes: on a slow disk, 150 of them can take
    // longer than a single save is let wait.
    const SecondCopy::LockWaitBound bound(std::chrono::minutes(1));
    iniClass ini(args[0]);
    SecondCopy::tell("ready");
    SecondCopy::hear();
    for (int i = 0; i < args[2].toInt(); ++i)
        ini.SetPreference(QStringLiteral("Copies"), args[1] + QString::number(i), QString::number(i));
    return 0;
}

// A second copy of the game that stores one setting and stalls just before
// its new file replaces the old one. Arguments: path, section, key, value.
int stalledSettingRole(const QStringList &args)
{
    iniClass ini(args[0]);
    SecondCopy::stallBeforeReplacing();
    ini.SetPreference(args[1], args[2], args[3]);
    return 0;
}
}

class TestPreferences : public QObject
{
    Q_OBJECT
public:
    static void initMain()
    {
        SecondCopy::playRoleIfAsked({{"settings", &settingsRole}, {"stalled setting", &stalledSettingRole}});
    }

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
        QTest::newRow("a first line that starts with a second byte-order mark keeps it")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Options]\rUseMusic=0\r") << QStringList{"Party", "Name1", "x"}
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Options]\rUseMusic=0\r[Party]\rName1=x\r")
            << QStringList{"Options", "UseMusic", "", "Party", "Name1", "x"};
        QTest::newRow("a value that starts with U+FEFF reads back whole")
            << QByteArray() << QStringList{"Party", "Name1", QChar(0xFEFF) + QStringLiteral("x")}
            << QByteArray("[Party]\rName1=\xEF\xBB\xBFx\r")
            << QStringList{"Party", "Name1", QChar(0xFEFF) + QStringLiteral("x")};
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

    // A write that would give the file the bytes it holds leaves it alone;
    // any change of its bytes (a line end too) replaces it.
    void rewrittenOnlyWhenABytesChanges_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after"); // null: the file is not replaced
        QTest::newRow("the value it holds") << QByteArray("[Options]\rUseMusic=1\r") << "1" << QByteArray();
        QTest::newRow("another value") << QByteArray("[Options]\rUseMusic=1\r") << "0"
                                       << QByteArray("[Options]\rUseMusic=0\r");
        QTest::newRow("the value it holds, LF line ends") << QByteArray("[Options]\nUseMusic=1\n") << "1"
                                                           << QByteArray("[Options]\rUseMusic=1\r");
        QTest::newRow("the value it holds, byte-order mark") << QByteArray("\xEF\xBB\xBF[Options]\rUseMusic=1\r") << "1"
                                                              << QByteArray("[Options]\rUseMusic=1\r");
    }
    void rewrittenOnlyWhenABytesChanges()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("Vira.ini");
        writeBytes(path, before);
        const PinnedFile old(path);
        iniClass ini(path);
        ini.SetPreference("Options", "UseMusic", value);
        QCOMPARE(readBytes(path), after.isNull() ? before : after);
        QCOMPARE(old.replaced(), !after.isNull());
    }

    // Several values read and set in one change are one write; a change
    // reads the file as it is, its own values as it set them.
    void severalValuesInOneWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Vira.ini");
        writeBytes(path, "[BestScore]\rName=Ann\rScore=70\r[Options]\rUseMusic=1\r");
        int writes = 0;
        AtomicFile::setFaultHook([&](AtomicFile::Step step) {
            writes += step == AtomicFile::Step::Rename;
            return 0;
        });
        iniClass ini(path);
        QStringList seen;
        const bool stored = ini.ChangePreferences([&](iniClass::Values &values) {
            QString value;
            values.GetPreference("BestScore", "Score", value);
            seen << value;
            values.SetPreference("BestScore", "Name", "Bea");
            values.SetPreference("BestScore", "Score", "64");
            values.SetPreference("BestScore", "Date", "1/2/2026");
            values.GetPreference("bestscore", "score", value);
            seen << value;
        });
        AtomicFile::setFaultHook({});
        QVERIFY(stored);
        QCOMPARE(seen, QStringList({"70", "64"}));
        QCOMPARE(writes, 1);
        QCOMPARE(readBytes(path), QByteArray("[BestScore]\rName=Bea\rScore=64\rDate=1/2/2026\r[Options]\rUseMusic=1\r"));
    }

    // Two copies of the game store settings at the same time, each as fast as
    // it can: every write reads the file under its lock, so none puts back
    // what another's replaced.
    void twoCopiesLoseNoSetting()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Vira.ini");
        writeBytes(path, "[Options]\rUseSounds=0\r");
        SecondCopy::Copy first("settings", {path, "A", "150"});
        SecondCopy::Copy second("settings", {path, "B", "150"});
        QVERIFY(first.waitFor("ready"));
        QVERIFY(second.waitFor("ready"));
        first.say("go");
        second.say("go");
        QVERIFY(first.finish());
        QVERIFY(second.finish());

        iniClass ini(path);
        QStringList lost;
        for (const QString &prefix : {QStringLiteral("A"), QStringLiteral("B")}) {
            for (int i = 0; i < 150; ++i) {
                QString value;
                if (ini.GetPreference("Copies", prefix + QString::number(i), value) == 0 || value.toInt() != i)
                    lost << prefix + QString::number(i);
            }
        }
        QCOMPARE(lost, QStringList());
        QString sounds;
        QCOMPARE(ini.GetPreference("Options", "UseSounds", sounds), 1);
        QCOMPARE(sounds, QString("0"));
    }

    // One copy turns Sounds off and its save is slow to reach the disk; this
    // copy turns Background Music off meanwhile: its save waits for the
    // other's, reads the file it left, and keeps both.
    void settingStoredWhileAnotherCopySaves()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Vira.ini");
        writeBytes(path, "[Options]\rUseSounds=1\rUseMusic=1\r[Party]\rPlayers=2\r");
        SecondCopy::Copy other("stalled setting", {path, "Options", "UseSounds", "0"});
        QVERIFY(other.waitFor("stalled"));
        iniClass ini(path);
        QVERIFY(SecondCopy::race(other, [&] { ini.SetPreference("Options", "UseMusic", "0"); }));
        QCOMPARE(readBytes(path), QByteArray("[Options]\rUseSounds=0\rUseMusic=0\r[Party]\rPlayers=2\r"));
    }

    // Another copy holds the file's lock past the wait bound: the write gives
    // up, unreported (the game keeps the value for the run), and leaves the
    // file as it was; once the lock is let go the next write stores.
    void lockedPastTheBound()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Vira.ini");
        const QByteArray before("[Options]\rUseMusic=1\r");
        writeBytes(path, before);
        const PinnedFile old(path);
        iniClass ini(path);
        SecondCopy::Copy holder("hold", {path});
        QVERIFY(holder.waitFor("locked"));
        {
            const SecondCopy::LockWaitBound bound(100ms);
            ini.SetPreference("Options", "UseMusic", "0");
            QCOMPARE(readBytes(path), before);
            QVERIFY(!old.replaced());
            QVERIFY(!ini.ChangePreferences([](iniClass::Values &values) { values.SetPreference("Options", "UseMusic", "0"); }));
        }
        QVERIFY(holder.finish());
        ini.SetPreference("Options", "UseMusic", "0");
        QCOMPARE(readBytes(path), QByteArray("[Options]\rUseMusic=0\r"));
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
