// The composition root of the windows: every screen the hub, the menus and
// the windows open by name, registered under its WindowNames constant, and the
// designer's hole canvas installed into the designer window. Only this file
// (beside main.cpp) includes windows of every module.
#include "WindowCatalog.h"

#include "ui/WindowRegistry.h"

#include "designer/canvas/DesignerCanvas.h"
#include "designer/window/frmDesign.h"
#include "hub/frmQuillmere.h"
#include "manager/frmDownload.h"
#include "manager/frmManageCourses.h"
#include "party/frmPlayers.h"
#include "windows/frmAbout.h"
#include "windows/frmDesignHelp.h"
#include "windows/frmPlayHelp.h"
#include "windows/frmPrefs.h"

namespace WindowCatalog {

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
    using WindowRegistry::add;
    add(WindowNames::Hub, showWindow<frmQuillmere>);
    add(WindowNames::Prefs, showWindow<frmPrefs>);
    add(WindowNames::PlayHelp, showWindow<frmPlayHelp>);
    add(WindowNames::DesignHelp, showWindow<frmDesignHelp>);
    add(WindowNames::About, showWindow<frmAbout>);
    add(WindowNames::ManageCourses, showWindow<frmManageCourses>);
    add(WindowNames::Download, showWindow<frmDownload>);
    add(WindowNames::Players, showWindow<frmPlayers>);
    add(WindowNames::Design, showWindow<frmDesign>);
    // The designer's hole canvas, for every designer window made from now on.
    DesignerCanvas::install();
}

}
