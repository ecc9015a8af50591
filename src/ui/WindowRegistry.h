#pragma once
// Screens reached by name, so that the hub and the menus can open windows
// whose code lives in later parts of the game without depending on them.
#include <QString>
#include <functional>

namespace WindowRegistry {
// `show` brings the named window up (creating it when needed).
void add(const QString &name, std::function<void()> show);
// Shows the named window; false when no such window is registered.
bool show(const QString &name);
bool has(const QString &name);
// Registers every screen of the game (WindowCatalog.cpp); idempotent.
void registerAll();
}
