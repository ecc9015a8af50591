#pragma once
// Course downloads without a window: where the maker's course server lives,
// reading its course list, which addresses may be requested, and storing a
// downloaded course as a new file in the courses folder.
//
// Everything that comes from the server is outside input: the list is read
// by position and stops at the first broken entry, only http and https
// addresses are ever requested, and a course is stored only when its body is
// a whole course, under a name that lies directly in the courses folder and
// never replaces a file that is there.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <vector>

namespace CourseDownload {

// ---- The server -------------------------------------------------------------

// The course server's base address, looked up afresh on every call: the
// tests' own (setServerBase) when set; otherwise the one named in "Vira.ini"
// (section "Network", key "CourseServer") when it is a usable base; otherwise
// the maker's server ("http://www.quillmere.example").
QUrl serverBase();
// Points every address below at another server (tests); an empty URL
// removes the override.
void setServerBase(const QUrl &base);
// The base that a "CourseServer" setting names: http or https, a host and
// an optional port, nothing more (a lone "/" after them is allowed). An
// empty URL for anything else: absent, empty, with a path, a query, a
// fragment or user details, or another scheme.
QUrl baseFromSetting(const QString &setting);

// The course list and the courses web page on a server.
QUrl courseListUrl(const QUrl &base = serverBase());
QUrl webPageUrl(const QUrl &base = serverBase());

// A transfer that has not finished after this long is given up.
constexpr int DefaultTransferTimeoutMs = 30000;
// A reply body larger than this is no course (nor a course list) and is not
// read any further.
qint64 maxBodyBytes();

// ---- The course list --------------------------------------------------------

struct Entry
{
    QString name;    // shown in the list, trimmed
    QString address; // trimmed; empty when the entry broke off after its name
};

struct CourseList
{
    std::vector<Entry> entries;
    // False when reading stopped at a broken entry or the body is no XML
    // document; the entries read before it are kept (a broken entry whose
    // name could be read is kept too, without an address).
    bool complete = true;
};

// Every element child of the root is an entry; its first element child holds
// the display name as text, its second the address. Later children are not
// read.
CourseList readCourseList(const QByteArray &body);

// True for an absolute http or https address with a host.
bool isRequestable(const QUrl &url);
bool isRequestable(const QString &address);

// True for a redirect (status 300 to 399) from `from` whose Location names
// anything but an http or https address.
bool isRefusedRedirect(int status, const QUrl &from, const QByteArray &location);

// True for an HTTP status of 200 to 299.
bool isSuccessStatus(int status);

// ---- Storing a course -------------------------------------------------------

enum class StoreResult {
    Stored,
    NotACourse, // the body is not a whole course; nothing written
    NoPlace,    // no courses folder or no usable file name; nothing written
    WriteFailed // the file could not be written; nothing left behind
};

// Stores `body`, unchanged, as a new course file in `folder`. The name is
// made from `now` and `rowText` (CourseFolder::downloadFileName); when a
// file of that name exists, the first free name is taken instead. The write
// is atomic and never replaces a file, also not one that another copy of the
// game makes meanwhile: that one keeps its name and this file gets the next
// free one. `storedName` gets the file's name when it was stored.
StoreResult storeCourse(const QString &folder, const QDateTime &now, const QString &rowText, const QByteArray &body,
                        QString *storedName = nullptr);

}
