#pragma once
// The preferences file "Vira.ini": section lines "[Name]" followed by
// key=value lines, every line ended by one CR. Nothing is cached: every read
// reads the whole file and every write rewrites it whole, atomically.
//
// Sections and keys match without regard to case, each only at the start of
// its own line, and a key only inside its own section. Files with LF or CRLF
// line ends, or without a final line end, read correctly; a rewrite writes
// every line with CR. A write changes the bytes of its own line only: every
// other line keeps its bytes, whether or not they are UTF-8.
#include <QString>

class iniClass
{
public:
    // A file larger than this is not one the game wrote: it is neither read nor
    // written over, and the game runs on its defaults.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    // An empty path means "no file": every read gives nothing and every write
    // is ignored. A path whose file is missing gets an empty file; when none
    // can be made there, the object works as with no file.
    explicit iniClass(const QString &path);
    virtual ~iniClass() = default;

    // Puts the value (or the empty text when absent) into `value` and returns
    // its length: 0 means absent or empty. A value that is not UTF-8 is read
    // as Latin-1. Throws std::runtime_error when the file exists but cannot
    // be read.
    virtual int GetPreference(const QString &section, const QString &key, QString &value);
    // Stores one value, adding the section and key when missing. Never
    // reports a failure; on failure the file stays as it was. CR and LF in
    // the value become blanks, so a value can never start a line of its own.
    virtual void SetPreference(const QString &section, const QString &key, const QString &value);

    const QString &fileName() const { return iniFileName; }

private:
    QString iniFileName;
};
