/*
 * Checks a handful of Module1 helpers and record types with Qt Test slots: the request
 * ShowMessageBox hands to the dialogs layer, the courses path built from the documents folder, a
 * clockwise quarter turn of a picture, a player's stroke sums, and text for board points and ball
 * colours. Data slots feed rows to the test of the same name. Each slot builds its own fixtures,
 * so no slot depends on another.
 */
#include "app/Module1.h"
#include "app/Records.h"
#include "platform/Dialogs.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QtTest>

namespace {
// A picture whose every pixel has its own colour, so any misplaced pixel shows.
PicturePtr numbered(int w, int h)
{
    // Red is x, green is y and blue mixes both into one byte. For example, pixel (2,3) gets blue
    // 2*7+3*13 = 53. At the sizes used here, red and green alone already tell any two pixels
    // apart.
    PicturePtr p = Picture::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p->setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) & 0xFF));
    return p;
}
}

class TestModule1 : public QObject
{
    Q_OBJECT
private slots:
    void messageBoxHasOnlyCloseMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("notice") << "Download complete." << 0;
        // Even an empty message must still give exactly one request, with the icon number passed
        // through as given.
        QTest::newRow("empty") << "" << 2;
    }
    void messageBoxHasOnlyCloseMessage()
    {
        QFETCH(QString, message);
        QFETCH(int, icon);
        // The recorder is made before the call and then read; exactly one request must have
        // reached it.
        RecordingDialogs dialogs;
        Module1::ShowMessageBox(message, icon);
        QCOMPARE(dialogs.requests.size(), size_t(1));
        const DialogRequest &r = dialogs.requests.front();
        QCOMPARE(r.message, message);
        QCOMPARE(r.icon, icon);
        // Only the action button has a caption; the alternate and cancel captions and the
        // explanation must all stay empty.
        QCOMPARE(r.actionCaption, QString("Close Message"));
        QVERIFY(r.alternateCaption.isEmpty());
        QVERIFY(r.cancelCaption.isEmpty());
        QVERIFY(r.explanation.isEmpty());
    }

    void coursesFolderItem()
    {
        TempFolders temp;
        const QString game = temp.folders.documents + "/Quillmere Rira-Vira";
        // Without the game folder under documents, the result is an empty string rather than a
        // path.
        QVERIFY(Module1::CoursesFolderItem().isEmpty()); // no game folder: null
        QVERIFY(QDir().mkpath(game));
        // Once the game folder exists, the path names Courses inside it, even though Courses
        // itself does not exist.
        QCOMPARE(Module1::CoursesFolderItem(), game + "/Courses");
        QVERIFY(!QFileInfo::exists(game + "/Courses")); // nothing is created
    }

    void rotate90C_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("16x8") << 16 << 8;
        QTest::newRow("10x3, blocks cut at both edges") << 10 << 3;
        QTest::newRow("1x1") << 1 << 1;
        QTest::newRow("9x17") << 9 << 17;
    }
    void rotate90C()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        PicturePtr source = numbered(w, h);
        // The source is marked transparent, yet the turned picture must report 0, so the flag is
        // not carried over.
        source->setTransparent(1);
        const QImage before = source->image();
        PicturePtr turned = Module1::Rotate90C(source);
        QCOMPARE(turned->width(), h);
        QCOMPARE(turned->height(), w);
        QCOMPARE(turned->transparent(), 0);
        // Turned pixel (x,y) comes from source (y, h-1-x). For the 16x8 row, turned (0,0) takes
        // source (0,7): the source's bottom-left becomes the top-left, which is a clockwise turn.
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < h; ++x)
                QCOMPARE(turned->pixel(x, y), source->pixel(y, h - 1 - x));
        QCOMPARE(source->image(), before); // the source is untouched
        // Four turns give the picture back.
        PicturePtr back = Module1::Rotate90C(Module1::Rotate90C(Module1::Rotate90C(turned)));
        QCOMPARE(back->image(), before);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Module1::Rotate90C(nullptr));
    }

    void playerSums()
    {
        cPlayer p;
        QCOMPARE(p.GetTotalScore(), 0);
        QCOMPARE(p.BallColor, 0);
        p.AddStroke(1);
        p.AddStroke(1);
        // Strokes land on holes 1, 1, 10, 18 and 9. Hole 1 holds 2, the front nine (holes 1 to 9)
        // hold 2+1 = 3, the back nine (10 and 18) hold 2, and the total is 5.
        p.AddStroke(10);
        p.AddStroke(18);
        p.AddStroke(9);
        QCOMPARE(p.GetHoleScore(1), 2);
        QCOMPARE(p.GetFrontNine(), 3);
        QCOMPARE(p.GetBackNine(), 2);
        QCOMPARE(p.GetTotalScore(), 5);
        // Hole 0 counts in no sum and survives ClearScore.
        p.AddStroke(0);
        QCOMPARE(p.GetTotalScore(), 5);
        p.ClearScore();
        QCOMPARE(p.GetTotalScore(), 0);
        QCOMPARE(p.GetHoleScore(0), 1);
        // Out of range: refused, nothing changes.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, p.AddStroke(19));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, p.GetHoleScore(-1));
        QCOMPARE(p.GetTotalScore(), 0);
        QCOMPARE(p.GetHoleScore(0), 1);
    }

    void pointTexts()
    {
        cboard b;
        // A fresh board's end point reads "0,0"; the text is x, a comma, then y, keeping a minus
        // sign.
        QCOMPARE(b.toStringEnd(), QString("0,0"));
        b.StartX = -5;
        b.StartY = 10;
        QCOMPARE(b.toStringStart(), QString("-5,10"));
        QCOMPARE(BallColors::pictureName(9), QString("pball"));
        // Colours 9 and -1 both fall back to the plain "pball" picture, while colour 4 has its
        // own.
        QCOMPARE(BallColors::pictureName(-1), QString("pball"));
        QCOMPARE(BallColors::pictureName(4), QString("pballPink"));
        QCOMPARE(BallColors::name(8), QString("Orange"));
    }
};

QTEST_MAIN(TestModule1)
#include "tst_module1.moc"
