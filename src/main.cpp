#include "WindowCatalog.h"
#include "app/FileTypes.h"
#include "hub/App.h"

int main(int argc, char **argv)
{
    FileTypes::_Initialize();
    // Every window by name and the designer's canvas, before any is asked for.
    WindowCatalog::registerAll();
    App app(argc, argv);
    return app.run();
}
