/*
 * Lists and names the course files of the courses folder. scan parses every item whose name ends
 * in ".vmg" and records each one's course name. Items that fail to parse, or whose course name
 * throws CourseError, go to the unreadable list and get no row. New file names are built from a
 * time stamp and cleaned text. createFreeFile picks a free name with freeFileName, checks it with
 * liesDirectlyIn, then writes through AtomicFile::create, and picks again when the name is taken
 * before the write.
 */
#include "app/CourseFolder.h"

#include "app/Module1.h"
#include "course/CourseDocument.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace CourseFolder {

namespace {

// At most `limit` UTF-16 units, never ending inside a surrogate pair.
QString cut(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype n = limit;
    // A high surrogate at the last kept unit would lose its low half past the cut, so it goes too:
    // with limit 3 and a pair at units 2–3, two units are kept.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

QString number(int value) { return QString::number(value); }

} // namespace

QString folder()
{
    try {
        // Any std::exception from the lookup becomes an empty path, which scan() turns into an
        // empty listing.
        return Module1::CoursesFolderItem();
    } catch (const std::exception &) {
        return {};
    }
}

bool isCourseFileName(const QString &name)
{
    return name.size() >= 4 && name.right(4).toUpper() == QStringLiteral(".VMG");
}

CourseListing scan()
{
    return scan(folder());
}

CourseListing scan(const QString &folderPath)
{
    CourseListing listing;
    if (folderPath.isEmpty())
        return listing;
    const QDir dir(folderPath);
    if (!dir.exists())
        return listing;
    // Directories, hidden items and system items are listed too, so any item named like a course
    // goes through the parse check below.
    const QStringList names = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                            QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        if (!isCourseFileName(name))
            continue;
        const QString path = dir.absoluteFilePath(name);
        QDomDocument doc;
        // Both a parse failure and a CourseError from courseName leave this false, so either case
        // lands in unreadable.
        bool listed = false;
        if (CourseDocument::parseFile(path, doc)) {
            try {
                const QString courseName = CourseDocument::courseName(doc);
                listing.courses.push_back({path, name, courseName});
                listed = true;
            } catch (const CourseDocument::CourseError &) {
            }
        }
        if (!listed)
            listing.unreadable << name;
    }
    return listing;
}

void reportUnreadable(const CourseListing &listing)
{
    if (listing.unreadable.isEmpty())
        return;
    Module1::ShowMessageBox(QStringLiteral("Error loading ") + listing.unreadable.join(QStringLiteral(", ")), 1);
}

// ---- Names of new course files ---------------------------------------------

QString cleanFileNamePart(const QString &text)
{
    static const QString refused = QStringLiteral("/\\:*?<>|\"&'");
    QString out;
    for (const QChar c : CourseDocument::cleanText(text)) {
        if (refused.contains(c))
            continue;
        out += c;
    }
    // Dots are stripped after the refused characters go, so "/.x" becomes ".x" and then "x".
    qsizetype dots = 0;
    while (dots < out.size() && out.at(dots) == u'.')
        ++dots;
    return out.mid(dots);
}

QString firstSaveFileName(const QDateTime &now, const QString &courseName)
{
    const QTime t = now.time();
    const QDate d = now.date();
    // Fields have no padding, so 9:05 gives "95" and not "0905". The course name is cut to 50
    // units before the stamp is prefixed, so the stamp is never cut.
    const QString stamp = number(t.hour()) + number(t.minute()) + number(t.second()) + number(d.year())
        + number(d.day()) + number(d.month());
    return cleanFileNamePart(stamp + cut(cleanFileNamePart(courseName), 50)) + QStringLiteral(".vmg");
}

QString downloadFileName(const QDateTime &now, const QString &rowText)
{
    const QTime t = now.time();
    const QDate d = now.date();
    const QString stamp = number(d.month()) + number(d.day()) + number(t.hour()) + number(t.minute())
        + number(t.second());
    // Here the cut covers stamp and row text together. trimmed() then drops a blank the cut may
    // leave at the end.
    return cleanFileNamePart(cut(stamp + cleanFileNamePart(rowText), 27).trimmed()) + QStringLiteral(".vmg");
}

bool liesDirectlyIn(const QString &folderPath, const QString &name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") || name.contains(u'/')
        || name.contains(u'\\') || name.contains(QChar(0)))
        return false;
    // Resolving the name against the folder and comparing parent paths refuses any name that still
    // leads elsewhere after the character checks.
    const QString parent = QFileInfo(QDir(folderPath).absoluteFilePath(name)).absolutePath();
    return QDir::cleanPath(parent) == QDir::cleanPath(QDir(folderPath).absolutePath());
}

QString freeFileName(const QString &folderPath, const QString &name)
{
    const QDir dir(folderPath);
    auto taken = [&](const QString &candidate) {
        const QFileInfo info(dir.absoluteFilePath(candidate));
        // isSymLink counts a dangling link as taken, even though exists() is false for it.
        return info.exists() || info.isSymLink();
    };
    if (!taken(name))
        return name;
    // "Hole.vmg" gives "Hole 2.vmg", "Hole 3.vmg", and so on. A name without ".vmg" gets " 2" at
    // its end. The loop runs until a name is free.
    const QString stem = isCourseFileName(name) ? name.left(name.size() - 4) : name;
    const QString extension = isCourseFileName(name) ? name.right(4) : QString();
    for (int i = 2;; ++i) {
        const QString candidate = stem + u' ' + QString::number(i) + extension;
        if (!taken(candidate))
            return candidate;
    }
}

QString createFreeFile(const QString &folderPath, const QString &name, const QByteArray &content)
{
    // Each name is taken only by another file made in the moment between its
    // pick and the write; a bound for a folder where that never ends.
    constexpr int Tries = 100;
    for (int attempt = 0; attempt < Tries; ++attempt) {
        const QString free = freeFileName(folderPath, name);
        if (!liesDirectlyIn(folderPath, free))
            return {};
        switch (AtomicFile::create(QDir(folderPath).absoluteFilePath(free), content)) {
        case AtomicFile::Created::Made:
            return free;
        case AtomicFile::Created::Taken:
            // Taken means an item appeared after freeFileName checked. The next attempt picks a
            // new free name.
            continue;
        case AtomicFile::Created::Failed:
            return {};
        }
    }
    return {};
}

}
