// "Play" when the party window could load no course: the built-in course
// texts are missing, and a course from an earlier round is still in memory.
// Nothing may start. (The asset catalog reads a course text once per run, so
// this needs a process of its own.)
#include "PartyTestKit.h"

#include "game/play/frmGame.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

using namespace PartyTestKit;

class tst_PartyNoCourse : public QObject
{
    Q_OBJECT

private slots:
    void playWithoutALoadedCourse_data()
    {
        QTest::addColumn<bool>("host");
        QTest::newRow("round at this machine") << false;
        QTest::newRow("hosting") << true;
    }

    void playWithoutALoadedCourse()
    {
        QFETCH(bool, host);
        Home home(/*ownResources*/ true, /*initialize*/ false);
        QDomDocument earlier;
        QVERIFY(CourseDocument::parse(CourseDocument::newCourseText(), earlier));
        Module1::xmlCourse = earlier;
        Module1::PlayerCount = 3;
        Module1::CurrentHole = 7;

        frmPlayers *w = home.open();
        QVERIFY(w);
        QCOMPARE(w->PopupMenu2->count(), 2);
        QVERIFY(!w->courseLoaded());
        QVERIFY(home.dialogs.messages().join(u'\n').contains(QStringLiteral("Error in frmPlayers.LoadCourse")));
        home.dialogs.clear();

        if (host)
            w->BevelButton2->click();
        w->PushButton1->click();
        QCOMPARE(int(home.dialogs.requests.size()), 1);
        QCOMPARE(home.dialogs.requests.front().icon, 0);
        QVERIFY(!w->isWaiting());
        QVERIFY(!Module1::isNetworkGame);
        QCOMPARE(Module1::PlayerCount, 3);
        QCOMPARE(Module1::CurrentHole, 7);
        QVERIFY(!frmGame::existing());
        QCOMPARE(frmPlayers::existing(), w);
    }
};

QTEST_MAIN(tst_PartyNoCourse)
#include "tst_party_no_course.moc"
