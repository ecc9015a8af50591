#pragma once
// The courses folder (Documents/"Quillmere Rira-Vira"/"Courses"): which of its
// files are courses, the one listing that every course list of the game is
// built from, and the names of new course files.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

struct CourseFileEntry
{
    QString path;       // absolute path of the file
    QString fileName;   // its name inside the courses folder
    QString courseName; // the text of its CourseName, as stored
};

struct CourseListing
{
    // The course files, in listing order. Row i of every course list is
    // courses[i].
    std::vector<CourseFileEntry> courses;
    // Names of the ".vmg" items that are no course: they do not parse, or
    // their CourseName holds no text. They get no row.
    QStringList unreadable;
};

namespace CourseFolder {

// The courses folder (Module1::CoursesFolderItem); empty when there is none.
QString folder();

// A course file's name ends in ".vmg" in any letter case (".vmg" alone too).
bool isCourseFileName(const QString &name);

// Lists the course files of the courses folder, or of `folder`: every item
// whose name passes isCourseFileName, in the order of their names (letter
// case ignored), with its course name. An item that does not parse or has no
// course name goes into `unreadable` and the listing goes on. A missing
// folder gives an empty listing. Shows no message (see reportUnreadable).
CourseListing scan();
CourseListing scan(const QString &folder);

// The one message for a listing's unreadable items: "Error loading "
// followed by their names, joined by ", " (icon 1). Nothing when there are none.
void reportUnreadable(const CourseListing &listing);

// ---- Names of new course files ---------------------------------------------

// Drops what may not stand in a course file's name: path separators, the
// characters the designer refuses in a course name (/ \ : * ? < > | " & '),
// control characters, and leading dots.
QString cleanFileNamePart(const QString &text);

// The name of a course file made by the designer's first save: hour, minute,
// second, year, day and month without leading zeros, then the course name
// (cleaned, at most 50 characters), then ".vmg".
QString firstSaveFileName(const QDateTime &now, const QString &courseName);

// The name of a downloaded course: month, day, hour, minute and second
// without leading zeros, then the list row's text (cleaned); of that the
// first 27 characters (never half a character), blanks removed at both
// ends, then ".vmg".
QString downloadFileName(const QDateTime &now, const QString &rowText);

// True when `name` names an item directly inside `folder` (no separators,
// not "." or "..", not empty).
bool liesDirectlyIn(const QString &folder, const QString &name);

// `name` when no item of that name exists in `folder`, else the first free
// name with " 2", " 3", ... before its ".vmg".
QString freeFileName(const QString &folder, const QString &name);

// Makes a new file holding `content` in `folder`, named freeFileName(folder,
// name), and never replaces an item there: a name that another copy of the
// game takes between the pick and the write gives the next free name,
// picked the same way. Returns the name made; empty when no file was made
// (a name that would not lie directly in the folder, a failed write, or
// names taken as fast as they are picked).
QString createFreeFile(const QString &folder, const QString &name, const QByteArray &content);

}
