// The ball and TV buttons: faces from their strips for each state, mouse
// tracking like a push button, and Push from code.
#include "game/play/cPictureButton.h"

#include "assets/Assets.h"
#include "platform/Folders.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Strong, separate colours, none white or black, so one sampled pixel shows which strip cell
// reached the face and cannot be mistaken for the see-through white or a black caption.
const QRgb Up = qRgb(200, 0, 0);
const QRgb Pressed = qRgb(0, 160, 0);
const QRgb Overlay = qRgb(0, 0, 220);

// A strip of three cells: up, pressed, and a disabled overlay that is white
// (see-through) except for a square in its top-left quarter.
QImage strip(int cell)
{
    // The cells sit left to right: up at x 0, pressed at x cell, overlay at x 2·cell. With cell
    // 100 the image is 300×100 and the overlay square is 25×25 at (200, 0).
    QImage image(cell * 3, cell, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    g.fillRect(0, 0, cell, cell, QColor(Up));
    g.fillRect(cell, 0, cell, cell, QColor(Pressed));
    g.fillRect(2 * cell, 0, cell / 4, cell / 4, QColor(Overlay));
    return image;
}

// Compares only the RGB bits, and counts a pixel only if its alpha is 255, so a see-through pixel
// with matching RGB is not a hit. An empty image gives false.
bool hasColour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) && qAlpha(image.pixel(x, y)) == 255)
                return true;
    return false;
}

}

class tst_PictureButtons : public QObject
{
    Q_OBJECT

private:
    // Holds the written bitmaps for the whole run; the resources folder is pointed here before
    // they are saved.
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        FolderOverrides overrides;
        overrides.resources = dir.path();
        Folders::setOverrides(overrides);
        // The cells (100 and 120) are half the control sizes used below (200 and 240), so each
        // face check also covers the scaling of a cell.
        strip(100).save(dir.path() + QStringLiteral("/pBallButton.bmp"), "BMP");
        strip(120).save(dir.path() + QStringLiteral("/tvButton.bmp"), "BMP");
        Assets::resetForTests();
        // Start-up makes both strips white-transparent.
        Assets::pBallButton()->setTransparent(1);
        Assets::tvButton()->setTransparent(1);
    }

    void cleanupTestCase()
    {
        // Drops what Assets holds from the temporary folder before the overrides are cleared and
        // the folder goes away.
        Assets::resetForTests();
        Folders::clearOverrides();
    }

    void faceForEachState_data()
    {
        QTest::addColumn<bool>("tv");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QRgb>("face");
        QTest::addColumn<QRgb>("corner");
        QTest::addColumn<QRgb>("caption");

        // Each button gets four rows: state 1 is up and 2 is pressed. Disabled rows expect the
        // overlay colour in the top-left corner and a grey caption; enabled rows expect a black
        // caption.
        for (bool tv : {false, true}) {
            const char *name = tv ? "tv" : "ball";
            QTest::addRow("%s up", name) << tv << 1 << true << Up << Up << qRgb(0, 0, 0);
            QTest::addRow("%s pressed", name) << tv << 2 << true << Pressed << Pressed << qRgb(0, 0, 0);
            QTest::addRow("%s disabled up", name) << tv << 1 << false << Up << Overlay << qRgb(190, 190, 190);
            QTest::addRow("%s disabled pressed", name) << tv << 2 << false << Pressed << Overlay << qRgb(190, 190, 190);
        }
    }

    void faceForEachState()
    {
        QFETCH(bool, tv);
        QFETCH(int, state);
        QFETCH(bool, enabled);
        QFETCH(QRgb, face);
        QFETCH(QRgb, corner);
        QFETCH(QRgb, caption);

        // Both button kinds go through the same base-class pointer, so the same checks cover
        // either strip.
        std::unique_ptr<cPictureButton> button;
        if (tv)
            button = std::make_unique<cTVButton>();
        else
            button = std::make_unique<cBallButton>();
        // A control twice the cell size: the cell is scaled onto it.
        const int size = tv ? 240 : 200;
        button->resize(size, size);
        button->Caption = QStringLiteral("MMMM");
        button->setEnabled(enabled);
        // The state is set directly and Refresh redraws, with no mouse event involved.
        button->myState = state;
        button->Refresh();

        const QImage &face_ = button->Graphics();
        QCOMPARE(face_.size(), QSize(size, size));
        // QImage::pixel returns ARGB, so the expected RGB gets a full alpha. The bottom-right
        // sample lies away from the overlay square and the caption.
        QCOMPARE(face_.pixel(size - 5, size - 5), face | 0xFF000000);
        // With size 200, the 25-pixel overlay square scales to 50 pixels, so (5, 5) lies inside it
        // and (55, 5) just past it.
        QCOMPARE(face_.pixel(5, 5), corner | 0xFF000000);
        // The disabled overlay reaches a quarter of the scaled cell.
        QCOMPARE(face_.pixel(size / 4 + 5, 5), face | 0xFF000000);
        // The wide "MMMM" caption leaves enough pixels that its colour is found somewhere on the
        // face.
        QVERIFY2(hasColour(face_, caption), "caption in its colour");
    }

    void pressedCaptionMovesDownOnePixel()
    {
        cBallButton button;
        button.resize(100, 100);
        button.Caption = QStringLiteral("Next Golfer");
        button.setEnabled(true);
        // Scans rows top to bottom for the first pure black pixel and returns -1 if there is none.
        // This works only because neither face colour contains black.
        const auto firstCaptionRow = [&] {
            button.Refresh();
            const QImage &image = button.Graphics();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if ((image.pixel(x, y) & 0xFFFFFF) == 0)
                        return y;
            return -1;
        };
        button.myState = 1;
        const int up = firstCaptionRow();
        button.myState = 2;
        QCOMPARE(firstCaptionRow(), up + 1);
        // On a 100-pixel control the caption's top falls near the middle. The range also rules out
        // -1.
        QVERIFY(up > 30 && up < 60);
    }

    void tvShowsOnlyItsMiniPicture()
    {
        cTVButton button;
        button.resize(120, 120);
        button.Caption = QStringLiteral("Replay");
        button.setEnabled(false);
        button.myState = 2;
        // A 60×50 mini picture: (59, 49) is its last pixel at the top-left, and (5, 55) lies just
        // below it.
        button.pMini = Picture::create(60, 50);
        button.pMini->mutableImage().fill(qRgb(10, 20, 30));
        button.Refresh();
        const QImage &image = button.Graphics();
        QCOMPARE(image.pixel(59, 49), qRgb(10, 20, 30));
        // Pressed and disabled, the TV still draws no face, overlay or caption.
        QCOMPARE(qAlpha(image.pixel(100, 100)), 0); // nothing else: no face, no caption
        QCOMPARE(qAlpha(image.pixel(5, 5 + 50)), 0);
    }

    void mouseTracking_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QList<QPoint>>("drags");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<int>("clicks");

        QTest::newRow("press and release inside") << true << QList<QPoint> {} << QPoint(50, 50) << 1;
        QTest::newRow("disabled: nothing") << false << QList<QPoint> {} << QPoint(50, 50) << 0;
        QTest::newRow("dragged out, released outside") << true << QList<QPoint> {QPoint(150, 50)} << QPoint(150, 50) << 0;
        QTest::newRow("dragged out and back in") << true << QList<QPoint> {QPoint(150, 50), QPoint(40, 40)} << QPoint(40, 40) << 1;
        // A release at (100, 100) on a 100×100 control still clicks, so the inside test includes x
        // and y 100, while x -1 falls outside.
        QTest::newRow("released on the right edge") << true << QList<QPoint> {} << QPoint(100, 100) << 1;
        QTest::newRow("released left of the control") << true << QList<QPoint> {} << QPoint(-1, 50) << 0;
    }

    void mouseTracking()
    {
        QFETCH(bool, enabled);
        QFETCH(QList<QPoint>, drags);
        QFETCH(QPoint, release);
        QFETCH(int, clicks);

        cBallButton button;
        button.resize(100, 100);
        button.setEnabled(enabled);
        int clicked = 0;
        button.Click = [&] { ++clicked; };

        // The return value tells whether the press was taken. A disabled button refuses it and
        // keeps state 1.
        const bool taken = button.Event_MouseDown(50, 50);
        QCOMPARE(taken, enabled);
        if (!taken) {
            QCOMPARE(button.myState, 1);
            QCOMPARE(clicked, 0);
            return;
        }
        QCOMPARE(button.myState, 2);
        for (const QPoint &at : drags) {
            button.Event_MouseDrag(at.x(), at.y());
            // Dragging out shows the up face and dragging back in shows the pressed face again,
            // following isInside at each point.
            QCOMPARE(button.myState, button.isInside(at.x(), at.y()) ? 2 : 1);
        }
        button.Event_MouseUp(release.x(), release.y());
        // Every release returns the state to 1. Click runs only when the release point is inside.
        QCOMPARE(button.myState, 1);
        QCOMPARE(clicked, clicks);
    }

    void pushClicksEvenWhenDisabledAndHidden()
    {
        cTVButton button;
        button.resize(120, 120);
        button.setEnabled(false);
        button.hide();
        int stateDuringClick = 0;
        int clicked = 0;
        button.Click = [&] {
            ++clicked;
            stateDuringClick = button.myState;
        };
        // Push bypasses the enabled and visible checks: Click runs once with state 2 and the state
        // then goes back to 1.
        button.Push();
        QCOMPARE(clicked, 1);
        QCOMPARE(stateDuringClick, 2);
        QCOMPARE(button.myState, 1);
    }
};

QTEST_MAIN(tst_PictureButtons)
#include "tst_picture_buttons.moc"
