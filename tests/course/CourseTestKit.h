#pragma once
// Small helpers shared by the course tests: course texts made from pieces,
// and a temporary home with a courses folder.
#include "course/CourseDocument.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace CourseTestKit {

// A hole of the version-2 layout from its inner XML (children 3 onwards).
inline QString hole(const QString &par, const QString &cup, const QString &tee, const QString &rest)
{
    return QStringLiteral("<Hole><Par>%1</Par><HoleXY>%2</HoleXY><Tee>%3</Tee>%4</Hole>").arg(par, cup, tee, rest);
}

inline QString emptyHoleV2()
{
    return hole(QStringLiteral("3"), QStringLiteral("10,10"), QStringLiteral("400,300"),
                QStringLiteral("<Boards/><Rocks/><Sands/><Hills/><Misc/><Clipart/><Text/>"));
}

inline QString emptyHoleV1()
{
    return hole(QStringLiteral("3"), QStringLiteral("10,10"), QStringLiteral("400,300"),
                QStringLiteral("<Boards/><Rocks/><Sand/>"));
}

// A course whose holes are `holes` (hole 1 first); missing holes up to
// `count` are empty version-2 holes. `tail` follows BestScore.
inline QString course(QStringList holes, int count = 18, const QString &tail = QStringLiteral("<Version>2</Version>"))
{
    while (holes.size() < count)
        holes << emptyHoleV2();
    return QStringLiteral("<VMKDeze><CourseName>Test Links</CourseName><Holes>") + holes.join(QString())
        + QStringLiteral("</Holes><BestScore><Name>Ada</Name><Score>47</Score><Date>3/14/2007</Date></BestScore>")
        + tail + QStringLiteral("</VMKDeze>");
}

inline QDomDocument parsed(const QString &text)
{
    QDomDocument doc;
    QString why;
    if (!CourseDocument::parse(text, doc, &why))
        qWarning("test course does not parse: %s", qPrintable(why));
    return doc;
}

inline QDomDocument fixtureCourse(const QString &name)
{
    QDomDocument doc;
    QString why;
    if (!CourseDocument::parseFile(fixturePath(QStringLiteral("courses/") + name), doc, &why))
        qWarning("fixture %s does not parse: %s", qPrintable(name), qPrintable(why));
    return doc;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Temporary folders with Documents/"Quillmere Rira-Vira"/"Courses" made.
struct CoursesHome
{
    TempFolders temp;
    QString courses;
    CoursesHome()
    {
        courses = temp.folders.documents + QStringLiteral("/Quillmere Rira-Vira/Courses");
        QDir().mkpath(courses);
    }
    QString path(const QString &name) const { return courses + u'/' + name; }
    QStringList files() const { return QDir(courses).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

}
