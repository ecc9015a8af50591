// The designer's widget-free pieces: the variant tables, the text-entry rule,
// the canvas point rule and the tool icons.
#include "assets/Assets.h"
#include "designer/rules/CanvasPoint.h"
#include "designer/window/DesignerTextField.h"
#include "designer/rules/ToolIcons.h"
#include "designer/rules/ToolTable.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace DesignerTools;

namespace {
// Tests the designer's widget-free rules. These cover the map between tool numbers and each
// family's variants, variant stepping, the text-entry filter in
// DesignerTextField::applyEntryRules, the mapping from window points to canvas points with
// optional snapping, and the icons from DesignerToolIcons::makeIcon. writePicture saves a
// one-colour BMP into a folder and fails the test if saving fails. seeThrough counts the fully
// transparent pixels of an icon. The icon test resets Assets before and after, so icons are built
// from the files it writes.
void writePicture(const QString &folder, const QString &file, int width, int height, QColor fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    QVERIFY(image.save(folder + u'/' + file, "BMP"));
}

// Counts pixels with alpha 0 in the icon's drawable image; a 20 by 20 icon with nothing drawn
// gives 400.
int seeThrough(const Picture &icon)
{
    int count = 0;
    const QImage &drawn = icon.drawable();
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            count += qAlpha(drawn.pixel(x, y)) == 0;
    return count;
}
}

class TestDesignerTools : public QObject
{
    Q_OBJECT
private slots:
    // Each tool of a family is the inverse of its variant: the variant bars
    // and the category defaults find the tool that sets that variant.
    void variantTools_data()
    {
        // The entry at index v-1 is the tool expected for variant v, so each list's length is the
        // family's variant count: 9 hard, 5 soft, 8 hills, 8 anima, 16 art.
        QTest::addColumn<int>("family");
        QTest::addColumn<QList<int>>("toolsByVariant");
        QTest::newRow("hard") << int(Family::Hard) << QList<int> {3, 4, 8, 9, 5, 6, 7, 21, 22};
        QTest::newRow("soft") << int(Family::Soft) << QList<int> {12, 10, 11, 13, 20};
        QTest::newRow("hills") << int(Family::Hills) << QList<int> {14, 15, 16, 17, 23, 24, 25, 26};
        QTest::newRow("anima") << int(Family::Anima) << QList<int> {29, 18, 28, 27, 45, 46, 47, 48};
        QTest::newRow("art") << int(Family::Art)
                             << QList<int> {19, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 44, 43};
    }
    void variantTools()
    {
        QFETCH(int, family);
        QFETCH(QList<int>, toolsByVariant);
        // Checks the round trip for each variant: the tool found sets that variant and the
        // family's add mode. Variants 0 and count+1 have no tool and give -1.
        for (int v = 1; v <= toolsByVariant.size(); ++v) {
            const int t = toolForVariant(Family(family), v);
            QCOMPARE(t, toolsByVariant.at(v - 1));
            QCOMPARE(tool(t)->variant, v);
            QCOMPARE(tool(t)->mode, addModeOf(Family(family)));
        }
        QCOMPARE(toolForVariant(Family(family), 0), -1);
        QCOMPARE(toolForVariant(Family(family), int(toolsByVariant.size()) + 1), -1);
    }

    void stepping_data()
    {
        // The bound passed to nextVariant is 9 in every row, yet soft, hills, art and anima wrap
        // after 5, 8, 16 and 4. Anima variants 5 and 8 also return to 1.
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("hard on") << int(Family::Hard) << 2 << 3;
        QTest::newRow("hard wraps after 9") << int(Family::Hard) << 9 << 1;
        QTest::newRow("soft wraps after 5") << int(Family::Soft) << 5 << 1;
        QTest::newRow("hills wraps after 8") << int(Family::Hills) << 8 << 1;
        QTest::newRow("art wraps after 16") << int(Family::Art) << 16 << 1;
        QTest::newRow("anima wraps after 4") << int(Family::Anima) << 4 << 1;
        QTest::newRow("anima pipe goes to 1") << int(Family::Anima) << 5 << 1;
        QTest::newRow("anima laser box goes to 1") << int(Family::Anima) << 8 << 1;
    }
    void stepping()
    {
        QFETCH(int, family);
        QFETCH(int, from);
        QFETCH(int, to);
        QCOMPARE(nextVariant(Family(family), from, 9), to);
    }

    void hardStepReadsItsTableBound()
    {
        // With bound 7, variant 7 wraps to 1. With bound 12, variant 9 steps to 10, past the nine
        // hard tools, so hard stepping follows the bound it is given.
        QCOMPARE(nextVariant(Family::Hard, 7, 7), 1);
        QCOMPARE(nextVariant(Family::Hard, 9, 12), 10);
    }

    // What enters a field by any road: refused and control characters go,
    // and the limit cuts only what the user adds.
    void entryRules_data()
    {
        // cursor is where the edit left the cursor in input. Removed characters before it move it
        // back; for example, "a\nx\tb" with cursor 4 loses two characters before 4 and becomes
        // "axb" with cursor 2.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCursor");
        const QString fortyNine(49, u'a');
        const QString sixty(60, u'n');
        QTest::newRow("pasted refused characters") << "" << "a/b\\c:d*e?f<g>h|i\"j&k'l" << 23 << 50 << "abcdefghijkl" << 12;
        QTest::newRow("pasted line break and tab") << "ab" << "a\nx\tb" << 4 << 50 << "axb" << 2;
        // Only one character fits under the limit of 50. In the middle paste, "xyz" ends at cursor
        // 5, so only "x" is kept and the cursor moves back by two to 3.
        QTest::newRow("paste cut at the limit") << fortyNine << fortyNine + "xyz" << 52 << 50 << fortyNine + "x" << 50;
        QTest::newRow("paste in the middle cut") << fortyNine << "aa" + QString("xyz") + QString(47, u'a') << 5 << 50
                                                 << "aax" + QString(47, u'a') << 3;
        // A stored text already over the limit can't grow but may still shrink; limit 0 cuts
        // nothing.
        QTest::newRow("long stored name keeps its length") << sixty << sixty + "z" << 61 << 50 << sixty << 60;
        QTest::newRow("long stored name may shrink") << sixty << QString(59, u'n') << 59 << 50 << QString(59, u'n') << 59;
        QTest::newRow("no limit") << fortyNine << fortyNine + "xyz" << 52 << 0 << fortyNine + "xyz" << 52;
        // The emoji is a two-unit surrogate pair and only one unit fits, so both units are dropped
        // and the cursor returns to 49.
        QTest::newRow("surrogate pair not split") << fortyNine << fortyNine + QString::fromUtf8("\xF0\x9F\x98\x80") << 51
                                                  << 50 << fortyNine << 49;
    }
    void entryRules()
    {
        QFETCH(QString, before);
        QFETCH(QString, input);
        QFETCH(int, cursor);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        QFETCH(int, expectedCursor);
        DesignerTextField::applyEntryRules(input, cursor, before, QStringLiteral("/\\:*?<>|\"&'"), limit);
        QCOMPARE(input, expected);
        QCOMPARE(cursor, expectedCursor);
    }

    void canvasPoints_data()
    {
        QTest::addColumn<QPoint>("window");
        QTest::addColumn<bool>("snap");
        QTest::addColumn<QPoint>("canvas");
        // The canvas origin is window (20, 14). (145, 361) gives (125, 347), and snapping takes it
        // down to (120, 340). Left of the origin, snapping goes toward zero: raw -5 becomes 0 and
        // raw -15 becomes -10.
        QTest::newRow("canvas corner") << QPoint(20, 14) << false << QPoint(0, 0);
        QTest::newRow("unsnapped") << QPoint(145, 361) << false << QPoint(125, 347);
        QTest::newRow("snapped") << QPoint(145, 361) << true << QPoint(120, 340);
        QTest::newRow("far corner snapped") << QPoint(519, 413) << true << QPoint(490, 390);
        QTest::newRow("left of the canvas truncates toward zero") << QPoint(15, 14) << true << QPoint(0, 0);
        QTest::newRow("further left") << QPoint(5, 14) << true << QPoint(-10, 0);
    }
    void canvasPoints()
    {
        QFETCH(QPoint, window);
        QFETCH(bool, snap);
        QFETCH(QPoint, canvas);
        QCOMPARE(CanvasPoint::fromWindow(window, snap), canvas);
    }

    void wallIcon()
    {
        // Tool 2's icon is drawn rather than loaded: a transparent 20 by 20 square with one solid
        // bar over columns 2 to 18 and rows 7 to 14.
        const PicturePtr icon = DesignerToolIcons::makeIcon(2);
        QVERIFY(icon);
        QCOMPARE(icon->width(), 20);
        QCOMPARE(icon->height(), 20);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool inBar = x >= 2 && x <= 18 && y >= 7 && y <= 14;
                const QRgb p = icon->drawable().pixel(x, y);
                if (inBar)
                    QCOMPARE(QColor::fromRgba(p), QColor(186, 149, 0));
                else
                    QCOMPARE(qAlpha(p), 0);
            }
        }
    }

    // Icons built from pictures of our own making in a resources folder of
    // the test: how each picture is drawn, and that a missing one draws
    // nothing rather than failing.
    void iconDrawing()
    {
        TempFolders temp(true);
        Assets::resetForTests();
        const QString res = temp.folders.resources;
        writePicture(res, QStringLiteral("prock3.bmp"), 30, 30, Qt::red);     // own size, larger than the icon
        writePicture(res, QStringLiteral("pball.bmp"), 10, 10, Qt::blue);     // own size at (5, 5)
        writePicture(res, QStringLiteral("CACTUs.BMP"), 40, 20, Qt::green);   // stretched, twice as wide
        writePicture(res, QStringLiteral("HillNorthEast.bmp"), 10, 10, Qt::black); // no see-through
        writePicture(res, QStringLiteral("gopherpop20.bmp"), 20, 20, Qt::darkYellow);

        // The 30 by 30 rock picture is drawn at its own size and cut to the icon, so no pixel is
        // transparent and the corner is red.
        const PicturePtr rock = DesignerToolIcons::makeIcon(3);
        QCOMPARE(seeThrough(*rock), 0);
        QCOMPARE(QColor(rock->drawable().pixel(19, 19)), QColor(Qt::red));

        // The 10 by 10 ball picture sits at (5, 5), filling 5 to 14 and leaving the pixels around
        // it transparent.
        const PicturePtr tee = DesignerToolIcons::makeIcon(0);
        QCOMPARE(qAlpha(tee->drawable().pixel(4, 4)), 0);
        QCOMPARE(QColor(tee->drawable().pixel(5, 5)), QColor(Qt::blue));
        QCOMPARE(QColor(tee->drawable().pixel(14, 14)), QColor(Qt::blue));
        QCOMPARE(qAlpha(tee->drawable().pixel(15, 15)), 0);

        const PicturePtr cactus = DesignerToolIcons::makeIcon(31);
        QCOMPARE(seeThrough(*cactus), 0);
        QCOMPARE(QColor(cactus->drawable().pixel(0, 19)), QColor(Qt::green));

        // The black 10 by 10 picture leaves (15, 15) white and no pixel transparent, so the hill
        // icon has an opaque white ground behind its picture.
        const PicturePtr hill = DesignerToolIcons::makeIcon(23);
        QCOMPARE(seeThrough(*hill), 0);
        QCOMPARE(QColor(hill->drawable().pixel(15, 15)), QColor(Qt::white));

        // Tools 35 and 27 give identical icon images.
        QCOMPARE(DesignerToolIcons::makeIcon(35)->image(), DesignerToolIcons::makeIcon(27)->image());

        // Missing pictures: a stretched one and one at its own size.
        for (int tool : {32, 4, 44, 18}) {
            const PicturePtr icon = DesignerToolIcons::makeIcon(tool);
            QVERIFY2(icon, qPrintable(QString::number(tool)));
            QCOMPARE(seeThrough(*icon), 400);
        }
        // Tools 45 to 48, 49 and -1 give no icon, although 45 to 48 are anima tools in the variant
        // table.
        for (int tool : {45, 46, 47, 48, 49, -1})
            QVERIFY(!DesignerToolIcons::makeIcon(tool));
        Assets::resetForTests();
    }
};

QTEST_MAIN(TestDesignerTools)
#include "tst_designer_tools.moc"
