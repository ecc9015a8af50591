// The score banner's choice for strokes against par, its picture and the
// slide of a hole in one.
#include "game/play/ScoreBanner.h"

#include "PuttTestKit.h"

#include <QtTest>
#include <climits>

using PuttTestKit::digitColour;
using PuttTestKit::writeBannerArt;
using ScoreBanner::Result;
using ScoreBanner::Cheer;

class tst_ScoreBanner : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<int>("strokes");
        QTest::addColumn<int>("par");
        QTest::addColumn<int>("result");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("sound");
        QTest::addColumn<bool>("replay");
        QTest::addColumn<QList<int>>("digits");

        const auto row = [](const char *name, int s, int p, Result r, QPoint at, Cheer sound, bool replay,
                            QList<int> digits = {}) {
            QTest::newRow(name) << s << p << int(r) << at << int(sound) << replay << digits;
        };
        // A hole in one beats every other name for one stroke.
        row("1 on par 3", 1, 3, Result::HoleInOne, {100, 0}, Cheer::Applause, true);
        row("1 on par 2 (not a birdie)", 1, 2, Result::HoleInOne, {100, 0}, Cheer::Applause, true);
        row("1 on par 1 (not par)", 1, 1, Result::HoleInOne, {100, 0}, Cheer::Applause, true);
        row("2 on par 4", 2, 4, Result::Eagle, {100, 0}, Cheer::Bird3, true);
        row("3 on par 4", 3, 4, Result::Birdie, {100, 0}, Cheer::Bird3, true);
        row("4 on par 4", 4, 4, Result::Par, {100, 0}, Cheer::None, true);
        row("4 on par 3", 4, 3, Result::Bogey, {100, 0}, Cheer::None, false);
        row("6 on par 4", 6, 4, Result::Strokes, {177, 0}, Cheer::None, false, {6});
        row("2 on par 5 (no albatross)", 2, 5, Result::Strokes, {177, 0}, Cheer::None, false, {2});
        // From 10 strokes on: par, birdie and bogey sit lower, and there is no eagle.
        row("10 on par 10", 10, 10, Result::Par, {200, 10}, Cheer::None, false);
        row("10 on par 11", 10, 11, Result::Birdie, {200, 10}, Cheer::Bird3, true);
        row("10 on par 9", 10, 9, Result::Bogey, {200, 10}, Cheer::None, false);
        row("10 on par 12", 10, 12, Result::Strokes, {192, 0}, Cheer::None, false, {1, 0});
        row("99 on par 3", 99, 3, Result::Strokes, {192, 0}, Cheer::None, false, {9, 9});
        // A hole given up after "Too many strokes!" can end beyond 99: every digit shows.
        row("100 on par 3", 100, 3, Result::Strokes, {207, 0}, Cheer::None, false, {1, 0, 0});
        row("101 on par 3", 101, 3, Result::Strokes, {207, 0}, Cheer::None, false, {1, 0, 1});
        // Pars at the ends of 32 bits have no neighbours a stroke count could match.
        row("9 on the highest par", 9, INT_MAX, Result::Strokes, {177, 0}, Cheer::None, false, {9});
        row("12 on the highest par", 12, INT_MAX, Result::Strokes, {192, 0}, Cheer::None, false, {1, 2});
        row("12 on the lowest par", 12, INT_MIN, Result::Strokes, {192, 0}, Cheer::None, false, {1, 2});
        row("1 on the lowest par", 1, INT_MIN, Result::HoleInOne, {100, 0}, Cheer::Applause, true);
    }

    void choice()
    {
        QFETCH(int, strokes);
        QFETCH(int, par);
        QFETCH(int, result);
        QFETCH(QPoint, at);
        QFETCH(int, sound);
        QFETCH(bool, replay);
        QFETCH(QList<int>, digits);
        const ScoreBanner::Choice c = ScoreBanner::choose(strokes, par);
        QCOMPARE(int(c.result), result);
        QCOMPARE(c.at, at);
        QCOMPARE(int(c.sound), sound);
        QCOMPARE(c.offersReplay, replay);
        QCOMPARE(c.slides, result == int(Result::HoleInOne));
        QCOMPARE(QList<int>(c.digits.begin(), c.digits.end()), digits);
        if (digits.size() == 1)
            QCOMPARE(c.digitsAt.front(), QPoint(142, 0));
        if (digits.size() == 2)
            QCOMPARE(QList<QPoint>(c.digitsAt.begin(), c.digitsAt.end()), (QList<QPoint>{{127, 0}, {157, 0}}));
        if (digits.size() == 3)
            QCOMPARE(QList<QPoint>(c.digitsAt.begin(), c.digitsAt.end()), (QList<QPoint>{{112, 0}, {142, 0}, {172, 0}}));
    }

    // The pictures land where the choice says; what nothing covers stays white
    // (left out on the field).
    void pictureOfAChoice()
    {
        FieldTestKit::Kit kit;
        writeBannerArt(kit);

        const PicturePtr strokes = ScoreBanner::picture(ScoreBanner::choose(6, 4));
        QCOMPARE(strokes->width(), 500);
        QCOMPARE(strokes->height(), 50);
        QCOMPARE(strokes->pixel(142, 0), digitColour(6));
        QCOMPARE(strokes->pixel(171, 44), digitColour(6));
        QCOMPARE(strokes->pixel(177, 10), qRgb(90, 0, 90));
        QCOMPARE(strokes->pixel(141, 10) & 0xFFFFFFu, 0xFFFFFFu);
        QCOMPARE(strokes->pixel(150, 47) & 0xFFFFFFu, 0xFFFFFFu);

        const PicturePtr twelve = ScoreBanner::picture(ScoreBanner::choose(12, 3));
        QCOMPARE(twelve->pixel(127, 20), digitColour(1));
        QCOMPARE(twelve->pixel(157, 20), digitColour(2));
        QCOMPARE(twelve->pixel(192, 20), qRgb(90, 0, 90));

        // 101 strokes: three digits side by side, "strokes" after them.
        const PicturePtr hundredOne = ScoreBanner::picture(ScoreBanner::choose(101, 3));
        QCOMPARE(hundredOne->pixel(111, 20) & 0xFFFFFFu, 0xFFFFFFu);
        QCOMPARE(hundredOne->pixel(112, 20), digitColour(1));
        QCOMPARE(hundredOne->pixel(141, 20), digitColour(1));
        QCOMPARE(hundredOne->pixel(142, 20), digitColour(0));
        QCOMPARE(hundredOne->pixel(172, 20), digitColour(1));
        QCOMPARE(hundredOne->pixel(201, 20), digitColour(1));
        QCOMPARE(hundredOne->pixel(204, 20) & 0xFFFFFFu, 0xFFFFFFu);
        QCOMPARE(hundredOne->pixel(207, 20), qRgb(90, 0, 90));

        const PicturePtr par = ScoreBanner::picture(ScoreBanner::choose(10, 10));
        QCOMPARE(par->pixel(200, 10), qRgb(0, 120, 0));
        QCOMPARE(par->pixel(199, 10) & 0xFFFFFFu, 0xFFFFFFu);

        // A picture missing from the resources is left out, nothing fails.
        QFile::remove(kit.resources + u'/' + FieldTestKit::fileOf(QStringLiteral("pEagle")));
        Assets::resetForTests();
        const PicturePtr eagle = ScoreBanner::picture(ScoreBanner::choose(2, 4));
        QCOMPARE(eagle->pixel(100, 0) & 0xFFFFFFu, 0xFFFFFFu);
    }

    // The field leaves a sprite's pure white out, so a digit shows its cell
    // only when the strip is drawn as it is and its cells are whole tiles:
    // with the game's own pictures every pixel of each digit's cell is drawn.
    void digitCellsShowWithTheirBackground()
    {
        TempFolders temp; // the run tree's pictures
        Assets::resetForTests();
        for (const int strokes : {6, 12, 101}) {
            const ScoreBanner::Choice choice = ScoreBanner::choose(strokes, 3);
            const PicturePtr banner = ScoreBanner::picture(choice);
            for (const QPoint at : choice.digitsAt) {
                int leftOut = 0;
                for (int y = 0; y < ScoreBanner::DigitHeight; ++y)
                    for (int x = 0; x < ScoreBanner::DigitWidth; ++x)
                        leftOut += Picture::isPureWhite(banner->pixel(at.x() + x, at.y() + y)) ? 1 : 0;
                QVERIFY2(leftOut == 0, qPrintable(QStringLiteral("%1 strokes: %2 pixels of the cell at x %3 left out")
                                                      .arg(strokes).arg(leftOut).arg(at.x())));
            }
        }
        Assets::resetForTests();
    }

    // From y 50 down to 355, up to 5, down again; 5 px a tick, never outside 5..355.
    void slide()
    {
        int y = ScoreBanner::SlideStartY;
        int period = ScoreBanner::SlideDown;
        QList<int> turns;
        int least = y, most = y;
        for (int tick = 1; tick <= 300; ++tick) {
            const int before = period;
            ScoreBanner::slideStep(y, period);
            least = std::min(least, y);
            most = std::max(most, y);
            if (period != before)
                turns << tick;
        }
        QCOMPARE(turns.mid(0, 3), (QList<int>{61, 131, 201}));
        QCOMPARE(least, 5);
        QCOMPARE(most, 355);
    }
};

QTEST_MAIN(tst_ScoreBanner)
#include "tst_score_banner.moc"
