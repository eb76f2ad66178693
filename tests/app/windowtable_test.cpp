// The shell's table of windows over plain windows: how an entry's window is made and shown,
// which window it opens over, when it marks the screen as held, and how a command finds it.

#include "app/ui/windowtable.h"
#include "core/appstate.h"
#include "core/dialogguard.h"
#include "support/userfixture.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace lexarion;
using lexarion::testing::UserFixture;

namespace {

// A table over Alice's program folder, with an owner window for the entries that want one.
struct TableFixture : UserFixture {
    WindowTable table{app};
    QWidget owner;
    int made = 0;
    // Whether the screen was marked as held while the last window was made.
    bool heldWhileMade = false;

    // An entry making a plain window over the owner.
    WindowEntry Plain(Command command = Command::None) {
        return {
            .command = command,
            .make =
                [this](QWidget* over) {
                    ++made;
                    heldWhileMade = app.dialogShowing;
                    auto* window = new QWidget(over, Qt::Window);
                    window->setAttribute(Qt::WA_DeleteOnClose);
                    return window;
                },
            .owner = [this](CommandOrigin) { return &owner; },
        };
    }
    // An entry making a dialog that records whether the screen was held while it was open and
    // closes itself once it runs.
    WindowEntry Dialog(Modality modality, bool& heldWhileOpen, bool& ranModally) {
        return {
            .make =
                [this, &heldWhileOpen, &ranModally](QWidget* over) {
                    ++made;
                    auto* dialog = new QDialog(over);
                    dialog->setAttribute(Qt::WA_DeleteOnClose);
                    QTimer::singleShot(0, dialog, [this, dialog, &heldWhileOpen, &ranModally] {
                        heldWhileOpen = app.dialogShowing;
                        ranModally = QApplication::activeModalWidget() == dialog ||
                                     dialog->windowModality() == Qt::ApplicationModal;
                        dialog->reject();
                    });
                    return dialog;
                },
            .owner = [this](CommandOrigin) { return &owner; },
            .modality = modality,
        };
    }
};

} // namespace

class WindowTableTest : public QObject {
    Q_OBJECT
private slots:
    void aGuardedWindowOpensOnlyWhileTheScreenIsFree();
    void aSingleWindowIsBroughtForwardAndAnotherIsMadeAnew();
    void theModalityOfEachOrigin_data();
    void theModalityOfEachOrigin();
    void aCommandOpensItsWindowAskingFirstAndTellingAfter();
    void aWindowThatCannotLoadLeavesNothingOpen();
    void closingAllAndTheTablesEndReleaseTheWindows();
};

void WindowTableTest::aGuardedWindowOpensOnlyWhileTheScreenIsFree() {
    TableFixture f;
    f.table.Define(ShellWindow::AboutForm, f.Plain());
    WindowEntry unguarded = f.Plain();
    unguarded.guarded = false;
    f.table.Define(ShellWindow::HelpForm, unguarded);
    {
        const DialogGuard held(f.app);
        QVERIFY(!f.table.Open(ShellWindow::AboutForm, CommandOrigin::Menu));
        QCOMPARE(f.made, 0);
        // An unguarded window opens whatever holds the screen.
        QVERIFY(f.table.Open(ShellWindow::HelpForm, CommandOrigin::Menu));
    }
    QWidget* about = f.table.Open(ShellWindow::AboutForm, CommandOrigin::Menu);
    QVERIFY(about);
    QCOMPARE(about->parentWidget(), &f.owner);
    QVERIFY(about->isVisible());
    // Marked while it opened, free again once a modeless window is shown.
    QVERIFY(f.heldWhileMade);
    QVERIFY(!f.app.dialogShowing);
    QCOMPARE(f.table.Window(ShellWindow::AboutForm), about);
}

void WindowTableTest::aSingleWindowIsBroughtForwardAndAnotherIsMadeAnew() {
    TableFixture f;
    f.table.Define(ShellWindow::HelpForm, f.Plain());
    WindowEntry many = f.Plain();
    many.single = false;
    f.table.Define(ShellWindow::FindWordForm, many);

    QWidget* help = f.table.Open(ShellWindow::HelpForm, CommandOrigin::Menu);
    help->hide();
    QCOMPARE(f.table.Open(ShellWindow::HelpForm, CommandOrigin::Console), help);
    QVERIFY(help->isVisible());
    QCOMPARE(f.made, 1);

    QPointer<QWidget> first = f.table.Open(ShellWindow::FindWordForm, CommandOrigin::Menu);
    QWidget* second = f.table.Open(ShellWindow::FindWordForm, CommandOrigin::Menu);
    QVERIFY(second != first.data());
    QCOMPARE(f.table.Window(ShellWindow::FindWordForm), second);
    QCOMPARE(f.made, 3);
    // A window that closed is made anew.
    second->close();
    QTRY_VERIFY(!f.table.Window(ShellWindow::FindWordForm));
    QVERIFY(f.table.Open(ShellWindow::FindWordForm, CommandOrigin::Menu));
    QCOMPARE(f.made, 4);
}

void WindowTableTest::theModalityOfEachOrigin_data() {
    QTest::addColumn<Modality>("modality");
    QTest::addColumn<CommandOrigin>("origin");
    QTest::addColumn<bool>("modal");
    QTest::addRow("modal from the menu") << Modality::Modal << CommandOrigin::Menu << true;
    QTest::addRow("modal from the console") << Modality::Modal << CommandOrigin::Console << true;
    QTest::addRow("modal from the console only, from the menu")
        << Modality::ModalFromConsole << CommandOrigin::Menu << false;
    QTest::addRow("modal from the console only, from the console")
        << Modality::ModalFromConsole << CommandOrigin::Console << true;
    QTest::addRow("modeless") << Modality::Modeless << CommandOrigin::Console << false;
}

void WindowTableTest::theModalityOfEachOrigin() {
    QFETCH(Modality, modality);
    QFETCH(CommandOrigin, origin);
    QFETCH(bool, modal);
    TableFixture f;
    bool heldWhileOpen = false;
    bool ranModally = false;
    f.table.Define(ShellWindow::AboutForm, f.Dialog(modality, heldWhileOpen, ranModally));
    QPointer<QWidget> opened = f.table.Open(ShellWindow::AboutForm, origin);
    // A modal dialog has run and closed by the time Open returns, the screen held meanwhile; a
    // modeless one is still open.
    QCOMPARE(opened && opened->isVisible(), !modal);
    QTRY_VERIFY(!f.table.Window(ShellWindow::AboutForm));
    QCOMPARE(ranModally, modal);
    QCOMPARE(heldWhileOpen, modal);
    QVERIFY(!f.app.dialogShowing);
}

void WindowTableTest::aCommandOpensItsWindowAskingFirstAndTellingAfter() {
    TableFixture f;
    bool allowed = false;
    int told = 0;
    WindowEntry entry = f.Plain(Command::FindWord);
    entry.beforeOpen = [&] { return allowed; };
    entry.opened = [&] { ++told; };
    f.table.Define(ShellWindow::FindWordForm, entry);

    QVERIFY(!f.table.OpenWindowOf(Command::About, CommandOrigin::Menu)); // no entry carries it
    // The command is the table's even when the window stays closed.
    QVERIFY(f.table.OpenWindowOf(Command::FindWord, CommandOrigin::Menu));
    QCOMPARE(f.made, 0);
    QCOMPARE(told, 0);
    allowed = true;
    QVERIFY(f.table.OpenWindowOf(Command::FindWord, CommandOrigin::Menu));
    QVERIFY(f.table.Window(ShellWindow::FindWordForm));
    QCOMPARE(told, 1);
    // Brought forward, it is told again.
    QVERIFY(f.table.OpenWindowOf(Command::FindWord, CommandOrigin::HotKey));
    QCOMPARE(f.made, 1);
    QCOMPARE(told, 2);
    // Not while another window holds the screen.
    const DialogGuard held(f.app);
    QVERIFY(f.table.OpenWindowOf(Command::FindWord, CommandOrigin::Menu));
    QCOMPARE(told, 2);
}

void WindowTableTest::aWindowThatCannotLoadLeavesNothingOpen() {
    TableFixture f;
    int told = 0;
    f.table.Define(ShellWindow::StatsForm, {.command = Command::Statistics,
                                            .make = [](QWidget*) -> QWidget* { return nullptr; },
                                            .opened = [&] { ++told; }});
    QVERIFY(!f.table.Open(ShellWindow::StatsForm, CommandOrigin::Menu));
    QVERIFY(f.table.OpenWindowOf(Command::Statistics, CommandOrigin::Menu));
    QCOMPARE(told, 0);
    QVERIFY(!f.app.dialogShowing);
}

void WindowTableTest::closingAllAndTheTablesEndReleaseTheWindows() {
    QPointer<QWidget> kept;
    QPointer<QWidget> owned;
    QPointer<QWidget> closing;
    {
        TableFixture f;
        // A window of its own that stays when closed, one over the owner, one that goes.
        f.table.Define(ShellWindow::HelpForm,
                       {.make = [](QWidget*) { return new QWidget; }, .guarded = false});
        WindowEntry over = f.Plain();
        f.table.Define(ShellWindow::AboutForm, over);
        f.table.Define(ShellWindow::ImportForm, f.Plain());
        kept = f.table.Open(ShellWindow::HelpForm, CommandOrigin::Menu);
        owned = f.table.Open(ShellWindow::AboutForm, CommandOrigin::Menu);
        closing = f.table.Open(ShellWindow::ImportForm, CommandOrigin::Menu);
        f.table.CloseAll();
        QVERIFY(!kept->isVisible());
        QTRY_VERIFY(!closing);
        QVERIFY(kept);
        // A window taken in from outside counts as the entry's open window.
        auto* tip = new QWidget;
        f.table.Keep(ShellWindow::TipOnDayForm, tip);
        QCOMPARE(f.table.Window(ShellWindow::TipOnDayForm), tip);
    }
    // The table's end deletes the windows nobody owns; the owner deleted its own.
    QVERIFY(!kept);
    QVERIFY(!owned);
}

QTEST_MAIN(WindowTableTest)
#include "windowtable_test.moc"
