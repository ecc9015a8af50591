#include "game/play/CubeTransition.h"
#include "platform/Services.h"

#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// Smooth, distinct 500 x 400 pictures: every pixel tells where it came from.
PicturePtr gradient(int seed)
{
    PicturePtr pic = Picture::create(500, 400);
    QImage &image = pic->mutableImage();
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 500; ++x)
            image.setPixel(x, y, qRgb((x * 255 / 499 + seed) % 256, y * 255 / 399, seed));
    return pic;
}

PicturePtr solid(QRgb colour)
{
    PicturePtr pic = Picture::create(500, 400);
    pic->mutableImage().fill(colour);
    return pic;
}

// The largest channel difference between two pictures of the same size.
int maxDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

constexpr int kTolerance = 2;

} // namespace

class TestCube : public QObject
{
    Q_OBJECT
private slots:
    void firstAndLastFrames_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("edgeOnPlane");
        QTest::newRow("from the left") << 0 << true;
        QTest::newRow("from the right") << 1 << true;
        QTest::newRow("from below") << 2 << true;
        QTest::newRow("from above") << 3 << true;
        QTest::newRow("about the centre") << 0 << false;
    }
    void firstAndLastFrames()
    {
        QFETCH(int, direction);
        QFETCH(bool, edgeOnPlane);
        const PicturePtr from = gradient(30), to = gradient(200);
        QVERIFY(maxDifference(Mod3D::frame(from, to, direction, 0.0, edgeOnPlane), from->image()) <= kTolerance);
        QVERIFY(maxDifference(Mod3D::frame(from, to, direction, 1.0, edgeOnPlane), to->image()) <= kTolerance);
    }

    // Halfway through, the new picture covers the side it comes from and the
    // old one the side it leaves by.
    void turnsTheRightWay_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPoint>("newSide");
        QTest::addColumn<QPoint>("oldSide");
        QTest::newRow("0") << 0 << QPoint(120, 200) << QPoint(330, 200);
        QTest::newRow("1") << 1 << QPoint(380, 200) << QPoint(170, 200);
        QTest::newRow("2") << 2 << QPoint(250, 300) << QPoint(250, 130);
        QTest::newRow("3") << 3 << QPoint(250, 100) << QPoint(250, 270);
    }
    void turnsTheRightWay()
    {
        QFETCH(int, direction);
        QFETCH(QPoint, newSide);
        QFETCH(QPoint, oldSide);
        const QImage half = Mod3D::frame(solid(qRgb(255, 0, 0)), solid(qRgb(0, 0, 255)), direction, 0.5);
        QCOMPARE(QColor(half.pixel(newSide)), QColor(0, 0, 255));
        QCOMPARE(QColor(half.pixel(oldSide)), QColor(255, 0, 0));
    }

    void faceCentresHalfway()
    {
        Object3D face, side;
        Mod3D::pose(face, side, 0, true, 45.0, 500, 400);
        QCOMPARE(std::round(face.Position.X * 100) / 100, 176.78);
        QCOMPARE(std::round(face.Position.Z * 100) / 100, -176.78);
        QCOMPARE(std::round(side.Position.X * 100) / 100, -176.78);
        QCOMPARE(std::round(side.Position.Z * 100) / 100, -176.78);
        QCOMPARE(face.Position.Y, 0.0);
    }

    // The turn paces itself with the clock: the first frame shows the old
    // picture, the last the new one, and one second of clock time goes by.
    void runPacesWithTheClock()
    {
        Scene3D view;
        Mod3D cube(view);
        const PicturePtr from = gradient(10), to = gradient(90);
        QList<QImage> frames;
        view.setUpdateListener([&] { frames << view.frame(); });
        int yields = 0;
        Mod3D::setYieldHook([&] { ++yields; });
        ManualClock clock(10000); // 10 ms per clock read

        cube.Run(from, to, 1, true, 1.0);
        Mod3D::setYieldHook({});

        QVERIFY(frames.size() > 50);
        QCOMPARE(yields, frames.size() - 1);
        QVERIFY(clock.current >= 1000000);
        QVERIFY(maxDifference(frames.first(), from->image()) <= kTolerance);
        QVERIFY(maxDifference(frames.last(), to->image()) <= kTolerance);
        QCOMPARE(view.Objects.Count(), 2);
    }

    // A turn of no time, a negative one or a frame slower than the whole turn
    // ends with the final frame instead of running on.
    void shortTurnsEndAtOnce_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("clockStep");
        QTest::addColumn<int>("updates");
        QTest::newRow("zero") << 0.0 << qint64(1000) << 1;
        QTest::newRow("negative") << -1.0 << qint64(1000) << 1;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(1000) << 1;
        QTest::newRow("slow frame") << 1.0 << qint64(2000000) << 2;
    }
    void shortTurnsEndAtOnce()
    {
        QFETCH(double, seconds);
        QFETCH(qint64, clockStep);
        QFETCH(int, updates);
        Scene3D view;
        Mod3D cube(view);
        int count = 0;
        view.setUpdateListener([&] { ++count; });
        ManualClock clock(clockStep);
        const PicturePtr to = gradient(77);
        cube.Run(gradient(5), to, 2, true, seconds);
        QCOMPARE(count, updates);
        QVERIFY(maxDifference(view.frame(), to->image()) <= kTolerance);
    }

    void frontFaceFitsTheView()
    {
        Scene3D view;
        Mod3D cube(view);
        PicturePtr black = solid(qRgb(0, 0, 0));
        std::weak_ptr<Object3D> blackFace;
        cube.SetFrontFace(black);
        blackFace = cube.FaceObject;
        QCOMPARE(std::round(view.Camera.Position.Z * 10000) / 10000, 428.9014);
        QCOMPARE(view.Yon, 1072);

        const PicturePtr hole = gradient(50);
        cube.SetFrontFace(hole);
        QCOMPARE(view.Objects.Count(), 1);
        QVERIFY(blackFace.expired());
        QVERIFY(maxDifference(view.frame(), hole->image()) <= kTolerance);
    }

    // After a turn the new front face is the only thing that can show: the
    // last turn's side face (the previous hole) is gone.
    void frontFaceAfterTurnShowsTheFinishedHole()
    {
        Scene3D view;
        Mod3D cube(view);
        cube.SetFrontFace(solid(qRgb(0, 0, 0)));
        ManualClock clock(1000000);
        cube.Run(gradient(1), gradient(2), 0, true, 1.0);
        std::weak_ptr<Object3D> staleSide = cube.SideObject;

        // Its white text box shows white even when white is transparent elsewhere.
        const PicturePtr finished = gradient(180);
        for (int y = 300; y < 360; ++y)
            for (int x = 280; x < 480; ++x)
                finished->setPixel(x, y, qRgb(255, 255, 255));
        finished->setTransparent(1);
        cube.SetFrontFace(finished);
        QVERIFY(staleSide.expired());
        QCOMPARE(view.Objects.Count(), 1);
        QVERIFY(maxDifference(view.frame(), finished->image()) <= kTolerance);
    }
};

QTEST_MAIN(TestCube)
#include "tst_cube.moc"
