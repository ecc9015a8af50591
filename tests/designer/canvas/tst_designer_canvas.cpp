// The hole canvas in the designer window: the mouse, the labels, the delete
// group and the Edit menu wired to the editing rules; the wall form and the
// built-in frames as dialogs; and test play, from "Test Hole" to the game
// window and back, with the ways it can fail.
#include "../../game/play/PuttTestKit.h"

#include "ui/Menus.h"
#include "app/Module1.h"
#include "ui/WindowRegistry.h"
#include "WindowCatalog.h"
#include "course/CourseDocument.h"
#include "designer/canvas/DesignerCanvas.h"
#include "designer/canvas/frmAddaWall.h"
#include "designer/canvas/frmFrames.h"
#include "designer/window/DesignerCanvasSlot.h"
#include "designer/rules/ToolTable.h"
#include "designer/window/frmDesign.h"
#include "game/play/cPictureButton.h"
#include "platform/Services.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <cmath>

using namespace DesignerTools;
using namespace PuttTestKit;

namespace {

QAction *designItem(const char *name) { return Menus::item(QString::fromLatin1(name), Menus::Bar::Design); }

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

QList<QList<int>> walls(const frmDesign &w)
{
    QList<QList<int>> out;
    for (const auto &b : w.myBoards)
        out << QList<int> {b->StartX, b->StartY, b->EndX, b->EndY, b->Complete ? 1 : 0};
    return out;
}

// Everything a click on the canvas can place: walls (and a pending one), the
// objects of each family, the cup and the tee.
QString holeState(const frmDesign &w)
{
    QString out = QStringLiteral("draw %1;").arg(w.DrawState);
    const auto list = [&out](const char *name, const DesignState::BoardList &boards) {
        out += QString::fromLatin1(name);
        for (const auto &b : boards)
            out += QStringLiteral(" %1,%2,%3,%4,%5,%6").arg(b->StartX).arg(b->StartY).arg(b->EndX).arg(b->EndY)
                       .arg(b->Shape).arg(b->Complete);
        out += u';';
    };
    list("walls", w.myBoards);
    list("rocks", w.myRocks);
    list("sand", w.mySand);
    list("hills", w.myHills);
    list("misc", w.myMisc);
    list("art", w.myClipart);
    out += QStringLiteral("cup %1,%2; tee %3,%4").arg(w.myHole.StartX).arg(w.myHole.StartY)
               .arg(w.myTeeBox.StartX).arg(w.myTeeBox.StartY);
    return out;
}

QStringList rows(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

class TestDesignerCanvas : public QObject
{
    Q_OBJECT

    std::unique_ptr<FieldTestKit::Kit> kit;
    std::unique_ptr<FakeKeyboard> keyboard;
    QString courses;

    frmDesign *openNewCourse()
    {
        // As the course manager's "Add" opens the designer.
        WindowRegistry::show(QStringLiteral("frmDesign"));
        frmDesign *w = frmDesign::existing();
        QApplication::setActiveWindow(w); // the canvas takes presses only then
        w->BuildNewXMLCourse();
        w->SaveName.clear();
        w->SelectHole(0);
        return w;
    }

    static void click(frmDesign *w, int x, int y) { QTest::mouseClick(w->Canvas1, Qt::LeftButton, {}, QPoint(x, y)); }
    static void category(frmDesign *w, int c) { QTest::mouseClick(w->BevelButton1[size_t(c)], Qt::LeftButton); }

    // A hole to play: one wall well aside, the cup straight up from the tee.
    void layOutOneWallHole(frmDesign *w)
    {
        click(w, 30, 30);
        click(w, 30, 370);
        category(w, Hole);
        click(w, 420, 100);
        category(w, Tee);
        click(w, 400, 300);
    }

    // Drag straight away from the cup, long enough to reach it and slow
    // enough there to drop.
    static QPoint aimAtCup()
    {
        const QPointF ball = ballCorner();
        const QPointF toCup = QPointF(frmGame::instance()->field.sHole->X + 1, frmGame::instance()->field.sHole->Y + 1) - ball;
        const double length = std::hypot(toCup.x(), toCup.y());
        const double drag = std::min(5.5, std::sqrt(0.058 * length + 2.25)) * 30;
        return {int(std::lround(-toCup.x() / length * drag)), int(std::lround(-toCup.y() / length * drag))};
    }

private slots:
    void initTestCase()
    {
        kit = std::make_unique<FieldTestKit::Kit>(5);
        writePlayArt(*kit);
        keyboard = std::make_unique<FakeKeyboard>();
        courses = kit->dir.path() + QStringLiteral("/Documents/Quillmere Rira-Vira/Courses");
        Module1::Use3DCubeEffect = false;
        Module1::openedGameForm = false;
        WindowCatalog::registerAll();
    }

    void init()
    {
        QDir(courses).removeRecursively();
        QDir().mkpath(courses);
        kit->dialogs.clear();
        kit->dialogs.answers.clear();
    }

    void cleanup()
    {
        DesignerCanvas::runModal = {};
        kit->dialogs.onAsk = {};
        delete frmDesign::existing();
        flushDeletes();
        if (frmGame *game = frmGame::existing())
            game->hide();
        Module1::playTestHole = false;
    }

    void cleanupTestCase()
    {
        delete frmGame::existing();
        flushDeletes();
        keyboard.reset();
        kit.reset();
    }

    // ---- The canvas in the window ---------------------------------------------------

    void mouseDrawsAWallAndTheWindowShowsIt()
    {
        frmDesign *w = openNewCourse();
        click(w, 104, 57);
        QCOMPARE(w->StaticText8->text(), QStringLiteral("100"));
        QCOMPARE(w->StaticText9->text(), QStringLiteral("50"));
        QCOMPARE(w->btnCancelWall->text(), QStringLiteral("Cancel Wall"));
        QCOMPARE(w->MainAction(), int(WallEndPoint));
        QTest::mouseMove(w->Canvas1, QPoint(203, 57));
        QCOMPARE(w->StaticText10->text(), QStringLiteral("200"));
        QCOMPARE(w->StaticText11->text(), QStringLiteral("50"));
        // The band to the pointer stays at the pointer's last point on the
        // canvas while the pointer is away (at the menus, say).
        const QImage withBand = w->Canvas1->grab().toImage();
        QCOMPARE(withBand.pixel(150, 50) & 0xFFFFFF, QRgb(0xDECC85));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w->Canvas1, &leave);
        QVERIFY(!w->Canvas1->followsPointer());
        const QImage away = w->Canvas1->grab().toImage();
        QCOMPARE(away.pixel(150, 50) & 0xFFFFFF, QRgb(0xDECC85));
        QCOMPARE(away, withBand);

        click(w, 300, 50);
        QCOMPARE(walls(*w), (QList<QList<int>> {{100, 50, 300, 50, 1}}));
        QCOMPARE(w->StaticText8->text(), QStringLiteral("-"));
        QCOMPARE(w->btnCancelWall->text(), QStringLiteral("Delete Last Wall"));
        QVERIFY(w->isDirty && w->isHoleDirty);
        const QImage shown = w->Canvas1->grab().toImage();
        QCOMPARE(shown.pixel(200, 50) & 0xFFFFFF, QRgb(0xDECC85));
        QCOMPARE(shown.pixel(0, 200) & 0xFFFFFF, QRgb(0x000000));

        w->EnableMenuItems();
        QVERIFY(designItem("mnuUndo")->isEnabled());
        QVERIFY(!designItem("mnuPaste")->isEnabled());
        w->invokeMenu(QStringLiteral("mnuUndo"));
        QVERIFY(w->myBoards.empty());
        w->EnableMenuItems();
        QVERIFY(!designItem("mnuUndo")->isEnabled());
    }

    void holeSwitchAndCategoryEndTheWallBeingDrawn()
    {
        frmDesign *w = openNewCourse();
        click(w, 100, 100);
        click(w, 200, 100);
        click(w, 300, 300);
        w->SelectHole(1);
        QVERIFY(w->myBoards.empty());
        QCOMPARE(w->DrawState, 0);
        QCOMPARE(w->btnCancelWall->text(), QStringLiteral("Delete Last Wall"));
        QCOMPARE(w->StaticText8->text(), QStringLiteral("-"));
        QCOMPARE(w->MainAction(), int(WallStartPoint));
        w->SelectHole(0);
        QCOMPARE(walls(*w), (QList<QList<int>> {{100, 100, 200, 100, 1}})); // never the unfinished one

        click(w, 300, 300);
        category(w, Hard);
        QCOMPARE(w->myBoards.size(), size_t(1));
        QCOMPARE(w->btnCancelWall->text(), QStringLiteral("Delete Last Wall"));
    }

    void deleteGroupFollowsTheRules()
    {
        frmDesign *w = openNewCourse();
        for (int x : {100, 200, 300}) {
            click(w, x, 100);
            click(w, x, 300);
        }
        w->PopupMenu3->setCurrentIndex(1);
        QCOMPARE(w->MainAction(), int(EraseWall));
        QCOMPARE(rows(w->pmDeleteIndex), QStringList({"Wall 0", "Wall 1", "Wall 2"}));
        QVERIFY(w->pmDeleteIndex->isEnabled() && w->PushButton1->isEnabled());
        w->pmDeleteIndex->setCurrentIndex(1);
        QTest::mouseClick(w->PushButton1, Qt::LeftButton);
        QCOMPARE(rows(w->pmDeleteIndex), QStringList({"Wall 0", "Wall 2"}));
        QCOMPARE(w->myBoards.size(), size_t(2));
        QCOMPARE(w->myBoards[1]->StartX, 300);

        // The last-wall button leaves no row without a wall.
        QTest::mouseClick(w->btnCancelWall, Qt::LeftButton);
        QCOMPARE(rows(w->pmDeleteIndex), QStringList({"Wall 0"}));

        category(w, Hard);
        QCOMPARE(w->PopupMenu3->currentIndex(), 0);
        QVERIFY(!w->pmDeleteIndex->isEnabled() && !w->PushButton1->isEnabled());
    }

    void wallFormDialog()
    {
        frmDesign *w = openNewCourse();
        click(w, 100, 100); // a wall left half drawn
        bool ran = false;
        DesignerCanvas::runModal = [&](QDialog &dialog) {
            ran = true;
            auto *form = qobject_cast<frmAddaWall *>(&dialog);
            QVERIFY(form);
            QCOMPARE(form->windowTitle(), QStringLiteral("Add a Wall"));
            QCOMPARE(form->size(), QSize(311, 240));
            QVERIFY(form->PushButton2->isDefault());
            QCOMPARE(w->MainAction(), int(WallStartPoint));
            QVERIFY(form->EditField1->text().isEmpty());

            form->EditField1->setText(QStringLiteral("0"));
            form->EditField2->setText(QStringLiteral("400"));
            form->EditField3->setText(QStringLiteral("500"));
            form->EditField4->setText(QStringLiteral("0"));
            QTest::mouseClick(form->PushButton2, Qt::LeftButton);
            QCOMPARE(form->EditField4->text(), QStringLiteral("0")); // the fields keep their text

            form->EditField2->setText(QString());
            QTest::mouseClick(form->PushButton4, Qt::LeftButton);
            QCOMPARE(kit->dialogs.messages(), QStringList {"Invalid Start Y"});

            for (QLineEdit *f : {form->EditField1, form->EditField2, form->EditField3, form->EditField4})
                f->clear();
            QTest::mouseClick(form->PushButton5, Qt::LeftButton);
            QCOMPARE(form->EditField2->text(), QStringLiteral("400"));
            QTest::mouseClick(form->PushButton1, Qt::LeftButton);
        };
        QTest::mouseClick(w->PushButton2, Qt::LeftButton);
        QVERIFY(ran);
        QCOMPARE(walls(*w), (QList<QList<int>> {{0, 400, 500, 0, 1}}));
        QCOMPARE(w->btnCancelWall->text(), QStringLiteral("Delete Last Wall"));
        QCOMPARE(w->StaticText8->text(), QStringLiteral("-"));
        QCOMPARE(w->LastAddType, 1);
    }

    // The designer's dialogs take Return and Escape as their buttons: the wall
    // form's Return is "Add Wall" and its Escape "Close"; the frames' Escape
    // is "Cancel", and Return, with no default button there, does nothing.
    // Neither has a drop-down list.
    void dialogKeys_data()
    {
        QTest::addColumn<bool>("wallForm");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("closes");
        QTest::newRow("wall form, Return") << true << int(Qt::Key_Return) << 1 << false;
        QTest::newRow("wall form, Escape") << true << int(Qt::Key_Escape) << 0 << true;
        QTest::newRow("frames, Return") << false << int(Qt::Key_Return) << 0 << false;
        QTest::newRow("frames, Escape") << false << int(Qt::Key_Escape) << 0 << true;
    }
    void dialogKeys()
    {
        QFETCH(bool, wallForm);
        QFETCH(int, key);
        QFETCH(int, added);
        QFETCH(bool, closes);
        frmDesign *w = openNewCourse();
        bool ran = false;
        DesignerCanvas::runModal = [&](QDialog &dialog) {
            ran = true;
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            QWidget *focus = &dialog;
            if (auto *form = qobject_cast<frmAddaWall *>(&dialog)) {
                form->EditField1->setText(QStringLiteral("10"));
                form->EditField2->setText(QStringLiteral("20"));
                form->EditField3->setText(QStringLiteral("300"));
                form->EditField4->setText(QStringLiteral("20"));
                form->EditField4->setFocus();
                focus = form->EditField4;
            }
            QTest::keyClick(focus, Qt::Key(key));
            QCOMPARE(!dialog.isVisible(), closes);
            dialog.close();
        };
        QTest::mouseClick(wallForm ? w->PushButton2 : w->PushButton3, Qt::LeftButton);
        QVERIFY(ran);
        QCOMPARE(int(w->myBoards.size()), added);
    }

    // Each of the dialog's buttons on a hole with a wall and, placed after it,
    // a hazard, saved: a frame appends its walls, marks the changes and arms
    // Undo for its last wall; "Cancel" changes nothing, and Undo then takes
    // the hazard, never a wall.
    void framesDialog_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("added");
        QTest::newRow("Cancel") << 0 << 0;
        QTest::newRow("Square") << 1 << 4;
        QTest::newRow("L") << 2 << 6;
        QTest::newRow("Flipped U") << 3 << 7;
        QTest::newRow("Vert Rect") << 4 << 4;
        QTest::newRow("Horz Rect ") << 5 << 4;
        QTest::newRow("Diamond") << 6 << 4;
    }
    void framesDialog()
    {
        QFETCH(int, button);
        QFETCH(int, added);
        frmDesign *w = openNewCourse();
        click(w, 100, 100);
        click(w, 300, 100);
        category(w, Hard);
        click(w, 250, 250);
        w->isDirty = w->isHoleDirty = false;
        const QList<QList<int>> before = walls(*w);

        DesignerCanvas::runModal = [&](QDialog &dialog) {
            auto *frames = qobject_cast<frmFrames *>(&dialog);
            QVERIFY(frames);
            QCOMPARE(frames->windowTitle(), QStringLiteral("Built In Frames"));
            QCOMPARE(frames->BevelButton[5]->text(), QStringLiteral("Horz Rect "));
            QCOMPARE(frames->BevelButton[5]->geometry(), QRect(20, 116, 90, 90));
            QTest::mouseClick(button ? static_cast<QAbstractButton *>(frames->BevelButton[size_t(button)])
                                     : frames->PushButton1,
                              Qt::LeftButton);
            QVERIFY(!frames->isVisible());
        };
        QTest::mouseClick(w->PushButton3, Qt::LeftButton);
        QCOMPARE(walls(*w).mid(0, 1), before);
        QCOMPARE(int(w->myBoards.size()), 1 + added);
        QCOMPARE(w->LastAddType, added ? 1 : 2);
        QCOMPARE(w->isDirty, added > 0);
        QCOMPARE(w->isHoleDirty, added > 0);

        w->invokeMenu(QStringLiteral("mnuUndo"));
        QCOMPARE(int(w->myBoards.size()), added ? added : 1); // the frame's last wall, or no wall
        QCOMPARE(walls(*w).mid(0, 1), before);
        QCOMPARE(w->myRocks.empty(), !added);
    }

    void pasteThroughTheMenuResetsTheEditor()
    {
        frmDesign *w = openNewCourse();
        category(w, Hard);
        click(w, 250, 150);
        w->invokeMenu(QStringLiteral("mnuCopy"));
        w->EnableMenuItems();
        QVERIFY(designItem("mnuPaste")->isEnabled());
        w->SelectHole(4);
        category(w, Soft);
        click(w, 50, 50);
        QCOMPARE(w->LastAddType, 3);
        w->invokeMenu(QStringLiteral("mnuPaste"));
        QCOMPARE(w->myRocks.size(), size_t(1));
        QVERIFY(w->mySand.empty());
        QCOMPARE(w->LastAddType, -1);
        QCOMPARE(w->AddObjectType(), int(Walls));
        QCOMPARE(w->MainAction(), int(WallStartPoint));
        QVERIFY(w->BevelButton1[Walls]->isChecked() && !w->BevelButton1[Soft]->isChecked());
        w->EnableMenuItems();
        QVERIFY(!designItem("mnuPaste")->isEnabled());
        QVERIFY(!designItem("mnuUndo")->isEnabled());
    }

    // ---- Test play ---------------------------------------------------------------------------

    // First in the run, while the game window has never been set up.
    void testPlayStaysWhenTheGameCannotSetUp()
    {
        QVERIFY(!Module1::openedGameForm);
        frmDesign *w = openNewCourse();
        layOutOneWallHole(w);
        QVERIFY(w->mSave());
        auto golfer = Module1::gPlayers[1];
        Module1::gPlayers[1] = nullptr; // the set-up trips over the missing golfer ...
        kit->dialogs.onAsk = [](const DialogRequest &request) {
            if (request.message == QStringLiteral("Error Updating Player Info"))
                throw std::runtime_error("set-up failed"); // ... and does not get over it
        };
        QTest::mouseClick(w->playnow, Qt::LeftButton);
        kit->dialogs.onAsk = {};
        Module1::gPlayers[1] = golfer;
        QVERIFY(kit->dialogs.lines.contains(QStringLiteral("Error setting up game.")));
        QVERIFY(!Module1::openedGameForm);
        QVERIFY(w->isVisible());
        QVERIFY(frmGame::existing() && !frmGame::existing()->isVisible());
    }

    void testPlayAsksToSaveFirst()
    {
        frmDesign *w = openNewCourse();
        kit->dialogs.answers = {DialogButton::Cancel};
        QTest::mouseClick(w->playnow, Qt::LeftButton);
        QCOMPARE(kit->dialogs.requests.size(), size_t(1));
        const DialogRequest &q = kit->dialogs.requests[0];
        QCOMPARE(q.message, QStringLiteral("You may only play saved holes. Would you like to save the hole now?"));
        QCOMPARE(q.actionCaption, QStringLiteral("Save Changes and Play"));
        QCOMPARE(q.cancelCaption, QStringLiteral("Don't Save"));
        QVERIFY(w->SaveName.isEmpty());
        QVERIFY(QDir(courses).entryList(QDir::Files).isEmpty());
        QVERIFY(w->isVisible());
    }

    void testPlayStaysWhenItCannotPlayTheSavedHole_data()
    {
        QTest::addColumn<QString>("breakIt");
        QTest::addColumn<QString>("message"); // {file}: the saved file's name
        QTest::addColumn<int>("icon");
        QTest::newRow("save fails") << "no folder" << "Error saving course file." << 2;
        // A file the course check refuses is refused as the party window
        // refuses it: the file's name and why on a second line, the warning icon.
        QTest::newRow("file is no course")
            << "no course" << "Error loading course.\n{file}: The root holds fewer than three elements" << 2;
        QTest::newRow("file of 17 holes") << "17 holes" << "Error loading course.\n{file}: Fewer than 18 holes" << 2;
        QTest::newRow("file is gone") << "no file" << "Error attempting to test hole." << 1;
    }
    void testPlayStaysWhenItCannotPlayTheSavedHole()
    {
        QFETCH(QString, breakIt);
        QFETCH(QString, message);
        QFETCH(int, icon);
        frmDesign *w = openNewCourse();
        layOutOneWallHole(w);
        QVERIFY(w->mSave());
        const QString file = courses + u'/' + w->SaveName;
        if (breakIt == QStringLiteral("no folder")) {
            click(w, 250, 250); // a change, so the save is asked for again
            QVERIFY(QDir(courses).removeRecursively());
        } else if (breakIt == QStringLiteral("no course")) {
            QVERIFY(QFile::remove(file));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<VMKDeze><CourseName>Half</CourseName></VMKDeze>");
        } else if (breakIt == QStringLiteral("17 holes")) {
            QDomDocument doc;
            QVERIFY(CourseDocument::parseFile(file, doc));
            QDomElement holes = CourseDocument::holesElement(doc);
            holes.removeChild(holes.lastChildElement());
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(CourseDocument::serialize(doc));
        } else {
            QVERIFY(QFile::remove(file));
        }
        const QDomDocument before = Module1::xmlCourse;
        QTest::mouseClick(w->playnow, Qt::LeftButton);
        message.replace(QStringLiteral("{file}"), w->SaveName);
        const auto &shown = kit->dialogs.requests;
        const auto refusal = std::find_if(shown.begin(), shown.end(),
                                          [&](const DialogRequest &r) { return r.message == message; });
        QVERIFY2(refusal != shown.end(),
                 qPrintable(QStringLiteral("shown instead: ") + kit->dialogs.messages().join(QStringLiteral(" | "))));
        QCOMPARE(refusal->icon, icon);
        QVERIFY(w->isVisible());
        QVERIFY(!frmGame::existing() || !frmGame::existing()->isVisible());
        QVERIFY(!Module1::playTestHole);
        QVERIFY(Module1::xmlCourse == before);
    }

    void testPlayOfAOneWallHole()
    {
        ManualClock clock(1000);
        frmDesign *w = openNewCourse();
        w->SelectHole(9); // hole 10: the back nine on the card
        layOutOneWallHole(w);
        kit->dialogs.answers = {DialogButton::Action};
        QTest::mouseClick(w->playnow, Qt::LeftButton);
        QVERIFY(!w->SaveName.isEmpty());
        QVERIFY(!w->isDirty);

        frmGame *game = frmGame::existing();
        QVERIFY(game && game->isVisible());
        QVERIFY(!w->isVisible());
        QVERIFY(Module1::openedGameForm);
        QVERIFY(Module1::playTestHole);
        QCOMPARE(game->ShowType, 1);
        QCOMPARE(Module1::PlayerCount, 1);
        QCOMPARE(Module1::CurrentHole, 10);
        QCOMPARE(game->PopupMenu2ListIndex(), 9);
        QVERIFY(!frmGame::frontNineShown());
        QCOMPARE(Module1::fGameCourse, courses + u'/' + w->SaveName);
        QCOMPARE(game->contentLeft(), w->contentLeft());
        QCOMPARE(game->contentTop(), w->contentTop());
        QCOMPARE(game->centralWidget()->size(), QSize(500, 400));
        QCOMPARE(Menus::item(QStringLiteral("mnuQuillmere"))->text(), QStringLiteral("Close"));
        QCOMPARE(game->myBoards.size(), size_t(1));

        // The ball goes in, the golfer clicks on: back in the designer.
        game->Timer4->stop();
        QVERIFY(putt(game, aimAtCup().x(), aimAtCup().y()));
        swing(game);
        QVERIFY(game->hitCup);
        QVERIFY(game->cBallButton1->isEnabled());
        game->cBallButton1_Click();
        QVERIFY(!game->isVisible());
        QVERIFY(w->isVisible());
        QCOMPARE(w->contentLeft(), game->contentLeft());
        QCOMPARE(walls(*w).size(), 1);

        // The next test play sets the open window up again, and "Close" returns too.
        QTest::mouseClick(w->playnow, Qt::LeftButton);
        QVERIFY(game->isVisible());
        QVERIFY(!w->isVisible());
        game->invokeMenu(QStringLiteral("mnuQuillmere"));
        QVERIFY(!game->isVisible());
        QVERIFY(w->isVisible());
    }

    // Back from a test play by Game > Close, whose item lies over the canvas:
    // the clicks that chose it place nothing there. Qt hands a widget the
    // second press of a double click as the double click alone.
    void noStrayPointAfterTestPlay_data()
    {
        QTest::addColumn<bool>("doubleClick"); // else a whole click before the designer is active again
        QTest::newRow("second press of a double click on Close") << true;
        QTest::newRow("click before the designer is active") << false;
    }
    void noStrayPointAfterTestPlay()
    {
        QFETCH(bool, doubleClick);
        ManualClock clock(1000);
        frmDesign *w = openNewCourse();
        layOutOneWallHole(w);
        category(w, Walls);
        // A press taken before the test play: hiding the designer forgets it.
        QTest::mousePress(w->Canvas1, Qt::LeftButton, {}, QPoint(30, 130));
        kit->dialogs.answers = {DialogButton::Action};
        QTest::mouseClick(w->playnow, Qt::LeftButton);
        frmGame *game = frmGame::existing();
        QVERIFY(game && game->isVisible() && !w->isVisible());
        const QList<QList<int>> before = walls(*w);

        game->invokeMenu(QStringLiteral("mnuQuillmere")); // the release on the item
        QVERIFY(w->isVisible());
        QWidget elsewhere;
        const QPoint p(30, 130);
        if (doubleClick) {
            QApplication::setActiveWindow(w);
            QTest::mouseDClick(w->Canvas1, Qt::LeftButton, {}, p);
        } else {
            elsewhere.show();
            QApplication::setActiveWindow(&elsewhere);
            QTest::mousePress(w->Canvas1, Qt::LeftButton, {}, p);
        }
        QTest::mouseRelease(w->Canvas1, Qt::LeftButton, {}, p);
        QCOMPARE(walls(*w), before);
        QCOMPARE(w->StaticText8->text(), QStringLiteral("-"));
        QCOMPARE(w->MainAction(), int(WallStartPoint));

        // The designer's own next click places the point.
        QApplication::setActiveWindow(w);
        click(w, p.x(), p.y());
        QCOMPARE(w->StaticText8->text(), QStringLiteral("30"));
        QCOMPARE(w->StaticText9->text(), QStringLiteral("130"));
    }

    // Back from a test play by a click on the field after the ball dropped,
    // in the order the events come: the press in the game window ends the
    // test play, the designer comes up under the pointer and the pointer
    // enters the canvas, the canvas paints, the designer becomes active, the
    // release and a quick second click land on the canvas. With any placing
    // tool chosen nothing is placed and the tool is not drawn at the pointer;
    // the author's own move shows it (until the pointer leaves the canvas)
    // and the next click places it.
    void returnClickReachesNoTool_data()
    {
        QTest::addColumn<int>("tool");
        QTest::newRow("wall") << int(Walls);
        QTest::newRow("cup") << int(Hole);
        QTest::newRow("tee") << int(Tee);
        QTest::newRow("hard") << int(Hard);
        QTest::newRow("soft") << int(Soft);
        QTest::newRow("hills") << int(Hills);
        QTest::newRow("animated") << int(Anima);
        QTest::newRow("art") << int(Art);
    }
    void returnClickReachesNoTool()
    {
        QFETCH(int, tool);
        ManualClock clock(1000);
        frmDesign *w = openNewCourse();
        layOutOneWallHole(w);
        category(w, tool);
        const QPoint p(150, 200); // clear of the wall, the cup and the tee
        const QPoint global = w->Canvas1->mapToGlobal(p);
        QCursor::setPos(global);
        const QImage withoutTool = w->Canvas1->grab().toImage();
        kit->dialogs.answers = {DialogButton::Action};
        QTest::mouseClick(w->playnow, Qt::LeftButton);
        frmGame *game = frmGame::existing();
        QVERIFY(game && game->isVisible() && !w->isVisible());
        game->Timer4->stop();
        QVERIFY(putt(game, aimAtCup().x(), aimAtCup().y()));
        swing(game);
        QVERIFY(game->hitCup);
        const QString before = holeState(*w);

        const QPoint onField = game->centralWidget()->mapFromGlobal(global);
        QTest::mousePress(game->centralWidget(), Qt::LeftButton, {}, onField);
        QVERIFY(!game->isVisible());
        QVERIFY(w->isVisible());
        QEnterEvent enter(p, p, global);
        QApplication::sendEvent(w->Canvas1, &enter);
        QCOMPARE(w->Canvas1->grab().toImage(), withoutTool);
        QApplication::setActiveWindow(w);
        QTest::mouseRelease(w->Canvas1, Qt::LeftButton, {}, p);
        QTest::mouseDClick(w->Canvas1, Qt::LeftButton, {}, p);
        QTest::mouseRelease(w->Canvas1, Qt::LeftButton, {}, p);
        QCOMPARE(holeState(*w), before);
        QCOMPARE(w->Canvas1->grab().toImage(), withoutTool);

        const QPoint moved = p + QPoint(10, 10);
        QMouseEvent move(QEvent::MouseMove, moved, w->Canvas1->mapToGlobal(moved), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w->Canvas1, &move);
        QVERIFY(w->Canvas1->grab().toImage() != withoutTool);
        QEvent leave(QEvent::Leave); // gone from the canvas: no tool left behind
        QApplication::sendEvent(w->Canvas1, &leave);
        QCOMPARE(w->Canvas1->grab().toImage(), withoutTool);
        QApplication::sendEvent(w->Canvas1, &move);
        click(w, moved.x(), moved.y());
        QVERIFY(holeState(*w) != before);
    }
};

QTEST_MAIN(TestDesignerCanvas)
#include "tst_designer_canvas.moc"
