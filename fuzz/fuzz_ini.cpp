// The preferences file: the input is "section NUL key NUL value NUL" and
// then the bytes of Vira.ini. The file is written as it is, one value is
// set through iniClass, and the file is read again. A crash, a sanitizer
// report or a broken promise stops the fuzzer:
//  - the value set reads back (CR and LF turned to blanks);
//  - every other line of the file keeps its bytes: the file's lines after
//    the write are the lines before it with one line changed (the key's),
//    one line inserted (a new key in its section), or two lines added at
//    the end (a new section with its key);
//  - every other key of every section reads as it did.
// Sections and keys are names as the game's own are (no line end, no "="
// in a key, no key that starts like a section); values are any text.
#include "FuzzFolder.h"

#include "app/iniClass.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

using Lines = QList<QByteArray>;

[[noreturn]] void broken(const QString &what)
{
    std::fprintf(stderr, "broken promise: %s\n", qPrintable(what));
    std::abort();
}

// The file's lines as the reader sees them: a leading byte-order mark left
// out, each line ended by CR, LF or CRLF, a last line without its end kept.
Lines linesOf(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    Lines lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines << bytes.mid(start);
    return lines;
}

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// Every (section, key) the file names: a key line is one with an "=" below a
// "[section]" line; the key is what stands before its first "=".
QList<std::pair<QString, QString>> pairsOf(const Lines &lines)
{
    QList<std::pair<QString, QString>> pairs;
    QString section;
    bool inSection = false;
    for (const QByteArray &line : lines) {
        if (line.startsWith('[')) {
            const QString text = decode(line);
            inSection = text.endsWith(u']');
            section = inSection ? text.mid(1, text.size() - 2) : QString();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (inSection && equals >= 0 && pairs.size() < 64)
            pairs.append({section, decode(line.left(equals))});
    }
    return pairs;
}

bool isName(const QString &name)
{
    return !name.contains(u'\r') && !name.contains(u'\n');
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        broken(QStringLiteral("the file cannot be read back"));
    return file.readAll();
}

// `after` is `before` with one line changed, one inserted, or the two lines
// of a new section appended; or unchanged.
bool onlyTheKeyLineChanged(const Lines &before, const Lines &after)
{
    const qsizetype n = before.size();
    qsizetype same = 0; // lines alike from the start
    while (same < n && same < after.size() && before[same] == after[same])
        ++same;
    if (after.size() == n) {
        // Only line `same` may differ.
        for (qsizetype i = same + 1; i < n; ++i)
            if (before[i] != after[i])
                return false;
        return true;
    }
    if (after.size() == n + 1) {
        for (qsizetype i = same; i < n; ++i)
            if (before[i] != after[i + 1])
                return false;
        return true;
    }
    return after.size() == n + 2 && same == n;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The three names, each ended by NUL; the rest is the file.
    QByteArray fields[3];
    size_t at = 0;
    for (QByteArray &field : fields) {
        const void *end = std::memchr(data + at, 0, size - at);
        if (!end)
            return 0;
        const size_t length = size_t(static_cast<const uint8_t *>(end) - (data + at));
        field = QByteArray(reinterpret_cast<const char *>(data + at), qsizetype(length));
        at += length + 1;
    }
    const QString section = QString::fromUtf8(fields[0]);
    const QString key = QString::fromUtf8(fields[1]);
    const QString value = QString::fromUtf8(fields[2]);
    if (!isName(section) || !isName(key) || key.contains(u'=') || key.startsWith(u'['))
        return 0;
    const QByteArray file(reinterpret_cast<const char *>(data + at), qsizetype(size - at));

    const QString path = QDir(fuzzFolder()).filePath(QStringLiteral("Vira.ini"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size())
            broken(QStringLiteral("the file cannot be written"));
    }

    const Lines before = linesOf(file);
    const auto pairs = pairsOf(before);
    iniClass ini(path);
    QStringList valuesBefore;
    for (const auto &[s, k] : pairs) {
        QString v;
        ini.GetPreference(s, k, v);
        valuesBefore << v;
    }

    ini.SetPreference(section, key, value);

    QString expected = value;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    expected.replace(u'\r', u' ');
    expected.replace(u'\n', u' ');
    QString read;
    ini.GetPreference(section, key, read);
    if (read != expected)
        broken(QStringLiteral("[%1] %2 reads \"%3\" after \"%4\" was set").arg(section, key, read, expected));

    const Lines after = linesOf(readAll(path));
    if (!onlyTheKeyLineChanged(before, after))
        broken(QStringLiteral("[%1] %2: another line changed (%3 lines before, %4 after)")
                   .arg(section, key).arg(before.size()).arg(after.size()));
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const auto &[s, k] = pairs[i];
        if (s.compare(section, Qt::CaseInsensitive) == 0 && k.compare(key, Qt::CaseInsensitive) == 0)
            continue;
        QString v;
        ini.GetPreference(s, k, v);
        if (v != valuesBefore[i])
            broken(QStringLiteral("[%1] %2 was \"%3\", is \"%4\" after [%5] %6 was set")
                       .arg(s, k, valuesBefore[i], v, section, key));
    }
    return 0;
}
