#include "app/iniClass.h"

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/FileRead.h"

#include <QFileInfo>
#include <QList>
#include <QStringDecoder>
#include <stdexcept>

namespace {

// The file's lines as their bytes, without their line ends.
using Lines = QList<QByteArray>;

// UTF-8's byte-order mark, left out when the file starts with it.
const QByteArray ByteOrderMark("\xEF\xBB\xBF");

// A line is ended by CR, LF or CRLF; a last line without its line end counts.
Lines splitLines(const QByteArray &bytes)
{
    Lines lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << bytes.mid(start);
    return lines;
}

// UTF-8, or Latin-1 when the bytes are not UTF-8 (a name another editor
// saved): either way every "=" and "[" stands where its byte stands. A
// U+FEFF at the start is text like any other (a value may begin with it).
QString decode(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

bool isSectionLine(const QByteArray &line)
{
    return line.startsWith('[');
}

// Index of the section line "[section]" (case ignored), or -1.
qsizetype findSection(const Lines &lines, const QString &section)
{
    const QString header = u'[' + section + u']';
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isSectionLine(lines[i]) && decode(lines[i]).compare(header, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// One past the last line of the section whose header stands at `header`.
qsizetype sectionEnd(const Lines &lines, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < lines.size() && !isSectionLine(lines[i]))
        ++i;
    return i;
}

// Index of the key line "key=..." (case ignored) inside [begin, end), or -1.
qsizetype findKey(const Lines &lines, qsizetype begin, qsizetype end, const QString &key)
{
    const QString prefix = key + u'=';
    for (qsizetype i = begin; i < end; ++i) {
        if (decode(lines[i]).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// Where the value of `line`, a line of `key`, begins: just past the "=" that
// ends the key as it is written in the file.
qsizetype valueStart(const QByteArray &line, const QString &key)
{
    qsizetype at = -1;
    for (qsizetype equals = key.count(u'='); equals >= 0; --equals)
        at = line.indexOf('=', at + 1);
    return at + 1;
}

enum class Read { Lines, NoFile, Failed };

// The file's lines, and in `bytes` the file as it is; NoFile also for a file
// too large to be ours.
Read readLines(const QString &path, Lines &lines, QByteArray *bytes = nullptr)
{
    QByteArray read;
    switch (FileRead::whole(path, iniClass::MaxFileBytes, read)) {
    case FileRead::Result::Read:
        break;
    case FileRead::Result::NotAFile:
    case FileRead::Result::TooLarge:
        return Read::NoFile;
    case FileRead::Result::Failed:
        return Read::Failed;
    }
    lines = splitLines(read.startsWith(ByteOrderMark) ? read.sliced(ByteOrderMark.size()) : read);
    if (bytes)
        *bytes = std::move(read);
    return Read::Lines;
}

int lookUp(const Lines &lines, const QString &section, const QString &key, QString &value)
{
    value.clear();
    const qsizetype header = findSection(lines, section);
    if (header < 0)
        return 0;
    const qsizetype line = findKey(lines, header + 1, sectionEnd(lines, header), key);
    if (line < 0)
        return 0;
    value = decode(QByteArrayView(lines[line]).sliced(valueStart(lines[line], key)));
    return int(value.size());
}

void put(Lines &lines, const QString &section, const QString &key, const QString &value)
{
    QString clean = value;
    clean.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    clean.replace(u'\r', u' ');
    clean.replace(u'\n', u' ');
    const QByteArray bytes = clean.toUtf8();

    const qsizetype header = findSection(lines, section);
    if (header < 0) {
        lines << (u'[' + section + u']').toUtf8() << (key + u'=').toUtf8() + bytes;
    } else {
        const qsizetype end = sectionEnd(lines, header);
        const qsizetype line = findKey(lines, header + 1, end, key);
        if (line < 0)
            lines.insert(end, (key + u'=').toUtf8() + bytes);
        else // keep the key as it is written in the file
            lines[line] = lines[line].left(valueStart(lines[line], key)) + bytes;
    }
}

}

iniClass::iniClass(const QString &path)
    : iniFileName(path)
{
    // None can be made (a read-only folder, a full disk, a broken link): the
    // game runs on its defaults, as it does when a write fails.
    if (!path.isEmpty() && !QFileInfo::exists(path))
        AtomicFile::ensureExists(path);
}

int iniClass::GetPreference(const QString &section, const QString &key, QString &value)
{
    value.clear();
    Lines lines;
    const Read read = readLines(iniFileName, lines);
    if (read == Read::Failed)
        throw std::runtime_error(("cannot read the preferences file " + iniFileName).toStdString());
    if (read == Read::NoFile)
        return 0;
    return lookUp(lines, section, key, value);
}

void iniClass::SetPreference(const QString &section, const QString &key, const QString &value)
{
    ChangePreferences([&](Values &values) { values.SetPreference(section, key, value); });
}

int iniClass::Values::GetPreference(const QString &section, const QString &key, QString &value) const
{
    return lookUp(lines, section, key, value);
}

void iniClass::Values::SetPreference(const QString &section, const QString &key, const QString &value)
{
    put(lines, section, key, value);
}

bool iniClass::ChangePreferences(const std::function<void(Values &)> &change)
{
    if (iniFileName.isEmpty())
        return true;
    // Held from before the read until the file is replaced: a value another
    // copy of the game stores meanwhile is read here, not written over.
    const FileLock lock(iniFileName);
    if (!lock.ok())
        return false;
    Values values;
    QByteArray before;
    const Read read = readLines(iniFileName, values.lines, &before);
    if (read != Read::Lines)
        return read == Read::NoFile;
    change(values);

    // The file's byte-order mark is not written back; but a first line that
    // itself starts with the mark's bytes (a file that had two) keeps them,
    // behind a mark that the next read takes away.
    QByteArray out;
    if (!values.lines.isEmpty() && values.lines.first().startsWith(ByteOrderMark))
        out = ByteOrderMark;
    for (const QByteArray &l : std::as_const(values.lines)) {
        out += l;
        out += '\r';
    }
    if (out == before)
        return true;
    // Never grow the file past what is read back.
    if (out.size() > MaxFileBytes)
        return false;
    // A failed write (a full disk, say) leaves the old file whole; try once
    // more, then give up: the game goes on with the values it holds.
    return AtomicFile::write(iniFileName, out) || AtomicFile::write(iniFileName, out);
}
