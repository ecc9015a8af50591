// The course format: parsing, positions, values, points, versions, holes,
// writing, and the names of new course files.
#include "course/CourseDocument.h"
#include "app/CourseFolder.h"

#include "CourseTestKit.h"

#include <QProcess>
#include <QtTest>
#include <limits>

using namespace CourseDocument;
using namespace CourseTestKit;

// Lets Point be a QTest column type, so addColumn<Point> and QFETCH(Point, …) work in
// readPoint_data and readPoint.
Q_DECLARE_METATYPE(CourseDocument::Point)

namespace {
// A hole sink that keeps nothing; a test overrides what it looks at.
struct NoSink : CourseDocument::HoleSink
{
    void par(const QString &) override {}
    void cup(CourseDocument::Point) override {}
    void tee(CourseDocument::Point) override {}
    void beginContainer(CourseDocument::Container) override {}
    void wall(const CourseDocument::Wall &) override {}
    void item(CourseDocument::Container, const CourseDocument::ItemRead &) override {}
    void endContainer(CourseDocument::Container) override {}
    void text(const QString &) override {}
};
}

// Each private slot is a Qt Test case. A slot ending in _data fills the rows that QFETCH reads
// back in the slot of the same name without that suffix, so column names and types must match on
// both sides.
class TestCourseDocument : public QObject
{
    Q_OBJECT
private slots:
    void newCourse()
    {
        // The template is parsed like any file, so it must pass the same readers and checkCourse
        // as a saved course.
        QDomDocument doc = parsed(newCourseText());
        const QDomElement r = root(doc);
        QCOMPARE(r.tagName(), QStringLiteral("VMKDeze"));
        // The template root holds exactly four children and the holes element exactly 18. The loop
        // below runs to HoleCount, so it relies on HoleCount matching that 18.
        QCOMPARE(childCount(r), 4);
        QCOMPARE(childCount(holesElement(doc)), 18);
        for (int i = 0; i < HoleCount; ++i) {
            // Each template hole has ten children, positions 0 to 9, so the Version2 reader finds
            // the optional children 6 to 9 present but empty.
            QCOMPARE(childCount(hole(doc, i)), 10);
            const HoleContent h = readHole(hole(doc, i), HoleLayout::Version2);
            QCOMPARE(h.par, QStringLiteral("3"));
            QCOMPARE(h.cup, (Point {10, 10}));
            QCOMPARE(h.tee, (Point {400, 300}));
            QVERIFY(h.walls.empty() && h.rocks.empty() && h.sands.empty() && h.hills.empty() && h.misc.empty()
                    && h.clipart.empty());
            QCOMPARE(h.text, QString());
        }
        QCOMPARE(value(versionElement(doc)), QStringLiteral("2"));
        QVERIFY(isVersion2(doc));
        QCOMPARE(courseName(doc), QStringLiteral("New Course"));
        const BestScore best = bestScore(doc);
        QCOMPARE(best.Name, QStringLiteral("Unknown"));
        QCOMPARE(best.Score, QStringLiteral("1800"));
        QCOMPARE(best.Date, QStringLiteral("2/11/1973"));
        QVERIFY(checkCourse(doc));
        // The template carries no XML declaration, like the text that serialize writes.
        QVERIFY(!newCourseText().contains(QStringLiteral("<?xml")));
    }

    void readPoint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Point>("expected");
        const int max = std::numeric_limits<int>::max();
        // Each row pairs coordinate text with the Point that readPoint must return.
        QTest::newRow("cup") << "10,10" << Point {10, 10};
        QTest::newRow("tee") << "400,300" << Point {400, 300};
        // With no comma, the one number fills both coordinates, so "250" gives (250, 250).
        QTest::newRow("no comma") << "250" << Point {250, 250};
        // Only the first two numbers count, and the third is ignored.
        QTest::newRow("three numbers") << "12,34,56" << Point {12, 34};
        // Each coordinate is read on its own, and a part that is no number reads as 0. So "7,abc"
        // gives (7, 0).
        QTest::newRow("word after comma") << "7,abc" << Point {7, 0};
        QTest::newRow("word") << "abc" << Point {0, 0};
        QTest::newRow("dash and nan") << "-,nan" << Point {0, 0};
        // Fractions are cut toward zero: 98.5 gives 98 and 1.0 gives 1.
        QTest::newRow("fractions") << "98.5,1.0" << Point {98, 1};
        QTest::newRow("negative") << "-5,-7" << Point {-5, -7};
        // A number beyond int reads as int's maximum instead of wrapping. The second coordinate is
        // still read normally.
        QTest::newRow("too large saturates") << "99999999999,5" << Point {max, 5};
        QTest::newRow("empty") << "" << Point {0, 0};
    }
    void readPoint()
    {
        QFETCH(QString, text);
        QFETCH(Point, expected);
        QCOMPARE(CourseDocument::readPoint(text), expected);
    }

    void readShape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // readShape never returns 0 for the designer. A zero, a word or empty text all read as
        // shape 1.
        QTest::newRow("zero reads as one") << "0" << 1;
        QTest::newRow("no number reads as one") << "x" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("nine") << "9" << 9;
        // No upper bound is applied here, so 25 stays 25.
        QTest::newRow("beyond every table is kept") << "25" << 25;
        // A fraction is cut toward zero: 2.7 gives 2.
        QTest::newRow("fraction") << "2.7" << 2;
    }
    void readShape()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(CourseDocument::readShape(text), expected);
    }

    void version_data()
    {
        QTest::addColumn<QString>("tail");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("version2");
        // The version is compared as a number, so "2.0" counts as version 2 and "2.5" does not.
        QTest::newRow("2") << "<Version>2</Version>" << true << true;
        QTest::newRow("2.0") << "<Version>2.0</Version>" << true << true;
        QTest::newRow("1") << "<Version>1</Version>" << true << false;
        QTest::newRow("3") << "<Version>3</Version>" << true << false;
        QTest::newRow("2.5") << "<Version>2.5</Version>" << true << false;
        QTest::newRow("no number") << "<Version>two</Version>" << true << false;
        // A comment after Version changes nothing, because positions count elements only.
        QTest::newRow("comment after it") << "<Version>2</Version><!-- end -->" << true << true;
        // With no Version element, BestScore is the last element. That reads as "not version 2",
        // not as an error.
        QTest::newRow("no Version: BestScore is last") << "" << true << false;
        // An empty Version element has no text, so isVersion2 throws CourseError instead of
        // answering.
        QTest::newRow("no text") << "<Version/>" << false << false;
    }
    void version()
    {
        QFETCH(QString, tail);
        QFETCH(bool, readable);
        QFETCH(bool, version2);
        const QDomDocument doc = parsed(course({}, 18, tail));
        if (!readable) {
            QVERIFY_THROWS_EXCEPTION(CourseError, isVersion2(doc));
            return;
        }
        QCOMPARE(isVersion2(doc), version2);
    }

    // Positions count elements only: a declaration, comments and indentation
    // in a file change nothing.
    void positionsCountElementsOnly()
    {
        // Declaration, comments and whitespace text appear at every level, including inside the
        // hole before Par. Child positions must still land on the right elements.
        const QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<!-- top -->\n<VMKDeze>\n  <!-- a -->\n"
                                            "  <CourseName>Spaced</CourseName>\n  <Holes>\n")
            + QStringLiteral("    <Hole><!-- b --> <Par>4</Par>\n <HoleXY>1,2</HoleXY><Tee>3,4</Tee><Boards/>"
                             "<Rocks/><Sands/></Hole>\n")
            + QStringLiteral("  </Holes>\n  <BestScore><Name>A</Name><Score>1</Score><Date>d</Date></BestScore>\n"
                             "  <Version>2</Version>\n  <!-- tail -->\n</VMKDeze>\n");
        const QDomDocument doc = parsed(text);
        QCOMPARE(courseName(doc), QStringLiteral("Spaced"));
        QVERIFY(isVersion2(doc));
        const HoleContent h = readHole(hole(doc, 0), HoleLayout::Version2);
        QCOMPARE(h.par, QStringLiteral("4"));
        QCOMPARE(h.cup, (Point {1, 2}));
        QCOMPARE(h.tee, (Point {3, 4}));
        QCOMPARE(bestScore(doc).Name, QStringLiteral("A"));
        // child returns a null element for an index below zero or past the last element, instead
        // of throwing.
        QVERIFY(child(holesElement(doc), -1).isNull());
        QVERIFY(child(holesElement(doc), 1).isNull());
    }

    void fixtureVersion1()
    {
        const QDomDocument doc = fixtureCourse(QStringLiteral("old-meadow-v1.vmg"));
        QCOMPARE(courseName(doc), QStringLiteral("Old Meadow"));
        QVERIFY(!isVersion2(doc));
        QVERIFY(checkCourse(doc));
        // The Version1 layout reads the first hole's walls and rocks from the fixture. The second
        // wall must run straight down at x 492.
        const HoleContent h1 = readHole(hole(doc, 0), HoleLayout::Version1);
        QCOMPARE(h1.par, QStringLiteral("2"));
        QCOMPARE(h1.walls.size(), size_t(3));
        QCOMPARE(h1.walls[1], (Wall {{492, 0}, {492, 392}}));
        QCOMPARE(h1.rocks, (std::vector<Item> {{1, {120, 80}}}));
        // Hole 2 carries children 6 to 9; the version-1 reader never reads them.
        const HoleContent h2 = readHole(hole(doc, 1), HoleLayout::Version1);
        QVERIFY(h2.hills.empty());
        QCOMPARE(h2.text, QString());
        QCOMPARE(h2.sands, (std::vector<Item> {{2, {250, 201}}}));
        // The Version2 layout on the same hole does read the one hill that Version1 skipped.
        QCOMPARE(readHole(hole(doc, 1), HoleLayout::Version2).hills.size(), size_t(1));
        // The game reads them whatever the version.
        const HoleContent played = readHole(hole(doc, 1), HoleLayout::Game);
        QCOMPARE(played.hills.size(), size_t(1));
        // The game's text for the hole equals what the Version2 layout reads.
        QCOMPARE(played.text, readHole(hole(doc, 1), HoleLayout::Version2).text);
    }

    // Where the game reads a Shape otherwise than the designer: 0 stays 0,
    // and nothing is bounded (the game applies its table itself).
    void gameShapes_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("designer");
        QTest::addColumn<int>("game");
        QTest::addColumn<double>("value");
        // A zero shape is where the layouts part: the designer reads 1, the game keeps 0, and the
        // raw value passed on is 0.0.
        QTest::newRow("0") << "0" << 1 << 0 << 0.0;
        // A negative shape is kept by both layouts; neither one clamps it.
        QTest::newRow("below 0") << "-2" << -2 << -2 << -2.0;
        QTest::newRow("past every table") << "17" << 17 << 17 << 17.0;
        // Both layouts cut 4.5 to 4, but the sink still receives the unrounded 4.5 as value.
        QTest::newRow("fraction") << "4.5" << 4 << 4 << 4.5;
        // Letters read as 1 for the designer and 0 for the game, with value 0.0.
        QTest::newRow("letters") << "bush" << 1 << 0 << 0.0;
    }
    void gameShapes()
    {
        QFETCH(QString, shape);
        QFETCH(int, designer);
        QFETCH(int, game);
        QFETCH(double, value);
        const QString item = QStringLiteral("<Rock><Shape>%1</Shape><Position>5,6</Position></Rock>").arg(shape);
        const QDomDocument doc = parsed(CourseTestKit::course(
            {CourseTestKit::hole("3", "1,1", "2,2", "<Boards/><Rocks>" + item + "</Rocks><Sand/>")}));
        // The designer's Version2 layout and the Game layout read the same rock, differing only in
        // shape.
        QCOMPARE(readHole(hole(doc, 0), HoleLayout::Version2).rocks, (std::vector<Item> {{designer, {5, 6}}}));
        QCOMPARE(readHole(hole(doc, 0), HoleLayout::Game).rocks, (std::vector<Item> {{game, {5, 6}}}));

        struct Rocks : NoSink
        {
            std::vector<ItemRead> items;
            // This sink records every item the game layout hands on, so the raw number and the
            // read shape can be compared.
            void item(Container, const ItemRead &item) override { items.push_back(item); }
        } sink;
        readHole(hole(doc, 0), HoleLayout::Game, sink);
        QCOMPARE(sink.items.size(), size_t(1));
        QCOMPARE(sink.items[0].value, value);
        // read is the integer shape the game uses, which equals the game column above.
        QCOMPARE(sink.items[0].read, game);
    }

    // The reader hands each part on as it reads it: a bad item stops it after
    // the items before it, and the containers after it are never begun.
    void partsArriveBeforeAFailure()
    {
        // The second Misc item has a Shape but no Position, so reading it throws after the first
        // item has been handed on.
        const QString misc = QStringLiteral("<Misc><Misc><Shape>1</Shape><Position>1,1</Position></Misc>"
                                            "<Misc><Shape>2</Shape></Misc></Misc>");
        const QDomDocument doc = parsed(CourseTestKit::course({CourseTestKit::hole(
            "3", "1,1", "2,2", "<Boards/><Rocks/><Sand/><Hills/>" + misc + "<Clipart/><Text/>")}));
        struct Log : NoSink
        {
            QStringList parts;
            void beginContainer(Container c) override { parts << QStringLiteral("begin %1").arg(int(c)); }
            void item(Container c, const ItemRead &) override { parts << QStringLiteral("item %1").arg(int(c)); }
            void endContainer(Container c) override { parts << QStringLiteral("end %1").arg(int(c)); }
        } sink;
        QVERIFY_THROWS_EXCEPTION(CourseError, readHole(hole(doc, 0), HoleLayout::Game, sink));
        // The logged numbers are int(Container), and the Misc container logs 7. It gets its first
        // item but no end, and nothing after it is begun.
        QCOMPARE(sink.parts, (QStringList {"begin 3", "end 3", "begin 4", "end 4", "begin 5", "end 5", "begin 6",
                                           "end 6", "begin 7", "item 7"}));
    }

    void fixtureVersion2()
    {
        const QDomDocument doc = fixtureCourse(QStringLiteral("lantern-hollow-v2.vmg"));
        QCOMPARE(courseName(doc), QStringLiteral("Lantern Hollow"));
        QVERIFY(isVersion2(doc));
        QVERIFY(checkCourse(doc));
        const HoleContent h = readHole(hole(doc, 0), HoleLayout::Version2);
        QCOMPARE(h.cup, (Point {30, 40}));
        // Hills keep their order in the file, each with its shape and position.
        QCOMPARE(h.hills, (std::vector<Item> {{3, {70, 100}}, {4, {130, 101}}}));
        QCOMPARE(h.clipart, (std::vector<Item> {{5, {90, 100}}}));
        QCOMPARE(h.text, QStringLiteral("Mind the lanterns"));
        // Hole 18 has children 0 to 5 only in this version-2 course.
        const HoleContent last = readHole(hole(doc, 17), HoleLayout::Version2);
        QCOMPARE(last.rocks.size(), size_t(2));
        QVERIFY(last.hills.empty() && last.misc.empty() && last.clipart.empty());
        QCOMPARE(last.text, QString());
        // par returns the number, whereas HoleContent.par keeps the text.
        QCOMPARE(par(doc, 1), 4);
    }

    void holeText_data()
    {
        QTest::addColumn<QString>("child9");
        QTest::addColumn<QString>("expected");
        // For "missing", the hole stops after Sands, because the other optional children are added
        // only when child9 is non-empty.
        QTest::newRow("missing") << "" << "";
        QTest::newRow("template's single empty Text") << "<Text></Text>" << "";
        QTest::newRow("one level") << "<Text>shallow</Text>" << "";
        QTest::newRow("two levels") << "<Text><Text>middle</Text></Text>" << "";
        // Only text nested three Text levels deep counts as hole text. One or two levels read as
        // empty.
        QTest::newRow("three levels") << "<Text><Text><Text>Aim left</Text></Text></Text>" << "Aim left";
        QTest::newRow("three levels, empty") << "<Text><Text><Text></Text></Text></Text>" << "";
        // Entity references are decoded, so the reader returns plain characters.
        QTest::newRow("escaped") << "<Text><Text><Text>a &amp; b &lt;c&gt;</Text></Text></Text>" << "a & b <c>";
    }
    void holeText()
    {
        QFETCH(QString, child9);
        QFETCH(QString, expected);
        QString rest = QStringLiteral("<Boards/><Rocks/><Sands/>");
        // Hills, Misc and Clipart are added empty so the row's element lands at position 9.
        if (!child9.isEmpty())
            rest += QStringLiteral("<Hills/><Misc/><Clipart/>") + child9;
        const QDomDocument doc = parsed(course({hole("3", "1,1", "2,2", rest)}));
        QCOMPARE(readHole(CourseDocument::hole(doc, 0), HoleLayout::Version2).text, expected);
    }

    void holeReadingEdges()
    {
        // A wall with a single child starts and ends at that point.
        const QString walls = QStringLiteral("<Boards><Board><Start>5,6</Start></Board></Boards><Rocks/><Sands/>");
        // The document holds 19 holes.
        QDomDocument doc = parsed(course({hole("3", "1,1", "2,2", walls)}, 19));
        QCOMPARE(readHole(hole(doc, 0), HoleLayout::Version2).walls, (std::vector<Wall> {{{5, 6}, {5, 6}}}));
        // A 19th hole (the designer's copied hole) is never one of the 18.
        QVERIFY_THROWS_EXCEPTION(CourseError, hole(doc, 18));
        // checkCourse accepts the 19th hole. Only the first 18 are reached through hole().
        QVERIFY(checkCourse(doc));

        // Children 0 to 5 are required, and so is every value's text. The
        // course check asks only for the pars: a hole that cannot be read
        // is found when the round builds it.
        doc = parsed(course({hole("3", "1,1", "2,2", "<Boards/><Rocks/>")}));
        QVERIFY_THROWS_EXCEPTION(CourseError, readHole(hole(doc, 0), HoleLayout::Version2));
        QVERIFY(checkCourse(doc));
        // An empty Par has no text, so even the Version1 reader throws, and checkCourse refuses
        // the course.
        doc = parsed(course({hole("", "1,1", "2,2", "<Boards/><Rocks/><Sands/>")}));
        QVERIFY_THROWS_EXCEPTION(CourseError, readHole(hole(doc, 0), HoleLayout::Version1));
        QVERIFY(!checkCourse(doc));
        // A rock without Position fails the reader, because every item needs both Shape and
        // Position.
        doc = parsed(course({hole("3", "1,1", "2,2", "<Boards/><Rocks><Rock><Shape>2</Shape></Rock></Rocks><Sands/>")}));
        QVERIFY_THROWS_EXCEPTION(CourseError, readHole(hole(doc, 0), HoleLayout::Version2));
        // A course of 17 holes is no course to play.
        QVERIFY(!checkCourse(parsed(course({}, 17))));
    }

    void parseRefuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Every row here must be refused, with a reason given.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blanks") << QByteArray("   \n");
        QTest::newRow("not well-formed") << QByteArray("<VMKDeze><CourseName>x</VMKDeze>");
        QTest::newRow("two roots") << QByteArray("<a/><b/>");
        // A document type declaration is refused outright.
        QTest::newRow("document type") << QByteArray("<!DOCTYPE VMKDeze><VMKDeze/>");
        QTest::newRow("control character reference") << QByteArray("<VMKDeze>&#1;</VMKDeze>");
        // Nesting one level past MaxDepth is refused, whatever the content.
        QTest::newRow("too deep") << (QByteArray("<a>").repeated(MaxDepth + 1) + QByteArray("</a>").repeated(MaxDepth + 1));
        // Content of MaxCourseBytes plus the tags exceeds the size limit.
        QTest::newRow("too large") << (QByteArray("<a>") + QByteArray(MaxCourseBytes, 'x') + QByteArray("</a>"));
    }
    void parseRefuses()
    {
        QFETCH(QByteArray, text);
        // doc starts holding a tree, so the test can see that a refused parse leaves it untouched.
        QDomDocument doc = parsed(QStringLiteral("<kept/>"));
        QString why;
        QVERIFY(!parse(text, doc, &why));
        QVERIFY(!why.isEmpty());
        QCOMPARE(doc.documentElement().tagName(), QStringLiteral("kept"));
        // The QString overload refuses the same text, also leaving doc as it was.
        QVERIFY(!parse(QString::fromUtf8(text), doc));
    }

    // The quick reader takes only what it reads exactly as Qt's parser does,
    // and leaves everything else to it.
    void quickReader_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("quick");
        // A row marked true must be taken by the quick reader. A row marked false must be left to
        // Qt's parser, well-formed or not.
        QTest::newRow("plain") << QByteArray("<a><b>x</b><c/><d></d></a>") << true;
        QTest::newRow("indented") << QByteArray("\n<a>\n  <b> x </b>\n\t<c/>\n</a>\n") << true;
        QTest::newRow("declaration") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>") << true;
        // A byte order mark at the very start is taken. Inside text (row below), it stays part of
        // the text.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF<a>x</a>") << true;
        QTest::newRow("named entities") << QByteArray("<a>1 &lt; 2 &amp;&amp; &quot;x&apos; &gt;</a>") << true;
        QTest::newRow("letters beyond ASCII") << QByteArray("<a>Pr\xC3\xA9s</a>") << true;
        QTest::newRow("byte order mark inside text") << QByteArray("<a><b>\xEF\xBB\xBFx &amp; y</b></a>") << true;
        // Anything before the declaration, even a line break, sends the text to Qt's parser.
        QTest::newRow("blank before the declaration") << QByteArray("\n<?xml version=\"1.0\"?><a/>") << false;
        // Only a declaration naming UTF-8, or none, is taken quickly.
        QTest::newRow("other declaration") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>") << false;
        QTest::newRow("comment") << QByteArray("<a><!-- c --></a>") << false;
        QTest::newRow("attribute") << QByteArray("<a b=\"1\"/>") << false;
        QTest::newRow("blank in tag") << QByteArray("<a >x</a >") << false;
        QTest::newRow("CR") << QByteArray("<a>x\r\ny</a>") << false;
        QTest::newRow("character reference") << QByteArray("<a>&#65;</a>") << false;
        QTest::newRow("unknown entity") << QByteArray("<a>&nbsp;</a>") << false;
        // Text with no ASCII character at all is left to Qt's parser, even when it is valid UTF-8.
        QTest::newRow("only beyond ASCII") << QByteArray("<a>\xE6\x9D\xB1</a>") << false;
        QTest::newRow("no-break space only") << QByteArray("<a>\xC2\xA0</a>") << false;
        QTest::newRow("invalid UTF-8") << QByteArray("<a>x\xC3(</a>") << false;
        QTest::newRow("U+FFFE") << QByteArray("<a>x\xEF\xBF\xBE</a>") << false;
        // "]]>" in text is not allowed in XML, so the quick reader must refuse it.
        QTest::newRow("CDATA end in text") << QByteArray("<a>x]]>y</a>") << false;
        QTest::newRow("end tag of another") << QByteArray("<a><b></a></b>") << false;
        QTest::newRow("truncated") << QByteArray("<a><b>x</b>") << false;
        QTest::newRow("after the root") << QByteArray("<a/>x") << false;
        QTest::newRow("second root") << QByteArray("<a/><b/>") << false;
        QTest::newRow("too deep") << (QByteArray("<a>").repeated(MaxDepth + 1) + QByteArray("</a>").repeated(MaxDepth + 1)) << false;
    }
    void quickReader()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, quick);
        QDomDocument fast;
        QDomDocument full;
        // The quick reader must accept or refuse exactly as the row says.
        QCOMPARE(Parsers::quick(text, fast), quick);
        const bool qtTakes = Parsers::qt(text, full);
        QDomDocument any;
        // parse accepts exactly what Qt's parser accepts, whichever reader it uses inside.
        QCOMPARE(parse(text, any), qtTakes);
        // Whenever the quick reader takes a text, Qt's parser must take it too and build the same
        // tree.
        if (quick) {
            QVERIFY(qtTakes);
            QVERIFY(Parsers::sameTree(fast.documentElement(), full.documentElement()));
        }
    }

    void quickReaderOnFixtures()
    {
        int quick = 0;
        // Every file in the courses fixture folder must parse with Qt's parser. The quick reader
        // is tried on each one.
        for (const QString &name : QDir(fixturePath(QStringLiteral("courses"))).entryList(QDir::Files)) {
            const QByteArray text = readAll(fixturePath(QStringLiteral("courses/") + name));
            QDomDocument fast;
            QDomDocument full;
            QVERIFY(Parsers::qt(text, full));
            if (Parsers::quick(text, fast)) {
                ++quick;
                QVERIFY2(Parsers::sameTree(fast.documentElement(), full.documentElement()), qPrintable(name));
            }
        }
        // At least one fixture must go the quick way, or the tree comparison above would check
        // nothing.
        QVERIFY(quick >= 1);
        QDomDocument written;
        // What serialize writes for a real course lies within what the quick reader takes.
        QVERIFY(Parsers::quick(serialize(fixtureCourse(QStringLiteral("lantern-hollow-v2.vmg"))), written));
    }

    void parseFileRefusesWhatIsNoFile()
    {
        QTemporaryDir dir;
        QDomDocument doc;
        QString why;
        // A directory path is refused, as is a path to no file at all.
        QVERIFY(!parseFile(dir.path(), doc, &why));
        QVERIFY(!parseFile(dir.path() + QStringLiteral("/missing.vmg"), doc, &why));
        const QString pipe = dir.filePath(QStringLiteral("pipe.vmg"));
        // The pipe is made only where mkfifo exists and succeeds; elsewhere this check is skipped.
        if (QProcess::execute(QStringLiteral("mkfifo"), {pipe}) == 0)
            QVERIFY(!parseFile(pipe, doc, &why)); // refused at once, never waits for a writer
        // After every refusal, doc is still null.
        QVERIFY(doc.isNull());
    }

    // Written text has no whitespace between elements and no declaration, so
    // a course read from a file that declared another encoding stays intact.
    void serializeRoundTrip()
    {
        const QDomDocument latin = fixtureCourse(QStringLiteral("latin1-declared.vmg"));
        // The fixture declares ISO-8859-1, so the é must come through decoded from that encoding.
        QCOMPARE(courseName(latin), QStringLiteral("Prés Fleuris"));
        const QByteArray bytes = serialize(latin);
        QVERIFY(!bytes.contains("<?xml"));
        // The written bytes hold the name in UTF-8, which a reader assumes when no declaration is
        // present.
        QVERIFY(bytes.contains(QStringLiteral("Prés Fleuris").toUtf8()));
        const QDomDocument again = parsed(QString::fromUtf8(bytes));
        QCOMPARE(courseName(again), QStringLiteral("Prés Fleuris"));
        QCOMPARE(readHole(hole(again, 0), HoleLayout::Version2).text, QStringLiteral("À vous de jouer"));

        const QDomDocument indented = fixtureCourse(QStringLiteral("old-meadow-v1.vmg"));
        const QByteArray compact = serialize(indented);
        // Indentation from the file does not survive writing: no line breaks, and no blank between
        // tags.
        QVERIFY(!compact.contains('\n'));
        QVERIFY(!compact.contains("> <"));
        const QDomDocument back = parsed(QString::fromUtf8(compact));
        // Dropping that whitespace must not change what any hole reads.
        for (int i = 0; i < HoleCount; ++i)
            QCOMPARE(readHole(hole(back, i), HoleLayout::Version1), readHole(hole(indented, i), HoleLayout::Version1));

    }

    void values()
    {
        // c's text is a CDATA section, which counts as a value like plain text.
        QDomDocument doc = parsed(QStringLiteral("<r><a>x</a><b/><c><![CDATA[1<2]]></c></r>"));
        QDomElement a = child(root(doc), 0);
        QDomElement b = child(root(doc), 1);
        QCOMPARE(value(child(root(doc), 2)), QStringLiteral("1<2"));
        QVERIFY(!hasValue(b));
        // b has no text, so both value and setValue throw. putValue is the call that adds missing
        // text.
        QVERIFY_THROWS_EXCEPTION(CourseError, value(b));
        QVERIFY_THROWS_EXCEPTION(CourseError, setValue(b, QStringLiteral("y")));
        putValue(b, QStringLiteral("y"));
        QCOMPARE(value(b), QStringLiteral("y"));
        // setValue replaces text that already exists.
        setValue(a, QStringLiteral("z"));
        QCOMPARE(value(a), QStringLiteral("z"));
    }

    void bestScoreAllOrNone()
    {
        QDomDocument doc = parsed(QStringLiteral(
            "<VMKDeze><CourseName>c</CourseName><Holes/><BestScore><Name>Ada</Name><Score>47</Score><Date/>"
            "</BestScore><Version>2</Version></VMKDeze>"));
        // clearedBestScore cannot be stored because Date is empty. Name and Score keep their old
        // values, so nothing is half written.
        QVERIFY_THROWS_EXCEPTION(CourseError, setBestScore(doc, clearedBestScore()));
        QCOMPARE(value(child(bestScoreElement(doc), 0)), QStringLiteral("Ada"));
        QCOMPARE(value(child(bestScoreElement(doc), 1)), QStringLiteral("47"));
    }

    void cleanText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("C0") << QStringLiteral("a\x01" "b\x1f") << "ab";
        // Tab, CR and LF are dropped too, with no space put in: "one\ttwo\r\nthree" gives
        // "onetwothree".
        QTest::newRow("tab and line breaks") << QStringLiteral("one\ttwo\r\nthree") << "onetwothree";
        QTest::newRow("DEL and C1") << QString(QStringLiteral("x") + QChar(0x7f) + QChar(0x85) + QChar(0x9f) + u'y') << "xy";
        // The non-characters U+FFFE and U+FFFF are removed from both ends.
        QTest::newRow("non-characters") << QString(QChar(0xfffe) + QStringLiteral("ok") + QChar(0xffff)) << "ok";
        // A high surrogate with no partner is dropped.
        QTest::newRow("lone surrogate") << QString(QStringLiteral("a") + QChar(0xd800) + u'b') << "ab";
        // A proper surrogate pair outside the BMP is kept whole.
        QTest::newRow("pair kept") << QStringLiteral("go \U0001F3CC") << QStringLiteral("go \U0001F3CC");
        // Accents and XML special characters are left alone; escaping them is left to writing.
        QTest::newRow("plain") << QStringLiteral("Prés, 5 & <6>") << QStringLiteral("Prés, 5 & <6>");
    }
    void cleanText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(CourseDocument::cleanText(text), expected);
    }

    // ---- Course files ---------------------------------------------------------

    void isCourseFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("course");
        // The ".vmg" extension matches in any letter case.
        QTest::newRow("lower") << "Pines.vmg" << true;
        QTest::newRow("upper") << "Pines.VMG" << true;
        QTest::newRow("mixed") << "Course.VmG" << true;
        // A name that is only the extension still counts.
        QTest::newRow("extension alone") << ".vmg" << true;
        // Only the last extension counts, so "Pines.vmg.txt" is not a course file.
        QTest::newRow("second extension") << "Pines.vmg.txt" << false;
        QTest::newRow("xml") << "Pines.xml" << false;
        QTest::newRow("no dot") << "vmg" << false;
    }
    void isCourseFileName()
    {
        QFETCH(QString, name);
        QFETCH(bool, course);
        QCOMPARE(CourseFolder::isCourseFileName(name), course);
    }

    void firstSaveFileName_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("courseName");
        QTest::addColumn<QString>("expected");
        const QDateTime pines(QDate(2007, 3, 14), QTime(9, 5, 3));
        // The prefix runs hour, minute, second, year, month and day together without padding. The
        // time 9:05:03 supplies the leading "953".
        QTest::newRow("Pines") << pines << "Pines" << "9532007143Pines.vmg";
        // An empty course name leaves the prefix alone before the extension.
        QTest::newRow("empty name") << pines << "" << "9532007143.vmg";
        // Blanks inside the name are kept.
        QTest::newRow("blanks kept") << pines << "  " << "9532007143  .vmg";
        // Path separators of both kinds, dots and the listed punctuation are dropped; the letters
        // between them stay.
        QTest::newRow("separators and refused characters")
            << pines << "../a/b\\c:d*e?f<g>h|i\"j&k'l" << "9532007143abcdefghijkl.vmg";
        // Leading dots are dropped, so the file cannot be hidden.
        QTest::newRow("leading dots") << pines << "..hidden" << "9532007143hidden.vmg";
        // Control characters are removed, not replaced.
        QTest::newRow("controls") << pines << QStringLiteral("Tab\tLine\nEnd") << "9532007143TabLineEnd.vmg";
        // The name part is cut to 50 characters: sixty x's leave fifty.
        QTest::newRow("fifty characters at most")
            << pines << QString(60, u'x') << QStringLiteral("9532007143") + QString(50, u'x') + QStringLiteral(".vmg");
    }
    void firstSaveFileName()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, courseName);
        QFETCH(QString, expected);
        QCOMPARE(CourseFolder::firstSaveFileName(when, courseName), expected);
    }

    void downloadFileName_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expected");
        // This prefix has six digits built from month, day, hour, minute and second, with no year.
        QTest::newRow("Pines") << "Pines" << "314953Pines.vmg";
        // Prefix and name together are cut to 27 characters. 6 + 21 leaves "The Enchanted Forest "
        // and the trailing blank is then removed.
        QTest::newRow("cut to 27, blank removed")
            << "The Enchanted Forest Championship Course" << "314953The Enchanted Forest.vmg";
        // Slashes and dots of a path are dropped, so the name stays inside the folder.
        QTest::newRow("path") << "../../etc/passwd" << "314953etcpasswd.vmg";
        // Twenty letters leave room for one more UTF-16 unit. The emoji needs two, so it is
        // dropped whole, and so is the "z" after it.
        QTest::newRow("never half a character")
            << QStringLiteral("abcdefghijklmnopqrst\U0001F3CCz") << "314953abcdefghijklmnopqrst.vmg";
    }
    void downloadFileName()
    {
        QFETCH(QString, row);
        QFETCH(QString, expected);
        QCOMPARE(CourseFolder::downloadFileName(QDateTime(QDate(2007, 3, 14), QTime(9, 5, 3)), row), expected);
    }

    void freeAndDirectNames()
    {
        QTemporaryDir dir;
        // A plain file name lies directly in the folder, whether or not it exists yet.
        QVERIFY(CourseFolder::liesDirectlyIn(dir.path(), QStringLiteral("a.vmg")));
        // Empty names, "." and "..", and names with either kind of separator never count as lying
        // directly in the folder.
        for (const char *bad : {"", ".", "..", "a/b.vmg", "../a.vmg", "a\\b.vmg"})
            QVERIFY2(!CourseFolder::liesDirectlyIn(dir.path(), QString::fromLatin1(bad)), bad);
        QCOMPARE(CourseFolder::freeFileName(dir.path(), QStringLiteral("a.vmg")), QStringLiteral("a.vmg"));
        QVERIFY(writeAll(dir.filePath(QStringLiteral("a.vmg")), "x"));
        // A taken name gets " 2" before the extension.
        QCOMPARE(CourseFolder::freeFileName(dir.path(), QStringLiteral("a.vmg")), QStringLiteral("a 2.vmg"));
        // A directory with the next name counts as taken as well, so the count moves on to 3.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a 2.vmg")));
        QCOMPARE(CourseFolder::freeFileName(dir.path(), QStringLiteral("a.vmg")), QStringLiteral("a 3.vmg"));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestCourseDocument)
#include "tst_course_document.moc"
