#pragma once
// Screens reached by name, so that the hub, the menus and any window can open
// a window of a module above or beside its own without including it. The
// composition root (src/WindowCatalog.cpp) registers every screen before the
// first one is asked for; until then `show` and `has` find nothing.
#include <QString>
#include <functional>

// The names the screens are registered under.
namespace WindowNames {
inline const QString Hub = QStringLiteral("frmQuillmere");
inline const QString Prefs = QStringLiteral("frmPrefs");
inline const QString PlayHelp = QStringLiteral("frmPlayHelp");
inline const QString DesignHelp = QStringLiteral("frmDesignHelp");
inline const QString About = QStringLiteral("frmAbout");
inline const QString ManageCourses = QStringLiteral("frmManageCourses");
inline const QString Download = QStringLiteral("frmDownload");
inline const QString Players = QStringLiteral("frmPlayers");
inline const QString Design = QStringLiteral("frmDesign");
}

namespace WindowRegistry {
// `show` brings the named window up (creating it when needed).
void add(const QString &name, std::function<void()> show);
// Shows the named window; false when no such window is registered.
bool show(const QString &name);
bool has(const QString &name);
}
