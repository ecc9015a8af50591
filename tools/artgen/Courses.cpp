// The two built-in courses as documents of the game's course format
// (version 2, no whitespace between elements). The holes themselves are laid
// out in CourseStandard.cpp and CoursePro.cpp.
#include "CourseBuilder.h"
#include "Generators.h"

#include <QFile>
#include <cmath>

namespace Art {

namespace CourseParts {

namespace {

// `from` moved `by` pixels further along the direction from `towards` to it.
QPoint beyond(QPoint from, QPoint towards, int by)
{
    const double dx = from.x() - towards.x();
    const double dy = from.y() - towards.y();
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return from;
    return from + QPoint(int(std::lround(dx / length * by)), int(std::lround(dy / length * by)));
}

}

Hole &Hole::outline(std::initializer_list<QPoint> corners)
{
    const QList<QPoint> v(corners);
    const int n = int(v.size());
    // Which way round the ring runs (twice its signed area).
    long long area = 0;
    for (int i = 0; i < n; ++i)
        area += (long long)v[i].x() * v[(i + 1) % n].y() - (long long)v[(i + 1) % n].x() * v[i].y();
    // A wall is drawn as a band on one side of its line. Where the ring turns
    // inwards, the end of one band would face the lawn, and a ball rolling
    // along the other wall could meet that end, be mirrored into the band and
    // slide through it. Both walls therefore run a band's width past such a
    // corner, each covering the other's end.
    const auto inward = [&](int i) {
        const QPoint a = v[(i + n - 1) % n], b = v[i], c = v[(i + 1) % n];
        const long long turn = (long long)(b.x() - a.x()) * (c.y() - b.y()) - (long long)(b.y() - a.y()) * (c.x() - b.x());
        return (turn > 0) != (area > 0) && turn != 0;
    };
    constexpr int Band = 6;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        QPoint start = v[i], end = v[j];
        if (inward(i))
            start = beyond(v[i], v[j], Band);
        if (inward(j))
            end = beyond(v[j], v[i], Band);
        walls << QLine(start, end);
    }
    return *this;
}

Hole &Hole::fence(std::initializer_list<QPoint> points)
{
    const QList<QPoint> v(points);
    for (int i = 0; i + 1 < v.size(); ++i)
        walls << QLine(v[i], v[i + 1]);
    return *this;
}

}

namespace {

using CourseParts::Hole;
using CourseParts::Placed;

QString point(QPoint p) { return QString::number(p.x()) + u',' + QString::number(p.y()); }

QString escaped(const QString &text)
{
    QString out = text;
    out.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    return out;
}

QString items(const char *container, const char *item, const QList<Placed> &list)
{
    QString out = QStringLiteral("<%1>").arg(QLatin1String(container));
    for (const Placed &p : list)
        out += QStringLiteral("<%1><Shape>%2</Shape><Position>%3</Position></%1>")
                   .arg(QLatin1String(item)).arg(p.shape).arg(point(p.at));
    return out + QStringLiteral("</%1>").arg(QLatin1String(container));
}

QString holeXml(const Hole &h)
{
    QString out = QStringLiteral("<Hole><Par>%1</Par><HoleXY>%2</HoleXY><Tee>%3</Tee><Boards>")
                      .arg(h.par).arg(point(h.cupPoint), point(h.teePoint));
    for (const QLine &w : h.walls)
        out += QStringLiteral("<Board><Start>%1</Start><End>%2</End></Board>").arg(point(w.p1()), point(w.p2()));
    out += QStringLiteral("</Boards>");
    out += items("Rocks", "Rock", h.rocks);
    out += items("Sands", "Sand", h.sands);
    out += items("Hills", "Hill", h.hills);
    out += items("Misc", "Misc", h.things);
    out += items("Clipart", "Clipart", h.pictures);
    out += QStringLiteral("<Text><Text><Text>%1</Text></Text></Text></Hole>").arg(escaped(h.text));
    return out;
}

QString courseXml(const QString &name, const QList<Hole> &holes)
{
    QString out = QStringLiteral("<VMKDeze><CourseName>%1</CourseName><Holes>").arg(escaped(name));
    for (const Hole &h : holes)
        out += holeXml(h);
    return out + QStringLiteral("</Holes><BestScore><Name>Unknown</Name><Score>1800</Score><Date>2/11/1973</Date>"
                                "</BestScore><Version>2</Version></VMKDeze>");
}

bool writeText(const QString &path, const QString &text, QString *error)
{
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

}

bool writeCourses(const QString &folder, QString *error)
{
    const QList<Hole> standard = CourseParts::standardCourse();
    const QList<Hole> pro = CourseParts::proCourse();
    if (standard.size() != 18 || pro.size() != 18) {
        *error = QStringLiteral("a built-in course must have 18 holes");
        return false;
    }
    return writeText(folder + QStringLiteral("/democourse.txt"),
                     courseXml(QStringLiteral("Quillmere Rira-Vira Course"), standard), error)
        && writeText(folder + QStringLiteral("/democoursepro.txt"),
                     courseXml(QStringLiteral("Quillmere Rira-Vira Pro"), pro), error);
}

}
