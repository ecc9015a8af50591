#include "app/iniClass.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

bool isSectionLine(const QString &line)
{
    return line.startsWith(u'[');
}

// Index of the section line "[section]" (case ignored), or -1.
qsizetype findSection(const QStringList &lines, const QString &section)
{
    const QString header = u'[' + section + u']';
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(header, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// One past the last line of the section whose header stands at `header`.
qsizetype sectionEnd(const QStringList &lines, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < lines.size() && !isSectionLine(lines[i]))
        ++i;
    return i;
}

// Index of the key line "key=..." (case ignored) inside [begin, end), or -1.
qsizetype findKey(const QStringList &lines, qsizetype begin, qsizetype end, const QString &key)
{
    const QString prefix = key + u'=';
    for (qsizetype i = begin; i < end; ++i) {
        if (lines[i].startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

bool readText(const QString &path, QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    text = QString::fromUtf8(bytes);
    return true;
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

QStringList iniClass::splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start); // a last line without its line end
    return lines;
}

int iniClass::GetPreference(const QString &section, const QString &key, QString &value)
{
    value.clear();
    if (iniFileName.isEmpty() || !QFileInfo(iniFileName).isFile())
        return 0;
    QString text;
    if (!readText(iniFileName, text))
        throw std::runtime_error(("cannot read the preferences file " + iniFileName).toStdString());

    const QStringList lines = splitLines(text);
    const qsizetype header = findSection(lines, section);
    if (header < 0)
        return 0;
    const qsizetype line = findKey(lines, header + 1, sectionEnd(lines, header), key);
    if (line < 0)
        return 0;
    value = lines[line].mid(key.size() + 1);
    return int(value.size());
}

void iniClass::SetPreference(const QString &section, const QString &key, const QString &value)
{
    if (iniFileName.isEmpty() || !QFileInfo(iniFileName).isFile())
        return;
    QString text;
    if (!readText(iniFileName, text))
        return;

    QString clean = value;
    clean.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    clean.replace(u'\r', u' ');
    clean.replace(u'\n', u' ');

    QStringList lines = splitLines(text);
    const qsizetype header = findSection(lines, section);
    if (header < 0) {
        lines << u'[' + section + u']' << key + u'=' + clean;
    } else {
        const qsizetype end = sectionEnd(lines, header);
        const qsizetype line = findKey(lines, header + 1, end, key);
        if (line < 0)
            lines.insert(end, key + u'=' + clean);
        else // keep the key as it is written in the file
            lines[line] = lines[line].left(key.size() + 1) + clean;
    }

    QByteArray out;
    for (const QString &l : std::as_const(lines)) {
        out += l.toUtf8();
        out += '\r';
    }
    // A failed write (a full disk, say) leaves the old file whole; try once
    // more, then give up quietly: the game goes on with the values it holds.
    if (!AtomicFile::write(iniFileName, out))
        AtomicFile::write(iniFileName, out);
}
