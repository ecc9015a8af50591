/*
 * Tests the 3D scene renderer and its widget by building flat faces from solid-colour pictures,
 * rendering them and sampling pixels. The camera is placed so a 100-unit-high picture at z = 0
 * exactly fills the 200 x 100 view, so each sampled pixel falls inside or outside a face by a
 * known margin. The cases check that faces are drawn by depth, that faces turned away, beyond the
 * far plane or behind the camera vanish, that a face crossing the camera is cut, that masks hide
 * pixels, that removal works, and that the widget shows each update.
 */
#include "views/CubeView.h"

#include <QtTest>
#include <cmath>

namespace {

PicturePtr solid(int w, int h, QRgb colour)
{
    PicturePtr pic = Picture::create(w, h);
    pic->mutableImage().fill(colour);
    return pic;
}

Object3DPtr face(const PicturePtr &pic, double x, double y, double z)
{
    // Each face is one picture shape with no mask and scale 1.0, placed at the given point.
    auto object = std::make_shared<Object3D>();
    object->AddShapePictureWithMask(pic, nullptr, 1.0);
    object->Position = {x, y, z};
    return object;
}

// A 200 x 100 view whose camera sees a 100-unit-high picture at z = 0 exactly.
Scene3D fittedScene()
{
    Scene3D scene(200, 100);
    scene.FieldOfView = 50.0;
    // Half of the 50-degree field is 25 degrees, so 50 / tan(25°) ≈ 107.2 units puts the
    // half-height of 50 at the edge of the view.
    scene.Camera.Position.Z = 50.0 / std::tan(25.0 * M_PI / 180.0);
    return scene;
}

} // namespace

class TestCubeView : public QObject
{
    Q_OBJECT
private slots:
    void nearerFaceCoversFarther()
    {
        Scene3D scene = fittedScene();
        // Appended near first, far second: drawing order must follow depth.
        scene.Objects.Append(face(solid(200, 100, qRgb(255, 0, 0)), 0, 0, 0));
        // The far face is twice the size at z = -100; if faces were drawn in append order, its
        // green would be painted over the red. Pixels at the centre and at the corner must both
        // stay red, since the near face fills the whole view.
        scene.Objects.Append(face(solid(400, 200, qRgb(0, 255, 0)), 0, 0, -100));
        const QImage image = scene.render();
        QCOMPARE(QColor(image.pixel(100, 50)), QColor(255, 0, 0));
        QCOMPARE(QColor(image.pixel(0, 0)), QColor(255, 0, 0));
    }

    void culledAndClippedFaces_data()
    {
        QTest::addColumn<double>("turnDegrees");
        QTest::addColumn<double>("z");
        QTest::addColumn<int>("yon");
        QTest::addColumn<bool>("shows");
        QTest::newRow("facing the camera") << 0.0 << 0.0 << 1000 << true;
        QTest::newRow("facing away") << 180.0 << 0.0 << 1000 << false;
        QTest::newRow("edge-on") << 90.0 << 0.0 << 1000 << false;
        // The camera sits about 107 units from z = 0, so a face at z = -2000 is about 2107 units
        // away, past a far plane of 1000.
        QTest::newRow("beyond the far plane") << 0.0 << -2000.0 << 1000 << false;
        // A face at z = 500 lies behind the camera at about 107, so nothing of it may show.
        QTest::newRow("behind the camera") << 0.0 << 500.0 << 1000 << false;
    }
    void culledAndClippedFaces()
    {
        QFETCH(double, turnDegrees);
        QFETCH(double, z);
        QFETCH(int, yon);
        QFETCH(bool, shows);
        Scene3D scene = fittedScene();
        scene.Yon = yon;
        Object3DPtr object = face(solid(200, 100, qRgb(255, 255, 0)), 0, 0, z);
        // A turn about the y axis of 180 degrees shows the face's back, and 90 degrees shows only
        // its edge; both must leave the centre pixel without the face's colour.
        object->Orientation = Orientation3D::aboutAxis(0, 1, 0, turnDegrees * M_PI / 180.0);
        scene.Objects.Append(object);
        const QColor centre = QColor(scene.render().pixel(100, 50));
        QCOMPARE(centre == QColor(255, 255, 0), shows);
    }

    // A face that reaches behind the camera is cut at the near plane: the part
    // in front still shows, without a crash or a smeared picture.
    void faceCrossingTheCameraIsClipped()
    {
        Scene3D scene = fittedScene();
        Object3DPtr floor = face(solid(100, 1000, qRgb(0, 0, 255)), 0, -20, 0);
        floor->Orientation = Orientation3D::aboutAxis(1, 0, 0, -M_PI / 2); // lying flat, facing up
        scene.Objects.Append(floor);
        const QImage image = scene.render();
        // Row 95 lies below the middle of the view, where the floor shows. Row 20 lies above it
        // and must stay the black background.
        QCOMPARE(QColor(image.pixel(100, 95)), QColor(0, 0, 255)); // floor below the middle
        QCOMPARE(QColor(image.pixel(100, 20)), QColor(0, 0, 0));   // nothing above it
    }

    void maskAndRemoval()
    {
        Scene3D scene = fittedScene();
        PicturePtr mask = solid(200, 100, qRgb(0, 0, 0));
        mask->mutableImage().fill(Qt::black);
        // Only the right half of the mask (x from 100 to 199) is set to white.
        for (int y = 0; y < 100; ++y)
            for (int x = 100; x < 200; ++x)
                mask->setPixel(x, y, qRgb(255, 255, 255));
        auto object = std::make_shared<Object3D>();
        // Red shows where the mask is black (x = 50) and not where it is white (x = 150).
        object->AddShapePictureWithMask(solid(200, 100, qRgb(255, 0, 0)), mask, 1.0, -1);
        scene.Objects.Append(object);
        // The object still renders after removing nullptr, so removing a pointer not in the list
        // leaves the list unchanged.
        scene.Objects.Remove(nullptr);
        QImage image = scene.render();
        QCOMPARE(QColor(image.pixel(50, 50)), QColor(255, 0, 0));
        QCOMPARE(QColor(image.pixel(150, 50)), QColor(0, 0, 0));
        scene.Objects.Remove(object);
        QCOMPARE(scene.Objects.Count(), 0);
        QCOMPARE(QColor(scene.render().pixel(50, 50)), QColor(0, 0, 0));
    }

    void widgetShowsEachUpdate()
    {
        // The camera distance matches fittedScene, so the same face fills the widget's 200 x 100
        // view; the Update call must reach the widget before grab() reads it.
        CubeView view(nullptr, 200, 100);
        view.scene().Camera.Position.Z = 50.0 / std::tan(25.0 * M_PI / 180.0);
        view.scene().Objects.Append(face(solid(200, 100, qRgb(0, 128, 255)), 0, 0, 0));
        view.show();
        view.scene().Update();
        QCOMPARE(QColor(view.grab().toImage().pixel(100, 50)), QColor(0, 128, 255));
    }
};

QTEST_MAIN(TestCubeView)
#include "tst_cube_view.moc"
