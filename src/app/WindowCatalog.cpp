// Every screen the hub and the menus open by name. Each screen adds its one
// line here when it lands.
#include "app/WindowRegistry.h"

#include "app/frmQuillmere.h"

namespace WindowRegistry {

namespace {
template <class T>
void showWindow()
{
    T *window = T::instance();
    window->show();
    window->raise();
    window->activateWindow();
}
}

void registerAll()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    add(QStringLiteral("frmQuillmere"), showWindow<frmQuillmere>);
}

}
