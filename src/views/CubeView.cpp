/*
 * Renders a scene of flat textured rectangles in software and shows the result in a widget.
 * Scene3D::render walks each object in Objects and culls those whose front normal faces away from
 * the camera. It turns each remaining shape into a camera-space origin plus two per-pixel edge
 * vectors, sorts them far to near, and draws each one through a single projective QTransform. A
 * clip path is used only when a corner leaves the hither–yon slab. Update renders into the kept
 * frame and then calls the listener, which CubeView installs to repaint itself; paintEvent only
 * copies that frame.
 */
#include "views/CubeView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace Orientation3D {

// Returns the unit quaternion for a turn of `radians` about the axis. The axis is normalised here,
// so its length does not matter. A zero, infinite or NaN axis length, or a non-finite angle, gives
// the identity. Example: axis (0,2,0) with radians π gives s = sin(π/2)/2 = 0.5, so the result is
// about (0, 0, 1, 0).
QQuaternion aboutAxis(double axisX, double axisY, double axisZ, double radians)
{
    const double length = std::sqrt(axisX * axisX + axisY * axisY + axisZ * axisZ);
    if (length == 0.0 || !std::isfinite(length) || !std::isfinite(radians))
        return QQuaternion();
    const double s = std::sin(radians / 2.0) / length;
    return QQuaternion(float(std::cos(radians / 2.0)), float(axisX * s), float(axisY * s), float(axisZ * s));
}

// Uses QQuaternion::slerp; position is narrowed to float and passed on unclamped.
QQuaternion between(const QQuaternion &from, const QQuaternion &to, double position)
{
    return QQuaternion::slerp(from, to, float(position));
}

} // namespace Orientation3D

namespace {

struct Vec
{
    double x, y, z;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The rotation matrix of a quaternion, in double precision.
struct Rotation
{
    double m[3][3];

    // Normalises q first, so a non-unit quaternion still gives a pure rotation matrix. A zero or
    // non-finite norm falls back to the identity. Example: w=2, x=y=z=0 normalises to w=1 and
    // gives the identity.
    explicit Rotation(const QQuaternion &q)
    {
        double w = q.scalar(), x = q.x(), y = q.y(), z = q.z();
        const double n = std::sqrt(w * w + x * x + y * y + z * z);
        if (n == 0.0 || !std::isfinite(n)) {
            w = 1.0;
            x = y = z = 0.0;
        } else {
            w /= n;
            x /= n;
            y /= n;
            z /= n;
        }
        m[0][0] = 1 - 2 * (y * y + z * z);
        m[0][1] = 2 * (x * y - w * z);
        m[0][2] = 2 * (x * z + w * y);
        m[1][0] = 2 * (x * y + w * z);
        m[1][1] = 1 - 2 * (x * x + z * z);
        m[1][2] = 2 * (y * z - w * x);
        m[2][0] = 2 * (x * z - w * y);
        m[2][1] = 2 * (y * z + w * x);
        m[2][2] = 1 - 2 * (x * x + y * y);
    }

    // Multiplies v as a column vector by m. The renderer uses it to turn the local +z normal and
    // the texture axes into scene directions.
    Vec apply(Vec v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
};

// One shape ready to draw: camera-space point of texture pixel (u, v) is
// origin + du * u + dv * v.
struct Placed
{
    // Points into the owning object's shape vector, so it stays valid only while that vector is
    // left unchanged during render.
    const QImage *texture;
    Vec origin, du, dv;
    double depth; // of the centre, along the view direction
    // Running count over all objects in traversal order.
    size_t order;
};

// Clips a convex polygon (camera space) to the slab hither <= -z <= yon.
std::vector<Vec> clipToDepth(std::vector<Vec> polygon, double hither, double yon)
{
    // Runs one Sutherland–Hodgman pass. Walking each edge a→b, it keeps a when a is inside and
    // adds the crossing point when the edge changes side, so a convex input stays convex with the
    // same winding. An empty input returns empty, because the loop never runs and so never takes a
    // modulo by zero.
    auto clipPlane = [](const std::vector<Vec> &in, auto inside, auto cross) {
        std::vector<Vec> out;
        for (size_t i = 0; i < in.size(); ++i) {
            const Vec &a = in[i];
            const Vec &b = in[(i + 1) % in.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia)
                out.push_back(a);
            if (ia != ib)
                out.push_back(cross(a, b));
        }
        return out;
    };
    // t is the fraction along a→b where -z equals depth. Example: a at -z=0.5, b at -z=2 and depth
    // 1 give t = 0.5/1.5 = 1/3. The divisor is nonzero because this is called only for edges whose
    // ends lie on opposite sides.
    auto crossAt = [](double depth) {
        return [depth](const Vec &a, const Vec &b) {
            const double t = (depth - (-a.z)) / ((-b.z) - (-a.z));
            return a + (b - a) * t;
        };
    };
    polygon = clipPlane(polygon, [hither](const Vec &p) { return -p.z >= hither; }, crossAt(hither));
    // Nothing survived the near plane, so the far pass is skipped.
    if (polygon.empty())
        return polygon;
    return clipPlane(polygon, [yon](const Vec &p) { return -p.z <= yon; }, crossAt(yon));
}

} // namespace

// A null or empty image adds nothing. With a usable mask, each pixel's alpha is scaled by 255
// minus the mask's grey level; without a mask, the picture's drawable() form is used.
void Object3D::AddShapePictureWithMask(const PicturePtr &image, const PicturePtr &mask, double scale,
                                       int insertPos)
{
    if (!image || image->isNull())
        return;
    Shape shape;
    shape.scale = scale;
    if (mask && !mask->isNull()) {
        // Works in straight ARGB32 so that only alpha changes and colour stays put. The result is
        // premultiplied afterwards, the form every shape texture is kept in.
        QImage texture = image->image().convertToFormat(QImage::Format_ARGB32);
        const QImage &maskImage = mask->image();
        for (int y = 0; y < texture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(texture.scanLine(y));
            for (int x = 0; x < texture.width(); ++x) {
                // Texture pixels outside the mask keep their alpha. Example: a mask grey of 191
                // gives keep = 64, so an opaque alpha of 255 becomes 255·64/255 = 64.
                const int keep = (x < maskImage.width() && y < maskImage.height())
                                     ? 255 - qGray(maskImage.pixel(x, y))
                                     : 255;
                line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) * keep / 255);
            }
        }
        shape.texture = texture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } else {
        shape.texture = image->drawable().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // Any negative position, or one at or past the end, appends. With 3 shapes, insertPos 3 or 7
    // appends, while 1 inserts before the second shape.
    if (insertPos < 0 || size_t(insertPos) >= m_shapes.size())
        m_shapes.push_back(std::move(shape));
    else
        m_shapes.insert(m_shapes.begin() + insertPos, std::move(shape));
}

void Group3D::Append(const Object3DPtr &object)
{
    // Null objects are dropped so render can dereference every item. The same object can be
    // appended twice and is then drawn twice.
    if (object)
        m_items.push_back(object);
}

void Group3D::Remove(const Object3DPtr &object)
{
    if (!object)
        return;
    // Erase–remove drops every copy of the object, not just the first.
    m_items.erase(std::remove(m_items.begin(), m_items.end(), object), m_items.end());
}

bool Group3D::contains(const Object3DPtr &object) const
{
    return object && std::find(m_items.begin(), m_items.end(), object) != m_items.end();
}

// Sizes below 1 are clamped to 1, so the frame and the focal length never rest on a zero height.
Scene3D::Scene3D(int width, int height)
    : m_width(qMax(1, width)), m_height(qMax(1, height))
{
}

void Scene3D::resize(int width, int height)
{
    m_width = qMax(1, width);
    m_height = qMax(1, height);
}

// Reuses the frame's buffer when size and format still match. The listener is called only
// afterwards, so it sees the new frame().
void Scene3D::Update()
{
    render(m_frame);
    if (m_listener)
        m_listener();
}

QImage Scene3D::render() const
{
    QImage target;
    render(target);
    return target;
}

void Scene3D::render(QImage &target) const
{
    // Reallocates only on a size or format change; otherwise the buffer is reused and cleared by
    // the fill below.
    if (target.width() != m_width || target.height() != m_height
        || target.format() != QImage::Format_ARGB32_Premultiplied)
        target = QImage(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
    // An invalid Background colour falls back to black.
    target.fill(Background.isValid() ? Background.rgb() : qRgb(0, 0, 0));

    // Converts to a half angle in radians: 50 degrees gives 50·π/360 ≈ 0.436. Angles at or outside
    // 0..180 degrees, or NaN, leave only the background drawn.
    const double halfFov = FieldOfView * M_PI / 360.0;
    if (!(halfFov > 0.0 && halfFov < M_PI / 2.0))
        return;
    // Pixels per scene unit at unit depth. Example: height 400 and 50 degrees give focal = 200 /
    // tan(0.436) ≈ 200 / 0.466 ≈ 429.
    const double focal = (m_height / 2.0) / std::tan(halfFov);
    const double cx = m_width / 2.0, cy = m_height / 2.0;
    const Vec camera{Camera.Position.X, Camera.Position.Y, Camera.Position.Z};
    // A hither at or below zero is raised to a tiny positive value, because clipped points are
    // divided by their depth later.
    const double hither = qMax(1e-6, Hither);
    const double yon = double(Yon);

    std::vector<Placed> placed;
    size_t order = 0;
    for (const Object3DPtr &object : Objects.items()) {
        const Rotation rotation(object->Orientation);
        const Vec position{object->Position.X, object->Position.Y, object->Position.Z};
        // The normal has unit length, so the cull test below compares the cosine of the viewing
        // angle with 1e-9.
        const Vec normal = rotation.apply({0.0, 0.0, 1.0});
        const Vec toCamera = camera - position;
        // Culled: facing away, or seen exactly edge-on.
        if (dot(normal, toCamera) <= 1e-9 * std::sqrt(dot(toCamera, toCamera)))
            continue;
        for (const Object3D::Shape &shape : object->shapes()) {
            // Empty textures, and scales that are zero, negative or NaN, are skipped.
            if (shape.texture.isNull() || !(shape.scale > 0.0))
                continue;
            const double w = shape.texture.width(), h = shape.texture.height();
            Placed p;
            p.texture = &shape.texture;
            // du steps one texture pixel right and dv one pixel down. Down is -y because scene y
            // points up while image rows grow downward.
            p.du = rotation.apply({shape.scale, 0.0, 0.0});
            p.dv = rotation.apply({0.0, -shape.scale, 0.0});
            // The rotated top-left corner: half the scaled width to the left and half the height
            // up from the centre, then moved into camera space. Example: a 100×60 texture at scale
            // 2, unrotated, puts the origin at (-100, 60, 0) from the object.
            p.origin = rotation.apply({-w / 2.0 * shape.scale, h / 2.0 * shape.scale, 0.0}) + position - camera;
            // Measured at the object's Position, so every shape of one object gets the same depth
            // and keeps its insertion order after the stable sort.
            p.depth = -(position - camera).z;
            p.order = order++;
            placed.push_back(p);
        }
    }
    // Far to near; shapes at the same depth keep their scene order (later on top).
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed &a, const Placed &b) { return a.depth > b.depth; });

    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothTransformation);
    for (const Placed &p : placed) {
        const double w = p.texture->width(), h = p.texture->height();
        // The corners go around the rectangle in order, as the clipper needs for a convex polygon.
        const Vec corners[4] = {p.origin, p.origin + p.du * w, p.origin + p.du * w + p.dv * h,
                                p.origin + p.dv * h};
        // Only shapes with a corner outside the hither–yon slab get a clip path.
        bool allInside = true;
        for (const Vec &c : corners)
            allInside = allInside && -c.z >= hither && -c.z <= yon;
        std::vector<Vec> visible;
        if (!allInside) {
            visible = clipToDepth({corners[0], corners[1], corners[2], corners[3]}, hither, yon);
            // Fewer than three points means nothing of the shape lies inside the slab.
            if (visible.size() < 3)
                continue;
        }
        // Screen position of texture pixel (u, v), in homogeneous coordinates:
        // x*w = focal * X + cx * depth, y*w = -focal * Y + cy * depth, w = depth.
        double m11 = focal * p.du.x - cx * p.du.z, m12 = -focal * p.du.y - cy * p.du.z, m13 = -p.du.z;
        // QTransform maps (u, v) to x = m11·u + m21·v + m31, y = m12·u + m22·v + m32 and w = m13·u
        // + m23·v + m33. The third column therefore holds -z of du, dv and the origin.
        double m21 = focal * p.dv.x - cx * p.dv.z, m22 = -focal * p.dv.y - cy * p.dv.z, m23 = -p.dv.z;
        double m31 = focal * p.origin.x - cx * p.origin.z, m32 = -focal * p.origin.y - cy * p.origin.z,
               m33 = -p.origin.z;
        // Scale so that w is 1 at the texture's origin when it is in front of the camera.
        const double norm = m33 > hither ? m33 : (p.depth > 0.0 ? p.depth : 1.0);
        m11 /= norm; m12 /= norm; m13 /= norm;
        m21 /= norm; m22 /= norm; m23 /= norm;
        m31 /= norm; m32 /= norm; m33 /= norm;
        if (!allInside) {
            QPainterPath clip;
            for (size_t i = 0; i < visible.size(); ++i) {
                // Every clipped vertex has -z ≥ hither > 0, so this divide is defined. Screen y is
                // flipped because scene y points up.
                const double d = -visible[i].z;
                const QPointF s(cx + focal * visible[i].x / d, cy - focal * visible[i].y / d);
                if (i == 0)
                    clip.moveTo(s);
                else
                    clip.lineTo(s);
            }
            clip.closeSubpath();
            painter.setClipPath(clip);
        } else {
            // Switched off so that a clip path left from an earlier shape does not cut this one.
            painter.setClipping(false);
        }
        painter.setTransform(QTransform(m11, m12, m13, m21, m22, m23, m31, m32, m33));
        painter.drawImage(0, 0, *p.texture);
        painter.resetTransform();
    }
}

// The widget is fixed to the scene's initial size. Scene3D::resize later does not change it.
// WA_OpaquePaintEvent stops Qt from erasing before paintEvent.
CubeView::CubeView(QWidget *parent, int width, int height)
    : QWidget(parent), m_scene(width, height)
{
    setFixedSize(width, height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // repaint() paints synchronously, so Scene3D::Update returns only after the widget has painted
    // the new frame. A hidden widget skips the paint.
    m_scene.setUpdateListener([this] {
        if (isVisible())
            repaint();
    });
}

// Before the first Update the frame is null, so the background colour is shown instead.
void CubeView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_scene.frame().isNull())
        painter.fillRect(rect(), m_scene.Background);
    else
        painter.drawImage(0, 0, m_scene.frame());
}
