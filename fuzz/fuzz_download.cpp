// The course server's list and the storing of a download. The input is
//   6 bytes   the clock: year, month, day, hour, minute, second
//   1 byte    what lies in the courses folder before (bit 0: a dangling
//             link at the name the first row's course would get, bit 1: a
//             folder there, bit 2: a link at the next free name)
//   the rest  courses.xml as the server sends it
// The list is read as the download window reads it, and each row's course
// is stored twice under the row's text, as a click on the row does. The
// courses folder lies a few folders deep in a scratch tree; next to it, a
// folder that must stay empty and the targets of the planted links. A crash,
// a sanitizer report or a broken promise stops the fuzzer:
//  - nothing is made anywhere in the tree but directly in the courses folder;
//  - a course stored is a new regular file there, holding the body as sent,
//    under the name reported; nothing that was in the folder changes;
//  - nothing stored means nothing made.
#include "FuzzFolder.h"

#include "course/CourseDocument.h"
#include "manager/CourseDownload.h"
#include "app/CourseFolder.h"

#include <QDirIterator>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

[[noreturn]] void broken(const QString &what)
{
    std::fprintf(stderr, "broken promise: %s\n", qPrintable(what));
    std::abort();
}

// Every entry under `root` (links not followed): its path below the root,
// and the bytes of a file, the target of a link, or "<folder>".
std::map<QString, QByteArray> snapshot(const QString &root)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray content;
        if (info.isSymLink()) {
            content = "<link to " + info.symLinkTarget().toUtf8() + '>';
        } else if (info.isDir()) {
            content = "<folder>";
        } else {
            QFile file(info.filePath());
            content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        }
        out[base.relativeFilePath(info.filePath())] = content;
    }
    return out;
}

QByteArray courseNamed(const QString &name)
{
    QDomDocument doc;
    if (!CourseDocument::parse(CourseDocument::newCourseText(), doc))
        broken(QStringLiteral("the new course does not read"));
    CourseDocument::putValue(CourseDocument::courseNameElement(doc), name);
    return CourseDocument::serialize(doc);
}

void clear(const QString &root)
{
    QDir(root).removeRecursively();
    if (!QDir().mkpath(root + QStringLiteral("/a/b/c/d/Courses")) || !QDir().mkpath(root + QStringLiteral("/outside")))
        broken(QStringLiteral("cannot make the scratch tree"));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 7)
        return 0;
    const QDateTime now(QDate(2000 + data[0] % 100, 1 + data[1] % 12, 1 + data[2] % 28),
                        QTime(data[3] % 24, data[4] % 60, data[5] % 60));
    const uint8_t planted = data[6];
    const QByteArray body(reinterpret_cast<const char *>(data + 7), qsizetype(size - 7));

    const QString root = fuzzFolder() + QStringLiteral("/tree");
    clear(root);
    const QString courses = root + QStringLiteral("/a/b/c/d/Courses");
    const QString outside = root + QStringLiteral("/outside");

    const CourseDownload::CourseList list = CourseDownload::readCourseList(body);
    if (!list.entries.empty()) {
        const QString first = CourseFolder::downloadFileName(now, list.entries.front().name);
        if (CourseFolder::liesDirectlyIn(courses, first)) {
            const QString at = courses + u'/' + first;
            if (planted & 1)
                QFile::link(outside + QStringLiteral("/linked.vmg"), at);
            else if (planted & 2)
                QDir().mkdir(at);
            if (planted & 4)
                QFile::link(outside + QStringLiteral("/linked2.vmg"),
                            courses + u'/' + first.chopped(4) + QStringLiteral(" 2.vmg"));
        }
    }

    const QString coursesBelowRoot = QStringLiteral("a/b/c/d/Courses/");
    size_t rows = 0;
    for (const CourseDownload::Entry &entry : list.entries) {
        if (++rows > 8)
            break;
        const QByteArray course = courseNamed(entry.name);
        for (int time = 0; time < 2; ++time) {
            const auto before = snapshot(root);
            QString name;
            const auto result = CourseDownload::storeCourse(courses, now, entry.name, course, &name);
            const auto after = snapshot(root);
            for (const auto &[path, content] : before) {
                const auto found = after.find(path);
                if (found == after.end() || found->second != content)
                    broken(QStringLiteral("row \"%1\": %2 changed").arg(entry.name, path));
            }
            if (result != CourseDownload::StoreResult::Stored) {
                if (after.size() != before.size())
                    broken(QStringLiteral("row \"%1\": not stored, yet a file was made").arg(entry.name));
                continue;
            }
            if (after.size() != before.size() + 1)
                broken(QStringLiteral("row \"%1\": stored, with %2 entries made")
                           .arg(entry.name)
                           .arg(after.size() - before.size()));
            const auto made = after.find(coursesBelowRoot + name);
            if (name.isEmpty() || name.contains(u'/') || made == after.end() || before.count(made->first))
                broken(QStringLiteral("row \"%1\": stored as \"%2\", not a new file in the courses folder")
                           .arg(entry.name, name));
            if (made->second != course || !QFileInfo(courses + u'/' + name).isFile()
                || QFileInfo(courses + u'/' + name).isSymLink())
                broken(QStringLiteral("row \"%1\": \"%2\" does not hold the course").arg(entry.name, name));
        }
    }
    if (!QDir(outside).isEmpty())
        broken(QStringLiteral("a file was made outside the courses folder"));
    return 0;
}
