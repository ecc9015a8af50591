#pragma once
// The 3-D cube between two holes: the picture on screen is one face of a cube,
// the next picture its neighbouring face, and the cube turns a quarter turn
// until the new face looks straight at the viewer.
//
// Mod3D works on a Scene3D (the game window's CubeView). Scene units: one unit
// is one picture pixel at a fit scale of 1.0; x right, y up, z towards the
// viewer; the pictures' plane is z = 0 and the camera stands on the z axis.
#include "views/CubeView.h"
#include "platform/Picture.h"

#include <QImage>
#include <QSize>
#include <functional>

class Mod3D
{
public:
    explicit Mod3D(Scene3D &view);

    // The face showing the picture on screen, and the face that turns in
    // during a transition. Both stay in the view's Objects until replaced.
    Object3DPtr FaceObject;
    Object3DPtr SideObject;

    // Shows `pic` alone, unrotated at the origin and filling the view; places
    // the camera, sets the far plane and renders. The side face of an earlier
    // turn is taken out of the scene, so only `pic` can show.
    void SetFrontFace(const PicturePtr &pic);

    // Turns from `fromPic` to `toPic` in `seconds`, rendering as fast as the
    // view allows and taking the angle from Clock::instance(); returns with
    // `toPic` filling the view. direction: 0 the new face comes from the left,
    // 1 from the right, 2 from below, 3 from above; any other value keeps
    // `fromPic` on screen for the duration. edgeOnPlane keeps the faces' shared
    // edge in the pictures' plane. seconds <= 0 draws the final frame at once.
    // Sizes are taken from fromPic.
    void Run(const PicturePtr &fromPic, const PicturePtr &toPic, int direction, bool edgeOnPlane,
             double seconds);

    struct Fit
    {
        double scale;
        double distance; // of the camera from the pictures' plane
    };
    // The camera distance at which a picture of this size fills the view.
    static Fit fitFor(int pictureWidth, int pictureHeight, const Scene3D &view);

    // Places both faces at `degrees` (0 to 90) of the turn; width and height are fromPic's.
    static void pose(Object3D &face, Object3D &side, int direction, bool edgeOnPlane, double degrees,
                     double width, double height);

    // One frame of the turn at `progress` (0 to 1), drawn in a fresh view set
    // up as SetFrontFace and Run set it up: depends on nothing else.
    static QImage frame(const PicturePtr &fromPic, const PicturePtr &toPic, int direction,
                        double progress, bool edgeOnPlane = true, QSize viewSize = QSize(500, 400),
                        double fieldOfView = 50.0);

    // Called once per frame of a turn, so that the caller can let others run
    // (the music keeps its own thread); by default it does nothing.
    static void setYieldHook(std::function<void()> hook);

    Scene3D &view() { return m_view; }

private:
    void placeCamera(const Fit &fit);
    // Steps 1 to 5 of a turn: new faces with the pictures, start orientations.
    void prepareTurn(const PicturePtr &fromPic, const PicturePtr &toPic, int direction);
    static void yieldToOthers();

    Scene3D &m_view;
};
