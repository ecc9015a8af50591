/*
 * Checks SpriteSurface, a field of attached sprites that composes frames and reports collisions.
 * compose() paints a backdrop, or white when there is none, and then draws the sprites by priority
 * and attach order, leaving pure white undrawn. Update() finds sprites whose drawn pixels overlap
 * across groups 1 and 2, and hands each pair to the collision handler. It also gives frames to a
 * presenter under a clock-driven throttle. The Recorder helper collects the pairs, and each test
 * moves sprites or repaints them and then checks the frames or the pair lists.
 */
#include "platform/SpriteSurface.h"
#include "views/SpriteView.h"

#include <QApplication>
#include <QtTest>
#include <climits>

namespace {

// A w by h picture filled with one colour; the tests pass only non-white colours, so every pixel
// of it is drawn.
PicturePtr solid(int w, int h, QRgb colour)
{
    PicturePtr picture = Picture::create(w, h);
    picture->mutableImage().fill(colour);
    return picture;
}

// Group and priority default to 0; pairOrder shows that a group-0 sprite is drawn but is never
// paired.
SpritePtr sprite(PicturePtr picture, int x, int y, int group = 0, int priority = 0)
{
    auto s = std::make_shared<Sprite>();
    s->Image = std::move(picture);
    s->X = x;
    s->Y = y;
    s->Group = group;
    s->Priority = priority;
    return s;
}

// A white picture with a one-pixel diagonal line from its top-left corner.
PicturePtr diagonal(int size)
{
    PicturePtr picture = Picture::create(size, size);
    // Picture::create starts all white, and white is never drawn (see whiteNeverDrawn), so only
    // the line pixels at (i, i) show or collide.
    for (int i = 0; i < size; ++i)
        picture->setPixel(i, i, qRgb(90, 75, 0));
    return picture;
}

// Records each collision pair in the order the handler is called. The handler captures this, so
// the Recorder must outlive every Update of the surface it is attached to.
struct Recorder
{
    std::vector<std::pair<Sprite *, Sprite *>> pairs;
    void attach(SpriteSurface &surface)
    {
        surface.setCollisionHandler([this](Sprite *a, Sprite *b) { pairs.emplace_back(a, b); });
    }
};

} // namespace

class TestSpriteSurface : public QObject
{
    Q_OBJECT
private slots:
    void drawOrder()
    {
        SpriteSurface surface(20, 10);
        surface.setBackdrop(solid(20, 10, qRgb(0, 128, 0)));
        // Low covers columns 0 to 3 and high covers 2 to 5. Column 3 lies in both, and high's
        // priority 9 beats low's 5 even though high is attached first.
        auto low = sprite(solid(4, 4, qRgb(255, 0, 0)), 0, 0, 0, 5);
        auto high = sprite(solid(4, 4, qRgb(0, 0, 255)), 2, 0, 0, 9);
        // The two tie sprites share priority 1 and overlap on columns 12 and 13, where only attach
        // order decides.
        auto tieFirst = sprite(solid(4, 4, qRgb(10, 10, 10)), 10, 0, 0, 1);
        auto tieSecond = sprite(solid(4, 4, qRgb(20, 20, 20)), 12, 0, 0, 1);
        // Attached out of priority order: priority decides, then attach order.
        surface.Attach(high);
        surface.Attach(low);
        surface.Attach(tieFirst);
        surface.Attach(tieSecond);
        const QImage frame = surface.compose();
        QCOMPARE(frame.size(), QSize(20, 10));
        QCOMPARE(frame.pixel(1, 1), qRgb(255, 0, 0));   // low only
        QCOMPARE(frame.pixel(3, 1), qRgb(0, 0, 255));   // high over low
        QCOMPARE(frame.pixel(12, 1), qRgb(20, 20, 20)); // later of a tie on top
        QCOMPARE(frame.pixel(18, 8), qRgb(0, 128, 0));  // backdrop
        QCOMPARE(frame.pixel(11, 1), qRgb(10, 10, 10));

        // Re-attaching keeps the place; closing and attaching again moves it last.
        surface.Attach(tieFirst);
        // Attaching a sprite that is already on this surface neither adds a copy nor moves it to
        // the end, so column 12 stays with tieSecond.
        QCOMPARE(surface.sprites().size(), size_t(4));
        QCOMPARE(surface.compose().pixel(12, 1), qRgb(20, 20, 20));
        // Close detaches the sprite, so column 10, which only tieFirst covered, falls back to the
        // backdrop.
        tieFirst->Close();
        QVERIFY(!tieFirst->attached());
        QCOMPARE(surface.compose().pixel(10, 1), qRgb(0, 128, 0));
        // Attached afresh, tieFirst now comes after tieSecond and wins column 12.
        surface.Attach(tieFirst);
        QCOMPARE(surface.compose().pixel(12, 1), qRgb(10, 10, 10));
    }

    void whiteNeverDrawn_data()
    {
        QTest::addColumn<int>("transparent");
        QTest::newRow("opaque picture") << 0;
        QTest::newRow("white-transparent picture") << 1;
    }
    void whiteNeverDrawn()
    {
        QFETCH(int, transparent);
        SpriteSurface surface(10, 10);
        surface.setBackdrop(solid(10, 10, qRgb(0, 100, 0)));
        PicturePtr picture = Picture::create(5, 5); // white
        picture->setPixel(2, 2, qRgb(1, 2, 3));
        picture->setPixel(3, 3, qRgb(254, 255, 255)); // near-white is drawn
        // Both rows expect the same frame: pure white stays undrawn whatever setTransparent is
        // given, while (254, 255, 255) is drawn as a colour.
        picture->setTransparent(transparent);
        surface.Attach(sprite(picture, 0, 0));
        const QImage frame = surface.compose();
        QCOMPARE(frame.pixel(0, 0), qRgb(0, 100, 0));
        QCOMPARE(frame.pixel(2, 2), qRgb(1, 2, 3));
        QCOMPARE(frame.pixel(3, 3), qRgb(254, 255, 255));
    }

    void noBackdropAndOffField()
    {
        SpriteSurface surface(10, 10);
        // This sprite spans columns -2 to 1 and rows 8 to 11. Only columns 0 and 1 of rows 8 and 9
        // lie on the field, so (1, 9) is drawn and (2, 9) is not.
        surface.Attach(sprite(solid(4, 4, qRgb(5, 5, 5)), -2, 8));
        // At the int limits the sprite lies wholly off the field and must leave every checked
        // pixel untouched.
        surface.Attach(sprite(solid(4, 4, qRgb(5, 5, 5)), INT_MAX, INT_MIN));
        surface.Attach(std::make_shared<Sprite>()); // no picture
        const QImage frame = surface.compose();
        QCOMPARE(frame.pixel(5, 5), qRgb(255, 255, 255));
        QCOMPARE(frame.pixel(1, 9), qRgb(5, 5, 5));
        QCOMPARE(frame.pixel(2, 9), qRgb(255, 255, 255));
    }

    void pairOrder()
    {
        SpriteSurface surface;
        Recorder recorder;
        recorder.attach(surface);
        // Same-group overlaps, such as cup with wall and ball with outPipe, give no pair; neither
        // do group-0 or picture-less sprites.
        auto cup = sprite(solid(10, 10, qRgb(0, 0, 0)), 100, 100, 2, 2);
        auto ball = sprite(solid(8, 8, qRgb(200, 200, 200)), 104, 104, 1, 10);
        auto wall = sprite(solid(30, 3, qRgb(90, 75, 0)), 90, 108, 2, -1);
        auto rock = sprite(solid(5, 5, qRgb(50, 50, 50)), 108, 100, 2, -1);
        auto sameGroup = sprite(solid(20, 20, qRgb(1, 1, 1)), 100, 100, 2, -2);
        auto noGroup = sprite(solid(20, 20, qRgb(1, 1, 1)), 100, 100, 0, 0);
        auto noPicture = sprite(nullptr, 100, 100, 2, 0);
        auto outPipe = sprite(solid(10, 10, qRgb(3, 3, 3)), 100, 100, 1, -3);
        for (const auto &s : {cup, ball, wall, rock, sameGroup, noGroup, noPicture, outPipe})
            surface.Attach(s);
        surface.Update();
        // Each pair comes once, with the later-attached sprite first. The list is ordered by that
        // sprite's attach position and then by the earlier one's, not by priority. For example,
        // ball (104..111) meets rock (108..112 by 100..104) only on row 104.
        const std::vector<std::pair<Sprite *, Sprite *>> expected {
            {ball.get(), cup.get()},
            {wall.get(), ball.get()},
            {rock.get(), ball.get()},
            {sameGroup.get(), ball.get()},
            {outPipe.get(), cup.get()},
            {outPipe.get(), wall.get()},
            {outPipe.get(), rock.get()},
            {outPipe.get(), sameGroup.get()},
        };
        QCOMPARE(recorder.pairs, expected);
    }

    void pixelPreciseOverlap_data()
    {
        QTest::addColumn<int>("ballX");
        QTest::addColumn<int>("ballY");
        QTest::addColumn<bool>("hit");
        // The wall is a diagonal line in a 60 x 60 box at (100, 100); the ball is 4 x 4.
        QTest::newRow("inside the box, off the line") << 140 << 105 << false;
        QTest::newRow("on the line") << 128 << 128 << true;
        QTest::newRow("corner pixel on the line") << 96 << 96 << false; // ball covers 96..99: box not reached
        // A ball covering 97..100 reaches the line's first pixel, (100, 100).
        QTest::newRow("touching the first pixel") << 97 << 97 << true;
        QTest::newRow("last pixel") << 159 << 159 << true;
        QTest::newRow("past the box") << 160 << 160 << false;
        // Here x runs 131..134 and y runs 126..129, so every x is larger than every y and no (i,
        // i) pixel is covered.
        QTest::newRow("beside the line by one") << 131 << 126 << false;
    }
    void pixelPreciseOverlap()
    {
        QFETCH(int, ballX);
        QFETCH(int, ballY);
        QFETCH(bool, hit);
        SpriteSurface surface;
        Recorder recorder;
        recorder.attach(surface);
        auto ball = sprite(solid(4, 4, qRgb(200, 200, 200)), ballX, ballY, 1, 10);
        auto wall = sprite(diagonal(60), 100, 100, 2, -1);
        surface.Attach(ball);
        surface.Attach(wall);
        surface.Update();
        // The static overlaps() gives the same answer as the pair Update reports, without needing
        // a handler.
        QCOMPARE(recorder.pairs.size(), size_t(hit ? 1 : 0));
        QCOMPARE(SpriteSurface::overlaps(*ball, *wall), hit);
    }

    void wideMasks()
    {
        // Rows longer than one mask word and offsets that straddle words.
        SpriteSurface surface;
        Recorder recorder;
        recorder.attach(surface);
        PicturePtr line = Picture::create(200, 3);
        // The black pixel lands at surface x 157 (7 + 150) on row 51. A 2-wide ball at 155 covers
        // 155..156 and misses; at 156 it covers 157 and hits; at 158 it misses again, so the count
        // stays 1.
        line->setPixel(150, 1, qRgb(0, 0, 0));
        auto wall = sprite(line, 7, 50, 2);
        auto ball = sprite(solid(2, 2, qRgb(9, 9, 9)), 155, 50, 1);
        surface.Attach(wall);
        surface.Attach(ball);
        surface.Update();
        QCOMPARE(recorder.pairs.size(), size_t(0));
        ball->X = 156;
        surface.Update();
        QCOMPARE(recorder.pairs.size(), size_t(1));
        ball->X = 158;
        surface.Update();
        QCOMPARE(recorder.pairs.size(), size_t(1));
    }

    void repaintedPictureChangesMask()
    {
        SpriteSurface surface;
        Recorder recorder;
        recorder.attach(surface);
        PicturePtr picture = Picture::create(10, 10);
        auto object = sprite(picture, 0, 0, 2);
        auto ball = sprite(solid(2, 2, qRgb(9, 9, 9)), 4, 4, 1);
        surface.Attach(ball);
        surface.Attach(object);
        surface.Update();
        QCOMPARE(recorder.pairs.size(), size_t(0));
        // Painting a pixel in place, without a new picture, is seen by the next Update: the ball
        // at 4..5 now meets (5, 5).
        picture->setPixel(5, 5, qRgb(0, 0, 0));
        surface.Update();
        QCOMPARE(recorder.pairs.size(), size_t(1));
        // A fresh all-white picture replaces the mask as well, so no new pair is reported.
        object->Image = Picture::create(10, 10);
        surface.Update();
        QCOMPARE(recorder.pairs.size(), size_t(1));
        // With the ball moved off, (5, 5) is white, because the black pixel left along with the
        // replaced picture.
        ball->X = 50;
        QCOMPARE(surface.compose().pixel(5, 5), qRgb(255, 255, 255));
    }

    void reentrantUpdate()
    {
        SpriteSurface surface;
        auto ball = sprite(solid(4, 4, qRgb(9, 9, 9)), 10, 10, 1, 10);
        auto first = sprite(solid(10, 10, qRgb(1, 1, 1)), 5, 5, 2);
        auto second = sprite(solid(10, 10, qRgb(2, 2, 2)), 5, 5, 2);
        auto third = sprite(solid(10, 10, qRgb(3, 3, 3)), 5, 5, 2);
        for (const auto &s : {ball, first, second, third})
            surface.Attach(s);
        std::vector<Sprite *> seen;
        int depth = 0;
        // The first argument is the later-attached sprite, so first, second and third each arrive
        // paired with the ball.
        surface.setCollisionHandler([&](Sprite *object, Sprite *) {
            seen.push_back(object);
            if (object == first.get() && depth == 0) {
                // Move the ball away, close a sprite, add one, and update again.
                ball->X = 300;
                third->Close();
                surface.Attach(sprite(solid(4, 4, qRgb(4, 4, 4)), 300, 10, 2));
                ++depth;
                surface.Update();
                --depth;
            }
        });
        surface.Update();
        // The inner update saw the ball's new place (one pair with the new
        // sprite); the outer one went on through its own snapshot.
        QCOMPARE(seen.size(), size_t(4));
        QCOMPARE(seen[0], first.get());
        QVERIFY(seen[1] != first.get() && seen[1] != second.get() && seen[1] != third.get());
        // Second and third still come, though the ball had moved off them and third was closed
        // inside the handler, so the outer pass does not recheck its pairs.
        QCOMPARE(seen[2], second.get());
        QCOMPARE(seen[3], third.get());
    }

    void closingLastReferenceDuringDispatch()
    {
        SpriteSurface surface;
        auto ball = sprite(solid(4, 4, qRgb(9, 9, 9)), 10, 10, 1);
        surface.Attach(ball);
        std::weak_ptr<Sprite> watch;
        {
            auto object = sprite(solid(10, 10, qRgb(1, 1, 1)), 5, 5, 2);
            watch = object;
            surface.Attach(object);
        }
        int calls = 0;
        surface.setCollisionHandler([&](Sprite *object, Sprite *) {
            ++calls;
            object->Close(); // the surface held the only reference
            object->X = 1;   // still alive until the pass ends
        });
        surface.Update();
        // The ball at 10..13 lies inside the object's 5..14, and the pair comes once even though
        // the handler closes the object.
        QCOMPARE(calls, 1);
        QVERIFY(watch.expired());
    }

    void presentationThrottle()
    {
        SpriteSurface surface(10, 10);
        int64_t now = 0;
        surface.setFrameClock([&] { return now; });
        int frames = 0;
        surface.setPresenter([&](const QImage &frame) {
            ++frames;
            QCOMPARE(frame.size(), QSize(10, 10));
        });
        // The first Update presents. One 5000 later is held back and one 17000 after the first
        // presents, so the throttle interval lies between the two; Present() draws whatever the
        // clock says.
        surface.Update();
        QCOMPARE(frames, 1);
        now += 5000;
        surface.Update();
        QCOMPARE(frames, 1);
        now += 12000;
        surface.Update();
        QCOMPARE(frames, 2);
        surface.Present();
        QCOMPARE(frames, 3);
    }

    // The idle update draws only a field that looks different from the last
    // frame presented: a move, a new picture, pixels changed in place, or a
    // change the throttle held back.
    void idleUpdatePresentsOnlyChanges()
    {
        SpriteSurface surface(10, 10);
        int64_t now = 0;
        surface.setFrameClock([&] { return now; });
        int frames = 0;
        surface.setPresenter([&](const QImage &) { ++frames; });
        auto dot = sprite(solid(2, 2, qRgb(7, 8, 9)), 3, 3);
        surface.Attach(dot);
        const auto idle = [&] {
            now += 63000;
            surface.Update(SpriteSurface::Presentation::WhenChanged);
        };
        // The first idle update presents because nothing has been presented yet; the second, with
        // nothing changed, does not, even though 63000 have passed.
        idle();
        QCOMPARE(frames, 1);
        idle();
        QCOMPARE(frames, 1);
        dot->X = 4;
        idle();
        QCOMPARE(frames, 2);
        dot->Image->mutableImage().fill(qRgb(1, 2, 3));
        idle();
        QCOMPARE(frames, 3);
        // A new picture counts as a change even though its pixels match the old one's.
        dot->Image = solid(2, 2, qRgb(1, 2, 3));
        idle();
        QCOMPARE(frames, 4);
        // A move the throttle skipped is still drawn by the next idle update.
        dot->Y = 5;
        now += 1000;
        // Only 1000 after the last frame, this throttled Update skips the move, so the next idle
        // update must present it.
        surface.Update();
        QCOMPARE(frames, 4);
        idle();
        QCOMPARE(frames, 5);
        idle();
        QCOMPARE(frames, 5);
    }

    void viewShowsFramesHidden()
    {
        SpriteSurface surface(30, 20);
        // With an interval of 0, each Update below reaches the view without the clock moving.
        surface.setPresentInterval(0);
        auto dot = sprite(solid(2, 2, qRgb(7, 8, 9)), 3, 3);
        surface.Attach(dot);
        {
            SpriteView view(&surface);
            QCOMPARE(view.size(), QSize(30, 20));
            // Constructing the view installs it as the surface's presenter and sizes it to the
            // surface.
            QVERIFY(surface.hasPresenter());
            surface.Update();
            // The view keeps the frames it is given even before it is shown.
            QCOMPARE(view.frame().pixel(3, 3), qRgb(7, 8, 9));
            view.show();
            dot->X = 10;
            surface.Update();
            QCOMPARE(view.frame().pixel(10, 3), qRgb(7, 8, 9));
            QCOMPARE(view.grab().toImage().pixel(10, 3), qRgb(7, 8, 9));
        }
        // Destroying the view removes the presenter, and a later Update runs without one.
        QVERIFY(!surface.hasPresenter());
        surface.Update();
    }

    void surfaceGoesFirst()
    {
        auto s = sprite(solid(2, 2, qRgb(1, 1, 1)), 0, 0);
        {
            SpriteSurface surface;
            surface.Attach(s);
            QVERIFY(s->attached());
        }
        // A surface destroyed first detaches its sprites, so this sprite is free to go elsewhere.
        QVERIFY(!s->attached());
        s->Close();
        SpriteSurface a, b;
        a.Attach(s);
        // A sprite sits on one surface at a time: attaching it to b takes it off a.
        b.Attach(s);
        QVERIFY(a.sprites().empty());
        QCOMPARE(s->surface(), &b);
    }
};

QTEST_MAIN(TestSpriteSurface)
#include "tst_sprite_surface.moc"
