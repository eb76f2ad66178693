// Where each command goes: the window table's commands open their windows, the program's own
// commands reach the shell, the menu's check items keep their marks true, and the word window's
// commands do nothing while no word window is open.

#include "app/ui/commanddispatch.h"
#include "app/ui/windowtable.h"
#include "core/appstate.h"
#include "support/userfixture.h"

#include <QAction>
#include <QtTest>
#include <map>

using namespace lexarion;
using lexarion::testing::UserFixture;

namespace {

// Each test builds its own fixture: the app from UserFixture, a window table with only the help
// window defined, and check items for the commands whose marks the dispatch reads or writes.
struct DispatchFixture : UserFixture {
    WindowTable table{app};
    std::map<Command, QAction*> items;
    QStringList reached;
    // Members are built in declaration order, so dispatch is made after the table and the
    // containers its callbacks use.
    CommandDispatch dispatch{app, table, Targets()};

    DispatchFixture() {
        for (const Command command :
             {Command::PlayPause, Command::Speak, Command::FullScreen, Command::OrderForward,
              Command::OrderReverse, Command::OrderRandom, Command::SaveProgress1,
              Command::LoadProgress1}) {
            // Each item is parented to owner, so it is freed with the fixture.
            auto* item = new QAction(&owner);
            item->setCheckable(true);
            items[command] = item;
        }
        // The help window is made as a plain QWidget, so opening it needs no real window class.
        table.Define(ShellWindow::HelpForm, {.command = Command::Help,
                                             .make = [](QWidget*) { return new QWidget; },
                                             .guarded = false});
    }
    // Closes every window the table opened before the fixture's members go away.
    ~DispatchFixture() { table.CloseAll(); }

    CommandTargets Targets() {
        return {
            .wordWindow = [] { return nullptr; },
            .item = [this](Command command) -> QAction* {
                const auto found = items.find(command);
                // A command without an item gets nullptr, as a menu without that item would.
                return found == items.end() ? nullptr : found->second;
            },
            .showConsole = [this] { reached << QStringLiteral("console"); },
            .openHomePage = [this] { reached << QStringLiteral("home page"); },
            .exit = [this] { reached << QStringLiteral("exit"); },
            .lookUpSelection = [this] { reached << QStringLiteral("lookup"); },
        };
    }
    // As choosing a check item does: the mark flips, then the command comes.
    void Choose(Command command) {
        items[command]->toggle();
        dispatch.Run(command, CommandOrigin::Menu);
    }
    // Alice's settings of this computer, where the word window's choices are kept.
    QString Settings() const {
        return QString::fromLatin1(
            folder.Read(lexarion::testing::SettingsFileOf(u"Alice"_qs, setting::Direction)));
    }

    QObject owner;
};

} // namespace

class CommandDispatchTest : public QObject {
    Q_OBJECT
private slots:
    void theProgramsOwnCommandsReachTheShell_data();
    void theProgramsOwnCommandsReachTheShell();
    void aWindowsCommandOpensItFromTheTable();
    void theOrderItemsAreOneChoice();
    void speakingIsStoredAsTheItemShowsIt();
    void withoutAWordWindowItsCommandsLeaveEverythingAsItWas();
    void savingAProgressSlotNamesItOnBothItems();
};

void CommandDispatchTest::theProgramsOwnCommandsReachTheShell_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("reached");
    QTest::addRow("show console") << Command::ShowConsole << QStringLiteral("console");
    QTest::addRow("home page") << Command::HomePage << QStringLiteral("home page");
    QTest::addRow("exit") << Command::Exit << QStringLiteral("exit");
    QTest::addRow("selection") << Command::LookUpSelection << QStringLiteral("lookup");
}

void CommandDispatchTest::theProgramsOwnCommandsReachTheShell() {
    QFETCH(Command, command);
    QFETCH(QString, reached);
    // Each origin gets a fresh fixture, so reached holds only this run's call.
    for (const CommandOrigin origin :
         {CommandOrigin::Menu, CommandOrigin::Console, CommandOrigin::HotKey}) {
        DispatchFixture f;
        f.dispatch.Run(command, origin);
        QCOMPARE(f.reached, QStringList{reached});
        // A shell command must not open the help window as a side effect.
        QVERIFY(!f.table.Window(ShellWindow::HelpForm));
    }
}

void CommandDispatchTest::aWindowsCommandOpensItFromTheTable() {
    DispatchFixture f;
    f.dispatch.Run(Command::Help, CommandOrigin::Console);
    QVERIFY(f.table.Window(ShellWindow::HelpForm));
    QVERIFY(f.reached.isEmpty());
}

void CommandDispatchTest::theOrderItemsAreOneChoice() {
    DispatchFixture f;
    // Forward starts checked. Choosing Random must clear it and store Direction=2, then choosing
    // Reverse clears Random and stores Direction=1.
    f.items[Command::OrderForward]->setChecked(true);
    f.Choose(Command::OrderRandom);
    QVERIFY(f.items[Command::OrderRandom]->isChecked());
    QVERIFY(!f.items[Command::OrderForward]->isChecked());
    QVERIFY(!f.items[Command::OrderReverse]->isChecked());
    QVERIFY2(f.Settings().contains(u"Direction=2"), qPrintable(f.Settings()));
    f.Choose(Command::OrderReverse);
    QVERIFY(!f.items[Command::OrderRandom]->isChecked());
    QVERIFY2(f.Settings().contains(u"Direction=1"), qPrintable(f.Settings()));
}

void CommandDispatchTest::speakingIsStoredAsTheItemShowsIt() {
    DispatchFixture f;
    f.Choose(Command::Speak);
    // The first choice checks the item, so 1 is stored; the second unchecks it, so 0 is stored.
    QVERIFY2(f.Settings().contains(u"EnableSpeak=1"), qPrintable(f.Settings()));
    f.Choose(Command::Speak);
    QVERIFY2(f.Settings().contains(u"EnableSpeak=0"), qPrintable(f.Settings()));
}

void CommandDispatchTest::withoutAWordWindowItsCommandsLeaveEverythingAsItWas() {
    DispatchFixture f;
    // Playing: the item chosen has flipped its own mark over nothing, and is put back.
    f.Choose(Command::PlayPause);
    QVERIFY(!f.items[Command::PlayPause]->isChecked());
    // From a hot key no item has flipped.
    f.dispatch.Run(Command::PlayPause, CommandOrigin::HotKey);
    QVERIFY(!f.items[Command::PlayPause]->isChecked());
    // Full screen is stored for the next opening as the item shows it.
    f.Choose(Command::FullScreen);
    QVERIFY2(f.Settings().contains(u"FullScreen=1"), qPrintable(f.Settings()));
    f.Choose(Command::FullScreen);
    QVERIFY2(f.Settings().contains(u"FullScreen=0"), qPrintable(f.Settings()));
    // With no word window open, these commands must reach no shell callback and show no dialog.
    for (const Command command : {Command::NextWord, Command::PreviousGroup, Command::KnowWord,
                                  Command::AddToMyDict, Command::CloseRememberForm})
        f.dispatch.Run(command, CommandOrigin::HotKey);
    QVERIFY(f.reached.isEmpty());
    QVERIFY(!f.app.dialogShowing);
}

void CommandDispatchTest::savingAProgressSlotNamesItOnBothItems() {
    DispatchFixture f;
    // With this dictionary in the config and the current word index at 7, saving slot 1 is
    // expected to caption the item as GRE词汇[7].
    f.folder.Write("users/Alice/config.ini", "[General]\r\nDictionaryFile=gre.wsl\r\n");
    f.app.currentWordIndex = 7;
    f.dispatch.Run(Command::SaveProgress1, CommandOrigin::Menu);
    const QString caption = f.items[Command::SaveProgress1]->text();
    QCOMPARE(caption, QStringLiteral("进度 &1: GRE词汇[7]"));
    // The load item shows the same caption, so both menus name the slot alike.
    QCOMPARE(f.items[Command::LoadProgress1]->text(), caption);
}

QTEST_MAIN(CommandDispatchTest)
#include "commanddispatch_test.moc"
