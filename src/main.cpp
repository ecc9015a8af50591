#include "hub/App.h"
#include "app/FileTypes.h"

int main(int argc, char **argv)
{
    FileTypes::_Initialize();
    App app(argc, argv);
    return app.run();
}
