#pragma once
// A small vocabulary for laying out the holes of the built-in courses: a hole
// is its par, tee, cup, walls, placed objects and a line of text, written as
//
//   hole(3, "Around the corner.")
//       .tee(60, 40).cup(425, 250)
//       .outline({{20, 20}, {170, 20}, ...})
//       .rock(Stump, 230, 120)
//       .art(Castle, 260, 60);
//
// Points are field pixels (500 x 400); an object's point is its picture's
// top-left corner, the tee's the corner of the tee mat. The bottom-right
// 200 x 80 of the field (x 300 and up, y 320 and up) holds the hole's text
// box, so nothing is placed there.
#include <QLine>
#include <QList>
#include <QPoint>
#include <QString>
#include <initializer_list>

namespace Art::CourseParts {

// Hard hazards
enum Rock { Boulder = 1, Rock2 = 2, BrickH = 3, BrickV = 4, Stump = 5, LogH = 6, LogV = 7, BridgeV = 8, BridgeH = 9 };
// Soft hazards: three sand traps, a bush and a pond
enum Soft { SandA = 1, SandB = 2, SandC = 3, Bush = 4, Pond = 5 };
// Hills, named by the way the ball rolls down them
enum Slope { North = 1, South = 2, East = 3, West = 4, NorthEast = 5, SouthEast = 6, SouthWest = 7, NorthWest = 8 };
// Animated objects
enum Thing { Spinner = 1, Fountain = 2, Kicker = 3, Gopher = 4, PipeIn = 5, PipeOut = 6, LaserPost = 7, LaserBox = 8 };
// Decorations
enum Picture {
    Flytrap = 1, Chimp, Cactus, Elephant, Moose, BearPaw, GopherStatue, CowSkull, Tree, Pine, Leaf, Hippo, Buffalo,
    Lion, Castle, Windmill
};

struct Placed
{
    int shape;
    QPoint at;
};

struct Hole
{
    int par = 3;
    QString text;
    QPoint teePoint;
    QPoint cupPoint;
    QList<QLine> walls;
    QList<Placed> rocks, sands, hills, things, pictures;

    Hole &tee(int x, int y) { teePoint = {x, y}; return *this; }
    Hole &cup(int x, int y) { cupPoint = {x, y}; return *this; }
    // A closed ring of walls through the corners, in order.
    Hole &outline(std::initializer_list<QPoint> corners);
    // An open run of walls through the points, in order.
    Hole &fence(std::initializer_list<QPoint> points);
    Hole &wall(int x1, int y1, int x2, int y2) { walls << QLine(x1, y1, x2, y2); return *this; }
    Hole &rock(Rock kind, int x, int y) { rocks << Placed {kind, {x, y}}; return *this; }
    Hole &sand(Soft kind, int x, int y) { sands << Placed {kind, {x, y}}; return *this; }
    Hole &hill(Slope kind, int x, int y) { hills << Placed {kind, {x, y}}; return *this; }
    Hole &thing(Thing kind, int x, int y) { things << Placed {kind, {x, y}}; return *this; }
    Hole &art(Picture kind, int x, int y) { pictures << Placed {kind, {x, y}}; return *this; }
};

inline Hole hole(int par, const char *text)
{
    Hole h;
    h.par = par;
    h.text = QString::fromUtf8(text);
    return h;
}

QList<Hole> standardCourse();
QList<Hole> proCourse();

}
