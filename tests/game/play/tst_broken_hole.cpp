// A course whose hole 1 cannot be built is still a course to play: it loads
// (and would travel to the other machines of a network round), the round
// reports the hole once when it builds it and goes on with what was built,
// the broken hole can still be putted across, replayed on the TV and left
// for hole 2 through the cube, and hole 2 plays. The round before it, on
// another course, leaves nothing of its own on the broken hole's field.
#include "PuttTestKit.h"

#include "app/CourseLoading.h"
#include "course/CourseDocument.h"
#include "course/CourseTestKit.h"
#include "game/play/cPictureButton.h"
#include "net/NetProtocol.h"

#include <QtTest>
#include <algorithm>
#include <cmath>

using namespace PuttTestKit;

namespace {

// Hole 1 of the open fixture course, changed by `change`.
QByteArray withBrokenHoleOne(const std::function<void(QString &)> &change)
{
    QString text = readFixture(QStringLiteral("play/straight-putts.vmg"));
    const qsizetype start = text.indexOf(QStringLiteral("<Hole>"));
    const qsizetype end = text.indexOf(QStringLiteral("</Hole>"), start);
    QString hole = text.mid(start, end - start);
    change(hole);
    return text.replace(start, end - start, hole).toUtf8();
}

QStringList shown(const RecordingDialogs &dialogs)
{
    QStringList out;
    for (const DialogRequest &r : dialogs.requests)
        out << QStringLiteral("%1/%2").arg(r.message).arg(r.icon);
    return out + dialogs.lines;
}

}

class tst_BrokenHole : public QObject
{
    Q_OBJECT

private:
    frmGame *w = nullptr;

    // A putt and its roll, the ball left on the field.
    void puttAndRoll(const QPoint &drag)
    {
        QVERIFY(PuttTestKit::puttAndRoll(w, drag));
        QVERIFY(w->field.sBall->X >= 0 && w->field.sBall->X <= 500);
        QVERIFY(w->field.sBall->Y >= 0 && w->field.sBall->Y <= 400);
    }

    void holeOut()
    {
        for (int tries = 0; tries < 6 && !w->cBallButton1->isEnabled() && !QTest::currentTestFailed(); ++tries)
            puttAndRoll(aimAtCup(w));
        QVERIFY2(w->cBallButton1->isEnabled(), qPrintable(QStringLiteral("no hole-out on hole %1").arg(Module1::CurrentHole)));
        QVERIFY(w->field.sScore->attached());
    }

private slots:
    void initTestCase()
    {
        w = frmGame::instance();
        w->Timer3->stop();
    }

    void brokenHoleOnePlays_data()
    {
        QTest::addColumn<QByteArray>("course");
        QTest::addColumn<bool>("wallsOnField"); // the walls family was built and attached before the failure
        QTest::newRow("hole 1 lacks its fifth child") << withBrokenHoleOne([](QString &hole) {
            hole.truncate(hole.indexOf(QStringLiteral("</Boards>")) + 9);
        }) << true;
        QTest::newRow("an empty Board") << withBrokenHoleOne([](QString &hole) {
            hole.replace(QStringLiteral("</Boards>"), QStringLiteral("<Board/></Boards>"));
        }) << false;
        QTest::newRow("a Rock without Position") << withBrokenHoleOne([](QString &hole) {
            hole.replace(QStringLiteral("<Rocks></Rocks>"), QStringLiteral("<Rocks><Rock><Shape>2</Shape></Rock></Rocks>"));
        }) << true;
    }
    void brokenHoleOnePlays()
    {
        QFETCH(QByteArray, course);
        QFETCH(bool, wallsOnField);
        FieldTestKit::Kit kit(5);
        writePlayArt(kit);
        ManualClock clock(1000);
        FakeKeyboard keyboard;
        Module1::Use3DCubeEffect = true;

        // A round on a hole with every family and a text, ended as a round ends.
        QVERIFY(FieldTestKit::Kit::useCourseText(readFixture(QStringLiteral("field/small.vmg"))));
        startRound(w, 1);
        QVERIFY(!w->field.myHills.empty() && !w->field.myMisc.empty() && !w->field.myText.isEmpty());
        w->CleanUpAfterGame();
        QVERIFY(shown(kit.dialogs).isEmpty());

        // The broken course loads, as the party window loads it, and would
        // be taken by the machines joining a network round.
        const QString path = kit.dir.path() + QStringLiteral("/Documents/Broken.vmg");
        QVERIFY(CourseTestKit::writeAll(path, course));
        QVERIFY(LoadCourse(0, 3, {path}));
        QVERIFY(shown(kit.dialogs).isEmpty());
        QDomDocument received;
        QVERIFY(NetProtocol::decodeCourse(QString::fromLatin1(NetProtocol::encodeCourse(Module1::xmlCourse)), received));

        // Building hole 1 reports it once, and the round goes on.
        startRound(w, 1);
        w->Timer4->stop();
        QCOMPARE(shown(kit.dialogs), QStringList {QStringLiteral("Error changing hole/1")});
        QCOMPARE(Module1::CurrentHole, 1);
        QCOMPARE(w->PopupMenu2ListIndex(), 0);
        QVERIFY(w->SpriteSurface1Enabled());
        // The field holds this hole's cup, tee mat, ball and walls, nothing
        // of the last round; so do the lists the replay and the cube draw.
        QCOMPARE(w->field.myBoards.size(), size_t(4));
        for (const SpritePtr &sprite : w->field.SpriteSurface1.sprites()) {
            const bool own = sprite == w->field.sBall || sprite == w->field.sHole || sprite == w->field.sMat
                || std::find(w->field.sBoards.begin(), w->field.sBoards.end(), sprite) != w->field.sBoards.end();
            QVERIFY2(own, qPrintable(QStringLiteral("a sprite at %1,%2 is not hole 1's").arg(sprite->X).arg(sprite->Y)));
        }
        QCOMPARE(std::all_of(w->field.sBoards.begin(), w->field.sBoards.end(), [](const SpritePtr &s) { return s->attached(); }),
                 wallsOnField);
        QVERIFY(w->field.myRocks.empty() && w->field.mySand.empty() && w->field.myHills.empty());
        QVERIFY(w->field.myMisc.empty() && w->field.myMiscPictIndex.empty() && w->field.myClipart.empty());
        QVERIFY(w->field.myText.isEmpty());

        // Idle animation, then a putt across the field, away from the cup.
        for (int tick = 0; tick < 20; ++tick) {
            clock.advance(120000);
            w->Timer7_Action();
        }
        // Off the right wall, or, where the walls are not on the field, out
        // of bounds for a penalty stroke.
        puttAndRoll({-165, 0});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!w->cBallButton1->isEnabled());
        const int strokes = Module1::gPlayers[1]->GetHoleScore(1);
        QCOMPARE(strokes, wallsOnField ? 1 : 2);

        // The TV replays the putt and leaves the ball where it stood.
        const QPoint before = ballCorner();
        QVERIFY(!w->mHoleHistory.empty());
        w->TurboReplay = false;
        w->cTVButton1->setEnabled(true);
        w->cTVButton1_Click();
        QCOMPARE(ballCorner(), before);
        QCOMPARE(Module1::gPlayers[1]->GetHoleScore(1), strokes);

        // Holed out, on through the cube to hole 2, which plays.
        holeOut();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(w->cBallButton1->Caption, QStringLiteral("Next Hole"));
        clock.step = 20000; // the cube's one-second turn in about 50 frames
        w->cBallButton1_Click();
        clock.step = 1000;
        QCOMPARE(Module1::CurrentHole, 2);
        QCOMPARE(w->PopupMenu2ListIndex(), 1);
        QCOMPARE(w->field.sBoards.size(), size_t(4));
        QVERIFY(std::all_of(w->field.sBoards.begin(), w->field.sBoards.end(), [](const SpritePtr &s) { return s->attached(); }));
        holeOut();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(Module1::gPlayers[1]->GetHoleScore(2) >= 1);
        QCOMPARE(shown(kit.dialogs), QStringList {QStringLiteral("Error changing hole/1")});

        w->CleanUpAfterGame();
    }
};

QTEST_MAIN(tst_BrokenHole)
#include "tst_broken_hole.moc"
