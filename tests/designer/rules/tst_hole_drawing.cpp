// The designer's picture of a hole: what lies over what, the wall bands, the
// highlight of the object chosen for deletion, the previews, and objects
// whose variant has no picture.
#include "app/Module1.h"
#include "assets/Assets.h"
#include "designer/rules/DesignState.h"
#include "designer/rules/DesignEditor.h"
#include "designer/rules/HoleDrawing.h"
#include "designer/rules/ToolTable.h"
#include "support/TestSupport.h"

#include <QtTest>
#include <functional>
#include <limits>

using namespace DesignerTools;

namespace {

// Checks HoleDrawing::compose one pixel at a time. Each row builds a Scene, which is a DesignState
// with an editor bound to it and the global picture tables refilled with one-colour pictures. A
// Setup lambda then adds walls, objects, the cup, the tee or an editor mode, and the test reads a
// single pixel of the composed image. The two integers passed to compose are the point where
// previews are drawn; std::nullopt passes no point. The other tests check that positions at the
// ends of the int range draw like an ordinary crossing wall, and that the hole's text label
// changes only the lower right of the picture.
constexpr QRgb kSand = 0xC8B478, kBush = 0x1E6E1E, kRock = 0x707070, kHill = 0x50A050, kArt = 0x8040C0;
constexpr QRgb kGrass = 0x000001; // stands for "the grass picture's own pixel"

// Fills a w by h picture with one opaque colour, so any composed pixel it covers reads back as
// exactly that colour.
PicturePtr solid(int w, int h, QRgb colour)
{
    PicturePtr p = Picture::create(w, h);
    p->mutableImage().fill(QColor::fromRgb(colour));
    return p;
}

// state is declared before editor, so it is built first and the editor's reference to it is
// already valid when the editor is constructed.
struct Scene
{
    DesignState state;
    DesignEditor editor {state};

    Scene()
    {
        // The picture tables are globals shared by every row, so each Scene clears them before
        // refilling them. Without this, a picture set by one row, such as pStone[2] in "first
        // object on top", would carry over into later rows.
        Module1::pSand = {};
        Module1::pStone = {};
        Module1::pHills = {};
        Module1::pClipart = {};
        Module1::pMisc = {};
        // Sand variants 1 to 3 share one colour and variant 4 gets its own, so the layering rows
        // can tell variant 4 apart.
        for (int i = 1; i <= 3; ++i)
            Module1::pSand[size_t(i)] = solid(30, 30, kSand);
        Module1::pSand[4] = solid(30, 30, kBush);
        Module1::pStone[1] = solid(20, 20, kRock);
        Module1::pHills[1] = solid(40, 40, kHill);
        Module1::pClipart[1] = solid(30, 30, kArt);
    }

    // complete false marks a wall that is still being drawn: compose leaves it out, except as the
    // start of the wall preview while DrawState is 1.
    void wall(int sx, int sy, int ex, int ey, bool complete = true)
    {
        auto b = std::make_shared<cboard>();
        b->StartX = sx;
        b->StartY = sy;
        b->EndX = ex;
        b->EndY = ey;
        b->Complete = complete;
        state.myBoards.push_back(b);
    }
    // Takes the target list as an argument, so one helper serves rocks, sand, hills, misc and
    // clipart.
    void object(DesignState::BoardList &list, int x, int y, int shape = 1)
    {
        auto b = std::make_shared<cboard>();
        b->StartX = x;
        b->StartY = y;
        b->Shape = shape;
        list.push_back(b);
    }
};

using Setup = std::function<void(Scene &)>;

} // namespace

class TestHoleDrawing : public QObject
{
    Q_OBJECT

    TempFolders folders;

private slots:
    // kGrass in the colour column means "whatever the grass picture has at this point", so grass
    // rows hold for any grass texture.
    void pixels_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<uint>("colour");

        const Setup empty = [](Scene &) {};
        QTest::newRow("empty: grass") << empty << QPoint(250, 200) << uint(kGrass);
        // Column 499 is the last column of the 500-wide image and is black even on an empty
        // canvas.
        QTest::newRow("empty: border") << empty << QPoint(499, 200) << uint(0x000000);

        const Setup flat = [](Scene &s) { s.wall(100, 100, 300, 110); };
        // A flat wall is drawn as lines from its y downward, lightest on y itself and darkest six
        // rows below, with nothing above. An upright wall gets the same band to its right.
        QTest::newRow("flat wall: lightest line on it") << flat << QPoint(100, 100) << uint(0xDECC85);
        QTest::newRow("flat wall: darkest line six below") << flat << QPoint(100, 106) << uint(0x2F2500);
        QTest::newRow("flat wall: nothing above") << flat << QPoint(100, 99) << uint(kGrass);
        const Setup upright = [](Scene &s) { s.wall(50, 50, 50, 300); };
        QTest::newRow("upright wall: band to the right") << upright << QPoint(56, 200) << uint(0x2F2500);
        QTest::newRow("upright wall: nothing to the left") << upright << QPoint(49, 200) << uint(kGrass);
        // At y 50 the diagonal's line passes x 50, and x 52 already holds band colour, so the band
        // lies to the right of the line.
        QTest::newRow("diagonal wall shifts right") << Setup([](Scene &s) { s.wall(10, 10, 110, 110); })
                                                    << QPoint(52, 50) << uint(0xBA9500);
        QTest::newRow("unfinished wall is not drawn") << Setup([](Scene &s) { s.wall(100, 100, 300, 100, false); })
                                                      << QPoint(200, 100) << uint(kGrass);
        // With EraseWall and deleteIndex 1, the second wall is the chosen one, and a point three
        // rows below its line turns red.
        QTest::newRow("wall chosen for erasing is red") << Setup([](Scene &s) {
            s.wall(10, 10, 10, 100);
            s.wall(100, 100, 300, 100);
            s.editor.mode = EraseWall;
            s.editor.deleteRows = QStringList {"Wall 0", "Wall 1"};
            s.editor.deleteIndex = 1;
        }) << QPoint(200, 103) << uint(0xFF0000);
        // deleteRows names two walls but only one exists, so index 1 matches no wall and the lone
        // wall keeps its normal colour at y 103.
        QTest::newRow("erase row past the walls draws nothing") << Setup([](Scene &s) {
            s.wall(100, 100, 300, 100);
            s.editor.mode = EraseWall;
            s.editor.deleteRows = QStringList {"Wall 0", "Wall 1"};
            s.editor.deleteIndex = 1;
        }) << QPoint(200, 103) << uint(0xBA9500);

        // Both pictures cover (100, 100), so the colour there shows whether sand was drawn before
        // the wall (variant 2) or after it (variant 4).
        QTest::newRow("sand lies under a wall") << Setup([](Scene &s) {
            s.object(s.state.mySand, 90, 90, 2);
            s.wall(80, 100, 300, 100);
        }) << QPoint(100, 100) << uint(0xDECC85);
        QTest::newRow("a bush lies over a wall") << Setup([](Scene &s) {
            s.object(s.state.mySand, 90, 90, 4);
            s.wall(80, 100, 300, 100);
        }) << QPoint(100, 100) << uint(kBush);
        // The two rocks overlap at (115, 115) and the first rock's colour is expected there, so
        // earlier list entries end up over later ones.
        QTest::newRow("first object on top") << Setup([](Scene &s) {
            s.object(s.state.myRocks, 100, 100);
            Module1::pStone[2] = solid(20, 20, 0x123456);
            s.object(s.state.myRocks, 110, 110, 2);
        }) << QPoint(115, 115) << uint(kRock);
        // (98, 98) lies two pixels outside the rock at (100, 100), so the red rim surrounds the
        // picture rather than covering it.
        QTest::newRow("chosen rock has a red rim") << Setup([](Scene &s) {
            s.object(s.state.myRocks, 100, 100);
            s.editor.mode = RemoveRock;
            s.editor.deleteIndex = 0;
        }) << QPoint(98, 98) << uint(0xFF0000);
        // A 40-pixel hill at x 100 ends at column 139, which is where its green frame lies.
        QTest::newRow("hill has a green frame") << Setup([](Scene &s) { s.object(s.state.myHills, 100, 100); })
                                                << QPoint(139, 120) << uint(0x00FF00);
        // Every variant here has no picture in its table: too large, negative, or in the empty
        // misc table. Each is skipped and the grass shows at (110, 110).
        QTest::newRow("shape outside its table is skipped") << Setup([](Scene &s) {
            s.object(s.state.myClipart, 100, 100, 99);
            s.object(s.state.mySand, 100, 100, -4);
            s.object(s.state.myMisc, 100, 100, 9);
            s.object(s.state.myRocks, 100, 100, 10);
            s.object(s.state.myHills, 100, 100, 0x7fffffff);
        }) << QPoint(110, 110) << uint(kGrass);

        // The cup at (200, 200) is black at (206, 206); the tee's white dot at (320, 320) lies
        // twenty pixels on from the tee's start.
        QTest::newRow("cup") << Setup([](Scene &s) {
            s.state.myHole.StartX = 200;
            s.state.myHole.StartY = 200;
            s.state.myHole.Complete = true;
        }) << QPoint(206, 206) << uint(0x000000);
        QTest::newRow("tee dot") << Setup([](Scene &s) {
            s.state.myTeeBox.StartX = 300;
            s.state.myTeeBox.StartY = 300;
            s.state.myTeeBox.Complete = true;
        }) << QPoint(320, 320) << uint(0xFFFFFF);

        // The preview point is (400, 300). The rock preview covers (410, 310), but only once a
        // category is chosen.
        QTest::newRow("rock preview at the point") << Setup([](Scene &s) {
            s.editor.category = Hard;
            s.editor.mode = AddRock;
        }) << QPoint(410, 310) << uint(kRock);
        QTest::newRow("no rock preview without a category") << Setup([](Scene &s) { s.editor.mode = AddRock; })
                                                            << QPoint(410, 310) << uint(kGrass);
        // With DrawState 1, the last unfinished wall gives the start, so the preview runs from
        // (100, 300) toward the point, and (200, 304) lies in its band.
        QTest::newRow("wall preview from the start point") << Setup([](Scene &s) {
            s.wall(100, 300, 0, 0, false);
            s.state.DrawState = 1;
            s.editor.category = Walls;
            s.editor.mode = WallEndPoint;
        }) << QPoint(200, 304) << uint(0x2F2500);
        // While a wall is being drawn, the rock tool's preview is not shown, even with a category
        // set.
        QTest::newRow("no tool preview while a wall is drawn") << Setup([](Scene &s) {
            s.wall(10, 10, 0, 0, false);
            s.state.DrawState = 1;
            s.editor.category = Hard;
            s.editor.mode = AddRock;
        }) << QPoint(410, 310) << uint(kGrass);
        // DrawState 1 with no unfinished wall in the list draws no preview at all.
        QTest::newRow("drawing state without its wall draws no preview") << Setup([](Scene &s) {
            s.state.DrawState = 1;
            s.editor.mode = WallEndPoint;
        }) << QPoint(450, 304) << uint(kGrass);
    }
    // Every row uses the point (400, 300) and expects a 500 by 400 image. Colours are compared as
    // hex strings of the low 24 bits, so alpha is ignored and a failure prints readable values.
    void pixels()
    {
        QFETCH(Setup, setup);
        QFETCH(QPoint, at);
        QFETCH(uint, colour);
        Scene scene;
        setup(scene);
        const QImage picture = HoleDrawing::compose(scene.editor, 400, 300);
        QCOMPARE(picture.size(), QSize(500, 400));
        // The kGrass sentinel is swapped for the grass asset's pixel at the same point before
        // comparing.
        const QRgb expected = colour == kGrass ? Assets::Grass()->pixel(at.x(), at.y()) : colour;
        QCOMPARE(QString::number(picture.pixel(at) & 0xFFFFFF, 16), QString::number(expected & 0xFFFFFF, 16));
    }

    // A hole read from a course may hold any 32-bit position. Whatever lies
    // out of reach draws nothing, also when chosen for removal, and a wall
    // from one end of the range to the other crosses the canvas as a shorter
    // wall on its line does.
    void positionsAtTheLimits_data()
    {
        // -1 sets no removal mode. Each other row picks one removal mode, and with deleteIndex 1
        // the chosen object is the second entry in its list, which sits at the far end of the int
        // range.
        QTest::addColumn<int>("mode");
        QTest::newRow("no mode") << -1;
        QTest::newRow("wall chosen") << int(EraseWall);
        QTest::newRow("rock chosen") << int(RemoveRock);
        QTest::newRow("sand chosen") << int(RemoveSand);
        QTest::newRow("hill chosen") << int(RemoveHill);
        QTest::newRow("animated object chosen") << int(RemoveMisc);
        QTest::newRow("clipart chosen") << int(RemoveClipart);
    }
    // The reference is an ordinary diagonal wall reaching past both canvas corners. Both pictures
    // are composed without a point, so neither shows a preview.
    void positionsAtTheLimits()
    {
        QFETCH(int, mode);
        constexpr int Max = std::numeric_limits<int>::max(), Min = std::numeric_limits<int>::min();
        Scene reference;
        reference.wall(-100, -100, 600, 600);
        const QImage expected = HoleDrawing::compose(reference.editor, std::nullopt);

        Scene scene;
        // This wall runs from the lowest to the highest int along the reference wall's diagonal,
        // so it must draw the same line. The next two walls lie wholly off the canvas.
        scene.wall(Min, Min, Max, Max);
        scene.wall(Max, Max, Max, Max);
        scene.wall(Min, Max, Min, Min);
        for (DesignState::BoardList *list : {&scene.state.myRocks, &scene.state.mySand, &scene.state.myHills,
                                             &scene.state.myMisc, &scene.state.myClipart}) {
            // Sand uses variant 4, the one drawn over walls; the other lists use variant 1.
            const int shape = list == &scene.state.myMisc ? 1 : list == &scene.state.mySand ? 4 : 1;
            scene.object(*list, Max, Max, shape);
            scene.object(*list, Min, Min, shape);
            // Positions at and near the ends of the int range, where adding a picture's width or
            // height goes past the int maximum.
            scene.object(*list, Max - 3, Min + 1, shape);
        }
        // Set after the Scene constructor cleared pMisc, so the animated objects have a picture to
        // draw.
        Module1::pMisc[1] = solid(40, 40, 0x123456);
        scene.state.myHole.StartX = Max;
        scene.state.myHole.StartY = Max - 5;
        scene.state.myHole.Complete = true;
        scene.state.myTeeBox.StartX = Max - 10;
        scene.state.myTeeBox.StartY = Min;
        scene.state.myTeeBox.Complete = true;
        scene.editor.mode = mode;
        // Two rows make index 1 a valid row, so in each removal mode the second object of the
        // matching list is the chosen one.
        scene.editor.deleteRows = QStringList {QStringLiteral("0"), QStringLiteral("1")};
        scene.editor.deleteIndex = 1;
        QCOMPARE(HoleDrawing::compose(scene.editor, std::nullopt), expected);
    }

    // The preview point is off the canvas. A label of only spaces changes nothing, while a real
    // label changes only the area from (300, 320) on; the left 300 columns and the corner border
    // pixel stay as they were.
    void holeTextLabel()
    {
        Scene scene;
        const QImage plain = HoleDrawing::compose(scene.editor, -100, -100);
        scene.state.EditField3Text = QStringLiteral("   ");
        QCOMPARE(HoleDrawing::compose(scene.editor, -100, -100), plain);
        scene.state.EditField3Text = QStringLiteral("Over the bridge and mind the water");
        const QImage labelled = HoleDrawing::compose(scene.editor, -100, -100);
        QCOMPARE(labelled.copy(0, 0, 300, 400), plain.copy(0, 0, 300, 400));
        QVERIFY(labelled.copy(300, 320, 200, 80) != plain.copy(300, 320, 200, 80));
        QCOMPARE(labelled.pixel(499, 399), plain.pixel(499, 399)); // the border stays on top
    }
};

QTEST_MAIN(TestHoleDrawing)
#include "tst_hole_drawing.moc"
