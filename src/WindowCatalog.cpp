// Every screen the hub and the menus open by name. Each screen adds its one
// line here when it lands.
#include "ui/WindowRegistry.h"

#include "hub/frmQuillmere.h"
#include "designer/canvas/DesignerCanvas.h"
#include "designer/window/frmDesign.h"
#include "party/frmPlayers.h"
#include "windows/frmAbout.h"
#include "windows/frmDesignHelp.h"
#include "manager/frmDownload.h"
#include "manager/frmManageCourses.h"
#include "windows/frmPlayHelp.h"
#include "windows/frmPrefs.h"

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
    add(QStringLiteral("frmPrefs"), showWindow<frmPrefs>);
    add(QStringLiteral("frmPlayHelp"), showWindow<frmPlayHelp>);
    add(QStringLiteral("frmDesignHelp"), showWindow<frmDesignHelp>);
    add(QStringLiteral("frmAbout"), showWindow<frmAbout>);
    add(QStringLiteral("frmManageCourses"), showWindow<frmManageCourses>);
    add(QStringLiteral("frmDownload"), showWindow<frmDownload>);
    add(QStringLiteral("frmPlayers"), showWindow<frmPlayers>);
    add(QStringLiteral("frmDesign"), showWindow<frmDesign>);
    // The designer's hole canvas, for every designer window made from now on.
    DesignerCanvas::install();
}

}
