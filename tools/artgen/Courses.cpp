// The two built-in courses: simple 18-hole documents of the game's course
// format (version 2), written without whitespace between elements.
#include "Generators.h"

#include <QFile>
#include <QLine>
#include <QList>
#include <QPoint>

namespace Art {

namespace {

struct Item { int shape; int x; int y; };

struct Hole
{
    int par;
    QPoint cup;
    QPoint tee;
    QList<QLine> walls;
    QList<Item> rocks, sands, hills, misc, clipart;
    QString text;
};

// Hard hazards
enum { Rock = 1, RoundRock = 2, BrickH = 3, BrickV = 4, Stump = 5, LogH = 6, LogV = 7, BridgeV = 8, BridgeH = 9 };
// Soft hazards
enum { SandA = 1, SandB = 2, SandC = 3, Bush = 4, Pond = 5 };
// Hills (the side the ball rolls towards)
enum { North = 1, South = 2, East = 3, West = 4, NorthEast = 5, SouthEast = 6, SouthWest = 7, NorthWest = 8 };
// Animated objects
enum { Spinner = 1, Water = 2, Kicker = 3, Gopher = 4, PipeIn = 5, PipeOut = 6, LaserPost = 7, LaserBox = 8 };
// Clipart
enum { Flytrap = 1, Chimp, Cactus, Elephant, Moose, BearPaw, GopherArt, CowSkull, Tree, Pine, Leaf, Hippo, Buffalo,
       Lion, Castle, Windmill };

QList<QLine> chain(std::initializer_list<QPoint> points)
{
    QList<QLine> lines;
    const QList<QPoint> v(points);
    for (int i = 0; i < v.size(); ++i)
        lines << QLine(v[i], v[(i + 1) % v.size()]);
    return lines;
}

const QList<QLine> square = chain({{0, 0}, {492, 0}, {492, 392}, {0, 392}});
const QList<QLine> lShape = chain({{0, 0}, {0, 392}, {492, 392}, {492, 225}, {200, 225}, {200, 0}});
const QList<QLine> diamond = chain({{250, 0}, {50, 200}, {250, 392}, {450, 200}});
const QList<QLine> tallRect = chain({{150, 0}, {350, 0}, {350, 392}, {150, 392}});
const QList<QLine> wideRect = chain({{0, 100}, {492, 100}, {492, 300}, {0, 300}});

QString point(int x, int y) { return QString::number(x) + u',' + QString::number(y); }

QString escaped(const QString &text)
{
    QString out = text;
    out.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    return out;
}

QString items(const char *container, const char *item, const QList<Item> &list)
{
    QString out = QStringLiteral("<%1>").arg(QLatin1String(container));
    for (const Item &i : list)
        out += QStringLiteral("<%1><Shape>%2</Shape><Position>%3</Position></%1>")
                   .arg(QLatin1String(item)).arg(i.shape).arg(point(i.x, i.y));
    return out + QStringLiteral("</%1>").arg(QLatin1String(container));
}

QString holeXml(const Hole &h)
{
    QString out = QStringLiteral("<Hole><Par>%1</Par><HoleXY>%2</HoleXY><Tee>%3</Tee><Boards>")
                      .arg(h.par).arg(point(h.cup.x(), h.cup.y()), point(h.tee.x(), h.tee.y()));
    for (const QLine &w : h.walls)
        out += QStringLiteral("<Board><Start>%1</Start><End>%2</End></Board>").arg(point(w.x1(), w.y1()), point(w.x2(), w.y2()));
    out += QStringLiteral("</Boards>");
    out += items("Rocks", "Rock", h.rocks);
    out += items("Sands", "Sand", h.sands);
    out += items("Hills", "Hill", h.hills);
    out += items("Misc", "Misc", h.misc);
    out += items("Clipart", "Clipart", h.clipart);
    out += QStringLiteral("<Text><Text><Text>%1</Text></Text></Text></Hole>").arg(escaped(h.text));
    return out;
}

QString courseXml(const QString &name, const QList<Hole> &holes)
{
    QString out = QStringLiteral("<VMKDeze><CourseName>%1</CourseName><Holes>").arg(escaped(name));
    for (const Hole &h : holes)
        out += holeXml(h);
    return out + QStringLiteral("</Holes><BestScore><Name>Unknown</Name><Score>1800</Score><Date>2/11/1973</Date>"
                                "</BestScore><Version>2</Version></VMKDeze>");
}

const QPoint westTee(40, 180);
const QPoint eastCup(440, 195);

QList<Hole> standardCourse()
{
    return {
        {2, eastCup, westTee, square, {}, {}, {}, {}, {{Windmill, 400, 12}}, QStringLiteral("Welcome to Quillmere! A straight putt to start.")},
        {3, eastCup, westTee, square, {}, {{SandA, 215, 175}}, {}, {}, {}, QStringLiteral("Mind the sand trap.")},
        {2, {430, 320}, {40, 50}, square, {{Rock, 200, 140}, {RoundRock, 300, 240}}, {}, {}, {}, {}, QStringLiteral("A stroll through the rock garden.")},
        {3, {420, 300}, {60, 40}, lShape, {}, {}, {}, {}, {{Tree, 300, 60}}, QStringLiteral("Around the corner.")},
        {2, eastCup, westTee, square, {}, {}, {{East, 200, 160}}, {}, {}, QStringLiteral("Downhill all the way.")},
        {3, eastCup, westTee, square, {{BrickV, 245, 80}, {BrickV, 245, 280}}, {}, {}, {}, {}, QStringLiteral("Through the brick gate.")},
        {3, eastCup, westTee, square, {}, {{Pond, 220, 170}}, {}, {}, {{Hippo, 60, 300}}, QStringLiteral("Steer clear of the pond.")},
        {3, eastCup, westTee, square, {}, {}, {}, {{Spinner, 230, 180}}, {}, QStringLiteral("The spinner adds a twist.")},
        {2, {450, 195}, {30, 180}, wideRect, {{BridgeH, 200, 173}}, {{Pond, 220, 110}, {Pond, 220, 232}}, {}, {}, {}, QStringLiteral("Cross the bridge.")},
        {3, eastCup, westTee, square, {{LogH, 170, 120}, {LogV, 330, 220}}, {}, {}, {}, {{Moose, 60, 40}}, QStringLiteral("Logs on the lawn.")},
        {2, {370, 195}, {110, 180}, diamond, {}, {}, {}, {}, {}, QStringLiteral("A diamond in the rough.")},
        {3, eastCup, westTee, square, {}, {}, {}, {{Kicker, 230, 180}}, {}, QStringLiteral("The kicker sends you flying.")},
        {2, eastCup, westTee, square, {}, {}, {}, {{Gopher, 240, 190}}, {{GopherArt, 90, 320}}, QStringLiteral("Watch out for the gopher!")},
        {3, eastCup, westTee, square, {}, {{Bush, 200, 110}, {SandB, 260, 230}}, {}, {}, {}, QStringLiteral("Bush and bunker.")},
        {2, {245, 40}, {230, 330}, tallRect, {}, {}, {{North, 210, 150}}, {}, {{Pine, 60, 150}}, QStringLiteral("Straight up the hill.")},
        {3, {430, 60}, {40, 40}, square + QList<QLine>{QLine(246, 0, 246, 300)}, {}, {}, {},
         {{PipeIn, 150, 330}, {PipeOut, 330, 330}}, {}, QStringLiteral("Take the pipe or go around.")},
        {3, eastCup, westTee, square, {}, {}, {}, {{Water, 200, 150}}, {{Elephant, 400, 20}}, QStringLiteral("Splashing water ahead.")},
        {4, eastCup, westTee, square, {}, {}, {}, {{LaserBox, 300, 150}, {LaserBox, 300, 230}, {LaserPost, 150, 60}},
         {{Castle, 380, 16}}, QStringLiteral("Hit the post to switch off the lasers!")},
    };
}

QList<Hole> proCourse()
{
    return {
        {3, eastCup, westTee, square, {{Rock, 300, 170}}, {{SandA, 150, 100}, {SandC, 250, 270}}, {}, {}, {}, QStringLiteral("Pro opener: sand on both sides.")},
        {4, {430, 300}, {60, 40}, lShape, {{RoundRock, 300, 300}}, {}, {{South, 60, 150}}, {}, {{Cactus, 320, 40}}, QStringLiteral("Down the slope and round the bend.")},
        {3, eastCup, westTee, square, {{BrickV, 160, 40}, {BrickV, 160, 300}, {BrickV, 320, 170}}, {}, {}, {}, {},
         QStringLiteral("Brick slalom.")},
        {4, eastCup, westTee, square, {}, {{Pond, 180, 120}, {Pond, 180, 220}, {SandB, 330, 170}}, {{SouthEast, 300, 40}}, {}, {},
         QStringLiteral("Water left and right.")},
        {3, {245, 40}, {230, 330}, tallRect, {{LogH, 170, 200}, {LogH, 250, 120}}, {}, {{NorthWest, 260, 250}}, {}, {},
         QStringLiteral("Climb between the logs.")},
        {4, eastCup, westTee, square, {}, {}, {}, {{Spinner, 150, 100}, {Spinner, 150, 260}, {Spinner, 300, 180}}, {},
         QStringLiteral("Three spinners in a row.")},
        {3, {370, 195}, {110, 180}, diamond, {{Stump, 240, 185}}, {{Bush, 240, 110}, {Bush, 240, 260}}, {}, {}, {},
         QStringLiteral("The stump in the diamond.")},
        {4, {450, 195}, {30, 180}, wideRect, {{BridgeH, 250, 173}}, {}, {}, {{Water, 250, 100}, {Kicker, 120, 180}}, {},
         QStringLiteral("Kick it onto the bridge.")},
        {3, eastCup, westTee, square, {}, {{SandC, 200, 60}, {SandC, 200, 290}}, {{West, 260, 160}}, {{Gopher, 380, 120}, {Gopher, 380, 260}}, {},
         QStringLiteral("Gophers guard the green.")},
        {4, {430, 60}, {40, 320}, square + QList<QLine>{QLine(160, 0, 160, 290), QLine(330, 100, 330, 392)}, {}, {}, {}, {}, {{Lion, 20, 20}},
         QStringLiteral("Zigzag through the lion's den.")},
        {3, eastCup, westTee, square, {{BridgeV, 230, 150}}, {{Pond, 225, 40}, {Pond, 225, 290}}, {}, {}, {},
         QStringLiteral("Bridge over troubled water.")},
        {4, {430, 320}, {40, 40}, square + QList<QLine>{QLine(0, 140, 350, 140), QLine(150, 260, 492, 260)}, {}, {}, {}, {}, {{Buffalo, 40, 300}},
         QStringLiteral("Back and forth across the prairie.")},
        {5, eastCup, westTee, square, {}, {}, {}, {{LaserBox, 250, 120}, {LaserBox, 250, 180}, {LaserBox, 250, 240}, {LaserPost, 120, 330}},
         {{Castle, 370, 20}}, QStringLiteral("Switch off the laser wall first.")},
        {4, {430, 60}, {40, 40}, square + QList<QLine>{QLine(246, 0, 246, 392)}, {}, {}, {}, {{PipeIn, 180, 320}, {PipeOut, 300, 320}},
         {{Chimp, 60, 300}}, QStringLiteral("Only the pipe gets you across.")},
        {4, eastCup, westTee, square, {{Rock, 130, 80}, {RoundRock, 380, 290}}, {{SandA, 330, 80}}, {{NorthEast, 160, 240}, {SouthWest, 300, 160}}, {}, {},
         QStringLiteral("Rolling hills.")},
        {4, eastCup, westTee, square, {{LogV, 150, 150}, {LogV, 340, 150}}, {}, {}, {{Kicker, 220, 60}, {Kicker, 220, 300}}, {{Flytrap, 420, 20}},
         QStringLiteral("Kickers and logs.")},
        {4, {245, 40}, {230, 330}, tallRect, {}, {{SandB, 170, 200}}, {}, {{Water, 200, 60}, {Spinner, 280, 220}}, {{Tree, 40, 40}, {Windmill, 410, 100}},
         QStringLiteral("A narrow climb past the fountain.")},
        {5, eastCup, westTee, square, {{BrickH, 150, 100}, {BrickH, 150, 300}}, {{Pond, 330, 40}}, {{East, 60, 300}},
         {{Gopher, 260, 190}, {LaserBox, 380, 170}, {LaserBox, 380, 230}, {LaserPost, 200, 340}}, {{CowSkull, 40, 20}},
         QStringLiteral("The grand finale!")},
    };
}

bool writeText(const QString &path, const QString &text, QString *error)
{
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

}

bool writeCourses(const QString &folder, QString *error)
{
    return writeText(folder + QStringLiteral("/democourse.txt"),
                     courseXml(QStringLiteral("Quillmere Rira-Vira Course"), standardCourse()), error)
        && writeText(folder + QStringLiteral("/democoursepro.txt"),
                     courseXml(QStringLiteral("Quillmere Rira-Vira Pro"), proCourse()), error);
}

}
