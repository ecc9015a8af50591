// The whole hole as one picture: background by mode, the layers and their
// order, walls in the miniature's colours, the text box, cup and tee mat, and
// objects without a picture.
#include "game/render/MiniHole.h"

#include "FieldTestKit.h"
#include "game/render/PlayingField.h"

#include <QPainter>
#include <QtTest>
#include <limits>

namespace {

std::shared_ptr<cboard> object(int shape, int x, int y)
{
    auto o = std::make_shared<cboard>();
    o->Shape = shape;
    o->StartX = x;
    o->StartY = y;
    return o;
}

std::shared_ptr<cboard> wall(int x1, int y1, int x2, int y2)
{
    auto w = std::make_shared<cboard>();
    w->StartX = x1;
    w->StartY = y1;
    w->EndX = x2;
    w->EndY = y2;
    return w;
}

QRgb rgb(const QImage &image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

// The flat green of the plain picture.
constexpr QRgb PlainGreen = 0x0F9100;

}

class tst_MiniHole : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FieldTestKit::Kit> kit;
    std::unique_ptr<PlayingField> field;

    QImage draw(bool full)
    {
        PicturePtr picture = Picture::create(500, 400);
        QPainter g(&picture->mutableImage());
        MiniHole::DrawMiniScreen(g, *field, full);
        g.end();
        return picture->image();
    }

private slots:
    void init()
    {
        kit = std::make_unique<FieldTestKit::Kit>();
        field = std::make_unique<PlayingField>();
        PicturePtr grass = Picture::create(500, 400);
        grass->mutableImage().fill(qRgb(1, 100, 2));
        field->mGrass[2] = grass;
        field->mGrassIndex = 2;
        field->sHole = std::make_shared<Sprite>();
        field->sHole->X = 200;
        field->sHole->Y = 200;
        Module1::myTeeBox->StartX = 40;
        Module1::myTeeBox->StartY = 330;
    }

    void cleanup()
    {
        field.reset();
        kit.reset();
    }

    // An empty hole: the background, the black cup 12 px across, the tee mat.
    void emptyHole_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QRgb>("background");
        QTest::newRow("plain") << false << PlainGreen;
        QTest::newRow("full") << true << QRgb(0xFFFFFFu & qRgb(1, 100, 2));
    }

    void emptyHole()
    {
        QFETCH(bool, full);
        QFETCH(QRgb, background);
        const QImage image = draw(full);
        QCOMPARE(rgb(image, 0, 0), background);
        QCOMPARE(rgb(image, 499, 399), background);
        QCOMPARE(rgb(image, 206, 206), 0u);
        QCOMPARE(rgb(image, 201, 206), 0u);
        QCOMPARE(rgb(image, 211, 206), 0u);
        QCOMPARE(rgb(image, 199, 206), background);
        QCOMPARE(rgb(image, 212, 206), background);
        QCOMPARE(rgb(image, 200, 200), background); // a disc, not a square
        QCOMPARE(rgb(image, 45, 335), 0xFFFFFFu & qRgb(30, 160, 30));
        QCOMPARE(rgb(image, 300 + 50, 320 + 40), background); // no text, no box
    }

    // Hills only in the full picture; sand drawn last-first (the first ends on
    // top), clipart first-last (the last on top).
    void layersAndOrder()
    {
        field->mySand = {object(1, 10, 10), object(2, 30, 20)};
        field->myHills = {object(3, 100, 100)};
        field->myClipart = {object(1, 300, 10), object(2, 310, 20)};

        for (bool full : {false, true}) {
            const QImage image = draw(full);
            QCOMPARE(rgb(image, 35, 25), FieldTestKit::kindColour(1, 1) & 0xFFFFFFu);
            QCOMPARE(rgb(image, 60, 45), FieldTestKit::kindColour(1, 2) & 0xFFFFFFu);
            QCOMPARE(rgb(image, 315, 25), FieldTestKit::kindColour(4, 2) & 0xFFFFFFu);
            QCOMPARE(rgb(image, 120, 120),
                     full ? FieldTestKit::kindColour(2, 3) & 0xFFFFFFu : PlainGreen);
        }
    }

    // Seven lines in the miniature's five colours, downwards for a flat wall,
    // to the right for a 45-degree one.
    void walls()
    {
        field->myBoards = {wall(10, 50, 110, 50), wall(10, 100, 60, 150)};
        const QImage image = draw(false);
        // Lines 2 to 4 share one colour.
        const QRgb colours[7] = {0xDECC85, 0xCBB040, 0xBA9500, 0xBA9500, 0xBA9500, 0x836900, 0x2F2500};
        for (int k = 0; k < 7; ++k) {
            QCOMPARE(rgb(image, 10, 50 + k), colours[k]);
            QCOMPARE(rgb(image, 110, 50 + k), colours[k]);
            QCOMPARE(rgb(image, 10 + k, 100), colours[k]);
        }
        QCOMPARE(rgb(image, 60, 57), PlainGreen);
        QCOMPARE(rgb(image, 111, 50), PlainGreen);

        // A negative index draws nothing; past the list throws.
        PicturePtr picture = Picture::create(20, 20);
        QPainter g(&picture->mutableImage());
        MiniHole::DrawMiniBoard(g, *field, -1);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, MiniHole::DrawMiniBoard(g, *field, 2));
        g.end();
        QCOMPARE(rgb(picture->image(), 10, 10), 0xFFFFFFu);
    }

    // Animated objects show their sprites' current pictures, white left out;
    // objects without a picture or sprite leave the rest drawn.
    void animatedObjectsAndMissingPictures()
    {
        PicturePtr frame = Picture::create(20, 20); // white, with a coloured core
        {
            QPainter g(&frame->mutableImage());
            g.fillRect(5, 5, 10, 10, QColor(200, 10, 10));
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->Image = frame;
        field->sMisc = {sprite, std::make_shared<Sprite>()}; // the second has no picture
        field->myMisc = {object(1, 250, 250), object(2, 270, 250), object(3, 290, 250)}; // the third has no sprite
        field->myRocks = {object(42, 100, 300)};     // no such stone
        field->myClipart = {object(0, 150, 300)};    // clipart 0 has no picture
        field->mySand = {object(3, 400, 300)};

        const QImage image = draw(false);
        QCOMPARE(rgb(image, 260, 260), 0xFFFFFFu & qRgb(200, 10, 10));
        QCOMPARE(rgb(image, 251, 251), PlainGreen);
        QCOMPARE(rgb(image, 405, 305), FieldTestKit::kindColour(1, 3) & 0xFFFFFFu);
        QCOMPARE(rgb(image, 206, 206), 0u);
    }

    // Positions read from a course may be any 32-bit value: what lies out of
    // reach draws nothing, and a wall from one end of the range to the other
    // crosses the picture as a shorter wall on its line does.
    void positionsAtTheLimits()
    {
        constexpr int Max = std::numeric_limits<int>::max(), Min = std::numeric_limits<int>::min();
        field->myBoards = {wall(-100, -100, 600, 600)};
        field->sHole->X = 600;
        Module1::myTeeBox->StartX = 600;
        const QImage expected = draw(true);

        field->myBoards = {wall(Min, Min, Max, Max), wall(Max, Max, Max, Max), wall(Min, Max, Min, Min)};
        for (auto *list : {&field->mySand, &field->myHills, &field->myClipart, &field->myRocks})
            *list = {object(1, Max, Max), object(1, Min, Min), object(1, Max - 3, Min + 1)};
        auto sprite = std::make_shared<Sprite>();
        sprite->Image = Picture::create(20, 20);
        sprite->Image->mutableImage().fill(QColor(200, 10, 10));
        field->myMisc = {object(1, Max, Max), object(1, Min, Max)};
        field->sMisc = {sprite, sprite};
        field->sHole->X = Max;
        field->sHole->Y = Max - 5;
        Module1::myTeeBox->StartX = Max - 10;
        Module1::myTeeBox->StartY = Min;
        QCOMPARE(draw(true), expected);
    }

    // A text of blanks still gets its (opaque) box; an empty text none.
    void holeTextBox()
    {
        field->myText = QStringLiteral("   ");
        QImage image = draw(true);
        QCOMPARE(rgb(image, 300, 320), 0xFFFFFFu & qRgb(20, 20, 90));
        QCOMPARE(rgb(image, 299, 330), 0xFFFFFFu & qRgb(1, 100, 2));
        QCOMPARE(rgb(image, 490, 390), 0xFFFFFFu & qRgb(20, 20, 90));

        field->myText = QStringLiteral("A long way round");
        image = draw(true);
        bool lettering = false;
        for (int x = 310; x < 490 && !lettering; ++x)
            for (int y = 325; y < 345 && !lettering; ++y)
                lettering = qGray(rgb(image, x, y)) > 200; // near-white lettering
        QVERIFY(lettering);
    }
};

QTEST_MAIN(tst_MiniHole)
#include "tst_mini_hole.moc"
