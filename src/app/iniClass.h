#pragma once
// The preferences file "Vira.ini": section lines "[Name]" followed by
// key=value lines, every line ended by one CR. Nothing is cached: every read
// reads the whole file and every write rewrites it whole, atomically.
//
// Sections and keys match without regard to case, each only at the start of
// its own line, and a key only inside its own section. Files with LF or CRLF
// line ends, or without a final line end, read correctly; a rewrite writes
// every line with CR.
#include <QString>
#include <QStringList>

class iniClass
{
public:
    // An empty path means "no file": every read gives nothing and every write
    // is ignored. A path whose file is missing gets an empty file; when none
    // can be made there, the object works as with no file.
    explicit iniClass(const QString &path);
    virtual ~iniClass() = default;

    // Puts the value (or the empty text when absent) into `value` and returns
    // its length: 0 means absent or empty. Throws std::runtime_error when the
    // file exists but cannot be read.
    virtual int GetPreference(const QString &section, const QString &key, QString &value);
    // Stores one value, adding the section and key when missing. Never
    // reports a failure; on failure the file stays as it was. CR and LF in
    // the value become blanks, so a value can never start a line of its own.
    virtual void SetPreference(const QString &section, const QString &key, const QString &value);

    const QString &fileName() const { return iniFileName; }

    // The line model shared by the reader and the writer (exposed for tests).
    static QStringList splitLines(const QString &text);

private:
    QString iniFileName;
};
