/*
 * Each folder comes from Qt's standard locations or the executable's folder until setOverrides()
 * is called. From then until clearOverrides(), each folder is the value given, even a field left
 * empty. music() and programCourses() build on program(), so overriding program() moves them too.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
FolderOverrides g_overrides;
bool g_overridden = false;

QString pick(const QString &overridden, QStandardPaths::StandardLocation location)
{
    // Once overridden, an unset field yields an empty path, not Qt's location.
    if (g_overridden)
        return overridden;
    return QStandardPaths::writableLocation(location);
}
}

namespace Folders {

QString documents() { return pick(g_overrides.documents, QStandardPaths::DocumentsLocation); }
QString applicationSupport() { return pick(g_overrides.applicationSupport, QStandardPaths::GenericDataLocation); }
QString preferences() { return pick(g_overrides.preferences, QStandardPaths::GenericConfigLocation); }

QString program()
{
    if (g_overridden)
        return g_overrides.program;
    return QCoreApplication::applicationDirPath();
}

QString resources()
{
    if (g_overridden)
        return g_overrides.resources;
    // Resources is a sibling of the executable's folder: a program folder of /x/bin gives
    // /x/Resources.
    return QDir::cleanPath(program() + QStringLiteral("/../Resources"));
}

QString music() { return program() + QStringLiteral("/Music"); }
QString programCourses() { return program() + QStringLiteral("/Courses"); }

void setOverrides(const FolderOverrides &overrides)
{
    g_overrides = overrides;
    g_overridden = true;
}

void clearOverrides()
{
    g_overrides = {};
    g_overridden = false;
}

}
