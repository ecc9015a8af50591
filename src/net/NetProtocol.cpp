/*
 * Wire helpers for a network round: stepping join ports, encoding lines as UTF-8, splitting a line
 * into its command and fields, trimming names, reading and capping shot paths, and packing a
 * course as Base64 with checks on the way back. LineBuffer collects received bytes and hands out
 * lines that end in CR. It remembers how far it has scanned, so that repeated peeks do not search
 * the same bytes again. Once it has held more than MaxBufferBytes it refuses all input until
 * clear().
 */
#include "net/NetProtocol.h"

#include "course/CourseDocument.h"
#include "net/NetworkSink.h"
#include "net/PartyRules.h"
#include "platform/Numbers.h"

namespace NetProtocol {

int nextJoinPort(int port, int firstPort)
{
    const int next = port + 1;
    // A port past the last slot's port, or at or below firstPort, starts again at firstPort + 1.
    if (next > portOfSlot(Slots, firstPort) || next <= firstPort)
        return firstPort + 1;
    return next;
}

QByteArray wireBytes(const QString &line) { return line.toUtf8(); }

QByteArray commandBytes(const QString &word, const QStringList &fields)
{
    return wireBytes(NetworkSink::commandLine(word, fields));
}

std::optional<Line> splitLine(const QByteArray &raw)
{
    const QString text = QString::fromUtf8(raw);
    const QChar sep = PartyRules::separator();
    const qsizetype first = text.indexOf(sep);
    // Without a separator there is no command, and the line is refused.
    if (first < 0)
        return std::nullopt;
    Line line;
    line.command = text.left(first);
    qsizetype from = first + 1;
    // Writing S for the separator, "W S a S S b S" gives the command W and the fields a, empty and
    // b. A trailing separator adds no field, because the loop ends when `from` reaches the end.
    while (from < text.size()) {
        const qsizetype end = text.indexOf(sep, from);
        if (end < 0) {
            line.fields << text.mid(from);
            break;
        }
        line.fields << text.mid(from, end - from);
        from = end + 1;
    }
    return line;
}

QString receivedName(const QString &name)
{
    QString clean = PartyRules::cleanName(name);
    // The length is counted in UTF-16 units; dropping a trailing high surrogate can leave the name
    // one unit shorter than MaxNameLength.
    if (clean.size() > MaxNameLength) {
        clean.truncate(MaxNameLength);
        // Never leave half of a surrogate pair at the end.
        if (clean.back().isHighSurrogate())
            clean.chop(1);
    }
    return clean;
}

std::vector<int> shotPositions(const QString &text)
{
    std::vector<int> values;
    const QStringView all(text);
    qsizetype from = 0;
    const auto nextNumber = [&]() {
        const qsizetype comma = all.indexOf(u',', from);
        const QStringView part = comma < 0 ? all.mid(from) : all.mid(from, comma - from);
        from = comma < 0 ? all.size() : comma + 1;
        return Numbers::toInt32(part);
    };
    // At most MaxShotPositions pairs are read. A y is read even after the text has ended, so
    // "3,4,5" gives 3, 4, 5, 0.
    while (from < all.size() && values.size() < size_t(MaxShotPositions) * 2) {
        values.push_back(nextNumber()); // x
        values.push_back(nextNumber()); // y; an empty remainder gives 0
    }
    return values;
}

bool shotTooLong(const QString &text)
{
    // Each number but perhaps the last ends with a comma.
    const qsizetype numbers = text.count(u',') + (text.endsWith(u',') || text.isEmpty() ? 0 : 1);
    // "1,2,3" counts 3, "1,2," counts 2 and an empty text counts 0.
    return numbers > qsizetype(MaxShotPositions) * 2;
}

QByteArray encodeCourse(const QDomDocument &course)
{
    return CourseDocument::serialize(course).toBase64();
}

bool decodeCourse(const QString &field, QDomDocument &out, QString *why)
{
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    // Base64 text is ASCII; anything else cannot be part of it.
    for (const QChar c : field)
        if (c.unicode() > 127)
            return fail(QStringLiteral("the course text is not Base64"));
    if (field.isEmpty())
        return fail(QStringLiteral("the course text is empty"));
    // Aborting on decoding errors makes bad Base64 fail as a whole, instead of giving partly
    // decoded bytes.
    const auto decoded = QByteArray::fromBase64Encoding(field.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return fail(QStringLiteral("the course text is not Base64"));
    QDomDocument document;
    QString error;
    if (!CourseDocument::parse(*decoded, document, &error))
        return fail(QStringLiteral("the course does not parse: ") + error);
    if (!CourseDocument::checkCourse(document, &error))
        return fail(QStringLiteral("the course is incomplete: ") + error);
    // `out` is written only on success; every failure leaves it as it was.
    out = document;
    return true;
}

}

// ---- LineBuffer ------------------------------------------------------------------------------------

bool LineBuffer::append(const QByteArray &bytes)
{
    if (m_overflowed)
        return false;
    // Read bytes are dropped from the front once they are the larger part.
    if (m_start > 0 && m_start >= m_data.size() / 2) {
        m_data.remove(0, m_start);
        m_scanned -= m_start;
        m_start = 0;
    }
    m_data.append(bytes);
    // Past the cap the buffer is emptied and marked as overflowed, and every later append returns
    // false until clear().
    if (size() > NetProtocol::MaxBufferBytes) {
        // Nothing of a flooding peer is read any more.
        clear();
        m_overflowed = true;
        return false;
    }
    return true;
}

qsizetype LineBuffer::findCr()
{
    // The search starts at whichever is later, the first unread byte or the end of the last scan,
    // so bytes already searched without a CR are not searched again.
    const qsizetype cr = m_data.indexOf('\r', std::max(m_start, m_scanned));
    // m_scanned stops at the CR it found, so the next search finds the same CR again until
    // dropLine() moves past it.
    m_scanned = cr < 0 ? m_data.size() : cr;
    return cr;
}

bool LineBuffer::hasLine() { return findCr() >= 0; }

std::optional<QByteArray> LineBuffer::peekLine()
{
    const qsizetype cr = findCr();
    if (cr < 0)
        return std::nullopt;
    return m_data.mid(m_start, cr - m_start);
}

bool LineBuffer::dropLine()
{
    const qsizetype cr = findCr();
    if (cr < 0)
        return false;
    m_start = cr + 1;
    m_scanned = m_start;
    // When every byte has been read, the data is released at once instead of waiting for the next
    // append.
    if (m_start == m_data.size()) {
        m_data.clear();
        m_start = 0;
        m_scanned = 0;
    }
    return true;
}

std::optional<QByteArray> LineBuffer::takeLine()
{
    // The line is dropped only when one was there to peek.
    auto line = peekLine();
    if (line)
        dropLine();
    return line;
}

void LineBuffer::clear()
{
    m_data.clear();
    m_start = 0;
    m_scanned = 0;
    // clear() also lifts the overflow mark, so append() works again afterwards.
    m_overflowed = false;
}
