#pragma once
// The base of every screen of the game. A screen has one instance, created on
// first use; it shows one of the two shared menu bars (or none), binds its menu
// handlers by item name and has its own enable step for the menus.
#include "ui/Menus.h"

#include <QCloseEvent>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

class ViraWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit ViraWindow(QWidget *parent = nullptr);
    ~ViraWindow() override;

    // The menu bar this window shows, or none.
    std::optional<Menus::Bar> menuBarKind() const { return m_bar; }

    // True when this window binds a handler to the item (name case ignored).
    bool handlesMenu(const QString &name) const;
    // Calls the handler bound to the item; false when there is none.
    bool invokeMenu(const QString &name);
    // The window's own enable step, run after the automatic enabling.
    virtual void EnableMenuItems() {}

    // Centres the window on the primary screen (content-area size).
    void centreOnScreen();
    // True once the window has been closed for good (closed with
    // WA_DeleteOnClose): it is about to go, and the next request makes a new one.
    bool isClosedForGood() const { return m_closedForGood; }

    // Places the window's content at (left, top) in screen coordinates.
    void moveContentTo(int left, int top);
    int contentLeft() const;
    int contentTop() const;

    // Fills `content` with `colour` behind its controls.
    static void fillBackground(QWidget *content, const QColor &colour);

    // True for a floating window (see makeFloating).
    bool isFloating() const { return m_floating; }

protected:
    // Shows `bar` as this window's menu bar.
    void useMenuBar(Menus::Bar bar);
    // Binds `handler` to the item `name` of the bar this window shows.
    void bindMenu(const QString &name, std::function<bool()> handler);
    // Fixes the content area to width x height pixels.
    void setContentSize(int width, int height);
    // Makes this a floating window: a tool window with a title and a close
    // box that stays above the game's other windows. Window managers keep a
    // tool window above the one window it is tied to, so it is tied to the
    // window in front when it shows, and tied anew to each ordinary window
    // that is shown or activated after it.
    void makeFloating();

    bool event(QEvent *event) override;
    // For a window without a close box: a close asked of the window manager
    // (Alt+F4, a taskbar's close) is refused and true is returned; a close by
    // the program itself (its buttons, menus, quitting) is left to go on.
    static bool refuseCloseFromOutside(QCloseEvent *event);

private:
    // An ordinary window: neither floating nor a dialog, nor modal.
    bool isOrdinaryWindow() const;
    // The window the floating windows stay above: the ordinary window shown
    // or activated last while it is still visible, else the active ordinary
    // window; nullptr when there is none.
    static ViraWindow *floatAbove();
    // Ties every visible floating window to this window, which has just come
    // to the front; `shown`: it has just been shown, and a window manager
    // forgets a tie to a window while that is hidden.
    void gatherFloatingWindows(bool shown);
    // Ties this floating window to floatAbove(): the tie is read by the
    // window system only when the window is shown, so a visible window is
    // hidden and shown again (without taking the focus).
    void tieToWindowInFront(bool evenWhenTied);

    std::optional<Menus::Bar> m_bar;
    bool m_closedForGood = false;
    bool m_floating = false;
    bool m_retying = false;
    QHash<QString, std::function<bool()>> m_handlers; // keys lower-case
};

// One instance per screen class: `T::instance()` creates the window on first
// use and runs its open step (`Event_Open`, when T has one); `T::existing()`
// gives the live instance or nullptr. A window closed with WA_DeleteOnClose is
// created anew on the next request.
template <class T>
class SingleInstance
{
public:
    static T *instance()
    {
        if (!s_instance || s_instance->isClosedForGood()) {
            s_instance = new T();
            if constexpr (requires(T &t) { t.Event_Open(); })
                s_instance->Event_Open();
        }
        return s_instance.data();
    }
    static T *existing() { return s_instance && !s_instance->isClosedForGood() ? s_instance.data() : nullptr; }

private:
    inline static QPointer<T> s_instance;
};
