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
//
// Every write reads the file and replaces it under the file's lock
// (platform/FileLock), so that two copies of the game, or two threads, never
// undo each other's values; and it replaces the file only when a byte of it
// changes.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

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

    // The values of the file as one change holds them (ChangePreferences).
    class Values
    {
    public:
        // As iniClass::GetPreference, on the file as the change read it.
        int GetPreference(const QString &section, const QString &key, QString &value) const;
        // As iniClass::SetPreference; written when the change ends.
        void SetPreference(const QString &section, const QString &key, const QString &value);

    private:
        friend class iniClass;
        QList<QByteArray> lines;
    };

    // Reads and stores several values as one write: under the file's lock,
    // from before the file is read until it is replaced, `change` reads the
    // values the file holds now and sets its own; then the file is replaced
    // once, and only when a byte of it changed. True when that is done, and
    // when there is no file to change (no path, no file, one too large to be
    // ours); false when the file could not be read or written, or another
    // writer held its lock past the wait bound.
    bool ChangePreferences(const std::function<void(Values &)> &change);

    const QString &fileName() const { return iniFileName; }

private:
    QString iniFileName;
};
