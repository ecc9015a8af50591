/*
 * Turns the replay position lists into comma-separated text and reads that text back into the
 * lists.
 */
#include "game/physics/ShotState.h"

#include "platform/Numbers.h"

QString ShotHistory::text(const std::vector<int> &positions)
{
    QString out;
    out.reserve(int(positions.size()) * 5);
    for (int value : positions) {
        out += QString::number(value);
        out += QLatin1Char(',');
    }
    return out;
}

std::vector<int> ShotHistory::parse(const QString &text)
{
    std::vector<int> values;
    qsizetype from = 0;
    for (;;) {
        const qsizetype comma = text.indexOf(QLatin1Char(','), from);
        if (comma < 0)
            break;
        values.push_back(Numbers::toInt32(QStringView(text).mid(from, comma - from)));
        from = comma + 1;
    }
    // The text "12,40,13," reads as 12, 40, 13 and then drops the 13, so that x and y stay paired.
    if (values.size() % 2)
        values.pop_back();
    return values;
}
