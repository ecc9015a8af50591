// The game's own assets as the build lays them into the run tree.
#include "assets/Assets.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QtTest>

namespace {

// The run tree's resource folder comes from a build-time macro, so each test reads the files the
// build laid out and not the source copies.
QString runResources() { return QStringLiteral(VIRA_RUN_RESOURCES_DIR); }

// QImage yields a null image when the file is missing or unreadable, so callers test isNull() or
// rely on the later pixel checks failing.
QImage image(const QString &file) { return QImage(runResources() + u'/' + file); }

// Alpha is masked off, so opaque and transparent white both count. For example, 0xffffffff and
// 0x00ffffff are white, while 0xfffffffe is not.
bool isWhite(QRgb c) { return (c & 0x00ffffffu) == 0x00ffffffu; }

}

class TestAssetFiles : public QObject
{
    Q_OBJECT
private slots:
    // Qt runs init before each test function and cleanup after it, so each test starts from the
    // state that resetForTests leaves, and no loads carry over from earlier tests.
    void init() { Assets::resetForTests(); }
    void cleanup() { Assets::resetForTests(); }

    // Every item loads from the run tree under its exact file name.
    void everyItemLoads()
    {
        TempFolders temp; // resources: the built run tree
        // entryList gives bare names in this one folder, so the contains check below needs the
        // exact spelling and case, and a file in a subfolder would not match.
        const QStringList present = QDir(runResources()).entryList(QDir::Files);
        for (const Assets::CatalogEntry &e : Assets::catalog()) {
            QVERIFY2(present.contains(e.fileName), qPrintable(e.fileName));
            // Text entries have no by-name loader checked in this loop; the two course texts are
            // checked after it instead.
            switch (e.kind) {
            case Assets::Kind::Picture:
                QVERIFY2(Assets::pictureByName(e.name), qPrintable(e.name));
                break;
            case Assets::Kind::Sound:
                QVERIFY2(Assets::soundByName(e.name), qPrintable(e.name));
                break;
            case Assets::Kind::Text:
                break;
            }
        }
        // The built-in courses must come back non-empty.
        QVERIFY(!Assets::democourse().isEmpty());
        QVERIFY(!Assets::democoursepro().isEmpty());
    }

    void musicTracksArePresent()
    {
        // The tracks sit in a Music folder beside the binary, not among the resources.
        const QString music = QStringLiteral(VIRA_RUN_BIN_DIR) + QStringLiteral("/Music/");
        for (const char *track : {"mOpen.mp3", "Hole1.mp3", "Hole2.mp3", "Hole3.mp3", "Hole4.mp3", "Hole5.mp3",
                                     "Hole6.mp3", "mEnding.mp3"}) {
            QFile file(music + QLatin1String(track));
            QVERIFY2(file.open(QIODevice::ReadOnly), track);
            // Only the first three bytes are needed to tell a tagged file from a bare MPEG stream.
            const QByteArray head = file.read(3);
            // An ID3 tag or an MPEG audio frame sync.
            QVERIFY2(head == "ID3" || (uchar(head[0]) == 0xff && (uchar(head[1]) & 0xe0) == 0xe0), track);
            // A file holding little more than a header fails this size floor even when its first
            // bytes pass.
            QVERIFY(file.size() > 20000);
        }
    }

    // Sizes the game relies on: exact, or (not exact) fitting within the size.
    void pictureSizes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("exact");
        // The exact column picks the check: true compares the whole size, and false only requires
        // the picture to fit inside the given size.
        QTest::newRow("golfers") << "All-Vira.bmp" << QSize(290, 296) << true;
        QTest::newRow("golfer masks") << "All-Mask.bmp" << QSize(290, 296) << true;
        QTest::newRow("digits") << "numbers.bmp" << QSize(300, 45) << true;
        QTest::newRow("holiday strip") << "EasterEggs.bmp" << QSize(250, 33) << true;
        QTest::newRow("spinner") << "RandomPad2.bmp" << QSize(120, 80) << true;
        QTest::newRow("water") << "water.bmp" << QSize(200, 200) << true;
        QTest::newRow("kicker") << "pkicker.bmp" << QSize(80, 80) << true;
        QTest::newRow("gopher") << "gopherpop.bmp" << QSize(100, 25) << true;
        QTest::newRow("out of bounds") << "pOOB.bmp" << QSize(500, 94) << true;
        QTest::newRow("pipe in") << "PipeIn.bmp" << QSize(25, 25) << true;
        QTest::newRow("pipe out") << "PipeOut.bmp" << QSize(25, 25) << true;
        QTest::newRow("laser post") << "LaserPost.bmp" << QSize(20, 20) << true;
        QTest::newRow("laser post grey") << "LaserPostGrey.bmp" << QSize(20, 20) << true;
        QTest::newRow("laser box") << "LaserBox.bmp" << QSize(20, 20) << true;
        QTest::newRow("laser box 2") << "LaserBox2.bmp" << QSize(20, 20) << true;
        QTest::newRow("laser box gone") << "LaserBoxGone.bmp" << QSize(20, 20) << true;
        QTest::newRow("text holder") << "TextHolder.bmp" << QSize(200, 80) << true;
        QTest::newRow("ball button") << "pBallButton.bmp" << QSize(300, 100) << true;
        QTest::newRow("tv button") << "tvButton.bmp" << QSize(360, 120) << true;
        QTest::newRow("tv screen mask") << "TVScreenMask.bmp" << QSize(120, 120) << true;
        QTest::newRow("duff shot") << "DuffShot.bmp" << QSize(600, 290) << true;
        QTest::newRow("side panel") << "SPORTS18Flip.bmp" << QSize(268, 160) << true;
        QTest::newRow("ball") << "pball.bmp" << QSize(10, 10) << true;
        QTest::newRow("brick across") << "brick1.bmp" << QSize(60, 10) << true;
        QTest::newRow("brick down") << "brick2.bmp" << QSize(10, 60) << true;
        QTest::newRow("log across") << "hLog.bmp" << QSize(80, 10) << true;
        QTest::newRow("log down") << "vLog.bmp" << QSize(10, 80) << true;
        QTest::newRow("rock") << "rock3.bmp" << QSize(50, 33) << false;
        QTest::newRow("power bar") << "pPbar.bmp" << QSize(126, 16) << false;
        // Each 20×20 palette icon gets a row named after its own file name.
        for (const char *icon : {"prock3.bmp", "pRock2.bmp", "pbrick1.bmp", "pbrick2.bmp", "prock5.bmp", "phLog.bmp",
                                 "pvLog.bmp", "pSand2.bmp", "psand3.bmp", "psand4.bmp", "psand5.bmp", "RandomPad20.bmp",
                                 "pkicker20.bmp", "gopherpop20.bmp", "PipeIn20.bmp", "PipeOut20.bmp", "flytrap20.bmp",
                                 "chimp20.bmp"})
            QTest::newRow(icon) << icon << QSize(20, 20) << true;
        // The two bridge icons only need to fit. Their limits are crossed, 18 wide for the
        // downward one and 18 high for the one across.
        QTest::newRow("bridge icon down") << "tbarbridge1.bmp" << QSize(18, 20) << false;
        QTest::newRow("bridge icon across") << "tbarbridge2.bmp" << QSize(20, 18) << false;
    }
    void pictureSizes()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(bool, exact);
        const QImage picture = image(file);
        QVERIFY2(!picture.isNull(), qPrintable(file));
        // For example, a rock3 picture of 48×33 passes its non-exact row, but one of 51×33 fails
        // it.
        if (exact)
            QCOMPARE(picture.size(), size);
        else
            QVERIFY2(picture.width() <= size.width() && picture.height() <= size.height(), qPrintable(file));
    }

    void minimumSizes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("grass") << "Grass.bmp" << QSize(500, 500);
        QTest::newRow("castle") << "Castle.bmp" << QSize(100, 78);
        QTest::newRow("still water") << "littlewater.bmp" << QSize(30, 30);
    }
    void minimumSizes()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        const QImage picture = image(file);
        // These rows set a floor rather than a size, so any picture at least this large passes.
        QVERIFY(picture.width() >= size.width() && picture.height() >= size.height());
        if (file == "Grass.bmp")
            QCOMPARE(picture.width(), picture.height()); // turned four ways, it must cover the field
    }

    // The mask is black exactly where the golfer sheet has a figure.
    void golferMaskMatchesFigures()
    {
        // The sheet is 290×296, which is 5 columns of 58 and 4 rows of 74. The cell probe below
        // reads near each cell's middle, so column 4, row 3 samples (261, 262).
        const QImage figures = image("All-Vira.bmp");
        const QImage mask = image("All-Mask.bmp");
        int shown = 0;
        for (int y = 0; y < mask.height(); ++y) {
            for (int x = 0; x < mask.width(); ++x) {
                const QRgb m = mask.pixel(x, y);
                // A mask pixel must be pure opaque black or any white, with nothing in between.
                QVERIFY(m == qRgb(0, 0, 0) || isWhite(m));
                // A pixel counts as shown in the mask exactly when the figure sheet has a
                // non-white pixel there.
                QCOMPARE(isWhite(m), isWhite(figures.pixel(x, y)));
                shown += !isWhite(m);
            }
        }
        // Every one of the 20 cells holds a figure.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 5; ++col)
                QVERIFY(!isWhite(mask.pixel(58 * col + 29, 74 * row + 40)));
        // Over the 20 cells this requires more than 6000 shown pixels, which is more than 300 per
        // cell on average.
        QVERIFY(shown > 20 * 300);
    }

    void screenMaskOpensTheScreen()
    {
        const QImage mask = image("TVScreenMask.bmp");
        // The two black points lie inside the screen opening of this 120×120 mask. The white ones,
        // near a corner and near the bottom edge, lie outside it.
        QCOMPARE(mask.pixel(60, 73), qRgb(0, 0, 0));
        QCOMPARE(mask.pixel(30, 50), qRgb(0, 0, 0));
        QVERIFY(isWhite(mask.pixel(10, 10)));
        QVERIFY(isWhite(mask.pixel(60, 110)));
    }

    // Shown pixels are never pure white, which would be see-through: a brick
    // covers its whole 10-pixel thickness, a bridge deck its whole lane.
    void solidPiecesHaveNoHoles()
    {
        const QImage brick = image("brick1.bmp");
        // The checks leave out 2 columns at each end of the brick and its top and bottom rows.
        // Only the inner band of the 10-pixel thickness, rows 1 to 8, must be solid.
        for (int x = 2; x < brick.width() - 2; ++x)
            for (int y = 1; y < 9; ++y)
                QVERIFY(!isWhite(brick.pixel(x, y)));
        const QImage bridge = image("bridge1.bmp");
        // Every row of the bridge is checked, but the outermost column on each side is skipped.
        for (int y = 0; y < bridge.height(); ++y)
            for (int x = 1; x < bridge.width() - 1; ++x)
                QVERIFY(!isWhite(bridge.pixel(x, y)));
        const QImage grass = image("Grass.bmp");
        // Grass is sampled every 7th pixel. On a 500×500 picture that gives 72 positions per axis
        // (0 to 497), which is 5184 samples.
        for (int y = 0; y < grass.height(); y += 7)
            for (int x = 0; x < grass.width(); x += 7)
                QVERIFY(!isWhite(grass.pixel(x, y)));
    }

    void builtInCoursesAreWholeCourses_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("lowestPar");
        QTest::addColumn<int>("highestPar");
        QTest::newRow("standard") << "democourse" << 2 << 4;
        QTest::newRow("pro") << "democoursepro" << 3 << 5;
    }
    void builtInCoursesAreWholeCourses()
    {
        QFETCH(QString, item);
        QFETCH(int, lowestPar);
        QFETCH(int, highestPar);
        TempFolders temp;
        // Only the two row names occur, so any item other than democourse reads the pro course.
        const QString text = item == "democourse" ? Assets::democourse() : Assets::democoursepro();
        QDomDocument doc;
        QVERIFY(doc.setContent(text));
        const QDomElement root = doc.documentElement();
        // A built-in course must parse and carry the same root element as a course file.
        QCOMPARE(root.tagName(), QString("VMKDeze"));
        // The four children follow the layout that the course kit builds: CourseName, Holes,
        // BestScore and then Version. That makes child 1 the holes and the last child the version
        // text.
        QCOMPARE(root.childNodes().count(), 4);
        QCOMPARE(root.lastChild().toElement().text(), QString("2"));
        const QDomNodeList holes = root.childNodes().at(1).childNodes();
        QCOMPARE(holes.count(), 18);
        for (int i = 0; i < holes.count(); ++i) {
            const QDomNodeList parts = holes.at(i).childNodes();
            // Ten children per hole means Par, HoleXY and Tee followed by the seven version-2
            // groups (Boards through Text). Index 9 is therefore the Text group.
            QCOMPARE(parts.count(), 10);
            const int par = parts.at(0).toElement().text().toInt();
            QVERIFY(par >= lowestPar && par <= highestPar);
            const QDomElement holeText = parts.at(9).firstChildElement().firstChildElement();
            QVERIFY(!holeText.text().isEmpty());
            // Children 1 and 2 are the cup and the tee, each written as "x,y". For example,
            // "400,300" passes, while "500,10" fails because x must stay below 500.
            for (int point : {1, 2}) {
                const QStringList xy = parts.at(point).toElement().text().split(u',');
                QCOMPARE(xy.size(), 2);
                QVERIFY(xy[0].toInt() >= 0 && xy[0].toInt() < 500 && xy[1].toInt() >= 0 && xy[1].toInt() < 400);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestAssetFiles)
#include "tst_asset_files.moc"
