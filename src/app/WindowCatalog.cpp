// Every screen the hub and the menus open by name. Each screen adds its one
// line here when it lands.
#include "app/WindowRegistry.h"

namespace WindowRegistry {

void registerAll()
{
    static bool done = false;
    if (done)
        return;
    done = true;
}

}
