#include "manager/CourseDownload.h"

#include "course/CourseDocument.h"
#include "app/CourseFolder.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

namespace CourseDownload {

namespace {

// The one place that names the maker's server.
const char *const MakerServer = "http://www.quillmere.example";
const char *const CourseListPath = "/vellmark/more/deze/courses/courses.xml";
const char *const WebPagePath = "/vellmark/more/deze/courses.html";

QUrl &overriddenBase()
{
    static QUrl base;
    return base;
}

QUrl onServer(const char *path)
{
    QUrl url = serverBase();
    url.setPath(QString::fromLatin1(path));
    return url;
}

// The text the element holds, trimmed; CourseError when it holds none.
QString entryText(const QDomElement &entry, int index)
{
    return CourseDocument::value(CourseDocument::need(entry, index)).trimmed();
}

} // namespace

QUrl serverBase()
{
    const QUrl &base = overriddenBase();
    return base.isEmpty() ? QUrl(QString::fromLatin1(MakerServer)) : base;
}

void setServerBase(const QUrl &base) { overriddenBase() = base; }

QUrl courseListUrl() { return onServer(CourseListPath); }

QUrl webPageUrl() { return onServer(WebPagePath); }

qint64 maxBodyBytes() { return CourseDocument::MaxCourseBytes; }

CourseList readCourseList(const QByteArray &body)
{
    CourseList list;
    QDomDocument doc;
    if (!CourseDocument::parse(body, doc)) {
        list.complete = false;
        return list;
    }
    try {
        const QDomElement root = CourseDocument::root(doc);
        for (int i = 0; i < CourseDocument::childCount(root); ++i) {
            const QDomElement entry = CourseDocument::child(root, i);
            Entry read;
            read.name = entryText(entry, 0);
            try {
                read.address = entryText(entry, 1);
            } catch (const CourseDocument::CourseError &) {
                // Its row stays, but it can never be downloaded.
                list.entries.push_back(read);
                throw;
            }
            list.entries.push_back(read);
        }
    } catch (const CourseDocument::CourseError &) {
        list.complete = false;
    }
    return list;
}

bool isRequestable(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool isRequestable(const QString &address)
{
    return !address.isEmpty() && isRequestable(QUrl(address, QUrl::StrictMode));
}

bool isSuccessStatus(int status) { return status >= 200 && status <= 299; }

StoreResult storeCourse(const QString &folder, const QDateTime &now, const QString &rowText, const QByteArray &body,
                        QString *storedName)
{
    QDomDocument doc;
    if (body.size() > maxBodyBytes() || !CourseDocument::parse(body, doc) || !CourseDocument::checkCourse(doc))
        return StoreResult::NotACourse;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return StoreResult::NoPlace;
    const QString wanted = CourseFolder::downloadFileName(now, rowText);
    if (!CourseFolder::liesDirectlyIn(folder, wanted))
        return StoreResult::NoPlace;
    const QString name = CourseFolder::freeFileName(folder, wanted);
    if (!CourseFolder::liesDirectlyIn(folder, name))
        return StoreResult::NoPlace;
    if (!AtomicFile::write(QDir(folder).absoluteFilePath(name), body))
        return StoreResult::WriteFailed;
    if (storedName)
        *storedName = name;
    return StoreResult::Stored;
}

}
