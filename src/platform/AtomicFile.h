#pragma once
// Every rewrite of a user file goes through here: the new content is written
// to a temporary file beside the target, every write checked, the file synced
// to the disk and closed, and only then renamed over the target. A crash, a
// full disk or any failed step leaves the old file byte for byte as it was;
// a failed step leaves no temporary file behind, and the next write of that
// file removes those that a killed or crashed process left beside it, once
// they have stood unchanged for a few minutes.
#include <QByteArray>
#include <QString>
#include <functional>

namespace AtomicFile {
// Returns true when the whole content reached the file. On failure the old
// file (if any) is unchanged and `error`, when given, says why. A link is
// followed: the file it names is the one replaced. An existing file keeps
// its permissions, and its owner and group as far as this process may set
// them; a new one gets 0666 less the umask.
bool write(const QString &path, const QByteArray &content, QString *error = nullptr);

// How a create() ended.
enum class Created { Made, Taken, Failed };

// Writes `content` to a new file at `path` as write() does, every step
// checked and the file synced, but puts it in place only while nothing has
// that name: it never replaces anything, also not what another copy of the
// game made there a moment before. Taken when something has the name (a
// link too, even one to nowhere): nothing there is changed and no temporary
// file is left. Failed, with `error` saying why, when a step fails, as for
// write(). The new file gets 0666 less the umask. The fault hook is asked
// before the Open, Write, Sync and Close steps, before the Rename (made
// only where the name is free), and before the Link that stands in for it
// on a file system that cannot rename so.
Created create(const QString &path, const QByteArray &content, QString *error = nullptr);

// The name of a hidden file kept beside the file called `name`: "." + the
// name + `ending`, the name cut so that the whole stays a legal one.
QByteArray hiddenName(const QByteArray &name, const QByteArray &ending);

// The file that a write to `path` replaces: a link is followed to what it
// names, as far as it goes (a link to nowhere names the file to make).
QString replacedPath(const QString &path);

// Makes an empty file at `path` (a link is followed) when nothing is there,
// with 0666 less the umask; a file already there is left as it is. False,
// with `error` saying why, when none could be made: a read-only folder, a
// disk without a free inode, a link that loops or leads into a missing
// folder. The fault hook is asked before the Open step.
bool ensureExists(const QString &path, QString *error = nullptr);

// The steps of a write or a create, in their order; a create comes to the
// Link only when its Rename is refused as one the file system cannot make.
enum class Step { Open, Write, Sync, Close, Rename, Link };

// For tests: asked before each step (before every single write or sync
// call); a non-zero answer makes that call fail with that errno value, as
// the system call would, so EINTR has the call made again. An empty hook
// (the default) injects nothing.
using FaultHook = std::function<int(Step)>;
void setFaultHook(FaultHook hook);
}
