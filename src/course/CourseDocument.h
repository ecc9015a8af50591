#pragma once
// The course document: one XML document per course, root element `VMKDeze`.
//
// Every reader finds a node by its position among its parent's element
// children, never by its name, so the order of the elements is the format:
//
//   VMKDeze
//     0    CourseName   text
//     1    Holes        Hole x 18 (a 19th while the designer holds a copied hole)
//     2    BestScore    Name, Score, Date (texts)
//     last Version      text, "2" in every document this game writes
//
//   Hole
//     0 Par  1 HoleXY  2 Tee            texts; HoleXY and Tee are points "x,y"
//     3 Boards   Board (Start, End)     walls; first child = start, last = end
//     4 Rocks    Rock  (Shape, Position)
//     5 Sands    Sand  (Shape, Position)
//     6 Hills    Hill  (Shape, Position)        6 to 9 may be missing
//     7 Misc     Misc  (Shape, Position)        (always missing in version 1)
//     8 Clipart  Clipart (Shape, Position)
//     9 Text     Text > Text > the hole text
//
// Comments, processing instructions and an XML declaration are never counted:
// positions count elements only. A value element holds its value as text; one
// without text makes the reader that needs it fail (CourseError).
#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringView>
#include <stdexcept>
#include <vector>

namespace CourseDocument {

// A course text larger than this is refused before it is parsed: an honest
// course with hundreds of objects on every hole stays far below it.
constexpr qsizetype MaxCourseBytes = 4 * 1024 * 1024;
// Elements nested deeper than this are refused (a course needs seven levels).
constexpr int MaxDepth = 64;
// Holes of a course; a 19th child of Holes is the designer's copied hole.
constexpr int HoleCount = 18;

// A node that a reader needs is missing, or a value element holds no text.
struct CourseError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// ---- Parsing and writing ---------------------------------------------------

// Parses a course text. Fails (false, `error` says why, `out` untouched) on
// text that is not well-formed XML, has no root element, is larger than
// MaxCourseBytes, nests deeper than MaxDepth or carries a document type
// declaration (courses never do; refusing it keeps entity expansion out).
// Whitespace-only text between elements is dropped. Element names and the
// course structure are not looked at (see checkCourse).
bool parse(const QByteArray &bytes, QDomDocument &out, QString *error = nullptr);
bool parse(const QString &text, QDomDocument &out, QString *error = nullptr);
bool parseFile(const QString &path, QDomDocument &out, QString *error = nullptr);

// The two roads of parse(), each alone, for the checks of the tests and the
// fuzzer: the quick reader of the plain documents this game writes (false
// when it leaves a text to Qt), and Qt's parser behind the markup scan.
// sameTree compares two trees node by node (type, name, value, children).
namespace Parsers {
bool quick(const QByteArray &bytes, QDomDocument &out);
bool qt(const QByteArray &bytes, QDomDocument &out);
bool sameTree(const QDomNode &a, const QDomNode &b);
}

// The whole document as UTF-8 text, without indentation or line breaks and
// without an XML declaration (so it never claims another encoding).
QByteArray serialize(const QDomDocument &doc);

// The text of a new course: 18 holes of par 3, cup at 10,10, tee at 400,300,
// no objects, no hole text, best score "Unknown" / "1800" / "2/11/1973",
// version 2. No XML declaration, no whitespace.
QString newCourseText();

// What a round cannot start without: a course name, 18 holes each with a
// par that reads, a best score with its three texts. False (with `why`)
// when any of it is missing. A hole's other children are not looked at: a
// hole that cannot be built is reported when the round builds it, and the
// other holes play. (The version matters to the designer only.) Every road
// to a round asks this: the party window, a course received over the
// network and the designer's test play.
bool checkCourse(const QDomDocument &doc, QString *why = nullptr);

// ---- Positions ----------------------------------------------------------------

// Element child `index` of `parent`; a null element when there is none
// (also for a negative index).
QDomElement child(const QDomNode &parent, int index);
QDomElement firstChild(const QDomNode &parent);
QDomElement lastChild(const QDomNode &parent);
int childCount(const QDomNode &parent);
// As child(), but a missing child is a CourseError.
QDomElement need(const QDomNode &parent, int index);

// The root element (the document element; an XML declaration or a comment
// before it is no child that counts). CourseError when there is none.
QDomElement root(const QDomDocument &doc);
QDomElement courseNameElement(const QDomDocument &doc); // root child 0
QDomElement holesElement(const QDomDocument &doc);      // root child 1
QDomElement bestScoreElement(const QDomDocument &doc);  // root child 2
QDomElement versionElement(const QDomDocument &doc);    // root's last child
// Hole `index` (0 to 17) of Holes.
QDomElement hole(const QDomDocument &doc, int index);

// ---- Values -------------------------------------------------------------------

// True when the element holds text (a text or CDATA child).
bool hasValue(const QDomElement &element);
// The element's text; CourseError when it holds none.
QString value(const QDomElement &element);
// Replaces the text the element holds; CourseError when it holds none.
void setValue(QDomElement element, const QString &text);
// As setValue, but gives the element a text when it holds none.
void putValue(QDomElement element, const QString &text);

// Removes what would make a document unreadable or unsafe once written:
// C0 control characters (tab and line breaks included), DEL and the C1
// controls U+0080 to U+009F, the non-characters U+FFFE and U+FFFF and
// unpaired surrogates. Everything a user types goes through this before it
// enters a document.
QString cleanText(const QString &text);

// ---- Text forms -----------------------------------------------------------

struct Point
{
    int x = 0;
    int y = 0;
    friend bool operator==(const Point &, const Point &) = default;
};

// x is the number at the start of the text, y the number at the start of
// what follows the first comma, or x again when there is no comma. Numbers
// follow Numbers::val and saturate to 32 bits ("7,abc" gives 7,0).
Point readPoint(QStringView text);
QString pointText(int x, int y);
// The variant number of a placed object: the leading number, 0 read as 1.
// No upper bound: a Shape outside its picture table is kept as read.
int readShape(QStringView text);

// ---- The parts of a course ------------------------------------------------

QString courseName(const QDomDocument &doc); // CourseError when missing

// The number at the start of the version text: the text of the root's last
// child. A last child whose first child is an element (an old document that
// ends with BestScore) reads as 0, that is version 1. CourseError when the
// root has no children or its last child holds nothing at all.
double versionValue(const QDomDocument &doc);
// Exactly 2: the version-2 hole reader; anything else reads as version 1.
bool isVersion2(const QDomDocument &doc);

QString parText(const QDomDocument &doc, int holeIndex); // as stored
int par(const QDomDocument &doc, int holeIndex);         // its number, saturated

struct BestScore
{
    QString Name;
    QString Score;
    QString Date;
};
BestScore bestScore(const QDomDocument &doc);
// Replaces the three texts, all or none: CourseError (and no change) when
// BestScore lacks one of them.
void setBestScore(const QDomDocument &doc, const BestScore &score);
BestScore clearedBestScore(); // "Unknown", "1800", "2/11/1973"

// ---- Holes ------------------------------------------------------------------

struct Wall
{
    Point start;
    Point end;
    friend bool operator==(const Wall &, const Wall &) = default;
};

struct Item
{
    int shape = 1;
    Point position;
    friend bool operator==(const Item &, const Item &) = default;
};

struct HoleContent
{
    QString par; // as stored, not converted
    Point cup;
    Point tee;
    std::vector<Wall> walls;
    std::vector<Item> rocks;
    std::vector<Item> sands;
    std::vector<Item> hills;
    std::vector<Item> misc;
    std::vector<Item> clipart;
    QString text; // empty when the hole has none
    friend bool operator==(const HoleContent &, const HoleContent &) = default;
};

enum class HoleLayout {
    Version1, // the designer's version-1 reading: children 0 to 5 only; 6 to 9 are never read, even when present
    Version2, // the designer's version-2 reading: children 6 to 9 where present
    Game,     // the game's reading, whatever the version: children 6 to 9 where
              // present, and every Shape kept as read (0 stays 0, nothing is
              // bounded: the game applies ObjectKinds::storedShape itself)
};

// Reads a whole hole. Children 0 to 5 and everything inside them must be
// there (CourseError otherwise); 6 to 9 are optional where they are read.
HoleContent readHole(const QDomElement &hole, HoleLayout layout);

// ---- Reading a hole part by part ---------------------------------------------

// The hole's object containers, by their child position.
enum Container : int { Boards = 3, Rocks = 4, Sands = 5, Hills = 6, Misc = 7, Clipart = 8 };

// One object item as read.
struct ItemRead
{
    double value = 0; // the number the Shape text starts with, fraction kept
    int read = 0;     // that number in 32 bits
    int shape = 1;    // the Shape the layout keeps: read, with 0 read as 1 by the designer
    Point position;
};

// What the hole reader hands on as it reads, in the hole's order: par, cup,
// tee, then each container (begin, its walls or items one by one, end), then
// the text. An optional container that is missing is begun and ended with no
// items; Version1 hands on neither children 6 to 9 nor the text. A part
// that cannot be read stops the reading with a CourseError, after all that
// came before it, the container's earlier items included, was handed on.
class HoleSink
{
public:
    virtual ~HoleSink() = default;
    virtual void par(const QString &text) = 0;
    virtual void cup(Point point) = 0;
    virtual void tee(Point point) = 0;
    virtual void beginContainer(Container container) = 0;
    virtual void wall(const Wall &wall) = 0;
    virtual void item(Container container, const ItemRead &item) = 0;
    virtual void endContainer(Container container) = 0;
    virtual void text(const QString &text) = 0;
};

void readHole(const QDomElement &hole, HoleLayout layout, HoleSink &sink);

// The text of child 9: Text > first child > child 0 > its text; empty where
// any level is missing.
QString holeText(const QDomElement &hole);

}
