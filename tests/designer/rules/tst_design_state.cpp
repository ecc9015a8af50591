// The designer's editing state: a new course, reading holes, writing them
// back, saving, and clearing the best score.
#include "app/Module1.h"
#include "course/CourseDocument.h"
#include "designer/rules/DesignState.h"
#include "game/play/BestScore.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FileLock.h"
#include "platform/Services.h"

#include "course/CourseTestKit.h"
#include "support/RunState.h"
#include "support/SecondCopy.h"

#include <QFile>
#include <QtTest>

#include <cstdio>
#include <optional>

using namespace CourseDocument;
using namespace CourseTestKit;
using namespace std::chrono_literals;

namespace {

// A designer without a window: counts the hooks.
class Designer : public DesignState
{
public:
    // Count the hook calls: shown goes up once for each HoleShown, which follows a complete hole
    // read; fieldsChanged goes up for each FieldsChanged, which the par check in parClamp raises
    // only when the typed text had to be rewritten.
    int shown = 0;
    int fieldsChanged = 0;

    // Puts the document straight into XMLCourseDoc and reads the given row, as opening a course in
    // the designer would; row 0 is hole 1.
    void open(const QDomDocument &doc, int row = 0)
    {
        XMLCourseDoc = doc;
        select(row);
    }
    // pmHoleNumberIndex is the row ExtractHole reads. As the tests below show, ExtractHole first
    // writes the last-read hole back when isHoleDirty is set, then reads this row; a row of -1
    // does nothing at all.
    void select(int row)
    {
        pmHoleNumberIndex = row;
        ExtractHole();
    }
    // Gathers the editing fields into the same HoleContent that readHole builds from a document,
    // so a test can compare the designer's state with a hole in a document using one QCOMPARE.
    // Walls keep both end points; every other list keeps only shape and start point, which is all
    // the document stores for them.
    HoleContent state() const
    {
        HoleContent h;
        h.par = EditField1Text;
        h.cup = {myHole.StartX, myHole.StartY};
        h.tee = {myTeeBox.StartX, myTeeBox.StartY};
        for (const auto &b : myBoards)
            h.walls.push_back({{b->StartX, b->StartY}, {b->EndX, b->EndY}});
        // Turns one item list into shape-and-position pairs, in list order, for rocks, sands,
        // hills, misc and clipart alike.
        auto items = [](const BoardList &list) {
            std::vector<Item> out;
            for (const auto &b : list)
                out.push_back({b->Shape, {b->StartX, b->StartY}});
            return out;
        };
        h.rocks = items(myRocks);
        h.sands = items(mySand);
        h.hills = items(myHills);
        h.misc = items(myMisc);
        h.clipart = items(myClipart);
        h.text = EditField3Text;
        return h;
    }

protected:
    void FieldsChanged() override { ++fieldsChanged; }
    void HoleShown() override { ++shown; }
};

// With the defaults it makes a complete wall of shape 0. Items pass complete false and ends of
// 0,0, which is how the reader itself fills them in (see readerFollowsVersion), so written and
// read-back states compare equal.
std::shared_ptr<cboard> board(int x, int y, int endX = 0, int endY = 0, bool complete = true, int shape = 0)
{
    auto b = std::make_shared<cboard>();
    b->StartX = x;
    b->StartY = y;
    b->EndX = endX;
    b->EndY = endY;
    b->Complete = complete;
    b->Shape = shape;
    return b;
}

// The wall a designer adds to hole 1 and saves.
const Wall NewWall {{120, 40}, {300, 40}};

// A designer that opens the course `name` in the courses folder and adds
// NewWall to hole 1, unsaved.
void openWithNewWall(Designer &d, const QString &name)
{
    // Reads the file as it is on disk and selects row 0, so hole 1 is the current hole and the
    // hole that a later write-back goes to.
    d.open(parsed(QString::fromUtf8(readAll(Module1::CoursesFolderItem() + u'/' + name))), 0);
    // The name field shows the course's own name, as it does after a course is opened.
    d.EditField2Text = courseName(d.XMLCourseDoc);
    // A non-empty SaveName makes mSave write this file again, rather than choosing a new name from
    // the clock and the name field as a first save does.
    d.SaveName = name;
    d.myBoards.push_back(board(NewWall.start.x, NewWall.start.y, NewWall.end.x, NewWall.end.y));
    // Both flags are set, so the save writes hole 1 back with the wall and counts as a change to
    // the course.
    d.isDirty = d.isHoleDirty = true;
}

// The same, saved.
bool saveNewWall(Designer &d, const QString &name)
{
    openWithNewWall(d, name);
    // False when mSave failed; it shows its own message through the dialogs.
    return d.mSave();
}

// Stores the best score of a round of one golfer, "Golfer", with `total`
// strokes on the course file at `path`; empty when stored, else why not.
QString storeBestScore(const QString &path, int total)
{
    // Clears game state left over from any earlier round in this process, so that only this
    // round's strokes count.
    RunState::reset();
    Module1::PlayingBuiltIn = false;
    Module1::fGameCourse = path;
    // The game reads the course from Module1::xmlCourse, so roundBest and store see this file's
    // record and holes.
    if (!CourseDocument::parseFile(path, Module1::xmlCourse))
        return QStringLiteral("the course does not parse");
    Module1::PlayerCount = 1;
    Module1::gPlayers[1]->Name = QStringLiteral("Golfer");
    // Strokes go to holes 1 to 18 in turn. A total of 40 gives holes 1 to 4 three strokes each and
    // the other fourteen holes two each; the tests then expect the stored score to be the same
    // total, "40".
    for (int s = 0; s < total; ++s)
        Module1::gPlayers[1]->AddStroke(1 + s % 18);
    try {
        ::BestScore::store(::BestScore::roundBest(QStringLiteral("1/2/2026")));
    } catch (const std::exception &error) {
        // store reports a failure by throwing, and the exception's text becomes the reason that is
        // returned.
        return QString::fromUtf8(error.what());
    }
    return {};
}

// Another copy of the game, stalled in a save of the course file just before
// the new file replaces the old one. Arguments: the documents folder, the
// course's name in the courses folder, "designer" (it saves NewWall) or a
// total (it stores that round's best score).
int otherCopysSaveRole(const QStringList &args)
{
    // Runs in the second process. Pointing its documents folder at the test's temporary folder
    // makes both processes use the same courses folder and the same course file.
    FolderOverrides folders;
    folders.documents = args[0];
    Folders::setOverrides(folders);
    // Dialogs in this copy go to a recorder, as they do in the test process.
    RecordingDialogs dialogs;
    // This copy's save pauses just before its new file replaces the old one, so the parent can
    // start its own save while this one is held there.
    SecondCopy::stallBeforeReplacing();
    // The third argument picks the role: the word "designer" saves NewWall, and anything else is
    // read as the total of a round.
    if (args[2] == QLatin1String("designer")) {
        Designer d;
        return saveNewWall(d, args[1]) ? 0 : 1;
    }
    // toInt gives 0 for text that is not a number, so that round would have no strokes.
    const QString error = storeBestScore(Module1::CoursesFolderItem() + u'/' + args[1], args[2].toInt());
    if (!error.isEmpty())
        std::fprintf(stderr, "other copy: %s\n", qPrintable(error));
    // Exit code 0 when the best score was stored and 1 otherwise; the reason was printed just
    // above.
    return error.isEmpty() ? 0 : 1;
}

// A best score's three texts, for comparing.
QStringList record(const CourseDocument::BestScore &best) { return {best.Name, best.Score, best.Date}; }

// Another copy of the game saving a new course for the first time, at a
// moment the test gives. Arguments: the documents folder, the moment (ISO
// date and time), the name field's text, and the course name. It tells
// "waiting" should it find the new file's lock held, and "saved " and the
// name its designer shows once saved.
int otherCopysFirstSaveRole(const QStringList &args)
{
    FolderOverrides folders;
    folders.documents = args[0];
    Folders::setOverrides(folders);
    RecordingDialogs dialogs;
    // A fixed moment, passed in by the parent, makes this copy's first save build the same clock
    // digits as the parent's save, so the two names collide.
    ManualClock clock;
    clock.dateTime = QDateTime::fromString(args[1], Qt::ISODate);
    // The hook runs when FileLock finds the lock held and starts waiting; the parent reads
    // "waiting" to learn that this copy is queued behind its own save.
    FileLock::setWaitHook([] { SecondCopy::tell("waiting"); });
    Designer d;
    d.BuildNewXMLCourse();
    // setCourseName also fills the name field (see blankNameIsStoredAsNewCourse), so the field is
    // set after it. That lets the file-name text "Links" differ from the course name stored in the
    // document.
    d.setCourseName(args[3]);
    d.EditField2Text = args[2];
    if (!d.mSave())
        return 1;
    // Reports the file name its designer ended up with, so the parent can check that each copy's
    // course is under the name that copy shows.
    SecondCopy::tell("saved " + d.SaveName.toUtf8());
    return 0;
}

// Lists the element children's tag names in document order; text nodes are skipped.
QStringList childNames(const QDomElement &e)
{
    QStringList names;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        names << c.tagName();
    return names;
}


// Installs an AtomicFile fault hook for the life of the object and removes it again in the
// destructor, so the hook cannot leak into later test functions.
struct Faults
{
    explicit Faults(AtomicFile::FaultHook hook) { AtomicFile::setFaultHook(std::move(hook)); }
    ~Faults() { AtomicFile::setFaultHook({}); }
};

} // namespace

class TestDesignState : public QObject
{
    Q_OBJECT

    RecordingDialogs *dialogs = nullptr;

public:
    static void initMain()
    {
        // QTest calls initMain before it creates the application. A process started as a second
        // copy plays the named role here and does not run the tests; the names "save" and "first
        // save" are the ones the tests pass to SecondCopy::Copy.
        SecondCopy::playRoleIfAsked({{"save", &otherCopysSaveRole}, {"first save", &otherCopysFirstSaveRole}});
    }

private:
    // Each message the designer showed, in order, since init made a fresh recorder.
    QStringList shown() const { return dialogs->messages(); }

private slots:
    // init and cleanup run around each test function and each data row, so every row starts with
    // an empty recorder and no answers queued.
    void init() { dialogs = new RecordingDialogs; }
    void cleanup()
    {
        delete dialogs;
        dialogs = nullptr;
    }

    // ---- New course and reading ----------------------------------------------

    void newCourseReadsHoleOne()
    {
        Designer d;
        // A stale name in the field shows that BuildNewXMLCourse replaces it.
        d.EditField2Text = QStringLiteral("Old name");
        d.BuildNewXMLCourse();
        QCOMPARE(d.EditField2Text, QStringLiteral("New Course"));
        QCOMPARE(courseName(d.XMLCourseDoc), QStringLiteral("New Course"));
        d.select(0);
        // The new course's hole 1 has par "3".
        QCOMPARE(d.EditField1Text, QStringLiteral("3"));
        // The state read from the document must equal the new-course text read with the version-2
        // layout.
        QCOMPARE(d.state(), readHole(hole(parsed(newCourseText()), 0), HoleLayout::Version2));
        QVERIFY(d.myHole.Complete && d.myTeeBox.Complete);
        // LastListIndex records the row that was last read completely, which is where a later
        // write-back goes.
        QCOMPARE(d.LastListIndex, 0);
        // A fresh read leaves both dirty flags clear.
        QVERIFY(!d.isHoleDirty && !d.isDirty);
        // Exactly one hole was shown, and no message came up.
        QCOMPARE(d.shown, 1);
        QVERIFY(shown().isEmpty());
    }

    void noSelectionDoesNothing()
    {
        Designer d;
        // No hole has been read yet, and the flag is set as if one had been edited.
        d.XMLCourseDoc = parsed(newCourseText());
        d.isHoleDirty = true;
        // With row -1, nothing is read, nothing is written back, and the dirty flag stays as it
        // was.
        d.select(-1);
        QCOMPARE(d.shown, 0);
        QVERIFY(d.isHoleDirty);
        QVERIFY(shown().isEmpty());
    }

    void readerFollowsVersion_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("hills");
        QTest::addColumn<QString>("text");
        // For a version-1 file, hole 2 reads no hills and no hole text, even where the hole has
        // children after the sixth one.
        QTest::newRow("version 1 ignores children 6 to 9") << "old-meadow-v1.vmg" << 1 << 0 << "";
        // A version-2 hole 1 reads its two hills and its text.
        QTest::newRow("version 2") << "lantern-hollow-v2.vmg" << 0 << 2 << "Mind the lanterns";
        // Hole 18 of the version-2 file has only the six version-1 children; it must still read
        // without a message, giving empty extras.
        QTest::newRow("version 2, hole of six children") << "lantern-hollow-v2.vmg" << 17 << 0 << "";
    }
    void readerFollowsVersion()
    {
        QFETCH(QString, fixture);
        QFETCH(int, row);
        QFETCH(int, hills);
        QFETCH(QString, text);
        Designer d;
        d.open(fixtureCourse(fixture), row);
        // On failure, QVERIFY2 prints the messages that were shown, joined by bars.
        QVERIFY2(shown().isEmpty(), qPrintable(shown().join(u'|')));
        QCOMPARE(int(d.myHills.size()), hills);
        QCOMPARE(d.EditField3Text, text);
        QCOMPARE(d.LastListIndex, row);
        // The reader marks walls complete with shape 0, and marks rocks incomplete with an end of
        // 0,0.
        for (const auto &wall : d.myBoards)
            QVERIFY(wall->Complete && wall->Shape == 0);
        for (const auto &rock : d.myRocks)
            QVERIFY(!rock->Complete && rock->EndX == 0 && rock->EndY == 0);
    }

    void versionOneAfterRichHoleEmptiesExtras()
    {
        Designer d;
        // Hole 1 of this file has hills, clipart and hole text, so stale extras would be seen.
        d.open(fixtureCourse(QStringLiteral("lantern-hollow-v2.vmg")), 0);
        QVERIFY(!d.myHills.empty() && !d.myClipart.empty() && !d.EditField3Text.isEmpty());
        // Marking the document as version 1 makes the next read use the version-1 reader, which
        // has no extras to read.
        setValue(versionElement(d.XMLCourseDoc), QStringLiteral("1"));
        d.select(1);
        // The version-1 reader clears the extra lists instead of leaving hole 1's extras in place.
        QVERIFY(d.myHills.empty() && d.myMisc.empty() && d.myClipart.empty());
        QCOMPARE(d.EditField3Text, QString());
    }

    // A read that fails changes nothing: no half-read hole can be written
    // back later.
    void failedReadKeepsState_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("holes");
        QTest::addColumn<QString>("badHole");
        QTest::addColumn<bool>("dropVersionText");
        QTest::addColumn<QString>("message");
        // A version-2 hole with Boards and Rocks but no Sands element, which makes the reader stop
        // partway through the hole.
        const QString noSands = hole("5", "1,2", "3,4", QStringLiteral("<Boards/><Rocks><Rock><Shape>2</Shape><Position>9,9</Position></Rock></Rocks>"));
        QTest::newRow("hole without Sands") << "2" << 18 << noSands << false << "Error in ExtractHole2";
        QTest::newRow("version 1 reader") << "1" << 18 << noSands << false << "Error in ExtractHole1";
        // A Board without Start and End fails inside the wall list.
        QTest::newRow("wall item without points")
            << "2" << 18 << hole("5", "1,2", "3,4", QStringLiteral("<Boards><Board/></Boards><Rocks/><Sands/>")) << false
            << "Error in ExtractHole2";
        // Only two holes, so row 2 does not exist.
        QTest::newRow("fewer holes than the row") << "2" << 2 << QString() << false << "Error in ExtractHole2";
        // With the version element empty, the read fails at the step that picks a reader, and its
        // message names no reader.
        QTest::newRow("version without text") << "2" << 18 << emptyHoleV2() << true << "Error in ExtractHole";
    }
    void failedReadKeepsState()
    {
        QFETCH(QString, version);
        QFETCH(int, holes);
        QFETCH(QString, badHole);
        QFETCH(bool, dropVersionText);
        QFETCH(QString, message);
        // Hole 1 holds a wall, a hill and some hole text, so a partial read of the bad hole would
        // visibly change the state.
        const QString first = hole("4", "11,12", "13,14",
                                   QStringLiteral("<Boards><Board><Start>1,1</Start><End>9,9</End></Board></Boards>"
                                                  "<Rocks/><Sands/><Hills><Hill><Shape>2</Shape><Position>5,5</Position></Hill></Hills>"
                                                  "<Misc/><Clipart/><Text><Text><Text>first</Text></Text></Text>"));
        // Rows 0 and 1 always read; the bad hole, when there is one, is row 2.
        QStringList list {first, emptyHoleV2()};
        if (!badHole.isEmpty())
            list << badHole;
        Designer d;
        d.open(parsed(course(list, holes, QStringLiteral("<Version>%1</Version>").arg(version))), 0);
        QVERIFY(shown().isEmpty());
        // The version text is removed only after hole 1 was read, so the first read still
        // succeeds.
        if (dropVersionText) {
            QDomElement v = versionElement(d.XMLCourseDoc);
            v.removeChild(v.firstChild());
        }
        const HoleContent state = d.state();
        const QByteArray document = serialize(d.XMLCourseDoc);
        const int shownBefore = d.shown;

        // The failing read must show one message with icon 1, and must leave the state,
        // LastListIndex, the dirty flag, the shown count and the document exactly as they were.
        d.select(2);
        QCOMPARE(shown(), QStringList {message});
        QCOMPARE(dialogs->requests.front().icon, 1);
        QCOMPARE(d.state(), state);
        QCOMPARE(d.LastListIndex, 0);
        QVERIFY(!d.isHoleDirty);
        QCOMPARE(d.shown, shownBefore);
        QCOMPARE(serialize(d.XMLCourseDoc), document);

        // A later switch writes hole 1's own state into hole 1, and nowhere else.
        if (version == QStringLiteral("2") && !dropVersionText) {
            dialogs->clear();
            // Sets the flag so the next switch writes back. Hole 1's untouched state is written
            // into row 0, so the document must come out byte for byte the same, with nothing
            // written into row 2 or anywhere else.
            d.isHoleDirty = true;
            d.select(1);
            QVERIFY(shown().isEmpty());
            QCOMPARE(readHole(hole(d.XMLCourseDoc, 0), HoleLayout::Version2), state);
            QCOMPARE(serialize(d.XMLCourseDoc), document);
        }
    }

    void switchWritesBackTheChangedHole()
    {
        Designer d;
        d.open(fixtureCourse(QStringLiteral("lantern-hollow-v2.vmg")), 2);
        // A rock of shape 7 at 200,210, added to the third hole (row 2).
        d.myRocks.push_back(board(200, 210, 0, 0, false, 7));
        d.EditField1Text = QStringLiteral("5");
        d.isHoleDirty = true;
        d.isDirty = true;
        // Switching to row 4 must first write row 2 back, because isHoleDirty is set, and only
        // then read row 4.
        d.select(4);
        QCOMPARE(d.LastListIndex, 4);
        QVERIFY(!d.isHoleDirty);
        QVERIFY(d.isDirty); // a read never touches it
        // Row 2 in the document now holds the new par and the rock as its last item.
        const HoleContent third = readHole(hole(d.XMLCourseDoc, 2), HoleLayout::Version2);
        QCOMPARE(third.par, QStringLiteral("5"));
        QCOMPARE(third.rocks.back(), (Item {7, {200, 210}}));
        // The state is row 4 as it stands in the untouched fixture, so the read is not mixed with
        // the edit.
        QCOMPARE(d.state(), readHole(hole(fixtureCourse(QStringLiteral("lantern-hollow-v2.vmg")), 4), HoleLayout::Version2));
    }

    // ---- Writing back ------------------------------------------------------------

    void parClamp_data()
    {
        // Par is stored as a whole number from 1 to 98. Text that is empty, not a number, or below
        // 1 becomes "1", and anything above 98 becomes "98".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("0") << "0" << "1";
        QTest::newRow("nothing") << "" << "1";
        QTest::newRow("letters") << "abc" << "1";
        QTest::newRow("0.5") << "0.5" << "1";
        QTest::newRow("negative") << "-4" << "1";
        QTest::newRow("150") << "150" << "98";
        QTest::newRow("98.5") << "98.5" << "98";
        QTest::newRow("98") << "98" << "98";
        // A fraction inside the range is kept as typed, while 0.5 and 98.5 are still clamped.
        QTest::newRow("4.5 as typed") << "4.5" << "4.5";
        // A control character is removed: "4\t" becomes "4" without clamping.
        QTest::newRow("control character") << QStringLiteral("4\t") << "4";
    }
    void parClamp()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Designer d;
        // Row 3 is hole 4.
        d.open(parsed(newCourseText()), 3);
        const int before = d.fieldsChanged;
        d.EditField1Text = typed;
        // DoUpdate writes the current hole back into the document whether or not isHoleDirty is
        // set; the par field is checked on the way.
        d.DoUpdate();
        QCOMPARE(d.EditField1Text, stored);
        QCOMPARE(parText(d.XMLCourseDoc, 3), stored);
        // FieldsChanged is raised only when the stored par differs from the typed text.
        QCOMPARE(d.fieldsChanged > before, typed != stored);
        // DoUpdate leaves its step name in Module1::GlobalErrorMSG.
        QCOMPARE(Module1::GlobalErrorMSG, QStringLiteral("Updating Hole"));
    }

    void writeBackLayout()
    {
        Designer d;
        // A version-1 file, hole 3, whose holes have the six-child layout.
        d.open(fixtureCourse(QStringLiteral("old-meadow-v1.vmg")), 2);
        // One item of each kind, with sands emptied and the hole text blank, so the write-back has
        // to emit empty elements too.
        d.myBoards = {board(0, 0, 492, 0), board(492, 0, 492, 392)};
        d.myRocks = {board(120, 80, 0, 0, false, 2)};
        d.mySand.clear();
        d.myHills = {board(10, 20, 0, 0, false, 8)};
        d.myMisc = {board(30, 40, 0, 0, false, 5)};
        d.myClipart = {board(50, 60, 0, 0, false, 16)};
        d.EditField3Text = QString();
        d.isHoleDirty = true;
        d.isDirty = false;
        d.DoUpdate();
        QVERIFY(shown().isEmpty());
        // DoUpdate changes neither flag.
        QVERIFY(d.isHoleDirty); // left as it was
        QVERIFY(!d.isDirty);

        const QDomElement h = hole(d.XMLCourseDoc, 2);
        // The written hole gets all ten version-2 children in this order, although the file was
        // version 1.
        QCOMPARE(childNames(h), (QStringList {"Par", "HoleXY", "Tee", "Boards", "Rocks", "Sands", "Hills", "Misc",
                                              "Clipart", "Text"}));
        const QByteArray text = serialize(d.XMLCourseDoc);
        QVERIFY(text.contains("<Boards><Board><Start>0,0</Start><End>492,0</End></Board>"
                              "<Board><Start>492,0</Start><End>492,392</End></Board></Boards>"));
        QVERIFY(text.contains("<Rocks><Rock><Shape>2</Shape><Position>120,80</Position></Rock></Rocks>"));
        QVERIFY(text.contains("<Clipart><Clipart><Shape>16</Shape><Position>50,60</Position></Clipart></Clipart>"));
        // Hole text is nested three deep as Text, Text, Text; the element is written even though
        // the text is empty.
        QCOMPARE(childNames(child(h, 9)), QStringList {"Text"});
        QCOMPARE(childNames(child(child(h, 9), 0)), QStringList {"Text"});
        // Because a hole now has version-2 children, the document's version becomes "2".
        QCOMPARE(value(versionElement(d.XMLCourseDoc)), QStringLiteral("2"));
        // Only the shown hole changed layout.
        QCOMPARE(childCount(hole(d.XMLCourseDoc, 0)), 6);

        // Read back, the empty hole text stays empty, and the hole is the state.
        const QDomDocument again = parsed(QString::fromUtf8(text));
        // A round trip through text reads the hole back equal to the state.
        QCOMPARE(readHole(hole(again, 2), HoleLayout::Version2), d.state());
    }

    void pendingWallIsNotWritten()
    {
        Designer d;
        d.open(parsed(newCourseText()), 0);
        // The second wall has no end yet, and DrawState 1 marks it as the wall being drawn.
        d.myBoards = {board(0, 0, 100, 0), board(100, 0, 0, 0, false)};
        d.DrawState = 1;
        d.DoUpdate();
        // Only complete walls are written.
        QCOMPARE(readHole(hole(d.XMLCourseDoc, 0), HoleLayout::Version2).walls, (std::vector<Wall> {{{0, 0}, {100, 0}}}));
        // A complete read ends the pending state.
        d.select(1);
        // Reading another hole resets DrawState to 0.
        QCOMPARE(d.DrawState, 0);
    }

    // A write-back that fails leaves the hole and the version as they were.
    void failedWriteBackChangesNothing()
    {
        Designer d;
        d.open(fixtureCourse(QStringLiteral("old-meadow-v1.vmg")), 0);
        // Something else took the text of the cup away meanwhile.
        QDomElement cup = child(hole(d.XMLCourseDoc, 0), 1);
        // The cup element loses its text, so the write-back fails partway through the hole.
        cup.removeChild(cup.firstChild());
        const QByteArray before = serialize(d.XMLCourseDoc);
        d.myRocks.push_back(board(1, 1, 0, 0, false, 3));
        d.DoUpdate();
        // One message, icon 1, and the document is byte for byte as before: the hole keeps its old
        // content, no rock is added, and the version is not raised.
        QCOMPARE(shown(), QStringList {"Error in DoUpdate"});
        QCOMPARE(dialogs->requests.front().icon, 1);
        QCOMPARE(serialize(d.XMLCourseDoc), before);
    }

    // Before a hole of this document was read completely, the state holds
    // nothing that belongs in it.
    void noWriteBackWithoutAHoleRead()
    {
        Designer d;
        d.open(fixtureCourse(QStringLiteral("lantern-hollow-v2.vmg")), 0);
        // The flag is left set from the old course's hole.
        d.isHoleDirty = true;
        d.BuildNewXMLCourse();
        const QByteArray fresh = serialize(d.XMLCourseDoc);
        // The old course's state must not be written into the fresh document, because no hole of
        // that document has been read.
        d.select(0); // writes nothing of the old course into the new one
        QCOMPARE(serialize(d.XMLCourseDoc), fresh);
        QVERIFY(shown().isEmpty());

        Designer never;
        never.XMLCourseDoc = parsed(newCourseText());
        never.isHoleDirty = true;
        // DoUpdate on a designer that never read a hole writes nothing either.
        never.DoUpdate();
        QCOMPARE(serialize(never.XMLCourseDoc), fresh);
    }

    // An old course that ends without a Version element gets one, so the
    // hills written back are read again.
    void versionMarkAddedWhereMissing()
    {
        Designer d;
        // A version-1 hole, and a course with no Version element at all.
        d.open(parsed(course({emptyHoleV1()}, 18, QString())), 0);
        QVERIFY(!isVersion2(d.XMLCourseDoc));
        d.myHills = {board(70, 80, 0, 0, false, 4)};
        d.isHoleDirty = true;
        // Writing the hills back into hole 1 adds a Version element marking version 2; the root
        // then has four children, the Version one added after the other three.
        d.select(1);
        QVERIFY(isVersion2(d.XMLCourseDoc));
        QCOMPARE(childCount(root(d.XMLCourseDoc)), 4);
        // Reading hole 1 again now uses the version-2 reader, so the hill written back is read
        // again.
        d.select(0);
        QCOMPARE(d.myHills.size(), size_t(1));
        QCOMPARE(d.myHills[0]->Shape, 4);
    }

    void courseNameEntersCleanly()
    {
        Designer d;
        // With no document, the name cannot be set and the call returns false.
        QVERIFY(!d.setCourseName(QStringLiteral("x")));
        d.XMLCourseDoc = parsed(QStringLiteral("<VMKDeze><CourseName/><Holes/><BestScore/><Version>2</Version></VMKDeze>"));
        // Control characters are removed: \x01 and the trailing \n give "Pine Ridge".
        QVERIFY(d.setCourseName(QStringLiteral("Pine\x01 Ridge\n")));
        QCOMPARE(courseName(d.XMLCourseDoc), QStringLiteral("Pine Ridge"));
        // An empty name is stored empty here; only a save turns a blank name into "New Course".
        QVERIFY(d.setCourseName(QString()));
        QCOMPARE(courseName(d.XMLCourseDoc), QString());
    }

    // ---- Saving ---------------------------------------------------------------------

    void firstSave()
    {
        // CoursesHome gives a temporary courses folder, and ManualClock fixes the time that a
        // first save names its file by.
        CoursesHome home;
        ManualClock clock;
        clock.dateTime = QDateTime(QDate(2007, 3, 14), QTime(9, 5, 3));
        Designer d;
        d.BuildNewXMLCourse();
        d.select(0);
        d.setCourseName(QStringLiteral("Pines"));
        d.myRocks = {board(120, 80, 0, 0, false, 2)};
        d.isDirty = d.isHoleDirty = true;
        QVERIFY(d.mSave());
        // The name runs hour 9, minute 5, second 3, year 2007, day 14 and month 3 together, then
        // adds the name field and ".vmg".
        QCOMPARE(d.SaveName, QStringLiteral("9532007143Pines.vmg"));
        // A successful save clears isDirty.
        QVERIFY(!d.isDirty);
        QVERIFY(d.isHoleDirty); // the save leaves it
        const QDomDocument saved = parsed(QString::fromUtf8(readAll(home.path(d.SaveName))));
        QCOMPARE(courseName(saved), QStringLiteral("Pines"));
        QCOMPARE(readHole(hole(saved, 0), HoleLayout::Version2).rocks, (std::vector<Item> {{2, {120, 80}}}));
        QVERIFY(shown().isEmpty());

        // The second save goes to the same file, also after a new name.
        d.setCourseName(QStringLiteral("Tall Pines"));
        // SaveName is now set, so the second save writes the same file even though the name field
        // changed.
        d.isDirty = true;
        QVERIFY(d.mSave());
        QCOMPARE(home.files(), QStringList {"9532007143Pines.vmg"});
        QCOMPARE(courseName(parsed(QString::fromUtf8(readAll(home.path(d.SaveName))))), QStringLiteral("Tall Pines"));
    }

    // Names made of run-together digits collide; a first save never
    // replaces a file.
    void firstSaveNeverReplaces()
    {
        CoursesHome home;
        ManualClock clock;
        // Hour 1, minute 12, second 3 on day 1 of month 12 gives the same digits, 11232026112, as
        // hour 11, minute 2, second 3 on day 11 of month 2 below.
        clock.dateTime = QDateTime(QDate(2026, 12, 1), QTime(1, 12, 3));
        Designer first;
        first.BuildNewXMLCourse();
        first.EditField2Text = QStringLiteral("Links");
        QVERIFY(first.mSave());
        clock.dateTime = QDateTime(QDate(2026, 2, 11), QTime(11, 2, 3));
        Designer second;
        second.BuildNewXMLCourse();
        second.setCourseName(QStringLiteral("Other"));
        second.EditField2Text = QStringLiteral("Links");
        // The taken name gets " 2" added, and the first file still holds its own course.
        QVERIFY(second.mSave());
        QCOMPARE(first.SaveName, QStringLiteral("11232026112Links.vmg"));
        QCOMPARE(second.SaveName, QStringLiteral("11232026112Links 2.vmg"));
        QCOMPARE(courseName(parsed(QString::fromUtf8(readAll(home.path(first.SaveName))))), QStringLiteral("New Course"));
        QCOMPARE(courseName(parsed(QString::fromUtf8(readAll(home.path(second.SaveName))))), QStringLiteral("Other"));
    }

    // Another copy saves a new course in the same second under the same
    // name, after this save picked the free name and before its file is in
    // place: both courses are kept, each under the name its designer shows.
    void firstSaveBesideAnotherCopysFirstSave()
    {
        CoursesHome home;
        ManualClock clock;
        clock.dateTime = QDateTime(QDate(2026, 12, 1), QTime(1, 12, 3));
        std::optional<SecondCopy::Copy> other;
        QByteArray told;
        {
            // The hook runs at each AtomicFile step. At this save's rename it starts the other
            // copy once, with the same moment and the same name field, and waits for its first
            // line: "saved …" when its file is already in place, or "waiting" when it is queued on
            // the lock. Returning 0 lets this save go on.
            const Faults faults([&](AtomicFile::Step step) {
                if (step == AtomicFile::Step::Rename && !other) {
                    other.emplace(QStringLiteral("first save"),
                                  QStringList {home.temp.folders.documents, clock.dateTime.toString(Qt::ISODate),
                                               QStringLiteral("Links"), QStringLiteral("Theirs")});
                    // Its file in place, or its save waiting for this one.
                    told = other->nextLine();
                }
                return 0;
            });
            Designer d;
            d.BuildNewXMLCourse();
            d.setCourseName(QStringLiteral("Mine"));
            d.EditField2Text = QStringLiteral("Links");
            QVERIFY(d.mSave());
            QVERIFY(other);
            QVERIFY(other->finish());
            // A copy that was waiting reports its name only after this save has finished.
            if (told == "waiting")
                told = other->nextLine();
            // Both courses are kept. The other copy has the plain name and this designer's
            // SaveName is the " 2" file, so each copy names the file that holds its own course.
            QCOMPARE(home.files(), (QStringList {"11232026112Links 2.vmg", "11232026112Links.vmg"}));
            QCOMPARE(told, QByteArray("saved 11232026112Links.vmg"));
            QCOMPARE(d.SaveName, QStringLiteral("11232026112Links 2.vmg"));
        }
        // Checked after the Faults scope has removed the hook.
        QCOMPARE(courseName(parsed(QString::fromUtf8(readAll(home.path("11232026112Links.vmg"))))), QStringLiteral("Theirs"));
        QCOMPARE(courseName(parsed(QString::fromUtf8(readAll(home.path("11232026112Links 2.vmg"))))), QStringLiteral("Mine"));
        QVERIFY(shown().isEmpty());
    }

    void firstSaveNameStaysInTheFolder()
    {
        CoursesHome home;
        ManualClock clock;
        Designer d;
        d.BuildNewXMLCourse();
        // A name with "..", slashes and backslashes must still give one file directly in the
        // courses folder.
        d.setCourseName(QStringLiteral("../../escape/..\\x"));
        QVERIFY(d.mSave());
        QCOMPARE(home.files(), QStringList {d.SaveName});
        QVERIFY(!d.SaveName.contains(u'/') && !d.SaveName.contains(u'\\'));
    }

    void blankNameIsStoredAsNewCourse()
    {
        CoursesHome home;
        ManualClock clock;
        clock.dateTime = QDateTime(QDate(2007, 3, 14), QTime(9, 5, 3));
        Designer d;
        d.BuildNewXMLCourse();
        // A blank name: the field keeps its spaces and the file name uses them as they are, while
        // the document stores "New Course".
        d.setCourseName(QStringLiteral("   "));
        QVERIFY(d.mSave());
        QCOMPARE(d.EditField2Text, QStringLiteral("   "));
        QCOMPARE(d.SaveName, QStringLiteral("9532007143   .vmg"));
        QCOMPARE(courseName(parsed(QString::fromUtf8(readAll(home.path(d.SaveName))))), QStringLiteral("New Course"));
    }

    // After a save the name and hole-text fields hold what the document
    // holds, control characters gone; a blank name stays in its field.
    void savedFieldsShowTheDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("nameShown");
        QTest::addColumn<QString>("nameStored");
        QTest::addColumn<QString>("textShown");
        QTest::newRow("clean") << "Pines" << "Go left" << "Pines" << "Pines" << "Go left";
        // The name loses \x01 and \n, and the hole text loses the tab and U+0085.
        QTest::newRow("control characters") << QStringLiteral("Pine\x01 Ridge\n") << QStringLiteral("Go\tleft\u0085")
                                            << "Pine Ridge" << "Pine Ridge" << "Goleft";
        // A name of only blanks is stored as "New Course", but the field keeps what was typed.
        QTest::newRow("blank name kept") << QStringLiteral(" \t ") << "" << QStringLiteral(" \t ") << "New Course" << "";
        // A name of only control characters counts as blank in the same way.
        QTest::newRow("control characters only") << QStringLiteral("\x02") << "" << QStringLiteral("\x02")
                                                 << "New Course" << "";
    }
    void savedFieldsShowTheDocument()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, nameShown);
        QFETCH(QString, nameStored);
        QFETCH(QString, textShown);
        CoursesHome home;
        ManualClock clock;
        Designer d;
        d.BuildNewXMLCourse();
        // A hole is read first, so the save can write the hole text back.
        d.select(0);
        d.setCourseName(name);
        d.EditField3Text = text;
        d.isDirty = d.isHoleDirty = true;
        QVERIFY(d.mSave());
        // The name and hole-text fields are reloaded from what the save stored, except for a blank
        // name.
        QCOMPARE(d.EditField2Text, nameShown);
        QCOMPARE(d.EditField3Text, textShown);
        const QDomDocument saved = parsed(QString::fromUtf8(readAll(home.path(d.SaveName))));
        QCOMPARE(courseName(saved), nameStored);
        QCOMPARE(readHole(hole(saved, 0), HoleLayout::Version2).text, textShown);
    }

    void saveDropsTheCopiedHoleOnly_data()
    {
        QTest::addColumn<int>("holes");
        QTest::addColumn<int>("saved");
        // Only a course of exactly 19 holes is cut to 18; 18 and 20 are saved as they are.
        QTest::newRow("18") << 18 << 18;
        QTest::newRow("19: the copied hole goes") << 19 << 18;
        QTest::newRow("20 stays") << 20 << 20;
    }
    void saveDropsTheCopiedHoleOnly()
    {
        QFETCH(int, holes);
        QFETCH(int, saved);
        CoursesHome home;
        Designer d;
        // No hole is read; the course is only put in place and named.
        d.XMLCourseDoc = parsed(course({}, holes));
        d.EditField2Text = QStringLiteral("Test Links");
        d.SaveName = QStringLiteral("links.vmg");
        QVERIFY(d.mSave());
        // The trimming applies to the document in memory as well as to the file.
        QCOMPARE(childCount(holesElement(d.XMLCourseDoc)), saved);
        QCOMPARE(childCount(holesElement(parsed(QString::fromUtf8(readAll(home.path(QStringLiteral("links.vmg"))))))), saved);
    }

    void saveWithoutHoleChangeWritesNoHole()
    {
        CoursesHome home;
        Designer d;
        d.open(fixtureCourse(QStringLiteral("old-meadow-v1.vmg")), 0);
        d.EditField2Text = QStringLiteral("Old Meadow");
        d.SaveName = QStringLiteral("meadow.vmg");
        // isDirty without isHoleDirty: the save writes the course but not the hole.
        d.isDirty = true;
        QVERIFY(d.mSave());
        const QDomDocument saved = parsed(QString::fromUtf8(readAll(home.path(QStringLiteral("meadow.vmg")))));
        // Hole 1 keeps its six version-1 children, and the file gets no version-2 mark.
        QCOMPARE(childCount(hole(saved, 0)), 6);
        QVERIFY(!isVersion2(saved));
    }

    void savedFileDeletedMeanwhileIsMadeAgain()
    {
        CoursesHome home;
        Designer d;
        d.BuildNewXMLCourse();
        // SaveName names a file that is not on disk; the save makes it anew, with no message.
        d.SaveName = QStringLiteral("gone.vmg");
        d.isDirty = true;
        QVERIFY(d.mSave());
        QVERIFY(shown().isEmpty());
        QVERIFY(!d.isDirty);
        QCOMPARE(home.files(), QStringList {"gone.vmg"});
        // mSave leaves its step name in Module1::GlobalErrorMSG.
        QCOMPARE(Module1::GlobalErrorMSG, QStringLiteral("frmDesign.mSave"));
    }

    void saveFailures_data()
    {
        QTest::addColumn<QString>("saveName");
        QTest::addColumn<bool>("coursesFolder");
        QTest::addColumn<QString>("message");
        // Each failure shows the same message, whether it is a first save or a save under a set
        // name.
        QTest::newRow("first save, no courses folder") << "" << false << "Error saving course file.";
        QTest::newRow("no courses folder") << "x.vmg" << false << "Error saving course file.";
        QTest::newRow("name outside the folder") << "../x.vmg" << true << "Error saving course file.";
        QTest::newRow("name of a folder") << "folder.vmg" << true << "Error saving course file.";
    }
    void saveFailures()
    {
        QFETCH(QString, saveName);
        QFETCH(bool, coursesFolder);
        QFETCH(QString, message);
        CoursesHome home;
        // Either the courses folder is removed, or a folder named folder.vmg is made so that the
        // save meets a folder.
        if (!coursesFolder)
            QDir(home.courses).removeRecursively();
        else
            QDir(home.courses).mkdir(QStringLiteral("folder.vmg"));
        Designer d;
        d.BuildNewXMLCourse();
        d.SaveName = saveName;
        d.isDirty = true;
        // A failed save shows one message with icon 2, keeps SaveName and isDirty, and writes
        // nothing outside the courses folder.
        QVERIFY(!d.mSave());
        QCOMPARE(shown(), QStringList {message});
        QCOMPARE(dialogs->requests.front().icon, 2);
        QCOMPARE(d.SaveName, saveName);
        QVERIFY(d.isDirty);
        QVERIFY(!QFile::exists(home.courses + QStringLiteral("/../x.vmg")));
    }

    // A locked file, or a folder that takes no new file, keeps the old file whole.
    void lockedDisk_data()
    {
        QTest::addColumn<bool>("lockFolder");
        QTest::addColumn<QString>("saveName");
        QTest::addColumn<QString>("message");
        QTest::newRow("locked file") << false << "kept.vmg" << "Courses cannot be saved to locked disks.";
        QTest::newRow("locked folder") << true << "kept.vmg" << "Courses cannot be saved to locked disks.";
        // A first save into a locked folder gets the general message, not the one about locked
        // disks.
        QTest::newRow("first save into a locked folder") << true << "" << "Error saving course file.";
    }
    void lockedDisk()
    {
        QFETCH(bool, lockFolder);
        QFETCH(QString, saveName);
        QFETCH(QString, message);
        CoursesHome home;
        QVERIFY(writeAll(home.path(QStringLiteral("kept.vmg")), "old course"));
        // The lock is put on the folder or on the file; the test is skipped where the file system
        // still reports the path writable.
        WriteLock lock(lockFolder ? home.courses : home.path(QStringLiteral("kept.vmg")));
        if (!lock.ok || QFileInfo(lock.path).isWritable())
            QSKIP("cannot make a file unwritable here");
        Designer d;
        d.BuildNewXMLCourse();
        d.SaveName = saveName;
        d.isDirty = true;
        QVERIFY(!d.mSave());
        QCOMPARE(shown(), QStringList {message});
        QCOMPARE(dialogs->requests.front().icon, 2);
        QVERIFY(d.isDirty);
        QCOMPARE(d.SaveName, saveName);
        // The old file keeps its content, and no new or temporary file is left beside it.
        QCOMPARE(readAll(home.path(QStringLiteral("kept.vmg"))), QByteArray("old course"));
        QCOMPARE(home.files(), QStringList {"kept.vmg"});
    }

    // A save of the whole course and another copy's best score of the same
    // course at the same moment, the first one slow to reach the disk: the
    // second waits for it. A best score is set in the course as the file
    // holds it then, and the designer's save keeps the record the file holds
    // then: the new wall and the best score both stay, whichever comes first.
    void saveBesideAnotherCopysBestScore_data()
    {
        QTest::addColumn<bool>("designerFirst");
        QTest::newRow("the best score on its way to the disk") << false;
        QTest::newRow("the designer's save on its way to the disk") << true;
    }
    void saveBesideAnotherCopysBestScore()
    {
        QFETCH(bool, designerFirst);
        CoursesHome home;
        QVERIFY(writeAll(home.path(QStringLiteral("links.vmg")), course({}).toUtf8()));
        // With designerFirst, the stalled copy is the one saving the wall and this process stores
        // the score; otherwise the stalled copy stores 40 and this process saves the wall.
        SecondCopy::Copy other(QStringLiteral("save"), {home.temp.folders.documents, QStringLiteral("links.vmg"),
                                                        designerFirst ? QStringLiteral("designer") : QStringLiteral("40")});
        // "stalled" means the other copy has reached the point just before its rename.
        QVERIFY(other.waitFor("stalled"));
        Designer d;
        bool saved = false;
        QString error;
        // The lambda runs while the other copy is released to finish; the copy that was stalled is
        // the one already on its way to the disk.
        QVERIFY(SecondCopy::race(other, [&] {
            if (designerFirst)
                error = storeBestScore(home.path(QStringLiteral("links.vmg")), 40);
            else
                saved = saveNewWall(d, QStringLiteral("links.vmg"));
        }));
        QCOMPARE(error, QString());
        // saved is set only when this process did the designer's save.
        QCOMPARE(saved, !designerFirst);
        QVERIFY(shown().isEmpty());

        const QDomDocument stored = parsed(QString::fromUtf8(readAll(home.path(QStringLiteral("links.vmg")))));
        const std::vector<Wall> walls = readHole(hole(stored, 0), HoleLayout::Version2).walls;
        // One wall and the score 40 must both be in the file, whichever side wrote first.
        QCOMPARE(walls.size(), size_t(1));
        QVERIFY(walls[0] == NewWall);
        QCOMPARE(bestScore(stored).Score, QStringLiteral("40"));
    }

    // The designer holds the course open with an edit while another copy
    // stores a best score in its file. The save keeps the designer's edit and
    // the record in the file, unless the designer chose "Clear Best Score"
    // since the course was opened: then the cleared record. The next save
    // again keeps what another copy stored before it.
    void saveKeepsTheBestScoreInTheFile_data()
    {
        // answer is the button given to the clear question; -1 means the clear was never chosen.
        QTest::addColumn<int>("answer"); // to "Clear Best Score"; -1: never chosen
        QTest::addColumn<bool>("reopened"); // the course opened again after it
        QTest::addColumn<QStringList>("saved");
        const QStringList other {"Golfer", "40", "1/2/2026"};
        // The record that a clear puts in place; clearBestScore checks its name and score.
        const QStringList cleared {"Unknown", "1800", "2/11/1973"};
        QTest::newRow("another copy's best score stays") << -1 << false << other;
        QTest::newRow("cleared meanwhile: the cleared record") << int(DialogButton::Action) << false << cleared;
        QTest::newRow("clear refused") << int(DialogButton::Cancel) << false << other;
        QTest::newRow("cleared, then the course opened again") << int(DialogButton::Action) << true << other;
    }
    void saveKeepsTheBestScoreInTheFile()
    {
        QFETCH(int, answer);
        QFETCH(bool, reopened);
        QFETCH(QStringList, saved);
        CoursesHome home;
        const QString path = home.path(QStringLiteral("links.vmg"));
        QVERIFY(writeAll(path, course({}).toUtf8()));
        // Each call runs a fresh copy that stores a round of `total` strokes in links.vmg and
        // reports whether it succeeded.
        auto otherCopyStores = [&](int total) {
            SecondCopy::Copy other(QStringLiteral("save"), {home.temp.folders.documents, QStringLiteral("links.vmg"),
                                                            QString::number(total)});
            return other.finish();
        };
        auto stored = [&] { return parsed(QString::fromUtf8(readAll(path))); };

        Designer d;
        openWithNewWall(d, QStringLiteral("links.vmg"));
        // The answer is queued before the clear, so the question takes it.
        if (answer >= 0) {
            dialogs->answers.push_back(DialogButton(answer));
            d._mnuClearBest_Action();
        }
        // Holds the question, or nothing when no clear was chosen; the save must not add any
        // message.
        const QStringList asked = shown(); // the question alone
        // Opening the course again forgets a clear chosen earlier.
        if (reopened)
            openWithNewWall(d, QStringLiteral("links.vmg"));
        QVERIFY(otherCopyStores(40));
        // Before the save, the file holds the other copy's record.
        QCOMPARE(record(bestScore(stored())), QStringList({"Golfer", "40", "1/2/2026"}));
        QVERIFY(d.mSave());
        QCOMPARE(shown(), asked);
        QCOMPARE(record(bestScore(stored())), saved);
        // The record the save kept is also in the designer's own document.
        QCOMPARE(record(bestScore(d.XMLCourseDoc)), saved);
        const std::vector<Wall> walls = readHole(hole(stored(), 0), HoleLayout::Version2).walls;
        QCOMPARE(walls.size(), size_t(1));
        QVERIFY(walls[0] == NewWall);

        // A clear goes with the save that wrote it.
        QVERIFY(otherCopyStores(30));
        // The second save happens after another round of 30 was stored; a clear counts only for
        // the save that wrote it, so 30 stays.
        d.setCourseName(QStringLiteral("Links Two"));
        d.isDirty = true;
        QVERIFY(d.mSave());
        const QDomDocument again = stored();
        QCOMPARE(record(bestScore(again)), QStringList({"Golfer", "30", "1/2/2026"}));
        QCOMPARE(courseName(again), QStringLiteral("Links Two"));
    }

    // A clear chosen before a new course's first save goes with that save:
    // the next one keeps what another copy stored in the file since.
    void firstSaveEndsAClear()
    {
        CoursesHome home;
        ManualClock clock;
        Designer d;
        d.BuildNewXMLCourse();
        d.EditField2Text = QStringLiteral("Links");
        // The clear is chosen before the course has any file.
        dialogs->answers.push_back(DialogButton::Action);
        d._mnuClearBest_Action();
        QVERIFY(d.mSave());
        // The other copy stores 40 in the file the first save made.
        SecondCopy::Copy other(QStringLiteral("save"), {home.temp.folders.documents, d.SaveName, QStringLiteral("40")});
        QVERIFY(other.finish());
        d.isDirty = true;
        // This save keeps the 40, because the clear went with the first save.
        QVERIFY(d.mSave());
        const QDomDocument stored = parsed(QString::fromUtf8(readAll(home.path(d.SaveName))));
        QCOMPARE(record(bestScore(stored)), QStringList({"Golfer", "40", "1/2/2026"}));
    }

    // A file that no longer reads, or holds no whole record, takes the
    // designer's course with the designer's own record; nothing is lost.
    void saveOverAFileWithoutARecordKeepsItsOwn_data()
    {
        QTest::addColumn<QByteArray>("onDisk");
        QTest::newRow("not a course") << QByteArray("old course");
        // A record whose Score element is empty.
        QTest::newRow("a record without a score")
            << course({}).replace(QStringLiteral("<Score>47</Score>"), QStringLiteral("<Score/>")).toUtf8();
        // A course with no BestScore element at all.
        QTest::newRow("no record") << QByteArray("<VMKDeze><CourseName>c</CourseName></VMKDeze>");
    }
    void saveOverAFileWithoutARecordKeepsItsOwn()
    {
        QFETCH(QByteArray, onDisk);
        CoursesHome home;
        const QString path = home.path(QStringLiteral("links.vmg"));
        // The file is a whole course when it is opened, so the designer reads the record Ada 47.
        QVERIFY(writeAll(path, course({}).toUtf8()));
        Designer d;
        openWithNewWall(d, QStringLiteral("links.vmg"));
        // The file is then replaced by the row's content before the save.
        QVERIFY(writeAll(path, onDisk));
        QVERIFY(d.mSave());
        QVERIFY(shown().isEmpty());
        const QDomDocument stored = parsed(QString::fromUtf8(readAll(path)));
        // The save writes the designer's own record and the wall instead of failing.
        QCOMPARE(record(bestScore(stored)), QStringList({"Ada", "47", "3/14/2007"}));
        QCOMPARE(readHole(hole(stored, 0), HoleLayout::Version2).walls.size(), size_t(1));
    }

    // Another copy holds the course file's lock past the wait bound: the
    // save fails as a failed write does, and the file stays as it was.
    void saveWhileAnotherCopyHoldsTheFile()
    {
        CoursesHome home;
        const QString path = home.path(QStringLiteral("links.vmg"));
        QVERIFY(writeAll(path, course({}).toUtf8()));
        // PinnedFile remembers the file, so replaced() can tell whether the save put a new file in
        // its place.
        const PinnedFile before(path);
        // The "hold" copy takes the file's lock and reports "locked".
        SecondCopy::Copy holder(QStringLiteral("hold"), {path});
        QVERIFY(holder.waitFor("locked"));
        Designer d;
        {
            // The lock wait is bounded at 100 ms only inside this scope.
            const SecondCopy::LockWaitBound bound(100ms);
            QVERIFY(!saveNewWall(d, QStringLiteral("links.vmg")));
        }
        // It fails as a failed write does: one message, icon 2, isDirty kept, and the file
        // unchanged.
        QCOMPARE(shown(), QStringList {"Error saving course file."});
        QCOMPARE(dialogs->requests.front().icon, 2);
        QVERIFY(d.isDirty);
        QVERIFY(!before.replaced());
        QCOMPARE(readAll(path), course({}).toUtf8());
        QVERIFY(holder.finish());
    }

    // ---- Best score --------------------------------------------------------------

    void clearBestScore_data()
    {
        QTest::addColumn<DialogButton>("answer");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("Clear Best Score") << DialogButton::Action << true;
        QTest::newRow("Keep Best Score") << DialogButton::Cancel << false;
    }
    void clearBestScore()
    {
        QFETCH(DialogButton, answer);
        QFETCH(bool, cleared);
        Designer d;
        d.XMLCourseDoc = fixtureCourse(QStringLiteral("old-meadow-v1.vmg"));
        dialogs->answers.push_back(answer);
        // _mnuClearBest_Action returns false whatever the answer is.
        QVERIFY(!d._mnuClearBest_Action());
        const DialogRequest &q = dialogs->requests.front();
        // The question comes with icon 3, these captions, and no third button.
        QCOMPARE(q.icon, 3);
        QCOMPARE(q.message, QStringLiteral("Are you sure that you want to clear the best score for this course?"));
        QCOMPARE(q.actionCaption, QStringLiteral("Clear Best Score"));
        QCOMPARE(q.cancelCaption, QStringLiteral("Keep Best Score"));
        QVERIFY(q.alternateCaption.isEmpty());
        // Only "Clear Best Score" marks the course changed and puts Unknown 1800 in place of Ada
        // 47.
        QCOMPARE(d.isDirty, cleared);
        QCOMPARE(bestScore(d.XMLCourseDoc).Score, cleared ? QStringLiteral("1800") : QStringLiteral("47"));
        QCOMPARE(bestScore(d.XMLCourseDoc).Name, cleared ? QStringLiteral("Unknown") : QStringLiteral("Ada"));
    }

    void clearBestScoreFailure()
    {
        Designer d;
        // The Score element is empty, so the clear cannot be done.
        d.XMLCourseDoc = parsed(QStringLiteral("<VMKDeze><CourseName>c</CourseName><Holes/><BestScore><Name>Ada</Name>"
                                               "<Score/><Date>d</Date></BestScore><Version>2</Version></VMKDeze>"));
        d._mnuClearBest_Action();
        // The failure message is the last one shown, with icon 1.
        QCOMPARE(shown().last(), QStringLiteral("Error clearing best score"));
        QCOMPARE(dialogs->requests.back().icon, 1);
        // The name stays, and the course is not marked changed.
        QCOMPARE(value(child(bestScoreElement(d.XMLCourseDoc), 0)), QStringLiteral("Ada"));
        QVERIFY(!d.isDirty);
    }
};

// A test main without a GUI: it makes a QCoreApplication and runs TestDesignState's slots.
QTEST_GUILESS_MAIN(TestDesignState)
#include "tst_design_state.moc"
