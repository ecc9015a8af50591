#include "ui/Menus.h"

#include "ui/ViraWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <memory>

namespace {

struct ItemDef
{
    const char *name;
    const char *text;
    const char *shortcut;
    bool autoEnable;
    QAction::MenuRole role = QAction::NoRole;
    bool checkable = false;
};

struct BarData
{
    QList<QMenu *> menus;
    QList<QAction *> items; // every item, in menu order
};

class MenuState : public QObject
{
public:
    BarData game;
    BarData design;
    std::vector<std::unique_ptr<QMenu>> owned;
    // Every window's menu bar, the one pressed last, and the window whose bar
    // opened the menu that is open now (or whose item is being chosen).
    QList<QPointer<QMenuBar>> bars;
    QPointer<QMenuBar> pressedBar;
    QPointer<ViraWindow> menuOwner;
    int menuOpenings = 0;

    MenuState()
    {
        build();
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }

    BarData &bar(Menus::Bar b) { return b == Menus::Bar::Game ? game : design; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A shortcut is about to be matched: bring the enabled flags up to date
        // for the window in front first.
        if (event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
                Menus::refresh();
        } else if (event->type() == QEvent::MouseButtonPress) {
            // A press on a window's menu bar makes that window the one in front.
            if (auto *bar = qobject_cast<QMenuBar *>(watched)) {
                pressedBar = bar;
                Menus::noteFront(qobject_cast<ViraWindow *>(bar->window()));
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMenu *newMenu(BarData &data, const char *name, const QString &text)
    {
        owned.push_back(std::make_unique<QMenu>(text));
        QMenu *menu = owned.back().get();
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setProperty("autoEnable", true);
        QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            menuOwner = openedFrom(menu);
            ++menuOpenings;
            Menus::refresh();
        });
        // A choice runs right after its menu has closed: the owner stays until
        // then, unless another menu of a bar has opened meanwhile.
        QObject::connect(menu, &QMenu::aboutToHide, this, [this] {
            const int opening = menuOpenings;
            QTimer::singleShot(0, this, [this, opening] {
                if (menuOpenings == opening)
                    menuOwner = nullptr;
            });
        });
        data.menus << menu;
        return menu;
    }

    // The window whose bar is showing `menu`: the bar whose highlighted title
    // is that menu's, the one pressed last (or the active window's) among
    // several.
    ViraWindow *openedFrom(QMenu *menu)
    {
        QMenuBar *opener = nullptr;
        for (const QPointer<QMenuBar> &bar : bars) {
            if (!bar || !bar->isVisible() || bar->activeAction() != menu->menuAction())
                continue;
            if (!opener || bar == pressedBar
                || (opener != pressedBar && bar->window() == QApplication::activeWindow()))
                opener = bar;
        }
        return opener ? qobject_cast<ViraWindow *>(opener->window()) : nullptr;
    }

    QAction *addItem(BarData &data, QMenu *menu, const ItemDef &item)
    {
        QAction *action;
        if (QString::fromLatin1(item.text) == QLatin1String("-")) {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(QString::fromUtf8(item.text));
            if (item.shortcut && *item.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            action->setMenuRole(item.role);
            action->setCheckable(item.checkable);
            const QString name = QString::fromLatin1(item.name);
            QObject::connect(action, &QAction::triggered, action, [name, action] {
                // Qt flips a check item before it reports the choice; the
                // handlers flip the check mark themselves, so undo Qt's flip.
                if (action->isCheckable()) {
                    const QSignalBlocker block(action);
                    action->setChecked(!action->isChecked());
                }
                if (ViraWindow *front = Menus::frontWindow()) {
                    Menus::updateEnabled(front);
                    if (action->isEnabled())
                        front->invokeMenu(name);
                    Menus::refresh();
                } else if (name.compare(QLatin1String("FileQuit"), Qt::CaseInsensitive) == 0) {
                    QApplication::quit();
                }
            });
        }
        action->setObjectName(QString::fromLatin1(item.name));
        action->setProperty("autoEnable", item.autoEnable);
        data.items << action;
        return action;
    }

    void build()
    {
        // MenuBar1
        QMenu *gameMenu = newMenu(game, "mnuGame", QStringLiteral("Game"));
        addItem(game, gameMenu, {"mnuReplaceBall", "Replace Ball", "", true});
        QMenu *scoreCard = new QMenu(QStringLiteral("Score Card"), gameMenu);
        scoreCard->setObjectName(QStringLiteral("mnuScoreCard"));
        QAction *scoreCardItem = gameMenu->addMenu(scoreCard);
        scoreCardItem->setObjectName(QStringLiteral("mnuScoreCard"));
        scoreCardItem->setProperty("autoEnable", true);
        game.items << scoreCardItem;
        addItem(game, scoreCard, {"mnuViewFront", "View Front Nine", "", true});
        addItem(game, scoreCard, {"mnuViewBack", "View Back Nine", "", true});
        addItem(game, gameMenu, {"mnuViewHigh", "View Best Score", "", true});
        addItem(game, gameMenu, {"mnuSaveMovie", "Save Replay as Movie", "", false});
        addItem(game, gameMenu, {"mnuDashf93", "-", "", true});
        addItem(game, gameMenu, {"mnuSounds", "Sounds", "", true, QAction::NoRole, true});
        addItem(game, gameMenu, {"mnuMusic", "Background Music", "", true, QAction::NoRole, true});
        addItem(game, gameMenu, {"mnuDash3nbf", "-", "", true});
        addItem(game, gameMenu, {"mnuQuillmere", "Return to Quillmere", "Ctrl+W", true});
        addItem(game, gameMenu, {"mnDash4ng", "-", "", true});
        QAction *quit = addItem(game, gameMenu, {"FileQuit", "E&xit", "Ctrl+Q", false, QAction::QuitRole});
        QObject::disconnect(quit, &QAction::triggered, nullptr, nullptr);
        QObject::connect(quit, &QAction::triggered, [] { Menus::quitApplication(); });

        QMenu *gameHelp = newMenu(game, "mnuHelp", QStringLiteral("Help"));
        addItem(game, gameHelp, {"mnuPlayHelp", "How to Play", "", true});
        addItem(game, gameHelp, {"mnuPrefs", "Preferences", "", true, QAction::PreferencesRole});
        addItem(game, gameHelp, {"mnuAbout", "About Quillmere Rira-Vira", "", true, QAction::AboutRole});

        // mBarDesign
        QMenu *courses = newMenu(design, "mnuCourses", QStringLiteral("&Course"));
        addItem(design, courses, {"mnuSave", "Save Vira Course", "Ctrl+S", true});
        addItem(design, courses, {"mnuClearBest", "Clear Best Score", "", true});
        addItem(design, courses, {"mnuManage", "Manage Courses", "Ctrl+W", true});
        addItem(design, courses, {"mnuQuillmere", "Return to Quillmere", "", true});
        QMenu *edit = newMenu(design, "mnuEdit", QStringLiteral("Edit"));
        addItem(design, edit, {"mnuUndo", "Undo", "Ctrl+Z", true});
        addItem(design, edit, {"mnuDash43f", "-", "", true});
        addItem(design, edit, {"mnuCopy", "Copy Hole Data", "Ctrl+C", true});
        addItem(design, edit, {"mnuPaste", "Paste Hole Data", "Ctrl+V", true});
        addItem(design, edit, {"mnuClear", "Clear Hole Data", "", true});
        QMenu *designHelp = newMenu(design, "mnuHelp", QStringLiteral("Help"));
        addItem(design, designHelp, {"mnuDesignHelp", "Design Help", "", true});
        addItem(design, designHelp, {"mnuAbout2", "About Quillmere Rira-Vira", "", true, QAction::AboutRole});

        // Shortcuts work only in the window that shows the bar.
        for (BarData *data : {&game, &design})
            for (QAction *a : data->items)
                a->setShortcutContext(Qt::WindowShortcut);
    }
};

std::unique_ptr<MenuState> &state()
{
    static std::unique_ptr<MenuState> s;
    return s;
}

MenuState &built()
{
    if (!state())
        state() = std::make_unique<MenuState>();
    return *state();
}

}

namespace Menus {

void ensureBuilt() { built(); }

void destroyAll() { state().reset(); }

QAction *item(const QString &name, Bar bar)
{
    for (QAction *a : built().bar(bar).items)
        if (a->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return a;
    // Items of the game bar reached through the application (Sounds, Music, Quit).
    if (bar == Bar::Design) {
        for (QAction *a : built().game.items)
            if (a->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return a;
    }
    return nullptr;
}

QList<QAction *> items(Bar bar) { return built().bar(bar).items; }

QList<QMenu *> menus(Bar bar) { return built().bar(bar).menus; }

QMenuBar *createMenuBar(Bar bar, QWidget *parent)
{
    auto *menuBar = new QMenuBar(parent);
    menuBar->setNativeMenuBar(false);
    QList<QPointer<QMenuBar>> &bars = built().bars;
    bars.removeAll(nullptr);
    bars << menuBar;
    for (QMenu *menu : menus(bar))
        menuBar->addMenu(menu);
    return menuBar;
}

void updateEnabled(ViraWindow *front)
{
    MenuState &s = built();
    for (BarData *data : {&s.game, &s.design}) {
        for (QAction *a : data->items)
            a->setEnabled(false);
    }
    if (!front || !front->menuBarKind())
        return;
    for (QAction *a : s.bar(*front->menuBarKind()).items) {
        if (a->property("autoEnable").toBool() && front->handlesMenu(a->objectName()))
            a->setEnabled(true);
    }
    front->EnableMenuItems();
}

namespace {
QPointer<ViraWindow> g_lastFront;
}

void noteFront(ViraWindow *window)
{
    if (window)
        g_lastFront = window;
}

ViraWindow *frontWindow()
{
    // A menu opened from a window's bar answers for that window, whichever
    // window is active: a click on the bar of a window in the background opens
    // the menu before that window's activation arrives, and Qt drops an
    // activation that arrives while a menu is open.
    if (state()) {
        ViraWindow *owner = state()->menuOwner;
        if (owner && owner->isVisible() && owner->menuBarKind())
            return owner;
    }
    if (QWidget *active = QApplication::activeWindow()) {
        auto *window = qobject_cast<ViraWindow *>(active);
        return window && window->menuBarKind() ? window : nullptr;
    }
    // Nothing is active (no window manager, or the game is in the background):
    // the window whose menu bar was used, or that was shown or activated, last.
    if (g_lastFront && g_lastFront->isVisible() && g_lastFront->menuBarKind())
        return g_lastFront.data();
    return nullptr;
}

void refresh() { updateEnabled(frontWindow()); }

void quitApplication()
{
    QApplication::closeAllWindows();
    QApplication::quit();
}

}
