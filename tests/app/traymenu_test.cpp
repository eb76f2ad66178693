// The tray menu on both kinds of notification area: where the desktop draws the menu at the
// icon (a StatusNotifierItem host) the owner window hands it a menu of the same items, whose
// states follow the tray menu's rule before each showing and again at the click; where the
// desktop leaves the menu to the program, the right button pops up the window's own menu.

#include "app/iconformlogic.h"
#include "app/ui/iconform.h"
#include "core/appstate.h"
#include "platform/trayicon.h"
#include "support/userfixture.h"

#include <QAction>
#include <QMenu>
#include <QtTest>
#include <memory>

using namespace lexarion;
using lexarion::testing::UserFixture;

namespace {

// A notification area that keeps what it is given; `takesMenu` says whether its desktop draws
// the menu.
struct FakeTray : TrayIcon {
    explicit FakeTray(bool takesMenu) : takesMenu(takesMenu) {}
    bool Add(const QIcon&, const QString&, Notify n) override {
        notify = std::move(n);
        return true;
    }
    void Remove() override { menu = nullptr; }
    void SetTip(const QString&) override {}
    bool HandMenuToDesktop(QMenu* m) override {
        offered = true;
        if (takesMenu)
            menu = m;
        return takesMenu;
    }
    bool takesMenu;
    bool offered = false;
    QMenu* menu = nullptr;
    Notify notify;
};

// The owner window with such a tray; the commands given and the console's visibility are the
// test's.
struct TrayFixture : UserFixture {
    explicit TrayFixture(bool desktopDrawsMenu) {
        auto owned = std::make_unique<FakeTray>(desktopDrawsMenu);
        tray = owned.get();
        icon = std::make_unique<IconForm>(
            app, std::move(owned), nullptr, [this](Command c) { given << c; },
            [this] { return consoleVisible; });
    }
    // The desktop's item called `caption` (with its "&"), as the host shows it after asking.
    QAction* Shown(const QString& caption) {
        emit tray->menu->aboutToShow();
        for (QAction* action : tray->menu->actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    }
    FakeTray* tray = nullptr;
    bool consoleVisible = true;
    QList<Command> given;
    std::unique_ptr<IconForm> icon;
};

} // namespace

class TrayMenuTest : public QObject {
    Q_OBJECT
private slots:
    void theDesktopGetsTheTrayMenusItemsInOrder();
    void theItemsFollowTheTrayMenusRuleBeforeEachShowing();
    void aClickGivesItsCommandOnlyWhileTheRuleAllowsIt();
    void withoutSuchADesktopTheRightButtonPopsUpTheOwnMenu();
};

void TrayMenuTest::theDesktopGetsTheTrayMenusItemsInOrder() {
    TrayFixture f(true);
    QVERIFY(f.tray->menu);
    QCOMPARE(f.icon->DesktopMenu(), f.tray->menu);
    const QList<QAction*> actions = f.tray->menu->actions();
    const QList<TrayMenuItem>& items = MainMenuItems();
    QCOMPARE(actions.size(), items.size());
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].caption == u"-")
            QVERIFY2(actions[i]->isSeparator(), qPrintable(items[i].name));
        else
            QCOMPARE(actions[i]->text(), items[i].caption);
    }
    // The window's own menu is still its own: its items are not the desktop's.
    QVERIFY(f.icon->Item(Command::Exit) != actions.last());
    QVERIFY(!f.icon->MainMenu()->actions().contains(actions.last()));
}

void TrayMenuTest::theItemsFollowTheTrayMenusRuleBeforeEachShowing() {
    TrayFixture f(true);
    const QString console = QStringLiteral("Lexarion控制台(&C)...");
    const QString about = QStringLiteral("关于本软件(&A)...");
    QVERIFY(!f.Shown(console)->isEnabled());
    QVERIFY(f.Shown(about)->isEnabled());
    f.consoleVisible = false;
    QVERIFY(f.Shown(console)->isEnabled());
    // A program dialog holds the screen: the menu shows, but nothing in it can be chosen.
    f.app.dialogShowing = true;
    for (QAction* action : f.tray->menu->actions())
        action->setEnabled(true);
    emit f.tray->menu->aboutToShow();
    for (QAction* action : f.tray->menu->actions())
        QVERIFY2(action->isSeparator() || !action->isEnabled(), qPrintable(action->text()));
    f.app.dialogShowing = false;
    // A settings dialog that is loading turns the own menu off, and the desktop's with it.
    f.icon->MainMenu()->setEnabled(false);
    QVERIFY(!f.Shown(about)->isEnabled());
    f.icon->MainMenu()->setEnabled(true);
    QVERIFY(f.Shown(about)->isEnabled());
}

void TrayMenuTest::aClickGivesItsCommandOnlyWhileTheRuleAllowsIt() {
    TrayFixture f(true);
    f.consoleVisible = false;
    f.Shown(QStringLiteral("Lexarion控制台(&C)..."))->trigger();
    f.Shown(QStringLiteral("关于本软件(&A)..."))->trigger();
    QAction* exit = f.Shown(QStringLiteral("退出(&E)"));
    QCOMPARE(f.given, (QList<Command>{Command::ShowConsole, Command::About}));
    // The about box opened after the menu was shown: the click finds the item still enabled
    // and is refused all the same.
    QVERIFY(exit->isEnabled());
    f.app.dialogShowing = true;
    exit->trigger();
    QCOMPARE(f.given.size(), 2);
    QVERIFY(!exit->isEnabled());
    // The console came back without the menu being shown again.
    f.app.dialogShowing = false;
    f.consoleVisible = true;
    QAction* console = f.tray->menu->actions().first();
    console->setEnabled(true);
    console->trigger();
    QCOMPARE(f.given.size(), 2);
    exit = f.Shown(QStringLiteral("退出(&E)"));
    exit->trigger();
    QCOMPARE(f.given.last(), Command::Exit);
}

void TrayMenuTest::withoutSuchADesktopTheRightButtonPopsUpTheOwnMenu() {
    TrayFixture f(false);
    QVERIFY(f.tray->offered);
    QVERIFY(!f.tray->menu);
    QVERIFY(!f.icon->DesktopMenu());
    f.tray->notify(TrayRightButtonUp, QPoint(30, 30));
    QMenu* own = f.icon->MainMenu();
    QVERIFY(QTest::qWaitForWindowExposed(own));
    QVERIFY(!f.icon->Item(Command::ShowConsole)->isEnabled());
    own->hide();
    f.consoleVisible = false;
    f.tray->notify(TrayLeftButtonUp, QPoint(30, 30));
    QCOMPARE(f.given, QList<Command>{Command::ShowConsole});
}

QTEST_MAIN(TrayMenuTest)
#include "traymenu_test.moc"
