// Runs under the game's own application object, whose event dispatch is the
// last stop for errors no handler caught.
#include "hub/App.h"
#include "app/Module1.h"
#include "platform/Dialogs.h"
#include "support/TestSupport.h"

#include <QEventLoop>
#include <QTimer>
#include <QtTest>

class TestUnexpectedError : public QObject
{
    Q_OBJECT
private slots:
    // An error during start-up (a missing picture) comes before any activity
    // text, and ends the event loop with a failure code.
    // (First: once the program is told to end, no later event loop runs.)
    void startupErrorEndsTheProgram()
    {
        TempFolders temp(true); // an empty resources folder
        RecordingDialogs dialogs;
        Module1::GlobalErrorMSG.clear();
        QMetaObject::invokeMethod(qApp, [] { App::Event_Open(); }, Qt::QueuedConnection);
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, [&loop] { loop.exit(99); });
        QCOMPARE(loop.exec(), 1);
        QCOMPARE(dialogs.lines.size(), 2);
        QCOMPARE(dialogs.lines[0], QString("Quillmere Rira-Vira has encountered an unexpected error. Best Guess: "));
        QVERIFY2(dialogs.lines[1].contains("NilObjectException"), qPrintable(dialogs.lines[1]));
    }

    // An error from a timer while the hub is up names the activity.
    void timerErrorNamesTheActivity()
    {
        RecordingDialogs dialogs;
        Module1::GlobalErrorMSG = "At the Quillmere";
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, [] { throw std::runtime_error("bad bounce"); });
        timer.start(0);
        QTRY_COMPARE(dialogs.lines.size(), 2);
        QCOMPARE(dialogs.lines[0],
                 QString("Quillmere Rira-Vira has encountered an unexpected error. Best Guess: At the Quillmere"));
        QVERIFY2(dialogs.lines[1].contains("QTimer") && dialogs.lines[1].contains("bad bounce"),
                 qPrintable(dialogs.lines[1]));
    }
};

int main(int argc, char **argv)
{
    App app(argc, argv);
    TestUnexpectedError test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_unexpected_error.moc"
