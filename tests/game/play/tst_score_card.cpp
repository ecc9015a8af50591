// The score card without its list box: rows, views, par caches, colours
// against par and the row shading.
#include "game/play/ScoreCard.h"

#include "app/Module1.h"
#include "platform/Dialogs.h"
#include "support/TestSupport.h"

#include <QDomDocument>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <algorithm>
#include <climits>

// Pars of the fixture round: front nine 30, back nine 31.
static const int FixturePars[19] = {0, 3, 4, 2, 5, 3, 3, 4, 3, 3, 4, 3, 3, 5, 2, 3, 4, 3, 4};

// Each test starts from the fixture course and four fresh golfers set up in init, and builds its
// card from the global course, player count and player list in Module1.
class tst_ScoreCard : public QObject
{
    Q_OBJECT

private:
    // Made anew in init and deleted in cleanup; its lines hold the error messages the card
    // reported during the test.
    RecordingDialogs *dialogs = nullptr;

    // Reads every column through Cell, so a whole row compares as one list: the name, nine holes,
    // the other nine's sum and Total.
    static QStringList rowTexts(const ScoreCard &card, int row)
    {
        QStringList texts;
        for (int c = 0; c < ScoreCard::ColumnCount; ++c)
            texts << card.Cell(row, c);
        return texts;
    }
    static QStringList headings(const ScoreCard &card)
    {
        return QStringList(card.heading.begin(), card.heading.end());
    }

    // A card for `count` golfers, built as the start of a round builds it.
    static ScoreCard startedCard(int count)
    {
        // The number of golfer rows follows this global: with 2 the card holds 3 rows, the Par row
        // and two golfers.
        Module1::PlayerCount = count;
        ScoreCard card;
        card.ListBox1_Open();
        card.CreateScoreCard();
        // Passing true shows holes 1 to 9; false switches to 10 to 18, as switchingNines shows.
        for (int k = 1; k <= count; ++k)
            card.UpdateScoreCard(k, true);
        return card;
    }

private slots:
    void init()
    {
        // Each golfer gets a new cPlayer, so no strokes carry over from an earlier test.
        dialogs = new RecordingDialogs;
        QDomDocument course;
        QVERIFY(course.setContent(readFixture(QStringLiteral("play/round.vmg"))));
        Module1::xmlCourse = course;
        for (int i = 1; i <= 4; ++i) {
            Module1::gPlayers[size_t(i)] = std::make_shared<cPlayer>();
            Module1::gPlayers[size_t(i)]->Name = QStringLiteral("Golfer %1").arg(i);
        }
    }

    void cleanup()
    {
        delete dialogs;
        // The course is emptied so nothing later reads the fixture by accident; the players are
        // replaced by the next init.
        Module1::xmlCourse = QDomDocument();
    }

    void frontViewAndParCaches()
    {
        // Golfer 1 takes two strokes on hole 1 and one on hole 12, so the front view shows 2 under
        // hole 1, 1 under Back and 3 as Total.
        Module1::gPlayers[1]->AddStroke(1);
        Module1::gPlayers[1]->AddStroke(1);
        Module1::gPlayers[1]->AddStroke(12);
        const ScoreCard card = startedCard(2);

        QCOMPARE(card.ListCount(), 3);
        QCOMPARE(headings(card), QStringList({"Name", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Back", "Total"}));
        // In the front view the Back column holds the back-nine par of 31, and Total is 30 + 31 =
        // 61.
        QCOMPARE(rowTexts(card, 0), QStringList({"Par", "3", "4", "2", "5", "3", "3", "4", "3", "3", "31", "61"}));
        QCOMPARE(rowTexts(card, 1), QStringList({"Golfer 1", "2", "0", "0", "0", "0", "0", "0", "0", "0", "1", "3"}));
        QCOMPARE(rowTexts(card, 2), QStringList({"Golfer 2", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
        // The front nine sums as 3+4+2+5+3+3+4+3+3 = 30 and the back nine as 4+3+3+5+2+3+4+3+4 =
        // 31.
        QCOMPARE(card.frontNine, 30);
        QCOMPARE(card.backNine, 31);
        // mHolePar is indexed by hole number from 1; slot 0 is not compared.
        for (int h = 1; h <= 18; ++h)
            QCOMPARE(card.mHolePar[size_t(h)], FixturePars[h]);
        // The Par row's numbers are bold, its label and the golfers' rows plain.
        QVERIFY(!card.rows[0].bold[0]);
        // Columns 1 to 11 are the nine holes, the other nine's sum and Total; column 0, the name,
        // stays plain and is not centred.
        for (int c = 1; c <= 11; ++c) {
            QVERIFY(card.rows[0].bold[size_t(c)]);
            QVERIFY(!card.rows[1].bold[size_t(c)]);
            QVERIFY(card.centred[size_t(c)]);
        }
        QVERIFY(!card.centred[0]);
        QVERIFY(dialogs->lines.isEmpty());
    }

    void switchingNines()
    {
        // Hole 2 gets three strokes and hole 9 one, for a front of 4; hole 10 gets one and hole 18
        // two, for a back of 3; the total is 7.
        for (int h : {2, 2, 2, 9, 10, 18, 18})
            Module1::gPlayers[1]->AddStroke(h);
        ScoreCard card = startedCard(1);

        card.UpdateScoreCard(1, false);
        // In the back view the column after the holes becomes Front and holds the front par, 30,
        // while Total stays 61.
        QCOMPARE(headings(card), QStringList({"Name", "10", "11", "12", "13", "14", "15", "16", "17", "18", "Front", "Total"}));
        QCOMPARE(rowTexts(card, 0), QStringList({"Par", "4", "3", "3", "5", "2", "3", "4", "3", "4", "30", "61"}));
        QCOMPARE(rowTexts(card, 1), QStringList({"Golfer 1", "1", "0", "0", "0", "0", "0", "0", "0", "2", "4", "7"}));

        card.UpdateScoreCard(1, true);
        QCOMPARE(headings(card).mid(9), QStringList({"9", "Back", "Total"}));
        QCOMPARE(rowTexts(card, 0), QStringList({"Par", "3", "4", "2", "5", "3", "3", "4", "3", "3", "31", "61"}));
        QCOMPARE(rowTexts(card, 1), QStringList({"Golfer 1", "0", "3", "0", "0", "0", "0", "0", "0", "1", "3", "7"}));
    }

    // Pars near the ends of 32 bits: each read as stored (saturated to 32
    // bits), the nines and the total summed without wrapping, and a golfer
    // who has not played drawn against the true sums.
    void hugePars_data()
    {
        // Pars are given as text, since the card reads them from the course document.
        QTest::addColumn<QStringList>("pars");     // hole 1 to 18
        QTest::addColumn<qint64>("front");
        QTest::addColumn<qint64>("back");
        QTest::addColumn<QString>("zeroColour"); // a golfer's 0 in "Total"

        // Starts from the fixture pars and writes the given texts over the listed holes, counted
        // from 1.
        const auto pars = [](std::initializer_list<std::pair<int, const char *>> set) {
            QStringList list;
            for (int h = 1; h <= 18; ++h)
                list << QString::number(FixturePars[h]);
            for (const auto &[hole, text] : set)
                list[hole - 1] = QString::fromLatin1(text);
            return list;
        };
        // The limits are held in 64 bits so the expected sums can go past them without wrapping.
        const qint64 top = 2147483647;
        const qint64 bottom = -top - 1;
        // The eight other front holes add 4+2+5+3+3+4+3+3 = 27, so the front sum is INT_MAX + 27.
        QTest::newRow("one hole at the top") << pars({{1, "2147483647"}}) << top + 27 << qint64(31) << "";
        // Eleven digits do not fit in 32 bits and read as INT_MAX; with the eight other back
        // holes, 27 more, the back sum is INT_MAX + 27.
        QTest::newRow("a par beyond 32 bits reads as the top") << pars({{10, "99999999999"}}) << qint64(30)
                                                                << top + 27 << "";
        QTest::newRow("two holes at the top, one in each nine")
            << pars({{1, "2147483647"}, {18, "2147483647"}}) << top + 27 << top + 27 << "";
        // INT_MAX plus INT_MIN is -1, and the seven other front holes add 23, giving 22.
        QTest::newRow("top and bottom in one nine") << pars({{1, "2147483647"}, {2, "-2147483648"}})
                                                   << qint64(22) << qint64(31) << "";
        QStringList allTop, allBottom;
        for (int h = 1; h <= 18; ++h) {
            allTop << QStringLiteral("2147483647");
            allBottom << QStringLiteral("-2147483648");
        }
        QTest::newRow("every hole at the top") << allTop << 9 * top << 9 * top << "";
        // A truly negative par sum: a golfer's 0 is above it.
        QTest::newRow("every hole at the bottom") << allBottom << 9 * bottom << 9 * bottom << "#ff0000";
    }

    void hugePars()
    {
        QFETCH(QStringList, pars);
        QFETCH(qint64, front);
        QFETCH(qint64, back);
        QFETCH(QString, zeroColour);
        // Rewrites each Par element's text in the parsed course before the card is built; the
        // fixture must hold exactly 18 of them.
        QDomNodeList parElements = Module1::xmlCourse.elementsByTagName(QStringLiteral("Par"));
        QCOMPARE(parElements.size(), 18);
        for (int h = 0; h < 18; ++h)
            parElements.at(h).firstChild().setNodeValue(pars.at(h));
        // Golfer 2 plays one stroke in each nine, so their Total is 2, while golfer 1 stays at 0.
        Module1::gPlayers[2]->AddStroke(1);
        Module1::gPlayers[2]->AddStroke(10);

        ScoreCard card = startedCard(2);
        QCOMPARE(qint64(card.frontNine), front);
        QCOMPARE(qint64(card.backNine), back);
        // Hole 1's stored par is the text's value held to the 32-bit range.
        QCOMPARE(card.mHolePar[1], int(std::clamp<qint64>(pars.at(0).toLongLong(), INT_MIN, INT_MAX)));
        const QString total = QString::number(front + back);
        // In the front view column 10 is the back sum and column 11 the full total, both printed
        // without wrapping.
        QCOMPARE(card.Cell(0, 10), QString::number(back));
        QCOMPARE(card.Cell(0, 11), total);
        const auto colour = [&](int row, int column) {
            const auto c = card.CellTextColour(row, column);
            return c ? c->name() : QString();
        };
        QCOMPARE(colour(1, 11), zeroColour);
        QCOMPARE(colour(1, 10), zeroColour);
        // Two strokes are below any positive par sum and above a negative one.
        QCOMPARE(colour(2, 11), QString(front + back > 2 ? "#07ba00" : "#ff0000"));

        card.UpdateScoreCard(1, false);
        // In the back view column 10 shows the front sum instead; the Total column does not
        // change.
        QCOMPARE(card.Cell(0, 10), QString::number(front));
        QCOMPARE(card.Cell(0, 11), total);
        QCOMPARE(colour(1, 10), zeroColour);
        QCOMPARE(colour(1, 11), zeroColour);
    }

    void scoreColours_data()
    {
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("par");
        QTest::addColumn<QString>("colour"); // empty: the list's own colour

        // Below par is green, exactly par has no colour of its own, and above par is red.
        QTest::newRow("par 3: one stroke") << "1" << "3" << "#07ba00";
        QTest::newRow("par 3: two strokes") << "2" << "3" << "#07ba00";
        QTest::newRow("par 3: three strokes") << "3" << "3" << "";
        QTest::newRow("par 3: four strokes") << "4" << "3" << "#ff0000";
        // A score of 0 means the hole is unplayed, so it gets no colour even though it is below
        // par.
        QTest::newRow("not played yet") << "0" << "3" << "";
        // Compared as text, "10" would sort before "9"; red shows the values are compared as
        // numbers.
        QTest::newRow("numbers, not text") << "10" << "9" << "#ff0000";
        QTest::newRow("total below the course par") << "12" << "61" << "#07ba00";
        // 3 against 3.5 comes out green, so a par with a fraction is not cut to a whole number
        // first.
        QTest::newRow("a par stored with a fraction") << "3" << "3.5" << "#07ba00";
    }

    void scoreColours()
    {
        QFETCH(QString, score);
        QFETCH(QString, par);
        QFETCH(QString, colour);
        const auto result = ScoreCard::scoreColour(score, par);
        // An empty result means no colour was chosen; otherwise it compares as a #rrggbb name.
        QCOMPARE(result ? result->name() : QString(), colour);
    }

    void parRowAndNamesKeepTheirColour()
    {
        // Nine strokes all on hole 1 give that hole 9 against par 3 and a Total of 9 against 61.
        for (int i = 0; i < 9; ++i)
            Module1::gPlayers[1]->AddStroke(1);
        const ScoreCard card = startedCard(1);
        QVERIFY(!card.CellTextColour(0, 1));     // the Par row
        QVERIFY(!card.CellTextColour(1, 0));     // a name
        QCOMPARE(card.CellTextColour(1, 1)->name(), QStringLiteral("#ff0000")); // 9 on a par 3
        // The golfer's Back sum is 0, which counts as unplayed, so it gets no colour despite being
        // below 31.
        QVERIFY(!card.CellTextColour(1, 10));    // "Back" 0 against 31
        QCOMPARE(card.CellTextColour(1, 11)->name(), QStringLiteral("#07ba00")); // 9 of 61
    }

    void rowShading_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        QTest::addColumn<QColor>("edge");
        QTest::addColumn<QColor>("light");
        // The Par row has a bluish gradient and edges; golfer rows take turns between two
        // gradients, so golfers 1 and 3 match, as do 2 and 4.
        QTest::newRow("par") << 0 << QColor(150, 150, 255) << QColor(110, 110, 215) << QColor(153, 153, 238) << QColor(240, 240, 255);
        QTest::newRow("golfer 1") << 1 << QColor(253, 254, 255) << QColor(237, 238, 239) << QColor(153, 153, 153) << QColor(240, 240, 240);
        QTest::newRow("golfer 2") << 2 << QColor(237, 255, 239) << QColor(221, 240, 223) << QColor(153, 153, 153) << QColor(240, 240, 240);
        QTest::newRow("golfer 3") << 3 << QColor(253, 254, 255) << QColor(237, 238, 239) << QColor(153, 153, 153) << QColor(240, 240, 240);
        QTest::newRow("golfer 4") << 4 << QColor(237, 255, 239) << QColor(221, 240, 223) << QColor(153, 153, 153) << QColor(240, 240, 240);
    }

    void rowShading()
    {
        QFETCH(int, row);
        QFETCH(QColor, top);
        QFETCH(QColor, bottom);
        QFETCH(QColor, edge);
        QFETCH(QColor, light);

        const ScoreCard card = startedCard(4);
        const int W = 60, H = 18;
        QImage cell(W, H, QImage::Format_RGB32);
        // Magenta marks any pixel the painter leaves alone.
        cell.fill(Qt::magenta);
        {
            QPainter g(&cell);
            // false here means the row was painted; noShadingBelowTheLastRow gets true for a row
            // that does not exist.
            QCOMPARE(card.CellBackgroundPaint(g, row, W, H), false);
        }
        // The gradient runs from top at y = 0 towards bottom at y = H and cuts off the fraction:
        // for the Par row at y = 5, red is int(150*13/18 + 110*5/18) = int(138.9) = 138.
        const auto blend = [&](int y) {
            const auto mix = [&](int a, int b) { return int(double(a) * (H - y) / H + double(b) * y / H); };
            return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue()));
        };
        QCOMPARE(cell.pixelColor(5, 5), blend(5));
        // y = 16 is still inside the gradient; only y = 17, the last line, is edge.
        QCOMPARE(cell.pixelColor(5, 16), blend(16));
        // The bottom and right lines take the edge colour, and the top and left lines the light
        // one.
        QCOMPARE(cell.pixelColor(5, H - 1), edge);  // bottom edge
        QCOMPARE(cell.pixelColor(W - 1, 5), edge);  // right edge
        QCOMPARE(cell.pixelColor(5, 0), light);     // top edge
        QCOMPARE(cell.pixelColor(0, 5), light);     // left edge
    }

    void noShadingBelowTheLastRow()
    {
        const ScoreCard card = startedCard(1);
        QImage cell(40, 18, QImage::Format_RGB32);
        cell.fill(Qt::magenta);
        QPainter g(&cell);
        // One golfer gives rows 0 and 1, so row 2 is past the end: the call returns true and
        // leaves the magenta untouched.
        QCOMPARE(card.CellBackgroundPaint(g, 2, 40, 18), true);
        g.end();
        QCOMPARE(cell.pixelColor(20, 9), QColor(Qt::magenta));
    }

    void failuresAreReportedAndKeepWhatWasMade()
    {
        // A course whose holes stop at 5: the card keeps its Par row.
        QDomDocument course;
        // A course with only five Hole elements, so the card cannot read hole 6.
        QVERIFY(course.setContent(QStringLiteral(
            "<VMKDeze><CourseName>Short</CourseName><Holes><Hole><Par>3</Par></Hole><Hole><Par>4</Par></Hole>"
            "<Hole><Par>5</Par></Hole><Hole><Par>3</Par></Hole><Hole><Par>3</Par></Hole></Holes></VMKDeze>")));
        Module1::xmlCourse = course;
        Module1::PlayerCount = 1;
        ScoreCard card;
        card.ListBox1_Open();
        card.CreateScoreCard();
        // The failure is reported once, and the Par row already filled for holes 1 to 5 stays,
        // with hole 6 left empty.
        QCOMPARE(dialogs->lines, QStringList {"Error creating score card."});
        QCOMPARE(card.ListCount(), 1);
        QCOMPARE(rowTexts(card, 0).mid(0, 7), QStringList({"Par", "3", "4", "5", "3", "3", ""}));

        // A golfer without a row.
        dialogs->lines.clear();
        // With one golfer on the card there is no row for golfer 3, and the update reports its own
        // error.
        card.UpdateScoreCard(3, true);
        QCOMPARE(dialogs->lines, QStringList {"Error updating Score Card"});
    }
};

QTEST_MAIN(tst_ScoreCard)
#include "tst_score_card.moc"
