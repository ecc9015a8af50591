/*
 * Works out where course lists and courses are fetched from, checks what comes back, and stores
 * downloaded courses. serverBase chooses the server: first an override set by setServerBase, then
 * the preferences file's CourseServer setting, then the built-in server. courseListUrl and
 * webPageUrl put fixed paths on that server. readCourseList turns a fetched list into rows,
 * isRequestable and isRefusedRedirect keep requests to absolute http and https addresses, and
 * storeCourse checks that a fetched body is a course before writing it under a free name.
 */
#include "manager/CourseDownload.h"

#include "app/Module1.h"
#include "app/iniClass.h"
#include "course/CourseDocument.h"
#include "app/CourseFolder.h"

#include <QDomDocument>
#include <QFileInfo>
#include <exception>

namespace CourseDownload {

namespace {

// The one place that names the maker's server.
const char *const MakerServer = "http://www.quillmere.example";
const char *const CourseListPath = "/vellmark/more/deze/courses/courses.xml";
const char *const WebPagePath = "/vellmark/more/deze/courses.html";

QUrl &overriddenBase()
{
    // This stays empty until setServerBase is given a non-empty URL; passing an empty one later
    // brings back the normal choice.
    static QUrl base;
    return base;
}

QUrl onServer(QUrl base, const char *path)
{
    // setPath replaces any path the base had. The base arrives by value, so the caller's URL is
    // unchanged.
    base.setPath(QString::fromLatin1(path));
    return base;
}

// The "CourseServer" setting of the preferences file; empty when there is
// none or the file cannot be read.
QString courseServerSetting()
{
    // Before Initialize makes myINI this returns empty, so serverBase falls back to the built-in
    // server.
    if (!Module1::myINI)
        return {};
    QString value;
    try {
        Module1::myINI->GetPreference(QStringLiteral("Network"), QStringLiteral("CourseServer"), value);
    } catch (const std::exception &) {
        return {};
    }
    return value;
}

// The text the element holds, trimmed; CourseError when it holds none.
QString entryText(const QDomElement &entry, int index)
{
    return CourseDocument::value(CourseDocument::need(entry, index)).trimmed();
}

} // namespace

QUrl serverBase()
{
    if (!overriddenBase().isEmpty())
        return overriddenBase();
    const QUrl configured = baseFromSetting(courseServerSetting());
    return configured.isEmpty() ? QUrl(QString::fromLatin1(MakerServer)) : configured;
}

void setServerBase(const QUrl &base) { overriddenBase() = base; }

QUrl baseFromSetting(const QString &setting)
{
    const QString text = setting.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl url(text, QUrl::StrictMode);
    // A URL that is not absolute http or https with a host, or that carries user info, a query or
    // a fragment, gives an empty base, and so the built-in server is used.
    if (!isRequestable(url) || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return {};
    // Only an empty path or "/" is accepted, since the fixed paths are later put on the bare
    // server.
    if (!url.path().isEmpty() && url.path() != QLatin1String("/"))
        return {};
    QUrl base;
    base.setScheme(url.scheme().toLower());
    base.setHost(url.host());
    // port() is -1 when no port was given, and setPort(-1) leaves the base without one. Only the
    // lower-cased scheme, the host and the port are kept.
    base.setPort(url.port());
    return base;
}

QUrl courseListUrl(const QUrl &base) { return onServer(base, CourseListPath); }

QUrl webPageUrl(const QUrl &base) { return onServer(base, WebPagePath); }

qint64 maxBodyBytes() { return CourseDocument::MaxCourseBytes; }

CourseList readCourseList(const QByteArray &body)
{
    CourseList list;
    QDomDocument doc;
    // A body that cannot be parsed gives an empty list marked incomplete.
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
            // Child 0 is the name and child 1 the address. A missing name throws before its row is
            // added.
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
        // The first bad entry ends the loop: rows read before it stay and later ones are dropped.
        // For example, with five entries where entry 2 lacks an address, rows 0 to 2 are kept and
        // complete is false.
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

bool isRefusedRedirect(int status, const QUrl &from, const QByteArray &location)
{
    if (status < 300 || status > 399 || location.trimmed().isEmpty())
        return false;
    // A relative Location is first resolved against the request URL, so "/next" from an https
    // request stays https and passes. A 3xx with an empty Location is not refused here.
    return !isRequestable(from.resolved(QUrl::fromEncoded(location.trimmed(), QUrl::StrictMode)));
}

bool isSuccessStatus(int status) { return status >= 200 && status <= 299; }

StoreResult storeCourse(const QString &folder, const QDateTime &now, const QString &rowText, const QByteArray &body,
                        QString *storedName)
{
    QDomDocument doc;
    // The body checks come first, so a body that is not a course reports NotACourse even when the
    // folder is also missing.
    if (body.size() > maxBodyBytes() || !CourseDocument::parse(body, doc) || !CourseDocument::checkCourse(doc))
        return StoreResult::NotACourse;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return StoreResult::NoPlace;
    const QString wanted = CourseFolder::downloadFileName(now, rowText);
    // A name that liesDirectlyIn rejects gives NoPlace, the same result as a missing folder.
    if (!CourseFolder::liesDirectlyIn(folder, wanted))
        return StoreResult::NoPlace;
    const QString name = CourseFolder::createFreeFile(folder, wanted, body);
    if (name.isEmpty())
        return StoreResult::WriteFailed;
    // storedName is optional and is filled only when the course has been stored.
    if (storedName)
        *storedName = name;
    return StoreResult::Stored;
}

}
