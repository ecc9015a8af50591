#pragma once
// The game's two menu bars, each built once and shared by every window that
// shows it: one QAction per item, so check marks and texts are shared too.
// Choosing an item calls the handler of that name on the window in front.
#include <QAction>
#include <QList>
#include <QMenu>
#include <QString>

class QMenuBar;
class QWidget;
class ViraWindow;

namespace Menus {

enum class Bar {
    Game,   // MenuBar1: Game, Help
    Design, // mBarDesign: Course, Edit, Help
};

// The item of that name (case ignored). Names shared by both bars
// (mnuQuillmere, mnuHelp) are looked up in `bar`. Never nullptr for a known
// name; nullptr for an unknown one.
QAction *item(const QString &name, Bar bar = Bar::Game);

// All items of a bar in menu order, separators and submenu holders included.
QList<QAction *> items(Bar bar);
// The top-level menus of a bar, in order.
QList<QMenu *> menus(Bar bar);

// A new menu-bar widget for a window, showing the shared menus of `bar`.
QMenuBar *createMenuBar(Bar bar, QWidget *parent);

// The enable rule: every item disabled, then the auto-enabled items the front
// window handles, then the front window's own enable step. `front` may be
// nullptr (no game window in front: everything stays disabled).
void updateEnabled(ViraWindow *front);
// The window in front that shows a menu bar, or nullptr: the active window;
// when no window is active, the one shown, activated or whose menu bar was
// pressed last (while it is visible).
ViraWindow *frontWindow();
// Records a window as the one in front (ViraWindow does this on show and
// activation).
void noteFront(ViraWindow *window);
// Runs the enable rule for the window in front.
void refresh();

// What "Exit" does: every window is asked to close, then the application ends.
void quitApplication();

// Builds both bars (done on first use; start-up calls it early).
void ensureBuilt();
// Tears the bars down (tests).
void destroyAll();

}
