#include "ui/Menus.h"
#include "ui/ViraWindow.h"

#include <QMenuBar>
#include <QtTest>

namespace {
class HubLike : public ViraWindow
{
public:
    HubLike()
    {
        useMenuBar(Menus::Bar::Game);
        for (const char *name : {"mnuAbout", "mnuPlayHelp", "mnuMusic", "mnuPrefs"})
            bindMenu(QString::fromLatin1(name), [this, name] { calls << QString::fromLatin1(name); return false; });
        // Like the real handlers, this one flips its check mark itself.
        bindMenu("mnuSounds", [this] {
            calls << "mnuSounds";
            QAction *item = Menus::item("mnuSounds");
            item->setChecked(!item->isChecked());
            return false;
        });
        setContentSize(100, 100);
    }
    void EnableMenuItems() override
    {
        Menus::item(QStringLiteral("mnuScoreCard"))->setEnabled(false);
        Menus::item(QStringLiteral("FileQuit"))->setEnabled(true);
    }
    QStringList calls;
};

class ManagerLike : public ViraWindow
{
public:
    ManagerLike()
    {
        useMenuBar(Menus::Bar::Game);
        bindMenu(QStringLiteral("mnuQuillmere"), [this] { calls << "mnuQuillmere"; return false; });
        setContentSize(100, 100);
    }
    QStringList calls;
};

class DesignerLike : public ViraWindow
{
public:
    DesignerLike()
    {
        useMenuBar(Menus::Bar::Design);
        for (const char *name : {"mnuManage", "mnuQuillmere", "mnuSave"})
            bindMenu(QString::fromLatin1(name), [this, name] { calls << QString::fromLatin1(name); return false; });
        setContentSize(100, 100);
    }
    QStringList calls;
};

// A window without a menu bar, like the help and about windows.
class InfoLike : public ViraWindow
{
public:
    InfoLike() { setContentSize(100, 100); }
};

template <class W>
bool showInFront(W &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}
}

class TestMenus : public QObject
{
    Q_OBJECT
private slots:
    // A menu a failed check left open is closed before the next test.
    void cleanup()
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    void gameMenuOrder()
    {
        QMenu *game = Menus::menus(Menus::Bar::Game).at(0);
        QStringList names;
        for (QAction *a : game->actions())
            names << a->objectName();
        QCOMPARE(names, QStringList({"mnuReplaceBall", "mnuScoreCard", "mnuViewHigh", "mnuSaveMovie", "mnuDashf93",
                                     "mnuSounds", "mnuMusic", "mnuDash3nbf", "mnuQuillmere", "mnDash4ng", "FileQuit"}));
        QCOMPARE(Menus::item("mnuScoreCard")->menu()->actions().size(), 2);
        QCOMPARE(Menus::item("mnuQuillmere", Menus::Bar::Game)->shortcut(), QKeySequence("Ctrl+W"));
        QCOMPARE(Menus::item("mnuManage", Menus::Bar::Design)->shortcut(), QKeySequence("Ctrl+W"));
        QVERIFY(Menus::item("mnuQuillmere", Menus::Bar::Design)->shortcut().isEmpty());
    }

    void enableRule_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("hub score card") << "hub" << "mnuScoreCard" << false;
        QTest::newRow("hub quit") << "hub" << "FileQuit" << true;
        QTest::newRow("hub help") << "hub" << "mnuPlayHelp" << true;
        QTest::newRow("hub sounds") << "hub" << "mnuSounds" << true;
        QTest::newRow("hub replace ball") << "hub" << "mnuReplaceBall" << false;
        QTest::newRow("hub movie") << "hub" << "mnuSaveMovie" << false;
        QTest::newRow("hub return") << "hub" << "mnuQuillmere" << false;
        QTest::newRow("manager return") << "manager" << "mnuQuillmere" << true;
        QTest::newRow("manager quit") << "manager" << "FileQuit" << false;
        QTest::newRow("manager help") << "manager" << "mnuPlayHelp" << false;
    }
    void enableRule()
    {
        QFETCH(QString, window);
        QFETCH(QString, item);
        QFETCH(bool, enabled);
        HubLike hub;
        ManagerLike manager;
        Menus::updateEnabled(window == "hub" ? static_cast<ViraWindow *>(&hub) : &manager);
        QCOMPARE(Menus::item(item)->isEnabled(), enabled);
    }

    void handlersBoundWithoutCase()
    {
        HubLike hub;
        QVERIFY(hub.handlesMenu("MNUSOUNDS"));
        QVERIFY(hub.invokeMenu("mnusounds"));
        QCOMPARE(hub.calls, QStringList({"mnuSounds"}));
        QVERIFY(!hub.invokeMenu("mnuReplaceBall"));
    }

    // Choosing a check item runs its handler once, and the handler's flip is
    // the only one (Qt's own automatic flip is undone).
    void checkItemFlipsOnce()
    {
        HubLike hub;
        QVERIFY(showInFront(hub));
        QAction *sounds = Menus::item("mnuSounds");
        sounds->setChecked(false);
        sounds->trigger();
        QVERIFY(sounds->isChecked());
        QCOMPARE(hub.calls, QStringList({"mnuSounds"}));
        sounds->trigger();
        QVERIFY(!sounds->isChecked());
    }

    // The same shortcut belongs to a different item in each bar.
    void shortcutsFollowTheFrontWindow()
    {
        ManagerLike manager;
        QVERIFY(showInFront(manager));
        QTest::keyClick(&manager, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(manager.calls, QStringList({"mnuQuillmere"}));
        manager.hide();

        DesignerLike designer;
        QVERIFY(showInFront(designer));
        QTest::keyClick(&designer, Qt::Key_W, Qt::ControlModifier);
        QTest::keyClick(&designer, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(designer.calls, QStringList({"mnuManage", "mnuSave"}));
    }

    // With no active window (no window manager), the window whose menu bar
    // was pressed, or that was shown last, is the one in front.
    void frontWithoutActiveWindow()
    {
        HubLike hub;
        ManagerLike manager;
        hub.show();
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&manager));
        QApplication::setActiveWindow(nullptr);
        QCOMPARE(Menus::frontWindow(), &manager);
        QTest::mousePress(hub.menuWidget(), Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseRelease(hub.menuWidget(), Qt::LeftButton, {}, QPoint(2, 2));
        QApplication::setActiveWindow(nullptr);
        QCOMPARE(Menus::frontWindow(), &hub);
        hub.hide();
        QCOMPARE(Menus::frontWindow(), nullptr);
    }

    // A click on the bar of a window behind another opens its menu before the
    // window is activated (with no window manager, Qt drops that activation
    // while the menu is open): the menu still answers for the window whose bar
    // opened it, its items enabled and chosen there.
    void menuAnswersForItsBarsWindow()
    {
        HubLike hub;
        hub.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hub));
        InfoLike info;
        QVERIFY(showInFront(info));

        auto *bar = qobject_cast<QMenuBar *>(hub.menuWidget());
        QMenu *help = Menus::menus(Menus::Bar::Game).at(1);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help->menuAction()).center());
        QTRY_VERIFY(help->isVisible());
        QCOMPARE(QApplication::activeWindow(), &info);
        QAction *playHelp = Menus::item("mnuPlayHelp");
        QVERIFY(playHelp->isEnabled());

        help->setActiveAction(playHelp);
        QTest::keyClick(help, Qt::Key_Return);
        QCOMPARE(hub.calls, QStringList({"mnuPlayHelp"}));
        QTRY_VERIFY(!help->isVisible());
        // Once the menu is closed and its choice made, the active window is
        // in front again.
        QTRY_COMPARE(Menus::frontWindow(), nullptr);
    }

    void checkMarksShared()
    {
        HubLike a;
        ManagerLike b;
        Menus::item("mnuSounds")->setChecked(true);
        QVERIFY(Menus::item("mnuSounds", Menus::Bar::Game)->isChecked());
        Menus::item("mnuSounds")->setChecked(false);
        QVERIFY(!Menus::item("mnuSounds")->isChecked());
    }
};

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
