/*
 * Animates a quarter turn of a cube between two pictures in a Scene3D. prepareTurn replaces both
 * face objects with new ones carrying the pictures, and pose sets their orientation and position
 * for an angle from 0 to 90 degrees. Run drives pose from the clock until 90 is reached, rendering
 * and calling the yield hook once per frame. fitFor gives the scale and camera distance that both
 * SetFrontFace and the turn use. frame builds its own scene and Mod3D, so it renders one pose
 * without touching the game's view.
 */
#include "game/play/CubeTransition.h"

#include "platform/Services.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRightAngle = 1.5707963267948966;

// A function-local static shared by every Mod3D; setYieldHook replaces it, and yieldToOthers calls
// it only when one is set.
std::function<void()> &yieldHook()
{
    static std::function<void()> hook;
    return hook;
}

// The five orientations a turn starts or ends in: at rest, and a right angle either way about y
// and about x. They are built once, on first use of turns().
struct Turns
{
    QQuaternion rest = Orientation3D::aboutAxis(0, 1, 0, 0.0);
    QQuaternion plusY = Orientation3D::aboutAxis(0, 1, 0, kRightAngle);
    QQuaternion minusY = Orientation3D::aboutAxis(0, 1, 0, -kRightAngle);
    QQuaternion plusX = Orientation3D::aboutAxis(1, 0, 0, kRightAngle);
    QQuaternion minusX = Orientation3D::aboutAxis(1, 0, 0, -kRightAngle);
};

const Turns &turns()
{
    static const Turns t;
    return t;
}

// Cube faces are whole pictures of the field: drawn opaque, whatever their
// white-transparency setting, so no white area turns into the background.
PicturePtr opaque(const PicturePtr &pic)
{
    if (!pic || pic->transparent() == 0)
        return pic;
    return Picture::fromImage(pic->image());
}

Object3DPtr newFace()
{
    auto object = std::make_shared<Object3D>();
    object->NullShader = true;
    return object;
}

} // namespace

Mod3D::Mod3D(Scene3D &view)
    : m_view(view)
{
}

void Mod3D::setYieldHook(std::function<void()> hook)
{
    yieldHook() = std::move(hook);
}

void Mod3D::yieldToOthers()
{
    if (yieldHook())
        yieldHook()();
}

Mod3D::Fit Mod3D::fitFor(int pictureWidth, int pictureHeight, const Scene3D &view)
{
    const double w = pictureWidth, h = pictureHeight;
    const double viewW = view.Width(), viewH = view.Height();
    Fit fit;
    // The scale is w / viewW when the picture is relatively shorter than the view, else 1.0. The
    // distance puts half the picture height at half the field of view: for h 400 and 50 degrees,
    // tan(25°) ≈ 0.466, so 200 / 0.466 ≈ 429, times the scale.
    fit.scale = (h / w < viewH / viewW) ? w / viewW : 1.0;
    fit.distance = (h / 2.0) / std::tan(view.FieldOfView * kPi / 360.0) * fit.scale;
    return fit;
}

void Mod3D::placeCamera(const Fit &fit)
{
    m_view.Camera.Position.Z = fit.distance;
}

void Mod3D::SetFrontFace(const PicturePtr &pic)
{
    if (!pic || pic->isNull())
        return;
    m_view.Objects.Remove(FaceObject);
    // A side face left by the last turn stands at the origin too, facing the
    // camera; it would compete with the new face, so it goes.
    m_view.Objects.Remove(SideObject);
    SideObject.reset();

    FaceObject = newFace();
    m_view.Objects.Append(FaceObject);
    const Fit fit = fitFor(pic->width(), pic->height(), m_view);
    placeCamera(fit);
    // The far plane at two and a half camera distances leaves room behind the picture plane for
    // the faces, which swing back by up to half a picture during a turn.
    m_view.Yon = int(fit.distance * 2.5);
    FaceObject->AddShapePictureWithMask(opaque(pic), nullptr, fit.scale, -1);
    FaceObject->Orientation = Orientation3D::between(turns().rest, turns().rest, 0.0);
    m_view.Update();
}

void Mod3D::prepareTurn(const PicturePtr &fromPic, const PicturePtr &toPic, int direction)
{
    // Both faces are new on every turn; the old objects leave the view first, so only the two new
    // ones remain.
    m_view.Objects.Remove(FaceObject);
    m_view.Objects.Remove(SideObject);
    FaceObject = newFace();
    m_view.Objects.Append(FaceObject);
    SideObject = newFace();
    m_view.Objects.Append(SideObject);

    // Both faces use fromPic's fit, so toPic is drawn at fromPic's scale whatever its own size.
    const Fit fit = fitFor(fromPic->width(), fromPic->height(), m_view);
    placeCamera(fit);
    FaceObject->AddShapePictureWithMask(opaque(fromPic), nullptr, fit.scale, -1);
    // Without toPic, the side face stays an empty object that still turns.
    if (toPic)
        SideObject->AddShapePictureWithMask(opaque(toPic), nullptr, fit.scale, -1);

    const Turns &t = turns();
    FaceObject->Orientation = t.rest;
    // The side face starts a right angle away, on the side the new face comes from; pose turns it
    // back to rest.
    switch (direction) {
    case 0: SideObject->Orientation = t.minusY; break;
    case 1: SideObject->Orientation = t.plusY; break;
    case 2: SideObject->Orientation = t.plusX; break;
    case 3: SideObject->Orientation = t.minusX; break;
    default:
        // Nothing turns: the side face stays edge-on through the middle.
        SideObject->Orientation = t.plusY;
        break;
    }
}

void Mod3D::pose(Object3D &face, Object3D &side, int direction, bool edgeOnPlane, double degrees,
                 double width, double height)
{
    // An unknown direction leaves both faces as prepareTurn set them.
    if (direction < 0 || direction > 3)
        return;
    const Turns &q = turns();
    // Each direction: where the face turns to, where the side comes from, the
    // axis both slide along and whether the face leaves towards its plus side.
    struct Way
    {
        const QQuaternion *faceTo, *sideFrom;
        bool alongX, forward;
    };
    const Way ways[4] = {{&q.plusY, &q.minusY, true, true},
                         {&q.minusY, &q.plusY, true, false},
                         {&q.minusX, &q.plusX, false, true},
                         {&q.plusX, &q.minusX, false, false}};
    const Way &way = ways[direction];
    // r is the angle in radians; t is the fraction of the turn, from 0 to 1, that between
    // interpolates by.
    const double r = degrees * kPi / 180.0;
    const double t = degrees / 90.0;
    const double P = kRightAngle;
    const double length = way.alongX ? width : height;
    face.Orientation = Orientation3D::between(q.rest, *way.faceTo, t);
    side.Orientation = Orientation3D::between(*way.sideFrom, q.rest, t);
    double &faceAt = way.alongX ? face.Position.X : face.Position.Y;
    double &sideAt = way.alongX ? side.Position.X : side.Position.Y;
    // For direction 0 with width 500: at 0 degrees the face is at x 0 and the side at −250; at 45
    // degrees they are at about 177 and −177; at 90 degrees they are at 250 and 0, which puts the
    // side at the origin.
    faceAt = (way.forward ? std::cos(P - r) : std::cos(P + r)) * length / 2.0;
    sideAt = (way.forward ? -std::cos(r) : std::cos(r)) * length / 2.0;
    // Both branches share their endpoints: face z runs from 0 to −length/2 and side z from
    // −length/2 to 0. They differ in between: at 45 degrees with length 500, face z is about −177
    // with edgeOnPlane and about −73 without.
    if (edgeOnPlane) {
        face.Position.Z = -std::cos(P - r) * length / 2.0;
        side.Position.Z = -std::cos(r) * length / 2.0;
    } else {
        face.Position.Z = (std::sin(P - r) - 1.0) * length / 2.0;
        side.Position.Z = (std::sin(r) - 1.0) * length / 2.0;
    }
}

void Mod3D::Run(const PicturePtr &fromPic, const PicturePtr &toPic, int direction, bool edgeOnPlane,
                double seconds)
{
    if (!fromPic || fromPic->isNull())
        return;
    prepareTurn(fromPic, toPic, direction);
    const double width = fromPic->width(), height = fromPic->height();

    // A turn of no time (or a nonsense duration) shows its last frame only.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        pose(*FaceObject, *SideObject, direction, edgeOnPlane, 90.0, width, height);
        m_view.Update();
        yieldToOthers();
        return;
    }

    m_view.Update();
    Clock &clock = Clock::instance();
    // The angle comes from the elapsed microseconds. For 1.5 seconds that is 1,000,000 × 1.5 / 90
    // ≈ 16,667 µs per degree, so 45 degrees is reached after 0.75 s.
    const double start = double(clock.microseconds());
    const double microsecondsPerDegree = 1000000.0 * seconds / 90.0;
    bool done = false;
    while (!done) {
        double a = (double(clock.microseconds()) - start) / microsecondsPerDegree;
        // A clock reading before the start is held at 0 degrees.
        if (a < 0.0)
            a = 0.0;
        // The last frame is drawn at exactly 90 degrees before the loop ends.
        if (a > 90.0) {
            a = 90.0;
            done = true;
        }
        pose(*FaceObject, *SideObject, direction, edgeOnPlane, a, width, height);
        m_view.Update();
        yieldToOthers();
    }
}

QImage Mod3D::frame(const PicturePtr &fromPic, const PicturePtr &toPic, int direction, double progress,
                    bool edgeOnPlane, QSize viewSize, double fieldOfView)
{
    // The scene is its own, so the game's view and faces stay untouched; a missing fromPic renders
    // this empty scene.
    Scene3D scene(viewSize.width(), viewSize.height());
    scene.FieldOfView = fieldOfView;
    if (!fromPic || fromPic->isNull())
        return scene.render();
    Mod3D cube(scene);
    // Yon is set as SetFrontFace sets it, because prepareTurn places the camera but leaves the far
    // plane alone.
    scene.Yon = int(fitFor(fromPic->width(), fromPic->height(), scene).distance * 2.5);
    cube.prepareTurn(fromPic, toPic, direction);
    // A non-finite progress draws the last frame; any other value is clamped to 0 to 1, so 0.5
    // gives 45 degrees.
    const double degrees = std::clamp(std::isfinite(progress) ? progress : 1.0, 0.0, 1.0) * 90.0;
    cube.pose(*cube.FaceObject, *cube.SideObject, direction, edgeOnPlane, degrees, fromPic->width(),
              fromPic->height());
    return scene.render();
}
