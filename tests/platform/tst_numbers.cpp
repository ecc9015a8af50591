/*
 * Table checks for Numbers::val, which reads the number at the start of a text and gives 0 when
 * there is none, and for Numbers::toInt32, which keeps its result inside the 32-bit range.
 */
#include "platform/Numbers.h"

#include <QtTest>

class TestNumbers : public QObject
{
    Q_OBJECT
private slots:
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // The comma ends the number rather than starting a fraction: "10,10" reads as 10, not
        // 10.1.
        QTest::newRow("point") << "10,10" << 10.0;
        QTest::newRow("fraction") << "98.5" << 98.5;
        QTest::newRow("one point zero") << "1.0" << 1.0;
        QTest::newRow("negative") << "-42x" << -42.0;
        QTest::newRow("dash") << "-" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("leading blank") << " 7" << 7.0;
        QTest::newRow("word") << "yes" << 0.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(Numbers::val(text), expected);
    }

    void saturation()
    {
        // Anything past the range clamps to the nearest limit, even 1e400, and 12.9 loses its
        // fraction to give 12.
        QCOMPARE(Numbers::toInt32(u"99999999999999"), 2147483647);
        QCOMPARE(Numbers::toInt32(u"-99999999999999"), -2147483647 - 1);
        QCOMPARE(Numbers::toInt32(u"1e400"), 2147483647);
        QCOMPARE(Numbers::toInt32(u"12.9"), 12);
    }
};

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
