#pragma once
// A small software 3-D view for flat picture shapes.
//
// The scene uses x to the right, y upwards and z towards the viewer. The
// camera stands at Camera.Position and looks along -z; a shape is a flat
// rectangle centred on its object's Position, turned by its Orientation, and
// drawn in perspective with QPainter (one projective QTransform per shape).
// Shapes that face away from the camera are culled, the rest are drawn far to
// near. Nothing is lit: every shape shows its picture's own colours.
#include "platform/Picture.h"

#include <QColor>
#include <QImage>
#include <QQuaternion>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

struct Vector3D
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// Orientation helpers over QQuaternion (right-hand rule: a positive angle about
// y turns +z towards +x, about x it turns +y towards +z).
namespace Orientation3D {
QQuaternion aboutAxis(double axisX, double axisY, double axisZ, double radians);
// The turn `position` (0..1) of the way from `from` to `to`: 0 gives from, 1 gives to.
QQuaternion between(const QQuaternion &from, const QQuaternion &to, double position);
}

class Object3D
{
public:
    struct Shape
    {
        QImage texture; // premultiplied ARGB, mask applied
        double scale = 1.0;
    };

    // Kept for the scene's interface; every shape is drawn unlit.
    bool NullShader = false;
    Vector3D Position;
    QQuaternion Orientation; // identity: upright, facing the camera

    // Adds a flat rectangle showing the whole picture, image size x scale scene
    // units, centred on Position. Where `mask` is given, its white leaves the
    // picture out (black keeps it); without one the picture's own transparency
    // setting applies. insertPos -1 appends, otherwise inserts before that shape.
    void AddShapePictureWithMask(const PicturePtr &image, const PicturePtr &mask, double scale,
                                 int insertPos = -1);
    const std::vector<Shape> &shapes() const { return m_shapes; }

private:
    std::vector<Shape> m_shapes;
};
using Object3DPtr = std::shared_ptr<Object3D>;

class Group3D
{
public:
    void Append(const Object3DPtr &object);
    // Removing nullptr or an object that is not in the group does nothing.
    void Remove(const Object3DPtr &object);
    int Count() const { return int(m_items.size()); }
    const Object3DPtr &Item(int index) const { return m_items.at(size_t(index)); }
    bool contains(const Object3DPtr &object) const;
    const std::vector<Object3DPtr> &items() const { return m_items; }

private:
    std::vector<Object3DPtr> m_items;
};

struct Camera3D
{
    Vector3D Position{0.0, 0.0, 500.0};
};

class Scene3D
{
public:
    explicit Scene3D(int width = 500, int height = 400);

    Camera3D Camera;
    double FieldOfView = 50.0; // vertical angle of view, degrees
    int Yon = 100000;          // far clipping distance from the camera
    double Hither = 1.0;       // near clipping distance from the camera
    QColor Background = Qt::black;
    bool smoothTransformation = true;
    Group3D Objects;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void resize(int width, int height);

    // Renders the scene into frame() and tells the listener (the widget) at once.
    void Update();
    const QImage &frame() const { return m_frame; }
    void setUpdateListener(std::function<void()> listener) { m_listener = std::move(listener); }

    // Renders the scene into `target` (resized to the view when needed); does
    // not touch frame().
    void render(QImage &target) const;
    QImage render() const;

private:
    int m_width;
    int m_height;
    QImage m_frame;
    std::function<void()> m_listener;
};

// The widget that shows a Scene3D; Update() on its scene repaints it at once.
class CubeView : public QWidget
{
public:
    explicit CubeView(QWidget *parent = nullptr, int width = 500, int height = 400);
    Scene3D &scene() { return m_scene; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Scene3D m_scene;
};
