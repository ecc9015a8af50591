#pragma once
// The text-line protocol of a network round, without sockets or windows.
//
// A line is the command word, the separator (character 187), each field
// followed by the separator, and a carriage return. Every text goes on the
// wire as UTF-8, so the separator is the two bytes C2 BB; lines are cut at
// the CR byte, which never occurs inside a UTF-8 sequence.
//
// Everything a peer sends is outside input: the receive buffer and a shot's
// path have caps, numbers are read with the one number rule and checked for
// range, names are cleaned and shortened, and a course must decode strictly,
// parse and have the course structure before it is taken.
#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace NetProtocol {

// Player slot k (1 to 4) of the host listens on port FirstPort + k - 1.
// The game always plays on 2001 to 2004; only tests move the four ports
// elsewhere (`firstPort`), so that they never meet a game on the machine.
constexpr int FirstPort = 2001;
constexpr int Slots = 4;
inline int portOfSlot(int k, int firstPort = FirstPort) { return firstPort + k - 1; }
// A joining machine tries the next port this often until one accepts.
constexpr int RetryPeriodMs = 5000;

// A connection whose unread data grows past this is treated as lost. The
// largest honest line is a course: at most CourseDocument::MaxCourseBytes
// of text, a third more as Base64.
constexpr qsizetype MaxBufferBytes = 8 * 1024 * 1024;
// The most ball positions a received shot may hold. A turbo shot stops
// after 15 seconds at about 300 steps a second: some 4,500 positions.
constexpr int MaxShotPositions = 10000;
// Received names are cut to this many characters.
constexpr int MaxNameLength = 32;

// The port a joining machine tries after `port`: 2002, 2003, 2004, then
// 2002 again. Port 2001 is the host's own golfer and is never tried.
// With another `firstPort` the same turn runs over its four ports.
int nextJoinPort(int port, int firstPort = FirstPort);

// The bytes of a line on the wire (UTF-8).
QByteArray wireBytes(const QString &line);
// The command line of `word` and its fields, as bytes for the wire.
QByteArray commandBytes(const QString &word, const QStringList &fields = {});

// A received line split at the separator.
struct Line
{
    QString command;
    QStringList fields;
};
// Splits a line (its bytes without the CR). The command is the text before
// the first separator; each field ends at the next separator, and a last
// field without its separator is taken as it is. nullopt for a line that
// holds no separator at all.
std::optional<Line> splitLine(const QByteArray &raw);

// A golfer's name as received: control characters and the separator
// removed, at most MaxNameLength characters.
QString receivedName(const QString &name);

// The positions of a shot's text ("x,y,x,y,"): the number before each
// comma, two per position; an odd count gets a 0 for the last y, and text
// after the last comma still gives its number. At most MaxShotPositions
// positions are read.
std::vector<int> shotPositions(const QString &text);
// True when the text holds more than MaxShotPositions positions.
bool shotTooLong(const QString &text);

// The course as "CourseData" carries it: the document's text in Base64,
// without line breaks.
QByteArray encodeCourse(const QDomDocument &course);
// The course of a "CourseData" field. False (with `why`) unless the text is
// strict Base64 of a document that parses and has the whole course
// structure; `out` is untouched then.
bool decodeCourse(const QString &field, QDomDocument &out, QString *why = nullptr);

}

// The bytes received on one connection and not yet cut into lines.
class LineBuffer
{
public:
    // Adds received bytes. False once the unread bytes pass MaxBufferBytes
    // (the connection is then to be treated as lost).
    bool append(const QByteArray &bytes);
    // True when a whole line (up to a CR) is waiting.
    bool hasLine();
    // The first whole line without its CR, left in the buffer; nullopt when
    // there is none.
    std::optional<QByteArray> peekLine();
    // Removes the first whole line; false when there is none.
    bool dropLine();
    // peekLine, then dropLine.
    std::optional<QByteArray> takeLine();
    void clear();
    bool overflowed() const { return m_overflowed; }
    qsizetype size() const { return m_data.size() - m_start; }

private:
    qsizetype findCr();

    QByteArray m_data;
    qsizetype m_start = 0;   // first unread byte
    qsizetype m_scanned = 0; // no CR between m_start and here
    bool m_overflowed = false;
};
