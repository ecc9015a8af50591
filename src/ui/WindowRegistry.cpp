/*
 * Keeps a name-to-callback table in a function-local static, so it exists at first use whatever
 * the order of static initialisation. Adding a name again replaces its callback.
 */
#include "ui/WindowRegistry.h"

#include <QHash>

namespace {
QHash<QString, std::function<void()>> &registry()
{
    static QHash<QString, std::function<void()>> windows;
    return windows;
}
}

namespace WindowRegistry {

void add(const QString &name, std::function<void()> show)
{
    registry().insert(name, std::move(show));
}

bool show(const QString &name)
{
    auto it = registry().constFind(name);
    if (it == registry().constEnd())
        return false;
    it.value()();
    return true;
}

bool has(const QString &name)
{
    return registry().contains(name);
}

}
