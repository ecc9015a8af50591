// The table of object kinds: complete for every Shape a course may hold, and
// in step with the designer's tool table, its icons and the run's picture tables.
#include "app/Module1.h"
#include "assets/Assets.h"
#include "assets/ObjectKinds.h"
#include "designer/rules/ToolIcons.h"
#include "designer/rules/ToolTable.h"

#include <QSet>
#include <QtTest>

using namespace ObjectKinds;

namespace {
// This gathers only the Picture entries' names into a set, so the test can check whether each
// kind's picture exists in the catalog.
QSet<QString> catalogPictures()
{
    QSet<QString> names;
    for (const Assets::CatalogEntry &e : Assets::catalog()) {
        if (e.kind == Assets::Kind::Picture)
            names.insert(e.name);
    }
    return names;
}
}

class TestObjectKinds : public QObject
{
    Q_OBJECT
private slots:
    void everyShapeHasAPictureANameAndATool_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("tableSize"); // the run's picture table in Module1
        // Hard hazards, soft hazards and hills start at shape 0, while animated objects and
        // clipart start at 1.
        QTest::newRow("hard hazards") << int(Family::HardHazard) << 0 << 9 << int(Module1::pStone.size());
        QTest::newRow("soft hazards") << int(Family::SoftHazard) << 0 << 5 << int(Module1::pSand.size());
        QTest::newRow("hills") << int(Family::Hill) << 0 << 8 << int(Module1::pHills.size());
        QTest::newRow("animated objects") << int(Family::Animated) << 1 << 8 << int(Module1::pMisc.size());
        QTest::newRow("clipart") << int(Family::Clipart) << 1 << 16 << int(Module1::pClipart.size());
    }
    void everyShapeHasAPictureANameAndATool()
    {
        QFETCH(int, family);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, tableSize);
        const Family f = Family(family);
        const QSet<QString> pictures = catalogPictures();
        QCOMPARE(firstShape(f), first);
        QCOMPARE(lastShape(f), last);
        // The run's table has one slot per shape number up to last, so it can be indexed directly
        // by shape. For example, hills 0..8 need 9 entries.
        QCOMPARE(tableSize, last + 1);
        // kind returns null just outside the range. For families starting at 1 this probes shape
        // 0, which must have no kind.
        QVERIFY(!kind(f, first - 1));
        QVERIFY(!kind(f, last + 1));
        for (int shape = first; shape <= last; ++shape) {
            const Kind *k = kind(f, shape);
            QVERIFY(k);
            QCOMPARE(k->shape, shape);
            QVERIFY(pictures.contains(QString::fromLatin1(k->picture)));
            QVERIFY(k->name && *k->name);
            // Shape 0 is the designer's Shape 1 (it reads 0 as 1): no tool places it.
            if (shape == 0) {
                QCOMPARE(k->tool, -1);
                // Shape 0 reuses shape 1's picture, which matches the designer reading 0 as 1.
                QCOMPARE(QString::fromLatin1(kind(f, 1)->picture), QString::fromLatin1(k->picture));
            } else {
                QVERIFY(k->tool >= 0);
                QVERIFY(pictures.contains(QString::fromLatin1(k->toolIcon)));
            }
        }
    }

    // Each palette tool that places an object names the same family and
    // Shape as the table's row for that tool, and its icon shows the table's picture.
    void toolTableAgrees()
    {
        int objectTools = 0;
        for (const DesignerTools::ToolInfo &t : DesignerTools::tools()) {
            const Kind *k = kindOfTool(t.index);
            const auto family = DesignerTools::objectFamily(t.family);
            // A tool has a kind exactly when its family maps to an object family, so the two
            // lookups must agree in both directions.
            QCOMPARE(bool(k), family.has_value());
            if (!k)
                continue;
            ++objectTools;
            QCOMPARE(k->family, *family);
            QCOMPARE(k->shape, t.variant);
            // Looking a family and variant back up must return this same tool, so no two tools
            // claim one shape.
            QCOMPARE(DesignerTools::toolForVariant(t.family, t.variant), t.index);
            // A tool without an icon recipe skips the icon check.
            if (const DesignerToolIcons::IconRecipe *icon = DesignerToolIcons::recipe(t.index))
                QCOMPARE(QString::fromLatin1(icon->picture), QString::fromLatin1(k->toolIcon));
        }
        // The count of kinds that name a tool must equal the count of tools that found a kind.
        // That catches a kind pointing at a tool the tool table lacks.
        const auto placed = std::count_if(kinds().begin(), kinds().end(), [](const Kind &k) { return k.tool >= 0; });
        QCOMPARE(objectTools, int(placed));
    }

    void storedShapes_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("stored");
        // Each row gives a read shape and what storedShape keeps for it. Out-of-range hard and
        // soft shapes map to fixed kinds, while hills and clipart keep the value read, such as 9
        // and 17.
        QTest::newRow("hard above the table") << int(Family::HardHazard) << 12 << int(Hard::BridgeLeftRight);
        QTest::newRow("hard below 0") << int(Family::HardHazard) << -3 << int(Hard::HolidayRock);
        QTest::newRow("hard 0 stays") << int(Family::HardHazard) << 0 << int(Hard::Rock);
        QTest::newRow("soft above the table") << int(Family::SoftHazard) << 6 << int(Soft::Water);
        QTest::newRow("hill above the table kept") << int(Family::Hill) << 9 << 9;
        QTest::newRow("animated below 0 is a spinner") << int(Family::Animated) << -2 << int(Anima::Spinner);
        QTest::newRow("animated 0 stays") << int(Family::Animated) << 0 << 0;
        QTest::newRow("clipart above the table kept") << int(Family::Clipart) << 17 << 17;
    }
    void storedShapes()
    {
        QFETCH(int, family);
        QFETCH(int, read);
        QFETCH(int, stored);
        QCOMPARE(storedShape(Family(family), read), stored);
    }
};

QTEST_MAIN(TestObjectKinds)
#include "tst_object_kinds.moc"
