/*
 * Checks Emboss::EmbossPict on flat grey bars. The result must be a new picture the size of the
 * source, and the source must keep its pixels. Each test compares single channels against tables
 * of expected grey values. In those tables the top two rows and the two leftmost columns lighten,
 * the bottom two rows darken, and the column at depth minus one turns dark.
 */
#include "game/render/Emboss.h"

#include <QtTest>

namespace {

// Every channel gets the same level, so each pixel's expected value is one number.
PicturePtr grey(int w, int h, int level)
{
    PicturePtr pic = Picture::create(w, h);
    pic->mutableImage().fill(qRgb(level, level, level));
    return pic;
}

} // namespace

class TestEmboss : public QObject
{
    Q_OBJECT
private slots:
    // A 120 x 10 bar embossed with depth 40. Each row lists the channel value
    // at column 0, column 1, column 39 (the dark line) and everywhere else.
    void bar_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<QList<int>>>("rows");
        const QList<int> mid100 {200, 150, 50, 100};
        // Against the flat 100 the table reads: row 0 gets +100, row 1 gets +50, rows 8 and 9 get
        // -50 and -100, columns 0 and 1 get +100 and +50, and column 39 gets -50; at (39, 9) that
        // gives 100 - 100 - 50, which is held at 0.
        QTest::newRow("mid grey") << 100
            << QList<QList<int>>{{255, 250, 150, 200}, {250, 200, 100, 150}, mid100, mid100, mid100,
                                 mid100, mid100, mid100, {150, 100, 0, 50}, {100, 50, 0, 0}};
        const QList<int> mid250 {255, 255, 200, 250};
        // Values are held to 0..255 before the dark line is taken off: at (39, 0), 250 + 100 is
        // held at 255 and then drops by 50 to 205, not 250.
        QTest::newRow("near white, limits reached") << 250
            << QList<QList<int>>{{255, 255, 205, 255}, {255, 255, 205, 255}, mid250, mid250, mid250,
                                 mid250, mid250, mid250, {205, 205, 150, 200}, {155, 155, 100, 150}};
    }
    void bar()
    {
        QFETCH(int, level);
        QFETCH(QList<QList<int>>, rows);
        const PicturePtr source = grey(120, 10, level);
        const PicturePtr result = Emboss::EmbossPict(*source, 40);
        QCOMPARE(result->width(), 120);
        QCOMPARE(result->height(), 10);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 120; ++x) {
                // Columns 0, 1 and 39 have their own expected values; every other column shares
                // the fourth entry of the row.
                const int expected = x == 0 ? rows[y][0] : x == 1 ? rows[y][1] : x == 39 ? rows[y][2] : rows[y][3];
                const QRgb c = result->pixel(x, y);
                if (qRed(c) != expected || qGreen(c) != expected || qBlue(c) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4").arg(x).arg(y).arg(qRed(c)).arg(expected)));
            }
        }
        // The embossed picture is a separate image, so the grey source must still read its own
        // level at a corner and on the dark column.
        QCOMPARE(source->pixel(0, 0), qRgb(level, level, level)); // source untouched
        QCOMPARE(source->pixel(39, 5), qRgb(level, level, level));
    }

    // Where the dark line lands, read in a middle row of a grey-100 bar
    // (columns 0 and 1 get +100 and +50 from the left passes first).
    void darkLine_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("column0");
        QTest::addColumn<int>("lastColumn");
        // Depth 1 puts the line on column 0, so in row 5 it reads 100 + 100 - 50 = 150; depth 120
        // puts it on column 119, which reads 50.
        QTest::newRow("first column") << 1 << 150 << 100;
        QTest::newRow("last column") << 120 << 200 << 50;
        // A depth of 0, or one past the 120 columns, draws no line, and both columns keep their
        // plain row values.
        QTest::newRow("zero: no line") << 0 << 200 << 100;
        QTest::newRow("past the width: no line") << 121 << 200 << 100;
    }
    void darkLine()
    {
        QFETCH(int, depth);
        QFETCH(int, column0);
        QFETCH(int, lastColumn);
        const PicturePtr result = Emboss::EmbossPict(*grey(120, 10, 100), depth);
        QCOMPARE(qRed(result->pixel(0, 5)), column0);
        QCOMPARE(qRed(result->pixel(119, 5)), lastColumn);
    }
};

QTEST_APPLESS_MAIN(TestEmboss)
#include "tst_emboss.moc"
